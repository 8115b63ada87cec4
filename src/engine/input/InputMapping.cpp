/*
 * Turns the mapping's JSON text into axis and button bindings, with key and pad names resolved to
 * SDL numbers up front so that sampling needs no name lookups. Load fetches the resource and hands
 * it to Parse, which walks it with a Reader that notes each problem with its JSON path and carries
 * on, so one run shows as many mistakes as possible. A mapping is handed out whole or not at all.
 * Default runs the built-in text through the same Parse.
 */
#include "engine/input/InputMapping.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keyboard.h>

#include "engine/data/AssetValidator.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {

// Same content as assets/Settings/Input.json: the game stays playable when that file is broken.
constexpr const char* kDefaultMapping = R"({
  "axes": [
    {"name": "Horizontal", "negativeKeys": ["Left", "A"], "positiveKeys": ["Right", "D"], "gamepadAxis": "leftx",
     "gamepadNegative": ["dpleft"], "gamepadPositive": ["dpright"], "deadZone": 0.25},
    {"name": "Vertical", "negativeKeys": ["Down", "S"], "positiveKeys": ["Up", "W"], "gamepadAxis": "lefty",
     "invertGamepadAxis": true, "gamepadNegative": ["dpdown"], "gamepadPositive": ["dpup"], "deadZone": 0.25}
  ],
  "buttons": [
    {"name": "ATK", "keys": ["J"], "gamepad": ["x"]},
    {"name": "KI", "keys": ["K"], "gamepad": ["y"]},
    {"name": "ULTIMATE", "keys": ["L"], "gamepad": ["b"]},
    {"name": "ULTIMATE_ADS", "keys": ["U"], "gamepad": ["back"]},
    {"name": "BLOCK", "keys": ["Space"], "gamepad": ["rightshoulder"], "gamepadTriggers": ["righttrigger"]},
    {"name": "CHARGE", "keys": ["I"], "gamepad": ["leftshoulder"], "gamepadTriggers": ["lefttrigger"]},
    {"name": "SCREEN_TAB", "keys": ["Return", "Keypad Enter"], "gamepad": ["a"]},
    {"name": "PAUSE", "keys": ["P"], "gamepad": ["start"]}
  ],
  "triggerThreshold": 0.5
})";

// Typed access to JSON values that records failures in the caller's list instead of throwing.
// Paths grow on the way down: "$" becomes "$.buttons", then "$.buttons[2]", then
// "$.buttons[2].keys[0]".
class Reader {
public:
    explicit Reader(std::vector<std::string>& errors) : mErrors(errors) {}

    void Error(const std::string& path, const std::string& what) { mErrors.push_back(path + ": " + what); }

    bool String(const Json& j, const std::string& path, std::string& out) {
        // The comma form records the error and returns false in one statement; the helpers below
        // use it too.
        if (!j.is_string()) return Error(path, std::string("expected a string, got ") + JsonTypeName(j)), false;
        out = j.get<std::string>();
        return true;
    }

    // A missing key counts as an empty list and is no error, so bindings may leave out devices
    // they don't use. A value of another type is reported once and none of it is read.
    template <class F> void List(const Json& parent, const char* key, const std::string& path, F&& each) {
        auto it = parent.find(key);
        if (it == parent.end()) return;
        const std::string p = path + "." + key;
        if (!it->is_array()) return Error(p, std::string("expected an array, got ") + JsonTypeName(*it));
        for (size_t i = 0; i < it->size(); ++i) each((*it)[i], p + "[" + std::to_string(i) + "]");
    }

    void Keys(const Json& parent, const char* key, const std::string& path, std::vector<int>& out) {
        List(parent, key, path, [&](const Json& j, const std::string& p) {
            std::string name;
            if (!String(j, p, name)) return;
            SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
            // A bad name skips this one entry; the rest of the list is still read, so its other
            // mistakes are reported too.
            if (code == SDL_SCANCODE_UNKNOWN) return Error(p, "unknown key '" + name + "'");
            out.push_back(int(code));
        });
    }

    void PadButtons(const Json& parent, const char* key, const std::string& path, std::vector<int>& out) {
        List(parent, key, path, [&](const Json& j, const std::string& p) {
            std::string name;
            if (!String(j, p, name)) return;
            SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
            if (b == SDL_CONTROLLER_BUTTON_INVALID) return Error(p, "unknown gamepad button '" + name + "'");
            out.push_back(int(b));
        });
    }

    void PadAxes(const Json& parent, const char* key, const std::string& path, std::vector<int>& out) {
        List(parent, key, path, [&](const Json& j, const std::string& p) {
            int axis = -1;
            if (PadAxis(j, p, axis)) out.push_back(axis);
        });
    }

    // On failure out keeps its value, which leaves a binding's gamepadAxis at -1, meaning none.
    bool PadAxis(const Json& j, const std::string& p, int& out) {
        std::string name;
        if (!String(j, p, name)) return false;
        SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
        if (a == SDL_CONTROLLER_AXIS_INVALID) return Error(p, "unknown gamepad axis '" + name + "'"), false;
        out = int(a);
        return true;
    }

    // A missing key is a success and keeps the default already in out. Both limits are allowed,
    // and out is written just when the value passes.
    bool Number(const Json& parent, const char* key, const std::string& path, float& out, float lo, float hi) {
        auto it = parent.find(key);
        if (it == parent.end()) return true;
        const std::string p = path + "." + key;
        if (!it->is_number()) return Error(p, std::string("expected a number, got ") + JsonTypeName(*it)), false;
        const double v = it->get<double>();
        // The comparison is made in double against a widened float limit. 0.99f widens to slightly
        // more than 0.99 and 0.01f to slightly less than 0.01, so both limits written in the file
        // are accepted.
        if (v < lo || v > hi) return Error(p, "must be between " + FormatFloat(lo) + " and " + FormatFloat(hi)), false;
        out = float(v);
        return true;
    }

