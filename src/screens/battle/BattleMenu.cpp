// The battle screen's operations (the class and its fight-side statics are in src/fight/BattleMenu.h).
#include "fight/BattleMenu.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigShowNpcOnMatch.h"
#include "economy/DailyRewardManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "fight/BattleManager.h"
#include "fight/FightServices.h"
#include "fight/ai/AIControl.h"
#include "fight/arena/MapInfo.h"
#include "fight/character/BaseCharacter.h"
#include "fight/character/FighterPhysicController.h"
#include "fight/character/NpcControl.h"
#include "fight/states/CharacterDeadState.h"
#include "fight/states/CharacterNormalSkillState.h"
#include "fight/states/CharacterUltimateState.h"
#include "framework/audio/AudioManager.h"
#include "framework/pool/PoolManager.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/StartupScreen.h"
#include "framework/ui/widgets/UpdatePosIndicatorArrow.h"
#include "screens/battle/InputUltimateAds.h"
#include "services/GameAds.h"
#include "services/remote/GameRemoteConfigSingleton.h"
#include "services/tracking/GameTracking.h"
#include "skills/CharacterUltimateAdsCutSceneTimeLineState.h"
#include "skills/CharacterUltimateCutSceneTimeLineState.h"

// Runs a battle from the opening of its screen to the result popup. Init readies the screen, plays
// a warning or big-boss intro if the level has one, and goes on to FirstStart, which settles
// boosters and leads to OnStartBattle. StartBattle plays the FIGHT animation and releases the
// fighters; a health bar at zero comes back as EventUpdateEndBattle, and BattleKO picks the winner
// and shows the result. The stages are coroutines that share static and member flags: mIsLive
// admits one ending per start, mIsCompleteAnim lets a routine wait for an animation, and
// canCounterTimeBattle runs the fight clock.
KF_REGISTER_COMPONENT(BattleMenu)

using KFramework::AudioManager;
using KFramework::CanvasManager;
using KFramework::MenuSoundIndex;

namespace {

// Null while there is no manager or no player fighter, so each caller tests the result. Enemy
// works the same way.
BaseCharacter* Player() {
    BattleManager* b = BattleManager::I();
    return b ? b->PlayerCharacter.Get() : nullptr;
}

BaseCharacter* Enemy() {
    BattleManager* b = BattleManager::I();
    return b ? b->EnemyCharacter.Get() : nullptr;
}

void PauseBoth(bool pause) {
    if (BaseCharacter* p = Player()) p->SetIsPause(pause);
    if (BaseCharacter* e = Enemy()) e->SetIsPause(pause);
}


// A push that must not take the fight down with it: a screen that cannot open is logged, and false returned.
bool TryPush(const std::string& identifier, const KFramework::OptionalInitParams& params = std::nullopt) {
    // Push can fail by returning null or by throwing. Both become false here, and the caller
    // chooses how the fight goes on without that screen.
    try {
        return CanvasManager::Push(identifier, params) != nullptr;
    } catch (const std::exception& e) {
        engine::Log::Error("battle screen: ", identifier, " cannot open: ", e.what());
    }
    return false;
}

// The format must take exactly one double; text beyond 63 characters is cut off.
std::string FormatNumber(double value, const char* format) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The fighter's body goes still (static, no sideways speed) or back to dynamic, and out of sight or back.
void Park(BaseCharacter* fighter, bool parked) {
    if (fighter == nullptr) return;
    if (fighter->physicHandler && fighter->physicHandler->rigidBody) {
        engine::Rigidbody2D& body = *fighter->physicHandler->rigidBody;
        // Only the sideways speed is cleared and the vertical speed kept, while the body has not
        // yet turned static.
        if (parked) body.SetVelocity({0.0f, body.Velocity().y});
        body.SetBodyType(parked ? engine::RigidbodyType2D::Static : engine::RigidbodyType2D::Dynamic);
    }
    // Scale 0 hides the fighter while its object stays active. Unparking sets the scale to 1 on
    // each axis, whatever it was before.
    fighter->Trans().SetLocalScale(glm::vec3(parked ? 0.0f : 1.0f));
}

// The map's side colliders are switched off for the big-boss cutscenes; the intro switches them on
// again when it ends. Without a map nothing happens.
void SetArenaActive(bool active) {
    BattleManager* b = BattleManager::I();
    MapInfo* map = b ? b->currentMap.Get() : nullptr;
    if (map == nullptr) return;
    if (map->leftCollider) map->leftCollider->GetGameObject()->SetActive(active);
    if (map->rightCollider) map->rightCollider->GetGameObject()->SetActive(active);
}

// Either a runtime sprite or a name will do; ShowPicture prefers the runtime sprite.
bool HasPicture(const SpriteRef& ref) { return ref.runtime != nullptr || !ref.Empty(); }

void ShowPicture(engine::ui::Image& image, const SpriteRef& ref) {
    if (ref.runtime) image.SetSprite(ref.runtime);
    else image.SetSprite(ref.name);
}

// Searches depth first below root. Root's own name is not tested, and of several objects with the
// same name the first one reached wins.
engine::GameObject* FindDeep(engine::GameObject* root, const std::string& name) {
    if (root == nullptr) return nullptr;
    for (const auto& child : root->Children()) {
        if (child->Name() == name) return child.get();
        if (engine::GameObject* found = FindDeep(child.get(), name)) return found;
    }
    return nullptr;
}

} // namespace

