// FIGHT on the hub: the game mode, the opponent of the next story level (or the pending big boss), and either
// a direct start or the VS screen with the hero's intro, its sound, the name plates and the skip button.
#include <algorithm>
#include <exception>

#include "data/record/CharacterPartsSave.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "editor/EditHeroMenu.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "fight/FightServices.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/BlockUI.h"
#include "framework/ui/CanvasManager.h"
#include "screens/debug/CheatMenu.h"
#include "services/remote/GameRemoteConfigSingleton.h"
#include "services/tracking/GameTracking.h"

namespace {


// The fraction of a clip an entry starts at: its start frame over its frame count, 0 when the pair is zero.
float StartFraction(const ConfigAnimationCharacterRecord& record, float otherwise) {
    // x is the start frame and y the frame count, so (30, 120) gives 0.25. A zero pair returns the
    // caller's fallback, and a zero count is caught separately to avoid dividing by it.
    const glm::vec2 f = record.animStartWithFrame;
    if (f.x * f.x + f.y * f.y < 1e-10f || f.y == 0.0f) return otherwise;
    return f.x / f.y;
}

// Finds the hero through the body part alone, so a build of mixed parts is named after its body.
// An unknown part or hero throws in the table and becomes null here, and the name plate is then
// left as it is.
const ConfigCharacter* HeroOfBody(const CharacterPartsSave& build) {
    const auto& table = ConfigDataManager::configCharacters;
    if (!table) return nullptr;
    try {
        return table->GetCharacterById(table->GetPartById(build.PartId(ePartType::Body)).characterId);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

// ---- FIGHT ---------------------------------------------------------------------------------------------------

void EditHeroMenu::OnButtonFight() {
    // Blocks a second press while the gift or the fight is under way; the missed action below
    // makes the button pressable again.
    if (buttonFight) buttonFight->interactable = false;
    // This flag ends a chain that is between popups, while _goToOtherMenu holds one that is still
    // waiting for the hub to settle.
    _canStopStepShowPopup = true;
    _goToOtherMenu = true;
    KFramework::AudioManager::Play(KFramework::MenuSoundIndex::CLICK);
    if (!groupOffer || !groupOffer->ActiveSelf()) {
        GetBattle();
        return;
    }
    if (buttonNoThanks) buttonNoThanks->GetGameObject()->SetActive(false);
    engine::Ref<EditHeroMenu> self(this);
    auto missed = [self] {
        if (!self) return;
        if (self->buttonFight) self->buttonFight->interactable = true;
        if (self->buttonNoThanks) self->buttonNoThanks->GetGameObject()->SetActive(true);
    };
    // Both kinds of miss restore the buttons and leave the player on the hub. Only a granted gift
    // goes on to the battle, through OnFightGiftGranted.
    OfferFightGift([self] { if (self) self->OnFightGiftGranted(); }, missed, missed);
}

// The common way into a battle, from FIGHT directly or after the gift. It ends the popup chain and
// the highlight effects, then lets LoadingPreBattle choose the opponent and the kind of start.
void EditHeroMenu::GetBattle() {
    StopStepShowPopup();
    if (GameData* data = GameData::I()) data->SetCurrentGameMode(GameMode::STORY);
    if (cR_EnableFullCharHighLight) StopCoroutine(cR_EnableFullCharHighLight);
    if (highlightEffect) highlightEffect->SetActive(false);
    if (particleFullBody) particleFullBody->SetActive(false);
    LoadingPreBattle();
    GameData* data = GameData::I();
    if (data && data->stepTutorialEditHero() == 1) {
        // The FIGHT lesson is over.
        data->SetStepTutorialEditHero(2);
        data->SetStepTutorialTrackStep(data->stepTutorialTrackStep() + 1);
        GameTracking::TrackTutorialStep();
        CloseTutorialOverlay();
    }
    GameTracking::TrackButtonClick("button_fight", Identifier);
}

// Prepares the opponent and then takes one of two routes. A forced start plays the hero's intro,
// if there is one, and loads when it ends. Otherwise the VS screen plays and its animation starts
// the loading.
void EditHeroMenu::LoadingPreBattle() {
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded()) return;
    ResetModelForFight();
    // The mode must be settled before OnFight, which looks up the difficulty by the current mode
    // to pick the opponent's scaling.
    data->SetCurrentGameMode(data->enableTrainingMode() ? GameMode::TRAINING : GameMode::STORY);
    OnFight();
    const auto& level = GlobalInfo::currentConfigShowNpc;
    // Read after OnFight, since that call sets the level. The first match, a big boss and Boss or
    // Warning levels skip the VS screen; a FullPart level does not.
    _canForceInGame = data->GetMatchCount() == 0 || GlobalInfo::canShowBigBoss ||
                      (level && (level->bossType == eBossType::Boss || level->bossType == eBossType::Warning));
    engine::Ref<EditHeroMenu> self(this);
    auto start = [self] {
        if (self) self->StartLoading();
    };
    const bool hasIntro = mConfigIntroAnim && !mConfigIntroAnim->listAnimIntroFightInfo.empty();
    if (_canForceInGame) {
        // Routines left from an earlier start are stopped, so an old one cannot start the battle
        // as well.
        if (_CR_PlayAnimCharFight) StopCoroutine(_CR_PlayAnimCharFight);
        if (_CR_PlaySoundCharFight) StopCoroutine(_CR_PlaySoundCharFight);
        if (hasIntro && HubAnimator()) {
            // The animation routine goes first because it draws the intro's index, which the sound
            // routine reads to pick the matching clip.
            _CR_PlayAnimCharFight = StartCoroutine(CR_PlayAnimCharFight(start));
            _CR_PlaySoundCharFight = StartCoroutine(CR_PlaySoundCharFight());
        } else {
            // Nothing to play before the fight: it starts on the next frame.
            _CR_PlayAnimCharFight = StartCoroutine(CRNextFrame(start));
        }
        eventAnimMenu.PlayAnimHide(nullptr, false);
    } else {
        StartCoroutine(CheckButtonSkipVS());
        if (hasIntro && !mConfigIntroAnim->listAnimIntroFightInfo.front().nameAnim.empty()) {
            if (_CR_PlayAnimCharFight) StopCoroutine(_CR_PlayAnimCharFight);
            if (_CR_PlaySoundCharFight) StopCoroutine(_CR_PlaySoundCharFight);
            // No action is passed here: the VS animation below already carries the start, and a
            // second one would load the battle twice.
            _CR_PlayAnimCharFight = StartCoroutine(CR_PlayAnimCharFight(nullptr));
            _CR_PlaySoundCharFight = StartCoroutine(CR_PlaySoundCharFight());
        }
        eventAnimMenu.PlayAnimCustom(start, false);
        // The name plates and the opponent's model come after OnFight, so they show the opponent
        // it has just set.
        UpdateHeroStats();
        LoadHeroNpc();
        if (imgVS) imgVS->SetNativeSize();
    }
    // The avatars of the last battle go; loading captures new ones. A first run keeps the preloaded ones.
    if (data->GetMatchCount() != 0 && data->stepTutorialEditHero() != 0) {
        FightServices::GameManager().SetInGameAvatar1({});
        FightServices::GameManager().SetInGameAvatar2({});
    }
}

engine::Routine EditHeroMenu::CRNextFrame(std::function<void()> action) {
    co_await engine::NextFrame();
    if (action) action();
}

void EditHeroMenu::StartLoading() {
    GameTracking::TrackPlay();
    StartCoroutine(LoadThread());
    KFramework::BlockUI::Hide();
}

// ---- the opponent --------------------------------------------------------------------------------------------

void EditHeroMenu::OnFight() {
    // Sets the level's configuration and scaling, then fills the opponent's build if a new one is
    // wanted. The build is edited in place in the game data, so the last lines mark the data as
    // changed.
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded()) return;
    if (GlobalInfo::currentBigBoss && GlobalInfo::canShowBigBoss) {
        // The boss's own data drive the fight; the story opponent is drawn anew after it.
        data->SetDataChanged(true);
        data->SetNeedRandomEnemy(true);
        GlobalInfo::currentConfigShowNpc.reset();
        GlobalInfo::scaleValueNpc.reset();
        return;
    }
    const int progress = data->GetStoryModeProgress();
    const GameRemoteConfig* remote = GameRemoteConfigSingleton::I();
    // Progress outside the remote list, or no remote configuration, leaves the fight without a
    // level. The opponent is then drawn wholly at random below.
    if (!remote || progress < 0 || progress >= static_cast<int>(remote->listConfigLevel.size())) {
        GlobalInfo::currentConfigShowNpc.reset();
        GlobalInfo::scaleValueNpc.reset();
    } else {
        // A copy: the remote configuration may replace its list while the fight runs.
        auto level = std::make_shared<const ConfigShowNpcOnMatchRecord>(remote->listConfigLevel[static_cast<size_t>(progress)]);
        GlobalInfo::currentConfigShowNpc = level;
        // This pointer shares ownership of the level copy while pointing at its scaling entry, so
        // the entry stays valid even after currentConfigShowNpc is reset.
        GlobalInfo::scaleValueNpc =
            std::shared_ptr<const ScaleValueInfo>(level, &level->ScaleFor(data->GetDifficulty(data->CurrentGameMode())));
    }
    CharacterPartsSave& enemy = *data->CurrentEnemy();
    if (CheatMenu::ApplyEnemyOverride(enemy)) return;
    // An opponent already drawn is kept until something asks for a new one, so pressing FIGHT
    // again meets the same build.
    if (!data->NeedRandomEnemy()) return;
    const auto& table = ConfigDataManager::configCharacters;
    if (!table) return;
    // A slot whose draw throws is logged and keeps the part it had, so the other slots are still
    // filled.
    auto randomPart = [&](ePartType type) {
        try {
            enemy.RandomPart(type);
        } catch (const std::exception& e) {
            engine::Log::Error("hub: no random part for the opponent's ", static_cast<int>(type), ": ", e.what());
        }
    };
    const auto& level = GlobalInfo::currentConfigShowNpc;
    if (!level) {
        for (ePartType type : {ePartType::Body, ePartType::Head, ePartType::R_Foot, ePartType::R_Hand}) randomPart(type);
    } else if (level->bossType != eBossType::None) {
        // Boss, Warning and FullPart levels: the level's hero in full.
        for (const ConfigPart& part : table->parts) {
            if (part.characterId != level->characterId) continue;
            switch (part.partType) {
            // The right hand decides whether the build carries a weapon, so its flag is copied
            // before falling through to the common assignment.
            case ePartType::R_Hand: enemy.isWeaponPart = part.isWeaponPart; [[fallthrough]];
            case ePartType::Body:
            case ePartType::Head:
            case ePartType::R_Foot: enemy.SetPartId(part.partType, part.partId); break;
            // Left hands and feet are passed over here because they are derived from the right
            // ones at the end.
            default: break;
            }
        }
    } else {
        // An ordinary level fixes only the opponent's body. The head, right hand and right foot
        // are constants at progress 0 and random after that.
        auto body = std::find_if(table->parts.begin(), table->parts.end(), [&](const ConfigPart& p) {
            return p.characterId == level->characterId && p.partType == ePartType::Body;
        });
        if (body != table->parts.end()) enemy.SetPartId(ePartType::Body, body->partId);
        else engine::Log::Warning("hub: the level's hero ", level->characterId, " has no body part; the opponent keeps its body");
        if (progress == 0) {
            enemy.SetPartId(ePartType::Head, FirstLevelHead);
            enemy.SetPartId(ePartType::R_Hand, FirstLevelRightHand);
            enemy.SetPartId(ePartType::R_Foot, FirstLevelRightFoot);
        } else {
            for (ePartType type : {ePartType::Head, ePartType::R_Hand, ePartType::R_Foot}) randomPart(type);
        }
    }
    // A left part's id is its right twin's plus one: right hand 41 gives left hand 42. This must
    // follow all the branches above, since each may change the right parts.
    enemy.SetPartId(ePartType::L_Hand, enemy.PartId(ePartType::R_Hand) + 1);
    enemy.SetPartId(ePartType::L_Foot, enemy.PartId(ePartType::R_Foot) + 1);
    data->SetNeedRandomEnemy(false);
    data->SetDataChanged(true);
}

// Turns the first match into a big boss fight by setting the two globals that OnFight and
// LoadingPreBattle read, so it has to run before FIGHT is handled. It does nothing once the battle
// tutorial has moved on or a big boss is already set.
void EditHeroMenu::CheckFightWithBigBossFirstMatch() {
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded() || data->stepTutorialBattle() != 0 || GlobalInfo::canShowBigBoss) return;
    const auto& table = ConfigDataManager::configBigBossInfo;
    const ConfigBigBossInfoRecord* boss = table ? table->GetByName(FirstMatchBigBoss) : nullptr;
    if (!boss || table->records.empty()) {
        // Without the boss the first match stays a story fight rather than a big-boss fight with no boss.
        engine::Log::Error("hub: the big-boss table has no '", FirstMatchBigBoss, "' for the first match");
        return;
    }
    GlobalInfo::canShowBigBoss = true;
    const ConfigBigBossInfoRecord& first = table->records.front();
    // The boss is put together from three sources: names, skin and title from the named row, both
    // damage values from the table's first row, and health and reward from the hub's constants.
    GlobalInfo::currentBigBoss = std::make_shared<ConfigBigBossInfoRecord>(
        boss->nameBigBoss, boss->nameLinkBigBossPrefab, FirstMatchBigBossHp, first.dmgNormal, first.dmgHard,
        FirstMatchBigBossReward, boss->nameParentPartLink, boss->matSkin, boss->titlePopup);
}

