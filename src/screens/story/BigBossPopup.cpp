/*
 * Shows how far the player is from the current big boss, or offers the fight once it is ready.
 * Init looks the boss up and backs out at once when the table has no row for it; otherwise
 * UpdateUI switches between a progress view and a fight view. Fight and close share one flag, so
 * the first of them to be pressed decides how the popup ends. The fight path passes the chosen
 * boss on through GlobalInfo and then has the hub load the battle.
 */
#include "screens/story/BigBossPopup.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "editor/EditHeroMenu.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/localization/Localization.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/StartupScreen.h"
#include "screens/story/LevelMapModel.h"
#include "services/tracking/GameTracking.h"

KF_REGISTER_COMPONENT(BigBossPopup)

using namespace KFramework;

namespace {

// Null when the table is absent or the saved index falls outside it: with 3 records, 0 to 2 are
// found and -1 or 3 are not. The pointer leads into the table's own vector, so it is for short use
// and must not be kept.
const ConfigBigBossInfoRecord* CurrentBoss() {
    const auto* table = ConfigDataManager::configBigBossInfo.get();
    const int index = GameData::I()->indexBigBoss();
    if (!table || index < 0 || index >= static_cast<int>(table->records.size())) return nullptr;
    return &table->records[static_cast<size_t>(index)];
}

} // namespace

void BigBossPopup::Awake() {
    engine::Ref<BigBossPopup> self(this);
    if (buttonFight) buttonFight->onClick.AddListener([self] { if (self) self->OnFight(); });
    if (buttonClose) buttonClose->onClick.AddListener([self] { if (self) self->OnClose(); });
}

void BigBossPopup::Init(const OptionalInitParams& initParams) {
    // The launch screen only opens it to have it built.
    if (StartupScreen::isLoading) return;
    BaseUIMenu::Init(initParams);
    // Cleared on each opening, or a popup object used again after a close would ignore both of its
    // buttons.
    mLeaving = false;
    mAction = initParams && !initParams->empty() ? InitParam::Action(*initParams, 0) : UIAction{};
    if (!CurrentBoss()) {
        engine::Log::Warning("BigBossPopup: big boss ", GameData::I()->indexBigBoss(),
                             " is not in the big-boss table; the popup does not open");
        // The action is moved out before Pop and run from a local, so it needs nothing from the
        // popup afterwards and the member is already empty. Running it still matters here, because
        // whoever pushed the popup may be waiting for it to go on.
        UIAction action = std::exchange(mAction, UIAction{});
        Pop();
        if (action) action();
        return;
    }
    eventAnimator.PlayAnimShow(nullptr, true);
    UpdateUI();
}

void BigBossPopup::UpdateUI() {
    const ConfigBigBossInfoRecord* boss = CurrentBoss();
    if (!boss) return;
    const GameData& data = *GameData::I();
    if (imgBigBoss) {
        if (const SpriteData* s = ConfigBigBossInfo::FindSprite(ConfigDataManager::configBigBossInfo->listSpirteBigBossPopup,
                                                                boss->nameBigBoss))
            imgBigBoss->SetSprite(s->sprite.name);
    }
    if (textTitle) textTitle->SetTerm(boss->titlePopup);

    // The ready flag picks the view: progress background and content text while levels remain, the
    // fight button once none hold the boss back. The bar and the text below are filled only in the
    // first case.
    const BigBossProgress p = BigBossProgress::Of(data.canShowFirstBoss(), data.levelCounterBigBoss());
    if (textLevelsLeft) textLevelsLeft->SetParameterValue(GlobalInfo::nameParamXlatValue, std::to_string(p.levelsLeft));
    if (imgProgressBigBossBG) imgProgressBigBossBG->SetActive(!p.ready);
    if (textContent) textContent->GetGameObject()->SetActive(!p.ready);
    if (buttonFight) buttonFight->GetGameObject()->SetActive(p.ready);
    if (p.ready) return;
    // The fill is scaled to the bar's full width, so half of the fill gives half of BarWidth.
    if (imgProgressBigBoss)
        if (auto* rect = imgProgressBigBoss->GetRectTransform()) rect->SetWidth(p.fill * BigBossProgress::BarWidth);
    if (textContent) {
        std::string name = engine::Localization::I().GetTranslation(boss->nameBigBoss);
        // toupper takes no negative values, hence the unsigned char. It works byte by byte, so in
        // the default C locale only a to z change and the bytes of accented or non-Latin letters
        // pass through.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        textContent->SetParameterValue(GlobalInfo::nameParamXlatValue, std::to_string(p.period));
        textContent->SetParameterValue(GlobalInfo::nameParamXlatTextName, "\n" + name);
    }
}

void BigBossPopup::OnFight() {
    if (mLeaving) return;
    mLeaving = true;
    AudioManager::Play(MenuSoundIndex::CLICK);
    GameTracking::TrackButtonClick("button_fight_bigboss", Identifier);
    engine::Ref<BigBossPopup> self(this);
    eventAnimator.PlayAnimHide(
        [self] {
            if (!self) return;
            // Emptied before Pop so that the action meant for closing cannot run when a fight
            // starts.
            self->mAction = {};
            self->Pop();
            const ConfigBigBossInfoRecord* boss = CurrentBoss();
            if (!boss) return;
            // A copy of the row, so the battle's boss does not depend on the table's storage. Both
            // globals are set before LoadingPreBattle so that they are in place when loading
            // starts.
            GlobalInfo::currentBigBoss = std::make_shared<ConfigBigBossInfoRecord>(*boss);
            GlobalInfo::canShowBigBoss = true;
            EditHeroMenu* hub = EditHeroMenu::I();
            if (!hub) {
                engine::Log::Error("BigBossPopup: no hub to start the big-boss battle from");
                return;
            }
            hub->StopStepShowPopup();
            if (hub->cR_EnableFullCharHighLight) hub->StopCoroutine(hub->cR_EnableFullCharHighLight);
            if (hub->highlightEffect) hub->highlightEffect->SetActive(false);
            if (hub->particleFullBody) hub->particleFullBody->SetActive(false);
            hub->LoadingPreBattle();
        },
        true);
}

void BigBossPopup::OnClose() {
    if (mLeaving) return;
    mLeaving = true;
    AudioManager::Play(MenuSoundIndex::BACK);
    HideThenPop(eventAnimator, mAction);
}
