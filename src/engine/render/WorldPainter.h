#pragma once
// Draws the world layer for one camera: collects the live world renderers the camera sees, sorts them and
// lets each draw itself through the projection helpers here. Shapes are clipped to the near and far planes
// in camera space before projection, so perspective views never draw what lies behind the eye.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/PixelRect.h"
#include "engine/render/ShapeGeometry.h"

namespace engine {

class Camera;
class Renderer;
class Transform;
struct RenderSettings;

class WorldPainter {
public:
    WorldPainter(Renderer& renderer, const Camera& camera, const RenderSettings& settings);

    Renderer& GetRenderer() { return mRenderer; }
    const Camera& GetCamera() const { return mCamera; }
    const RenderSettings& Settings() const { return mSettings; }

    // Clears the camera's viewport as its clear flags ask, then draws every visible world renderer.
    void DrawAll();
    // Render targets keep the background colour's alpha (a capture can have a see-through backdrop); the
    // screen is always cleared opaque.
    void SetKeepClearAlpha(bool keep) { mKeepClearAlpha = keep; }

    // World point to output pixels (y down) and its distance in front of the camera; false when it lies
    // outside the near and far planes.
    bool Project(const glm::vec3& world, glm::vec2& pixel, float& depth) const;
    // The camera's viewport in output pixels (y down).
    PixelRect ViewportPixels() const;
    // On-screen pixels per world unit along a local direction of a transform at its origin.
    float PixelsPerUnit(const Transform& t, const glm::vec3& localDirection = {1, 0, 0}) const;

    // A convex outline in world space.
    void FillWorldPolygon(const std::vector<glm::vec3>& points, const glm::vec4& color, bool fog);
    // A convex outline in an object's local x-y plane.
    void FillLocalPolygon(const Transform& t, const ShapeGeometry::Polygon& local, const glm::vec4& color, bool fog);
    void DrawWorldLine(const glm::vec3& a, const glm::vec3& b, float thicknessPixels, const glm::vec4& color, bool fog);
    // A closed outline through world points.
    void DrawWorldOutline(const std::vector<glm::vec3>& points, float thicknessPixels, const glm::vec4& color, bool fog);
    // Text facing the screen, `height` world units tall at a world point.
    void DrawWorldText(const glm::vec3& at, const std::string& text, float height, glm::vec2 anchor, bool bold,
                       const glm::vec4& color, bool fog);

    glm::vec4 Fogged(const glm::vec4& color, float depth, bool fog) const;

private:
    glm::vec2 CameraToPixel(const glm::vec3& c) const;

    Renderer& mRenderer;
    const Camera& mCamera;
    const RenderSettings& mSettings;
    glm::vec4 mViewport; // screen pixels, bottom-left origin
    bool mKeepClearAlpha = false;
    int mOutputHeight;
};

} // namespace engine
