#pragma once
// Kits that end in the call that starts them: the fighter pays the energy, spends no time in the skill
// state and plays no skill animation (the state's reload runs inside its EnterState). One implementation;
// the eight registered classes differ only in name, which the heroes' records and templates use.
#include "skills/BaseSkill.h"
#include "fight/states/StateID.h"

class InstantKit : public BaseSkill {
public:
    void StartSkill(BaseCharacter* _owner) override;
    void EndSkill() override;

private:
    StateID mKitStateID = StateID::NullStateID;
};

class ViridorSkill : public InstantKit {};
class ViridorUltimate : public InstantKit {};
class SiegewrightSkill : public InstantKit {};
class SiegewrightUltimate : public InstantKit {};
class StretchoSkill : public InstantKit {};
class StretchoUltimate : public InstantKit {};
class GrinnerSkill : public InstantKit {};
class GrinnerUltimate : public InstantKit {};
