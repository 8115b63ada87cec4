#pragma once
// Bare JSON lists and arrays read and written through the engine's codec. A text that is not JSON, or whose
// items do not fit T, throws std::invalid_argument with the JSON path.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace KFramework {

class JsonHelper {
public:
    template <class T> struct Wrapper {
        std::vector<T> Items;
        KF_FIELDS(Wrapper, Items)
    };
    template <class T> struct WrapperArray {
        std::vector<T> array;
        KF_FIELDS(WrapperArray, array)
    };
    template <class T> struct WrappeList {
        std::vector<T> list;
        KF_FIELDS(WrappeList, list)
    };

    // A bare JSON array, read as the "array" member of a wrapping object.
    template <class T> static std::vector<T> getJsonArray(const std::string& json) { return ReadMember<T>(json, "array"); }
    // The same for the "list" member.
    template <class T> static std::vector<T> getJsonList(const std::string& json) { return ReadMember<T>(json, "list"); }
    // {"Items": [...]} to its items.
    template <class T> static std::vector<T> FromJson(const std::string& json) {
        Wrapper<T> wrapper;
        std::string error;
        if (!engine::FromJsonText(json, wrapper, &error)) throw std::invalid_argument(error);
        return std::move(wrapper.Items);
    }
    template <class T> static std::string ToJson(const std::vector<T>& items, bool prettyPrint = false) {
        Wrapper<T> wrapper{items};
        return engine::DumpJson(engine::ToJson(wrapper), prettyPrint ? 4 : -1);
    }

private:
    // The text is parsed on its own and read as the member's value, which is what wrapping it would read
    // without letting the text reach outside its member.
    template <class T> static std::vector<T> ReadMember(const std::string& json, const char* member) {
        engine::Json value;
        std::string error;
        if (!engine::ParseJson(json, value, &error, false)) throw std::invalid_argument(error);
        std::vector<T> out;
        engine::JsonReader reader(std::string("$.") + member);
        if (!engine::ReadJson(value, out, reader)) throw std::invalid_argument(reader.ErrorText());
        return out;
    }
};

} // namespace KFramework
