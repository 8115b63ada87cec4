// The part showcase on the hub model, the idle loop, the stats panel, the model view (turning and part taps),
// the part-type buttons and the hub's content checks.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "HubTestEnv.h"
#include "data/tables/ConfigDataManager.h"
#include "editor/AnimPartInfo.h"
#include "editor/HubValidator.h"
#include "editor/PartTypeMainInfo.h"
#include "editor/TutorialEditHeroMenu.h"
#include "engine/core/Time.h"
#include "engine/physics/PickableBox.h"
#include "engine/render/OutlineHighlight.h"
#include "engine/ui/RectTransform.h"
#include "fight/rig/FighterPuppet.h"
#include "support/CaseNames.h"

using namespace hubtest;

namespace {

using kftest::operator<<;

// The time goes into durationEvent, which the driver reads as the moment the event falls due,
// counted from the start of the showcase, and not as a length. An event made with 0.5f fires at
// the first free check where the clock has reached 0.5.
EventAnimPartConfig Event(EventAnimPart kind, float at) {
    EventAnimPartConfig e;
    e.eventAnimPart = kind;
    e.durationEvent = at;
    return e;
}

// ---- the showcase driver on its own (no hub) -----------------------------------------------------------------

class ShowcaseDriverTest : public kftest::GameTestEnv {
protected:
    // The base set-up has to run first, since the showcase object is created in the environment it
    // prepares. The driver is then exercised without a hub: the tests call CheckEventAction by
    // hand and no engine frame moves the clock.
    void SetUp() override {
        GameTestEnv::SetUp();
        show = engine::GameObject::Create("Showcase")->AddComponent<AnimPartInfo>();
        // One set-up per part type, found by the type: these tests fill entry 1 for the Head part
        // and entry 0 for a Body part. Entries left as they are have no events.
        show->arrayPartInfo.resize(6);
        part = std::make_shared<ConfigPart>();
        part->partId = 7;
        part->partType = ePartType::Head;
        releases = std::make_shared<int>(0);
        // The handler holds its own copy of the shared pointer, so the counter stays alive for as
        // long as the handler does, even past the fixture. Only a status of true counts, because
        // that is the release; the false that locks is ignored.
        EditHeroMenu::eventFadeObjWhenMergePart.Add([r = releases](bool status) {
            if (status) ++*r;
        });
    }
    // The index of the next event after each check, the clock moving `step` between checks.
    std::vector<int> Checks(int count, double step) {
        // The loop also stops once the showcase has ended, so the result can be shorter than
        // count, and its length tells at which check the end came. The clock moves after each
        // check, which puts the first check at the time the showcase starts from.
        std::vector<int> seen;
        for (int i = 0; i < count && show->mCanPlayAnim; ++i) {
            show->CheckEventAction();
            // The index is read after the check, so a value one higher than the last one means
            // that this check fired an event.
            seen.push_back(show->mIndexAction);
            show->mRunDeltaTime += step;
        }
        return seen;
    }
    AnimPartInfo* show = nullptr;
    std::shared_ptr<ConfigPart> part;
    std::shared_ptr<int> releases;
};

TEST_F(ShowcaseDriverTest, EventsDueTogetherFireOnConsecutiveChecksAndAnEventAtZeroAtTheFirst) {
    // The part is a Head, so its events go into entry 1. At 0 the first event fires (index 1), at
    // 0.25 nothing is due (1), at 0.5 the second fires (2), and the third, due at the same moment,
    // has to wait for the check at 0.75 (3). That was the last one, so the showcase ends after
    // four of the six checks.
    show->arrayPartInfo[1].arrayEventAnimPartConfig = {Event(EventAnimPart::eventPlaySound, 0.0f),
                                                       Event(EventAnimPart::eventPlaySound, 0.5f),
                                                       Event(EventAnimPart::eventPlaySound, 0.5f)};
    show->PlayAnim(part);
    // Starting a showcase must not release the lock; the count may rise only when the events have
    // run out.
    EXPECT_EQ(*releases, 0);
    // Checks at 0, 0.25, 0.5, 0.75: one event at most per check.
    EXPECT_EQ(Checks(6, 0.25), (std::vector<int>{1, 1, 2, 3}));
    EXPECT_FALSE(show->mCanPlayAnim);
    EXPECT_EQ(*releases, 1) << "the last event releases the merge lock";
}

TEST_F(ShowcaseDriverTest, ASetUpWithoutEventsEndsAtOnceAndReleasesTheLock) {
    // Entry 1 still has no events. The first check finds nothing left to wait for and ends the
    // showcase, because otherwise the merge lock would stay on with no last event to lift it.
    show->PlayAnim(part);
    show->CheckEventAction();
    EXPECT_FALSE(show->mCanPlayAnim);
    EXPECT_EQ(*releases, 1);
}

TEST_F(ShowcaseDriverTest, ANewShowcaseAbandonsTheRunningOne) {
    // The Head showcase has a second event at 1.0 that is still pending when the Body showcase
    // starts. If it survived the change, it would show up as an extra index or a second release.
    show->arrayPartInfo[1].arrayEventAnimPartConfig = {Event(EventAnimPart::eventPlaySound, 0.0f),
                                                       Event(EventAnimPart::eventPlaySound, 1.0f)};
    show->arrayPartInfo[0].arrayEventAnimPartConfig = {Event(EventAnimPart::eventPlaySound, 0.2f)};
    show->PlayAnim(part);
    show->CheckEventAction();
    ASSERT_EQ(show->mIndexAction, 1);
    auto body = std::make_shared<ConfigPart>();
    body->partType = ePartType::Body;
    show->PlayAnim(body);
    EXPECT_EQ(show->mIndexAction, 0);
    // currentPartInfo points into arrayPartInfo, so the array must not be resized while a showcase
    // runs.
    EXPECT_EQ(show->currentPartInfo, &show->arrayPartInfo[0]);
    // The Body set-up has one event at 0.2: nothing at the check at 0, then it fires at 0.25 and
    // ends the showcase, which gives two entries although five checks were allowed.
    EXPECT_EQ(Checks(5, 0.25), (std::vector<int>{0, 1}));
    EXPECT_EQ(*releases, 1) << "only the new showcase's end releases the lock";
}

TEST(ShowcaseRulesTest, CollectStatesAndEventNames) {
    // Each part type maps to the animator state in which the model collects that part. An invalid
    // type gives an empty name instead of a failure, so a caller has to be ready for a state name
    // that matches nothing.
    EXPECT_EQ(AnimPartInfo::ConverAnimBase(ePartType::Body), "custom_01");
    EXPECT_EQ(AnimPartInfo::ConverAnimBase(ePartType::Head), "custom_02");
    EXPECT_EQ(AnimPartInfo::ConverAnimBase(ePartType::L_Hand), "custom_03");
    EXPECT_EQ(AnimPartInfo::ConverAnimBase(ePartType::R_Foot), "custom_04");
    EXPECT_EQ(AnimPartInfo::ConverAnimBase(ePartType::Invalid), "");
    EXPECT_EQ(EventAnimPartName(EventAnimPart::eventDisable_Body), "eventDisable_Body");
    // The casts pin the numbers of the enumerators as well as their names: a new enumerator placed
    // before one of these shifts the values and fails here. A number with no name, such as 29,
    // gives an empty string.
    EXPECT_EQ(EventAnimPartName(static_cast<EventAnimPart>(18)), "eventUpdatePartMesh_L_Foot");
    EXPECT_EQ(EventAnimPartName(static_cast<EventAnimPart>(28)), "eventEnableHighLight_L_Foot");
    EXPECT_EQ(EventAnimPartName(EventAnimPart::eventDisable_L_Arm_Weapon), "eventDisable_L_Arm_Weapon");
    EXPECT_EQ(EventAnimPartName(static_cast<EventAnimPart>(29)), "");
}

// ---- idle loop ------------------------------------------------------------------------------------------------

TEST(IdleEntryTest, StartFractionAndLength) {
    // The start is the first frame over the frame count, 12 / 48 = 0.25. On a 2 s clip that skips
    // 0.5 s, and the remaining 1.5 s played at speed 1.5 last 1 s.
    ConfigAnimationCharacterRecord e;
    e.animStartWithFrame = {12.0f, 48.0f};
    e.durationAnim = 2.0f;
    e.durationStartWithFrame = 0.5f;
    e.speed = 1.5f;
    EXPECT_FLOAT_EQ(EditHeroMenu::IdleStart(e), 0.25f);
    EXPECT_FLOAT_EQ(EditHeroMenu::IdleLength(e), 1.0f);
    // A frame count of 0 must not be divided by; the loop then starts at the beginning of the
    // clip.
    e.animStartWithFrame = {0.0f, 0.0f};
    EXPECT_FLOAT_EQ(EditHeroMenu::IdleStart(e), 0.0f);
}

// ---- on the hub -----------------------------------------------------------------------------------------------

class ShowcaseHubTest : public HubTest {
protected:
    // Gives the tests a hub at rest. The record is changed before Reopen so that the hub opens on
    // it, and the wait ends when no reveal is pending and no part is merging. A part change made
    // earlier would run into the reveal.
    void PlayedHub() {
        Played(9);
        ClaimToday();
        Reopen();
        // Past the reveal.
        engine->RunUntil([&] { return !hub->initUpdatePart && hub->_isDoneAnimMergePart; }, 240);
    }
    void Seconds(double s) {
        // The small tolerance keeps the rounding error of the summed steps from adding a frame:
        // 0.1 s is six ticks, not seven. A time that is no whole number of frames is rounded up.
        for (double t = 0.0; t < s - 1e-9; t += 1.0 / 60.0) engine->Tick(1.0 / 60.0);
    }
    std::shared_ptr<const ConfigPart> Part(int id) const { return hub->SharedPart(id); }
    // The first part of a type of a hero other than the one worn.
    const ConfigPart* OtherHeroPart(ePartType type, bool weapon = false) const {
        // Parts with a negative characterId are passed over, as are those of the hero in use, so
        // wearing the result really changes the slot. The pointer leads into the config table,
        // which keeps ownership, and it is null when nothing fits; callers assert on it before
        // use.
        const int hero = data->CurrentCharacter()->characterId();
        for (const ConfigPart& p : ConfigDataManager::configCharacters->parts)
            if (p.partType == type && p.characterId >= 0 && p.characterId != hero && (!weapon || p.isWeaponPart)) return &p;
        return nullptr;
    }
    // The part id in the saved record. The tests compare this and not the model, because the save
    // and the mesh swap can happen at different times.
    int Slot(ePartType t) const { return data->CurrentCharacter()->PartId(t); }
    AnimPartInfo* Show() const { return hub->AnimInfo(); }
};

TEST_F(ShowcaseHubTest, TheHubCarriesSixSetUpsAndTheModelOfTheSavedBuild) {
    PlayedHub();
    ASSERT_NE(Show(), nullptr);
    EXPECT_EQ(Show()->arrayPartInfo.size(), 6u);
    ASSERT_TRUE(hub->skinMapping);
    ASSERT_NE(hub->HubAnimator(), nullptr);
    const int body = Slot(ePartType::Body);
    // Entry 0 holds the body mesh. It is compared with the mapping name of the saved body part,
    // which ties the model on screen to the record.
    ASSERT_TRUE(hub->skinMapping->currentParts[0]);
    EXPECT_EQ(hub->skinMapping->currentParts[0]->Name(), ConfigDataManager::configCharacters->GetPartById(body).mappingName);
    EXPECT_TRUE(hub->mConfigIntroAnim.has_value());
    EXPECT_TRUE(hub->_CR_PlayLoopAnim.IsRunning()) << "the idle loop runs after the reveal";
}

TEST_F(ShowcaseHubTest, ARightHandSavesItsLeftTwinOnlyAtTheLeftMeshEvent) {
    PlayedHub();
    const ConfigPart* hand = OtherHeroPart(ePartType::R_Hand);
    ASSERT_NE(hand, nullptr);
    // The old left hand is read before the change, since it is what the slot must still hold while
    // the showcase runs towards its left-hand mesh event.
    const int oldLeft = Slot(ePartType::L_Hand);
    hub->StartChangePart(Part(hand->partId), nullptr);
    engine->RunFrames(2);
    EXPECT_EQ(Slot(ePartType::R_Hand), hand->partId) << "the right hand is saved at once";
    EXPECT_EQ(Slot(ePartType::L_Hand), oldLeft);
    EXPECT_FALSE(hub->_isDoneAnimMergePart);
    EXPECT_FALSE(hub->scrollRect->horizontal) << "the strip is locked while the part merges";
    // The set-up's own duration plus 0.1 s carries the run past the last event, so the test still
    // holds when the showcase timing in the data changes.
    Seconds(Show()->DurationOf(ePartType::R_Hand) + 0.1);
    // The left twin is found by number: its id is the right part's id plus one. Part data that
    // breaks this numbering would put a wrong part in the left slot.
    EXPECT_EQ(Slot(ePartType::L_Hand), hand->partId + 1);
    EXPECT_TRUE(hub->_isDoneAnimMergePart);
    EXPECT_TRUE(hub->scrollRect->horizontal);
}

TEST_F(ShowcaseHubTest, AShowcaseReplacedBeforeTheLeftEventKeepsTheOldLeftPart) {
    PlayedHub();
    const ConfigPart* hand = OtherHeroPart(ePartType::R_Hand);
    const ConfigPart* body = OtherHeroPart(ePartType::Body);
    ASSERT_TRUE(hand && body);
    const int oldLeft = Slot(ePartType::L_Hand);
    hub->StartChangePart(Part(hand->partId), nullptr);
    // Six frames are enough to start the hand showcase but must stay short of its left-hand mesh
    // event. If that event moved to within 0.1 s, the left hand would already be saved and this
    // test would no longer show a replacement.
    Seconds(0.1);
    // A new part is accepted while another one still merges. The events of the hand showcase that
    // have not fired are dropped, and with them the save of the left hand; the right hand was
    // saved at its start.
    hub->StartChangePart(Part(body->partId), nullptr);
    Seconds(Show()->DurationOf(ePartType::Body) + 0.1);
    EXPECT_EQ(Slot(ePartType::L_Hand), oldLeft);
    EXPECT_EQ(Slot(ePartType::Body), body->partId);
    EXPECT_TRUE(hub->_isDoneAnimMergePart);
}

TEST_F(ShowcaseHubTest, TheModelReachesForTheIncomingPartAsItsMeshSwapsAndSettlesByTheEnd) {
    PlayedHub();
    // A change of hero rebuilds the model: look it up again each time.
    auto puppet = [&]() -> FighterPuppet* {
        return hub->mHeroModel ? hub->mHeroModel->GetComponentInChildren<FighterPuppet>() : nullptr;
    };
    ASSERT_TRUE(puppet() && hub->HubAnimator());
    // The first collect pose at time 0 serves as the resting pose. The hand and foot checks
    // measure their distance from it, so they do not depend on where the rig places those parts.
    const PuppetPose calm = PuppetPoses::Evaluate(ePuppetFamily::Collect, 0, 0.0f);
    // Each case pairs a part type with its clip and a test for the pose that reaches. The lambdas
    // capture nothing, which is what lets them convert to plain function pointers; the resting
    // pose is therefore passed in as an argument.
    struct Case {
        ePartType type;
        const char* clip;
        bool (*reaches)(const PuppetPose& p, const PuppetPose& calm);
    };
    const Case cases[] = {
        {ePartType::Body, "Anim_Fix/Equipment/CollectPartBody",
         [](const PuppetPose& p, const PuppetPose&) { return p[ePartType::Body].scale.x > 1.03f; }},
        {ePartType::Head, "Anim_Fix/Equipment/CollectPartHead",
         [](const PuppetPose& p, const PuppetPose&) { return p[ePartType::Head].angle < -8.0f; }},
        {ePartType::R_Hand, "Anim_Fix/Equipment/CollectPartHand",
         [](const PuppetPose& p, const PuppetPose& c) { return p[ePartType::R_Hand].position.x > c[ePartType::R_Hand].position.x + 0.3f; }},
        {ePartType::R_Foot, "Anim_Fix/Equipment/CollectPartLeg",
         [](const PuppetPose& p, const PuppetPose& c) { return p[ePartType::R_Foot].position.y > c[ePartType::R_Foot].position.y + 0.25f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        const ConfigPart* part = OtherHeroPart(c.type);
        const PartInfo* setup = Show()->SetupOf(c.type);
        ASSERT_TRUE(part && setup);
        EXPECT_FLOAT_EQ(hub->HubAnimator()->GetClipLength(c.clip), setup->durationAnimParent) << "the clip lasts the showcase";
        // The mesh event is computed from the part type, which works as long as the
        // eventUpdatePartMesh enumerators follow one another in the order of ePartType.
        const EventAnimPart swap = EventAnimPart(int(EventAnimPart::eventUpdatePartMesh_Body) + int(c.type));
        int swapIndex = -1;
        // The search stops at the first match because the loop condition also asks for a negative
        // swapIndex. A set-up without its own mesh event leaves -1 and fails the assertion below.
        for (size_t i = 0; i < setup->arrayEventAnimPartConfig.size() && swapIndex < 0; ++i)
            if (setup->arrayEventAnimPartConfig[i].eventAnimPart == swap) swapIndex = int(i);
        ASSERT_GE(swapIndex, 0);
        hub->StartChangePart(Part(part->partId), nullptr);
        // mIndexAction names the next event to fire, so it passes swapIndex in the very check that
        // swaps the mesh. The pose is looked at right there, while the model should still be
        // reaching.
        engine->RunUntil([&] { return Show()->mIndexAction > swapIndex; }, 120);
        ASSERT_GT(Show()->mIndexAction, swapIndex);
        engine::Animator* animator = hub->HubAnimator();
        ASSERT_TRUE(puppet() && animator);
        // The collect state is entered by a fade in some cases, so at the swap it may be the
        // current state or still the one being faded to. Both count as being in the collect
        // animation.
        const bool inCollect = animator->CurrentStateName() == AnimPartInfo::ConverAnimBase(c.type) ||
                               animator->NextStateName() == AnimPartInfo::ConverAnimBase(c.type);
        EXPECT_TRUE(inCollect);
        EXPECT_TRUE(c.reaches(puppet()->CurrentPose(), calm)) << "reaching for the part as it swaps";
        engine->RunUntil([&] { return hub->_isDoneAnimMergePart; }, 240);
        ASSERT_TRUE(puppet());
        // The same predicate must now be false. This shows that the reach was a passing movement
        // and not an offset that the new part brought along.
        EXPECT_FALSE(c.reaches(puppet()->CurrentPose(), calm)) << "settled once the showcase is over";
    }
}

TEST_F(ShowcaseHubTest, TheRevealActsOnNothingAndRaisesNoFullSetEvent) {
    Played(9);
    ClaimToday();
    auto fullEvents = std::make_shared<int>(0);
    EditHeroMenu::eventFullPartChar.Add([fullEvents](bool, std::function<void()>) { ++*fullEvents; });
    // With this flag set, the next showcase is the reveal of the saved build. It has to be set
    // before Reopen and StartChangePart so that both see it.
    hub->initUpdatePart = true;
    // This is a copy of the whole list of part ids, taken before the hub opens, so a change to any
    // slot shows up and not just one to the body.
    const auto before = data->CurrentCharacter()->partsId;
    Reopen();
    // The reveal has no part to put on, so null is passed. It still runs a timed showcase, and the
    // wait below uses the length of the Body set-up.
    hub->StartChangePart(nullptr, nullptr);
    Seconds(Show()->DurationOf(ePartType::Body) + 0.2);
    EXPECT_FALSE(hub->initUpdatePart);
    EXPECT_TRUE(hub->_isDoneAnimMergePart);
    EXPECT_EQ(data->CurrentCharacter()->partsId, before);
    EXPECT_EQ(*fullEvents, 0);
}

TEST_F(ShowcaseHubTest, LeavingTheHubDuringTheRevealCountsItAsEnded) {
    Played(9);
    ClaimToday();
    hub->initUpdatePart = true;
    Reopen();
    hub->StartChangePart(nullptr, nullptr);
    // Two frames let the reveal begin without letting it finish, so the hub is switched off in the
    // middle of it.
    engine->RunFrames(2);
    hub->GetGameObject()->SetActive(false);
    // Both flags have to be settled when the hub goes off. Other code waits for exactly this pair
    // before it goes on, and a reveal that was cut short has no last event left to set them.
    EXPECT_FALSE(hub->initUpdatePart);
    EXPECT_TRUE(hub->_isDoneAnimMergePart);
    hub->GetGameObject()->SetActive(true);
    Reopen();
    EXPECT_TRUE(hub->_CR_PlayLoopAnim.IsRunning()) << "the next opening restarts the idle loop";
}

TEST_F(ShowcaseHubTest, AFullSetGlowsShowsTheBonusAndBouncesThePanel) {
    PlayedHub();
    // Every part of one hero but the head, then the head.
    const ConfigPart* head = OtherHeroPart(ePartType::Head);
    ASSERT_NE(head, nullptr);
    std::set<ePartType> set;
    // The insert succeeds once per type, so the first part of each type is taken and later ones
    // are skipped. The ids go straight into the record, without a showcase, which leaves the head
    // as the one change that completes the set.
    for (const ConfigPart& p : ConfigDataManager::configCharacters->parts)
        if (p.characterId == head->characterId && p.partType != ePartType::Head && set.insert(p.partType).second)
            data->CurrentCharacter()->SetPartId(p.partType, p.partId);
    ASSERT_EQ(set.size(), 5u);
    // Writing to the record does not touch the model, so the hero is loaded again to make the five
    // parts visible before the head is put on.
    hub->LoadHero(*data->CurrentCharacter(), false, ePartType::Invalid, -1);
    hub->StartChangePart(Part(head->partId), nullptr);
    // The showcase ends at its last event.
    engine->RunFrames(1);
    // The single frame before this wait gives the showcase time to start. Without it, the
    // condition could hold at once because nothing is playing yet, and the checks would run before
    // the head is on.
    ASSERT_TRUE(engine->RunUntil([&] { return !Show()->mCanPlayAnim; }, 240));
    ASSERT_TRUE(data->CurrentCharacter()->isFullPartChar());
    EXPECT_TRUE(hub->particleFullBody->ActiveSelf());
    EXPECT_TRUE(hub->highlightEffect->ActiveSelf());
    auto* outline = hub->highlightEffect->GetComponent<engine::OutlineHighlight>();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->Targets().size(), 6u) << "all six parts glow";
    EXPECT_TRUE(hub->holderHeroInfo->objHolderBonus->ActiveSelf());
    // 0.85 s is 51 frames, just past the 0.75 s delay, so the panel is caught while it is still
    // larger than normal.
    Seconds(0.85);
    EXPECT_GT(hub->holderHeroInfo->imgBg->GetTransform().LocalScale().x, 1.0f) << "the panel bounces 0.75 s later";
    // Together with the 0.85 s above this makes 2.35 s since the end of the showcase, enough for
    // the 1.5 s glow and the fade after it.
    Seconds(1.5);
    EXPECT_FALSE(hub->highlightEffect->ActiveSelf()) << "the glow is gone after 1.5 s and its fade";
}

// ---- stats panel ---------------------------------------------------------------------------------------------

TEST_F(ShowcaseHubTest, EqualHpAndMoreDamageCountsOnlyTheDamageGreenAndUp) {
    PlayedHub();
    EditHeroInfo* panel = hub->holderHeroInfo.Get();
    ASSERT_NE(panel, nullptr);
    // The backup values are the figures the panel compares with and counts from. Setting them by
    // hand makes the result independent of the worn parts: HP 500 to 500 is no change, damage 40
    // to 60 is a rise.
    panel->_backupValueHp = 500;
    panel->_backupValueDmg = 40;
    // The HP arrow is turned down first. Were it left pointing up, an update that wrongly treats
    // equal values as a rise would go unseen.
    panel->imgArrowHpBg->GetTransform().SetLocalScale({1.0f, -1.0f, 1.0f});
    panel->UpdateUI(500, 60, false);
    EXPECT_FLOAT_EQ(panel->imgArrowHpBg->GetTransform().LocalScale().y, -1.0f) << "HP keeps its arrow";
    EXPECT_FLOAT_EQ(panel->imgArrowDmgBg->GetTransform().LocalScale().y, 1.0f);
    // The panel keeps its colours as hex digits without the leading sign that the parser wants, so
    // the sign is added here.
    EXPECT_EQ(panel->imgArrowDmgBg->color, *engine::ui::Color::Parse("#" + panel->hexColorGreenBg));
    EXPECT_EQ(panel->imgArrowDmg->color, *engine::ui::Color::Parse("#" + panel->hexColorGreen));
    Seconds(0.25);
    // After 15 frames the number has to lie strictly between 40 and 60, which proves that it
    // counts up and does not jump. At 0.6 s it has arrived.
    const int mid = std::stoi(panel->textValueDmg->text);
    EXPECT_GT(mid, 40);
    EXPECT_LT(mid, 60);
    Seconds(0.35);
    EXPECT_EQ(panel->textValueDmg->text, "60");
    panel->UpdateUI(500, 30, false);
    EXPECT_FLOAT_EQ(panel->imgArrowDmgBg->GetTransform().LocalScale().y, -1.0f);
    EXPECT_EQ(panel->imgArrowDmg->color, *engine::ui::Color::Parse("#" + panel->hexColorRed));
}

TEST_F(ShowcaseHubTest, BeforeTheFirstMatchThePanelKeepsWhatItShows) {
    EditHeroInfo* panel = hub->holderHeroInfo.Get();
    ASSERT_NE(panel, nullptr);
    // PlayedHub is left out on purpose, because the rule depends on a match count of 0. The update
    // then returns without storing the new values or showing the bonus, although 700, 80 and true
    // are passed.
    ASSERT_EQ(data->GetMatchCount(), 0);
    panel->UpdateUI(700, 80, true);
    EXPECT_EQ(panel->_backupValueHp, 0);
    EXPECT_FALSE(panel->objHolderBonus->ActiveSelf());
}

// ---- model view ----------------------------------------------------------------------------------------------

TEST(RotateModelRulesTest, DragAngleAndTapNames) {
    // The angle is minus the drag distance times the frame time times the speed: 10 / 60 * 40 =
    // 6.6667, so a drag to the right turns the model the negative way.
    EXPECT_NEAR(RotateModel::DragAngle(10.0f, 1.0f / 60.0f, 40.0f), -6.6667f, 1e-3f);
    // The first argument is the name of the box that was hit, the second the type that is listed
    // now. The name has to match exactly, so a longer name that merely ends in Head gives nothing.
    EXPECT_EQ(RotateModel::TypeOfTap("Body", ePartType::Head), ePartType::Body);
    EXPECT_EQ(RotateModel::TypeOfTap("R_Foot", ePartType::Body), ePartType::R_Foot);
    EXPECT_EQ(RotateModel::TypeOfTap("L_Foot", ePartType::Body), std::nullopt) << "the left foot is not tappable";
    EXPECT_EQ(RotateModel::TypeOfTap("Head", ePartType::Head), std::nullopt) << "already listed";
    EXPECT_EQ(RotateModel::TypeOfTap("Character1_Head", ePartType::Body), std::nullopt);
}

class ModelTapTest : public ShowcaseHubTest {
protected:
    // The screen point that shows a pick box's centre in the model view.
    glm::vec2 ScreenPointOf(const std::string& boxName) {
        RotateModel* rotate = hub->rotateModel.Get();
        engine::ui::ModelView* view = rotate->modelView.Get();
        engine::GameObject* box = nullptr;
        // Entries can be null and are skipped. A failed search is reported with EXPECT and then
        // returns early, because an ASSERT cannot be used in a function that returns a value.
        for (const auto& c : hub->skinMapping->listPartCollider)
            if (c && c->Name() == boxName) box = c.Get();
        EXPECT_NE(box, nullptr) << boxName;
        if (!box) return {};
        const auto* pick = box->GetComponent<engine::PickableBox>();
        // The centre is given in the box's own space, so it goes to world space first and from
        // there into the space of the view.
        const glm::vec3 world = box->GetTransform().TransformPoint(pick->center);
        const glm::vec3 local = view->GetTransform().InverseTransformPoint(world);
        const engine::ui::Rect r = view->GetGameObject()->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        const float aspect = r.width / r.height;
        // The reverse of what the view does when it draws: viewHeight units fill the height of the
        // rectangle, and viewHeight times the aspect fill its width. A point at the view's centre
        // gives u = v = 0.5, the middle of the rectangle; one a quarter of viewHeight higher gives
        // v = 0.75.
        const float u = (local.x - view->center.x) / (view->viewHeight * aspect) + 0.5f;
        const float v = (local.y - view->center.y) / view->viewHeight + 0.5f;
        return {r.x + u * r.width, r.y + v * r.height};
    }
    void Tap(glm::vec2 at) {
        // The click goes straight to the handler, so no other control lying over the model can
        // take it and the test concerns the handler's own rules.
        engine::ui::PointerEventData e;
        e.position = at;
        hub->rotateModel->OnPointerClick(e);
    }
};

TEST_F(ModelTapTest, ATapOnTheHeadListsHeadsButNotWhileLockedOrDragging) {
    PlayedHub();
    hub->indexButtonFilter = 0;
    hub->UpdateFilter(ePartType::Body, true);
    // The point is worked out once and used for all three taps. Only the drag flag and the lock
    // differ between them, so they alone explain the different results.
    const glm::vec2 head = ScreenPointOf("Head");
    hub->rotateModel->mIsDrag = true;
    Tap(head);
    EXPECT_EQ(hub->currentFilterType, ePartType::Body);
    hub->rotateModel->mIsDrag = false;
    // False locks the hub as a merging part does, and true releases it again. A tap during the
    // lock is dropped and not kept for later, so the list changes only at the third tap.
    EditHeroMenu::eventFadeObjWhenMergePart.Invoke(false);
    Tap(head);
    EXPECT_EQ(hub->currentFilterType, ePartType::Body);
    EditHeroMenu::eventFadeObjWhenMergePart.Invoke(true);
    Tap(head);
    EXPECT_EQ(hub->currentFilterType, ePartType::Head);
    EXPECT_EQ(hub->indexButtonFilter, 1);
    Tap(ScreenPointOf("L_Foot"));
    EXPECT_EQ(hub->currentFilterType, ePartType::Head) << "the left foot lists nothing";
}

TEST_F(ModelTapTest, ADragTurnsModelAndPlatform) {
    PlayedHub();
    engine::ui::PointerEventData e;
    e.delta = {10.0f, 0.0f};
    hub->rotateModel->OnDrag(e);
    // The expected angle uses the frame time of the last tick, which is still the current one
    // because no frame runs between the drag and this line. The 40 has to match the turning speed
    // set on the model view.
    const float expected = RotateModel::DragAngle(10.0f, static_cast<float>(engine::Time::DeltaTime()), 40.0f);
    const float turned = hub->rotateModel->target->GetTransform().LocalEulerAngles().y;
    // An angle can be read back as its equivalent one turn further, for example 353.33 for -6.67.
    // The remainder by 360 folds such a difference to about 0.
    EXPECT_NEAR(std::remainder(turned - expected, 360.0f), 0.0f, 1e-2f);
    const float platform = hub->rotateModel->Platform_01->GetTransform().LocalEulerAngles().y;
    EXPECT_NEAR(std::remainder(platform - expected, 360.0f), 0.0f, 1e-2f);
    EXPECT_TRUE(hub->rotateModel->mIsDrag);
    hub->rotateModel->OnEndDrag(e);
    EXPECT_FALSE(hub->rotateModel->mIsDrag);
}

// ---- part-type buttons -----------------------------------------------------------------------------------------

TEST_F(ShowcaseHubTest, BesideABodyListPreviousShowsTheLegAndNextTheHead) {
    PlayedHub();
    // Body is the first entry, so the step back has to wrap round to the last one, the leg.
    hub->indexButtonFilter = 0;
    hub->RefreshTypeButtons();
    auto* previous = hub->buttonPrevious->GetComponent<PartTypeMainInfo>();
    auto* next = hub->buttonNext->GetComponent<PartTypeMainInfo>();
    ASSERT_TRUE(previous && next);
    EXPECT_EQ(previous->imgIconPartTile->sprite, "part_foot");
    EXPECT_EQ(previous->textContentPart->term, "LEG");
    EXPECT_EQ(next->imgIconPartTile->sprite, "part_head");
    EXPECT_EQ(next->textContentPart->term, "HEAD");
}

// ---- first-run picks -----------------------------------------------------------------------------------------

TEST_F(ShowcaseHubTest, PicksHandThenBodyShowBodyThenLegAndTheFourthStartsTheFight) {
    ASSERT_EQ(data->GetMatchCount(), 0);
    // This runs on a fresh record, so there is no PlayedHub here; the test waits for the opening
    // reveal itself before it makes the first pick.
    engine->RunUntil([&] { return !hub->initUpdatePart && hub->_isDoneAnimMergePart; }, 400);
    // The lesson's item is about the hub's background view.
    TutorialEditHeroMenu* overlay = TutorialEditHeroMenu::I();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(hub->imgBgView);
    EXPECT_EQ(hub->imgBgView->Name(), "Background");
    EXPECT_EQ(overlay->currentItem.Get(), hub->imgBgView.Get());
    const int hand = GlobalInfo::charTutorial[1];
    hub->StartChangePart(Part(hand), nullptr);
    Seconds(Show()->DurationOf(ePartType::R_Hand) + 0.1);
    EXPECT_EQ(TutorialEditHeroMenu::counterChoosedPart, 1);
    // The text asks for the first type in the order body, hand, leg that has not been picked.
    // After the hand that is the body, and after the body it is the leg, since the hand is already
    // done.
    EXPECT_EQ(hub->tutorialStepText, "Pick your body");
    hub->StartChangePart(Part(GlobalInfo::charTutorial[0]), nullptr);
    Seconds(Show()->DurationOf(ePartType::Body) + 0.1);
    EXPECT_EQ(hub->tutorialStepText, "Pick your leg");
    hub->StartChangePart(Part(GlobalInfo::charTutorial[2]), nullptr);
    Seconds(Show()->DurationOf(ePartType::R_Foot) + 0.1);
    hub->StartChangePart(Part(GlobalInfo::charTutorial[3]), nullptr);
    // Two frames are enough: the fourth pick is counted and moves the lesson on without waiting
    // for its showcase to finish.
    engine->RunFrames(2);
    EXPECT_EQ(TutorialEditHeroMenu::counterChoosedPart, 4);
    EXPECT_EQ(data->stepTutorialEditHero(), 1);
    // The parts offered in the first run are worn but not owned: none of them may be marked as
    // unlocked in the record.
    for (int id : GlobalInfo::charTutorial) EXPECT_FALSE(data->GetPartUnlockSave(id)->unlocked) << id;
}

// ---- content checks --------------------------------------------------------------------------------------------

TEST(HubValidatorTest, ASetUpWithoutEventsAndAMissingPickBoxAreNamed) {
    // Json::array is spelled out because a brace list alone can be read as an object or collapse
    // into its one element, and the validator must meet a real list here.
    engine::Json setup = {{"nameAnim", "custom_01"}, {"arrayEventAnimPartConfig", engine::Json::array({{{"eventAnimPart", "eventPlaySound"}}})}};
    engine::Json empty = {{"nameAnim", "custom_02"}, {"arrayEventAnimPartConfig", engine::Json::array()}};
    engine::Json hub = {{"name", "Hub"},
                        {"children", engine::Json::array({{{"name", "Model"},
                                                           {"components", engine::Json::array({{{"type", "AnimPartInfo"},
                                                                                                {"arrayPartInfo", {setup, empty, setup, setup, setup, setup}}}})}}})}};
    std::vector<std::string> errors;
    HubValidator::ValidateShowcase(hub, "Hub.json", errors);
    ASSERT_EQ(errors.size(), 1u);
    // The message carries the full path to the empty list, and index 1 is reported under the name
    // of its type, Head.
    EXPECT_EQ(errors[0], "Hub.json: $.children[0].components[0].arrayPartInfo[1].arrayEventAnimPartConfig: the Head showcase has no events");

    // Neither foot is in this list, yet a single error is expected, so a missing left foot box is
    // not reported. This agrees with the tap rule, where the left foot lists nothing.
    engine::Json model = {{"name", "M"}, {"components", engine::Json::array({{{"type", "SkinMapping"},
        {"listPartCollider", {"PartColliders/Body", "PartColliders/Head", "PartColliders/R_Hand", "PartColliders/L_Hand"}}}})}};
    errors.clear();
    HubValidator::ValidatePickBoxes(model, "M.json", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("R_Foot"), std::string::npos);
    std::vector<std::string> shipped;
    // The last check runs over the real content. The first error is printed, as a bare false would
    // not tell which file is wrong.
    EXPECT_TRUE(HubValidator::Validate(shipped)) << (shipped.empty() ? "" : shipped.front());
}

} // namespace
