#include "engine/core/Transform.h"

#include <atomic>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/TransformEpoch.h"

namespace engine {

namespace {
// Plain loads and stores, no locked add: transforms are written on the main thread, and a lost count from a
// stray thread would still leave the count changed.
std::atomic<uint64_t> gTransformEpoch{1};
void Moved() { gTransformEpoch.store(gTransformEpoch.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }
} // namespace

uint64_t TransformEpoch() { return gTransformEpoch.load(std::memory_order_relaxed); }

// Euler angles (degrees) as a rotation, the same as glm's, except that quarter turns are exact: a half-turn
// about y has no stray x or z terms, so a model mirrored under it renders as the exact mirror image.
glm::quat Transform::QuatFromEuler(const glm::vec3& degrees) {
    const auto sinCos = [](float halfDegrees, float& s, float& c) {
        const float quarters = halfDegrees / 90.0f;
        if (quarters == std::round(quarters)) {
            static constexpr float kSin[4] = {0.0f, 1.0f, 0.0f, -1.0f};
            const int q = ((static_cast<int>(quarters) % 4) + 4) % 4;
            s = kSin[q];
            c = kSin[(q + 1) % 4];
            return;
        }
        const float r = glm::radians(halfDegrees);
        s = std::sin(r);
        c = std::cos(r);
    };
    glm::vec3 s, c;
    for (int i = 0; i < 3; ++i) sinCos(degrees[i] * 0.5f, s[i], c[i]);
    return glm::quat(c.x * c.y * c.z + s.x * s.y * s.z, s.x * c.y * c.z - c.x * s.y * s.z,
                     c.x * s.y * c.z + s.x * c.y * s.z, c.x * c.y * s.z - s.x * s.y * c.z);
}

Transform* Transform::Parent() const {
    GameObject* p = mOwner->Parent();
    return p ? &p->GetTransform() : nullptr;
}

glm::vec3 Transform::LocalEulerAngles() const { return glm::degrees(glm::eulerAngles(mLocalRotation)); }

void Transform::SetLocalPosition(const glm::vec3& p) {
    mLocalPosition = p;
    ++mVersion;
    Moved();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    mLocalRotation = q;
    ++mVersion;
    Moved();
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
void Transform::SetLocalScale(const glm::vec3& s) {
    mLocalScale = s;
    ++mVersion;
    Moved();
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), mLocalPosition);
    m *= glm::mat4_cast(mLocalRotation);
    return glm::scale(m, mLocalScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    Transform* p = Parent();
    return p ? p->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const {
    Transform* p = Parent();
    return p ? p->TransformPoint(mLocalPosition) : mLocalPosition;
}

glm::quat Transform::Rotation() const {
    Transform* p = Parent();
    return p ? p->Rotation() * mLocalRotation : mLocalRotation;
}

glm::vec3 Transform::LossyScale() const {
    Transform* p = Parent();
    return p ? p->LossyScale() * mLocalScale : mLocalScale;
}

glm::vec3 Transform::EulerAngles() const { return glm::degrees(glm::eulerAngles(Rotation())); }

void Transform::SetPosition(const glm::vec3& world) {
    Transform* p = Parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world) {
    Transform* p = Parent();
    SetLocalRotation(p ? glm::inverse(p->Rotation()) * world : world);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    const glm::mat4 toWorld = LocalToWorldMatrix();
    if (glm::determinant(toWorld) != 0.0f) return glm::vec3(glm::inverse(toWorld) * glm::vec4(world, 1.0f));
    // A zero scale on the way (a fighter hidden by scale 0) folds an axis onto a point: no matrix inverse,
    // which would give NaN. Each level is undone in turn and a folded axis maps to 0.
    const Transform* p = Parent();
    glm::vec3 local = glm::inverse(mLocalRotation) * ((p ? p->InverseTransformPoint(world) : world) - mLocalPosition);
    for (int i = 0; i < 3; ++i) local[i] = mLocalScale[i] != 0.0f ? local[i] / mLocalScale[i] : 0.0f;
    return local;
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

} // namespace engine