    // Unlike the optional fields, a name is required: without one the callers drop the entry and
    // read none of its other fields.
    bool Name(const Json& j, const std::string& path, std::string& out) {
        auto it = j.find("name");
        if (it == j.end()) return Error(path, "missing \"name\""), false;
        if (!String(*it, path + ".name", out)) return false;
        if (out.empty()) return Error(path + ".name", "must not be empty"), false;
        return true;
    }

private:
    std::vector<std::string>& mErrors;
};

} // namespace

bool InputMapping::Parse(const Json& json, InputMapping& out, std::vector<std::string>& errors) {
    // The caller's list may already hold errors from elsewhere, so success is judged by growth and
    // not by the list being empty.
    const size_t before = errors.size();
    Reader r(errors);
    if (!json.is_object()) {
        r.Error("$", std::string("expected an object, got ") + JsonTypeName(json));
        return false;
    }
    // Filled apart from out, which must stay untouched when an error turns up.
    InputMapping m;
    r.List(json, "axes", "$", [&](const Json& j, const std::string& p) {
        if (!j.is_object()) return r.Error(p, std::string("expected an object, got ") + JsonTypeName(j));
        AxisBinding a;
        if (!r.Name(j, p, a.name)) return;
        // Reading goes on after a duplicate to find further mistakes in the entry. The second
        // binding is stored too, but the error already makes the whole parse fail.
        if (m.FindAxis(a.name)) r.Error(p + ".name", "axis '" + a.name + "' is defined twice");
        r.Keys(j, "negativeKeys", p, a.negativeKeys);
        r.Keys(j, "positiveKeys", p, a.positiveKeys);
        // The result can be ignored, since a failure is already in the error list and rejects the
        // mapping at the end.
        if (auto it = j.find("gamepadAxis"); it != j.end()) r.PadAxis(*it, p + ".gamepadAxis", a.gamepadAxis);
        if (auto it = j.find("invertGamepadAxis"); it != j.end()) {
            if (it->is_boolean()) a.invertGamepadAxis = it->get<bool>();
            else r.Error(p + ".invertGamepadAxis", std::string("expected a boolean, got ") + JsonTypeName(*it));
        }
        r.PadButtons(j, "gamepadNegative", p, a.gamepadNegative);
        r.PadButtons(j, "gamepadPositive", p, a.gamepadPositive);
        r.Number(j, "deadZone", p, a.deadZone, 0.0f, 0.99f);
        m.axes.push_back(std::move(a));
    });
    r.List(json, "buttons", "$", [&](const Json& j, const std::string& p) {
        if (!j.is_object()) return r.Error(p, std::string("expected an object, got ") + JsonTypeName(j));
        ButtonBinding b;
        if (!r.Name(j, p, b.name)) return;
        if (m.FindButton(b.name)) r.Error(p + ".name", "button '" + b.name + "' is defined twice");
        r.Keys(j, "keys", p, b.keys);
        r.PadButtons(j, "gamepad", p, b.gamepadButtons);
        r.PadAxes(j, "gamepadTriggers", p, b.gamepadTriggers);
        m.buttons.push_back(std::move(b));
    });
    r.Number(json, "triggerThreshold", "$", m.triggerThreshold, 0.01f, 1.0f);
    if (errors.size() != before) return false;
    out = std::move(m);
    return true;
}

bool InputMapping::Load(const std::string& resourcePath, InputMapping& out, std::vector<std::string>& errors) {
    auto json = Resources::LoadJson(resourcePath, errors);
    if (!json) return false;
    // Parse knows JSON paths but not the file, so its errors are gathered here first and get the
    // file path put in front.
    std::vector<std::string> local;
    if (Parse(*json, out, local)) return true;
    for (auto& e : local) errors.push_back(Resources::FilePath(resourcePath) + ": " + e);
    return false;
}

const InputMapping& InputMapping::Default() {
    // Parsed on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const InputMapping mapping = [] {
        InputMapping m;
        std::vector<std::string> errors;
        Json j;
        if (ParseJson(kDefaultMapping, j)) Parse(j, m, errors);
        return m;
    }();
    return mapping;
}

// The pointer leads into the axes vector: adding axes or replacing the mapping can leave it
// dangling, so don't keep it. The same goes for FindButton.
const AxisBinding* InputMapping::FindAxis(const std::string& name) const {
    for (auto& a : axes)
        if (a.name == name) return &a;
    return nullptr;
}

const ButtonBinding* InputMapping::FindButton(const std::string& name) const {
    for (auto& b : buttons)
        if (b.name == name) return &b;
    return nullptr;
}

std::string InputMapping::KeyLabel(const std::string& buttonName) const {
    const ButtonBinding* b = FindButton(buttonName);
    if (b == nullptr || b->keys.empty()) return {};
    // The first key listed is the label: with the default mapping SCREEN_TAB reads "Return", not
    // "Keypad Enter".
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(b->keys.front()));
    return name ? std::string(name) : std::string();
}

// `kfight --validate`: the input mapping file.
KF_REGISTER_VALIDATOR("input", [](std::vector<std::string>& errors) {
    // The mapping read here is thrown away; the errors are the result.
    InputMapping m;
    InputMapping::Load(InputMapping::kResourcePath, m, errors);
})

} // namespace engine
