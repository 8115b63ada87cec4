/*
 * Draws the engine's current state into an off-screen renderer on request and can save the image
 * as a PNG. A screenshot draws its own frame, so RenderFrame need not be called first.
 */
#include "engine/render/HeadlessView.h"

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<HeadlessView> HeadlessView::Create(int width, int height, std::string* error) {
    auto renderer = Renderer::CreateHeadless(width, height, error);
    if (!renderer) return nullptr;
    auto view = std::unique_ptr<HeadlessView>(new HeadlessView());
    view->mRenderer = std::move(renderer);
    // Read once here; later changes go through Frame().options.
    view->mFrame.options = RenderOptions::FromSettings();
    return view;
}

void HeadlessView::RenderFrame() {
    mFrame.Render(*mRenderer);
    mRenderer->Present();
}

bool HeadlessView::Screenshot(const std::string& path, std::string* error) {
    RenderFrame();
    std::string why;
    if (!mRenderer->SavePng(path, &why)) {
        // A caller that takes the reason reports it itself: one message per failure.
        if (error) *error = why;
        else Log::Error("screenshot: ", why);
        return false;
    }
    return true;
}

} // namespace engine