// Callers compare the returned pointers to tell whether a part change gives another hero. Two
// builds of the same hero give the same table entry, and two unknown heroes both give null, which
// also compares equal.
const ConfigCharacter* EditHeroMenu::GetMappingId(const CharacterPartsSave& partsSave) {
    const auto& table = ConfigDataManager::configCharacters;
    if (!table) return nullptr;
    try {
        return table->GetCharacterById(partsSave.characterId());
    } catch (const std::exception&) {
        return nullptr;
    }
}

// ---- the intro and the VS screen -----------------------------------------------------------------------------

engine::Routine EditHeroMenu::CR_PlayAnimCharFight(std::function<void()> action) {
    // Needs a non-empty intro list, which LoadingPreBattle checks before starting this routine.
    const auto& intros = mConfigIntroAnim->listAnimIntroFightInfo;
    const int count = static_cast<int>(intros.size());
    // The index is kept in a member for the sound routine. The clamp holds it inside the list
    // whatever the draw returns: with 3 intros it stays within 0 to 2.
    mIndexAnimIntroFight = std::clamp(engine::Random::Global().Range(0, std::max(1, count)), 0, std::max(0, count - 1));
    // The intro is copied because the routine uses it again after its waits, when a reference into
    // the list might no longer hold.
    const ConfigAnimationCharacterIntroFightRecord intro = intros[static_cast<size_t>(mIndexAnimIntroFight)];
    co_await engine::WaitSeconds(intro.delay);
    // The idle loop is stopped only after the delay, so the hero keeps moving until the intro
    // really begins.
    StopIdleLoop();
    const float start = StartFraction(intro, 0.0f);
    if (engine::Animator* animator = HubAnimator()) {
        animator->CrossFade(intro.nameAnimBase, intro.valueSmoothAnim, start);
        animator->speed = intro.speed;
    }
    co_await engine::WaitSeconds(GlobalInfo::GetDurationSpeed(intro.durationStartWithFrame, intro.durationAnim, intro.speed));
    // The hero blends back to the base pose before the action runs. The intro's start fraction
    // serves as the fallback if the base entry has none of its own.
    CrossFadeToBase(start);
    _CR_PlayAnimCharFight = {};
    if (action) action();
}

