/*
 * Turns the component's fields into convex polygons in local space and hands them to a
 * WorldPainter. Draw resolves the material, then calls DrawShape for the optional glow, the
 * optional rim and the fill, differing only in colour and growth. The material copy is cached
 * under the name it was taken for, so assigning a new name takes effect at the next lookup. The
 * bounds come from the fields alone and leave out glow and rim.
 */
#include "engine/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/data/ComponentRegistry.h"
#include "engine/render/WorldPainter.h"

namespace engine {

KF_REGISTER_COMPONENT(ShapeRenderer)

Material* ShapeRenderer::GetMaterial() {
    // While the name is unchanged the same copy comes back, so edits made through the returned
    // pointer last. A changed name drops them and takes the library's material.
    if (mMaterial && mMaterialFor == material) return &*mMaterial;
    if (material.empty()) {
        mMaterial.reset();
        mMaterialFor.clear();
        return nullptr;
    }
    mMaterial = MaterialLibrary::I().Find(material);
    mMaterialFor = material;
    return &*mMaterial;
}

void ShapeRenderer::SetMaterial(const Material& m) {
    mMaterial = m;
    // Both names must match, or the next GetMaterial would replace this copy with the library's.
    // An unnamed material is kept too, because GetMaterial compares the names before it tests for
    // an empty one.
    material = m.name;
    mMaterialFor = m.name;
}

Material ShapeRenderer::SharedMaterial() const {
    if (material.empty()) return Material{};
    return MaterialLibrary::I().Find(material);
}

glm::vec4 ShapeRenderer::DrawColor() {
    const Material* m = GetMaterial();
    return m ? color * m->color : color;
}

void ShapeRenderer::SetSharedMesh(const Mesh& mesh) {
    shape = mesh.shape;
    size = mesh.size;
    offset = mesh.offset;
}

void ShapeRenderer::WorldBounds(glm::vec3& min, glm::vec3& max) const {
    glm::vec2 lo, hi;
    if (shape == Shape::Line) {
        // Half the thickness is added on both axes whatever the line's direction, so the box can
        // be a little larger than the line.
        lo = glm::min(lineStart, lineEnd) - glm::vec2(thickness * 0.5f);
        hi = glm::max(lineStart, lineEnd) + glm::vec2(thickness * 0.5f);
    } else {
        lo = offset - size * 0.5f;
        hi = offset + size * 0.5f;
    }
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    min = glm::vec3(std::numeric_limits<float>::max());
    max = glm::vec3(std::numeric_limits<float>::lowest());
    // After a rotation any corner can be the extreme one, so all four are transformed: a unit
    // square turned by 45 degrees spans about 1.41 each way.
    for (glm::vec2 corner : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)}) {
        glm::vec3 w = glm::vec3(toWorld * glm::vec4(corner, 0.0f, 1.0f));
        min = glm::min(min, w);
        max = glm::max(max, w);
    }
}

glm::vec3 ShapeRenderer::BoundsCenter() const {
    glm::vec3 min, max;
    WorldBounds(min, max);
    return (min + max) * 0.5f;
}

void ShapeRenderer::Draw(WorldPainter& painter) {
    const Material* m = GetMaterial();
    const glm::vec4 fill = m ? color * m->color : color;
    // The glow and the rim are the same shape a little larger, drawn first, so they show round the fill.
    if (glowColor.a > 0.0f && glowWidth > 0.0f) DrawShape(painter, glowColor * glm::vec4(1, 1, 1, color.a), glowWidth);
    // Scaling by color.a makes the rim fade together with the shape.
    if (m && m->HasRim() && !outline) DrawShape(painter, m->rim * glm::vec4(1, 1, 1, color.a), kRimWidth);
    DrawShape(painter, fill, 0.0f);
}

void ShapeRenderer::DrawShape(WorldPainter& painter, const glm::vec4& color, float grow) {
    const Transform& t = GetTransform();
    // The larger scale of the two axes sets the segment count, so a stretched curve stays smooth
    // along its longer direction.
    float ppu = std::max(painter.PixelsPerUnit(t, {1, 0, 0}), painter.PixelsPerUnit(t, {0, 1, 0}));
    // Growth applies to both sides: size 1 with the rim's 0.035 becomes 1.07. Thickness grows by
    // the same amount, so an outlined shape gains a margin inside its border as well as outside. A
    // line widens but keeps its length.
    const glm::vec2 size = this->size + glm::vec2(grow * 2.0f);
    const float thickness = this->thickness + grow * 2.0f;
    PixelRect box{offset.x - size.x * 0.5f, offset.y - size.y * 0.5f, size.x, size.y};
    switch (shape) {
    case Shape::Quad:
        if (outline) {
            for (auto& strip : ShapeGeometry::FrameStrips(box, thickness)) painter.FillLocalPolygon(t, strip, color, receiveFog);
        } else {
            painter.FillLocalPolygon(t, ShapeGeometry::Rect(box), color, receiveFog);
        }
        break;
    case Shape::Circle: {
        int segments = ShapeGeometry::SegmentsFor(std::max(size.x, size.y) * 0.5f * ppu);
        auto ring = ShapeGeometry::Ellipse(offset, size * 0.5f, segments);
        if (!outline) {
            painter.FillLocalPolygon(t, ring, color, receiveFog);
            break;
        }
        // A ring is not convex: draw it as quads between the outer and inner outlines.
        auto inner = ShapeGeometry::Ellipse(offset, glm::max(size * 0.5f - thickness, glm::vec2(0.0f)), segments);
        // Both outlines have the same segment count, so index i lies at the same angle in each.
        // Where the thickness reaches the radius, the inner points fall on the centre line or
        // centre.
        for (size_t i = 0; i < ring.size(); ++i) {
            size_t j = (i + 1) % ring.size();
            painter.FillLocalPolygon(t, {ring[i], ring[j], inner[j], inner[i]}, color, receiveFog);
        }
        break;
    }
    case Shape::Capsule: {
        float radius = std::min(size.x, size.y) * 0.5f;
        int segments = std::max(6, ShapeGeometry::SegmentsFor(radius * ppu) / 2);
        painter.FillLocalPolygon(t, ShapeGeometry::Capsule(box, segments), color, receiveFog);
        break;
    }
    case Shape::Line: {
        glm::vec2 d = lineEnd - lineStart;
        float len = glm::length(d);
        // Coincident ends have no direction, and the division by len below would break down.
        if (len < 1e-6f) break;
        // Perpendicular to the line and half the thickness long: from (0,0) to (2,0) with
        // thickness 0.1 it is (0, 0.05).
        glm::vec2 n = glm::vec2(-d.y, d.x) / len * (std::max(thickness, 0.0f) * 0.5f);
        painter.FillLocalPolygon(t, {lineStart + n, lineEnd + n, lineEnd - n, lineStart - n}, color, receiveFog);
        break;
    }
    }
}

} // namespace engine
