/*
 * Creates render targets of at least 1x1 pixel and keeps the active one in a single shared slot,
 * which holds a reference until SetActive replaces it.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

namespace {
RenderTexturePtr& ActiveSlot() {
    static RenderTexturePtr active;
    return active;
}
} // namespace

RenderTexture::RenderTexture(int width, int height)
    : mWidth(std::max(1, width)), mHeight(std::max(1, height)), mPixels(size_t(mWidth) * size_t(mHeight)) {}

RenderTexturePtr RenderTexture::Active() { return ActiveSlot(); }
void RenderTexture::SetActive(RenderTexturePtr target) { ActiveSlot() = std::move(target); }

} // namespace engine
