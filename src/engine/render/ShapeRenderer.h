#pragma once
// A flat coloured shape in its object's local x-y plane: a quad or circle of `size` around `offset`, a
// capsule along the longer side of `size`, or a line from `lineStart` to `lineEnd` of `thickness` world
// units. Fighter puppets are built from these, one per body part.
//
// `material` names a tint in the material library (engine/render/Material.h); the shape is drawn in
// color x the material's colour, with the material's rim as a thin outline. The renderer keeps its own copy
// of the material, made from the library on first use, so changing it colours nothing else.
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

class ShapeRenderer : public WorldRenderer {
public:
    enum class Shape { Quad = 0, Circle = 1, Capsule = 2, Line = 3 };

    // What a shape renderer draws, apart from how it is coloured: handed from one renderer to another
    // (a part shown on its own takes the part's mesh).
    struct Mesh {
        Shape shape = Shape::Quad;
        glm::vec2 size{1.0f, 1.0f};
        glm::vec2 offset{0.0f, 0.0f};
        bool operator==(const Mesh&) const = default;
    };

    Shape shape = Shape::Quad;
    glm::vec2 size{1.0f, 1.0f};
    glm::vec2 offset{0.0f, 0.0f};
    glm::vec2 lineStart{-0.5f, 0.0f};
    glm::vec2 lineEnd{0.5f, 0.0f};
    float thickness = 0.05f;
    bool outline = false; // only the border, `thickness` wide (quad and circle)
    std::string material;  // "" draws in `color` alone

    KF_FIELDS_DERIVED(ShapeRenderer, WorldRenderer, shape, size, offset, lineStart, lineEnd, thickness, outline,
                      material)

    // A glow drawn round the shape, `glowWidth` local units wide (set by an OutlineHighlight; alpha 0: none).
    glm::vec4 glowColor{0.0f};
    float glowWidth = 0.0f;

    void Draw(WorldPainter& painter) override;

    // This renderer's own material (made from the library by `material` on first use). Null when it has none.
    Material* GetMaterial();
    // Takes a copy of the material as its own.
    void SetMaterial(const Material& m);
    // The library's material of `material`, whatever this renderer did to its own copy.
    Material SharedMaterial() const;
    // The colour the shape is drawn in: color x its material's colour.
    glm::vec4 DrawColor();

    Mesh SharedMesh() const { return {shape, size, offset}; }
    void SetSharedMesh(const Mesh& mesh);

    // Corners of the shape's rectangle in world space, as an axis-aligned box (min, max).
    void WorldBounds(glm::vec3& min, glm::vec3& max) const;
    glm::vec3 BoundsCenter() const;

    // Width of a material's rim around the shape, in the shape's local units.
    static constexpr float kRimWidth = 0.035f;

private:
    void DrawShape(WorldPainter& painter, const glm::vec4& color, float grow);

    std::optional<Material> mMaterial;
    std::string mMaterialFor; // the name mMaterial was made from
};

} // namespace engine
