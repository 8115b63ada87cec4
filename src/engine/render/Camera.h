#pragma once
// A camera component. It looks along its object's forward axis (+z), with +x right and +y up, the way the
// battle and menu scenes are laid out. Screen points are in pixels with the origin at the bottom-left of the
// screen (y up) and z the distance in front of the camera, as game code expects; the renderer flips y.
// Viewport points are the same in 0..1 over the camera's viewport rectangle.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Camera : public Component {
public:
    enum class ClearFlags { SolidColor = 0, Depth = 1, Nothing = 2 };

    bool orthographic = true;
    float orthographicSize = 5.0f; // half the view height in world units
    float fieldOfView = 60.0f;     // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    ClearFlags clearFlags = ClearFlags::SolidColor;
    uint32_t cullingMask = 0xFFFFFFFFu; // layers drawn
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f}; // viewport: x, y, width, height in 0..1, origin bottom-left
    float depth = 0.0f;                       // cameras draw in increasing depth
    // A camera with a target texture draws only into it, and only when asked (Render); a non-zero size here
    // gives it a target of its own of that size.
    glm::ivec2 targetTextureSize{0, 0};
    std::shared_ptr<RenderTexture> targetTexture;

    KF_FIELDS(Camera, orthographic, orthographicSize, fieldOfView, nearClipPlane, farClipPlane, backgroundColor,
              clearFlags, cullingMask, rect, depth, targetTextureSize)

    // Renders the world layer once into the target texture (off-screen, in any build: window or headless).
    // False, with an error logged, when the camera has no target.
    bool Render();
    // The target texture, made now from targetTextureSize when the camera has none yet; null without either.
    std::shared_ptr<RenderTexture> TargetTexture();
    bool HasTarget() const { return targetTexture != nullptr || (targetTextureSize.x > 0 && targetTextureSize.y > 0); }

    // The enabled camera on an active object tagged "MainCamera" (first in hierarchy order), or null.
    static Camera* Main();
    // Every live camera that draws to the screen (none with a target texture), by depth, then hierarchy order.
    static std::vector<Camera*> AllCameras();

    // Size of the image the camera draws into; the screen unless set (off-screen captures).
    void SetTargetSize(int width, int height);
    void ClearTargetSize();
    glm::ivec2 TargetSize() const;
    // The viewport in screen pixels: x, y from the bottom-left, width, height.
    glm::vec4 PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    glm::vec3 WorldToCameraPoint(const glm::vec3& world) const;
    glm::vec3 CameraToWorldPoint(const glm::vec3& local) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    // Whether a layer is drawn by this camera.
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

private:
    glm::ivec2 mTargetSize{0, 0};
};

} // namespace engine
