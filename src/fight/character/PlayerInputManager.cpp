/*
 * Copies the named axes and buttons into the Controller fields while the battle screen is active,
 * and resets them when this is not the controller of the battle's player.
 */
#include "fight/character/PlayerInputManager.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "fight/BattleManager.h"
#include "fight/BattleMenu.h"
#include "fight/character/BaseCharacter.h"

bool PlayerInputManager::IsFocus() const {
    BattleManager* battle = BattleManager::I();
    BaseCharacter* player = battle ? battle->PlayerCharacter.Get() : nullptr;
    // Compares the object itself, so a controller that has been replaced on the fighter loses
    // focus.
    return player != nullptr && player->inputCtr.get() == this;
}

void PlayerInputManager::UpdateInput() {
    BattleMenu* screen = BattleMenu::I();
    if (screen == nullptr || !screen->GetGameObject()->ActiveInHierarchy()) return;
    if (!IsFocus()) {
        ResetInput();
        return;
    }
    using engine::Input;
    moveX = Input::GetAxis("Horizontal");
    moveY = Input::GetAxis("Vertical");
    attack = Input::GetButtonDown("ATK");
    ki = Input::GetButtonDown("KI");
    ultimate = Input::GetButtonDown("ULTIMATE");
    ultimateAds = Input::GetButtonDown("ULTIMATE_ADS");
    blockPress = Input::GetButtonDown("BLOCK");
    blockHold = Input::GetButton("BLOCK");
    charge = Input::GetButton("CHARGE");
    screenTab = Input::GetButtonDown("SCREEN_TAB");
    // Without an owner the input is still sampled; just the counting is left out.
    if (mOwner == nullptr) return;
    // Counts presses, whether or not the fighter can act on them.
    if (attack) ++mOwner->counterInputAtk;
    if (ki) ++mOwner->counterInputSkill;
    if (ultimate) ++mOwner->counterInputUltimate;
}
