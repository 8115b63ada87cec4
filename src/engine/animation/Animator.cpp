/*
 * Plays the states of a data-driven controller, with one clock for the current state and a second
 * for the state being faded to. Rebind loads the data by name and ResolveClips flattens it into
 * mClips, one entry per controller state, so a state index addresses both lists. Play, fade and
 * trigger calls choose the state and its start time; Advance then moves the clocks, fires events,
 * ends fades and writes track values to game objects. Clip entries point into the libraries held
 * by mLibraries, so ResolveClips must follow a change of libraries, controller or overrides.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(engine::Animator)

namespace engine {

namespace {
// Very short looping clips under a long frame: at most this many events per state and step.
constexpr int kMaxEventsPerStep = 1000;
} // namespace

// ---- set-up ------------------------------------------------------------------------------------------------

void Animator::Awake() {
    AnimationSystem::I().Register(this);
    mRegistered = true;
    Rebind();
}

void Animator::OnEnable() {
    // Set by OnDisable only when the whole object went inactive. Triggers still waiting survive
    // this reset, unlike in Rebind, and are tried against the default state in the next pass.
    if (mResetOnEnable) {
        mResetOnEnable = false;
        mFading = false;
        mCurrent = Playing{};
        if (mController) Start(mCurrent, mController->DefaultStateIndex(), 0.0);
    }
}

void Animator::OnDisable() {
    // Disabling the component freezes the pose; deactivating the object starts it over next time.
    if (GetGameObject() && !GetGameObject()->ActiveInHierarchy()) mResetOnEnable = true;
}

void Animator::OnDestroy() {
    // An animator destroyed before Awake ran was never registered, so there is nothing to take
    // back.
    if (mRegistered) AnimationSystem::I().Unregister(this);
    mRegistered = false;
}

// Reloads from the public fields and starts over, dropping any fade and waiting triggers; code
// overrides are kept. An empty controller name counts as success, so false means a controller was
// named but could not be had.
bool Animator::Rebind() {
    AnimationSystem& system = AnimationSystem::I();
    mController = controller.empty() ? nullptr : system.GetController(controller);
    mLibraries.clear();
    // With no libraries listed, the controller's own name serves as the library name.
    const std::vector<std::string> names = clipLibraries.empty() && !controller.empty() ? std::vector<std::string>{controller} : clipLibraries;
    for (const auto& n : names)
        if (auto lib = system.GetClipLibrary(n)) mLibraries.push_back(lib);
    mOverrideSet = overrideSet.empty() ? nullptr : system.GetOverrideSet(overrideSet);
    if (mOverrideSet && mController && !mOverrideSet->controller.empty() && mOverrideSet->controller != mController->name)
        Log::Warning("animator on '", Name(), "': override set '", mOverrideSet->name, "' is made for controller '",
                     mOverrideSet->controller, "', not '", mController->name, "'");
    // Must come after the libraries, controller and override set are in place, and before Start:
    // until then mClips still describes the old controller and may point into libraries already
    // released.
    ResolveClips();
    mFading = false;
    mCurrent = Playing{};
    mTriggers.clear();
    if (mController) Start(mCurrent, mController->DefaultStateIndex(), 0.0);
    if (!controller.empty() && !mController) return false;
    return true;
}

bool Animator::SetController(const std::string& name) {
    controller = name;
    return Rebind();
}

// Swaps the clips under the running state without touching its clock, so the new clip continues at
// the same number of seconds. The name is stored even when the set is not found.
bool Animator::SetOverrideSet(const std::string& name) {
    overrideSet = name;
    mOverrideSet = name.empty() ? nullptr : AnimationSystem::I().GetOverrideSet(name);
    ResolveClips();
    return name.empty() || mOverrideSet != nullptr;
}

void Animator::SetOverride(const std::string& baseClip, const std::string& clip) {
    // Removing the old entry first keeps at most one override per base clip; with an empty clip
    // this removal is the whole effect.
    mCodeOverrides.erase(std::remove_if(mCodeOverrides.begin(), mCodeOverrides.end(), [&](const ClipOverride& o) { return o.base == baseClip; }),
                         mCodeOverrides.end());
    if (!clip.empty()) mCodeOverrides.push_back({baseClip, clip});
    ResolveClips();
}

void Animator::ClearOverrides() {
    mCodeOverrides.clear();
    mOverrideSet = nullptr;
    overrideSet.clear();
    ResolveClips();
}

// Overrides set in code win over the override set, and the result is not looked up again: with run
// -> sprint and sprint -> dash, run gives sprint, not dash.
std::string Animator::EffectiveClip(const std::string& base) const {
    for (const auto& o : mCodeOverrides)
        if (o.base == base) return o.clip;
    if (mOverrideSet)
        if (const std::string* c = mOverrideSet->Find(base)) return *c;
    return base;
}

// Rebuilds mClips in the order of the controller's states. A state without a clip, or with one no
// library has, still gets an entry with length 0, because skipping it would shift the index of
// later states.
void Animator::ResolveClips() {
    mClips.clear();
    if (!mController) return;
    for (const AnimatorStateInfo& s : mController->states) {
        Clip c;
        if (!s.clip.empty()) {
            c.name = EffectiveClip(s.clip);
            const AnimationClipInfo* info = nullptr;
            // Libraries are searched in list order and the first that has the clip wins.
            for (const auto& lib : mLibraries)
                if ((info = lib->Find(c.name))) break;
            if (info) {
                c.length = info->length;
                c.loop = info->loop;
                // These point into the library, whose lifetime is held by the shared pointers in
                // mLibraries.
                c.events = &info->events;
                c.tracks = &info->tracks;
            } else if (mWarned.insert("clip\n" + c.name).second) {
                Log::Error("animator on '", Name(), "': state '", s.name, "' of controller '", mController->name, "' plays clip '",
                           c.name, "', which no clip library of this animator has");
            }
        }
        // The state's own loop flag, when given, beats the clip's; otherwise the clip's stays, or
        // false when there is no clip.
        c.loop = s.loop.value_or(c.loop);
        mClips.push_back(std::move(c));
    }
}

// ---- playing -----------------------------------------------------------------------------------------------

bool Animator::HasState(std::string_view stateName) const { return mController && mController->FindState(stateName) >= 0; }
bool Animator::HasState(int stateHash) const { return mController && mController->FindState(stateHash) >= 0; }

// Returns -1 for an unknown state, which the callers treat as nothing to do. The prefix in the
// mWarned key keeps states, hashes, triggers and clips of the same text apart, so each problem is
// logged once.
int Animator::FindStateOrWarn(std::string_view stateName) const {
    const int i = mController ? mController->FindState(stateName) : -1;
    if (i < 0 && mWarned.insert("state\n" + std::string(stateName)).second)
        Log::Warning("animator on '", Name(), "': no state '", std::string(stateName), "'",
                     mController ? " in controller '" + mController->name + "'" : std::string(" (no controller)"));
    return i;
}

int Animator::FindStateOrWarn(int stateHash) const {
    const int i = mController ? mController->FindState(stateHash) : -1;
    if (i < 0 && mWarned.insert("hash\n" + std::to_string(stateHash)).second)
        Log::Warning("animator on '", Name(), "': no state with hash ", stateHash);
    return i;
}

void Animator::Play(std::string_view stateName, bool force) { PlayIndex(FindStateOrWarn(stateName), force); }
void Animator::Play(int stateHash, bool force) { PlayIndex(FindStateOrWarn(stateHash), force); }

void Animator::PlayIndex(int state, bool force) {
    if (state < 0) return;
    // Without force, the call is also ignored for a current state that is fading out, and that
    // fade runs on to its target.
    if (!force && (mCurrent.state == state || (mFading && mNext.state == state))) return;
    // Start only sets mCurrent, so a running fade has to be dropped here or Advance would later
    // replace the new state with mNext.
    mFading = false;
    Start(mCurrent, state, 0.0);
}

void Animator::SetTrigger(std::string_view trigger) {
    if (!mController || !mController->DeclaresTrigger(trigger)) {
        if (mWarned.insert("trigger\n" + std::string(trigger)).second)
            Log::Warning("animator on '", Name(), "': no trigger '", std::string(trigger), "'",
                         mController ? " in controller '" + mController->name + "'" : std::string(" (no controller)"));
        return;
    }
    // A trigger already waiting is not queued twice, so setting it several times leads to one
    // transition.
    if (!IsTriggerSet(trigger)) mTriggers.emplace_back(trigger);
    TakeTriggers();
}

void Animator::ResetTrigger(std::string_view trigger) { std::erase(mTriggers, std::string(trigger)); }

bool Animator::IsTriggerSet(std::string_view trigger) const {
    return std::find(mTriggers.begin(), mTriggers.end(), trigger) != mTriggers.end();
}

// Tries waiting triggers in the order they were set. The source state is read anew for each, so
// one transition can enable a trigger later in the list; an earlier one that had to wait is tried
// again on the next call.
void Animator::TakeTriggers() {
    if (!mController || mTriggers.empty()) return;
    for (size_t i = 0; i < mTriggers.size();) {
        const int from = mFading ? mNext.state : mCurrent.state;
        // Points into the controller's trigger list, so it stays valid when the entry of mTriggers
        // is erased below.
        const AnimatorTriggerInfo* t = mController->FindTrigger(mTriggers[i], from);
        if (t == nullptr) {
            ++i;
            continue;
        }
        // After the erase the next trigger sits at index i, which is why i is not advanced on this
        // path.
        mTriggers.erase(mTriggers.begin() + std::ptrdiff_t(i));
        const int to = mController->FindState(t->to);
        if (t->fade > 0.0f) CrossFadeIndex(to, t->fade, 0.0f, 0.0f);
        else PlayIndex(to, true);
    }
}

void Animator::PlayAt(std::string_view stateName, float normalizedTime) {
    const int state = FindStateOrWarn(stateName);
    if (state < 0) return;
    mFading = false;
    // Converts to clip seconds: 1.5 on a 2 second clip starts at 3.0, one loop and a half in.
    // Negative values start at 0, and a state without a clip has length 0 and also starts at 0.
    Start(mCurrent, state, double(std::max(0.0f, normalizedTime)) * StateLength(state));
}

void Animator::CrossFade(std::string_view stateName, float duration, float normalizedOffset, float transitionTime) {
    CrossFadeIndex(FindStateOrWarn(stateName), duration, normalizedOffset, transitionTime);
}

void Animator::CrossFade(int stateHash, float duration, float normalizedOffset, float transitionTime) {
    CrossFadeIndex(FindStateOrWarn(stateHash), duration, normalizedOffset, transitionTime);
}

void Animator::CrossFadeIndex(int state, float duration, float offset, float transitionTime) {
    if (state < 0) return;
    const double startAt = double(std::max(0.0f, offset)) * StateLength(state);
    // With nothing playing there is nothing to fade from, so the state starts at once.
    if (mCurrent.state < 0) {
        Start(mCurrent, state, startAt);
        return;
    }
    if (mFading) {
        if (mNext.state == state) return; // already on its way there
        // A new fade starts from the state being faded to.
        mCurrent = mNext;
        mFading = false;
    }
    // A 2 second clip at state speed 2 lasts 1 second, so a duration of 0.25 fades for 0.25
    // seconds; a transitionTime of 0.5 then begins with 0.125 of them done. A current state of
    // length 0 gives no fade and the new state starts directly.
    const double seconds = double(std::max(0.0f, duration)) * CurrentStateLength();
    if (seconds <= 0.0) {
        Start(mCurrent, state, startAt);
        return;
    }
    Start(mNext, state, startAt);
    mFading = true;
    mFadeDuration = seconds;
    mFadeElapsed = std::clamp(double(transitionTime), 0.0, 1.0) * seconds;
}

// Stamps the state with the current frame so that Step can hold it at its start time for the rest
// of that frame. Without an engine the stamp is inactive and time counts normally.
void Animator::Start(Playing& p, int state, double clipTime) {
    p.state = state;
    p.time = clipTime;
    Engine* e = Engine::Current();
    p.startFrame = e ? e->GetTime().frameCount : -1;
    p.startedInFrame = e && e->InFrame();
}

// ---- the pass ----------------------------------------------------------------------------------------------

void Animator::Advance(double gameDelta, double realDelta) {
    // No state means no clock to move, and Step and ApplyTracks would have nothing to read.
    if (!mController || mCurrent.state < 0) return;
    TakeTriggers();
    // A negative speed counts as 0: time never runs backwards.
    const double dt = (unscaledTime ? realDelta : gameDelta) * std::max(0.0f, speed);
    // Events fired in here may start a fade, switch state or rebind, so mFading is read only
    // afterwards.
    Step(mCurrent, dt);
    if (mFading) {
        Step(mNext, dt);
        // A state started this frame (or a fade begun in it) counts its time from that moment.
        const bool fadeStartedNow = mNext.startedInFrame && Engine::Current() && mNext.startFrame == Engine::Current()->GetTime().frameCount;
        if (!fadeStartedNow) mFadeElapsed += dt;
        if (mFadeElapsed + 1e-6 >= mFadeDuration) { // float lengths against summed frame deltas
            mCurrent = mNext;
            mFading = false;
        }
    }
    // Comes last, so objects get the values of the state left after triggers, events and the end
    // of a fade.
    ApplyTracks();
}

namespace {
// Two tracks match when they move the same property of the same target. Accepts null for a state
// without tracks.
const ClipTrack* FindTrack(const std::vector<ClipTrack>* tracks, const ClipTrack& like) {
    if (tracks == nullptr) return nullptr;
    for (const ClipTrack& t : *tracks)
        if (t.target == like.target && t.property == like.property) return &t;
    return nullptr;
}
} // namespace

void Animator::ApplyTracks() {
    auto tracksOf = [this](const Playing& p) -> const std::vector<ClipTrack>* {
        // The range check also covers an mClips that a rebind has made shorter.
        if (p.state < 0 || size_t(p.state) >= mClips.size()) return nullptr;
        const std::vector<ClipTrack>* t = mClips[size_t(p.state)].tracks;
        return t && !t->empty() ? t : nullptr;
    };
    const std::vector<ClipTrack>* current = tracksOf(mCurrent);
    const std::vector<ClipTrack>* next = mFading ? tracksOf(mNext) : nullptr;
    if (current == nullptr && next == nullptr) return;
    // Switching a child runs its components, which may rebind this animator: hold what is read here.
    const auto keepLibraries = mLibraries;
    // Times and progress are read once before the first write, since applying a track can change
    // this animator's state.
    const float currentTime = Pose(mCurrent);
    const float nextTime = next ? Pose(mNext) : 0.0f;
    const float progress = TransitionProgress();
    // During a cross-fade a property both states key blends by the fade's progress (a switch follows the
    // state being faded to); one that only one state keys follows that state.
    if (current)
        for (const ClipTrack& t : *current) {
            const ClipTrack* other = FindTrack(next, t);
            // Left to the second loop, which writes the switch from the state being faded to.
            if (other && t.Stepped()) continue;
            // With a value of 0 here, 10 in the next state and progress 0.25, the property is set
            // to 2.5.
            const glm::vec2 value = t.Sample(currentTime);
            ApplyTrack(t, other ? glm::mix(value, other->Sample(nextTime), progress) : value);
        }
    if (next)
        for (const ClipTrack& t : *next) {
            // Already blended in the first loop; writing it again would replace the blend with the
            // unblended value.
            if (!t.Stepped() && FindTrack(current, t)) continue;
            ApplyTrack(t, t.Sample(nextTime));
        }
}

void Animator::ApplyTrack(const ClipTrack& track, glm::vec2 value) {
    GameObject* self = GetGameObject();
    if (self == nullptr) return;
    // An empty target names the animator's own object.
    GameObject* target = track.target.empty() ? self : self->Find(track.target);
    if (target == nullptr) {
        if (mWarned.insert("target\n" + track.target).second)
            Log::Warning("animator on '", Name(), "': no child '", track.target, "' for its ", track.property, " track");
        return;
    }
    if (track.property == "active" && target == self) return; // the data check refuses it; never switch itself off
    // The value is applied first; the warning key is inserted only when that fails.
    if (!ApplyTrackValue(*target, track.property, value) && mWarned.insert("prop\n" + track.target + "\n" + track.property).second)
        Log::Warning("animator on '", Name(), "': '", target->Name(), "' has nothing its ", track.property, " track can move");
}

void Animator::Step(Playing& p, double dt) {
    if (p.state < 0) return;
    Engine* e = Engine::Current();
    // The first pass after a start must show the state exactly where Start put it, so the frame's
    // delta is not added.
    if (p.startedInFrame && e && p.startFrame == e->GetTime().frameCount) dt = 0.0;
    const Clip& clip = mClips[size_t(p.state)];
    const double scaled = dt * std::max(0.0f, mController->states[size_t(p.state)].speed);
    if (scaled <= 0.0) return;
    const double prev = p.time;
    const double now = prev + scaled;
    // Written before any event fires: handlers see the new time, and a later difference from now
    // reveals a restart.
    p.time = now;
    if (!clip.events || clip.events->empty() || clip.length <= 0.0f) return;
    // Length and loop range are taken as copies before events run, because clip refers into
    // mClips, which a handler can rebuild.
    const double length = clip.length;
    const auto& events = *clip.events;
    const int playing = p.state;
    // Each event fires once per loop, when [prev, now) passes it; in time order. The libraries are held
    // while handlers run: one may rebind the animator.
    const auto keepLibraries = mLibraries;
    int fired = 0;
    // For a looping 1 second clip with an event at 0.2, a step from 0.9 to 2.5 covers loops 0 to
    // 2: 0.2 lies before the step, 1.2 and 2.2 fire. A clip that does not loop has only loop 0, so
    // its events do not repeat as time runs on.
    const double firstLoop = clip.loop ? std::floor(prev / length) : 0.0;
    const double lastLoop = clip.loop ? std::floor(now / length) : 0.0;
    for (double loop = firstLoop; loop <= lastLoop && fired < kMaxEventsPerStep; loop += 1.0) {
        for (const AnimationEventInfo& ev : events) {
            const double at = loop * length + ev.time;
            // The end is excluded, so an event exactly at now waits for the next step, whose start
            // includes it, and is not fired twice.
            if (at < prev || at >= now) continue;
            FireEvent(ev);
            // A handler may switch or restart this state: its later events belong to the old run.
            if (p.state != playing || p.time != now || !mController) return;
            if (++fired >= kMaxEventsPerStep) break;
        }
    }
}

void Animator::FireEvent(const AnimationEventInfo& e) { InvokeAnimationEvent(mOnEvent, e, Name()); }

// ---- reading -----------------------------------------------------------------------------------------------

float Animator::StateLength(int state) const {
    if (!mController || state < 0 || size_t(state) >= mClips.size()) return 0.0f;
    return mClips[size_t(state)].length;
}

bool Animator::StateLoops(int state) const {
    return mController && state >= 0 && size_t(state) < mClips.size() && mClips[size_t(state)].loop;
}

std::string Animator::StateName(const Playing& p) const {
    if (!mController || p.state < 0) return {};
    return mController->states[size_t(p.state)].name;
}

// Not wrapped: 5 seconds into a 2 second clip gives 2.5.
float Animator::Normalized(const Playing& p) const {
    const float length = StateLength(p.state);
    return length > 0.0f ? float(p.time / length) : 0.0f;
}

float Animator::Pose(const Playing& p) const {
    const float length = StateLength(p.state);
    // Also keeps fmod from dividing by zero.
    if (length <= 0.0f) return 0.0f;
    // 5 seconds into a 2 second clip poses at 1.0 when it loops and is held at 2.0 when it does
    // not.
    if (StateLoops(p.state)) return float(std::fmod(p.time, double(length)));
    return float(std::min(p.time, double(length)));
}

std::string Animator::CurrentStateName() const { return StateName(mCurrent); }
int Animator::CurrentStateHash() const { return mCurrent.state < 0 ? 0 : StringToHash(CurrentStateName()); }

std::string Animator::CurrentClipName() const {
    if (mCurrent.state < 0 || size_t(mCurrent.state) >= mClips.size()) return {};
    return mClips[size_t(mCurrent.state)].name;
}

float Animator::CurrentStateLength() const {
    if (!mController || mCurrent.state < 0) return 0.0f;
    const float stateSpeed = mController->states[size_t(mCurrent.state)].speed;
    const float length = StateLength(mCurrent.state);
    // A state at speed 0 reports the plain clip length, which avoids the division and still gives
    // cross-fades out of it a usable duration.
    return stateSpeed > 0.0f ? length / stateSpeed : length;
}

bool Animator::CurrentStateLoops() const { return StateLoops(mCurrent.state); }
float Animator::NormalizedTime() const { return Normalized(mCurrent); }
float Animator::PoseTime() const { return Pose(mCurrent); }
// mNext keeps its last contents after a fade, so mFading decides whether it means anything.
std::string Animator::NextStateName() const { return mFading ? StateName(mNext) : std::string(); }

std::string Animator::NextClipName() const {
    if (!mFading || mNext.state < 0 || size_t(mNext.state) >= mClips.size()) return {};
    return mClips[size_t(mNext.state)].name;
}

float Animator::NextNormalizedTime() const { return mFading ? Normalized(mNext) : 0.0f; }
float Animator::NextPoseTime() const { return mFading ? Pose(mNext) : 0.0f; }

float Animator::TransitionProgress() const {
    if (!mFading || mFadeDuration <= 0.0) return 0.0f;
    // A fade begun with transitionTime 1 already reads 1 here, until the next pass makes its
    // target the current state.
    return float(std::clamp(mFadeElapsed / mFadeDuration, 0.0, 1.0));
}

std::vector<std::string> Animator::EffectiveClipNames() const {
    std::vector<std::string> out;
    if (!mController) return out;
    // Base names are unique in this list, but two of them overridden by the same clip make that
    // clip appear twice.
    for (const std::string& base : mController->ClipNames()) out.push_back(EffectiveClip(base));
    return out;
}

float Animator::GetClipLength(const std::string& clipName) const {
    if (!mController) return -1.0f;
    // Searches only clips the controller's states use, after overrides. Case is ignored for the
    // match, while the library is asked with the controller's or override's own spelling.
    const std::string wanted = AsciiLower(clipName);
    for (const std::string& name : EffectiveClipNames()) {
        if (AsciiLower(name) != wanted) continue;
        // Only clips that exist count (a missing one was reported when the animator was bound).
        for (const auto& lib : mLibraries)
            if (const AnimationClipInfo* info = lib->Find(name)) return info->length;
    }
    return -1.0f;
}

} // namespace engine
