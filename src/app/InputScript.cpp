/*
 * Reads a JSON input script into an InputScript and refuses the whole script at the first error.
 * Load reads the file and hands its text to Parse, which checks the top-level members and then
 * calls ReadStep for each entry of "steps". ReadStep and ReadClock take their members through a
 * StepReader. Their errors travel up as bare text, and Error and StepError put the file name, step
 * number and label in front. Targets such as object paths and button names are kept as text and
 * not looked up here.
 */
#include "app/InputScript.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/data/Json.h"
#include "framework/time/DateTime.h"

namespace fs = std::filesystem;

namespace {

using engine::Json;

// The last name of a path, so that messages stay short ("click ButtonFight").
std::string ShortName(const std::string& path) {
    // "Canvas/Hub/ButtonFight" gives "ButtonFight"; a path without a slash comes back whole.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads typed members from one JSON object. The readers return false on an error, so calls can be
// chained and stop at the first failure. A missing optional member is no error and leaves out
// unchanged, so callers set defaults beforehand. It keeps a reference to the object and must not
// outlive it.
class StepReader {
public:
    StepReader(const Json& json, std::string* error) : mJson(json), mError(error) {}

    // Keeps the first message, which is nearest the cause, and returns false so that callers can
    // write return r.Fail(...).
    bool Fail(const std::string& message) {
        if (mError && mError->empty()) *mError = message;
        return false;
    }
    bool String(const char* key, std::string& out, bool required) {
        auto it = mJson.find(key);
        if (it == mJson.end()) return required ? Fail(std::string("needs \"") + key + "\"") : true;
        // An empty text is refused even for an optional member, so a caller can take an empty
        // result to mean the member was absent. ReadClock relies on this.
        if (!it->is_string() || it->get<std::string>().empty())
            return Fail(std::string("\"") + key + "\" must be a non-empty text");
        out = it->get<std::string>();
        return true;
    }
    bool Int(const char* key, int& out, int min) {
        auto it = mJson.find(key);
        if (it == mJson.end()) return true;
        // The range is compared in 64 bits before the value is narrowed; the upper limit of 10
        // million fits an int.
        if (!it->is_number_integer() || it->get<int64_t>() < min || it->get<int64_t>() > 10'000'000)
            return Fail(std::string("\"") + key + "\" must be a whole number of at least " + std::to_string(min));
        out = it->get<int>();
        return true;
    }
    bool Number(const char* key, float& out) {
        auto it = mJson.find(key);
        if (it == mJson.end()) return true;
        if (!it->is_number()) return Fail(std::string("\"") + key + "\" must be a number");
        out = it->get<float>();
        return true;
    }
    bool Vec2(const char* key, glm::vec2& out) {
        auto it = mJson.find(key);
        if (it == mJson.end()) return true;
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            return Fail(std::string("\"") + key + "\" must be [x, y]");
        out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        return true;
    }
    // Every member must be one the step knows.
    bool OnlyKeys(std::initializer_list<const char*> keys) {
        // Without this a misspelt "timeout" would pass unnoticed and the step would run with the
        // default.
        std::set<std::string> known(keys.begin(), keys.end());
        for (auto it = mJson.begin(); it != mJson.end(); ++it)
            if (!known.count(it.key())) return Fail("unknown member \"" + it.key() + "\"");
        return true;
    }

private:
    const Json& mJson;
    std::string* mError;
};

// Serves both the starting clock and clock steps. out is written only after the last check, so a
// failure leaves it as it was.
bool ReadClock(const Json& json, InputScriptClock& out, std::string& error) {
    if (!json.is_object()) {
        error = "\"clock\" must be {\"set\": \"2025-03-01T09:00:00Z\"} or {\"advance\": seconds}";
        return false;
    }
    StepReader r(json, &error);
    if (!r.OnlyKeys({"set", "utcOffsetMinutes", "advance"})) return false;
    std::string set;
    if (!r.String("set", set, false)) return false;
    float advance = 0.0f;
    if (!r.Number("advance", advance)) return false;
    int offset = 0;
    if (auto it = json.find("utcOffsetMinutes"); it != json.end()) {
        // The limits are 14 hours either way: 14 * 60 = 840 minutes.
        if (!it->is_number_integer() || it->get<int64_t>() < -14 * 60 || it->get<int64_t>() > 14 * 60)
            return r.Fail("\"utcOffsetMinutes\" must be a whole number from -840 to 840");
        offset = it->get<int>();
    }
    // Both sides are equal exactly when the choice is wrong: with neither member it is true ==
    // true, with both it is false == false. With just one of them the sides differ and reading
    // goes on.
    if (set.empty() == !json.contains("advance")) return r.Fail("\"clock\" needs exactly one of \"set\" and \"advance\"");
    if (!set.empty()) {
        auto when = DateTime::Parse(set);
        // A time that parses but is not UTC is refused too, so the text names one moment whatever
        // the machine's time zone.
        if (!when || when->Kind() != DateTimeKind::Utc) return r.Fail("\"set\" must be a UTC time such as 2025-03-01T09:00:00Z");
        out.set = set;
    }
    out.utcOffsetMinutes = offset;
    out.advanceSeconds = advance;
    return true;
}

// Case matters. Checking names while loading makes a misspelt key fail before the game starts.
bool IsUiKey(const std::string& name) {
    static const std::set<std::string> keys = {"Escape", "Return", "Backspace", "Delete", "Tab", "Space",
                                               "Left",   "Right",  "Up",        "Down",   "Home", "End"};
    return keys.count(name) > 0;
}

// Reads one step; on failure sets error and the label (as far as it is known).
bool ReadStep(const Json& json, InputScriptStep& step, std::string& error) {
    using Kind = InputScriptStep::Kind;
    // The empty object is refused here because the unknown-step message below reads the first
    // member's name.
    if (!json.is_object() || json.empty()) {
        error = "a step must be an object such as {\"wait\": 10}";
        return false;
    }
    // Any of these names found in the object counts as the step's kind, so a new kind must not
    // share its name with another step's option, such as "frames" or "by". It also needs a case in
    // both switches below.
    static const std::vector<std::pair<const char*, Kind>> kinds = {
        {"click", Kind::Click}, {"drag", Kind::Drag},       {"key", Kind::Key},         {"button", Kind::Button},
        {"axis", Kind::Axis},   {"wait", Kind::Wait},       {"waitFor", Kind::WaitFor}, {"clock", Kind::Clock},
        {"screenshot", Kind::Screenshot}, {"damage", Kind::Damage}};
    std::string kindName;
    for (const auto& [name, kind] : kinds)
        if (json.contains(name)) {
            // The table's order decides which name comes first: {"wait": 5, "click": "A"} is
            // reported as "click" and "wait" together.
            if (!kindName.empty()) {
                error = "a step does one thing: \"" + kindName + "\" and \"" + name + "\" together";
                step.label = kindName;
                return false;
            }
            kindName = name;
            step.kind = kind;
        }
    if (kindName.empty()) {
        step.label = json.begin().key();
        error = "unknown step \"" + json.begin().key() + "\"";
        return false;
    }
    // Set before the members are read, so that an error in one of them can at least name the kind
    // of step.
    step.label = kindName;
    StepReader r(json, &error);
    step.timeout = InputScript::kDefaultTimeoutFrames;
    switch (step.kind) {
    case Kind::Click:
        if (!r.OnlyKeys({"click", "offset", "timeout"}) || !r.String("click", step.target, true) ||
            !r.Vec2("offset", step.offset) || !r.Int("timeout", step.timeout, 1))
            return false;
        break;
    case Kind::Drag:
        // The default has to stand before the read, since Int leaves it alone when "frames" is
        // missing: a drag without "frames" takes 10.
        step.frames = 10;
        if (!r.OnlyKeys({"drag", "offset", "by", "frames", "timeout"}) || !r.String("drag", step.target, true) ||
            !r.Vec2("offset", step.offset) || !r.Vec2("by", step.by) || !r.Int("frames", step.frames, 1) ||
            !r.Int("timeout", step.timeout, 1))
            return false;
        // Vec2 accepts a missing member, so a required one needs its own test. "value" and
        // "amount" are tested the same way below.
        if (!json.contains("by")) return r.Fail("needs \"by\": [dx, dy] in pixels");
        break;
    case Kind::Key:
        if (!r.OnlyKeys({"key"}) || !r.String("key", step.target, true)) return false;
        if (!IsUiKey(step.target)) return r.Fail("unknown key \"" + step.target + "\" (Escape, Return, Space, Tab, arrows...)");
        break;
    case Kind::Button:
        step.frames = 1;
        if (!r.OnlyKeys({"button", "frames"}) || !r.String("button", step.target, true) || !r.Int("frames", step.frames, 1))
            return false;
        break;
    case Kind::Axis:
        if (!r.OnlyKeys({"axis", "value", "frames"}) || !r.String("axis", step.target, true) || !r.Number("value", step.value) ||
            !r.Int("frames", step.frames, 1))
            return false;
        if (!json.contains("value") || step.value < -1.0f || step.value > 1.0f) return r.Fail("needs \"value\" from -1 to 1");
        // Leaving out "frames" has a meaning of its own for an axis, and step.frames alone could
        // not tell it from a given number.
        step.holdAxis = !json.contains("frames");
        break;
    case Kind::Wait:
        // Zero is allowed here, while the other frame counts start at 1.
        if (!r.OnlyKeys({"wait"}) || !r.Int("wait", step.frames, 0)) return false;
        break;
    case Kind::WaitFor:
        if (!r.OnlyKeys({"waitFor", "timeout"}) || !r.String("waitFor", step.target, true) || !r.Int("timeout", step.timeout, 1))
            return false;
        break;
    case Kind::Clock:
        // ReadClock writes into the same error text, so its message reaches the caller unchanged.
        if (!r.OnlyKeys({"clock"}) || !ReadClock(json["clock"], step.clock, error)) return false;
        break;
    case Kind::Screenshot:
        if (!r.OnlyKeys({"screenshot"}) || !r.String("screenshot", step.target, true)) return false;
        break;
    case Kind::Damage:
        if (!r.OnlyKeys({"damage", "amount", "timeout"}) || !r.String("damage", step.target, true) ||
            !r.Int("amount", step.amount, 1) || !r.Int("timeout", step.timeout, 1))
            return false;
        if (step.target != "enemy" && step.target != "player")
            return r.Fail("\"damage\" must be \"enemy\" or \"player\", not \"" + step.target + "\"");
        if (!json.contains("amount")) return r.Fail("needs \"amount\": a whole number of at least 1");
        break;
    }
    // Runs after all checks, so labels are built from accepted values: "click ButtonFight", "wait
    // 30", "damage enemy 50". A clock step keeps the bare "clock".
    switch (step.kind) {
    case Kind::Click:
    case Kind::Drag:
    case Kind::WaitFor: step.label += " " + ShortName(step.target); break;
    case Kind::Key:
    case Kind::Button:
    case Kind::Axis:
    case Kind::Screenshot: step.label += " " + step.target; break;
    case Kind::Damage: step.label += " " + step.target + " " + std::to_string(step.amount); break;
    case Kind::Wait: step.label += " " + std::to_string(step.frames); break;
    case Kind::Clock: break;
    }
    return true;
}

} // namespace

std::string InputScript::Error(const std::string& message) const { return "input script " + file + ": " + message; }

// index counts from 0 and the message from 1: index 2 gives "step 3 (click ButtonFight): ...". An
// index past the end only drops the label.
std::string InputScript::StepError(size_t index, const std::string& message) const {
    const std::string label = index < steps.size() ? steps[index].label : std::string();
    return Error("step " + std::to_string(index + 1) + (label.empty() ? "" : " (" + label + ")") + ": " + message);
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Written out by hand because there is no InputScript yet whose Error could be called.
        if (error) *error = "input script " + path + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(path, text.str(), error);
}

// path is not opened here; it names the script in messages and is the base for a relative "saves"
// folder.
std::optional<InputScript> InputScript::Parse(const std::string& path, const std::string& text, std::string* error) {
    InputScript script;
    script.file = path;
    auto fail = [&](const std::string& message) -> std::optional<InputScript> {
        if (error) *error = message;
        return std::nullopt;
    };
    Json json;
    std::string parseError;
    if (!engine::ParseJson(text, json, &parseError)) return fail(script.Error("not JSON: " + parseError));
    if (!json.is_object()) return fail(script.Error("must be an object with \"steps\""));
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "steps" && it.key() != "saves" && it.key() != "clock" && it.key() != "failOnError")
            return fail(script.Error("unknown member \"" + it.key() + "\""));
    auto steps = json.find("steps");
    // An empty array passes: a script may have no steps.
    if (steps == json.end() || !steps->is_array()) return fail(script.Error("needs \"steps\": [...]"));
    if (auto saves = json.find("saves"); saves != json.end()) {
        if (!saves->is_string() || saves->get<std::string>().empty())
            return fail(script.Error("\"saves\" must name a folder"));
        fs::path dir = saves->get<std::string>();
        // Relative to the script and not to the working directory: "saves": "s1" in tests/a.json
        // means tests/s1.
        if (dir.is_relative()) dir = fs::path(path).parent_path() / dir;
        std::error_code ec;
        // With an error_code a folder that cannot be examined is reported like a missing one and
        // does not throw.
        if (!fs::is_directory(dir, ec)) return fail(script.Error("the save folder " + dir.string() + " does not exist"));
        script.savesDir = dir.string();
    }
    if (auto clock = json.find("clock"); clock != json.end()) {
        InputScriptClock c;
        std::string clockError;
        if (!ReadClock(*clock, c, clockError)) return fail(script.Error(clockError));
        // ReadClock also accepts "advance", which is meant for steps; the starting clock has to
        // name a time.
        if (!c.set) return fail(script.Error("the starting \"clock\" must \"set\" a time"));
        script.clock = c;
    }
    if (auto f = json.find("failOnError"); f != json.end()) {
        if (!f->is_boolean()) return fail(script.Error("\"failOnError\" must be true or false"));
        script.failOnError = f->get<bool>();
    }
    for (const Json& s : *steps) {
        InputScriptStep step;
        std::string stepError;
        const bool ok = ReadStep(s, step, stepError);
        // Added even when reading failed, because StepError takes the label from steps. The failed
        // step is then the last one, at size() - 1.
        script.steps.push_back(step);
        if (!ok) return fail(script.StepError(script.steps.size() - 1, stepError));
    }
    return script;
}
