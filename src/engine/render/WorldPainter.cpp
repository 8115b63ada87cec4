/*
 * Projects world-space shapes, lines and text through a camera or a made-up view and passes them
 * to the renderer in output pixels. DrawAll collects and sorts the world renderers, then calls
 * each one's Draw, which calls back into the helpers here. Those take points from world to view
 * space, deal with the clip planes, then project, and fog is chosen by view depth. The view is
 * copied at construction, so later camera changes are not seen, but the settings are held by
 * reference and must outlive the painter.
 */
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
#include "engine/ui/ModelView.h"

namespace engine {

WorldView WorldView::Of(const Camera& camera) {
    WorldView v;
    const Transform& t = camera.GetTransform();
    v.position = t.Position();
    v.rotation = t.Rotation();
    v.orthographic = camera.orthographic;
    v.orthographicSize = camera.orthographicSize;
    v.fieldOfView = camera.fieldOfView;
    v.nearClipPlane = camera.nearClipPlane;
    v.farClipPlane = camera.farClipPlane;
    v.viewport = camera.PixelRect();
    return v;
}

// The camera's own rule: pose without scale.
glm::vec3 WorldView::ToViewPoint(const glm::vec3& world) const {
    // For a unit quaternion the transposed matrix is the inverse rotation. With no rotation and
    // the view at z = -10, the world origin becomes (0, 0, 10): positive z is in front.
    return glm::transpose(glm::mat3_cast(rotation)) * (world - position);
}

WorldPainter::WorldPainter(Renderer& renderer, const Camera& camera, const RenderSettings& settings)
    : mRenderer(renderer), mCamera(&camera), mView(WorldView::Of(camera)), mSettings(settings),
      mViewport(mView.viewport), mOutputHeight(renderer.Height()) {
    // Set in the body because mCentre is declared, and so initialised, before mOutputHeight. The y
    // flips: a viewport at y = 0, 300 high, in a 1000-pixel output has its centre at y = 850.
    mCentre = {mViewport.x + mViewport.z * 0.5f, float(mOutputHeight) - (mViewport.y + mViewport.w * 0.5f)};
}

WorldPainter::WorldPainter(Renderer& renderer, const WorldView& view, const GameObject* subtree,
                           const RenderSettings& settings)
    : mRenderer(renderer), mSubtree(subtree), mView(view), mSettings(settings), mViewport(view.viewport),
      mOutputHeight(renderer.Height()) {
    mCentre = {mViewport.x + mViewport.z * 0.5f, float(mOutputHeight) - (mViewport.y + mViewport.w * 0.5f)};
}

PixelRect WorldPainter::ViewportPixels() const {
    return {mViewport.x, float(mOutputHeight) - mViewport.y - mViewport.w, mViewport.z, mViewport.w};
}

glm::vec2 WorldPainter::CameraToCentre(const glm::vec3& c) const {
    // Half the height visible at this depth, in world units: fixed when orthographic, growing with
    // distance in perspective (60 degrees at depth 10 gives about 5.77). A perspective point must
    // have positive z, so callers test or clip against the near plane first.
    float halfH = mView.orthographic ? mView.orthographicSize
                                     : c.z * std::tan(glm::radians(mView.fieldOfView) * 0.5f);
    float halfW = halfH * (mViewport.z / mViewport.w);
    return {c.x / halfW * (mViewport.z * 0.5f), -(c.y / halfH) * (mViewport.w * 0.5f)};
}

glm::vec2 WorldPainter::CameraToPixel(const glm::vec3& c) const { return mCentre + CameraToCentre(c); }

// The depth is set even when the result is false; the pixel is then left untouched.
bool WorldPainter::Project(const glm::vec3& world, glm::vec2& pixel, float& depth) const {
    glm::vec3 c = mView.ToViewPoint(world);
    depth = c.z;
    if (c.z < mView.nearClipPlane || c.z > mView.farClipPlane) return false;
    pixel = CameraToPixel(c);
    return true;
}

// Measures the projected distance between the origin and the transformed direction, so the
// object's own scale counts. Returns 0 when either end is nearer than the near plane.
float WorldPainter::PixelsPerUnit(const Transform& t, const glm::vec3& dir) const {
    glm::vec3 a = t.Position();
    glm::vec3 b = t.TransformPoint(dir);
    glm::vec3 ca = mView.ToViewPoint(a), cb = mView.ToViewPoint(b);
    if (ca.z < mView.nearClipPlane || cb.z < mView.nearClipPlane) return 0.0f;
    return glm::length(CameraToCentre(cb) - CameraToCentre(ca));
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
    for (auto& p : points) poly.push_back(mView.ToViewPoint(p));
    // Keeps the corners on one side of a z plane (sign 1 keeps z and beyond, -1 keeps z and
    // nearer) and adds a point where an edge crosses it. Between depths 0.1 and 0.5 with the plane
    // at 0.3, da = -0.2 and db = 0.2, so the cut falls halfway. The divisor cannot be zero because
    // the two sides differ.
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
    // Clipping has to come before projection, which divides by depth in perspective. Either pass
    // can leave fewer than three corners, and then nothing is drawn.
    poly = clipPlane(poly, mView.nearClipPlane, 1.0f);
    if (poly.size() >= 3) poly = clipPlane(poly, mView.farClipPlane, -1.0f);
    if (poly.size() < 3) return;
    ShapeGeometry::Polygon px;
    px.reserve(poly.size());
    for (auto& c : poly) {
        px.push_back(CameraToCentre(c));
        depthSum += c.z;
    }
    // The corners are relative to mCentre, which is passed separately. One fog depth, the mean of
    // the clipped corners, colours the whole polygon.
    mRenderer.FillConvexPolygonAround(mCentre, px.data(), px.size(), Fogged(color, depthSum / float(poly.size()), fog));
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
    glm::vec3 ca = mView.ToViewPoint(a), cb = mView.ToViewPoint(b);
    float n = mView.nearClipPlane;
    if (ca.z < n && cb.z < n) return;
    // Cut the segment at the near plane so its projection stays on the visible side.
    if (ca.z < n) ca = ca + (cb - ca) * ((n - ca.z) / (cb.z - ca.z));
    // At most one end is cut, as segments with both ends before the plane have already returned;
    // that also keeps the divisor from being zero.
    if (cb.z < n) cb = cb + (ca - cb) * ((n - cb.z) / (ca.z - cb.z));
    mRenderer.DrawLine(CameraToPixel(ca), CameraToPixel(cb), thickness, Fogged(color, (ca.z + cb.z) * 0.5f, fog));
}

void WorldPainter::DrawWorldOutline(const std::vector<glm::vec3>& points, float thickness, const glm::vec4& color,
                                    bool fog) {
    // The modulo closes the loop. A single point draws nothing, and two points draw the same
    // segment in both directions.
    for (size_t i = 0; i < points.size() && points.size() >= 2; ++i)
        DrawWorldLine(points[i], points[(i + 1) % points.size()], thickness, color, fog);
}

void WorldPainter::DrawWorldText(const glm::vec3& at, const std::string& text, float height, glm::vec2 anchor,
                                 bool bold, const glm::vec4& color, bool fog) {
    if (text.empty() || color.a <= 0.0f) return;
    glm::vec2 base, top;
    float depth = 0.0f, depthTop = 0.0f;
    if (!Project(at, base, depth)) return;
    // The view's own up direction keeps the label's height parallel to the screen. If either its
    // base or its top fails to project, the whole label is skipped.
    glm::vec3 up = glm::vec3(mView.rotation * glm::vec3(0, 1, 0));
    if (!Project(at + up * height, top, depthTop)) return;
    // The projected height becomes the font size: 0.5 units in an orthographic view of size 5 on a
    // 600-pixel-high viewport gives 30 pixels.
    int size = int(std::lround(glm::length(top - base)));
    if (size < 4) return; // too small to read
    size = std::min(size, TextPainter::kMaxPixelSize);
    int style = bold ? TextPainter::Bold : TextPainter::Regular;
    // The huge width keeps lines from being wrapped for length.
    auto lines = mRenderer.Text().WrapLines(text, size, style, 1e9f, false);
    float lineHeight = float(mRenderer.Text().LineHeight(size, style));
    float total = lineHeight * float(lines.size());
    // Output y runs down, so anchor.y = 0 puts the block's bottom at the point and 1 its top. Two
    // 20-pixel lines at 0.5 start 20 pixels above it.
    float y = base.y - total * (1.0f - anchor.y);
    glm::vec4 c = Fogged(color, depth, fog);
    for (auto& l : lines) {
        // Each line is shifted by its own width, so anchor.x = 0.5 centres every line separately.
        float w = float(mRenderer.Text().Measure(l, size, style).x);
        mRenderer.Text().DrawLine(l, {base.x - w * anchor.x, y}, size, style, c);
        y += lineHeight;
    }
}

void WorldPainter::DrawAll() {
    PixelRect view = ViewportPixels();
    mRenderer.PushClip(view);
    if (mCamera && mCamera->clearFlags == Camera::ClearFlags::SolidColor) {
        glm::vec4 bg = mCamera->backgroundColor;
        if (!mKeepClearAlpha) bg.a = 1.0f;
        mRenderer.Clear(bg);
    }

    struct Item {
        WorldRenderer* renderer;
        float depth;
        size_t index;
    };
    std::vector<Item> items;
    size_t index = 0;
    if (mSubtree) {
        // Layers are not tested here, so a model shows whatever layer its parts are on.
        for (WorldRenderer* r : mSubtree->GetComponentsInChildren<WorldRenderer>())
            if (r->IsActiveAndEnabled()) items.push_back({r, mView.ToViewPoint(r->GetTransform().Position()).z, index++});
    } else if (Engine* engine = Engine::Current()) {
        for (WorldRenderer* r : engine->FindObjectsOfType<WorldRenderer>()) {
            if (!r->IsActiveAndEnabled() || (mCamera && !mCamera->SeesLayer(r->GetGameObject()->Layer()))) continue;
            // A model shown inside a UI rect is the rect's to draw.
            if (r->GetGameObject()->GetComponentInParent<ui::ModelView>()) continue;
            items.push_back({r, mView.ToViewPoint(r->GetTransform().Position()).z, index++});
        }
    }
    // Later items paint over earlier ones, so sorting order wins, then the farther origin goes
    // first. Order 0 at depths 5 and 9 with order 1 at depth 20 draws as 9, 5, 20. Equal depths
    // fall back to collection order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.index < b.index;
    });
    for (auto& item : items) {
        // A standard exception from one renderer is logged and the rest still draw, which also
        // lets the clip pushed above be popped.
        try {
            item.renderer->Draw(*this);
        } catch (const std::exception& e) {
            Log::Error("render: ", item.renderer->GetGameObject()->Name(), ": ", e.what());
        }
    }
    mRenderer.PopClip();
}

} // namespace engine
