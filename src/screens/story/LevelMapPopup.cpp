/*
 * Shows the page of big bosses and holds the caller's action until the player continues. Init
 * stores the action and hands each node its boss, with the page worked out by LevelMapModel. Both
 * ways out, an index missing from the table and the end of the hide animation, move the action out
 * of mAction, pop the menu and then run it, so the flow behind the popup goes on either way.
 */
#include "screens/story/LevelMapPopup.h"

#include <utility>

#include "data/record/GameData.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/CanvasManager.h"
#include "screens/story/LevelMapModel.h"

KF_REGISTER_COMPONENT(LevelMapPopup)

using namespace KFramework;

// Reads the node count from the live menu, so the result depends on whether CanvasManager has one
// under this identifier.
int LevelMapPopup::lenthNodeBigBoss() {
    auto* map = dynamic_cast<LevelMapPopup*>(CanvasManager::GetMenu(Identifier));
    return map ? static_cast<int>(map->nodeBoss.size()) : 0;
}

void LevelMapPopup::Awake() {
    engine::Ref<LevelMapPopup> self(this);
    if (buttonTabToContinue) buttonTabToContinue->onClick.AddListener([self] { if (self) self->OnTapToContinue(); });
}

int LevelMapPopup::GetStartIndexBigBoss() const {
    return LevelMapModel::StartIndex(GameData::I()->indexBigBoss(), static_cast<int>(nodeBoss.size()));
}

void LevelMapPopup::Init(const OptionalInitParams& initParams) {
    BaseUIMenu::Init(initParams);
    // Replaced on every Init, so an action left from an earlier showing cannot run when no
    // parameters are passed.
    mAction = initParams && !initParams->empty() ? InitParam::Action(*initParams, 0) : UIAction{};
    const auto* bosses = ConfigDataManager::configBigBossInfo.get();
    const int index = GameData::I()->indexBigBoss();
    if (!bosses || index < 0 || index >= static_cast<int>(bosses->records.size())) {
        // Nothing to map: the fight still has to go on to its result.
        engine::Log::Warning("LevelMapPopup: big boss ", index, " is not in the big-boss table; no map is shown");
        // Moved to a local before Pop, so the call below does not depend on the popup's state
        // after it is closed.
        UIAction action = std::exchange(mAction, UIAction{});
        Pop();
        if (action) action();
        return;
    }
    eventAnimator.PlayAnim("ShowBoss", 0.0f, nullptr, true);
    if (groupProgress) groupProgress->SetActive(false);
    if (groupAllBoss) groupAllBoss->SetActive(true);

    std::vector<std::string> names, mapNames;
    for (const auto& r : bosses->records) names.push_back(r.nameBigBoss);
    for (const auto& d : listLevelMapData) mapNames.push_back(d.nameBigBoss);
    const int nodes = static_cast<int>(nodeBoss.size());
    const auto page = LevelMapModel::Page(index, nodes, names, mapNames);
    const int current = LevelMapModel::CurrentPlace(index, nodes);
    for (size_t k = 0; k < nodeBoss.size(); ++k) {
        const auto& node = nodeBoss[k];
        if (!node) continue;
        // The last page can hold fewer bosses than there are nodes; the surplus nodes are hidden.
        node->GetGameObject()->SetActive(k < page.size());
        if (k >= page.size()) continue;
        const auto& entry = page[k];
        const std::string& name = names[static_cast<size_t>(entry.bossIndex)];
        if (entry.mapData < 0) engine::Log::Warning("LevelMapPopup: no map data for the big boss '", name, "'; a plain node shows");
        // The node receives the current place rather than the page entry's own flags, and works
        // out its marks from its sibling index. The map data pointer refers to this popup's list
        // and is read during the call only.
        node->SetData(name, entry.mapData < 0 ? nullptr : &listLevelMapData[static_cast<size_t>(entry.mapData)], current);
    }
}

void LevelMapPopup::OnTapToContinue() {
    AudioManager::Play(MenuSoundIndex::CLICK);
    engine::Ref<LevelMapPopup> self(this);
    eventAnimator.PlayAnim(
        "HideBoss", HideSeconds,
        [self] {
            // The popup may be destroyed while the hide animation plays.
            if (!self) return;
            // Taken first, so a second tap during the hide does not run it twice.
            UIAction action = std::exchange(self->mAction, UIAction{});
            self->Pop();
            if (action) action();
        },
        true);
}
