#include "engine/render/FrameRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/WorldPainter.h"

namespace engine {

void FrameRenderer::Render(Renderer& renderer) {
    renderer.BeginFrame();
    Screen::SetSize(renderer.Width(), renderer.Height());
    std::vector<Camera*> cameras = options.drawWorld ? Camera::AllCameras() : std::vector<Camera*>{};
    if (cameras.empty() || cameras.front()->clearFlags != Camera::ClearFlags::SolidColor)
        renderer.Clear(options.noCameraColor);
    for (Camera* camera : cameras) {
        WorldPainter painter(renderer, *camera, RenderSettings::Current());
        painter.DrawAll();
        if (options.drawPhysicsDebug) DrawPhysicsDebug(painter);
    }
    renderer.Flush();
}

void FrameRenderer::DrawPhysicsDebug(WorldPainter& /*painter*/) {
    // Collider outlines are drawn here once the physics layer lists them.
}

} // namespace engine
