/*
 * Dresses a contact dash in a trail prop: the prop is hidden on Awake, shown by ShowTrail, and
 * hidden again on arrival and at the end. StartSkill and EndSkill let the base act first and then
 * adjust the trail and the owner's items. The switches returned by Trail() decide whether the
 * trail starts with the use, whether the last hit changes the scene, and whether the items are
 * hidden again afterwards.
 */
#include "skills/kits/common/TrailStriker.h"

#include "fight/character/BaseCharacter.h"
#include "skills/kits/common/OpponentBodyLayer.h"
#include "skills/kits/common/OwnerItems.h"

ContactDashStriker::StrikerOptions TrailStriker::Options() const {
    StrikerOptions options;
    options.stopRunSound = false;
    options.arrivalEffect = false;
    options.effectPerCast = false;
    options.sameFacingEnds = false;
    options.dashAtStart = Trail().runAtStart;
    return options;
}

void TrailStriker::Awake() {
    BaseKitSkill::Awake();
    if (engine::GameObject* trail = galeSkillData.propObject.Get()) trail->SetActive(false);
}

void TrailStriker::StartSkill(BaseCharacter* _owner) {
    ContactDashStriker::StartSkill(_owner);
    // If the base did not start the use, the items and the trail stay as they are.
    if (!IsRunning()) return;
    OwnerItems::Show(owner.Get(), false);
    galeSkillData.Hide(*this);
    if (Trail().runAtStart) ShowTrail();
}

void TrailStriker::ShowTrail() { mParentBody.Reset(galeSkillData.Show(*this, nameParentBody)); }

void TrailStriker::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    KitStrike(opponentChar, rayPos, StrikeVariant::NoClip);
    // With 3 hit events, an index of 2 returns here and an index of 3 goes on.
    if (!Trail().lastHitSwitch || mIndexHitted < PhaseHitEventCount()) return;
    CloseBackdropEarly();
    OpponentBodyLayer::MoveOut(owner ? owner->_opponent.Get() : nullptr);
}

void TrailStriker::OnStrikerEnd() {
    if (Trail().lastHitSwitch) OpponentBodyLayer::PutBack(owner ? owner->_opponent.Get() : nullptr);
    galeSkillData.Hide(*this);
}

void TrailStriker::EndSkill() {
    // Read before the base call, which can change it, so ending an idle skill leaves the items
    // alone.
    const bool running = IsRunning();
    ContactDashStriker::EndSkill();
    if (running && Trail().hideItemsAfterEnd) OwnerItems::Show(owner.Get(), false);
}

void TrailStriker::NeedTrail(const KitRuleContext& c) {
    // A missing record becomes an empty object, so it is reported below as an unset prop.
    const engine::Json& trail = c.component.is_object() && c.component.contains("galeSkillData")
                                    ? c.component["galeSkillData"]
                                    : engine::Json::object();
    const bool set = trail.is_object() && trail.contains("propObject") && trail["propObject"].is_string() &&
                     !trail["propObject"].get<std::string>().empty();
    if (!set) c.Error(".galeSkillData.propObject", "the trail needs its prop set");
    if (!c.component.contains("nameParentBody") || !c.component["nameParentBody"].is_string() ||
        c.component["nameParentBody"].get<std::string>().empty())
        c.Error(".nameParentBody", "the trail needs the body bone's name");
}