// ---- creation and lifecycle ----

void BattleMenu::Awake() {
    // The first screen to wake becomes the shared instance. OnDestroy clears it only if it still
    // points to that same screen.
    if (!sInstance) sInstance.Reset(this);
    // The rest must run once: a second pass would swap the hit counters back and add the pause
    // listener twice.
    if (mCreated) return;
    mCreated = true;
    engine::Ref<BattleMenu> self(this);
    if (buttonPause) buttonPause->onClick.AddListener([self] { if (self) self->OnPause(); });
    // Each panel counts the hits its own fighter takes; after the swap that count shows beside the fighter who
    // lands them.
    if (areaInfoP1 && areaInfoP2) {
        std::swap(areaInfoP1->canvasAreaTotalHits, areaInfoP2->canvasAreaTotalHits);
        std::swap(areaInfoP1->textTotalHit, areaInfoP2->textTotalHit);
    }
    if (debugArea) {
        engine::Engine::I().Destroy(debugArea.Get());
        debugArea.Reset();
    }
    DisableSettingObject();
}

void BattleMenu::OnDestroy() {
    if (sInstance.Get() == this) sInstance.Reset();
}

void BattleMenu::Listen() {
    // The two listeners are added and removed together, so mStartListener stands for both, with 0
    // meaning not listening. Init and OnEnable can both get here; this test prevents a second
    // pair, which would start and end each fight twice.
    if (mStartListener != 0) return;
    engine::Ref<BattleMenu> self(this);
    mStartListener = EventUpdateStartBattle.Add([self] { if (self) self->OnStartBattle(); });
    mEndListener = EventUpdateEndBattle.Add([self] { if (self) self->OnEndBattle(); });
}

void BattleMenu::OnEnable() {
    if (RunsFight()) Listen();
}

void BattleMenu::OnDisable() {
    // A screen that isn't listening has nothing to undo and leaves the banner alone.
    if (mStartListener == 0) return;
    EventUpdateStartBattle.Remove(mStartListener);
    EventUpdateEndBattle.Remove(mEndListener);
    // Back to 0, so that the next OnEnable can listen again.
    mStartListener = mEndListener = 0;
    GameAds::ShowBannerAds(false, 0);
}

void BattleMenu::Update() {
    if (!RunsFight()) return;
    // StartBattle sets this flag after the FIGHT animation; a pause request, a full-mana ad and
    // the knock-out clear it.
    if (canCounterTimeBattle) {
        counterTimeBattle += static_cast<float>(engine::Time::DeltaTime());
        if (textCounterTimeBattle) textCounterTimeBattle->SetText("Time: " + FormatNumber(counterTimeBattle, "%.2f"));
    }
    // P and the pad's Start press the pause button; Escape does nothing in a fight.
    if (engine::Input::GetButtonDown("PAUSE") && buttonPause && buttonPause->GetGameObject()->ActiveInHierarchy() &&
        buttonPause->IsInteractable())
        OnPause();
}

bool BattleMenu::ReceiveMessage(const std::string& name) {
    // One message is understood; the result tells the sender whether the name was taken.
    if (name != "OnCompleteAnim") return false;
    OnCompleteAnim();
    return true;
}

void BattleMenu::StopRoutine(engine::RoutineHandle& handle) {
    if (handle) StopCoroutine(handle);
    // The handle is emptied even when nothing ran, so callers can stop and reuse it without a
    // test.
    handle = {};
}

// ---- opening ----

bool BattleMenu::IsTutorialFightNow() const {
    GameData* data = GameData::I();
    // Without game data no fight counts as a tutorial.
    if (data == nullptr) return false;
    return IsTutorialFight(data->stepTutorialBattle(), data->GetStoryModeProgress(), GlobalInfo::canShowBigBoss);
}

