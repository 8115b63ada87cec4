/*
 * Drives the UI, the game input and the wall clock from a list of scripted steps, one frame at a
 * time. BeforeFrame runs the current step through Step and keeps going in the same frame until a
 * step needs more time, fails or ends the frame. The count of frames spent in the step is the
 * shared state behind every duration and timeout, and it returns to zero when a step finishes.
 * Pointer steps go through Reach, which finds the element with Resolve and checks that a pointer
 * would really land on it. Fail stores the message and stops the player for good.
 */
#include "app/InputScriptPlayer.h"

#include <cctype>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/HeadlessView.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "fight/BattleManager.h"
#include "fight/BattleMenu.h"
#include "fight/character/BaseCharacter.h"
#include "framework/time/DateTime.h"
#include "framework/ui/BaseUIMenu.h"

namespace {

using Kind = InputScriptStep::Kind;

// "Cell[2]" -> ("Cell", 2); "Cell" -> ("Cell", 0). A segment whose brackets do not hold a whole number is a
// plain name ("[@CanvasManager]").
void SplitSegment(const std::string& segment, std::string& name, size_t& index) {
    // Start as a plain name with index 0, so each early return below leaves a usable answer.
    // "Cell[]" and "[@CanvasManager]" both stay plain: the first has nothing between its brackets,
    // the second has no name before them.
    index = 0;
    name = segment;
    const size_t open = segment.rfind('[');
    if (segment.empty() || segment.back() != ']' || open == std::string::npos || open == 0 || open + 2 >= segment.size())
        return;
    size_t n = 0;
    for (size_t i = open + 1; i + 1 < segment.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(segment[i]))) return;
        n = n * 10 + static_cast<size_t>(segment[i] - '0');
    }
    name = segment.substr(0, open);
    index = n;
}

// Objects already destroyed but still listed do not match, so an index counts live objects only:
// with a destroyed "Cell" before two live ones, "Cell[0]" is the first live one.
bool Matches(const engine::GameObject* o, const std::string& name) {
    return !o->IsDestroyed() && (name == "*" || o->Name() == name);
}

// The screen an object belongs to, for messages: "BlockUI", "Popup/SettingPopup", else its own name.
std::string OwnerName(engine::GameObject* o) {
    for (engine::GameObject* p = o; p; p = p->Parent())
        if (auto* menu = p->GetComponent<KFramework::BaseUIMenu>(); menu && !menu->UIIdentifier.empty())
            return menu->UIIdentifier;
    return o->Name();
}

// The search starts at the object itself and climbs, so a press on a button's label finds the
// button.
engine::GameObject* ClickHandlerUp(engine::GameObject* o) {
    for (engine::GameObject* p = o; p; p = p->Parent())
        for (engine::Component* c : p->GetComponents<engine::Component>())
            if (dynamic_cast<engine::ui::IPointerClickHandler*>(c)) return p;
    return nullptr;
}

// The fighter a damage step strikes while a fight is under way, else null with *why saying what is missing.
BaseCharacter* DamageTarget(const std::string& who, std::string* why) {
    // The order of the checks decides the message: missing fighters first, then a finished fight,
    // then one that is held. The pointers must be known non-null before isDead and isPause are
    // asked.
    BattleManager* battle = BattleManager::I();
    BaseCharacter* player = battle ? battle->PlayerCharacter.Get() : nullptr;
    BaseCharacter* enemy = battle ? battle->EnemyCharacter.Get() : nullptr;
    if (player == nullptr || enemy == nullptr) {
        *why = "no fight is running (no battle with two fighters is loaded)";
        return nullptr;
    }
    if (player->isDead() || enemy->isDead()) {
        *why = "the fight is over (a fighter is knocked out)";
        return nullptr;
    }
    // Any word other than "player" means the enemy here.
    BaseCharacter* target = who == "player" ? player : enemy;
    // The battle screen runs its fight clock only while the fight is on (not in the boss intro, the FIGHT
    // sequence, a pause or an ad); a fight without the screen (battle_sim's referee) is on once released.
    const BattleMenu* screen = BattleMenu::I();
    // A screen with an empty UIIdentifier is treated like no screen at all, and the pause flags
    // decide instead of the fight clock.
    const bool held = screen && !screen->UIIdentifier.empty() ? !BattleMenu::canCounterTimeBattle
                                                              : player->isPause() || enemy->isPause() || BattleMenu::isPause;
    if (held) {
        *why = "the fight is not under way (the fighters are held or the battle is paused)";
        return nullptr;
    }
    return target;
}

} // namespace

