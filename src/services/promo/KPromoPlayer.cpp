/*
 * Connects an image widget to a VideoHandler: Play gets one from the manager, prefers its video
 * over its image and reports the impression, and Stop closes and drops it. With autoPlay, enabling
 * and disabling the component drive these two. Taps and the end of a video act only while a
 * handler is held. The prefix of the record's promoUrl decides whether a tap goes to the
 * attribution service or to the link opener.
 */
#include "services/promo/KPromoPlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/platform/Attribution.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "services/promo/KPromoManager.h"
#include "services/promo/VideoHandler.h"

namespace {
constexpr const char* kGame = "game:";
constexpr const char* kLink = "link:";

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
} // namespace

// Defined here, where VideoHandler is a complete type, since the unique_ptr member needs that to
// delete it; the header only declares the class.
KPromoPlayer::~KPromoPlayer() = default;

void KPromoPlayer::Awake() {
    mRawImage = GetGameObject()->GetComponent<engine::ui::RawImage>();
    if (engine::ui::Button* button = GetGameObject()->GetComponent<engine::ui::Button>()) {
        mLinkButton = button;
        engine::Ref<KPromoPlayer> self(this);
        mClickListener = button->onClick.AddListener([self] {
            if (KPromoPlayer* player = self.Get()) player->OnClicked();
        });
    }
}

void KPromoPlayer::OnEnable() {
    if (autoPlay) Play();
}

void KPromoPlayer::OnDisable() {
    if (autoPlay) Stop();
}

void KPromoPlayer::Play() {
    engine::ui::RawImage* image = mRawImage.Get();
    if (!image) return;
    // The image stays hidden until there is something to show, so each early return below leaves
    // the widget invisible.
    image->SetEnabled(false);
    // The cached texture is made once and reused by later calls. With the default size of 0 by 0
    // none is made, and the handler may size its own from the record.
    if (!mRenderTextureCache && cacheRenderTextureSize.x >= 1.0f && cacheRenderTextureSize.y >= 1.0f)
        mRenderTextureCache = std::make_shared<engine::Texture2D>(int(cacheRenderTextureSize.x), int(cacheRenderTextureSize.y));
    // Only a manager the scene already has counts; none is made for a widget.
    KPromoManager* manager = KPromoManager::IsInstanceValid() ? KPromoManager::I()
                                                              : engine::Engine::I().FindObjectOfType<KPromoManager>();
    if (!manager) return;
    engine::Ref<KPromoPlayer> self(this);
    std::function<void()> onEnd;
    // A looping video gets no end callback, so its image does not replace it after the first pass.
    if (!loop)
        onEnd = [self] {
            if (KPromoPlayer* player = self.Get()) player->OnPlayFinished();
        };
    mVideoHandler = manager->PlayVideo(image, location, std::move(onEnd), mRenderTextureCache);
    if (!mVideoHandler) return;
    mVideoHandler->SetVolume(sound ? 1.0f : 0.0f);
    if (mVideoHandler->HasVideo()) {
        image->SetEnabled(true);
        mVideoHandler->PlayVideo(loop);
    } else if (mVideoHandler->HasImage()) {
        image->SetEnabled(true);
        mVideoHandler->ShowImage(true);
    } else {
        // A location is ready when one of its records has media, so the record picked may have
        // none. No impression is reported then.
        Stop();
        return;
    }
    HandlePromoShown(mVideoHandler->VideoData()->promoUrl, location);
}

void KPromoPlayer::Stop() {
    if (engine::ui::RawImage* image = mRawImage.Get()) image->SetEnabled(false);
    if (!mVideoHandler) return;
    // Freeing destroys the player and audio components and drops the cached texture, so the next
    // Play builds them anew. Otherwise they stay on the object and the next handler picks them up.
    if (freeWhenClose) {
        mVideoHandler->Close(true, true, true);
        mRenderTextureCache.reset();
    } else {
        mVideoHandler->Close(false, false, false);
    }
    mVideoHandler.reset();
}

void KPromoPlayer::OnPlayFinished() {
    // After its last frame a video gives way to the image of the same record; without an image
    // file the widget is left as it is.
    if (!mVideoHandler || !mVideoHandler->HasImage()) return;
    if (engine::ui::RawImage* image = mRawImage.Get()) image->SetEnabled(true);
    mVideoHandler->ShowImage(true);
}

void KPromoPlayer::OnClicked() {
    if (!mVideoHandler || !mVideoHandler->VideoData()) return;
    HandlePromoClicked(mVideoHandler->VideoData()->promoUrl, location);
}

void KPromoPlayer::HandlePromoShown(const std::string& promoUrl, const std::string& location) {
    // The 5 is the length of the prefix: "game:abc" passes on "abc". A "link:" promotion reports
    // no impression.
    if (StartsWith(promoUrl, kGame)) CrossPromoteImpresstion(promoUrl.substr(5), location);
}

void KPromoPlayer::HandlePromoClicked(const std::string& promoUrl, const std::string& location) {
    if (StartsWith(promoUrl, kGame)) {
        TrackAndOpenStore(promoUrl.substr(5), location);
    } else if (StartsWith(promoUrl, kLink)) {
        std::string error;
        // The opener takes http and https only and starts no shell; anything else is refused here.
        if (!engine::PlatformServices::GetUrlOpener().Open(promoUrl.substr(5), &error))
            engine::Log::Warning("promotion: the link was not opened (", error, ")");
    }
}

void KPromoPlayer::CrossPromoteImpresstion(const std::string& appId, const std::string& campaign) {
    engine::PlatformServices::GetAttribution().RecordCrossPromoteImpression(appId, campaign, {});
}

void KPromoPlayer::TrackAndOpenStore(const std::string& appId, const std::string& campaign) {
    engine::PlatformServices::GetAttribution().AttributeAndOpenStore(appId, campaign, {});
}

KF_REGISTER_COMPONENT(KPromoPlayer)
