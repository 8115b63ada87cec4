#pragma once
// What a push hands a screen's Init: positional values of any type, or nothing at all (std::nullopt).
// Callbacks travel as UIAction, texts as std::string (a string literal is taken too):
//   CanvasManager::Push("Popup/MessagePopup",
//                       InitParams{std::string("No Reward Ads"), std::string(text), UIAction(onMiss)});
#include <any>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace KFramework {

using UIAction = std::function<void()>;
using InitParams = std::vector<std::any>;
using OptionalInitParams = std::optional<InitParams>;

class InitParam {
public:
    // The value at i when it holds a T, else null.
    template <class T> static const T* Get(const InitParams& params, size_t i) {
        return i < params.size() ? std::any_cast<T>(&params[i]) : nullptr;
    }
    // A text at i (std::string or a C string), else nullopt.
    static std::optional<std::string> String(const InitParams& params, size_t i) {
        if (const auto* s = Get<std::string>(params, i)) return *s;
        if (const auto* c = Get<const char*>(params, i)) return *c ? std::string(*c) : std::string();
        return std::nullopt;
    }
    // A callback at i, or an empty one (a missing value, an empty any or a null callback).
    static UIAction Action(const InitParams& params, size_t i) {
        if (const auto* a = Get<UIAction>(params, i)) return *a;
        return {};
    }
};

} // namespace KFramework
