/*
 * Draws one frame in a fixed order: screen size, clear, each camera's world by depth, the UI, then
 * a flush. The screen size comes first because the cameras take their viewport from it. Collider
 * outlines are drawn with each camera's own painter right after its world, so later cameras and
 * the UI can cover them.
 */
#include "engine/render/FrameRenderer.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/UiPainter.h"
#include "engine/render/WorldPainter.h"

namespace engine {

RenderOptions RenderOptions::FromSettings() {
    RenderOptions options;
    // Read without installing stand-in services: a bare renderer in a tool or test has no settings.
    if (Engine* engine = Engine::Current())
        if (const Settings* settings = engine->GetService<Settings>())
            options.drawPhysicsDebug = settings->GetBool(kCollidersSetting, false);
    return options;
}

void FrameRenderer::Render(Renderer& renderer) {
    renderer.BeginFrame();
    Screen::SetSize(renderer.Width(), renderer.Height());
    std::vector<Camera*> cameras = options.drawWorld ? Camera::AllCameras() : std::vector<Camera*>{};
    // The whole image is cleared here unless the first camera clears with a solid colour;
    // otherwise a first camera set to Depth or Nothing would start on whatever the image held.
    // Later cameras draw over earlier ones, so only the first is checked.
    if (cameras.empty() || cameras.front()->clearFlags != Camera::ClearFlags::SolidColor)
        renderer.Clear(options.noCameraColor);
    for (Camera* camera : cameras) {
        WorldPainter painter(renderer, *camera, RenderSettings::Current());
        painter.DrawAll();
        if (options.drawPhysicsDebug) DrawPhysicsDebug(painter);
    }
    if (options.drawUi) UiPainter::DrawAll(renderer);
    renderer.Flush();
}

namespace {

glm::vec4 ToColor(const DebugColor& c) { return glm::vec4(c.r, c.g, c.b, c.a) / 255.0f; }

// Points around an arc in the physics plane (z = 0).
void AddArc(std::vector<glm::vec3>& out, glm::vec2 centre, float radius, float from, float to, int segments) {
    // Both ends are included, so 12 segments give 13 points. The count must not be 0, as it
    // divides the angle.
    for (int i = 0; i <= segments; ++i) {
        float a = from + (to - from) * float(i) / float(segments);
        out.emplace_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)), 0.0f);
    }
}

} // namespace

void FrameRenderer::DrawPhysicsDebug(WorldPainter& painter) {
    const float width = 2.0f; // pixels: outlines stay readable at any zoom
    const float pi = glm::pi<float>();
    PhysicsDebugShapes shapes = PhysicsDebugDraw::Collect();
    for (const DebugLine& l : shapes.lines)
        painter.DrawWorldLine({l.a, 0.0f}, {l.b, 0.0f}, width, ToColor(l.color), false);
    for (const DebugCircle& c : shapes.circles) {
        std::vector<glm::vec3> ring;
        AddArc(ring, c.centre, c.radius, 0.0f, 2.0f * pi, 32);
        ring.pop_back(); // the outline closes itself
        painter.DrawWorldOutline(ring, width, ToColor(c.color), false);
    }
    for (const DebugCapsule& c : shapes.capsules) {
        glm::vec2 axis = c.b - c.a;
        // When both centres coincide there is no direction to take, so the axis is assumed upright
        // and the two halves form a circle.
        float angle = glm::length(axis) > 1e-6f ? std::atan2(axis.y, axis.x) : 0.5f * pi;
        std::vector<glm::vec3> outline;
        // Half a turn around b, then half a turn around a; the straight sides come from joining
        // them. With a = (0, 0), b = (2, 0) and radius 1, the first arc runs from (2, -1) to (2,
        // 1), the second from (0, 1) to (0, -1), and closing the outline adds the lower side.
        AddArc(outline, c.b, c.radius, angle - 0.5f * pi, angle + 0.5f * pi, 12);
        AddArc(outline, c.a, c.radius, angle + 0.5f * pi, angle + 1.5f * pi, 12);
        painter.DrawWorldOutline(outline, width, ToColor(c.color), false);
    }
}

} // namespace engine
