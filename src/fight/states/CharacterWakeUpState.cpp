/*
 * Plays the get-up slot and returns to idle when its time is up. SetNameAnim must come before
 * entry.
 */
#include "fight/states/CharacterWakeUpState.h"

#include "fight/character/BaseCharacter.h"

void CharacterWakeUpState::EnterState() {
    if (nameAnimBase.empty()) {
        durationAnim = 0.0f;
        return;
    }
    _parent->PlayAnimation(nameAnimBase, false, false);
    // A clip of 1 second lets the fighter go after 0.7.
    durationAnim = ShareOfClip * _parent->ClipLength(nameAnim);
}

void CharacterWakeUpState::CheckNextState() {
    if (runDeltalTime >= durationAnim) _parent->ChangeState(_parent->idleState.get(), false);
}
