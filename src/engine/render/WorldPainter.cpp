#include "engine/render/WorldPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextPainter.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

WorldPainter::WorldPainter(Renderer& renderer, const Camera& camera, const RenderSettings& settings)
    : mRenderer(renderer), mCamera(camera), mSettings(settings), mViewport(camera.PixelRect()),
      mOutputHeight(renderer.Height()) {}

PixelRect WorldPainter::ViewportPixels() const {
    return {mViewport.x, float(mOutputHeight) - mViewport.y - mViewport.w, mViewport.z, mViewport.w};
}

glm::vec2 WorldPainter::CameraToPixel(const glm::vec3& c) const {
    float halfH = mCamera.orthographic ? mCamera.orthographicSize
                                       : c.z * std::tan(glm::radians(mCamera.fieldOfView) * 0.5f);
    float halfW = halfH * (mViewport.z / mViewport.w);
    float vx = 0.5f + 0.5f * c.x / halfW;
    float vy = 0.5f + 0.5f * c.y / halfH;
    return {mViewport.x + vx * mViewport.z, float(mOutputHeight) - (mViewport.y + vy * mViewport.w)};
}

bool WorldPainter::Project(const glm::vec3& world, glm::vec2& pixel, float& depth) const {
    glm::vec3 c = mCamera.WorldToCameraPoint(world);
    depth = c.z;
    if (c.z < mCamera.nearClipPlane || c.z > mCamera.farClipPlane) return false;
    pixel = CameraToPixel(c);
    return true;
}

float WorldPainter::PixelsPerUnit(const Transform& t, const glm::vec3& dir) const {
    glm::vec3 a = t.Position();
    glm::vec3 b = t.TransformPoint(dir);
    glm::vec3 ca = mCamera.WorldToCameraPoint(a), cb = mCamera.WorldToCameraPoint(b);
    if (ca.z < mCamera.nearClipPlane || cb.z < mCamera.nearClipPlane) return 0.0f;
    return glm::length(CameraToPixel(cb) - CameraToPixel(ca));
}

glm::vec4 WorldPainter::Fogged(const glm::vec4& color, float depth, bool fog) const {
    return fog ? mSettings.ApplyFog(color, depth) : color;
}

void WorldPainter::FillWorldPolygon(const std::vector<glm::vec3>& points, const glm::vec4& color, bool fog) {
    if (points.size() < 3 || color.a <= 0.0f) return;
    // Clip against the near and far planes in camera space, then project.
    std::vector<glm::vec3> poly;
    poly.reserve(points.size());
    float depthSum = 0.0f;
    for (auto& p : points) poly.push_back(mCamera.WorldToCameraPoint(p));
    auto clipPlane = [](const std::vector<glm::vec3>& in, float z, float sign) {
        std::vector<glm::vec3> out;
        size_t n = in.size();
        for (size_t i = 0; i < n; ++i) {
            const glm::vec3& a = in[i];
            const glm::vec3& b = in[(i + 1) % n];
            float da = (a.z - z) * sign, db = (b.z - z) * sign;
            if (da >= 0.0f) out.push_back(a);
            if ((da >= 0.0f) != (db >= 0.0f)) out.push_back(a + (b - a) * (da / (da - db)));
        }
        return out;
    };
    poly = clipPlane(poly, mCamera.nearClipPlane, 1.0f);
    if (poly.size() >= 3) poly = clipPlane(poly, mCamera.farClipPlane, -1.0f);
    if (poly.size() < 3) return;
    ShapeGeometry::Polygon px;
    px.reserve(poly.size());
    for (auto& c : poly) {
        px.push_back(CameraToPixel(c));
        depthSum += c.z;
    }
    mRenderer.FillConvexPolygon(px, Fogged(color, depthSum / float(poly.size()), fog));
}

void WorldPainter::FillLocalPolygon(const Transform& t, const ShapeGeometry::Polygon& local, const glm::vec4& color,
                                    bool fog) {
    if (local.size() < 3) return;
    glm::mat4 m = t.LocalToWorldMatrix();
    std::vector<glm::vec3> world;
    world.reserve(local.size());
    for (auto& p : local) world.push_back(glm::vec3(m * glm::vec4(p.x, p.y, 0.0f, 1.0f)));
    FillWorldPolygon(world, color, fog);
}

