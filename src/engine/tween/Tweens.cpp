/*
 * Turns transform properties and caller-supplied values into tweens. A factory wraps the property
 * in a getter and a setter, gives the tween its target and registers it with the TweenManager,
 * whose next passes do the work; value tweens take the shared path through Make and To, while
 * sequences, delayed calls, punches, shakes and text do the same steps by hand. The start value is
 * read when the tween starts, not when the factory is called. The transform lambdas hold plain
 * pointers, so they depend on the target: the manager checks that it is alive before it advances a
 * tween.
 */
#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// A tween of nothing: used for delayed calls.
class EmptyTween : public Tween {
public:
    // The delay is the tween's duration. A negative one becomes 0, which completes in the tween's
    // first pass.
    explicit EmptyTween(float duration) { mDuration = std::max(0.0f, duration); }

protected:
    // There is nothing to write; the clock and the callbacks of Tween are all that is used.
    void Render(double, double, bool) override {}
};

// Brings an angle into -180 (included) to 180 (excluded). For 350: fmod(530, 360) is 170, giving
// -10. For -190: fmod(-10, 360) stays -10 because fmod keeps the sign, so 360 is added, giving
// 170.
float WrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a - 180.0f;
}

// The start angles closest to the end ones, so each axis turns the short way.
glm::vec3 NearestEquivalent(const glm::vec3& current, const glm::vec3& end) {
    glm::vec3 out;
    // With current 350 and end 10 the difference of -340 wraps to 20, so the start becomes -10 and
    // the axis turns 20 degrees instead of 340. At exactly half a turn the wrap gives -180: from 0
    // to 180 the start becomes 360 and the angle runs downwards.
    for (int i = 0; i < 3; ++i) out[i] = end[i] - WrapDegrees(end[i] - current[i]);
    return out;
}

// Callers name T explicitly, as in Make<float>, because it could not be deduced from a lambda;
// with T given, the lambdas convert to std::function.
template <class T> TweenerPtr<T> Make(const Object* target, std::function<T()> g, std::function<void(const T&)> s, T end, float d) {
    return Tweens::To<T>(std::move(g), std::move(s), end, d, target);
}
} // namespace

// Goes through I(), so the first tween made also creates the manager. Add ignores a null tween and
// one that is already registered.
void Tweens::Register(const TweenPtr& tween) { TweenManager::I().Add(tween); }

// The sequence is registered while still empty; its steps are appended by the caller afterwards.
// Tweens put into it were registered by their own factories, and the manager skips and sweeps them
// once they are nested.
SequencePtr Tweens::NewSequence(const Object* target) {
    auto s = std::make_shared<Sequence>();
    s->SetTarget(target);
    Register(s);
    return s;
}

// The callback hangs on the completion of an empty tween, so it runs from the manager's pass and
// not inside this call, even with a delay of 0. If the target is destroyed first, the tween is
// killed silently and the call does not come.
TweenPtr Tweens::DelayedCall(float delay, Tween::Callback fn, bool ignoreTimeScale, const Object* target) {
    auto t = std::make_shared<EmptyTween>(delay);
    t->SetTarget(target);
    // Selects the unscaled delta in the manager's pass, so the delay keeps running when game time
    // is slowed or stopped.
    t->SetIgnoreTimeScale(ignoreTimeScale);
    t->SetEase(Ease::Linear);
    t->OnComplete(std::move(fn));
    Register(t);
    return t;
}

// ---- transforms --------------------------------------------------------------------------------------------

TweenerPtr<glm::vec3> Tweens::Move(Transform& t, const glm::vec3& end, float duration) {
    // The lambdas outlive this call, so they capture a pointer to the transform and not the
    // reference parameter.
    Transform* p = &t;
    // Writes all three axes at each step. Another tween moving one axis of the same transform
    // would be overwritten; use the single-axis forms to combine movements.
    return Make<glm::vec3>(t.Owner(), [p] { return p->Position(); }, [p](const glm::vec3& v) { p->SetPosition(v); }, end, duration);
}

TweenerPtr<float> Tweens::MoveX(Transform& t, float end, float duration) {
    Transform* p = &t;
    return Make<float>(t.Owner(), [p] { return p->Position().x; },
                       [p](const float& v) {
                           glm::vec3 q = p->Position();
                           // The position is read again at each step and only x is replaced, so
                           // changes that others make to y and z meanwhile are kept. This is what
                           // lets MoveX, MoveY and MoveZ run together on one transform.
                           q.x = v;
                           p->SetPosition(q);
                       },
                       end, duration);
}

TweenerPtr<float> Tweens::MoveY(Transform& t, float end, float duration) {
    Transform* p = &t;
    return Make<float>(t.Owner(), [p] { return p->Position().y; },
                       [p](const float& v) {
                           glm::vec3 q = p->Position();
                           q.y = v;
                           p->SetPosition(q);
                       },
                       end, duration);
}

TweenerPtr<float> Tweens::MoveZ(Transform& t, float end, float duration) {
    Transform* p = &t;
    return Make<float>(t.Owner(), [p] { return p->Position().z; },
                       [p](const float& v) {
                           glm::vec3 q = p->Position();
                           q.z = v;
                           p->SetPosition(q);
                       },
                       end, duration);
}

