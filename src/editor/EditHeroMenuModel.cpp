// The hub model: building it from a build, its idle loop, the hub's listeners of the merge lock and the
// full-set event, the highlights, the stats panel and the part-type buttons, and the opponent's model on the
// VS screen.
#include <cmath>

#include "data/record/CharacterPartsSave.h"
#include "framework/helpers/GameHelper.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "editor/AnimPartInfo.h"
#include "editor/EditHeroMenu.h"
#include "editor/PartTypeMainInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Template.h"
#include "engine/render/OutlineHighlight.h"
#include "fight/rig/CaptureManager.h"

namespace {


// A null reference and an object without the component both give null, so callers need only one
// test.
engine::OutlineHighlight* OutlineOf(const engine::Ref<engine::GameObject>& highlight) {
    return highlight ? highlight->GetComponent<engine::OutlineHighlight>() : nullptr;
}

void DestroyModel(engine::Ref<engine::GameObject>& model) {
    if (engine::GameObject* old = model.Get()) {
        // Hidden before it is handed to Destroy, so the old model does not show beside its
        // replacement even if removal takes effect later.
        old->SetActive(false);
        // With no engine running the model is only hidden and its reference dropped.
        if (engine::Engine* e = engine::Engine::Current()) e->Destroy(old);
    }
    model.Reset();
}

// The intro-animation record of a hero's mapping name, else the table's first.
std::optional<AnimationCharacterInfoRecord> IntroRecord(const std::string& mappingName) {
    const auto& table = ConfigDataManager::configIntroAnimationCharacter;
    if (!table || table->records.empty()) return std::nullopt;
    for (const AnimationCharacterInfoRecord& r : table->records)
        if (r.nameCharacter == mappingName) return r;
    // A name that matches no record still gets an animation; only a missing or empty table gives
    // none.
    return table->records.front();
}

} // namespace

AnimPartInfo* EditHeroMenu::AnimInfo() const { return parentFighter ? parentFighter->GetComponent<AnimPartInfo>() : nullptr; }

engine::Animator* EditHeroMenu::HubAnimator() const {
    // The rig's own animator wins, and the component on the model's root is the fallback. The
    // result is null when there is no model, so callers test it each time.
    if (SkinMapping* rig = skinMapping.Get())
        if (engine::Animator* a = rig->animator.Get()) return a;
    return mHeroModel ? mHeroModel->GetComponent<engine::Animator>() : nullptr;
}

// Replaces the hub model in a fixed order: remove the old one, make the copy, choose its intro
// animation, then dress it. The old model goes first, so an early return for a missing holder or
// template leaves the hub with no model.
void EditHeroMenu::LoadHero(CharacterPartsSave& characterSaveInfo, bool isWeaponPart, ePartType partType, int oldPart) {
    // 1.
    DestroyModel(mHeroModel);
    // The rig was part of the model just destroyed, so its reference must not outlive it.
    skinMapping.Reset();
    engine::GameObject* holder = parentFighter.Get();
    if (!holder) return;
    // 2.
    CharacterTemplatePtr model = CaptureManager::ModelTemplate(characterSaveInfo.characterMappingId());
    engine::GameObject* copy = model ? model->Instantiate(holder) : nullptr;
    if (!copy) {
        engine::Log::Error("hub: the hero model of mapping id ", characterSaveInfo.characterMappingId(), " cannot be made");
        return;
    }
    mHeroModel.Reset(copy);
    copy->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    copy->GetTransform().SetLocalScale(glm::vec3(1.0f));
    if (rotateModel) {
        // The rotation control still aims at the old model and has to be pointed at the copy
        // before it is reset.
        rotateModel->target.Reset(copy);
        rotateModel->ResetRotation();
    }
    // 3.
    GameData* data = GameData::I();
    // The animation follows the player's current character, not the build passed in, which may be
    // a different one.
    const ConfigCharacter* hero = data && data->CurrentCharacter() ? GetMappingId(*data->CurrentCharacter()) : nullptr;
    mConfigIntroAnim = IntroRecord(hero ? hero->mappingName : std::string());
    // 4.
    skinMapping.Reset(copy->GetComponent<SkinMapping>());
    // Without a rig the bare copy stays on screen, but nothing can dress it.
    if (!skinMapping) {
        engine::Log::Error("hub: the hero model ", copy->Name(), " has no parts rig");
        return;
    }
    try {
        if (mConfigIntroAnim) skinMapping->SetAnimOverrideOnUI(*mConfigIntroAnim);
        skinMapping->SetCharacterEditHero(characterSaveInfo, isWeaponPart, partType, oldPart);
    } catch (const std::exception& e) {
        // A failed dressing is logged and swallowed, so the model stays and the hub keeps running.
        engine::Log::Error("hub: the hero model cannot be dressed: ", e.what());
    }
}

