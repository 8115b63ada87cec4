#pragma once
// Input for tests and demos: buttons pressed and released, and axes set, at given frames (the engine's frame
// count during that frame), or at the next sample. A tap is a press and a release inside one frame.
#include <map>
#include <string>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

class ScriptedInput : public InputSource {
public:
    void PressAt(const std::string& button, int64_t frame);
    void ReleaseAt(const std::string& button, int64_t frame);
    void TapAt(const std::string& button, int64_t frame);
    void SetAxisAt(const std::string& axis, float value, int64_t frame);

    // At the next sample.
    void Press(const std::string& button) { PressAt(button, kNext); }
    void Release(const std::string& button) { ReleaseAt(button, kNext); }
    void Tap(const std::string& button) { TapAt(button, kNext); }
    void SetAxis(const std::string& axis, float value) { SetAxisAt(axis, value, kNext); }

    size_t PendingSteps() const { return mSteps.size(); }
    void Clear();

    void Sample(InputSnapshot& out, const InputMapping& mapping, int64_t frame) override;
    void ReleaseAll() override;

private:
    static constexpr int64_t kNext = -1;
    enum class Kind { Press, Release, Tap, Axis };
    struct Step {
        int64_t frame;
        Kind kind;
        std::string name;
        float value;
        uint64_t order;
    };
    void Add(int64_t frame, Kind kind, const std::string& name, float value);

    std::vector<Step> mSteps;
    uint64_t mNextOrder = 0;
    std::map<std::string, ButtonSample> mButtons;
    std::map<std::string, float> mAxes;
};

} // namespace engine