// Reads and writes the position relative to the parent, so the end value is in the parent's space,
// unlike Move.
TweenerPtr<glm::vec3> Tweens::LocalMove(Transform& t, const glm::vec3& end, float duration) {
    Transform* p = &t;
    return Make<glm::vec3>(t.Owner(), [p] { return p->LocalPosition(); }, [p](const glm::vec3& v) { p->SetLocalPosition(v); },
                           end, duration);
}

TweenerPtr<float> Tweens::LocalMoveX(Transform& t, float end, float duration) {
    Transform* p = &t;
    return Make<float>(t.Owner(), [p] { return p->LocalPosition().x; },
                       [p](const float& v) {
                           // Reads the local position afresh, as MoveX does with the world one, so
                           // the other two local axes stay free for other tweens.
                           glm::vec3 q = p->LocalPosition();
                           q.x = v;
                           p->SetLocalPosition(q);
                       },
                       end, duration);
}

TweenerPtr<float> Tweens::LocalMoveY(Transform& t, float end, float duration) {
    Transform* p = &t;
    return Make<float>(t.Owner(), [p] { return p->LocalPosition().y; },
                       [p](const float& v) {
                           glm::vec3 q = p->LocalPosition();
                           q.y = v;
                           p->SetLocalPosition(q);
                       },
                       end, duration);
}

TweenerPtr<float> Tweens::LocalMoveZ(Transform& t, float end, float duration) {
    Transform* p = &t;
    return Make<float>(t.Owner(), [p] { return p->LocalPosition().z; },
                       [p](const float& v) {
                           glm::vec3 q = p->LocalPosition();
                           q.z = v;
                           p->SetLocalPosition(q);
                       },
                       end, duration);
}

// Tweens the three Euler angles as plain numbers. Fast leaves the end alone and shifts the start
// by whole turns instead, so the tween still finishes on exactly the angles given.
TweenerPtr<glm::vec3> Tweens::Rotate(Transform& t, const glm::vec3& endEuler, float duration, RotateMode mode) {
    Transform* p = &t;
    const glm::vec3 end = endEuler;
    std::function<glm::vec3()> getter = [p] { return p->EulerAngles(); };
    // Runs when the tween starts, so the short way is measured from the rotation at that moment,
    // after any delay. If From supplies the start, the getter is not called and both modes tween
    // the angles as given.
    if (mode == RotateMode::Fast) getter = [p, end] { return NearestEquivalent(p->EulerAngles(), end); };
    return Make<glm::vec3>(t.Owner(), std::move(getter), [p](const glm::vec3& v) { p->SetEulerAngles(v); }, end, duration);
}

// The same scheme as Rotate on the angles relative to the parent; a change to the start angle
// logic belongs in both.
TweenerPtr<glm::vec3> Tweens::LocalRotate(Transform& t, const glm::vec3& endEuler, float duration, RotateMode mode) {
    Transform* p = &t;
    const glm::vec3 end = endEuler;
    std::function<glm::vec3()> getter = [p] { return p->LocalEulerAngles(); };
    if (mode == RotateMode::Fast) getter = [p, end] { return NearestEquivalent(p->LocalEulerAngles(), end); };
    return Make<glm::vec3>(t.Owner(), std::move(getter), [p](const glm::vec3& v) { p->SetLocalEulerAngles(v); }, end, duration);
}

// Scale is read and written relative to the parent, so the scaling of parent objects comes on top
// of the end value.
TweenerPtr<glm::vec3> Tweens::Scale(Transform& t, const glm::vec3& end, float duration) {
    Transform* p = &t;
    return Make<glm::vec3>(t.Owner(), [p] { return p->LocalScale(); }, [p](const glm::vec3& v) { p->SetLocalScale(v); }, end,
                           duration);
}

// Sets the same end on all three axes: 1.15 becomes (1.15, 1.15, 1.15). The axes still start from
// their own current values, so a non-uniform scale evens out over the duration.
TweenerPtr<glm::vec3> Tweens::Scale(Transform& t, float end, float duration) { return Scale(t, glm::vec3(end), duration); }

TweenerPtr<float> Tweens::ScaleX(Transform& t, float end, float duration) {
    Transform* p = &t;
    return Make<float>(t.Owner(), [p] { return p->LocalScale().x; },
                       [p](const float& v) {
                           // Replaces one component of the current scale, so ScaleX, ScaleY and
                           // ScaleZ can run side by side; the whole-vector Scale would overwrite
                           // them.
                           glm::vec3 q = p->LocalScale();
                           q.x = v;
                           p->SetLocalScale(q);
                       },
                       end, duration);
}

TweenerPtr<float> Tweens::ScaleY(Transform& t, float end, float duration) {
    Transform* p = &t;
    return Make<float>(t.Owner(), [p] { return p->LocalScale().y; },
                       [p](const float& v) {
                           glm::vec3 q = p->LocalScale();
                           q.y = v;
                           p->SetLocalScale(q);
                       },
                       end, duration);
}

