/*
 * Puts the movement axes and the momentary buttons back to neutral.
 */
#include "fight/character/Controller.h"

void Controller::ResetInput() {
    moveX = moveY = 0.0f;
    attack = charge = blockPress = blockHold = ki = screenTab = false;
}