void BattleMenu::SetTouchLocked(bool locked, bool joystickToo) {
    for (const auto& button : touchButtonRigs)
        if (button) button->SetLocked(locked);
    if (joystickToo && touchDynamicJoyRigs) touchDynamicJoyRigs->SetLocked(locked);
}

void BattleMenu::SetTouchDisableFlag(bool on) {
    for (const auto& button : touchButtonRigs)
        if (button) button->disableWhenTouchInactive = on;
    if (touchDynamicJoyRigs) touchDynamicJoyRigs->disableWhenTouchInactive = on;
}

void BattleMenu::Init(const KFramework::OptionalInitParams& initParams) {
    // Hidden until StartBattle shows it after the FIGHT animation.
    if (buttonPause) buttonPause->GetGameObject()->SetActive(false);
    // While the start-up screen is loading nothing below runs: no listeners, no opening, no match
    // counted.
    if (KFramework::StartupScreen::isLoading) return;
    BaseUIMenu::Init(initParams);
    // The stack names the screen after it is enabled the first time: listen from the first opening.
    Listen();
    // Marks a fresh opening. StartBattle fades the panels and input in once and clears the flag,
    // so a later start in the same battle skips the fades.
    canPlayAnimFadeUI = true;
    mResultShown = false;
    // The buttons go to the first panel, which UpdateUI binds to the player, so they follow the
    // player's mana.
    if (areaInfoP1 && BattleManager::I() && !inputButtonRigs.empty()) areaInfoP1->SetData(inputButtonRigs);
    if (eventAnimPopup.canvasHolder) eventAnimPopup.canvasHolder->SetAlpha(0.0f);
    DisableSettingObject();
    // Double damage from an earlier fight must not carry over; StartBattle turns it on again after
    // its delay.
    GlobalInfo::canMultipDame = false;

    GameData* data = GameData::I();
    const bool tutorial = IsTutorialFightNow();
    // In a tutorial fight the input rig comes last among its siblings and so lies above them;
    // otherwise it comes first and lies beneath.
    if (inputRig) {
        if (tutorial) inputRig->GetGameObject()->SetAsLastSibling();
        else inputRig->GetGameObject()->SetAsFirstSibling();
    }
    if (tutorial && data && data->stepTutorialBattle() == 1)
        if (auto* ads = dynamic_cast<InputUltimateAds*>(inputButtonRigUltimateAds.Get()); ads && ads->imgAds)
            ads->imgAds->SetActive(false);
    // Called in both cases, so an ordinary fight also clears a lock left by an earlier tutorial.
    SetTouchLocked(tutorial, true);

    engine::Ref<BattleMenu> self(this);
    // The common continuation of each opening: it runs after the warning or the intro, or at once
    // when neither plays.
    auto action = [self] {
        if (!self) return;
        self->FirstStart();
        self->UpdateUI();
    };
    const auto& level = GlobalInfo::currentConfigShowNpc;
    StopRoutine(mCrWarning);
    // At most one opening plays. The level's boss type is tested first, so a Boss or Warning level
    // shows its warning even when the big-boss flag is set.
    if (level && level->bossType == eBossType::Boss) {
        mCrWarning = StartCoroutine(PlayAnimWarningBossUI(action, AnimBossWarning));
    } else if (level && level->bossType == eBossType::Warning) {
        mCrWarning = StartCoroutine(PlayAnimWarningBossUI(action, AnimWarning));
    } else if (GlobalInfo::canShowBigBoss) {
        StopRoutine(cR_PlayCutSceneIntroBigBoss);
        cR_PlayCutSceneIntroBigBoss = StartCoroutine(CR_PlayCutSceneIntroBigBoss(action));
    } else {
        action();
    }

    // The ultimate paid for with an ad needs both the tutorial step and the story progress above
    // 0. The touch button and the input button follow the same flag.
    const bool adsButton = data && data->stepTutorialBattle() > 0 && data->GetStoryModeProgress() > 0;
    for (const auto& button : touchButtonRigs)
        if (button && button->buttonName == "ULTIMATE_ADS") button->SetShown(adsButton);
    if (inputButtonRigUltimateAds) inputButtonRigUltimateAds->GetGameObject()->SetActive(adsButton);

    // Counted once per opening; a restart through OnStartBattle adds no match.
    if (data) data->AddMatchCount();
    counterTimeBattle = 0.0f;
    if (textCounterTimeBattle) textCounterTimeBattle->SetText("Time: 0");
    GameTracking::TrackLoseAndWinBattleWithValueNpc();
    GameRemoteConfig* remote = GameRemoteConfigSingleton::I();
    // No remote config means no banner.
    const bool banner = remote ? remote->canShowBannerInBattle : false;
    GameAds::ShowBannerAds(banner, banner ? 1 : 0);
}

