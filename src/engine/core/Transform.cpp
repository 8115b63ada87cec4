#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::Parent() const {
    GameObject* p = mOwner->Parent();
    return p ? &p->GetTransform() : nullptr;
}

glm::vec3 Transform::LocalEulerAngles() const { return glm::degrees(glm::eulerAngles(mLocalRotation)); }

void Transform::SetLocalPosition(const glm::vec3& p) {
    mLocalPosition = p;
    ++mVersion;
}
void Transform::SetLocalRotation(const glm::quat& q) {
    mLocalRotation = q;
    ++mVersion;
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(glm::quat(glm::radians(degrees))); }
void Transform::SetLocalScale(const glm::vec3& s) {
    mLocalScale = s;
    ++mVersion;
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

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(glm::quat(glm::radians(degrees))); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

} // namespace engine
