/*
 * Carries the shared behaviour of offer panels: closing, finding their place in the hierarchy and
 * granting prizes. ApplyReward is the way in for grants: an active panel runs CRApply, which can
 * wait on a confirmation after each entry, while a hidden one loops over the entries at once. Both
 * call Grant, which logs an exception instead of passing it on, so one failed entry does not stop
 * the rest.
 */
#include "economy/offers/BaseOfferUI.h"

#include <exception>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/DailyRewardManager.h"
#include "economy/EconomyHubEvents.h"
#include "economy/offers/Offer_RewardUI.h"
#include "economy/rewards/RewardConfirmPopup.h"
#include "economy/rewards/RewardRules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/CanvasManager.h"
#include "services/tracking/GameTracking.h"
#include "framework/ProcessState.h"

KF_REGISTER_COMPONENT(BaseOfferUI)
KF_REGISTER_RESET([] { BaseOfferUI::EventNoThanksInWinPopup.Clear(); })

using namespace KFramework;

void BaseOfferUI::Awake() {
    engine::Ref<BaseOfferUI> self(this);
    if (buttonClose) buttonClose->onClick.AddListener([self] { if (self) self->OnCloseClick(); });
    // The search for the menu starts at the parent, so the panel's own object is not considered.
    engine::GameObject* parent = GetGameObject()->Parent();
    mParentMenu = parent ? parent->GetComponentInParent<BaseUIMenu>() : nullptr;
}

void BaseOfferUI::Show() { GetGameObject()->SetActive(true); }

void BaseOfferUI::InitData(LevelOfferInfo&) { blockButtonEvent = false; }

void BaseOfferUI::OnCloseClick() {
    if (blockButtonEvent) return;
    // Stays set until InitData clears it, so a reused panel must go through InitData before it can
    // close again.
    blockButtonEvent = true;
    // Here the event's listeners do the leaving, so neither the back sound nor Pop runs.
    if (isInsideWinPopup) {
        EventNoThanksInWinPopup.Invoke("HideReward");
        return;
    }
    AudioManager::Play(MenuSoundIndex::BACK);
    if (BaseUIMenu* menu = parentMenu()) menu->Pop();
}

void BaseOfferUI::InitType() {
    // The position among the siblings is cast to PopupType: the third child gets the value 2.
    // Reordering the panels therefore changes their types. Without a parent the type stays as it
    // was.
    engine::GameObject* parent = GetGameObject()->Parent();
    if (!parent) return;
    int index = 0;
    for (const auto& child : parent->Children()) {
        if (child.get() == GetGameObject()) {
            type = static_cast<PopupType>(index);
            return;
        }
        ++index;
    }
}

Offer_RewardUI* BaseOfferUI::OwnerBoxes() const {
    engine::GameObject* parent = GetGameObject()->Parent();
    return parent ? parent->GetComponentInParent<Offer_RewardUI>() : nullptr;
}

void BaseOfferUI::ApplyReward(const std::vector<OfferRewardInfoItem>& entries, eUnlockType unlockType) {
    if (!GetGameObject()->ActiveInHierarchy()) {
        engine::Log::Error("offer panel '", Name(), "' is hidden; its rewards are granted without confirmations");
        for (const auto& e : entries) Grant(e, unlockType);
        return;
    }
    StartCoroutine(CRApply(entries, unlockType));
}

void BaseOfferUI::Grant(const OfferRewardInfoItem& entry, eUnlockType unlockType) const {
    GameData* data = GameData::I();
    // Without a loaded save nothing is granted, and nothing is logged.
    if (!data || !data->IsLoaded()) return;
    try {
        switch (entry.rewardType) {
        case OfferRewardType::Coin:
            data->AddSoftCurrency(entry.intValue(), "offer_reward", true);
            break;
        case OfferRewardType::Part:
            data->UnlockPart(entry.intValue(), unlockType, nameMenu);
            // Records the part together with the story progress at which it was won.
            data->AddPartStoryInfo(PartStoryInfo(entry.intValue(), data->GetStoryModeProgress()));
            break;
        case OfferRewardType::Booster:
            // One entry adds one booster. A name that matches no booster kind adds nothing.
            if (const auto kind = RewardRules::BoosterFromName(entry.value))
                if (DailyRewardManager* daily = DailyRewardManager::I()) daily->AddBooster(static_cast<int>(*kind), 1);
            break;
        case OfferRewardType::Char: {
            const auto& characters = ConfigDataManager::configCharacters;
            const ConfigCharacter* hero = characters ? characters->GetCharacterById(entry.intValue()) : nullptr;
            if (!hero) {
                engine::Log::Error("offer: no hero ", entry.value, "; nothing granted");
                break;
            }
            // A hero is granted as the set of its parts: each part row with the hero's characterId
            // is unlocked, then the hero is tracked once.
            for (const ConfigPart& part : characters->parts)
                if (part.characterId == hero->characterId) data->UnlockPart(part.partId, unlockType, nameMenu);
            GameTracking::TrackUnlockCharacter(hero->characterId, unlockType, nameMenu);
            if (CanvasManager::IsSpecificUIShown(GlobalInfo::UIEditHeroMenu)) EconomyHubEvents::PartsGranted.Invoke();
            break;
        }
        case OfferRewardType::Ads:
            break;
        }
    } catch (const std::exception& e) {
        engine::Log::Error("offer: ", EnumName(entry.rewardType), " ", entry.value, " not granted: ", e.what());
    }
}

// The entries are taken by value because the coroutine can outlive the caller's list, which may be
// a temporary.
engine::Routine BaseOfferUI::CRApply(std::vector<OfferRewardInfoItem> entries, eUnlockType unlockType) {
    for (const OfferRewardInfoItem& entry : entries) {
        // Granted before the confirmation opens, so a screen that fails to open or is closed early
        // costs the player nothing.
        Grant(entry, unlockType);
        if (!isUseConfirmPopup) continue;
        BaseUIMenu* confirm = nullptr;
        try {
            confirm = CanvasManager::Push(GlobalInfo::UIRewardConfirmPopup, InitParams{entry});
        } catch (const std::exception& e) {
            engine::Log::Error("offer: no confirmation screen: ", e.what());
            continue;
        }
        // Held as a Ref, so the wait ends when the screen is destroyed as well as when it is
        // hidden.
        engine::Ref<BaseUIMenu> shown(confirm);
        // Built before the co_await: g++ 12 would destroy a temporary written inside it twice.
        const std::function<bool()> open = [shown] { return shown && shown->GetGameObject()->ActiveInHierarchy(); };
        co_await engine::WaitWhile(open);
    }
}