// Passing null for the message is allowed; the lookup then skips building it.
engine::GameObject* InputScriptPlayer::Resolve(const std::string& path) { return Resolve(path, nullptr); }

// Walks the path one segment at a time from the scene roots. Without an engine, or with a path
// that has no segments, it returns null and leaves *missing untouched.
engine::GameObject* InputScriptPlayer::Resolve(const std::string& path, std::string* missing) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    std::vector<std::string> segments;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Empty parts are dropped, so "/Root//Panel" and "Root/Panel" lead to the same object.
        if (!part.empty()) segments.push_back(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (segments.empty()) return nullptr;
    std::string name;
    size_t index = 0;
    SplitSegment(segments[0], name, index);
    engine::GameObject* cur = nullptr;
    // The count runs on across scenes: if two loaded scenes each have one root called "UI",
    // "UI[1]" is the root in the second.
    size_t seen = 0;
    std::vector<std::string> here;
    for (engine::Scene* s : e->LoadedScenes()) {
        for (const auto& root : s->Roots()) {
            if (!root->IsDestroyed()) here.push_back(root->Name());
            // The count goes up only on a match, because && stops early. The loop runs on after
            // the hit so that the list of names for the message is complete.
            if (!cur && Matches(root.get(), name) && seen++ == index) cur = root.get();
        }
    }
    std::string found;
    for (size_t i = 1; cur && i < segments.size(); ++i) {
        // At this point the path holds the parent's segments. For "Root/Panel/X" with no X, the
        // walk stops with "Root/Panel" here and Panel's children in the list, giving "below
        // Root/Panel there is ...".
        found += (found.empty() ? "" : "/") + segments[i - 1];
        here.clear();
        SplitSegment(segments[i], name, index);
        engine::GameObject* next = nullptr;
        seen = 0;
        for (const auto& child : cur->Children()) {
            if (!child->IsDestroyed()) here.push_back(child->Name());
            if (!next && Matches(child.get(), name) && seen++ == index) next = child.get();
        }
        cur = next;
    }
    if (!cur && missing) {
        // Say where the path stopped and what is there, so a script can be mended from the message.
        std::string names;
        for (size_t i = 0; i < here.size() && i < 12; ++i) names += (i ? ", " : "") + here[i];
        if (here.size() > 12) names += ", ...";
        *missing = (found.empty() ? "the scene roots are " : "below " + found + " there is ") + (names.empty() ? "nothing" : names);
    }
    return cur;
}

// Either sets the clock to a given time or moves the present one forward; when a time is set, the
// advance is ignored.
void InputScriptPlayer::SetClock(const InputScriptClock& clock) {
    int64_t baseMicros = 0;
    int32_t offsetSeconds = clock.utcOffsetMinutes * 60;
    if (clock.set) {
        baseMicros = DateTime::Parse(*clock.set)->ToUnixMicros();
    } else {
        // The current source must be read before it is replaced, so that an advance adds to a
        // clock set earlier and keeps its offset. An advance of 86400 adds 86,400,000,000
        // microseconds, one day.
        const engine::WallTime now = engine::Clock::Now();
        baseMicros = now.unixMicros + static_cast<int64_t>(clock.advanceSeconds * 1e6);
        offsetSeconds = now.localOffsetSeconds;
    }
    engine::Engine* e = engine::Engine::Current();
    // The run time so far is subtracted later; otherwise a clock set 10 seconds into the run would
    // start 10 seconds ahead.
    const double since = e ? e->GetTime().unscaledTime : 0.0;
    // Everything is captured by value because the source goes on being called after this function
    // has returned.
    engine::Clock::SetSource([baseMicros, offsetSeconds, since] {
        engine::Engine* current = engine::Engine::Current();
        const double run = current ? current->GetTime().unscaledTime - since : 0.0;
        return engine::WallTime{baseMicros + static_cast<int64_t>(run * 1e6), offsetSeconds};
    });
}

std::string InputScriptPlayer::Interrupted(const std::string& why) const {
    // The index can already be past the last step while the state is still Running: a final click
    // ends the frame before Done is set. Nothing is pending then, so the message is empty.
    if (mState != State::Running || mIndex >= mScript.steps.size()) return {};
    return mScript.StepError(mIndex, why + " before the step was done");
}

