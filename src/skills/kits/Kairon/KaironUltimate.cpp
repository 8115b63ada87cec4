/*
 * Plays a single phase whose timeline events do the work: the charge goes to the hand, the beam is
 * placed, the box is cast and the props are put away. StartSkill looks up the hand bone that the
 * later spawn-effect event needs. EndSkill clears both props whichever events have come by then.
 */
#include "skills/kits/Kairon/KaironUltimate.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"
#include "skills/kits/common/KitRuleChecks.h"
#include "skills/kits/common/OwnerItems.h"

KF_REGISTER_COMPONENT(KaironUltimate)

KF_REGISTER_KIT_RULE("KaironUltimate", [](const KitRuleContext& c) {
    c.NeedPhases(1);
    c.NeedRef("boxCollider2D");
})

namespace {
bool Shown(const engine::GameObject* o) { return o != nullptr && o->ActiveSelf(); }
} // namespace

void KaironUltimate::Awake() {
    BaseKitSkill::Awake();
    // Starts inactive; EventCheckDespawnObj later reads the active flag to choose which prop to
    // take away.
    if (engine::GameObject* charge = chargeEfectData.propObject.Get()) charge->SetActive(false);
}

void KaironUltimate::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    // The base start can leave the skill not running; then nothing is set up and no phase starts.
    if (!IsRunning()) return;
    mParentHand.Reset(FindOwnerBone(nameParentHand));
    if (boxCollider2D) OrientToFacing(*boxCollider2D->GetGameObject());
    OwnerItems::Show(owner.Get(), false);
    TakeDirection();
    StartPhase(0, EndSkillAction());
}

void KaironUltimate::EventCheckSpawnEffect() {
    engine::GameObject* charge = chargeEfectData.propObject.Get();
    engine::GameObject* hand = mParentHand.Get();
    if (charge == nullptr) return;
    if (hand == nullptr) {
        engine::Log::Error("skill ", Name(), ": the owner has no bone starting with '", nameParentHand, "'");
        return;
    }
    OrientToFacing(*charge);
    // Local position counts from the parent, so it is zeroed after SetParent, which puts the
    // charge at the hand's origin.
    charge->SetParent(hand, true);
    charge->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    charge->SetActive(true);
}

void KaironUltimate::EventCheckSpawnBullet() { PlaceProp(mCurrentBullet.Get(), projectileData.offset, true); }

// One event takes one prop: with both shown, the first call hides the charge and returns; the
// second finds it inactive and hides the beam.
void KaironUltimate::EventCheckDespawnObj() {
    engine::GameObject* charge = chargeEfectData.propObject.Get();
    if (Shown(charge)) {
        HideProp(charge, true);
        return;
    }
    if (engine::GameObject* beam = mCurrentBullet.Get(); Shown(beam)) beam->SetActive(false);
}

void KaironUltimate::EventCheckHitData() { HitCast({CastShape::Box, false, false, false, false}); }

void KaironUltimate::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    KitStrike(opponentChar, rayPos);
    if (mCurrentHitEvent.hitType == HitType::Hard) CloseBackdropEarly();
}

void KaironUltimate::EndSkill() {
    if (!IsRunning()) return;
    HideProp(chargeEfectData.propObject.Get(), true);
    if (engine::GameObject* beam = mCurrentBullet.Get()) beam->SetActive(false);
    BaseKitSkill::EndSkill();
    OwnerItems::Show(owner.Get(), false);
    // Comes last, so that the owner's state is reloaded with the props away and the skill already
    // ended.
    ReloadIfStillInOwnState();
}
