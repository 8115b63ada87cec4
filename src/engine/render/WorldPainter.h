#pragma once
// Draws the world layer for one camera: collects the live world renderers the camera sees, sorts them and
// lets each draw itself through the projection helpers here. Shapes are clipped to the near and far planes
// in camera space before projection, so perspective views never draw what lies behind the eye.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/PixelRect.h"
#include "engine/render/ShapeGeometry.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {

class Camera;
class GameObject;
class Renderer;
class Transform;
struct RenderSettings;

// Where a painter looks from: a camera's pose and projection, or a made-up view (a model shown inside a UI
// rect). The viewport is in screen pixels from the bottom-left.
struct WorldView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool orthographic = true;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};

    static WorldView Of(const Camera& camera);
    glm::vec3 ToViewPoint(const glm::vec3& world) const;
};

class WorldPainter {
public:
    WorldPainter(Renderer& renderer, const Camera& camera, const RenderSettings& settings);
    // Draws only the world renderers under `subtree` (whatever their layer), without clearing: a model inside
    // a UI rect.
    WorldPainter(Renderer& renderer, const WorldView& view, const GameObject* subtree, const RenderSettings& settings);

    Renderer& GetRenderer() { return mRenderer; }
    // The camera drawn for, or null for a made-up view.
    const Camera* GetCamera() const { return mCamera; }
    const WorldView& View() const { return mView; }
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
    // Output pixels from the viewport's centre (y down).
    glm::vec2 CameraToCentre(const glm::vec3& c) const;

    Renderer& mRenderer;
    const Camera* mCamera = nullptr;
    const GameObject* mSubtree = nullptr;
    WorldView mView;
    const RenderSettings& mSettings;
    glm::vec4 mViewport; // screen pixels, bottom-left origin
    glm::vec2 mCentre{0.0f}; // the viewport's centre in output pixels
    bool mKeepClearAlpha = false;
    int mOutputHeight;
};

} // namespace engine
