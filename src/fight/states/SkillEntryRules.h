#pragma once
// The rules by which idle, walking and a combo step's chain window enter the energy moves, in their order:
// ultimate (cinematic state 12 when the fighter has a cinematic, else the in-fight state 10), the ultimate
// by ad (state 13 through the ad), the normal skill (state 8). A rule that applies ends the frame's decision,
// whether or not its state could be entered.
class BaseCharacter;

class SkillEntryRules {
public:
    // Ultimate pressed: tries 12 or 10. True when the press was handled (entered or refused).
    static bool TryUltimate(BaseCharacter& fighter);
    // Ultimate by ad pressed: asks for the ad. True when the press was handled.
    static bool TryUltimateAds(BaseCharacter& fighter);
    // Skill pressed and affordable: state 8. True when entered.
    static bool TryNormalSkill(BaseCharacter& fighter);
};