void BattleMenu::UpdateUI() {
    BaseCharacter* player = Player();
    BaseCharacter* enemy = Enemy();
    if (areaInfoP1 && player) areaInfoP1->UpdateUI(player);
    if (areaInfoP2 && enemy) areaInfoP2->UpdateUI(enemy);
    // The link back lets each fighter reach its own panel.
    if (player) player->battleInfo = areaInfoP1;
    if (enemy) enemy->battleInfo = areaInfoP2;
    for (const auto& image : {imgX2, imgFIGHT, imgKO, imgTextLevelBoss, imgTextWarning})
        if (image) image->SetNativeSize();
}

// Runs at creation and at each opening, so banners and double-damage effects of the last fight are
// gone before the next one.
void BattleMenu::DisableSettingObject() {
    if (FIGHT_Anim) FIGHT_Anim->SetActive(false);
    if (KO_Anim) KO_Anim->SetActive(false);
    if (areaBossUI) areaBossUI->SetActive(false);
    if (X2DamgeObj) X2DamgeObj->SetActive(false);
    for (const auto& panel : {areaInfoP1, areaInfoP2})
        if (panel && panel->effectX2Damage) panel->effectX2Damage->SetActive(false);
    if (inputRig) inputRig->Hide(true);
}

// The wait takes place even when areaBossUI is missing, and action runs either way, since the rest
// of the opening depends on it.
engine::Routine BattleMenu::PlayAnimWarningBossUI(std::function<void()> action, std::string nameAnim) {
    GameData* data = GameData::I();
    if (soundWarningBoss) soundWarningBoss->SetActive(data && data->SoundStatus());
    if (areaBossUI) {
        areaBossUI->SetActive(true);
        if (auto* animator = areaBossUI->GetComponent<engine::Animator>()) animator->Play(nameAnim, true);
    }
    co_await engine::WaitSeconds(WarningSeconds);
    if (areaBossUI) areaBossUI->SetActive(false);
    if (action) action();
}

// Parks both fighters, plays the boss's intro, puts them back and then calls action. At tutorial
// step 0 the player's walk-in comes between.
engine::Routine BattleMenu::CR_PlayCutSceneIntroBigBoss(std::function<void()> action) {
    BaseCharacter* player = Player();
    BaseCharacter* enemy = Enemy();
    SetArenaActive(false);
    Park(player, true);
    Park(enemy, true);
    if (enemy && enemy->nullState) enemy->ChangeState(enemy->nullState.get(), true);
    // The intro comes from the boss's pool, built at load; a repeat starts it late and waits that much less.
    engine::Ref<BaseCutSceneBoss> intro;
    if (enemy && enemy->baseCutSceneBossIntro)
        if (KFramework::PoolManager* pools = KFramework::PoolManager::I())
            intro.Reset(dynamic_cast<BaseCutSceneBoss*>(
                pools->SpawnObject(enemy->CharacterId, enemy->baseCutSceneBossIntro->namePoolObject)));
    {
        GameData* data = GameData::I();
        // The full intro plays while its flag is set, or when there is no game data; otherwise
        // Play starts IntroSkipSeconds in. The flag is cleared further down, once the intro has
        // been shown.
        const bool full = data == nullptr || data->canShowFullIntroBigBoss();
        // Without an intro object the wait is 0 and the opening simply goes on.
        const double wait = intro ? intro->Play(full ? 0.0 : IntroSkipSeconds) : 0.0;
        co_await engine::WaitSeconds(wait);
    }
    if (intro) {
        intro->HandOverCamera();
        intro->EndCutScene();
    }
    // Asked for again because these are raw pointers: a fighter may have been replaced or
    // destroyed during the wait.
    player = Player();
    enemy = Enemy();
    if (enemy && enemy->idleState) enemy->ChangeState(enemy->idleState.get(), true);
    SetArenaActive(true);
    Park(player, false);
    Park(enemy, false);
    for (BaseCharacter* f : {player, enemy})
        if (f) f->UpdateFacingEnemy();
    GameData* data = GameData::I();
    if (data && data->canShowFullIntroBigBoss()) data->SetCanShowFullIntroBigBoss(false);
    // Any step other than 0, or no game data, skips the walk-in.
    if (!data || data->stepTutorialBattle() != 0) {
        if (action) action();
        co_return;
    }
    // The very first fight: the player walks in from the side before anything starts.
    co_await engine::WaitSeconds(1.0);
    player = Player();
    enemy = Enemy();
    for (BaseCharacter* f : {player, enemy}) {
        if (f == nullptr) continue;
        if (f->physicHandler && f->bodyCollider) f->physicHandler->CheckGround(*f->bodyCollider);
        f->UpdateFacingEnemy();
    }
    if (player && player->moveForwardState) {
        player->ChangeState(player->moveForwardState.get(), true);
        // At most 10 s: a walk that a wall stops must not hold the fight for good.
        for (int frame = 0; frame < 600 && Player() && Player()->Trans().Position().x <= 0.2f; ++frame) {
            // The walk is driven from here, one step a frame, until the player is past x = 0.2.
            // Player() is asked anew each time, so the loop also ends if the fighter disappears.
            // The limit of 600 frames makes 10 seconds at 60 frames a second.
            if (BasicState* state = Player()->currentState) state->FixedExcuseState();
            co_await engine::NextFrame();
        }
        if (Player() && Player()->idleState) Player()->ChangeState(Player()->idleState.get(), true);
    }
    if (action) action();
}

