#pragma once
// Making tweens. Every factory registers the new tween with the running engine's TweenManager and returns
// it for chaining:
//   Tweens::Scale(t, glm::vec3(1.15f), 0.2f)->SetEase(Ease::OutBack);
//   auto seq = Tweens::NewSequence(target);
//   seq->Append(Tweens::Fade(target, getAlpha, setAlpha, 0.0f, 0.3f)).AppendInterval(3.0f).AppendCallback(fn);
// Shortcuts on transforms target the transform's object; the getter/setter forms take an explicit target
// (the object whose destruction must end the tween, and the key for Kill).
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/tween/PunchTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TextTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"

namespace engine {

class Object;
class Transform;

enum class RotateMode {
    Fast,          // each Euler angle takes the shortest way (at most 180 degrees)
    FastBeyond360, // the angles are tweened as given
};

class Tweens {
public:
    // ---- generic values ----
    template <class T>
    static TweenerPtr<T> To(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration,
                            const Object* target = nullptr) {
        auto t = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), end, duration);
        t->SetTarget(target);
        Register(t);
        return t;
    }
    static SequencePtr NewSequence(const Object* target = nullptr);
    // A callback after a delay (a tween of nothing).
    static TweenPtr DelayedCall(float delay, Tween::Callback fn, bool ignoreTimeScale = false, const Object* target = nullptr);

    // ---- transforms (target: the transform's object) ----
    static TweenerPtr<glm::vec3> Move(Transform& t, const glm::vec3& end, float duration);
    static TweenerPtr<float> MoveX(Transform& t, float end, float duration);
    static TweenerPtr<float> MoveY(Transform& t, float end, float duration);
    static TweenerPtr<float> MoveZ(Transform& t, float end, float duration);
    static TweenerPtr<glm::vec3> LocalMove(Transform& t, const glm::vec3& end, float duration);
    static TweenerPtr<float> LocalMoveX(Transform& t, float end, float duration);
    static TweenerPtr<float> LocalMoveY(Transform& t, float end, float duration);
    static TweenerPtr<float> LocalMoveZ(Transform& t, float end, float duration);
    // Euler angles in degrees.
    static TweenerPtr<glm::vec3> Rotate(Transform& t, const glm::vec3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static TweenerPtr<glm::vec3> LocalRotate(Transform& t, const glm::vec3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static TweenerPtr<glm::vec3> Scale(Transform& t, const glm::vec3& end, float duration);
    static TweenerPtr<glm::vec3> Scale(Transform& t, float end, float duration);
    static TweenerPtr<float> ScaleX(Transform& t, float end, float duration);
    static TweenerPtr<float> ScaleY(Transform& t, float end, float duration);
    static TweenerPtr<float> ScaleZ(Transform& t, float end, float duration);
    static std::shared_ptr<PunchTween> PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    static std::shared_ptr<PunchTween> PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    static std::shared_ptr<ShakeTween> ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10);

    // ---- UI values over getters and setters ----
    // A colour (r, g, b, a in 0..1).
    static TweenerPtr<glm::vec4> Color(const Object* target, std::function<glm::vec4()> getter,
                                       std::function<void(const glm::vec4&)> setter, const glm::vec4& end, float duration);
    // Only the alpha of a colour; the other channels stay as they are while it runs.
    static TweenerPtr<float> Alpha(const Object* target, std::function<glm::vec4()> getter,
                                   std::function<void(const glm::vec4&)> setter, float end, float duration);
    // A plain alpha or fill amount.
    static TweenerPtr<float> Fade(const Object* target, std::function<float()> getter, std::function<void(const float&)> setter,
                                  float end, float duration);
    static TweenerPtr<float> Fill(const Object* target, std::function<float()> getter, std::function<void(const float&)> setter,
                                  float end, float duration);
    // The x of a size (a rect transform's width); the height stays.
    static TweenerPtr<float> Width(const Object* target, std::function<glm::vec2()> getter,
                                   std::function<void(const glm::vec2&)> setter, float end, float duration);
    // Text revealed character by character (see TextTween).
    static std::shared_ptr<TextTween> Text(const Object* target, std::function<std::string()> getter,
                                           std::function<void(const std::string&)> setter, std::string endText,
                                           float duration, bool richText = true);

    // ---- by target (the running engine's manager) ----
    static int Kill(const Object* target, bool complete = false);
    static int Complete(const Object* target);
    static int Pause(const Object* target);
    static int Play(const Object* target);
    static bool IsTweening(const Object* target, bool alsoPaused = false);
    static int KillAll(bool complete = false);

    static void Register(const TweenPtr& tween);
};

} // namespace engine
