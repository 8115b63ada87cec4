#pragma once
// The game's twin of the framework's JsonHelper, with only the {"Items": [...]} wrapper.
#include <string>
#include <vector>

#include "framework/util/JsonHelper.h"

namespace qProject {

class JsonHelper {
public:
    template <class T> using Wrapper = KFramework::JsonHelper::Wrapper<T>;
    template <class T> static std::vector<T> FromJson(const std::string& json) { return KFramework::JsonHelper::FromJson<T>(json); }
    template <class T> static std::string ToJson(const std::vector<T>& items, bool prettyPrint = false) {
        return KFramework::JsonHelper::ToJson(items, prettyPrint);
    }
};

} // namespace qProject