// ---- boosters and avatars ----

void BattleMenu::FirstStart() {
    // A repeated start drops the former run, including its wait for the avatars.
    StopRoutine(mCrFirstStart);
    mCrFirstStart = StartCoroutine(CR_FirstStart());
}

engine::Routine BattleMenu::CR_FirstStart() {
    GameData* data = GameData::I();
    // Before tutorial step 1 there is no booster popup: the player's stats are updated and the
    // battle starts directly.
    if (!data || data->stepTutorialBattle() < 1) {
        if (BaseCharacter* player = Player()) player->UpdateBoosterStat();
        OnStartBattle();
    } else {
        // Emptied before the popup, as the callback below only appends; boosters of the last fight
        // would otherwise still be listed.
        listBoosterType.clear();
        co_await engine::WaitSeconds(0.25);
        engine::Ref<BattleMenu> self(this);
        // Given to the popup, or called here if the popup cannot open. It lists the active
        // boosters, then updates the player's stats, and only then starts the battle.
        KFramework::UIAction done = [self] {
            if (!self) return;
            DailyRewardManager* daily = DailyRewardManager::I();
            for (int type = 0; type < DailyRewardManager::BoosterKinds; ++type) {
                const bool on = daily && daily->GetStatusBooster(type);
                if (on) listBoosterType.push_back(static_cast<BoosterType>(type));
                // Kinds that are off are tracked too, with 0.
                GameTracking::TrackUseBooster(static_cast<BoosterType>(type), on ? 1 : 0);
            }
            if (BaseCharacter* player = Player()) player->UpdateBoosterStat();
            self->OnStartBattle();
        };
        // Without its popup the fight still starts, with the boosters already on.
        if (!TryPush(GlobalInfo::UIBoosterPopup, KFramework::InitParams{done})) done();
    }
    // The avatars may be ready later than the fight. Waiting here doesn't hold the fight up,
    // because OnStartBattle runs StartBattle as a coroutine of its own.
    co_await engine::WaitUntil([] {
        IFightGameManager& gm = FightServices::GameManager();
        return HasPicture(gm.InGameAvatar1()) && HasPicture(gm.InGameAvatar2());
    });
    IFightGameManager& gm = FightServices::GameManager();
    if (imgMaskNpc) imgMaskNpc->SetActive(!GlobalInfo::canShowBigBoss);
    if (arrayImgAvatar.size() >= 2) {
        if (arrayImgAvatar[0]) ShowPicture(*arrayImgAvatar[0], gm.InGameAvatar1());
        if (arrayImgAvatar[1]) {
            ShowPicture(*arrayImgAvatar[1], gm.InGameAvatar2());
            engine::Transform& t = arrayImgAvatar[1]->GetTransform();
            glm::vec3 scale = t.LocalScale();
            // The sign of the X scale mirrors the picture for a big boss. Taking the absolute
            // value first makes the result independent of the last fight: -1 becomes 1 again for
            // an ordinary enemy.
            scale.x = GlobalInfo::canShowBigBoss ? -std::abs(scale.x) : std::abs(scale.x);
            t.SetLocalScale(scale);
        }
    }
}

// ---- the fight's start ----