// Blends to the first entry of the animation list, which serves as the base pose. Without an
// animator or entries it does nothing, so both the intro's end and the skip can call it freely.
void EditHeroMenu::CrossFadeToBase(float otherwise) {
    engine::Animator* animator = HubAnimator();
    if (!animator || !mConfigIntroAnim || mConfigIntroAnim->listAnimInfo.empty()) return;
    const ConfigAnimationCharacterRecord& base = mConfigIntroAnim->listAnimInfo.front();
    animator->CrossFade(base.nameAnimBase, base.valueSmoothAnim, StartFraction(base, otherwise));
}

engine::Routine EditHeroMenu::CR_PlaySoundCharFight() {
    if (!soundCharFight || !mConfigIntroAnim || mConfigIntroAnim->listAnimIntroFightInfo.empty()) co_return;
    const auto& intros = mConfigIntroAnim->listAnimIntroFightInfo;
    // The saved index is clamped again, so a value left from a longer list cannot reach past the
    // end of this one.
    const auto& intro = intros[static_cast<size_t>(std::clamp(mIndexAnimIntroFight, 0, static_cast<int>(intros.size()) - 1))];
    engine::GameObject* object = soundCharFight->GetGameObject();
    // The object is switched off first so that switching it on after the delay wakes it and starts
    // the new clip.
    object->SetActive(false);
    soundCharFight->clip = intro.sound.name;
    co_await engine::WaitSeconds(intro.delayPlaySound);
    // It plays as it wakes, and stays on until the battle is shown.
    if (soundCharFight) soundCharFight->GetGameObject()->SetActive(true);
    _CR_PlaySoundCharFight = {};
}

