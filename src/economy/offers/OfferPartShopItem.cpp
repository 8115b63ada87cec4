/*
 * Fills one slot with a part, its price button and its bonus badge, then sells it. SetData settles
 * the prize and the price that later taps rely on. OnCoin pays first and OnAds waits for the ad,
 * and both end in Unlock, which hands the prize to the parent panel, marks the slots sold and
 * equips the part. The active state of check is the sold flag, so switching that object changes
 * what can be bought.
 */
#include "economy/offers/OfferPartShopItem.h"
#include "framework/helpers/GameHelper.h"

#include <exception>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/offers/Offer_PartOfferUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Json.h"
#include "fight/BattleManager.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/CanvasManager.h"
#include "services/GameAds.h"

KF_REGISTER_COMPONENT(OfferPartShopItem)

using namespace KFramework;

namespace {
bool Shown(const engine::Ref<engine::ui::Button>& b) { return b && b->GetGameObject()->ActiveSelf(); }
// Gives the table's part for an entry, or null when the entry is no part or its id lies outside
// the list. Ids are list positions here: with 40 parts, 0 to 39 pass and 40 gives null. The check
// has to come before GetPartById.
const ConfigPart* PartOf(const OfferRewardInfoItem& entry) {
    const auto& characters = ConfigDataManager::configCharacters;
    const int id = entry.intValue();
    if (!characters || entry.rewardType != OfferRewardType::Part || id < 0 || static_cast<size_t>(id) >= characters->parts.size())
        return nullptr;
    return &characters->GetPartById(id);
}
} // namespace

void OfferPartShopItem::Awake() {
    engine::Ref<OfferPartShopItem> self(this);
    if (buttonCoin) buttonCoin->onClick.AddListener([self] { if (self) self->OnCoin(); });
    if (buttonAds) buttonAds->onClick.AddListener([self] { if (self) self->OnAds(); });
}

std::string OfferPartShopItem::BonusText(float bonus) { return "+" + engine::FormatFloat(bonus * 100.0f) + "%"; }

void OfferPartShopItem::SetData(Offer_PartOfferUI* panel, const OfferRewardInfo& item, int index) {
    _parentOffer = panel;
    if (check) check->SetActive(false);
    GameHelper::SetShown(buttonCoin, true);
    _config = item.Copy();
    const OfferRewardInfoItem* shown = rewardGroup ? rewardGroup->SetData(_config, false) : nullptr;
    // Kept by value, because the swap below rewrites _config, which the group was filled from.
    _reward = shown ? *shown : OfferRewardInfoItem{};
    // A slot of one entry or with a prize that is no part has nothing to sell.
    if (!shown || _reward.rewardType != OfferRewardType::Part || item.rewards.size() < 2) {
        GameHelper::SetShown(buttonCoin, false);
        GameHelper::SetShown(buttonAds, false);
        if (textInfo && textInfo->GetGameObject()->Parent()) textInfo->GetGameObject()->Parent()->SetActive(false);
        return;
    }
    const GameData* data = GameData::I();
    if (data && data->IsLoaded() && ConfigDataManager::configCharacters) {
        const auto found = data->FindPartUnlockSave(_reward.intValue());
        const std::vector<const ConfigPart*> toBuy = ConfigDataManager::configCharacters->GetListPartsToBuy();
        // An owned part gives way to one still to buy, picked by slot position so that neighbours
        // differ while enough are left. With three parts to buy, slot 2 takes the third; with two,
        // it falls back to the first, so two slots can then sell the same part. When nothing is
        // left to buy, the owned part stays.
        if (found && found->unlocked && !toBuy.empty()) {
            const size_t at = static_cast<size_t>(index) < toBuy.size() ? static_cast<size_t>(index) : 0;
            _config.rewards[0].value = std::to_string(toBuy[at]->partId);
            shown = rewardGroup ? rewardGroup->SetData(_config, false) : &_config.rewards[0];
            if (shown) _reward = *shown;
        }
    }
    const ConfigPart* part = PartOf(_reward);
    GameHelper::SetShown(buttonCoin, true);
    GameHelper::SetShown(buttonAds, false);
    // The price is the third entry when there is one, otherwise the second. An Ads entry swaps the
    // coin button for the ad button; any other type is read as a coin amount, so a part followed
    // by 500 costs 500 coins.
    if (item.rewards.size() >= 3) {
        const OfferRewardInfoItem& price = item.rewards[2];
        if (textCoinPrice) textCoinPrice->SetText(price.value);
        _price = price.intValue();
        if (price.rewardType == OfferRewardType::Ads) {
            GameHelper::SetShown(buttonCoin, false);
            GameHelper::SetShown(buttonAds, true);
        }
    } else if (item.rewards[1].rewardType == OfferRewardType::Ads) {
        GameHelper::SetShown(buttonCoin, false);
        GameHelper::SetShown(buttonAds, true);
    } else {
        _price = item.rewards[1].intValue();
        if (textCoinPrice) textCoinPrice->SetText(std::to_string(_price));
    }
    engine::GameObject* badge = textInfo ? textInfo->GetGameObject()->Parent() : nullptr;
    // The badge has room for one bonus, and damage wins when a part has both. A part with neither
    // hides the badge and keeps the old icon and text unseen.
    const bool bonus = part && (part->bonusPercentDmg > 0.0f || part->bonusPercentHp > 0.0f);
    if (badge) badge->SetActive(bonus);
    if (!bonus) return;
    const bool dmg = part->bonusPercentDmg > 0.0f;
    if (imgStatIcon) imgStatIcon->SetSprite(dmg ? spriteDmg : spriteHp);
    if (textInfo) textInfo->SetText(BonusText(dmg ? part->bonusPercentDmg : part->bonusPercentHp));
}

