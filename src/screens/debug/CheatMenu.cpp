/*
 * Keeps a process-wide opponent override in static fields and opens the testing screen behind the
 * DebugPanels switch. Open and Init both test that switch, so a direct push is turned away too.
 * ApplyEnemyOverride does not need the screen: it tests only its own flag and writes the four
 * stored ids into the build it is given.
 */
#include "screens/debug/CheatMenu.h"

#include <exception>

#include "data/record/CharacterPartsSave.h"
#include "data/record/GameData.h"
#include "data/tables/ConfigCharacters.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/ProcessState.h"
#include "framework/ui/CanvasManager.h"
#include "screens/debug/DebugPanels.h"

KF_REGISTER_COMPONENT(CheatMenu)

KF_REGISTER_RESET(CheatMenu::ResetForTests)
// The debug switch has no source of its own.
KF_REGISTER_RESET(DebugPanels::ResetForTests)

using namespace KFramework;

void CheatMenu::ResetForTests() {
    sEnableChangeNPC = false;
    sBody = sHead = sRHand = sRFoot = 0;
}

bool CheatMenu::ApplyEnemyOverride(CharacterPartsSave& enemy) {
    if (!sEnableChangeNPC) return false;
    enemy.partsId[0] = sBody;
    enemy.partsId[1] = sHead;
    enemy.partsId[2] = sRHand;
    // With sRHand at 12 the hands become 12 and 13; with sRFoot at 20 the feet become 20 and 21.
    enemy.partsId[3] = sRHand + 1;
    enemy.partsId[4] = sRFoot;
    enemy.partsId[5] = sRFoot + 1;
    // Cleared first, so a missing table or a lookup that throws leaves the flag false, and the
    // override still counts as applied.
    enemy.isWeaponPart = false;
    try {
        if (ConfigDataManager::configCharacters)
            enemy.isWeaponPart = ConfigDataManager::configCharacters->GetPartById(sRHand).isWeaponPart;
    } catch (const std::exception& e) {
        engine::Log::Error("CheatMenu: right-hand part ", sRHand, ": ", e.what());
    }
    if (GameData* data = GameData::I(); data && data->IsLoaded()) data->SetNeedRandomEnemy(true);
    return true;
}

BaseUIMenu* CheatMenu::Open() {
    if (!DebugPanels::Enabled()) {
        engine::Log::Warning("CheatMenu: the testing panels open only in a run started with --debug");
        return nullptr;
    }
    try {
        return CanvasManager::Push(Identifier);
    } catch (const std::exception& e) {
        engine::Log::Error("CheatMenu: cannot open ", Identifier, ": ", e.what());
        return nullptr;
    }
}

void CheatMenu::Awake() {
    engine::Ref<CheatMenu> self(this);
    if (buttonClose) buttonClose->onClick.AddListener([self] { if (self) self->Pop(); });
}

void CheatMenu::Init(const OptionalInitParams& initParams) {
    // A push from anywhere else in a normal run closes it again at once.
    if (!DebugPanels::Enabled()) {
        engine::Log::Warning("CheatMenu: the testing panels open only in a run started with --debug");
        // The refused screen is closed without running BaseUIMenu::Init.
        CanvasManager::PopSelf(this, false);
        return;
    }
    BaseUIMenu::Init(initParams);
}
