#pragma once
// An image in memory made at run time (a camera's capture, a part picture): RGBA bytes, top row first.
// Shared by reference count (TexturePtr): the last holder frees it. Each change bumps its version so
// renderers know to upload it again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class RenderTexture;

class Texture2D {
public:
    Texture2D(int width, int height);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    std::string name;

    glm::u8vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, glm::u8vec4 color);
    const std::vector<glm::u8vec4>& Pixels() const { return mPixels; }
    // Copies a rectangle of the active render target (RenderTexture::Active()) to (destX, destY). False (and
    // nothing copied) when no render target is active.
    bool ReadPixels(int x, int y, int width, int height, int destX, int destY);
    // Marks the pixels changed (renderers upload them again).
    void Apply() { ++mVersion; }
    uint64_t Version() const { return mVersion; }
    // A process-wide id, never reused, for caches keyed by texture.
    uint64_t Id() const { return mId; }

    // The image as PNG bytes; empty on failure (error set).
    std::vector<uint8_t> EncodeToPNG(std::string* error = nullptr) const;
    // Writes the image as a PNG file.
    bool SavePng(const std::string& path, std::string* error = nullptr) const;

    // How many textures are alive (tests check captures are freed).
    static int LiveCount();
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

private:
    int mWidth;
    int mHeight;
    std::vector<glm::u8vec4> mPixels;
    uint64_t mVersion = 1;
    uint64_t mId;
};

using TexturePtr = std::shared_ptr<Texture2D>;

} // namespace engine
