/*
 * Adds a row of props to the contact-dash striker, which runs the dash and the strikes itself. The
 * props start hidden, each spawn-effect event shows the next one with mIndexEffect as the cursor,
 * and the striker's end hides them all.
 */
#include "skills/kits/Ashvar/AshvarUltimate.h"

#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(AshvarUltimate)

KF_REGISTER_KIT_RULE("AshvarUltimate", [](const KitRuleContext& c) {
    c.NeedPhases(2);
    c.NeedRef("circleCollider2D");
    KitRuleChecks::NeedEffectRecords(c, 1, 2, "the arrival, each cast");
    KitRuleChecks::NeedPositive(c, "/charMoveSpeed");
})

void AshvarUltimate::Awake() {
    BaseKitSkill::Awake();
    if (circleCollider2D) circleCollider2D->SetEnabled(false);
    for (const ProjectileData& data : arrayProjectileData)
        if (engine::GameObject* prop = data.propObject.Get()) prop->SetActive(false);
}

void AshvarUltimate::EventCheckSpawnEffect() {
    BaseCharacter* o = owner.Get();
    BaseCharacter* op = o ? o->_opponent.Get() : nullptr;
    const int count = static_cast<int>(arrayProjectileData.size());
    // Spawn events beyond the end of the row do nothing, which also covers an empty row.
    if (o == nullptr || mIndexEffect >= count) return;
    const ProjectileData& data = arrayProjectileData[static_cast<size_t>(mIndexEffect)];
    const bool last = mIndexEffect == count - 1;
    // The cursor moves before the prop is checked, so an empty entry uses up its own event and the
    // later props keep their places.
    ++mIndexEffect;
    engine::GameObject* prop = data.propObject.Get();
    if (prop == nullptr || (last && op == nullptr)) return;
    OrientToFacing(*prop);
    const glm::vec3 p = o->Trans().Position();
    // With three entries, 0 and 1 stand by the owner and 2 on the opponent. A facing sign of -1
    // turns an offset.x of 1.5 into -1.5.
    prop->GetTransform().SetPosition(
        last ? op->Trans().Position()
             : p + glm::vec3(data.offset.x * static_cast<float>(FacingSign()), data.offset.y, data.offset.z));
    prop->SetActive(true);
}

void AshvarUltimate::OnStrikerEnd() {
    for (const ProjectileData& data : arrayProjectileData)
        if (engine::GameObject* prop = data.propObject.Get()) prop->SetActive(false);
}