engine::Routine EditHeroMenu::CheckButtonSkipVS() {
    // The skip button is offered only for the length of SkipVSWindow. After that it disappears and
    // input is blocked for the rest of the VS animation.
    if (buttonSkipVS) buttonSkipVS->GetGameObject()->SetActive(true);
    co_await engine::WaitSeconds(SkipVSWindow);
    if (buttonSkipVS) buttonSkipVS->GetGameObject()->SetActive(false);
    KFramework::BlockUI::Show();
}

// Cuts the VS screen short: it stops the intro and its sound, returns the hero to the base pose,
// plays the closing part of the menu animation and leaves the loading to CRSkipVS.
void EditHeroMenu::OnSkipVS() {
    _canStopStepShowPopup = true;
    KFramework::BlockUI::Show();
    if (buttonSkipVS) buttonSkipVS->GetGameObject()->SetActive(false);
    GameTracking::TrackButtonClick("button_Tap_to_skip", Identifier);
    // The intro must be stopped before the blend to the base pose, or it could wake later and
    // change the hero's animation again.
    if (_CR_PlayAnimCharFight) StopCoroutine(_CR_PlayAnimCharFight);
    _CR_PlayAnimCharFight = {};
    CrossFadeToBase(0.0f);
    if (_CR_PlaySoundCharFight) StopCoroutine(_CR_PlaySoundCharFight);
    _CR_PlaySoundCharFight = {};
    KFramework::AudioManager::Play(KFramework::MenuSoundIndex::CLICK);
    // The VS animation's own end no longer starts the battle: the skip does, once its closing has played.
    eventAnimMenu.disableActionCustom(true);
    if (eventAnimMenu.animatorMenu) eventAnimMenu.animatorMenu->PlayAt(SkipHideState, SkipHideNormalizedTime);
    StartCoroutine(CRSkipVS());
}

