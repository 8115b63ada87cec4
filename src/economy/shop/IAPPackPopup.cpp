/*
 * Shows one shop pack at a time and lets the player step through GlobalInfo::listPackageName in a
 * ring. Init draws the first pack, the arrows pick its neighbours, and both go through Select,
 * which stores the name and has UpdateUI fill a content page. The pages take turns, so the old
 * pack can fade out while the new one fades in.
 */
#include "economy/shop/IAPPackPopup.h"

#include <algorithm>
#include <utility>

#include "framework/ui/StartupScreen.h"
#include "data/record/GlobalInfo.h"
#include "economy/offers/MainOffer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/audio/AudioManager.h"

KF_REGISTER_COMPONENT(IAPPackPopup)

using namespace KFramework;

const ShopPackInfo* IAPPackPopup::packageInfo() const { return MainOffer::PackInfo(mPackageName); }

// Draws of -1 and 0 both give pack 0: with 3 packs the draws -1, 0, 1, 2 become 0, 0, 1, 2. The
// inner max keeps the upper bound at 0 for an empty list, since std::clamp needs bounds in order.
int IAPPackPopup::FirstPack(int draw, int packs) { return std::clamp(draw, 0, std::max(packs - 1, 0)); }

void IAPPackPopup::Awake() {
    engine::Ref<IAPPackPopup> self(this);
    if (buttonArrowPrevious)
        buttonArrowPrevious->onClick.AddListener([self] {
            if (!self) return;
            AudioManager::Play(MenuSoundIndex::CLICK);
            self->OnPrevious();
        });
    if (buttonArrowNext)
        buttonArrowNext->onClick.AddListener([self] {
            if (!self) return;
            AudioManager::Play(MenuSoundIndex::CLICK);
            self->OnNext();
        });
    if (buttonClose)
        buttonClose->onClick.AddListener([self] {
            if (!self) return;
            AudioManager::Play(MenuSoundIndex::BACK);
            self->OnClose();
        });
    for (const auto& page : arrayCanvasContent)
        if (page) {
            page->SetAlpha(0.0f);
            page->SetInteractable(false);
            page->SetBlocksRaycasts(false);
        }
    if (buttonAds) buttonAds->GetGameObject()->SetActive(false);
}

void IAPPackPopup::Init(const OptionalInitParams& initParams) {
    if (KFramework::StartupScreen::isLoading) return;
    // While this flag is set UpdateUI sets the alphas at once instead of fading, so it stays on
    // until Select has returned.
    mIsInit = true;
    BaseUIMenu::Init(initParams);
    mClosing = false;
    mAction = initParams && !initParams->empty() ? InitParam::Action(*initParams, 0) : UIAction{};
    eventAnimator.PlayAnimShow(nullptr, true);
    const int packs = static_cast<int>(GlobalInfo::listPackageName.size());
    mIndexPack = FirstPack(engine::Random::Global().Range(-1, packs), packs);
    Select(mIndexPack);
    mIsInit = false;
}

// The index must already lie within the list. An empty list clears the name and leaves the pages
// as they are.
void IAPPackPopup::Select(int index) {
    const auto& names = GlobalInfo::listPackageName;
    if (names.empty()) {
        mPackageName.clear();
        return;
    }
    mIndexPack = index;
    mPackageName = names[static_cast<size_t>(index)];
    UpdateUI();
}

void IAPPackPopup::UpdateUI() {
    const ShopPackInfo* pack = packageInfo();
    if (!pack) {
        engine::Log::Error("showcase: no pack '", mPackageName, "' in the pack list");
        return;
    }
    const size_t page = static_cast<size_t>(mIndexContent);
    if (page < arrayTextTitle.size() && arrayTextTitle[page]) arrayTextTitle[page]->SetTerm(pack->title);
    if (page < arrayImgPack.size() && arrayImgPack[page]) arrayImgPack[page]->SetSprite(pack->icon);
    if (textAmountBonus) textAmountBonus->SetText("+" + std::to_string(pack->bonus._Amount));
    for (size_t i = 0; i < arrayCanvasContent.size(); ++i) {
        engine::ui::CanvasGroup* content = arrayCanvasContent[i].Get();
        if (!content) continue;
        const bool visible = i == page;
        // A fade still running from a quick earlier click would go on writing the alpha, so it is
        // stopped first.
        engine::Tweens::Kill(content);
        if (mIsInit) content->SetAlpha(visible ? 1.0f : 0.0f);
        else engine::UiTweens::Fade(*content, visible ? 1.0f : 0.0f, 0.2f)->SetEase(engine::Ease::Linear);
        content->SetInteractable(visible);
        content->SetBlocksRaycasts(visible);
    }
    // From here mIndexContent names the page for the next pack, not the visible one: with 2 pages
    // it goes 0, 1, 0. The empty check avoids a remainder by zero.
    if (!arrayCanvasContent.empty()) mIndexContent = (mIndexContent + 1) % static_cast<int>(arrayCanvasContent.size());
}

void IAPPackPopup::OnPrevious() {
    const int n = static_cast<int>(GlobalInfo::listPackageName.size());
    if (n == 0) return;
    // Wraps from the first pack to the last: with 3 packs, 0 gives 2.
    Select(mIndexPack - 1 < 0 ? n - 1 : mIndexPack - 1);
}

void IAPPackPopup::OnNext() {
    const int n = static_cast<int>(GlobalInfo::listPackageName.size());
    if (n == 0) return;
    Select(mIndexPack + 1 >= n ? 0 : mIndexPack + 1);
}

void IAPPackPopup::OnClose() {
    if (mClosing) return;
    mClosing = true;
    HideThenPop(eventAnimator, mAction);
}
