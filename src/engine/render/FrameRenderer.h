#pragma once
// Draws one whole frame of the running engine: every camera's world layer in increasing depth, then the UI
// canvases on top, then the physics debug outlines when asked. With no camera the world is a black clear.
// The same code draws the desktop window and headless screenshots.
#include <glm/glm.hpp>

namespace engine {

class Renderer;
class WorldPainter;

struct RenderOptions {
    // Set from the running engine's settings: "debug.colliders" true (`--set debug.colliders=true`) turns
    // the collider outlines on for the window and headless screenshots alike.
    static constexpr const char* kCollidersSetting = "debug.colliders";
    static RenderOptions FromSettings();

    bool drawPhysicsDebug = false;       // collider outlines over the world
    glm::vec4 noCameraColor{0, 0, 0, 1}; // clear colour when no camera is live
    bool drawWorld = true;
    bool drawUi = true;
};

class FrameRenderer {
public:
    RenderOptions options;

    // Begins the frame on the renderer, sets the screen size to its output and draws everything. Does not
    // present (the window does that; headless reads the image).
    void Render(Renderer& renderer);

private:
    void DrawPhysicsDebug(WorldPainter& painter);
};

} // namespace engine
