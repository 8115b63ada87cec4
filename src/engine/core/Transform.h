#pragma once
// Position, rotation and scale of a scene object, local to its parent; world values are derived.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : mOwner(owner) {}

    GameObject* Owner() const { return mOwner; }
    Transform* Parent() const;

    const glm::vec3& LocalPosition() const { return mLocalPosition; }
    const glm::quat& LocalRotation() const { return mLocalRotation; }
    const glm::vec3& LocalScale() const { return mLocalScale; }
    glm::vec3 LocalEulerAngles() const; // degrees
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalEulerAngles(const glm::vec3& degrees);
    // Euler degrees to a rotation (quarter turns exact).
    static glm::quat QuatFromEuler(const glm::vec3& degrees);
    void SetLocalScale(const glm::vec3& s);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    glm::vec3 EulerAngles() const; // degrees
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    void SetEulerAngles(const glm::vec3& degrees);

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }

    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }

    // Bumped on every local change; systems that mirror the transform (physics) compare it.
    uint64_t Version() const { return mVersion; }

private:
    GameObject* mOwner;
    glm::vec3 mLocalPosition{0.0f};
    glm::quat mLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 mLocalScale{1.0f};
    uint64_t mVersion = 0;
};

} // namespace engine
