/*
 * Plays a timeline on scene objects. Play picks the asset, binds each track to an object, saves
 * what the track may change and applies the current time; LateUpdate then feeds Advance, which
 * gathers the signals and ends passed, moves the time, applies the tracks and fires what it
 * gathered. Stop puts the saved state back and rewinds. mRuns holds one record per track at the
 * same index, so Prepare must come before code that reads it. Objects and listeners can call back
 * into the player, so mSession changes at each start and stop, and loops quit when it has moved
 * on.
 */
#include "engine/timeline/TimelinePlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/timeline/ITimelineAnimationTarget.h"
#include "engine/timeline/NamedEnum.h"

namespace engine {

KF_REGISTER_COMPONENT(TimelinePlayer)

namespace {
// The positions are the enum values that ReadNamedEnum and WriteNamedEnum convert, so the order
// matters.
const char* const kWrapNames[] = {"none", "hold", "loop"};
const char* const kUpdateNames[] = {"gameTime", "unscaledGameTime", "manual"};
// More wraps than this in one advance are skipped over rather than played out.
constexpr int kMaxLoopPasses = 1000;

// The clip in effect at t: the latest-starting one that holds t. A clip ending where the timeline ends still
// holds the last frame.
int CurrentClip(const std::vector<TimelineClip>& clips, double t, double duration) {
    // Later matches overwrite earlier ones, which gives the latest start only if the clips are
    // sorted; an asset edited in code needs Normalise first. With clips 0 to 5 and 3 to 8, time 4
    // gives index 1. Time 8 gives -1 in a timeline of 10, but index 1 in one of 8.
    int found = -1;
    for (size_t i = 0; i < clips.size(); ++i) {
        const TimelineClip& c = clips[i];
        if (t >= c.start && (t < c.End() || (t >= duration && c.End() >= duration))) found = static_cast<int>(i);
    }
    return found;
}

// Logs what a callback throws and goes on, so one failing listener or target does not keep the
// others from running or break off the frame's update.
template <class F> void Guard(const TimelinePlayer& player, const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("timeline on '", player.Name(), "': exception in ", what, ": ", e.what());
    } catch (...) {
        Log::Error("timeline on '", player.Name(), "': unknown exception in ", what);
    }
}

// Gathered anew at each use because components come and go; the raw pointers are not kept between
// updates.
std::vector<ITimelineAnimationTarget*> AnimationTargets(GameObject* object) {
    std::vector<ITimelineAnimationTarget*> out;
    if (!IsAlive(object)) return out;
    for (const auto& c : object->Components())
        if (auto* t = dynamic_cast<ITimelineAnimationTarget*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    return out;
}

Animator* BoundAnimator(GameObject* object) {
    if (!IsAlive(object)) return nullptr;
    if (auto* a = object->GetComponent<Animator>()) return a;
    return object->GetComponentInChildren<Animator>(true);
}

bool SameText(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts are needed since tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A clip names an animator state, or else the clip one of its states plays: its own clip first, then the
// clip an override puts on it (a hero's clip on the slot it fills).
std::string StateForClip(const Animator& animator, const std::string& clip) {
    // State names match exactly, clip names ignoring case. An empty result means that nothing
    // matches.
    if (animator.HasState(clip)) return clip;
    const AnimatorController* c = animator.Controller();
    if (c == nullptr) return {};
    for (const AnimatorStateInfo& s : c->states)
        if (SameText(s.clip, clip)) return s.name;
    const std::vector<std::string> bases = c->ClipNames();
    const std::vector<std::string> effective = animator.EffectiveClipNames(); // in the same order
    // Suppose state "Attack" plays "base_attack" and an override puts "hero_attack" there. Asking
    // for "hero_attack" matches the effective list at i, bases[i] gives "base_attack", and the
    // state playing that is "Attack".
    for (size_t i = 0; i < bases.size() && i < effective.size(); ++i) {
        if (!SameText(effective[i], clip)) continue;
        for (const AnimatorStateInfo& s : c->states)
            if (s.clip == bases[i]) return s.name;
    }
    return {};
}

// Goes depth first: a child's whole subtree is searched before its next sibling, so with duplicate
// names a deep match under the first child beats a direct second child.
GameObject* FindByName(GameObject* under, const std::string& name) {
    for (const auto& child : under->Children()) {
        if (child->IsDestroyed()) continue;
        if (child->Name() == name) return child.get();
        if (GameObject* deeper = FindByName(child.get(), name)) return deeper;
    }
    return nullptr;
}
} // namespace

void WriteJsonValue(Json& out, const TimelineWrapMode& v) { detail::WriteNamedEnum(out, v, kWrapNames); }
bool ReadJsonValue(const Json& j, TimelineWrapMode& out, JsonReader& r) { return detail::ReadNamedEnum(j, out, r, kWrapNames); }
void WriteJsonValue(Json& out, const TimelineUpdateMode& v) { detail::WriteNamedEnum(out, v, kUpdateNames); }
bool ReadJsonValue(const Json& j, TimelineUpdateMode& out, JsonReader& r) { return detail::ReadNamedEnum(j, out, r, kUpdateNames); }

// What a track did to its objects while playing, so Stop can put things back.
struct TimelinePlayer::TrackRun {
    Ref<GameObject> bound;
    // Keeps a warning from repeating each frame; cleared when the track gets another object.
    bool warnedNoTarget = false;
    bool savedActive = false;
    bool hasSavedActive = false;
    int clip = -1; // animation: the clip playing; camera: the shot shown
    // Same indexes as the track's clips, with an empty entry where no object was found.
    std::vector<Ref<GameObject>> cameras; // camera: the object of each shot
    // Each camera found, with its own active flag from before the timeline touched it.
    std::vector<std::pair<Ref<GameObject>, bool>> savedCameras;
    bool hasSavedPose = false;
    glm::vec3 savedPosition{0.0f};
    glm::quat savedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasSavedFov = false;
    float savedFov = 0.0f;
    bool hasSavedSpeed = false; // animation on an engine Animator: its speed before a clip changed it
    float savedSpeed = 1.0f;
};

// TrackRun is complete only from here on, so the constructor and destructor of the class that
// holds the runs are defined here.
TimelinePlayer::TimelinePlayer() = default;
TimelinePlayer::~TimelinePlayer() = default;

// ---- the asset and its bindings -----------------------------------------------------------------------------

const TimelineAsset* TimelinePlayer::ActiveAsset() {
    Prepare();
    return mActive;
}

TimelineAsset& TimelinePlayer::EditableAsset() {
    // The first call copies the file's asset into the inline one, so edits do not reach the loaded
    // asset. As Prepare prefers a non-empty inline asset, later plays use the copy.
    if (asset.Empty()) {
        if (!mLoaded || mLoadedPath != timeline) Prepare();
        // Checked again because Prepare loads nothing while a timeline runs, or the load may fail;
        // the inline asset then stays empty.
        if (mLoaded && mLoadedPath == timeline) asset = *mLoaded;
    }
    return asset;
}

bool TimelinePlayer::Prepare() {
    // A running timeline keeps its asset until it stops, so edits and a new file count from the next Play.
    if (mState != TimelinePlayState::Stopped && mActive) {
        // The inline asset can gain or lose tracks while it runs, and runs are indexed by track.
        // An added run has no object until the bindings are resolved again.
        if (mRuns.size() != mActive->tracks.size()) mRuns.resize(mActive->tracks.size());
        return true;
    }
    const TimelineAsset* active = nullptr;
    if (!asset.Empty()) {
        active = &asset;
    } else if (!timeline.empty()) {
        // The path is compared so that a changed file name loads anew. A failed load leaves
        // mLoaded null, so the next call tries again.
        if (!mLoaded || mLoadedPath != timeline) {
            mLoadedPath = timeline;
            mLoaded = TimelineAsset::Load(timeline); // logs what is wrong
        }
        active = mLoaded.get();
    }
    // Saved state belongs to one asset's tracks, so the runs start afresh when the asset or its
    // number of tracks changes.
    if (active != mActive || !active || mRuns.size() != active->tracks.size()) {
        mActive = active;
        mRuns.clear();
        if (active) mRuns.resize(active->tracks.size());
    }
    return mActive != nullptr;
}

// Does not load anything: before the first Prepare it answers from the inline asset, or gives 0 if
// nothing is there yet.
double TimelinePlayer::Duration() const {
    if (mActive) return mActive->Duration();
    if (!asset.Empty()) return asset.Duration();
    return mLoaded ? mLoaded->Duration() : 0.0;
}

GameObject* TimelinePlayer::FindTarget(const std::string& path, GameObject* under) const {
    if (path.empty() || !IsAlive(under)) return nullptr;
    if (path == ".") return under;
    if (GameObject* found = under->Find(path); IsAlive(found)) return found;
    // A plain name may sit at any depth below; a path with a slash must match as a path and gets
    // no search by name.
    return path.find('/') == std::string::npos ? FindByName(under, path) : nullptr;
}

// Needs a Prepare before it, so that mRuns matches the tracks. With saveStates false, objects are
// bound but nothing is recorded for Stop to revert.
void TimelinePlayer::ResolveBindings(bool saveStates) {
    if (!mActive) return;
    GameObject* self = GetGameObject();
    for (size_t i = 0; i < mActive->tracks.size(); ++i) {
        const TimelineTrack& track = mActive->tracks[i];
        TrackRun& run = mRuns[i];
        GameObject* bound = nullptr;
        bool explicitBinding = false;
        // An entry whose object is gone still counts as explicit: the track is then unbound and
        // does not fall back to its default target.
        for (const auto& [name, object] : mBindings)
            if (name == track.name) {
                bound = object.Get();
                explicitBinding = true;
            }
        if (!explicitBinding) bound = FindTarget(track.target, self);
        const bool changed = run.bound.Get() != bound;
        run.bound.Reset(bound);
        if (changed) run.warnedNoTarget = false;

        if (track.type == TimelineTrackType::Camera) {
            run.cameras.clear();
            for (const TimelineClip& clip : track.clips) {
                // Shots look below the track's object first and then below the player's. A miss is
                // stored as well, to keep the indexes in step with the clips.
                GameObject* cam = FindTarget(clip.camera, bound);
                if (!cam) cam = FindTarget(clip.camera, self);
                run.cameras.emplace_back(cam);
            }
        }
        // If the object is the same and its state is saved, the old record stands. Saving again
        // during play would record the timeline's own changes: an object that was off, then turned
        // on by a clip, would be saved as on and left on by Stop.
        if (!saveStates || (!changed && (run.hasSavedActive || run.hasSavedPose || !run.savedCameras.empty()))) continue;
        // Remember what this track may change, for the revert at Stop.
        run.hasSavedActive = false;
        run.hasSavedPose = false;
        run.hasSavedFov = false;
        run.savedCameras.clear();
        if (track.type == TimelineTrackType::Activation && bound) {
            run.savedActive = bound->ActiveSelf();
            run.hasSavedActive = true;
        }
        if (track.type == TimelineTrackType::Camera) {
            for (const auto& cam : run.cameras)
                if (GameObject* c = cam.Get()) run.savedCameras.emplace_back(c, c->ActiveSelf());
            // The pose is saved only if there are keys, since without them Apply does not move the
            // bound object.
            if (bound && !track.keys.empty()) {
                run.hasSavedPose = true;
                run.savedPosition = bound->GetTransform().LocalPosition();
                run.savedRotation = bound->GetTransform().LocalRotation();
                if (auto* camera = bound->GetComponentInChildren<Camera>(true)) {
                    run.hasSavedFov = true;
                    run.savedFov = camera->fieldOfView;
                }
            }
        }
    }
}

void TimelinePlayer::SetBinding(const std::string& trackName, GameObject* object) {
    // Removing first keeps at most one entry per name. A null object therefore just clears the
    // binding, and the track returns to its default target.
    mBindings.erase(std::remove_if(mBindings.begin(), mBindings.end(), [&](const auto& b) { return b.first == trackName; }),
                    mBindings.end());
    if (object) mBindings.emplace_back(trackName, Ref<GameObject>(object));
    if (mState != TimelinePlayState::Stopped && Prepare()) {
        // A running timeline takes the change at once: the new object's state is saved before
        // Apply alters it.
        ResolveBindings(true);
        Apply(mTime);
    }
}

// Looks the targets up again during play, for instance after objects were added below the player.
// When stopped there is nothing to do, as Play resolves them itself.
void TimelinePlayer::Rebind() {
    if (mState == TimelinePlayState::Stopped || !Prepare()) return;
    ResolveBindings(true);
    Apply(mTime);
}

// Answers from SetBinding's entries alone; a track on its default target gives null.
GameObject* TimelinePlayer::GetBinding(const std::string& trackName) const {
    for (const auto& [name, object] : mBindings)
        if (name == trackName) return object.Get();
    return nullptr;
}

// ---- playing ------------------------------------------------------------------------------------------------

bool TimelinePlayer::Play() {
    if (mState == TimelinePlayState::Playing) return true;
    if (mState == TimelinePlayState::Paused) {
        // Resuming keeps the time, the session and the saved state; nothing is bound or applied
        // anew.
        mState = TimelinePlayState::Playing;
        return true;
    }
    if (!Prepare()) {
        Log::Error("timeline on '", Name(), "': nothing to play", timeline.empty() ? "" : " ('" + timeline + "' did not load)");
        return false;
    }
    ++mSession;
    mState = TimelinePlayState::Playing;
    mEndReached = false;
    // Lets a signal placed exactly at the starting time fire in the first Advance, which otherwise
    // counts just those after it.
    mIncludeStart = true;
    // mTime may come from Stop or SetTime while no asset was there to limit it.
    mTime = std::clamp(mTime, 0.0, Duration());
    // Must precede Apply, or the state saved for Stop would be what the timeline itself had set.
    ResolveBindings(true);
    Apply(mTime);
    return true;
}

void TimelinePlayer::Pause() {
    if (mState == TimelinePlayState::Playing) mState = TimelinePlayState::Paused;
}

void TimelinePlayer::Stop() {
    const bool wasRunning = mState != TimelinePlayState::Stopped;
    // State and session change before Restore, because switching objects runs their code. A Stop
    // called from there finds the player stopped and does not restore twice, and an Advance
    // further up the stack sees the new session and quits.
    mState = TimelinePlayState::Stopped;
    ++mSession;
    if (wasRunning) Restore();
    // Rewinds to initialTime, not to 0. Without an asset there is no upper limit yet; Play applies
    // it.
    mTime = std::max(0.0, initialTime);
    if (mActive) mTime = std::min(mTime, Duration());
    mIncludeStart = true;
    mEndReached = false;
}

void TimelinePlayer::SetTime(double time) {
    if (!std::isfinite(time)) return;
    if (!Prepare()) {
        // With no asset the time is kept for later, and Play clamps it.
        mTime = std::max(0.0, time);
        return;
    }
    mTime = std::clamp(time, 0.0, Duration());
    // Signals jumped over do not fire, but one exactly at the new time does in the next Advance.
    mIncludeStart = true;
    // Moving back from the end lets the end be reported again.
    if (mTime < Duration()) mEndReached = false;
    if (mState != TimelinePlayState::Stopped) Apply(mTime);
}

void TimelinePlayer::Evaluate() {
    if (!Prepare()) return;
    // A preview of a stopped timeline: nothing is saved, so Stop does not undo it, and a later
    // Play records the objects as the preview left them.
    if (mState == TimelinePlayState::Stopped) ResolveBindings(false);
    Apply(mTime);
}

// A Stop followed by a Play inside a callback also counts as over, since the session number has
// moved on. Pausing does not change it.
bool TimelinePlayer::StillRunning(uint64_t session) const { return !IsDestroyed() && mSession == session; }

void TimelinePlayer::LateUpdate() {
    // In manual mode the owner drives the time by calling Advance.
    if (timeUpdateMode == TimelineUpdateMode::Manual) return;
    Advance(timeUpdateMode == TimelineUpdateMode::GameTime ? engine::Time::DeltaTime() : engine::Time::UnscaledDeltaTime());
}

void TimelinePlayer::Advance(double dt) {
    if (mState != TimelinePlayState::Playing || !std::isfinite(dt) || dt < 0.0 || !Prepare()) return;
    const uint64_t session = mSession;
    const double duration = Duration();

    // What the playhead passes, in order: a signal (track, signal) or the end (null signal).
    struct Due {
        size_t track;
        const TimelineSignal* signal;
    };
    // The whole list is gathered before anything fires, because callbacks may move the time or
    // stop the player.
    std::vector<Due> due;
    // Takes the signals after from up to and including to, plus those at from if asked. A signal
    // on the boundary of two updates thus fires once. The sort covers just this call's entries,
    // which keeps an earlier pass ahead of a later one; equal times stay in track order.
    auto collect = [&](double from, double to, bool includeFrom) {
        const size_t first = due.size();
        for (size_t t = 0; t < mActive->tracks.size(); ++t) {
            const TimelineTrack& track = mActive->tracks[t];
            if (track.type != TimelineTrackType::Signal) continue;
            for (const TimelineSignal& s : track.signals)
                if ((includeFrom ? s.time >= from : s.time > from) && s.time <= to) due.push_back({t, &s});
        }
        std::stable_sort(due.begin() + static_cast<std::ptrdiff_t>(first), due.end(),
                         [](const Due& a, const Due& b) { return a.signal->time < b.signal->time; });
    };

    double from = mTime;
    double to = mTime + dt;
    bool includeFrom = mIncludeStart;
    mIncludeStart = false;
    bool stopAtEnd = false;
    if (wrapMode == TimelineWrapMode::Loop && duration > 0.0) {
        int passes = 0;
        // With duration 10, time 9 and dt 12, to is 21. The first pass takes signals after 9 up to
        // 10, then an end, and leaves 11; the second takes 0 to 10, then an end, and leaves 1. The
        // last collect takes 0 to 1, and the time becomes 1.
        while (to >= duration && passes < kMaxLoopPasses) {
            collect(from, duration, includeFrom);
            due.push_back({0, nullptr});
            to -= duration;
            from = 0.0;
            includeFrom = true;
            ++passes;
        }
        // Past the limit the remaining wraps fire neither signals nor ends. From 0 with duration 1
        // and dt 1500.5, 1000 passes are played, 500.5 is left and the time becomes 0.5.
        if (to >= duration) to = std::fmod(to, duration);
        collect(from, to, includeFrom);
    } else if (to >= duration) {
        collect(from, duration, includeFrom);
        to = duration;
        // A holding timeline stays in this branch each frame, so the flag keeps the end from being
        // reported again.
        if (!mEndReached) {
            mEndReached = true;
            due.push_back({0, nullptr});
        }
        // A looping timeline of no length cannot loop: it ends like one that does not wrap.
        stopAtEnd = wrapMode != TimelineWrapMode::Hold;
    } else {
        collect(from, to, includeFrom);
    }

    mTime = to;
    // Objects are set before callbacks run, so a listener sees the scene at the new time. Just
    // that time is applied: a clip lying wholly inside one step is not shown, though signals
    // passed there still fire.
    Apply(mTime);
    if (!StillRunning(session)) return;
    for (const Due& d : due) {
        if (d.signal) FireSignal(mActive->tracks[d.track], mRuns[d.track], *d.signal);
        else FireEnd();
        // A callback may have stopped, restarted or destroyed the player, and the rest of the list
        // then belongs to a session that is over.
        if (!StillRunning(session)) return;
    }
    // Comes last so that end listeners still find the final pose in place, before Stop reverts it.
    if (stopAtEnd) Stop();
}

void TimelinePlayer::FireSignal(const TimelineTrack& track, const TrackRun& run, const TimelineSignal& signal) {
    const TimelineSignalEvent event{signal.name, track.name, signal.time};
    const auto listeners = mListeners; // a listener may add or remove listeners
    for (const Listener& l : listeners)
        if (l.signal) Guard(*this, "a signal listener", [&] { l.signal(event); });
    GameObject* receiverObject = run.bound.Get();
    // A track that names no target sends to the player's own object. If it names one that was not
    // found, only listeners hear the signal.
    if (!receiverObject && track.target.empty() && !IsDestroyed()) receiverObject = GetGameObject();
    if (!IsAlive(receiverObject)) return;
    // Collected as Refs first, since a receiver may add or destroy components while the list is
    // being worked through.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : receiverObject->Components())
        if (dynamic_cast<ITimelineSignalReceiver*>(c.get())) receivers.emplace_back(c.get());
    for (const auto& ref : receivers)
        if (Component* c = ref.Get())
            Guard(*this, "a signal receiver", [&] { dynamic_cast<ITimelineSignalReceiver*>(c)->OnTimelineSignal(event); });
}

void TimelinePlayer::FireEnd() {
    const auto listeners = mListeners;
    for (const Listener& l : listeners)
        if (l.end) Guard(*this, "an end listener", [&] { l.end(); });
}

int TimelinePlayer::AddSignalListener(std::function<void(const TimelineSignalEvent&)> listener) {
    // An entry holds one of the two callbacks and leaves the other null, which is why the firing
    // loops test before calling. Both kinds share one run of ids, so RemoveListener needs just the
    // number.
    mListeners.push_back({mNextListenerId, std::move(listener), nullptr});
    return mNextListenerId++;
}

int TimelinePlayer::AddEndListener(std::function<void()> listener) {
    mListeners.push_back({mNextListenerId, nullptr, std::move(listener)});
    return mNextListenerId++;
}

void TimelinePlayer::RemoveListener(int id) {
    // An unknown id changes nothing. A listener removed while an event is being sent still gets
    // that event, because the sender works on a copy.
    mListeners.erase(std::remove_if(mListeners.begin(), mListeners.end(), [id](const Listener& l) { return l.id == id; }),
                     mListeners.end());
}

// ---- applying tracks ----------------------------------------------------------------------------------------

void TimelinePlayer::Apply(double time) {
    if (!mActive) return;
    const uint64_t session = mSession;
    const double duration = Duration();
    for (size_t i = 0; i < mActive->tracks.size() && i < mRuns.size(); ++i) {
        const TimelineTrack& track = mActive->tracks[i];
        TrackRun& run = mRuns[i];
        GameObject* bound = run.bound.Get();
        switch (track.type) {
        case TimelineTrackType::Activation: {
            if (!bound) break;
            if (GetGameObject()->IsChildOf(bound)) {
                // Switching off its own object would stop the timeline from inside itself.
                if (!run.warnedNoTarget) {
                    run.warnedNoTarget = true;
                    Log::Warning("timeline on '", Name(), "': activation track '", track.name,
                                 "' is bound to the player's own object or a parent of it; ignored");
                }
                break;
            }
            // The object is on inside a clip and off in the gaps, and also before the first clip.
            const bool on = CurrentClip(track.clips, time, duration) >= 0;
            if (bound->ActiveSelf() != on) bound->SetActive(on);
            break;
        }
        case TimelineTrackType::Animation: {
            const int now = CurrentClip(track.clips, time, duration);
            const auto targets = AnimationTargets(bound);
            // Components that take timeline clips themselves come first; the engine's Animator is
            // used if there are none.
            Animator* animator = targets.empty() ? BoundAnimator(bound) : nullptr;
            if (bound && targets.empty() && !animator && !run.warnedNoTarget) {
                run.warnedNoTarget = true;
                Log::Warning("timeline on '", Name(), "': track '", track.name, "' is bound to '", bound->Name(),
                             "', which has nothing to animate");
            }
            // Entering, leaving or switching clips runs this branch once; while the clip stays the
            // same, targets are just given the new time below.
            if (now != run.clip) {
                if (run.clip >= 0 && run.clip < static_cast<int>(track.clips.size()))
                    for (auto* t : targets) Guard(*this, "an animation target", [&] { t->OnTimelineClipStop(track.clips[static_cast<size_t>(run.clip)].clip); });
                // The speed returns when the track enters a gap. Going straight to another clip
                // keeps the first saved value, so the clip's speed is not mistaken for the
                // original.
                if (now < 0 && animator && run.hasSavedSpeed) {
                    animator->SetSpeed(run.savedSpeed);
                    run.hasSavedSpeed = false;
                }
                run.clip = now;
                if (now >= 0) {
                    // Clip time is the time since the start, scaled by speed: start 2, speed 1.5
                    // and time 4 give 3.
                    const TimelineClip& c = track.clips[static_cast<size_t>(now)];
                    for (auto* t : targets)
                        Guard(*this, "an animation target", [&] { t->OnTimelineClipStart(c.clip, (time - c.start) * c.speed, c.speed, c.loop); });
                    if (animator) PlayOnAnimator(*animator, track, run, c, (time - c.start) * c.speed);
                }
            } else if (now >= 0) {
                const TimelineClip& c = track.clips[static_cast<size_t>(now)];
                for (auto* t : targets) Guard(*this, "an animation target", [&] { t->OnTimelineClipSample(c.clip, (time - c.start) * c.speed); });
            }
            break;
        }
        case TimelineTrackType::Camera: {
            const int now = CurrentClip(track.clips, time, duration);
            if (now != run.clip) {
                GameObject* before = run.clip >= 0 && run.clip < static_cast<int>(run.cameras.size())
                                         ? run.cameras[static_cast<size_t>(run.clip)].Get()
                                         : nullptr;
                GameObject* after = now >= 0 && now < static_cast<int>(run.cameras.size()) ? run.cameras[static_cast<size_t>(now)].Get() : nullptr;
                run.clip = now;
                // Two shots in a row may share a camera, which must not be switched off in
                // between. In a gap the last camera goes off and no other comes on.
                if (before && before != after) before->SetActive(false);
                if (after) after->SetActive(true);
            }
            if (bound && !track.keys.empty()) {
                // Linear between keys, held before the first and after the last.
                size_t k = 0;
                while (k + 1 < track.keys.size() && track.keys[k + 1].time <= time) ++k;
                // With keys at 1 and 3, time 2 gives u = 0.5. Before 1, k stays 0 and u stays 0;
                // after 3, a is the last key and b is the same one.
                const TimelineCameraKey& a = track.keys[k];
                const TimelineCameraKey& b = k + 1 < track.keys.size() ? track.keys[k + 1] : a;
                float u = 0.0f;
                // Keys at the same time would divide by zero; u then stays 0.
                if (time > a.time && b.time > a.time) u = static_cast<float>(std::min(1.0, (time - a.time) / (b.time - a.time)));
                Transform& t = bound->GetTransform();
                t.SetLocalPosition(glm::mix(a.position, b.position, u));
                // Slerp takes the shorter way round, so keys at 0 and 350 degrees on one axis turn
                // 10 degrees backwards.
                t.SetLocalRotation(glm::slerp(glm::quat(glm::radians(a.rotation)), glm::quat(glm::radians(b.rotation)), u));
                // A negative value in the current key leaves the camera's field of view alone. If
                // only the next key has none, the current one is held: 60 followed by -1 stays 60.
                if (a.fieldOfView >= 0.0f)
                    if (auto* camera = bound->GetComponentInChildren<Camera>(true))
                        camera->fieldOfView = b.fieldOfView >= 0.0f ? glm::mix(a.fieldOfView, b.fieldOfView, u) : a.fieldOfView;
            }
            break;
        }
        // Nothing to show; Advance fires signals after the tracks are applied.
        case TimelineTrackType::Signal: break;
        }
        // Turning objects on and off runs their code, which may stop or destroy this player.
        if (!StillRunning(session)) return;
    }
}

// The engine animator plays the clip's state from the right point and runs it on its own clock; the clip's
// speed becomes the animator's until the track leaves its clips.
void TimelinePlayer::PlayOnAnimator(Animator& animator, const TimelineTrack& track, TrackRun& run, const TimelineClip& clip,
                                    double clipTime) {
    const std::string state = StateForClip(animator, clip.clip);
    if (state.empty()) {
        // An animator not bound yet (on an object never shown) has nothing to play and says so itself.
        if (!run.warnedNoTarget && animator.HasController()) {
            run.warnedNoTarget = true;
            Log::Warning("timeline on '", Name(), "': track '", track.name, "': the animator of '", animator.GetGameObject()->Name(),
                         "' has no state or clip '", clip.clip, "'");
        }
        return;
    }
    // Saved at the first clip of a run and kept across the following ones.
    if (!run.hasSavedSpeed) {
        run.savedSpeed = animator.Speed();
        run.hasSavedSpeed = true;
    }
    animator.SetSpeed(static_cast<float>(clip.speed));
    // The length is asked for the animator's current clip, so the state is started at 0 first and
    // then placed. PlayAt takes a fraction of the clip: 1.5 seconds into a clip of 2 gives 0.75.
    // With no length, or a clip time of 0 or less, it stays at the start.
    animator.PlayAt(state, 0.0f);
    const float length = animator.GetClipLength(animator.CurrentClipName());
    if (clipTime > 0.0 && length > 0.0f) animator.PlayAt(state, static_cast<float>(clipTime / length));
}

void TimelinePlayer::Restore() {
    if (!mActive) return;
    for (size_t i = 0; i < mActive->tracks.size() && i < mRuns.size(); ++i) {
        const TimelineTrack& track = mActive->tracks[i];
        TrackRun& run = mRuns[i];
        GameObject* bound = run.bound.Get();
        switch (track.type) {
        case TimelineTrackType::Activation:
            // The same exception as in Apply: the player's own object and its parents were not
            // touched, so they are left alone.
            if (!bound || GetGameObject()->IsChildOf(bound)) break;
            if (track.postPlayback == TimelinePostPlayback::Revert && run.hasSavedActive) bound->SetActive(run.savedActive);
            else if (track.postPlayback == TimelinePostPlayback::Active) bound->SetActive(true);
            else if (track.postPlayback == TimelinePostPlayback::Inactive) bound->SetActive(false);
            break;
        case TimelineTrackType::Animation:
            // A target still inside a clip is told that it stopped, just as if the track had
            // reached a gap.
            if (run.clip >= 0 && run.clip < static_cast<int>(track.clips.size()))
                for (auto* t : AnimationTargets(bound))
                    Guard(*this, "an animation target", [&] { t->OnTimelineClipStop(track.clips[static_cast<size_t>(run.clip)].clip); });
            if (run.hasSavedSpeed)
                if (Animator* animator = BoundAnimator(bound)) animator->SetSpeed(run.savedSpeed);
            run.hasSavedSpeed = false;
            break;
        case TimelineTrackType::Camera:
            // For cameras the other three settings leave shots, pose and field of view as they
            // are.
            if (track.postPlayback != TimelinePostPlayback::Revert) break;
            for (auto& [cam, active] : run.savedCameras)
                if (GameObject* c = cam.Get()) c->SetActive(active);
            if (bound && run.hasSavedPose) {
                bound->GetTransform().SetLocalPosition(run.savedPosition);
                bound->GetTransform().SetLocalRotation(run.savedRotation);
                if (run.hasSavedFov)
                    if (auto* camera = bound->GetComponentInChildren<Camera>(true)) camera->fieldOfView = run.savedFov;
            }
            break;
        case TimelineTrackType::Signal: break;
        }
        // Clearing the clip makes the next Play start it again, and clearing the flags makes it
        // save the objects' state again. The bound object and its warning flag stay, so the same
        // warning is not logged on each play.
        run.clip = -1;
        run.hasSavedActive = false;
        run.hasSavedPose = false;
        run.hasSavedFov = false;
        run.savedCameras.clear();
    }
}

void TimelinePlayer::OnEnable() {
    // Runs whenever the component is enabled, so an object switched off and on plays again from
    // initialTime.
    if (playOnAwake) Play();
}

// Disabling ends the run and reverts the tracks; it is not a pause.
void TimelinePlayer::OnDisable() { Stop(); }

} // namespace engine
