/*
 * Holds the shop's pack list and works out which packs the player already owns. SetPacks replaces
 * the list; RefreshOwned runs IsOwnedPack on each pack and stores the names that pass;
 * IsOwnedCached only looks in that stored list. The cached answer is therefore false for each pack
 * between SetPacks and the next RefreshOwned, and it does not follow unlocks made in between.
 */
#include "data/record/ShopPackCatalogue.h"

#include <algorithm>

#include "data/record/GameData.h"
#include "data/record/RecordServices.h"
#include "data/tables/ConfigDataManager.h"
#include "framework/ProcessState.h"

KF_REGISTER_RESET(ShopPackCatalogue::ResetForTests)

namespace {
std::shared_ptr<ShopPackCatalogue>& CatalogueSlot() {
    static std::shared_ptr<ShopPackCatalogue> catalogue;
    return catalogue;
}

bool PartUnlocked(const GameData& data, int partId) {
    // A record decides alone when there is one: a Free part whose record says locked counts as
    // locked.
    if (const auto record = data.FindPartUnlockSave(partId)) return record->unlocked;
    // No record yet: a Free part is owned from the start.
    if (!ConfigDataManager::configCharacters) return false;
    const auto& parts = ConfigDataManager::configCharacters->parts;
    return partId >= 0 && partId < static_cast<int>(parts.size()) &&
           parts[static_cast<size_t>(partId)].unlockType == eUnlockType::Free;
}
} // namespace

ShopPackCatalogue* ShopPackCatalogue::I() { return CatalogueSlot().get(); }
void ShopPackCatalogue::SetInstance(std::shared_ptr<ShopPackCatalogue> catalogue) { CatalogueSlot() = std::move(catalogue); }
void ShopPackCatalogue::ResetForTests() {
    CatalogueSlot().reset();
    EventOnPackRefreshed.Clear();
}

void ShopPackCatalogue::SetPacks(std::vector<ShopPackInfo> packs) {
    mPacks = std::move(packs);
    // The stored names belong to the old list. Pointers handed out by FindPack die here too, since
    // they point into the replaced vector.
    mOwned.clear();
}

const ShopPackInfo* ShopPackCatalogue::FindPack(const std::string& packName) const {
    for (const auto& p : mPacks)
        if (p.packageName == packName) return &p;
    return nullptr;
}

bool ShopPackCatalogue::IsOwnedPack(const std::string& packName) const {
    const ShopPackInfo* pack = FindPack(packName);
    GameData* data = GameData::I();
    if (pack == nullptr || data == nullptr || !data->IsLoaded()) return false;
    // Set once a reward that can be owned has passed. A pack of gold alone ends false, while one
    // with part 12 and gold depends on part 12 only.
    bool counted = false;
    for (const ShopPackReward& r : pack->rewards) {
        if (r.name == "part") {
            if (!PartUnlocked(*data, r.amount)) return false;
        } else if (r.name == "character") {
            if (!ConfigDataManager::configCharacters) return false;
            for (const ConfigPart* p : ConfigDataManager::configCharacters->GetPartsByCharacterId(r.amount))
                if (!PartUnlocked(*data, p->partId)) return false;
        } else if (r.name == "universalpack") {
            for (const auto& u : data->partsUnlock())
                if (u && !u->unlocked) return false;
        } else if (r.name == "removeads") {
            if (!RecordServices::I().IsAdsRemoved()) return false;
        } else {
            continue; // coins and the shop's own grants neither count nor block
        }
        counted = true;
    }
    return counted;
}

bool ShopPackCatalogue::IsOwnedCached(const std::string& packName) const {
    return std::find(mOwned.begin(), mOwned.end(), packName) != mOwned.end();
}

void ShopPackCatalogue::RefreshOwned() {
    mOwned.clear();
    for (const auto& p : mPacks)
        if (IsOwnedPack(p.packageName)) mOwned.push_back(p.packageName);
    // Raised last, so a listener that calls IsOwnedCached sees the rebuilt list.
    EventOnPackRefreshed.Invoke();
}
