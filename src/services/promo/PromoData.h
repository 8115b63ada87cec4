#pragma once
// One promoted game: where it may appear, from which stage, its media and what a tap opens ("game:" and an
// app id, or "link:" and a web address). The first eight fields are the JSON keys of the remote list.
// Two records are equal when their location, media addresses and promotion address are.
#include <optional>
#include <string>

#include "engine/data/Reflect.h"
#include "engine/render/Texture2D.h"

class PromoData {
public:
    static constexpr int MaxTextureSide = 4096;

    std::string game_name;
    std::string location;
    int max_stage = 0;
    std::string width;
    std::string height;
    std::string videoUrl;
    std::string imageUrl;
    std::string promoUrl;

    // Full paths of the media once a download routine has handled them (set even when the download failed).
    std::string VideoFileDownloaded;
    std::string ImageFileDownloaded;
    engine::TexturePtr mCacheTexture;

    // A path counts only when its file is there.
    bool HasVideoFile() const;
    bool HasImageFile() const;
    // The decoded image (kept when `cache`); none without an image file or when it does not decode.
    engine::TexturePtr GetImageTexture(bool cache);
    // The render size from `width` and `height`: whole numbers from 1 to 4096, else none.
    std::optional<std::pair<int, int>> VideoSize() const;

    bool operator==(const PromoData& other) const {
        return location == other.location && videoUrl == other.videoUrl && imageUrl == other.imageUrl &&
               promoUrl == other.promoUrl;
    }

    KF_FIELDS(PromoData, game_name, location, max_stage, width, height, videoUrl, imageUrl, promoUrl)
};
