#pragma once
// A target a camera renders into instead of the screen (Camera::targetTexture). Rendering fills its pixels;
// Texture2D::ReadPixels copies them out of the active target, as captures do:
//   auto previous = RenderTexture::Active(); RenderTexture::SetActive(target); camera->Render();
//   texture->ReadPixels(0, 0, w, h, 0, 0); texture->Apply(); RenderTexture::SetActive(previous);
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class RenderTexture {
public:
    RenderTexture(int width, int height);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    const std::vector<glm::u8vec4>& Pixels() const { return mPixels; }
    std::vector<glm::u8vec4>& MutablePixels() { return mPixels; }

    // The target reads go to (null: none).
    static std::shared_ptr<RenderTexture> Active();
    static void SetActive(std::shared_ptr<RenderTexture> target);

private:
    int mWidth;
    int mHeight;
    std::vector<glm::u8vec4> mPixels;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

} // namespace engine