void OfferPartShopItem::OnCoin() {
    AudioManager::Play(MenuSoundIndex::CLICK);
    GameData* data = GameData::I();
    // Coins are spent only on a part that is in the table and not sold in this showing.
    if (Sold() || !data || !data->IsLoaded() || !PartOf(_reward)) return;
    // Unlock runs only when the payment succeeded. A popup that cannot be pushed is logged here,
    // so the exception does not leave the callback.
    const bool paid = data->UseSoftCurrency(_price, "buy_part", [] {
        try {
            CanvasManager::Push(GlobalInfo::UINotCoinPopup);
        } catch (const std::exception& e) {
            engine::Log::Error("part offer: no free-coin popup: ", e.what());
        }
    });
    if (paid) Unlock();
}

void OfferPartShopItem::OnAds() {
    AudioManager::Play(MenuSoundIndex::CLICK);
    if (Sold()) return;
    engine::Ref<OfferPartShopItem> self(this);
    GameAds::ShowRewardAds("OfferPopup", std::string(EnumName(_reward.rewardType)), [self] {
        // The ad ends later than the tap: by then the slot may be gone, or sold through another
        // slot with the same part, so both are tested again.
        if (!self || self->Sold()) return;
        BattleManager::canSkipInterstitial = true;
        self->Unlock();
    });
}

void OfferPartShopItem::MarkSold() {
    GameHelper::SetShown(buttonCoin, false);
    GameHelper::SetShown(buttonAds, false);
    if (check) check->SetActive(true);
}

void OfferPartShopItem::Unlock() {
    Offer_PartOfferUI* panel = _parentOffer.Get();
    if (Sold() || !panel) return;
    // The visible button tells how the part was paid for. It must be read before MarkSold, which
    // hides both buttons and would make each sale look like an ad.
    const eUnlockType type = Shown(buttonCoin) ? eUnlockType::Coin : eUnlockType::Ads;
    panel->ApplyReward({_reward}, type);
    MarkSold();
    const ConfigPart* part = PartOf(_reward);
    GameData* data = GameData::I();
    if (!part || !data || !data->IsLoaded()) return;
    // Other slots may hold the same part, so the panel marks them by id and it cannot be bought
    // twice.
    panel->MarkSold(part->partId);
    CharacterPartsSave& build = *data->CurrentCharacter();
    build.SetPartId(part->partType, part->partId);
    // A left twin has the id right after its right part: buying right hand 12 also equips 13 on
    // the left. The part table has to keep such pairs next to each other.
    if (part->partType == ePartType::R_Hand) build.SetPartId(ePartType::L_Hand, part->partId + 1);
    if (part->partType == ePartType::R_Foot) build.SetPartId(ePartType::L_Foot, part->partId + 1);
    data->SetDataChanged(true);
}
