#pragma once
// The input a fighter's states read, sampled once per frame. A computer fighter carries a plain Controller
// that nothing fills (its AI drives it); the player's is a PlayerInputManager.
class Controller {
public:
    virtual ~Controller() = default;

    float moveX = 0.0f; // -1 left .. 1 right
    float moveY = 0.0f;
    bool attack = false; // pressed in this frame
    bool charge = false; // held
    bool blockPress = false;
    bool blockHold = false;
    bool ki = false;
    bool jumpPress = false; // never set
    bool jump = false;      // never set
    bool ultimate = false;
    bool ultimateAds = false;
    bool screenTab = false;

    virtual void UpdateInput() {}
    // Clears the stick and the buttons; the jump and both ultimate inputs keep their values.
    virtual void ResetInput();
};
