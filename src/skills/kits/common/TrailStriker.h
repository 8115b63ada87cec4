#pragma once
// The contact-dash striker that runs behind a trail (Gubbin's ultimates, Gale's skill and ultimate): the trail
// (GaleEffectSkillData) shows by the owner's body during the run and is put away at contact and at the end;
// strikes land without clip stun and without restarting the victim's reaction. An ultimate's last hit lifts
// the backdrop and moves the opponent's body out of the fighters' layers (OpponentBodyLayer), put back by
// its side at the end whatever happened. The owner's items are hidden at the start. No "run" sound is
// stopped, no effect is shown at the arrival or the casts, and facing the same way after the dash ends
// nothing. The end check uses the release variant.
#include <string>

#include "skills/kits/common/ContactDashStriker.h"
#include "skills/kits/common/GaleEffectSkillData.h"
#include "skills/kits/common/KitTemplateRules.h"

class TrailStriker : public ContactDashStriker {
public:
    std::string nameParentBody;
    GaleEffectSkillData galeSkillData;

    KF_FIELDS_DERIVED(TrailStriker, BaseKitSkill, nameParentBody, galeSkillData)

    engine::Ref<engine::GameObject> mParentBody;

    void StartSkill(BaseCharacter* _owner) override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EndSkill() override;
    void EventCheckPlaySound() override { SoundStep(); }

    // Template rule of these kits: the trail record names its prop.
    static void NeedTrail(const KitRuleContext& c);

protected:
    struct TrailOptions {
        bool runAtStart = true;     // the trail and the run start with the use (else the kit's events start them)
        bool lastHitSwitch = false; // the ultimates' last-hit switch
        bool hideItemsAfterEnd = false; // the owner's items are hidden once more after the reload
    };
    virtual TrailOptions Trail() const { return {}; }
    // Shows the trail by the owner's body.
    void ShowTrail();

    StrikerOptions Options() const override;
    void Awake() override;
    void OnArrived() override { galeSkillData.Hide(*this); }
    void OnStrikerEnd() override;
};