engine::Routine EditHeroMenu::CRSkipVS() {
    // Waits for what is left of the VS animation after the skip window, and never a negative time.
    // For example, a duration of 5 and a window of 2 give a wait of 3.
    const double wait = std::max(0.0, static_cast<double>(eventAnimMenu.durationCustom) - SkipVSWindow);
    // With the time scale at 0 a scaled wait would not advance, so real time is used and the
    // battle still loads.
    if (engine::Time::TimeScale() == 0.0) co_await engine::WaitRealSeconds(wait);
    else co_await engine::WaitSeconds(wait);
    co_await engine::NextFrame();
    GameTracking::TrackPlay();
    StartCoroutine(LoadThread());
}

void EditHeroMenu::UpdateHeroStats() {
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded()) return;
    // The name is written only when the body's hero is found; otherwise the plate keeps its text.
    if (playerInfoUI)
        if (const ConfigCharacter* hero = HeroOfBody(*data->CurrentCharacter())) playerInfoUI->SetName(hero->characterName);
    if (enemyInfoUI) {
        if (const ConfigCharacter* hero = HeroOfBody(*data->CurrentEnemy())) enemyInfoUI->SetName(hero->characterName);
        const auto& level = GlobalInfo::currentConfigShowNpc;
        // Only a Boss level gets the boss mark. A Warning level, or no level at all, turns it off.
        enemyInfoUI->ShowBoss(level && level->bossType == eBossType::Boss);
    }
}