void BattleMenu::OnStartBattle() {
    // A start can come from the event as well as from FirstStart. Stopping the former run also
    // stops its pending double-damage timer, which would otherwise go off too early in the new
    // fight.
    StopRoutine(mCrStartBattle);
    mCrStartBattle = StartCoroutine(StartBattle());
    GameData* data = GameData::I();
    if (player1Info && data && data->CurrentCharacter())
        player1Info->SetText("Hp: " + FormatNumber(data->CurrentCharacter()->GetHp(), "%g") + "\nDmg: " +
                             FormatNumber(data->CurrentCharacter()->GetDmg(), "%g"));
    if (player2Info && data && data->CurrentEnemy()) {
        BaseCharacter* enemy = Enemy();
        int ai = 0;
        // The difficulty only feeds the info text, so a lookup that throws leaves 0 and the start
        // goes on.
        try {
            ai = GlobalInfo::canShowBigBoss ? static_cast<int>(data->GetDifficulty(GameMode::STORY))
                                            : (GlobalInfo::currentConfigShowNpc ? GlobalInfo::currentConfigShowNpc->indexAI : 0);
        } catch (const std::exception&) {
        }
        player2Info->SetText("Hp: " + std::to_string(enemy ? enemy->maxHP : 0) + "\nDmg: " +
                             FormatNumber(data->CurrentEnemy()->GetDmg(), "%g") + "\nAI: " + std::to_string(ai));
    }
}

// The order matters: fighters are held still, the FIGHT animation plays to its end, then clock and
// fighters are released together. After that comes either the lesson overlay or the enemy's AI
// followed by the double-damage timer.
engine::Routine BattleMenu::StartBattle() {
    if (canPlayAnimFadeUI && inputRig) {
        inputRig->GetGameObject()->SetActive(true);
        inputRig->Hide(true);
    }
    mIsCompleteAnim = false;
    BaseCharacter* player = Player();
    BaseCharacter* enemy = Enemy();
    // Two fighters with the same CharacterId are hard to tell apart, so each shows its arrow, tied
    // to its hips object. A big boss never counts as such a match.
    const bool mirror = player && enemy && player->CharacterId == enemy->CharacterId && !enemy->isBigBoss;
    for (BaseCharacter* f : {player, enemy}) {
        if (f == nullptr || !f->IndicatorArrow) continue;
        f->IndicatorArrow->GetGameObject()->SetActive(mirror);
        if (mirror)
            if (engine::GameObject* hips = FindDeep(f->GetGameObject(), "Character1_Hips"))
                f->IndicatorArrow->Target = engine::Ref<engine::GameObject>(hips);
    }
    // From here on OnEndBattle accepts an ending, although the fighters are still paused.
    mIsLive = true;
    if (canPlayAnimFadeUI) {
        eventAnimPopup.durationHide = 0.5f;
        eventAnimPopup.PlayAnimHide(nullptr, true);
    }
    PauseBoth(true);
    co_await engine::WaitSeconds(0.5);

    // Cleared just before the animation starts; a completion that arrived earlier would end the
    // wait below at once.
    mIsCompleteAnim = false;
    if (FIGHT_Anim) FIGHT_Anim->SetActive(true);
    KFramework::AudioManager::Play(MenuSoundIndex::FIGHT);
    if (canPlayAnimFadeUI) {
        eventAnimPopup.durationShow = 0.5f;
        eventAnimPopup.PlayAnimShow(nullptr, true);
        if (inputRig) inputRig->Show(false);
        canPlayAnimFadeUI = false;
    }
    co_await engine::WaitUntil([this] { return mIsCompleteAnim; });

    if (FIGHT_Anim) FIGHT_Anim->SetActive(false);
    canCounterTimeBattle = true;
    if (buttonPause) buttonPause->GetGameObject()->SetActive(true);
    PauseBoth(false);

    const bool tutorial = IsTutorialFightNow();
    SetTouchDisableFlag(!tutorial);
    if (tutorial) {
        if (buttonPause) buttonPause->GetGameObject()->SetActive(false);
        if (inputRig) inputRig->Show(true);
        // A revive opens a fresh tutorial, never a second one.
        if (CanvasManager::IsSpecificUIShown(GlobalInfo::UITutorialBattleMenu)) CanvasManager::Pop(GlobalInfo::UITutorialBattleMenu);
        // With the overlay open this routine is done: it neither starts the enemy's AI nor arms
        // double damage for a tutorial fight.
        if (TryPush(GlobalInfo::UITutorialBattleMenu)) co_return;
        // Without the lesson overlay the fight goes on as an ordinary one.
        SetTouchLocked(false, true);
        if (buttonPause) buttonPause->GetGameObject()->SetActive(true);
    }

    enemy = Enemy();
    if (enemy && !enemy->isBigBoss)
        if (auto* npc = dynamic_cast<NpcControl*>(enemy); npc && npc->aiControl) {
            // A task left over from before is stopped first, so the AI begins its thinking from
            // idle with nothing else running.
            npc->aiControl->ForceStopTask();
            npc->aiControl->IdleStateThinking(false);
        }
    GameData* data = GameData::I();
    // Training mode ends here and never gets double damage from this routine.
    if (data && data->enableTrainingMode()) co_return;

    co_await engine::WaitSeconds(X2DamageAfterSeconds);
    co_await engine::NextFrame();
    // The fight may have ended during the wait, or double damage may already be on, so both are
    // tested again.
    if (GlobalInfo::canMultipDame || !mIsLive) co_return;
    // Set before the event is raised, so listeners already find double damage on.
    GlobalInfo::canMultipDame = true;
    if (X2DamgeObj) X2DamgeObj->SetActive(true);
    EventUpdateX2Damge.Invoke();
    for (const auto& panel : {areaInfoP1, areaInfoP2})
        if (panel && panel->effectX2Damage) panel->effectX2Damage->SetActive(true);
}

