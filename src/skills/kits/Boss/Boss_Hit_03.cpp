/*
 * Keeps a prop at the owner and strikes with it on a timed clock. The start shows the prop, and
 * the spawn event places it again, sets the time of the next strike and starts the end timer. From
 * then on FrameWork advances the clock each frame, using the hit event chosen last to time the
 * next one.
 */
#include "skills/kits/Boss/Boss_Hit_03.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "skills/kits/common/KitTemplateRules.h"
#include "fight/character/BaseCharacter.h"
#include "fight/states/CharacterUltimateState.h"

KF_REGISTER_COMPONENT(Boss_Hit_03)

namespace {
void NeedProp(const KitRuleContext& c) {
    const engine::Json& p = c.component.contains("projectileData") ? c.component["projectileData"] : engine::Json();
    // A missing projectileData becomes a null value here, so it fails the object test and is
    // reported like a missing or empty prop name.
    if (!p.is_object() || !p.contains("propObject") || !p["propObject"].is_string() || p["propObject"].get<std::string>().empty())
        c.Error(".projectileData.propObject", "this kit needs its prop");
}
} // namespace

// A spawn event reads the current hit event: its phase must hold one.
KF_REGISTER_KIT_RULE("Boss_Hit_03", [](const KitRuleContext& c) {
    c.NeedPhases(1);
    c.NeedRef("boxCollider2D");
    NeedProp(c);
    c.NeedHitEventsWhereAction(static_cast<int>(enumActionSkill::eventCheckSpawnBullet));
})

void Boss_Hit_03::ResetAllSetting() {
    // The base reset is not called from here, so the current hit event can carry over from an
    // earlier use. The spawn event relies on mHasCurrentHitEvent to tell whether there is one.
    mIndexHitted = 0;
    mIndexSound = 0;
}

void Boss_Hit_03::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    if (!IsRunning()) return;
    TakeDirection();
    mCanHitted = true;
    ShowProp();
    // No end action is passed, so the end of the phase does not itself end the skill.
    StartPhase(0, nullptr);
}

void Boss_Hit_03::ShowProp() {
    BaseCharacter* o = owner.Get();
    engine::GameObject* prop = mCurrentBullet.Get();
    if (o == nullptr || prop == nullptr) return;
    engine::Transform& t = prop->GetTransform();
    const glm::vec3 p = o->Trans().Position();
    const glm::vec3& offset = projectileData.offset;
    // For an owner at x 5 and an offset.x of 2, a prop whose right axis has x -1 lands at 3, and
    // one with x 1 at 7.
    t.SetPosition(glm::vec3(p.x + offset.x * t.Right().x, p.y + offset.y, 0.0f));
    prop->SetActive(true);
}

void Boss_Hit_03::EventCheckSpawnBullet() {
    ShowProp();
    mCanHitted = true;
    if (!mHasCurrentHitEvent) {
        // Nothing was cast in any use yet: the clock is due at once rather than reading a missing event.
        engine::Log::Error("skill ", Name(), ": spawn event before any hit event; the hit clock is due at once");
        mDurationCheckHitted = GameTime();
    } else {
        // At game time 10.0 with a durationCheckHitted of 0.3, the next strike is due at 10.3.
        mDurationCheckHitted = GameTime() + mCurrentHitEvent.durationCheckHitted;
    }
    StartEndTimer(kLife);
}

void Boss_Hit_03::EventCheckStopBullet() { EndSkill(); }

void Boss_Hit_03::EventCheckPlaySound() { SoundStep(); }

void Boss_Hit_03::OnOwnerStopped() {
    BaseCharacter* o = owner.Get();
    if (o == nullptr) return;
    if (o->ultimateState && skillReloadParam) o->ultimateState->ReloadState(skillReloadParam.get());
    if (CharacterItemsData* items = o->characterItems.Get())
        for (const engine::Ref<engine::GameObject>& item : items->arrayObjItems)
            if (engine::GameObject* g = item.Get()) g->SetActive(false);
}

void Boss_Hit_03::FrameWork() {
    engine::GameObject* prop = mCurrentBullet.Get();
    // A prop under an inactive parent counts as hidden too, even if it is active itself.
    const bool shown = prop && prop->ActiveInHierarchy();
    CastOptions options;
    options.orient = false;
    options.eventSize = true;
    // Out of hit events: the clock stops and the rest of this frame is skipped.
    if (HitClockStep(options, shown) == ClockResult::Stopped) AbortFrame();
}

void Boss_Hit_03::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    KitStrike(opponentChar, rayPos);
}

void Boss_Hit_03::EndSkill() {
    if (!IsRunning()) return;
    HideProp(mCurrentBullet.Get(), true);
    // This goes straight to BaseSkill, past BaseKitSkill::EndSkill, so nothing that the kit layer
    // adds to the end runs for this skill.
    BaseSkill::EndSkill();
}
