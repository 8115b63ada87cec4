#pragma once
// A scripted headless run (`kfight --headless --input-script FILE`): a JSON file of steps that stand in for a
// player, applied at the start of frames the way the window applies its events.
//
//   {
//     "saves": "saves/progress6",           // optional: a save folder, copied to a fresh temporary data folder
//     "clock": {"set": "2025-03-01T09:00:00Z", "utcOffsetMinutes": 60},   // optional: the wall clock at start
//     "failOnError": true,                   // optional: an error in the log fails the run
//     "steps": [
//       {"waitFor": "[@CanvasManager]/UI/Menu/EditHeroMenu", "timeout": 900},
//       {"click": "[@CanvasManager]/UI/Menu/EditHeroMenu/ButtonFight", "offset": [0, 10], "timeout": 120},
//       {"drag": ".../Strip", "by": [-400, 0], "frames": 12},
//       {"key": "Escape"},
//       {"button": "ATK", "frames": 3},
//       {"axis": "Horizontal", "value": 1, "frames": 30},
//       {"wait": 60},
//       {"clock": {"advance": 86400}},
//       {"screenshot": "build/hub.png"},
//       {"damage": "enemy", "amount": 100000, "timeout": 600}
//     ]
//   }
//
// "damage" is a test-harness step, not a player's input: it deals `amount` to the "enemy" or the "player"
// through the fighter's own damage path (as a cinematic's blow does), so a knock-out, the result screens, the
// records and tracking follow as in play (doubled in the double-damage phase, as every blow). It waits up to `timeout` frames for a fight under way (both
// fighters loaded and released, the battle not paused, neither knocked out) and fails when none comes.
//
// Paths are names from a scene root; a segment "Name[n]" is the n-th (from 0) child called Name, "*[n]" the
// n-th child whatever its name. Offsets are screen pixels from the element's centre. Timeouts and durations
// count frames. Relative "saves" paths start at the script's folder, screenshot paths at the working folder.
// Steps are numbered from 1 in messages: "input script F: step 4 (click X): covered by BlockUI".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

struct InputScriptClock {
    std::optional<std::string> set; // an ISO UTC time ("2025-03-01T09:00:00Z")
    int utcOffsetMinutes = 0;
    double advanceSeconds = 0.0;
};

struct InputScriptStep {
    enum class Kind { Click, Drag, Key, Button, Axis, Wait, WaitFor, Clock, Screenshot, Damage };
    Kind kind = Kind::Wait;
    std::string label;  // how messages name the step: "click ButtonFight"
    std::string target; // path, key, button or axis name, screenshot file, or who takes damage
    glm::vec2 offset{0.0f, 0.0f};
    glm::vec2 by{0.0f, 0.0f};
    int frames = 0;
    int timeout = 0;
    float value = 0.0f;
    int amount = 0; // damage
    bool holdAxis = false; // an axis step without frames keeps its value and goes on
    InputScriptClock clock;
};

class InputScript {
public:
    static constexpr int kDefaultTimeoutFrames = 600;

    std::string file;      // as given on the command line
    std::string savesDir;  // resolved; empty when the script brings no saves
    std::optional<InputScriptClock> clock;
    bool failOnError = false;
    std::vector<InputScriptStep> steps;

    // Reads and checks the whole script; every problem is an "input script F: ..." message.
    static std::optional<InputScript> Load(const std::string& path, std::string* error);
    // Parses text that came from `path` (tests use it directly).
    static std::optional<InputScript> Parse(const std::string& path, const std::string& text, std::string* error);

    // "input script F: step N (label): message"
    std::string StepError(size_t index, const std::string& message) const;
    std::string Error(const std::string& message) const;
};
