#pragma once
// The testing screen ("Menu/CheatMenu"), open only in a run started with --debug. It carries the offer and
// result panel (OfferCheat) and the process-wide switches that override the next opponent's build. Nothing
// in the game sets the switches, so in normal play the opponent is never overridden.
#include <string>

#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "framework/ui/BaseUIMenu.h"

class CharacterPartsSave;

class CheatMenu : public KFramework::BaseUIMenu {
public:
    inline static const std::string Identifier = "Menu/CheatMenu";

    engine::Ref<engine::ui::Button> buttonClose;
    KF_FIELDS_DERIVED(CheatMenu, KFramework::BaseUIMenu, buttonClose)

    // ---- the opponent override (read by the hub when it chooses the next opponent) ----
    static bool enableChangeNPC() { return sEnableChangeNPC; }
    static void enableChangeNPC(bool value) { sEnableChangeNPC = value; }
    static int changeCharIdNPC_Body() { return sBody; }
    static void changeCharIdNPC_Body(int value) { sBody = value; }
    static int changeCharIdNPC_Head() { return sHead; }
    static void changeCharIdNPC_Head(int value) { sHead = value; }
    static int changeCharIdNPC_R_Hand() { return sRHand; }
    static void changeCharIdNPC_R_Hand(int value) { sRHand = value; }
    static int changeCharIdNPC_R_Foot() { return sRFoot; }
    static void changeCharIdNPC_R_Foot(int value) { sRFoot = value; }
    static void ResetForTests();

    // With the override on: body, head, right hand and right foot take the four ids, the left hand and
    // left foot the ids after the right ones, the weapon flag is the right-hand part's, and the record is
    // told to take this enemy. False (the build untouched) with the override off.
    static bool ApplyEnemyOverride(CharacterPartsSave& enemy);

    // Opens the screen when this run has the testing panels; null (and a log line) otherwise.
    static KFramework::BaseUIMenu* Open();

    // The back key does nothing here, as on every screen that has no answer of its own for it.
    void Init(const KFramework::OptionalInitParams& initParams) override;

protected:
    void Awake() override;

private:
    inline static bool sEnableChangeNPC = false;
    inline static int sBody = 0;
    inline static int sHead = 0;
    inline static int sRHand = 0;
    inline static int sRFoot = 0;
};