// Returns false so that Step can return it directly; BeforeFrame looks at the state before it
// reads that false as "not finished yet".
bool InputScriptPlayer::Fail(const std::string& message) {
    mState = State::Failed;
    mError = mScript.StepError(mIndex, message);
    return false;
}

// Once the state is Done or Failed the loop is not entered again, so further calls just return
// that state.
InputScriptPlayer::State InputScriptPlayer::BeforeFrame(engine::Engine& engine) {
    mEndFrame = false;
    while (mState == State::Running && !mEndFrame) {
        if (mIndex >= mScript.steps.size()) {
            mState = State::Done;
            break;
        }
        InputScriptStep& step = const_cast<InputScriptStep&>(mScript.steps[mIndex]);
        const int before = mFramesInStep;
        const bool finished = Step(engine, step);
        if (mState != State::Running) break;
        // The count is the number of earlier frames spent in this step, so Step sees 0 on its
        // first try, then 1, 2 and so on.
        if (!finished) {
            // The step goes on in the next frame.
            mFramesInStep = before + 1;
            break;
        }
        // Both per-step values are cleared together with the move to the next step; a drag flag
        // left set would make the next drag skip its press.
        ++mIndex;
        mFramesInStep = 0;
        mPressed = false;
    }
    return mState;
}

// The checks run from the cheapest to the most specific, and the first failure is the answer. The
// caller may use *point only when the result is empty.
std::string InputScriptPlayer::Reach(const InputScriptStep& step, glm::vec2* point) {
    std::string missing;
    engine::GameObject* target = Resolve(step.target, &missing);
    if (!target) return "no element at " + step.target + " (" + missing + ")";
    if (!target->ActiveInHierarchy()) return "hidden";
    engine::ui::RectTransform* rt = engine::ui::RectTransform::Of(target);
    if (!rt) return "not a UI element";
    // Pending layout changes must be applied first, or the centre would be computed from an
    // outdated rectangle.
    engine::ui::LayoutRebuilder::RebuildAll();
    *point = rt->LocalToScreen(rt->LocalRect().Center()) + step.offset;
    engine::GameObject* hit = engine::ui::EventSystem::Current().Raycast(*point);
    if (!hit) return "nothing takes the pointer there";
    // Relations in both directions count: the hit may be a part inside the target, or the target
    // may be a label inside the control that takes the pointer.
    if (!hit->IsChildOf(target) && !target->IsChildOf(hit)) return "covered by " + OwnerName(hit);
    // Only a click needs a handler that is enabled; a drag passes as soon as the pointer lands on
    // the element. A handler without a Selectable is accepted as it is.
    if (step.kind == Kind::Click) {
        engine::GameObject* handler = ClickHandlerUp(hit);
        if (!handler) return "nothing there takes a click";
        if (auto* sel = handler->GetComponent<engine::ui::Selectable>(); sel && (!sel->IsActiveAndEnabled() || !sel->IsInteractable()))
            return "not interactable";
    }
    return {};
}

