#pragma once
// The game manager's run-wide flags that the battle, the hub and the ads layer share. The boot sequence
// itself is built on top of this class.
class GameManager {
public:
    // A battle is built (set by the battle loader, cleared when it is unloaded).
    inline static bool isInBattle = false;
    // The hub may show its rate step (set on every return from a battle and when the hub is created).
    inline static bool canShowRatePopup = false;

    static void ResetStatics() {
        isInBattle = false;
        canShowRatePopup = false;
    }
};
