/*
 * Plays one clip of a library on a time line and fires the clip's events as time passes them. Play
 * loads the library on demand, finds the clip and resets the time; Advance then moves the time,
 * calls the handler for each event in the step and ends clips that do not loop. Handlers may call
 * back into Play or Stop, so Advance checks the shared playing state after each event.
 */
#include "engine/animation/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(engine::ClipPlayer)

namespace engine {

void ClipPlayer::Awake() {
    AnimationSystem::I().Register(this);
    mRegistered = true;
}

void ClipPlayer::OnEnable() {
    if (playAutomatically && !clip.empty()) Play();
}

void ClipPlayer::OnDisable() { Stop(); }

void ClipPlayer::OnDestroy() {
    if (mRegistered) AnimationSystem::I().Unregister(this);
    mRegistered = false;
}

bool ClipPlayer::Load() {
    // Reloads when the name has changed or no library is held, so a failed load is tried again at
    // the next Play. mInfo points into the old library and must be cleared along with it.
    if (clipLibrary != mLoadedName || !mLibrary) {
        mLoadedName = clipLibrary;
        mLibrary = clipLibrary.empty() ? nullptr : AnimationSystem::I().GetClipLibrary(clipLibrary);
        mInfo = nullptr;
        mPlaying = false;
    }
    return mLibrary != nullptr;
}

bool ClipPlayer::HasClip(const std::string& clipName) const { return mLibrary && mLibrary->Find(clipName); }

bool ClipPlayer::Play() { return Play(clip); }

bool ClipPlayer::Play(const std::string& clipName) {
    const AnimationClipInfo* info = Load() ? mLibrary->Find(clipName) : nullptr;
    if (!info) {
        // insert succeeds only for a new name, so each missing clip name is warned about once per
        // player.
        if (mWarned.insert(clipName).second)
            Log::Warning("clip player on '", Name(), "': no clip '", clipName, "' in library '", clipLibrary, "'");
        return false;
    }
    mInfo = info;
    mTime = 0.0;
    mPlaying = true;
    Engine* e = Engine::Current();
    mStartFrame = e ? e->GetTime().frameCount : -1;
    mStartedInFrame = e && e->InFrame();
    return true;
}

void ClipPlayer::Stop() {
    // mInfo is kept, so CurrentClip still names the last clip after a stop.
    mPlaying = false;
    mTime = 0.0;
}

float ClipPlayer::NormalizedTime() const {
    // For a looping clip mTime is not wrapped, so the result grows past 1: 2.5 means halfway
    // through the third pass.
    if (!mInfo || mInfo->length <= 0.0f) return 0.0f;
    return float(mTime / mInfo->length);
}

void ClipPlayer::Advance(double gameDelta, double realDelta) {
    if (!mPlaying || !mInfo) return;
    Engine* e = Engine::Current();
    // A clip started inside a frame does not advance in that same frame, so its first step does
    // not include time from before it started.
    if (mStartedInFrame && e && mStartFrame == e->GetTime().frameCount) return;
    const double dt = (unscaledTime ? realDelta : gameDelta) * std::max(0.0f, speed);
    if (dt <= 0.0) return;
    const AnimationClipInfo* playing = mInfo;
    const auto keepLibrary = mLibrary; // a handler may switch libraries under the clip being played
    const double length = playing->length;
    const double prev = mTime;
    double now = prev + dt;
    const bool ends = !playing->loop && now >= length - 1e-6; // float lengths against summed frame deltas
    if (ends) now = length + 1e-9; // events at the very end still fire
    mTime = now;
    // Numbers the passes this step touches. With length 1.0, prev 0.9 and now 2.1 they are 0 to 2;
    // an event at 0.2 falls at 0.2, 1.2 and 2.2, and only 1.2 fires.
    const double first = playing->loop ? std::floor(prev / length) : 0.0;
    const double last = playing->loop ? std::floor(now / length) : 0.0;
    int fired = 0;
    for (double loop = first; loop <= last && fired < 1000; loop += 1.0)
        for (const AnimationEventInfo& ev : playing->events) {
            const double at = loop * length + ev.time;
            // The window includes prev but not now, so an event on a step boundary fires once, and
            // one at time 0 fires on the first step.
            if (at < prev || at >= now) continue;
            FireEvent(ev);
            if (mInfo != playing || mTime != now || !mPlaying) return; // the handler played or stopped something
            ++fired;
        }
    if (ends) {
        // Drops the small excess added above, so NormalizedTime is exactly 1 at the end.
        mTime = length;
        mPlaying = false;
    }
}

void ClipPlayer::FireEvent(const AnimationEventInfo& e) { InvokeAnimationEvent(mOnEvent, e, Name()); }

} // namespace engine
