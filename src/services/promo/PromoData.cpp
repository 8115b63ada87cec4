/*
 * Checks what a record can show: media files are looked up on disk at each call, the size texts
 * are parsed strictly, and the image is decoded on demand.
 */
#include "services/promo/PromoData.h"

#include <charconv>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"

namespace {
bool IsFile(const std::string& path) {
    // The error code overload makes a failed lookup count as no file instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::optional<int> Side(const std::string& text) {
    int v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The number must take up the whole text: "640" passes, "640px" does not. The range check then
    // refuses "0" and "4097".
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    if (v < 1 || v > PromoData::MaxTextureSide) return std::nullopt;
    return v;
}
} // namespace

bool PromoData::HasVideoFile() const { return IsFile(VideoFileDownloaded); }

bool PromoData::HasImageFile() const { return IsFile(ImageFileDownloaded); }

std::optional<std::pair<int, int>> PromoData::VideoSize() const {
    const auto w = Side(width), h = Side(height);
    if (!w || !h) return std::nullopt;
    return std::make_pair(*w, *h);
}

engine::TexturePtr PromoData::GetImageTexture(bool cache) {
    // A kept texture is returned before the disk is consulted, whatever `cache` says, so it stays
    // usable after its file is gone.
    if (mCacheTexture) return mCacheTexture;
    if (!HasImageFile()) return nullptr;
    std::string error;
    engine::TexturePtr texture = engine::ImageFile::Decode(ImageFileDownloaded, &error);
    if (!texture) {
        engine::Log::Warning("promotion: the image of '", game_name, "' does not decode (", error, ")");
        return nullptr;
    }
    if (cache) mCacheTexture = texture;
    return texture;
}
