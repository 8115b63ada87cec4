/*
 * Dresses a pooled boss cinematic from the two fighters of the running battle and plays its
 * timeline. SetAllPart comes first: it makes both models, binds their animators to the timeline
 * outputs, swaps in the player's idle clip, picks the boss effect and leaves the timeline paused.
 * Play then starts it and tells the caller how long to wait, and EndCutScene gives the object back
 * to its pool. The models stay in playerPrefab and opponentPrefab, so a later SetAllPart on the
 * same object hands them over as the old copies.
 */
#include "skills/BaseCutSceneBoss.h"

#include <algorithm>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigBigBossInfo.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/BattleManager.h"
#include "fight/character/BaseCharacter.h"
#include "fight/rig/SkinMapping.h"
#include "skills/SkillReport.h"
#include "skills/cinematics/BaseSkillCutSceneTimeLine.h"

KF_REGISTER_COMPONENT(BaseCutSceneBoss)

namespace {

// A model copy of a fighter under a slot; its animator takes the fighter's clip overrides.
engine::GameObject* ModelOf(const BaseCharacter& fighter, engine::GameObject* slot, engine::GameObject* old) {
    engine::GameObject* copy = Cinematic::MakeModelCopy(fighter.namePrefab, slot, old);
    Cinematic::TakeClipsOf(fighter, Cinematic::FirstAnimator(copy));
    return copy;
}

// A rig on the model itself wins over one on a child. A null model gives null, so callers test
// only the result.
SkinMapping* RigOf(engine::GameObject* model) {
    if (model == nullptr) return nullptr;
    if (auto* own = model->GetComponent<SkinMapping>()) return own;
    return model->GetComponentInChildren<SkinMapping>(true);
}

} // namespace

// Runs on each enable, so an object taken from the pool again follows the sound setting as it is
// then.
void BaseCutSceneBoss::OnEnable() { CheckSound(); }

void BaseCutSceneBoss::CheckSound() {
    if (!sound) return;
    const GameData* data = GameData::I();
    sound->SetActive(data != nullptr && data->IsLoaded() && data->SoundStatus());
}

void BaseCutSceneBoss::SetAllPart() {
    BattleManager* battle = BattleManager::I();
    BaseCharacter* player = battle ? battle->PlayerCharacter.Get() : nullptr;
    BaseCharacter* boss = battle ? battle->EnemyCharacter.Get() : nullptr;
    // Both fighters are required before anything is touched; on this return the models, bindings
    // and effects stay as they were.
    if (player == nullptr || boss == nullptr) {
        engine::Log::Error("big-boss cinematic ", Name(), ": no fighters to dress it from");
        return;
    }
    engine::Animator* playerAnimator = nullptr;
    if (posPlayer) {
        playerPrefab.Reset(ModelOf(*player, posPlayer.Get(), playerPrefab.Get()));
        if (SkinMapping* rig = RigOf(playerPrefab.Get())) {
            const std::shared_ptr<CharacterPartsSave> build = GlobalInfo::GetCharacterPartsSave();
            GameData* record = GameData::I();
            // The weapon flag falls back to false when the record is not loaded or has no current
            // character.
            const bool weapon = record && record->IsLoaded() && record->CurrentCharacter() &&
                                record->CurrentCharacter()->isWeaponPart;
            if (build) rig->SetCharacter(*build, weapon, false);
        }
        playerAnimator = Cinematic::FirstAnimator(playerPrefab.Get());
    }
    opponentPrefab.Reset(ModelOf(*boss, posOpponent.Get(), opponentPrefab.Get()));
    if (SkinMapping* rig = RigOf(opponentPrefab.Get())) rig->SetSkinBigBoss();
    engine::Animator* bossAnimator = Cinematic::FirstAnimator(opponentPrefab.Get());

    engine::TimelinePlayer* director = playableDirector.Get();
    if (director) {
        if (playerAnimator) director->SetBinding(OutputPlayer, playerAnimator->GetGameObject());
        director->SetBinding(OutputEnemy, bossAnimator ? bossAnimator->GetGameObject() : nullptr);
        const std::string idle = Cinematic::IdleClipOf(player->animator.Get(), player->nameAnimIdle);
        engine::TimelineAsset& asset = director->EditableAsset();
        for (engine::TimelineTrack& track : asset.tracks) {
            if (track.type != engine::TimelineTrackType::Animation) continue;
            // Only the clip field is replaced below. The name stays "Idle_Player", so the search
            // still matches when the same object is dressed again.
            auto first = std::find_if(track.clips.begin(), track.clips.end(),
                                      [](const engine::TimelineClip& c) { return c.name == ClipIdlePlayer; });
            if (first == track.clips.end()) continue;
            if (!idle.empty()) first->clip = idle;
            else
                engine::Log::Warning("big-boss cinematic ", Name(), ": the player has no idle clip; \"", ClipIdlePlayer,
                                     "\" keeps \"", first->clip, "\"");
        }
    }
    // A reused object may still show the effect of an earlier boss, so all go off before one is
    // picked.
    for (const VFX_Data& vfx : listVFX)
        if (vfx.objVFX) vfx.objVFX->SetActive(false);
    const std::string current = GlobalInfo::currentBigBoss ? GlobalInfo::currentBigBoss->nameBigBoss : "";
    // An empty current name matches nothing, not even an entry whose own name is empty. With
    // duplicate names only the first entry is shown.
    for (const VFX_Data& vfx : listVFX)
        if (!current.empty() && vfx.nameBigBoss == current) {
            if (vfx.objVFX) vfx.objVFX->SetActive(true);
            break;
        }
    if (director) {
        // Comes after the bindings and clip swaps, so it works on the final ones; the timeline
        // then waits for Play.
        director->Rebind();
        director->Pause();
    }
    SkillReport::NoteBossCinematic(*this);
}

void BaseCutSceneBoss::EndCutScene() { ReturnToPool(); }

double BaseCutSceneBoss::Duration() const {
    const engine::TimelinePlayer* director = playableDirector.Get();
    return director ? director->Duration() : 0.0;
}

double BaseCutSceneBoss::Play(double startAt) {
    engine::TimelinePlayer* director = playableDirector.Get();
    if (director == nullptr) return 0.0;
    // The length is known once the timeline is loaded (0 before): SetTime loads it and clamps to it.
    director->Stop();
    director->SetTime(std::max(0.0, startAt));
    director->Play();
    // For an 8 second timeline, startAt 3 returns 5, startAt 10 is clamped to 8 and returns 0, and
    // startAt -2 starts at 0 and returns 8.
    return std::max(0.0, director->Duration() - director->Time());
}

void BaseCutSceneBoss::HandOverCamera() const {
    Cinematic::HandOverCamera(cameraCutScene.Get(), cameraPivotZ.Get(), posCameraRoot.Get(), roteCamera.Get());
}
