#pragma once
// A small animation made of tweens, from data: each track moves one property of this object (or of a child
// named by `target`, a path below this object) from a value to a value, after a delay, with an ease.
// Playing starts every track from its `from` value; it plays by itself whenever the object is enabled
// (`playOnEnable`), and can be paused, resumed and rewound. When the last track ends, the handler named in
// `onComplete` is sent up from this object (see MessageReceiver.h), so a screen learns that its banner is done.
//
//   properties: "scale" (uniform, from.x -> to.x), "alpha" (a CanvasGroup, else a Graphic), "position" (the
//   rect's anchored position, x and y), "active" (from.x != 0 at the start, to.x != 0 at the end).
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/tween/Ease.h"

namespace engine {

class Sequence;

struct TweenAnimationTrack {
    std::string target;   // "" for this object
    std::string property; // "scale", "alpha", "position", "active"
    glm::vec2 from{0.0f};
    glm::vec2 to{1.0f};
    float delay = 0.0f;
    float duration = 0.25f;
    Ease ease = Ease::OutQuad;
    KF_FIELDS(TweenAnimationTrack, target, property, from, to, delay, duration, ease)
};

class TweenAnimation : public Component {
public:
    std::vector<TweenAnimationTrack> tracks;
    bool playOnEnable = true;
    bool ignoreTimeScale = false;
    std::string onComplete;
    KF_FIELDS(TweenAnimation, tracks, playOnEnable, ignoreTimeScale, onComplete)

    void Play();
    void Pause();
    void Resume();
    // Every track back to its start value, stopped.
    void Rewind();
    bool IsPlaying() const;
    // Seconds from the start to the end of the last track.
    float Duration() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Kill();
    void ApplyStart();
    GameObject* TrackObject(const TweenAnimationTrack& track) const;

    std::shared_ptr<Sequence> mSequence;
};

} // namespace engine