bool InputScriptPlayer::Step(engine::Engine& engine, InputScriptStep& step) {
    engine::ui::EventSystem& events = engine::ui::EventSystem::Current();
    const int64_t frame = engine.GetTime().frameCount;
    switch (step.kind) {
    case Kind::Click: {
        glm::vec2 point;
        const std::string why = Reach(step, &point);
        if (!why.empty()) {
            // With a timeout of 120 the tries run at counts 0 to 119, and the last one fails the
            // step with its own reason. A timeout of 0 or 1 allows a single try.
            if (mFramesInStep + 1 >= step.timeout) return Fail(why);
            return false;
        }
        events.Click(point);
        mEndFrame = true;
        return true;
    }
    case Kind::Drag: {
        // The timeout covers only the wait for the element. The press uses up this frame, and the
        // movement starts in the next.
        if (!mPressed) {
            glm::vec2 point;
            const std::string why = Reach(step, &point);
            if (!why.empty()) {
                if (mFramesInStep + 1 >= step.timeout) return Fail(why);
                return false;
            }
            events.PointerDown(point);
            mPressed = true;
            mDragFrom = point;
            mDragStart = mFramesInStep;
            return false;
        }
        // Frames are counted from the press, not from the start of the step, so time spent waiting
        // does not shorten the drag. With by -400 and 12 frames, the third frame after the press
        // is at -100.
        const int moved = mFramesInStep - mDragStart;
        const glm::vec2 at = mDragFrom + step.by * (static_cast<float>(moved) / static_cast<float>(step.frames));
        events.PointerMove(at);
        // The last move lands on the full distance before the pointer is released there.
        if (moved < step.frames) return false;
        events.PointerUp(at);
        mEndFrame = true;
        return true;
    }
    case Kind::Key: {
        static const std::vector<std::pair<const char*, engine::ui::Key>> keys = {
            {"Escape", engine::ui::Key::Escape}, {"Return", engine::ui::Key::Return}, {"Backspace", engine::ui::Key::Backspace},
            {"Delete", engine::ui::Key::Delete}, {"Tab", engine::ui::Key::Tab},       {"Space", engine::ui::Key::Space},
            {"Left", engine::ui::Key::Left},     {"Right", engine::ui::Key::Right},   {"Up", engine::ui::Key::Up},
            {"Down", engine::ui::Key::Down},     {"Home", engine::ui::Key::Home},     {"End", engine::ui::Key::End}};
        engine::ui::Key key = engine::ui::Key::Unknown;
        for (const auto& [name, k] : keys)
            if (step.target == name) key = k;
        // Down in one frame, up at the start of the next, as a real key press arrives.
        if (mFramesInStep == 0) {
            events.KeyDown(key);
            return false;
        }
        events.KeyUp(key);
        return true;
    }
    case Kind::Button:
        if (mFramesInStep == 0) {
            // The name is checked before anything is scheduled, so a misspelt button fails the
            // step at once instead of pressing nothing.
            if (!engine::Input::Manager().Mapping().FindButton(step.target)) return Fail("no game button is called " + step.target);
            // Both edges are scheduled in the first frame. With 3 frames from frame 100, the press
            // is set for 100 and the release for 103, and the step waits out the time between.
            engine::Input::Script().PressAt(step.target, frame);
            engine::Input::Script().ReleaseAt(step.target, frame + step.frames);
        }
        return mFramesInStep >= step.frames;
    case Kind::Axis:
        if (mFramesInStep == 0) {
            if (!engine::Input::Manager().Mapping().FindAxis(step.target)) return Fail("no game axis is called " + step.target);
            engine::Input::Script().SetAxisAt(step.target, step.value, frame);
            // No return to zero is scheduled, so the value stays while later steps run, until
            // another step sets this axis.
            if (step.holdAxis) return true;
            engine::Input::Script().SetAxisAt(step.target, 0.0f, frame + step.frames);
        }
        return mFramesInStep >= step.frames;
    // A wait of 60 returns false at counts 0 to 59 and finishes at 60, where the next step starts
    // in the same frame.
    case Kind::Wait: return mFramesInStep >= step.frames;
    case Kind::WaitFor: {
        std::string missing;
        engine::GameObject* target = Resolve(step.target, &missing);
        // Being active in the hierarchy is enough; unlike a click, this does not ask whether
        // something covers the element.
        if (target && target->ActiveInHierarchy()) return true;
        if (mFramesInStep + 1 >= step.timeout)
            return Fail(std::string(target ? "still hidden" : "not there") + " after " + std::to_string(step.timeout) +
                        " frames" + (target ? "" : " (" + missing + ")"));
        return false;
    }
    case Kind::Clock: SetClock(step.clock); return true;
    case Kind::Damage: {
        std::string why;
        BaseCharacter* target = DamageTarget(step.target, &why);
        if (target == nullptr) {
            // The reason is worked out again on each try, so the message gives what was missing at
            // the last one.
            if (mFramesInStep + 1 >= step.timeout) return Fail(why + " after " + std::to_string(step.timeout) + " frames");
            return false;
        }
        // A cinematic's own amount: the same health, knock-out and report path as a blow, without its reaction.
        target->OnGetDame(HitDataIndexName::ATK_COMBO_NORMAL, static_cast<float>(step.amount));
        engine::Log::Info("input script: ", step.amount, " damage to the ", step.target, ", health now ", target->HP());
        return true;
    }
    case Kind::Screenshot: {
        // The view is optional for the player; only this step needs it.
        if (!mView) return Fail("no picture can be drawn in this run");
        std::string error;
        if (!mView->Screenshot(step.target, &error)) return Fail("cannot write " + step.target + ": " + error);
        engine::Log::Info("input script: screenshot written to ", step.target);
        return true;
    }
    }
    return true;
}
