#pragma once
// Plays a timeline on scene objects: activation, animation, signal and camera tracks, each bound to an object
// by its track name (SetBinding) or, by default, by the track's `target` path below this object.
//
// Time advances in LateUpdate by the frame's game delta (or real delta, or only through Advance in Manual
// mode). Each advance applies the tracks at the new time, then fires, in time order, every signal the
// playhead passed: a signal at t fires once when the playhead goes from before t to t or beyond (a fresh
// start or a jump includes its own time), however many a frame passes. At the end the end listeners run,
// then the wrap mode decides: None stops (and reverts), Hold stays on the last frame, Loop starts again
// (signals fire again on every pass).
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/timeline/ITimelineSignalReceiver.h"
#include "engine/timeline/TimelineAsset.h"

namespace engine {

class Animator;
class GameObject;

enum class TimelineWrapMode { None = 0, Hold = 1, Loop = 2 };
enum class TimelineUpdateMode { GameTime = 0, UnscaledGameTime = 1, Manual = 2 };
enum class TimelinePlayState { Stopped = 0, Playing = 1, Paused = 2 };

class TimelinePlayer : public Component {
public:
    std::string timeline;        // resource path ("Timelines/Intro"), used when `asset` has no tracks
    TimelineAsset asset;         // an inline timeline
    bool playOnAwake = false;    // plays whenever the component becomes enabled and active
    TimelineWrapMode wrapMode = TimelineWrapMode::Hold;
    TimelineUpdateMode timeUpdateMode = TimelineUpdateMode::GameTime;
    double initialTime = 0.0;    // where Play starts after a Stop
    KF_FIELDS(TimelinePlayer, timeline, asset, playOnAwake, wrapMode, timeUpdateMode, initialTime)

    TimelinePlayer();
    ~TimelinePlayer() override;

    // Starts from the current time (initialTime after a Stop), or resumes after Pause. Returns false when
    // there is no timeline to play (a missing or bad file is logged).
    bool Play();
    void Pause();
    // Stops, reverts what activation and camera tracks changed (per their postPlayback) and rewinds.
    void Stop();
    TimelinePlayState State() const { return mState; }
    bool IsPlaying() const { return mState == TimelinePlayState::Playing; }

    double Time() const { return mTime; }
    // Jumps (clamped to 0..duration) and applies the tracks there; skipped signals do not fire, and one at the
    // new time fires on the next advance.
    void SetTime(double time);
    double Duration() const;
    // Applies the tracks at the current time; fires nothing.
    void Evaluate();
    // Moves a playing timeline on by dt seconds (what LateUpdate does; the only way in Manual mode).
    void Advance(double dt);

    // Binds every track of that name (the player's outputs, e.g. "Enemy") to an object; nullptr unbinds.
    void SetBinding(const std::string& trackName, GameObject* object);
    GameObject* GetBinding(const std::string& trackName) const;
    // Resolves every binding again (after the bound objects or the tracks changed); a playing or paused
    // timeline applies its tracks at once, a stopped one at its next Play.
    void Rebind();

    // Listeners; the returned id removes them. Exceptions are logged with this object's name.
    int AddSignalListener(std::function<void(const TimelineSignalEvent&)> listener);
    int AddEndListener(std::function<void()> listener);
    void RemoveListener(int id);

    // The timeline in use: the inline one, else the loaded file (nullptr when neither).
    const TimelineAsset* ActiveAsset();
    // This player's own copy of its timeline (a file's tracks are copied into `asset` first), for code that
    // changes clips per instance. A timeline playing from a file keeps it until it stops; an inline one being
    // played changes at once.
    TimelineAsset& EditableAsset();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct TrackRun;

    bool Prepare();
    void ResolveBindings(bool saveStates);
    GameObject* FindTarget(const std::string& path, GameObject* under) const;
    void Apply(double time);
    void PlayOnAnimator(Animator& animator, const TimelineTrack& track, TrackRun& run, const TimelineClip& clip, double clipTime);
    void Restore();
    void FireSignal(const TimelineTrack& track, const TrackRun& run, const TimelineSignal& signal);
    void FireEnd();
    bool StillRunning(uint64_t session) const;

    TimelinePlayState mState = TimelinePlayState::Stopped;
    double mTime = 0.0;
    bool mIncludeStart = true;  // the next advance includes signals exactly at the current time
    bool mEndReached = false;   // the end listeners ran for this pass
    uint64_t mSession = 0;      // bumped by every Play from stopped and every Stop
    std::shared_ptr<const TimelineAsset> mLoaded;
    std::string mLoadedPath;
    const TimelineAsset* mActive = nullptr;
    std::vector<std::pair<std::string, Ref<GameObject>>> mBindings;
    std::vector<TrackRun> mRuns;
    struct Listener {
        int id;
        std::function<void(const TimelineSignalEvent&)> signal;
        std::function<void()> end;
    };
    std::vector<Listener> mListeners;
    int mNextListenerId = 1;
};

void WriteJsonValue(Json& out, const TimelineWrapMode& v);
bool ReadJsonValue(const Json& j, TimelineWrapMode& out, JsonReader& r);
void WriteJsonValue(Json& out, const TimelineUpdateMode& v);
bool ReadJsonValue(const Json& j, TimelineUpdateMode& out, JsonReader& r);

} // namespace engine