// The FIGHT and the KO animation share this flag; each routine clears it before it starts its own
// animation.
void BattleMenu::OnCompleteAnim() { mIsCompleteAnim = true; }

// ---- the knock-out ----

void BattleMenu::OnEndBattle() {
    // Both fighters can reach zero in the same frame and each raises the event; the first call
    // takes the fight out of play and the second stops here.
    if (!mIsLive) return;
    mIsLive = false;
    // A pause asked for and not yet open is dropped: the fight is ending.
    StopRoutine(mCrPause);
    mPausePending = false;
    StopRoutine(mCrBattleKO);
    mCrBattleKO = StartCoroutine(BattleKO());
}

engine::Routine BattleMenu::BattleKO() {
    // A lesson still running ends with the fight (its phase comes again in the next tutorial fight).
    if (CanvasManager::IsSpecificUIShown(GlobalInfo::UITutorialBattleMenu)) CanvasManager::Pop(GlobalInfo::UITutorialBattleMenu);
    if (X2DamgeObj) X2DamgeObj->SetActive(false);
    if (buttonPause) buttonPause->GetGameObject()->SetActive(false);
    // The winner is read once every blow of this frame has landed: both at 0 in one frame is the player's win.
    co_await engine::EndOfFrame();
    BaseCharacter* enemy = Enemy();
    const bool enemyDead = enemy && enemy->isDead();
    // Held as Refs because several waits lie between this choice and the last use; each later use
    // tests them again.
    engine::Ref<BaseCharacter> winner(enemyDead ? Player() : enemy);
    engine::Ref<BaseCharacter> loser(enemyDead ? enemy : Player());
    // The winner's running skill plays to its end first.
    std::function<bool()> skillEnded;
    if (BaseCharacter* w = winner.Get()) {
        // These four skill states have an endSkill flag to wait for. In any other state skillEnded
        // stays empty and the wait is skipped. Each test also gives true when the winner is gone,
        // so the knock-out cannot hang on a missing fighter.
        switch (w->stateID()) {
        case StateID::UltimateStateID:
            if (w->ultimateState) skillEnded = [winner] { return !winner || winner->ultimateState->endSkill; };
            break;
        case StateID::UltimateCutSceneTimeLineStateID:
            if (w->ultimateCutSceneTimeLineState)
                skillEnded = [winner] { return !winner || winner->ultimateCutSceneTimeLineState->endSkill; };
            break;
        case StateID::UltimateAdsCutSceneTimeLineStateID:
            if (w->ultimateAdsCutSceneTimeLineState)
                skillEnded = [winner] { return !winner || winner->ultimateAdsCutSceneTimeLineState->endSkill; };
            break;
        case StateID::NormalSkillStateID:
            if (w->normalSkillState) skillEnded = [winner] { return !winner || winner->normalSkillState->endSkill; };
            break;
        default:
            break;
        }
    }
    if (skillEnded) co_await engine::WaitUntil(skillEnded);
    co_await engine::NextFrame();

    PauseBoth(true);
    // Only a beaten big boss gets the death cutscene. In all other cases, a big boss that wins
    // included, the loser goes to its dead state and the winner to idle.
    if (GlobalInfo::canShowBigBoss && enemyDead) {
        bool deathDone = false;
        bool* done = &deathDone;
        StartCoroutine(CR_PlayCutSceneDeathBigBoss([done] { *done = true; }));
        co_await engine::WaitUntil([done] { return *done; });
    } else {
        if (BaseCharacter* l = loser.Get(); l && l->deadState) l->ChangeState(l->deadState.get(), true);
        if (BaseCharacter* w = winner.Get(); w && w->idleState) w->ChangeState(w->idleState.get(), true);
    }

    mIsCompleteAnim = false;
    if (KO_Anim) KO_Anim->SetActive(true);
    KFramework::AudioManager::Play(MenuSoundIndex::KO);
    eventAnimPopup.PlayAnimHide(nullptr, true);
    if (inputRig) inputRig->Hide(false);
    // A time scale left over from the last blow ends here, before the result screens open.
    engine::Time::SetTimeScale(1.0);
    // The clock is stopped here and not at the final blow, after the wait for the winner's skill
    // and the death scene.
    canCounterTimeBattle = false;
    co_await engine::WaitUntil([this] { return mIsCompleteAnim; });

    if (KO_Anim) KO_Anim->SetActive(false);
    if (buttonPause) buttonPause->GetGameObject()->SetActive(true);
    const bool isWin = enemyDead;
    GameData* data = GameData::I();
    // After a win over the big boss during its event the level map comes first and receives the
    // result menu as its callback. If the map cannot open, the result is shown directly.
    if (GlobalInfo::canShowBigBoss && enemyDead && data && data->enableEventBigBoss()) {
        // Set already now, because ShowResultMenu, which also sets it, may run only after the map.
        mResultShown = true;
        engine::Ref<BattleMenu> self(this);
        KFramework::UIAction then = [self, isWin] { if (self) self->ShowResultMenu(isWin); };
        if (!TryPush(GlobalInfo::UILevelMapPopup, KFramework::InitParams{then})) ShowResultMenu(isWin);
    } else {
        ShowResultMenu(isWin);
    }
    // The routine is at its end; an empty handle keeps the next OnEndBattle from stopping
    // something already finished.
    mCrBattleKO = {};
}

