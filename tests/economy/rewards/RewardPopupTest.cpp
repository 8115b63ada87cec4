/*
 * Checks how rewards are granted and shown: through the hub event and its popup, through the group
 * of four views that offers use, through the claim strip and through the confirmation popup. Hub
 * tests snapshot the ledger, raise the event, read the grant at once and then let the popup close,
 * which is when the callback runs. Group tests build a group from its template and feed it
 * rewards; an owned part may be replaced there, and the replacement is written into the caller's
 * own item. Model tests compare the names of the drawn meshes with the part table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/EconomyHubEvents.h"
#include "economy/EconomyTestEnv.h"
#include "economy/rewards/Reward_Claim.h"
#include "economy/rewards/Reward_Group.h"
#include "economy/rewards/RewardConfirmPopup.h"
#include "economy/rewards/RewardPopup.h"
#include "economy/rewards/RewardRules.h"
#include "engine/data/Template.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/CaseNames.h"

namespace economytest {
namespace {

using kftest::Ledger;
using kftest::LedgerDelta;
using kftest::operator<<;

class RewardPopupTest : public EconomyTest {
protected:
    // Null when the popup is not up, which tests use to check that it has closed.
    RewardPopup* Popup() const {
        return dynamic_cast<RewardPopup*>(KFramework::CanvasManager::IsSpecificUIShown(RewardPopup::Identifier));
    }
    // Collects the rewards of the visible slots in slot order, so a comparison also checks the
    // order. Without a popup the list is empty.
    std::vector<RewardData> ShownRewards() const {
        std::vector<RewardData> out;
        if (RewardPopup* p = Popup())
            for (const auto& slot : p->arrayRewardItemPopupInfo)
                if (Shown(slot)) out.push_back(slot->rewardData);
        return out;
    }
    // A group of the four views, made from its template under the menu layer.
    Reward_Group* MakeGroup() {
        // The holder gives the group a parent of its own, which a test can switch off to hide the
        // group without touching the group's own active state.
        engine::GameObject* holder = engine::GameObject::Create("Holder", KFramework::CanvasManager::UIRectTrans()->GetGameObject());
        engine::GameObject* g = engine::Template::InstantiateResource("UI/Widgets/Rewards/RewardGroup", holder);
        return g ? g->GetComponent<Reward_Group>() : nullptr;
    }
};

TEST_F(RewardPopupTest, TheHubMergesCoinsFirstGrantsEverythingAndShowsThePopup) {
    const Ledger before = Ledger::Take();
    int done = 0;
    GlobalInfo::EventShowRewardPopup({RewardData(RewardType::COIN, 50), RewardData(RewardType::COIN, 100),
                                      RewardData(RewardType::PART, 12)},
                                     "Daily Reward", "Popup/DailyRewardPopup", [&] { ++done; }, true, true, true);
    // Both are checked before the popup closes: the grant belongs to the event, and the callback
    // waits for the close.
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(150).Unlocked({12}));
    // The two coin entries of 50 and 100 become one slot of 150, so three rewards take two areas.
    EXPECT_EQ(ShownRewards(), (std::vector<RewardData>{RewardData(RewardType::COIN, 150), RewardData(RewardType::PART, 12)}));
    EXPECT_EQ(Popup()->AreaCount(), 2);
    EXPECT_EQ(done, 0);
    LetRewardPopupClose();
    EXPECT_EQ(done, 1);
}

TEST_F(RewardPopupTest, RewardsBeyondTheSlotsAreGrantedButNotShown) {
    const Ledger before = Ledger::Take();
    GlobalInfo::EventShowRewardPopup({RewardData(RewardType::COIN, 10), RewardData(RewardType::HPBOOST, 1),
                                      RewardData(RewardType::DMGBOOST, 2), RewardData(RewardType::JSBOOST, 3)},
                                     "x", "y", {}, true, true, true);
    // All four rewards are granted, including the three JS boosters that have no slot. The third
    // booster count stays 0 because none of that kind is in the list.
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(10).Boosters(1, 2, 0, 3));
    EXPECT_EQ(ShownRewards().size(), 3u);
    // The order is kept: coins in slot 0, HP in slot 1, DMG in slot 2, and the fourth reward is
    // the one left out.
    EXPECT_EQ(Popup()->arrayRewardItemPopupInfo[2]->_boosterType, BoosterType::DMG);
}

TEST_F(RewardPopupTest, ContinueAndTheBackKeyAndTheTimerRunTheCallbackOnce) {
    int done = 0;
    GlobalInfo::EventShowRewardPopup({RewardData(RewardType::COIN, 5)}, "x", "y", [&] { ++done; }, true, true, true);
    RunSeconds(0.3);
    // Three ways of closing follow each other on one showing. Only the first may run the callback,
    // so the later key press and the timer must find nothing left to do.
    Tap(Popup()->buttonContinue);
    PressKey(engine::ui::Key::Escape);
    RunSeconds(3.0); // the timer fires too
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Popup(), nullptr);
    // The cached popup's next showing runs its own callback once.
    GlobalInfo::EventShowRewardPopup({RewardData(RewardType::COIN, 5)}, "x", "y", [&] { done += 10; }, true, true, true);
    LetRewardPopupClose();
    EXPECT_EQ(done, 11);
}

TEST_F(RewardPopupTest, AreasCountOnlyTheKindsThatShow) {
    struct Case {
        std::vector<RewardData> rewards;
        int areas;
    };
    // Diamonds, custom rewards and dice have no area, so a list of just these counts 0 although it
    // holds three rewards. A part, a hero and a booster each count one.
    const std::vector<Case> cases{
        {{RewardData(RewardType::COIN, 5)}, 1},
        {{RewardData(RewardType::DIAMOND, 5), RewardData(RewardType::CUSTOM, 1), RewardData(RewardType::DICE, 2)}, 0},
        {{RewardData(RewardType::PART, 3), RewardData(RewardType::CHARACTER, 2), RewardData(RewardType::MPBOOST, 1)}, 3},
    };
    for (const Case& c : cases) {
        // Pushes the popup directly with the rewards and an empty action, so the count is tested
        // without the merging and granting of the hub event.
        auto* popup = dynamic_cast<RewardPopup*>(
            KFramework::CanvasManager::Push(RewardPopup::Identifier, KFramework::InitParams{c.rewards, KFramework::UIAction{}}));
        EXPECT_EQ(popup->AreaCount(), c.areas);
        LetRewardPopupClose();
    }
}

TEST_F(RewardPopupTest, ShowOnlyGrantsNothing) {
    const Ledger before = Ledger::Take();
    // The sixth argument decides the grant. With false the popup still shows its slot, but the
    // ledger stays as it was.
    GlobalInfo::EventShowRewardPopup({RewardData(RewardType::COIN, 500)}, "x", "y", {}, true, false, true);
    EXPECT_TRUE((Ledger::Take() - before).Empty());
    EXPECT_EQ(ShownRewards().size(), 1u);
}

TEST_F(RewardPopupTest, AWonPartClosingOverTheHubAsksTheHubToShowItsType) {
    std::vector<ePartType> asked;
    EconomyHubEvents::ShowPartType.Add([&](ePartType t) { asked.push_back(t); });
    // A bare full-size screen under the hub's name is enough here, as only its presence beneath
    // the popup matters. It has to be pushed before the reward so that the popup closes over it.
    WriteScreen("Menu/EditHeroMenu", R"({"components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],
        "sizeDelta":[0,0]},{"type":"BaseUIMenu","_UILayer":1}]})");
    KFramework::CanvasManager::Push("Menu/EditHeroMenu");
    const int part = 16; // a right foot of the roster
    GlobalInfo::EventShowRewardPopup({RewardData(RewardType::PART, part)}, "x", "y", {}, true, true, true);
    LetRewardPopupClose();
    ASSERT_EQ(asked.size(), 1u);
    // The expected type is read from the table, so the test follows the part's record.
    EXPECT_EQ(asked[0], ConfigDataManager::configCharacters->GetPartById(part).partType);
    // The listener refers to a vector local to this test, while the event lives on after it, so
    // the listener must not stay registered.
    EconomyHubEvents::ShowPartType.Clear();
}

// The names of the meshes a model view draws now.
std::vector<std::string> DrawnMeshes(const engine::GameObject* model) {
    // A null model gives an empty list. The names are sorted because the order of the renderers in
    // the hierarchy need not match the order of the parts in the table.
    std::vector<std::string> out;
    if (model)
        for (auto* m : model->GetComponentsInChildren<engine::SkinnedMeshRenderer>()) out.push_back(m->GetGameObject()->Name());
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(RewardPopupTest, AWonPartAndAWonHeroShowAsTheirModelsAndThePartSwaysUntilTheClose) {
    const ConfigCharacters& table = *ConfigDataManager::configCharacters;
    const int partId = 16;
    const int heroId = 4;
    // Shown without a grant: only the views matter in this test.
    GlobalInfo::EventShowRewardPopup({RewardData(RewardType::PART, partId), RewardData(RewardType::CHARACTER, heroId)}, "x",
                                     "y", {}, true, false, true);
    ASSERT_NE(Popup(), nullptr);
    Reward_PartNew* part = Popup()->arrayRewardItemPopupInfo[0]->areaRewardPart.Get();
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->ShowsModel());
    EXPECT_FALSE(Shown(part->imgModel)) << "the model takes the picture's place";
    ASSERT_TRUE(part->partModel->_skinMapping());
    // The list must equal a single name, so a second mesh left switched on would fail as well as a
    // wrong one.
    EXPECT_EQ(DrawnMeshes(part->partModel->_objPart()), std::vector<std::string>{table.GetPartById(partId).mappingName});
    // The sway needs some time to turn the holder away from zero before its angle is read.
    RunSeconds(0.5);
    EXPECT_TRUE(part->IsSwaying());
    EXPECT_NE(part->partModel->holderRotate->GetTransform().LocalEulerAngles(), glm::vec3(0.0f));

    Reward_Char_New* hero = Popup()->arrayRewardItemPopupInfo[1]->areaRewardChar.Get();
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->ShowsModel());
    const ConfigCharacter* owner = table.GetCharacterById(heroId);
    ASSERT_NE(owner, nullptr);
    std::vector<std::string> dressed;
    // Parts refer to their hero by the mapping id and not by the id used for the lookup above, so
    // the owner's record has to be fetched first.
    for (const ConfigPart& p : table.parts)
        if (p.characterId == owner->mappingId) dressed.push_back(p.mappingName);
    std::sort(dressed.begin(), dressed.end());
    EXPECT_EQ(DrawnMeshes(hero->charModel->_objPart()), dressed) << "the hero wears all its own parts";

    LetRewardPopupClose();
    // The view can still be read after the close because the popup is cached and not destroyed.
    // For the same reason the rotation has to return to zero, or the next showing would start
    // tilted.
    EXPECT_FALSE(part->IsSwaying());
    EXPECT_EQ(part->partModel->holderRotate->GetTransform().LocalEulerAngles(), glm::vec3(0.0f));
}

TEST_F(RewardPopupTest, APartViewBuildsItsRigOnlyForAPartAndAlsoWhenFilledWhileHidden) {
    Reward_Group* group = MakeGroup();
    ASSERT_NE(group, nullptr);
    // The part view is the second of the group's views.
    auto* part = dynamic_cast<Reward_PartNew*>(group->Rewards[1].Get());
    ASSERT_NE(part, nullptr);
    OfferRewardInfo coins;
    coins.rewards = {RewardRules::Entry(OfferRewardType::Coin, "300")};
    // Coins switch on another view, so the part view is filled with nothing and must not pay for a
    // rig.
    group->SetData(coins, false);
    EXPECT_EQ(part->partModel->_objPart(), nullptr) << "a view that shows no part builds no rig";

    // Filled while its screen is hidden: the picture until it shows, then the model.
    engine::GameObject* holder = group->GetGameObject()->Parent();
    // Hiding the parent makes the group inactive in the hierarchy, as on a screen that is filled
    // before it shows.
    holder->SetActive(false);
    OfferRewardInfo one;
    one.rewards = {RewardRules::Entry(OfferRewardType::Part, "40")};
    group->SetData(one, false);
    EXPECT_FALSE(part->ShowsModel());
    EXPECT_EQ(part->partModel->_objPart(), nullptr);
    // There is no second SetData: becoming active alone has to build the rig for the part
    // remembered from the hidden fill.
    holder->SetActive(true);
    EXPECT_TRUE(part->ShowsModel());
    const ConfigCharacters& table = *ConfigDataManager::configCharacters;
    EXPECT_EQ(DrawnMeshes(part->partModel->_objPart()), std::vector<std::string>{table.GetPartById(40).mappingName});

    // The next part is worn by the same rig.
    engine::GameObject* rig = part->partModel->_objPart();
    one.rewards = {RewardRules::Entry(OfferRewardType::Part, "41")};
    group->SetData(one, false);
    // The same object is dressed again and not rebuilt. The mesh list then shows that part 40 came
    // off when part 41 went on.
    EXPECT_EQ(part->partModel->_objPart(), rig);
    EXPECT_EQ(DrawnMeshes(rig), std::vector<std::string>{table.GetPartById(41).mappingName});
}

// ---- Reward_Group ----------------------------------------------------------------------------------------

struct GroupCase {
    std::string name;
    // The prize comes first. A second entry, if there is one, is its alternative for a player who
    // already owns the part.
    std::vector<OfferRewardInfoItem> item;
    // Passed on to SetData: false keeps an owned part on show instead of replacing it.
    bool alternate;
    // Unlocks part 40 beforehand, the part that the cases use as their prize.
    bool ownPrize;
    // Unlocks every part still to buy, so no replacement part can be found and coins are left.
    bool noPartsToBuy;
    OfferRewardType shownType;
    std::string shownValue; // "*" a part to buy for coins, "coins" 100 to 500 coins
    // True when the replacement is written over the first reward. An alternative taken from the
    // list leaves the item unchanged.
    bool itemRewritten;
};

// Takes its helpers from the popup fixture and one table row for each run.
class RewardGroupTest : public RewardPopupTest, public ::testing::WithParamInterface<GroupCase> {};

// Sets up ownership first, since SetData decides on a replacement from what is owned at the moment
// of the call.
TEST_P(RewardGroupTest, ShowsThePrizeOrItsReplacementAndSwitchesOnTheMatchingView) {
    const GroupCase& c = GetParam();
    Reward_Group* group = MakeGroup();
    ASSERT_NE(group, nullptr);
    // Has to match the "40" in the table rows, or ownPrize would unlock a part that no row offers.
    const int prize = 40;
    if (c.ownPrize) Own(prize);
    if (c.noPartsToBuy)
        for (const ConfigPart* p : ConfigDataManager::configCharacters->GetListPartsToBuy()) Own(p->partId);
    OfferRewardInfo info;
    // A copy, so that the rewrite lands in this local item and the row keeps the original for the
    // comparison below.
    info.rewards = c.item;
    const OfferRewardInfoItem* shown = group->SetData(info, c.alternate);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->rewardType, c.shownType);
    if (c.shownValue == "*") {
        // The part that replaces the prize is not fixed, so its properties are checked instead of
        // an id: it is sold for coins and not yet owned.
        const ConfigPart& part = ConfigDataManager::configCharacters->GetPartById(shown->intValue());
        EXPECT_EQ(part.unlockType, eUnlockType::Coin);
        EXPECT_FALSE(RewardRules::HasUnlockedPart(part.partId));
    } else if (c.shownValue == "coins") {
        EXPECT_EQ(shown->intValue() % 100, 0);
        EXPECT_GE(shown->intValue(), 100);
        EXPECT_LE(shown->intValue(), 500);
    } else {
        EXPECT_EQ(shown->value, c.shownValue);
    }
    const bool rewritten = info.rewards[0].rewardType != c.item[0].rewardType || info.rewards[0].value != c.item[0].value;
    EXPECT_EQ(rewritten, c.itemRewritten)
        << "the caller's item holds the replacement";
    // Checks both directions: the view of the shown type is on, and the views of other types are
    // off.
    for (const auto& view : group->Rewards) EXPECT_EQ(Shown(view), view->type == shown->rewardType);
}


// The owned part 40 goes through each way out. With 500 coins beside it, those are shown and the
// item stays. Alone, it turns into another part, or into coins when no part is left, and the item
// is rewritten. With alternate false it is shown as it is. The other rows are prizes that need no
// replacement.
INSTANTIATE_TEST_SUITE_P(
    Fallbacks, RewardGroupTest,
    ::testing::Values(
        GroupCase{"PartNotOwned", {E(OfferRewardType::Part, "40")}, true, false, false, OfferRewardType::Part, "40", false},
        GroupCase{"OwnedPartWithItsAlternative", {E(OfferRewardType::Part, "40"), E(OfferRewardType::Coin, "500")}, true,
                  true, false, OfferRewardType::Coin, "500", false},
        GroupCase{"OwnedPartAlone", {E(OfferRewardType::Part, "40")}, true, true, false, OfferRewardType::Part, "*", true},
        GroupCase{"OwnedPartAndNothingLeftToBuy", {E(OfferRewardType::Part, "40")}, true, true, true,
                  OfferRewardType::Coin, "coins", true},
        GroupCase{"OwnedPartWithoutTheAlternative", {E(OfferRewardType::Part, "40")}, false, true, false,
                  OfferRewardType::Part, "40", false},
        GroupCase{"Coins", {E(OfferRewardType::Coin, "300")}, true, false, false, OfferRewardType::Coin, "300", false},
        GroupCase{"Booster", {E(OfferRewardType::Booster, "HP")}, true, false, false, OfferRewardType::Booster, "HP", false},
        GroupCase{"Hero", {E(OfferRewardType::Char, "3")}, true, false, false, OfferRewardType::Char, "3", false}),
    kftest::CaseName());

TEST_F(RewardPopupTest, AnOwnedPrizeOfATableRecordIsReplacedInTheTableItself) {
    Reward_Group* group = MakeGroup();
    auto& offers = ConfigDataManager::configOffer->records;
    // Looks for a lone part: with an alternative beside it, the group would show that one and
    // leave the record unchanged.
    auto it = std::find_if(offers.begin(), offers.end(), [](const LevelOfferInfo& o) {
        return !o.items.empty() && o.items[0].rewards.size() == 1 && o.items[0].rewards[0].rewardType == OfferRewardType::Part;
    });
    // If no record starts with a lone part, one is put at the front of the first record, so the
    // test does not depend on the table's content.
    if (it == offers.end()) {
        offers[0].items.insert(offers[0].items.begin(), OfferRewardInfo("Part-40"));
        it = offers.begin();
    }
    // Copied as a string, because the record's own value is about to be overwritten.
    const std::string before = it->items[0].rewards[0].value;
    Own(it->items[0].rewards[0].intValue());
    group->SetData(it->items[0], true);
    // Read through the table again and not through the iterator, to show that the stored record
    // changed.
    EXPECT_NE(ConfigDataManager::configOffer->records[size_t(it - offers.begin())].items[0].rewards[0].value, before);
}

TEST_F(RewardPopupTest, BadBoosterAndPartValuesAreLoggedAndTheViewKeepsItsPicture) {
    Reward_Group* group = MakeGroup();
    // Has to exist before the first SetData so that both messages are caught.
    engine::LogCapture log;
    OfferRewardInfo wrong;
    wrong.rewards = {E(OfferRewardType::Booster, "XP")};
    group->SetData(wrong, false);
    EXPECT_TRUE(log.Contains("Wrong booster type XP"));
    wrong.rewards = {E(OfferRewardType::Part, "99999")};
    group->SetData(wrong, false);
    EXPECT_TRUE(log.Contains("Not found part id: 99999"));
    OfferRewardInfo none;
    // An empty reward list is a valid input: the result is null and the view that was on from the
    // call before goes off.
    EXPECT_EQ(group->SetData(none, true), nullptr);
    for (const auto& view : group->Rewards) EXPECT_FALSE(Shown(view));
}

// ---- the claim strip and the confirmation ---------------------------------------------------------------

TEST_F(RewardPopupTest, TheClaimStripShowsOneRewardInTheMiddleAndHidesGroupsWithoutAReward) {
    // Three groups stand side by side at -300, 0 and 300, so the second one is the middle. The
    // strip gets a clip player that does not start by itself, since the close at the end of the
    // test is tied to its clip.
    WriteScreen("Popup/StripHost", R"({"components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
        {"type":"BaseUIMenu","_UILayer":2}],
      "children":[{"name":"Strip","components":[{"type":"RectTransform","sizeDelta":[900,300]},
        {"type":"ClipPlayer","clipLibrary":"OfferPopup","playAutomatically":false},
        {"type":"Reward_Claim","RewardGroup":["Strip/G0/Group","Strip/G1/Group","Strip/G2/Group"],"animation":"Strip"}],
        "children":[
          {"name":"G0","components":[{"type":"RectTransform","anchoredPosition":[-300,0],"sizeDelta":[250,250]}],
           "children":[{"name":"Group","template":"UI/Widgets/Rewards/RewardGroup"}]},
          {"name":"G1","components":[{"type":"RectTransform","sizeDelta":[250,250]}],
           "children":[{"name":"Group","template":"UI/Widgets/Rewards/RewardGroup"}]},
          {"name":"G2","components":[{"type":"RectTransform","anchoredPosition":[300,0],"sizeDelta":[250,250]}],
           "children":[{"name":"Group","template":"UI/Widgets/Rewards/RewardGroup"}]}]}]})");
    auto* host = KFramework::CanvasManager::Push("Popup/StripHost");
    auto* strip = host->GetGameObject()->Find("Strip")->GetComponent<Reward_Claim>();
    strip->SetData({E(OfferRewardType::Coin, "800")});
    std::vector<bool> groups;
    for (const auto& g : strip->RewardGroup) groups.push_back(Shown(g));
    // A single reward skips the first group and takes the middle one.
    EXPECT_EQ(groups, (std::vector<bool>{false, true, false}));
    strip->SetData({E(OfferRewardType::Coin, "800"), E(OfferRewardType::Part, "40")});
    groups.clear();
    for (const auto& g : strip->RewardGroup) groups.push_back(Shown(g));
    // Two rewards fill from the left, so the first group, hidden by the call before, has to come
    // back on.
    EXPECT_EQ(groups, (std::vector<bool>{true, true, false}));
    RunSeconds(3.0);
    EXPECT_FALSE(IsOpen("Popup/StripHost")) << "the strip closes its screen after its clip";
}

TEST_F(RewardPopupTest, TheConfirmationShowsTheEntryAndGetRunsTheCallbackOnce) {
    int done = 0;
    auto* popup = Open<RewardConfirmPopup>(RewardConfirmPopup::Identifier,
                                           KFramework::InitParams{E(OfferRewardType::Part, "40"), KFramework::UIAction([&] { ++done; })});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Shown().value, "40");
    const Ledger before = Ledger::Take();
    Tap(popup->buttonGet);
    // The second tap arrives after the popup has already answered and must not run the callback
    // again.
    Tap(popup->buttonGet);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(IsOpen(RewardConfirmPopup::Identifier));
    EXPECT_TRUE((Ledger::Take() - before).Empty()) << "the offer granted it already";
}

} // namespace
} // namespace economytest
