#pragma once
// The widget side of cross-promotion, on an image widget with a button: when shown (with autoPlay) it asks
// the promotion manager for a promotion of its location, plays its video or shows its image and reports the
// impression; a tap opens the promoted game's store page through the attribution service ("game:" and an app
// id) or a web page ("link:" and an http or https address, through the platform's opener; other schemes are
// refused and logged).
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/render/Texture2D.h"

namespace engine::ui {
class Button;
class RawImage;
} // namespace engine::ui
class VideoHandler;

class KPromoPlayer : public engine::Component {
public:
    std::string location;
    bool sound = false;
    bool loop = false;
    bool autoPlay = false;
    bool freeWhenClose = true;
    glm::vec2 cacheRenderTextureSize{0.0f, 0.0f};
    KF_FIELDS(KPromoPlayer, location, sound, loop, autoPlay, freeWhenClose, cacheRenderTextureSize)

    ~KPromoPlayer() override;

    // ---- overridable, after the lifecycle handlers ----
    virtual void Play();
    virtual void Stop();
    virtual void OnPlayFinished();
    virtual void OnClicked();

    static void HandlePromoShown(const std::string& promoUrl, const std::string& location);
    static void HandlePromoClicked(const std::string& promoUrl, const std::string& location);
    static void CrossPromoteImpresstion(const std::string& appId, const std::string& campaign);
    static void TrackAndOpenStore(const std::string& appId, const std::string& campaign);

    const VideoHandler* Handler() const { return mVideoHandler.get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<VideoHandler> mVideoHandler;
    engine::Ref<engine::ui::RawImage> mRawImage;
    engine::Ref<engine::ui::Button> mLinkButton;
    engine::TexturePtr mRenderTextureCache;
    int mClickListener = 0;
};
