/*
 * Shows the rating popup and handles its two ways out, each of which plays a sound, runs the hide
 * animation and finishes in that animation's callback. Rating, by a star or by the rate button,
 * records the rating and opens the store page; closing runs the action passed to Init. The
 * callbacks hold a Ref to the popup because it may be gone by the time they run.
 */
#include "services/popups/RatePopup.h"

#include <cstdio>

#include "data/record/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UrlOpener.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/StartupScreen.h"
#include "services/tracking/TrackingManager.h"

KF_REGISTER_COMPONENT(RatePopup)

namespace {

// Percent-encodes each byte except letters, digits and . _ - ~, so a space becomes %20. The loop
// reads unsigned char because isalnum must not be given a negative value; the buffer holds the
// percent sign, two hex digits and the ending zero.
std::string Encode(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

} // namespace

// Returns an empty string when no page is configured, which OnRating treats as nothing to open.
std::string RatePopup::StorePageUrl() {
    const engine::Settings& settings = engine::PlatformServices::GetSettings();
    std::string url = settings.GetString("store.page_url");
    if (url.empty()) return url;
    const std::string package = settings.GetString("ids.package", TrackingManager::DefaultPackage);
    const std::string key = "{packageId}";
    // Replaces every placeholder. The encoded text cannot contain a brace, so the search never
    // matches what it has just inserted.
    for (size_t at = url.find(key); at != std::string::npos; at = url.find(key, at + 1))
        url.replace(at, key.size(), Encode(package));
    return url;
}

void RatePopup::Awake() {
    engine::Ref<RatePopup> self(this);
    for (size_t i = 0; i < arrayButtonStar.size(); ++i) {
        if (!arrayButtonStar[i]) continue;
        const int index = static_cast<int>(i);
        arrayButtonStar[i]->onClick.AddListener([self, index] {
            if (!self) return;
            self->OnRating();
            // self is tested again because OnRating starts the hide whose callback pops the popup.
            if (self && index != self->mIndexStar) {
                self->mIndexStar = index;
                self->UpdateStars(index);
            }
        });
    }
    if (buttonRate) buttonRate->onClick.AddListener([self] {
        if (self) self->OnRating();
    });
    if (buttonClose) buttonClose->onClick.AddListener([self] {
        if (self) self->OnClose();
    });
    // Starts with the stars at indexes 0 to 4 lit.
    mIndexStar = 4;
    UpdateStars(mIndexStar);
}

// Lights the stars up to and including index: 2 lights the first three. Empty slots and buttons
// without an image are skipped.
void RatePopup::UpdateStars(int index) {
    for (size_t j = 0; j < arrayButtonStar.size(); ++j) {
        engine::ui::Button* star = arrayButtonStar[j].Get();
        if (!star) continue;
        if (auto* image = star->GetGameObject()->GetComponent<engine::ui::Image>())
            image->SetSprite(static_cast<int>(j) <= index ? starEnable : starDisable);
    }
}

void RatePopup::Init(const KFramework::OptionalInitParams& initParams) {
    // During start-up loading the popup neither initializes its base, counts a showing nor plays
    // its animation.
    if (KFramework::StartupScreen::isLoading) return;
    BaseUIMenu::Init(initParams);
    mAction = initParams ? KFramework::InitParam::Action(*initParams, 0) : KFramework::UIAction{};
    if (GameData* data = GameData::I(); data && data->IsLoaded()) data->AddCounterShowRateGame();
    eventAnimator.PlayAnimShow(nullptr, true);
}

void RatePopup::OnRating() {
    KFramework::AudioManager::Play(KFramework::MenuSoundIndex::CLICK);
    engine::Ref<RatePopup> self(this);
    eventAnimator.PlayAnimHide(
        [self] {
            // Recording the rating and opening the page do not need the popup, so they happen even
            // if it is gone; only Pop depends on self.
            if (GameData* data = GameData::I(); data && data->IsLoaded()) data->OnRateGame();
            const std::string url = StorePageUrl();
            if (url.empty()) {
                engine::Log::Info("rating: no store page is set (store.page_url); the rating is recorded");
            } else {
                std::string error;
                if (!engine::PlatformServices::GetUrlOpener().Open(url, &error))
                    engine::Log::Error("rating: the store page could not be opened: ", error);
            }
            if (self) self->Pop();
        },
        true);
}

void RatePopup::OnClose() {
    KFramework::AudioManager::Play(KFramework::MenuSoundIndex::BACK);
    engine::Ref<RatePopup> self(this);
    eventAnimator.PlayAnimHide(
        [self] {
            if (!self) return;
            // The action is copied out first because running it may destroy the popup and its
            // mAction; self is checked again before Pop for the same reason.
            KFramework::UIAction action = self->mAction;
            if (action) action();
            if (self) self->Pop();
        },
        true);
}
