#pragma once
// A prop thrown straight from the owner's hand (the kit puts it into the hand with PlaceOnBone): out of the
// hand the prop's own animator plays its throw state, the prop turns to the facing and steps forward by its
// offset; then it moves once per physics step along the kit direction until its x is past a view edge, with
// no margin.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Animator;
class GameObject;
} // namespace engine

class HandThrow {
public:
    // Out of the hand, under `newParent` (null: the scene root; world position kept); `animState` plays on the
    // prop's animator when both are given; the prop is oriented to `facing` and moved from where it is by
    // (offset.x * r, offset.y) with r the x of its right vector, z 0.
    static void Throw(engine::GameObject& prop, engine::GameObject* newParent, engine::Animator* anim,
                      const std::string& animState, const glm::vec3& facing, const glm::vec3& offset);
    // One physics step of flight; true when the prop is then past the view's right or left edge.
    static bool Fly(engine::GameObject& prop, const glm::vec2& direction, float speed, float step);
};