void EditHeroMenu::LoadHeroNpc() {
    GameData* data = GameData::I();
    // The previous opponent is removed before the checks below, so a missing enemy leaves the
    // place empty instead of showing the last one.
    if (_objFighterNpc) engine::Engine::I().Destroy(_objFighterNpc.Get());
    _objFighterNpc.Reset();
    if (!data || !data->CurrentEnemy() || !parentNpc) return;
    CharacterPartsSave& enemy = *data->CurrentEnemy();
    CharacterTemplatePtr model = CaptureManager::ModelTemplate(enemy.characterMappingId());
    engine::GameObject* copy = model ? model->Instantiate(parentNpc.Get()) : nullptr;
    if (!copy) return;
    _objFighterNpc.Reset(copy);
    copy->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    copy->GetTransform().SetLocalScale(glm::vec3(1.0f));
    SkinMapping* rig = copy->GetComponent<SkinMapping>();
    if (!rig) return;
    try {
        rig->SetCharacter(enemy, enemy.isWeaponPart, false);
    } catch (const std::exception& e) {
        engine::Log::Error("hub: the opponent's model cannot be dressed: ", e.what());
    }
    // Part colliders are switched off on both models for the VS screen. RestoreModelAfterFight
    // turns the hero's back on; the opponent's need no restoring because that model is destroyed.
    for (const auto& collider : rig->listPartCollider) GameHelper::SetShown(collider, false);
    if (skinMapping)
        for (const auto& collider : skinMapping->listPartCollider) GameHelper::SetShown(collider, false);
    // Reached even when dressing threw, so the opponent idles in either case.
    CaptureManager::PlayIdleAnimNpc(rig);
}

void EditHeroMenu::ResetModelForFight() {
    if (rotateModel) rotateModel->ResetRotation();
    if (skinMapping)
        for (const auto& collider : skinMapping->listPartCollider) GameHelper::SetShown(collider, false);
}

void EditHeroMenu::RestoreModelAfterFight() {
    // Counterpart of ResetModelForFight. LoadFailed calls it when the hub comes back without a
    // battle.
    if (skinMapping)
        for (const auto& collider : skinMapping->listPartCollider) GameHelper::SetShown(collider, true);
}

void EditHeroMenu::DropTrialBuild() {
    if (!GlobalInfo::characterPartsSaveTrial) return;
    // Cleared before the model is checked, so the trial ends even when there is no model to dress
    // again.
    GlobalInfo::characterPartsSaveTrial = nullptr;
    // The model showed the tried parts: it wears the saved build again before the equip goes on.
    GameData* data = GameData::I();
    if (!skinMapping || !data || !data->CurrentCharacter()) return;
    CharacterPartsSave& saved = *data->CurrentCharacter();
    try {
        skinMapping->SetCharacter(saved, saved.isWeaponPart, false);
    } catch (const std::exception& e) {
        engine::Log::Error("hub: the saved build cannot be shown: ", e.what());
    }
}

// ---- idle loop -----------------------------------------------------------------------------------------------

float EditHeroMenu::IdleStart(const ConfigAnimationCharacterRecord& entry) {
    const glm::vec2 f = entry.animStartWithFrame;
    // The second number is the divisor, so a zero there, or a pair close to zero, means starting
    // at the beginning. A pair of 15 and 60 gives 0.25.
    if (glm::dot(f, f) < 1e-10f || f.y == 0.0f) return 0.0f;
    return f.x / f.y;
}

float EditHeroMenu::IdleLength(const ConfigAnimationCharacterRecord& entry) {
    return GlobalInfo::GetDurationSpeed(entry.durationStartWithFrame, entry.durationAnim, entry.speed);
}

void EditHeroMenu::PlayIdleAnim() {
    _isDoneAnimMergePart = true;
    mIndexAnim = 0;
    // RunAnimLoop leaves the animator at the last entry's speed, so it is set back to normal
    // before a restart.
    if (engine::Animator* animator = HubAnimator()) animator->SetSpeed(1.0f);
    // The running loop must end first, or two loops would drive the same animator and share
    // mIndexAnim.
    StopIdleLoop();
    _CR_PlayLoopAnim = StartCoroutine(RunAnimLoop());
}

void EditHeroMenu::StopIdleLoop() {
    if (_CR_PlayLoopAnim) StopCoroutine(_CR_PlayLoopAnim);
    // An empty handle makes a second stop harmless.
    _CR_PlayLoopAnim = {};
}