TweenerPtr<float> Tweens::ScaleZ(Transform& t, float end, float duration) {
    Transform* p = &t;
    return Make<float>(t.Owner(), [p] { return p->LocalScale().z; },
                       [p](const float& v) {
                           glm::vec3 q = p->LocalScale();
                           q.z = v;
                           p->SetLocalScale(q);
                       },
                       end, duration);
}

// PunchTween is built here directly because Make only produces Tweener objects. The target
// therefore has to be set by hand; without it the tween could not be found by object or end with
// it.
std::shared_ptr<PunchTween> Tweens::PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    auto tw = std::make_shared<PunchTween>([p] { return p->LocalPosition(); }, [p](const glm::vec3& v) { p->SetLocalPosition(v); },
                                           punch, duration, vibrato, elasticity);
    tw->SetTarget(t.Owner());
    Register(tw);
    return tw;
}

// As PunchPosition, but over the local scale. Both can run on one transform, since they write
// different properties.
std::shared_ptr<PunchTween> Tweens::PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    auto tw = std::make_shared<PunchTween>([p] { return p->LocalScale(); }, [p](const glm::vec3& v) { p->SetLocalScale(v); }, punch,
                                           duration, vibrato, elasticity);
    tw->SetTarget(t.Owner());
    Register(tw);
    return tw;
}

// The duration comes before the strength here, while the ShakeTween constructor takes the strength
// first; keep the swap in mind when changing either.
std::shared_ptr<ShakeTween> Tweens::ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato) {
    Transform* p = &t;
    auto tw = std::make_shared<ShakeTween>([p] { return p->LocalPosition(); }, [p](const glm::vec3& v) { p->SetLocalPosition(v); },
                                           strength, duration, vibrato);
    tw->SetTarget(t.Owner());
    Register(tw);
    return tw;
}

// ---- UI values ---------------------------------------------------------------------------------------------

TweenerPtr<glm::vec4> Tweens::Color(const Object* target, std::function<glm::vec4()> getter,
                                    std::function<void(const glm::vec4&)> setter, const glm::vec4& end, float duration) {
    return Make<glm::vec4>(target, std::move(getter), std::move(setter), end, duration);
}

TweenerPtr<float> Tweens::Alpha(const Object* target, std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                                float end, float duration) {
    // Copied, not moved, because both lambdas need the getter: one for the start alpha, the other
    // to fetch the current colour at each step.
    auto g = getter;
    return Make<float>(target, [g] { return g().a; },
                       [g, s = std::move(setter)](const float& a) {
                           // Starts from the colour as it is now, so a change of r, g or b during
                           // the fade is kept. A Color tween on the same value would compete for
                           // the alpha.
                           glm::vec4 c = g();
                           c.a = a;
                           s(c);
                       },
                       end, duration);
}

// For values that are a single float already, so there is nothing to read back before writing.
TweenerPtr<float> Tweens::Fade(const Object* target, std::function<float()> getter, std::function<void(const float&)> setter,
                               float end, float duration) {
    return Make<float>(target, std::move(getter), std::move(setter), end, duration);
}

TweenerPtr<float> Tweens::Fill(const Object* target, std::function<float()> getter, std::function<void(const float&)> setter,
                               float end, float duration) {
    return Make<float>(target, std::move(getter), std::move(setter), end, duration);
}

TweenerPtr<float> Tweens::Width(const Object* target, std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                                float end, float duration) {
    auto g = getter;
    return Make<float>(target, [g] { return g().x; },
                       [g, s = std::move(setter)](const float& w) {
                           // Fetches the whole size at each step and swaps in the new width, so a
                           // height changed meanwhile is not reset.
                           glm::vec2 size = g();
                           size.x = w;
                           s(size);
                       },
                       end, duration);
}

// The functions and the end text are moved into the tween, which keeps them after this call
// returns. The current text is not read here.
std::shared_ptr<TextTween> Tweens::Text(const Object* target, std::function<std::string()> getter,
                                        std::function<void(const std::string&)> setter, std::string endText, float duration,
                                        bool richText) {
    auto tw = std::make_shared<TextTween>(std::move(getter), std::move(setter), std::move(endText), duration, richText);
    tw->SetTarget(target);
    Register(tw);
    return tw;
}

// ---- by target ---------------------------------------------------------------------------------------------

int Tweens::Kill(const Object* target, bool complete) { return TweenManager::I().Kill(target, complete); }
// Returns how many live top-level tweens of the target were completed; tweens that callbacks start
// on the same target during the call are left running.
int Tweens::Complete(const Object* target) { return TweenManager::I().Complete(target); }
int Tweens::Pause(const Object* target) { return TweenManager::I().Pause(target); }
int Tweens::Play(const Object* target) { return TweenManager::I().Play(target); }
// A paused tween does not count unless alsoPaused is set.
bool Tweens::IsTweening(const Object* target, bool alsoPaused) { return TweenManager::I().IsTweening(target, alsoPaused); }
// Needs no target, so it also reaches tweens that were made without one.
int Tweens::KillAll(bool complete) { return TweenManager::I().KillAll(complete); }

} // namespace engine
