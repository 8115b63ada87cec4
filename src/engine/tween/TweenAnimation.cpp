/*
 * Turns a list of data tracks into one Sequence and plays it. Play drops any running sequence,
 * puts the properties at their start values, then inserts a tween or callback per usable track at
 * its delay. mSequence is held only while a run is in progress or paused: finishing, rewinding,
 * disabling and destroying all clear it, and the control methods then do nothing.
 */
#include "engine/tween/TweenAnimation.h"

#include <algorithm>

#include "engine/animation/ClipTrack.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MessageReceiver.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

KF_REGISTER_COMPONENT(TweenAnimation)

GameObject* TweenAnimation::TrackObject(const TweenAnimationTrack& track) const {
    GameObject* self = GetGameObject();
    if (track.target.empty() || self == nullptr) return self;
    GameObject* found = self->Find(track.target);
    if (found == nullptr) Log::Warning("TweenAnimation on ", self->Name(), ": no child '", track.target, "'");
    return found;
}

float TweenAnimation::Duration() const {
    float end = 0.0f;
    // The latest end wins, not the sum: 0.2 + 0.5 and 0 + 0.6 give 0.7.
    for (const auto& t : tracks) end = std::max(end, t.delay + t.duration);
    return end;
}

void TweenAnimation::ApplyStart() {
    for (const auto& t : tracks) {
        GameObject* o = TrackObject(t);
        // An "active" track on this very object is skipped, because its enabled state drives
        // OnEnable and OnDisable, which call Play and Kill.
        if (o == nullptr || (t.property == "active" && o == GetGameObject())) continue;
        ApplyTrackValue(*o, t.property, t.from);
    }
}

void TweenAnimation::Play() {
    Kill();
    // Applied before the sequence runs, since nested tweens read their start value when reached. A
    // delayed track thus already shows its from value while it waits.
    ApplyStart();
    auto seq = Tweens::NewSequence(GetGameObject());
    for (const auto& t : tracks) {
        GameObject* o = TrackObject(t);
        if (o == nullptr) continue;
        TweenPtr tween;
        if (t.property == "scale") {
            tween = Tweens::Scale(o->GetTransform(), glm::vec3(t.to.x, t.to.x, 1.0f), t.duration);
        } else if (t.property == "alpha") {
            // A CanvasGroup takes precedence over a Graphic. With neither, the tween stays null
            // and the track is skipped below.
            if (auto* g = o->GetComponent<ui::CanvasGroup>()) tween = UiTweens::Fade(*g, t.to.x, t.duration);
            else if (auto* gr = o->GetComponent<ui::Graphic>()) tween = UiTweens::Fade(*gr, t.to.x, t.duration);
        } else if (t.property == "position") {
            if (auto* r = o->GetComponent<ui::RectTransform>()) tween = UiTweens::AnchorPos(*r, t.to, t.duration);
        } else if (t.property == "active") {
            // The object may be gone by the time the callback runs, so the reference is tested
            // there.
            Ref<GameObject> target(o);
            const bool on = t.to.x != 0.0f;
            seq->InsertCallback(t.delay, [target, on] { if (target) target->SetActive(on); });
            continue;
        } else {
            Log::Warning("TweenAnimation on ", GetGameObject()->Name(), ": unknown property '", t.property, "'");
            continue;
        }
        if (!tween) continue;
        tween->SetEase(t.ease);
        seq->Insert(t.delay, tween);
    }
    // The timeline lasts as long as its longest track, also when its tracks are all instant.
    const float duration = Duration();
    Ref<TweenAnimation> self(this);
    // Does nothing itself but marks the end. A lone "active" track with delay 1 and duration 0.5
    // adds just a callback at 1; this one stretches the timeline to 1.5.
    seq->InsertCallback(duration, [] {});
    seq->SetIgnoreTimeScale(ignoreTimeScale);
    seq->OnComplete([self] {
        if (!self) return;
        // Cleared before the message goes out, so a handler that calls Play again keeps its new
        // sequence. Tween::Fire holds the finished one alive meanwhile.
        self->mSequence.reset();
        if (!self->onComplete.empty() && !SendMessageUpwards(self->GetGameObject(), self->onComplete))
            Log::Warning("TweenAnimation on ", self->GetGameObject()->Name(), ": nothing handles '", self->onComplete, "'");
    });
    mSequence = seq;
}

void TweenAnimation::Pause() {
    if (mSequence) mSequence->Pause();
}

void TweenAnimation::Resume() {
    if (mSequence) mSequence->Play();
}

void TweenAnimation::Rewind() {
    Kill();
    ApplyStart();
}

bool TweenAnimation::IsPlaying() const { return mSequence && mSequence->IsPlaying(); }

void TweenAnimation::Kill() {
    // Killed without completing, so onComplete is not sent and the properties stay where they
    // were.
    if (mSequence) mSequence->Kill(false);
    mSequence.reset();
}

void TweenAnimation::OnEnable() {
    if (playOnEnable) Play();
}

// The stopped run is not resumed later: enabling again starts from the from values if playOnEnable
// is set.
void TweenAnimation::OnDisable() { Kill(); }

void TweenAnimation::OnDestroy() { Kill(); }

} // namespace engine