void WorldPainter::DrawWorldLine(const glm::vec3& a, const glm::vec3& b, float thickness, const glm::vec4& color,
                                 bool fog) {
    glm::vec3 ca = mCamera.WorldToCameraPoint(a), cb = mCamera.WorldToCameraPoint(b);
    float n = mCamera.nearClipPlane;
    if (ca.z < n && cb.z < n) return;
    // Cut the segment at the near plane so its projection stays on the visible side.
    if (ca.z < n) ca = ca + (cb - ca) * ((n - ca.z) / (cb.z - ca.z));
    if (cb.z < n) cb = cb + (ca - cb) * ((n - cb.z) / (ca.z - cb.z));
    mRenderer.DrawLine(CameraToPixel(ca), CameraToPixel(cb), thickness, Fogged(color, (ca.z + cb.z) * 0.5f, fog));
}

void WorldPainter::DrawWorldOutline(const std::vector<glm::vec3>& points, float thickness, const glm::vec4& color,
                                    bool fog) {
    for (size_t i = 0; i < points.size() && points.size() >= 2; ++i)
        DrawWorldLine(points[i], points[(i + 1) % points.size()], thickness, color, fog);
}

void WorldPainter::DrawWorldText(const glm::vec3& at, const std::string& text, float height, glm::vec2 anchor,
                                 bool bold, const glm::vec4& color, bool fog) {
    if (text.empty() || color.a <= 0.0f) return;
    glm::vec2 base, top;
    float depth = 0.0f, depthTop = 0.0f;
    if (!Project(at, base, depth)) return;
    glm::vec3 up = glm::vec3(mCamera.GetTransform().Rotation() * glm::vec3(0, 1, 0));
    if (!Project(at + up * height, top, depthTop)) return;
    int size = int(std::lround(glm::length(top - base)));
    if (size < 4) return; // too small to read
    size = std::min(size, TextPainter::kMaxPixelSize);
    int style = bold ? TextPainter::Bold : TextPainter::Regular;
    auto lines = mRenderer.Text().WrapLines(text, size, style, 1e9f, false);
    float lineHeight = float(mRenderer.Text().LineHeight(size, style));
    float total = lineHeight * float(lines.size());
    float y = base.y - total * (1.0f - anchor.y);
    glm::vec4 c = Fogged(color, depth, fog);
    for (auto& l : lines) {
        float w = float(mRenderer.Text().Measure(l, size, style).x);
        mRenderer.Text().DrawLine(l, {base.x - w * anchor.x, y}, size, style, c);
        y += lineHeight;
    }
}

void WorldPainter::DrawAll() {
    PixelRect view = ViewportPixels();
    mRenderer.PushClip(view);
    auto clear = mCamera.clearFlags;
    if (clear == Camera::ClearFlags::SolidColor) {
        glm::vec4 bg = mCamera.backgroundColor;
        if (!mKeepClearAlpha) bg.a = 1.0f;
        mRenderer.Clear(bg);
    }

    struct Item {
        WorldRenderer* renderer;
        float depth;
        size_t index;
    };
    std::vector<Item> items;
    Engine* engine = Engine::Current();
    if (engine) {
        size_t index = 0;
        for (WorldRenderer* r : engine->FindObjectsOfType<WorldRenderer>()) {
            if (!r->IsActiveAndEnabled() || !mCamera.SeesLayer(r->GetGameObject()->Layer())) continue;
            items.push_back({r, mCamera.WorldToCameraPoint(r->GetTransform().Position()).z, index++});
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.index < b.index;
    });
    for (auto& item : items) {
        try {
            item.renderer->Draw(*this);
        } catch (const std::exception& e) {
            Log::Error("render: ", item.renderer->GetGameObject()->Name(), ": ", e.what());
        }
    }
    mRenderer.PopClip();
}

} // namespace engine