engine::Routine EditHeroMenu::RunAnimLoop() {
    // Each entry plays loopTime times in a row after its delay, and the entries cycle for ever. The waits are
    // in real time (a paused game clock does not stop the model); every wait, even of 0 s, yields a frame, so
    // a list of empty entries cannot spin.
    while (mConfigIntroAnim && !mConfigIntroAnim->listAnimInfo.empty()) {
        const auto& list = mConfigIntroAnim->listAnimInfo;
        // Wraps the index: with three entries it runs 0, 1, 2, and the 3 left by the increment
        // becomes 0. It also covers a shorter list put in place by LoadHero during a wait.
        if (mIndexAnim < 0 || mIndexAnim >= static_cast<int>(list.size())) mIndexAnim = 0;
        // Taken as a copy, because LoadHero can replace mConfigIntroAnim while this routine waits
        // and a reference would dangle.
        const ConfigAnimationCharacterRecord entry = list[static_cast<size_t>(mIndexAnim)];
        ++mIndexAnim;
        co_await engine::WaitRealSeconds(std::max(0.0f, entry.delay));
        const float start = IdleStart(entry);
        const float length = IdleLength(entry);
        // A loopTime of 0 or less plays nothing, and the entry costs only its delay.
        for (int count = 0; count < entry.loopTime; ++count) {
            // Looked up for every play, since the model may have been replaced during the last
            // wait.
            if (engine::Animator* animator = HubAnimator()) {
                animator->CrossFade(entry.nameAnimBase, entry.valueSmoothAnim, start);
                animator->SetSpeed(entry.speed);
            }
            co_await engine::WaitRealSeconds(std::max(0.0f, length));
        }
    }
}

// ---- merge lock, full set and highlights ---------------------------------------------------------------------

void EditHeroMenu::EventFadeObjWhenMergePart(bool status) {
    // True means unlocked: the list scrolls and the groups take input. False blocks both while a
    // merge runs.
    if (scrollRect) scrollRect->horizontal = status;
    for (const auto& group : arrayfillObj)
        if (engine::ui::CanvasGroup* g = group.Get()) g->blocksRaycasts = status;
}

void EditHeroMenu::EventFullPartChar(bool status, const std::function<void()>& action) {
    GameHelper::SetShown(particleFullBody, status);
    // Turning the effect off hides only the particles; a highlight already running finishes by
    // itself.
    if (!status) return;
    // A repeated event restarts the glow, so an older routine cannot hide the highlight halfway
    // through the new one.
    StopFullCharHighLight();
    cR_EnableFullCharHighLight = StartCoroutine(CR_EnableFullCharHighLight());
    // The action runs as soon as the routine has started, without waiting for the glow to end.
    if (action) action();
}

void EditHeroMenu::StopFullCharHighLight() {
    if (cR_EnableFullCharHighLight) StopCoroutine(cR_EnableFullCharHighLight);
    cR_EnableFullCharHighLight = {};
}

engine::Routine EditHeroMenu::CR_EnableFullCharHighLight() {
    if (skinMapping)
        skinMapping->ShowNotify({ePartType::Body, ePartType::Head, ePartType::R_Hand, ePartType::L_Hand, ePartType::R_Foot,
                                 ePartType::L_Foot});
    GameHelper::SetShown(highlightEffect, true);
    co_await engine::WaitSeconds(FullSetGlowSeconds);
    engine::OutlineHighlight* outline = OutlineOf(highlightEffect);
    if (outline) outline->SetOn(false);
    // The object has to stay shown until the outline has faded. A fade of 0.5 s waits 0.6 s, and
    // with no outline the wait is 0.1 s.
    co_await engine::WaitSeconds((outline ? outline->fadeOutDuration : 0.0f) + 0.1f);
    GameHelper::SetShown(highlightEffect, false);
    // The routine ends here, so its handle is dropped and a later StopFullCharHighLight has
    // nothing to stop.
    cR_EnableFullCharHighLight = {};
}

void EditHeroMenu::ShowSavedStats() {
    GameData* data = GameData::I();
    if (!holderHeroInfo || !data || !data->IsLoaded() || !data->CurrentCharacter()) return;
    // The figures come from the saved build, so parts only being tried on do not change them.
    // After rounding, 102.5 shows as 102 and 103.5 as 104.
    const CharacterPartsSave& saved = *data->CurrentCharacter();
    // Halves go to the even neighbour (the default rounding mode).
    holderHeroInfo->UpdateUI(static_cast<int>(std::nearbyint(saved.GetHp())), static_cast<int>(std::nearbyint(saved.GetDmgUI())),
                             saved.isFullPartChar());
}

void EditHeroMenu::RefreshTypeButtons() {
    auto draw = [&](const engine::Ref<engine::GameObject>& button, bool isNext) {
        if (!button) return;
        // Both buttons get the same filter index, and isNext tells each which neighbour to draw.
        if (auto* info = button->GetComponent<PartTypeMainInfo>()) info->UpdateUI(indexButtonFilter, isNext, listSpriteParts);
    };
    draw(buttonPrevious, false);
    draw(buttonNext, true);
}

int EditHeroMenu::ConverIndexPartTutorial(ePartType partType) {
    // Left and right share one index, so either hand gives 1 and either foot 2. Body and any other
    // type fall to 0.
    switch (partType) {
    case ePartType::Head: return 3;
    case ePartType::R_Hand:
    case ePartType::L_Hand: return 1;
    case ePartType::R_Foot:
    case ePartType::L_Foot: return 2;
    default: return 0;
    }
}
