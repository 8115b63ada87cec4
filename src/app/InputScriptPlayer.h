#pragma once
// Plays an InputScript into the running engine. The app calls BeforeFrame at the start of every headless frame,
// before Engine::Tick, as the window pump feeds its events: pointer and key steps are handled at once by the
// UI's event system, buttons and axes go through the scripted input source the frame samples.
//
// A step that waits (wait, waitFor, a click that is not yet taken, a drag, a held button, a key, which goes
// down in one frame and up at the start of the next) spans frames; steps that take no time (clock, screenshot)
// run on in the same frame. A click ends the frame's steps, as a person cannot press twice in one frame.
#include <string>

#include "app/InputScript.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
class GameObject;
class HeadlessView;
} // namespace engine

class InputScriptPlayer {
public:
    enum class State { Running, Done, Failed };

    InputScriptPlayer(const InputScript& script, engine::HeadlessView* view) : mScript(script), mView(view) {}

    State BeforeFrame(engine::Engine& engine);
    State CurrentState() const { return mState; }
    const std::string& Error() const { return mError; }
    // The run ended (frame budget, the game quit) while steps were left: the message names the pending step.
    std::string Interrupted(const std::string& why) const;

    // The object at a script path ("Root/Panel/Cell[2]/Button"), or nullptr.
    static engine::GameObject* Resolve(const std::string& path);
    // The same; when nothing is there, *missing says where the path stopped and what it found there.
    static engine::GameObject* Resolve(const std::string& path, std::string* missing);
    // The wall clock the script set: `set` plus the real time run since, so countdowns move with the frames.
    static void SetClock(const InputScriptClock& clock);

private:
    // Runs the current step for this frame; true when it is finished.
    bool Step(engine::Engine& engine, InputScriptStep& step);
    bool Fail(const std::string& message);
    // Why a pointer at the element cannot reach it now, or empty when it can; *point gets where to press.
    std::string Reach(const InputScriptStep& step, glm::vec2* point);

    const InputScript& mScript;
    engine::HeadlessView* mView;
    size_t mIndex = 0;
    int mFramesInStep = 0; // frames this step has already spent
    bool mPressed = false; // a drag that has pressed
    glm::vec2 mDragFrom{0.0f, 0.0f};
    int mDragStart = 0;
    bool mEndFrame = false;
    State mState = State::Running;
    std::string mError;
};
