#pragma once
// Drawing without a window: an off-screen image the frame is rendered into on demand, for tests, demos and
// screenshots. Needs no display and no SDL video subsystem.
#include <memory>
#include <string>

#include "engine/render/FrameRenderer.h"
#include "engine/render/Renderer.h"

namespace engine {

class HeadlessView {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    static std::unique_ptr<HeadlessView> Create(int width = kDefaultWidth, int height = kDefaultHeight,
                                                std::string* error = nullptr);

    Renderer& GetRenderer() { return *mRenderer; }
    FrameRenderer& Frame() { return mFrame; }
    bool Resize(int width, int height, std::string* error = nullptr) { return mRenderer->Resize(width, height, error); }

    // Draws the engine's current state into the image.
    void RenderFrame();
    // Draws the current state and writes it as a PNG file. A failure goes to *error when given (with the
    // system's reason), else to the log.
    bool Screenshot(const std::string& path, std::string* error = nullptr);

private:
    std::unique_ptr<Renderer> mRenderer;
    FrameRenderer mFrame;
};

} // namespace engine
