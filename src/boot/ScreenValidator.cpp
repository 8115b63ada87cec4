// `kfight --validate`: every screen the game pushes by identifier can be built. A screen whose class is in the
// game (registered under the identifier's last part, "Menu/EditHeroMenu" -> EditHeroMenu) needs its template
// "UI/<identifier>" with that component at the root; identifiers of screens not built yet are left to the log
// line the push writes.
#include <set>
#include <string>
#include <vector>

#include "boot/FlashScreenPopup.h"
#include "data/record/GlobalInfo.h"
#include "editor/EditHeroMenu.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "framework/ui/BlockUI.h"
#include "screens/debug/CheatMenu.h"
#include "screens/settings/SettingPopup.h"

namespace {

using G = GlobalInfo;

std::vector<std::string> PushedIdentifiers() {
    return {G::UIBattleMenu, G::UIEditHeroMenu, G::UIPreBattleMenu, G::UITutorialBattleMenu,
            G::UITutorialEditHeroMenu, G::UIBattlePassMenu, G::UIBoosterPopup, G::UIDailyRewardPopup,
            G::UIDailyTaskPopup, G::UIDoneTutorialBattlePopup, G::UIFlashScreenPopup, G::UIHelpPopup,
            G::UILosePopup, G::UILosePopup2, G::UIMessagePopup, G::UINotCoinPopup, G::UIPausePopup,
            G::UIRemoveAdsPopup, G::UIRewardPopup, G::UIRatePopup, G::UIShopPopup, G::UIWinPopup,
            G::UIIAPPackPopup, G::UIBlackPopup, G::UILoadingPopup, G::UIMoveCoinPopup, G::UIOfferPopup,
            G::UIRewardConfirmPopup, G::UILevelMapPopup, G::UIBigBossPopup, G::UIDifficultPopup, G::UISettingPopup,
            KFramework::BlockUI::Identifier, EditHeroMenu::Identifier, FlashScreenPopup::Identifier,
            CheatMenu::Identifier, SettingPopup::Identifier};
}

// The component types on a template's root, following a root that is itself a nested template.
void RootComponents(const std::string& path, std::set<std::string>& types, int depth = 0) {
    auto json = engine::Resources::LoadJson(path);
    if (!json || !json->is_object() || depth > 8) return;
    if (auto nested = json->find("template"); nested != json->end() && nested->is_string())
        RootComponents(nested->get<std::string>(), types, depth + 1);
    if (auto list = json->find("components"); list != json->end() && list->is_array())
        for (const auto& c : *list)
            if (c.is_object() && c.contains("type") && c["type"].is_string()) types.insert(c["type"].get<std::string>());
}

} // namespace

KF_REGISTER_VALIDATOR("screens", [](std::vector<std::string>& errors) {
    std::set<std::string> seen;
    for (const std::string& id : PushedIdentifiers()) {
        if (!seen.insert(id).second) continue;
        const std::string type = id.substr(id.rfind('/') + 1);
        if (!engine::ComponentRegistry::Find(type)) continue; // not in this build yet
        const std::string path = GlobalInfo::UIDefaultPath + id;
        if (!engine::Resources::Exists(path)) {
            errors.push_back(engine::Resources::DisplayPath(path) + ": $: missing: the game pushes the screen '" + id +
                             "' (" + type + ") and builds it from this template");
            continue;
        }
        std::set<std::string> types;
        RootComponents(path, types);
        if (!types.count(type))
            errors.push_back(engine::Resources::DisplayPath(path) + ": $.components: the root has no " + type +
                             " component, which the screen '" + id + "' needs");
    }
})