// Unlike the intro, this puts nothing back afterwards: the fighters stay parked and the side
// colliders off. BattleKO waits for action, so it is called even when no cutscene could be had and
// the wait is 0.
engine::Routine BattleMenu::CR_PlayCutSceneDeathBigBoss(std::function<void()> action) {
    BaseCharacter* player = Player();
    BaseCharacter* enemy = Enemy();
    SetArenaActive(false);
    Park(player, true);
    Park(enemy, true);
    if (enemy && enemy->baseCutSceneBossDead)
        if (KFramework::PoolManager* pools = KFramework::PoolManager::I())
            baseCutSceneBossDeath.Reset(dynamic_cast<BaseCutSceneBoss*>(
                pools->SpawnObject(enemy->CharacterId, enemy->baseCutSceneBossDead->namePoolObject)));
    // Kept until the player leaves the battle, which returns it.
    const double wait = baseCutSceneBossDeath ? baseCutSceneBossDeath->Play(0.0) : 0.0;
    co_await engine::WaitSeconds(wait);
    if (action) action();
}

// Reached directly from BattleKO or through the level map's callback.
void BattleMenu::ShowResultMenu(bool isWin) {
    mResultShown = true;
    TryPush(isWin ? GlobalInfo::UIWinPopup : GlobalInfo::UILosePopup);
}

// ---- pause ----

void BattleMenu::OnPause() {
    // One request at a time: taps while one waits or while the popup is up are ignored.
    if (mPausePending || CanvasManager::IsSpecificUIShown(GlobalInfo::UIPausePopup)) return;
    KFramework::AudioManager::Play(MenuSoundIndex::CLICK);
    // The clock stops with the tap, although the popup may open only some frames later.
    canCounterTimeBattle = false;
    mPausePending = true;
    engine::Ref<BattleMenu> self(this);
    // Never inside a hit freeze: the time scale must be back at 1, twice a frame apart.
    mCrPause = StartCoroutine(GlobalInfo::CR_DelayCheckTimeScale([self] {
        if (!self) return;
        // Cleared before the push; once the popup is up, the test for a shown popup blocks further
        // taps instead.
        self->mPausePending = false;
        self->mCrPause = {};
        // Without a popup there is nothing to resume from, so the clock is set going again here.
        if (!TryPush(GlobalInfo::UIPausePopup)) canCounterTimeBattle = true;
    }));
}
