#pragma once
// Turning a kit's objects in the x-y plane: a right vector along any direction (a z turn by its angle, except
// that exactly (-1, 0, 0) is a half turn about y, so a prop turned to a left facing keeps its up and depth, as
// the kit base's facing turn does), and the 2D angle of an object that casts use.
#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

class KitTurn {
public:
    static void SetRight(engine::Transform& t, const glm::vec3& v);
    // atan2 of the world right vector, degrees.
    static float Angle2D(const engine::Transform& t);
};
