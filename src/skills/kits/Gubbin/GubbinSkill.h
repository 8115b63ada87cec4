#pragma once
// The normal skill of Gubbin in either colour (GubbinPurpleSkill, GubbinYellowSkill): Corvin's hand throw
// (CorvinSkill: into the hand, thrown straight, one strike; the fighter released at the end of the throw
// phase while the prop flies on, the end never reloading), with the owner's items hidden at the start.
#include "skills/kits/Corvin/CorvinSkill.h"

class GubbinSkill : public CorvinSkill {
public:
    void StartSkill(BaseCharacter* _owner) override;

protected:
    // Once the fighter is free, a knocked-out opponent ends the throw.
    void FrameWork() override;
};
