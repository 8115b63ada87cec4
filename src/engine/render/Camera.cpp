/*
 * Finds the cameras that are live, converts points between world, camera, viewport and screen
 * space, and draws a single camera into a texture on demand. The conversions are chained: position
 * and rotation lead to camera space, the view size at that depth to 0..1, and PixelRect to pixels;
 * the reverse path undoes the same steps. The pixel steps start from TargetSize, so setting a size
 * there moves the projections together. Render relies on that while it paints off screen.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/WorldPainter.h"

namespace engine {

KF_REGISTER_COMPONENT(Camera)

namespace {
// One software renderer serves every render target (resized to the target), in window and headless builds
// alike, so a capture looks the same everywhere.
std::unique_ptr<Renderer>& Offscreen() {
    static std::unique_ptr<Renderer> renderer;
    return renderer;
}

// Camera pose without scale: a scaled parent must not stretch the view.
glm::mat3 Basis(const Transform& t) { return glm::mat3_cast(t.Rotation()); }
} // namespace

Camera* Camera::Main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (Camera* c : e->FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled() && c->GetGameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    Engine* e = Engine::Current();
    if (!e) return out;
    for (Camera* c : e->FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled() && !c->HasTarget()) out.push_back(c);
    // The sort has to be stable: cameras of equal depth keep the order the search returned them
    // in, which decides who paints over whom.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

std::shared_ptr<RenderTexture> Camera::TargetTexture() {
    // The texture is made once and then kept, so changing targetTextureSize afterwards does not
    // resize it.
    if (!targetTexture && targetTextureSize.x > 0 && targetTextureSize.y > 0)
        targetTexture = std::make_shared<RenderTexture>(targetTextureSize.x, targetTextureSize.y);
    return targetTexture;
}

bool Camera::Render() {
    if (!TargetTexture()) {
        Log::Error("camera ", GetGameObject()->Name(), ": Render needs a target texture");
        return false;
    }
    const int w = targetTexture->Width(), h = targetTexture->Height();
    std::string error;
    std::unique_ptr<Renderer>& r = Offscreen();
    // The shared renderer is made on first use and resized after that. A failed resize drops it,
    // so the next call starts with a new one instead of one of unknown size.
    if (!r) r = Renderer::CreateHeadless(w, h, &error);
    else if (!r->Resize(w, h, &error)) r.reset();
    if (r) r->SetExactFill(true);
    if (!r) {
        Log::Error("camera ", GetGameObject()->Name(), ": cannot render off screen: ", error);
        return false;
    }
    // While painting, PixelRect and Aspect must follow the texture, not the screen: a 256x128
    // texture with a full rect gives an aspect of 2. The old size is put back before the pixels
    // are read, so the failure return below leaves it restored too.
    const glm::ivec2 saved = mTargetSize;
    mTargetSize = {w, h};
    r->BeginFrame();
    r->Clear(glm::vec4(0.0f));
    // Portraits are not fogged by the map the battle happens to be on.
    RenderSettings settings = RenderSettings::Current();
    settings.fog = false;
    {
        WorldPainter painter(*r, *this, settings);
        painter.SetKeepClearAlpha(true);
        painter.DrawAll();
    }
    mTargetSize = saved;
    if (!r->ReadPixels(targetTexture->MutablePixels(), &error)) {
        Log::Error("camera ", GetGameObject()->Name(), ": ", error);
        return false;
    }
    return true;
}

// At least 1 each way, because TargetSize takes an x of 0 to mean that no size is set.
void Camera::SetTargetSize(int width, int height) { mTargetSize = {std::max(1, width), std::max(1, height)}; }
void Camera::ClearTargetSize() { mTargetSize = {0, 0}; }

glm::ivec2 Camera::TargetSize() const {
    if (mTargetSize.x > 0) return mTargetSize;
    return {Screen::Width(), Screen::Height()};
}

glm::vec4 Camera::PixelRect() const {
    glm::vec2 size = TargetSize();
    glm::vec4 r = glm::clamp(rect, glm::vec4(0.0f), glm::vec4(1.0f));
    float x0 = r.x * size.x, y0 = r.y * size.y;
    // The far edge is cut at 1: x 0.5 with width 1 on a 1280 pixel target runs from 640 to 1280,
    // so 640 wide. The minimum of one pixel below keeps Aspect and the screen conversions from
    // dividing by zero.
    float x1 = std::min(r.x + r.z, 1.0f) * size.x, y1 = std::min(r.y + r.w, 1.0f) * size.y;
    return {x0, y0, std::max(x1 - x0, 1.0f), std::max(y1 - y0, 1.0f)};
}

int Camera::PixelWidth() const { return int(std::lround(PixelRect().z)); }
int Camera::PixelHeight() const { return int(std::lround(PixelRect().w)); }

float Camera::Aspect() const {
    glm::vec4 p = PixelRect();
    return p.z / p.w;
}

glm::vec3 Camera::WorldToCameraPoint(const glm::vec3& world) const {
    const Transform& t = GetTransform();
    // The transpose of a pure rotation is its inverse, which holds only because Basis leaves the
    // scale out.
    return glm::transpose(Basis(t)) * (world - t.Position());
}

glm::vec3 Camera::CameraToWorldPoint(const glm::vec3& local) const {
    const Transform& t = GetTransform();
    return t.Position() + Basis(t) * local;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec3 c = WorldToCameraPoint(world);
    float halfH, halfW;
    if (orthographic) {
        halfH = orthographicSize;
    } else {
        // Points at or behind the eye have no projection; keep them finite and off to the side.
        float z = std::abs(c.z) < 1e-6f ? 1e-6f : c.z;
        // Half the view height at this depth: 60 degrees and z = 10 give about 5.77. Behind the
        // eye it is negative, which mirrors x and y, so check the returned z before using them.
        halfH = z * std::tan(glm::radians(fieldOfView) * 0.5f);
    }
    halfW = halfH * Aspect();
    return {0.5f + 0.5f * c.x / halfW, 0.5f + 0.5f * c.y / halfH, c.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
    // In perspective a z of 0 gives the camera's position whatever x and y are, so pass a real
    // distance.
    float halfH = orthographic ? orthographicSize : v.z * std::tan(glm::radians(fieldOfView) * 0.5f);
    float halfW = halfH * Aspect();
    return CameraToWorldPoint({(v.x * 2.0f - 1.0f) * halfW, (v.y * 2.0f - 1.0f) * halfH, v.z});
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    glm::vec4 p = PixelRect();
    return {p.x + v.x * p.z, p.y + v.y * p.w, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
    glm::vec4 p = PixelRect();
    return ViewportToWorldPoint({(s.x - p.x) / p.z, (s.y - p.y) / p.w, s.z});
}

Ray Camera::ViewportPointToRay(const glm::vec2& v) const {
    Ray ray;
    ray.origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) {
        ray.direction = glm::normalize(GetTransform().Rotation() * glm::vec3(0, 0, 1));
    } else {
        // The ray starts on the near plane, but its direction is taken from the eye through the
        // point at distance 1. Orthographic rays are all parallel to the forward axis instead.
        ray.direction = glm::normalize(ViewportToWorldPoint({v.x, v.y, 1.0f}) - GetTransform().Position());
    }
    return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec2& s) const {
    glm::vec4 p = PixelRect();
    return ViewportPointToRay({(s.x - p.x) / p.z, (s.y - p.y) / p.w});
}

} // namespace engine
