// The rating and remove-ads popups on the real templates: when the rating is due, every star rates at once
// (store page through the URL opener, no completion), close runs the completion, the back key does nothing
// on the rating and closes the remove-ads popup, and the bonus reads "+500".
#include "framework/ui/MenuTestEnv.h"

#include "boot/GameManager.h"
#include "data/record/ShopPackCatalogue.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/SpriteLibrary.h"
#include "services/popups/RatePopup.h"
#include "services/popups/RemoveAdsPopup.h"
#include "engine/localization/Localization.h"

namespace {

// Drives the popups through the menu harness, which supplies the canvas and the player record, and
// adds helpers for reading opened links and star sprites.
class AdsPopupsTest : public kftest::MenuTest {
protected:
    // Holds only while the recording double is installed; with another opener the cast would give
    // null and the dereference would be invalid.
    engine::RecordingUrlOpener& Opener() {
        return *dynamic_cast<engine::RecordingUrlOpener*>(&engine::PlatformServices::GetUrlOpener());
    }
    // Sixty frames leave time for a popup to finish opening or closing and for the work that
    // follows a press.
    void Settle() {
        for (int i = 0; i < 60; ++i) engine->Tick();
    }
    // Gives the sprite names in array order, so entry 0 belongs to the first star.
    std::vector<std::string> Stars(RatePopup* popup) {
        std::vector<std::string> out;
        for (const auto& star : popup->arrayButtonStar) out.push_back(star->GetGameObject()->GetComponent<engine::ui::Image>()->sprite);
        return out;
    }
};

TEST_F(AdsPopupsTest, TheRatingIsDueTwiceAtMost) {
    struct Row {
        int progress;
        int shown;
        bool afterBattle;
        bool rated;
        bool due;
    };
    // Two rows are due: progress 9 with nothing shown yet, and progress 14 after a battle with one
    // showing and no rating. Most others change one value of these: a showing too many, no battle
    // before it, or a rating already given. Progress 10 is not due even with no showing so far.
    for (const Row& row : {Row{9, 0, false, false, true}, Row{9, 1, false, false, false}, Row{14, 1, true, false, true},
                           Row{14, 1, false, false, false}, Row{14, 1, true, true, false}, Row{14, 2, true, false, false},
                           Row{10, 0, true, false, false}}) {
        record->SetStoryModeProgress(row.progress);
        record->Data().counterShowRateGame = row.shown;
        record->Data().rateStatus = row.rated;
        // This flag is a static outside the record, so each row sets it explicitly and none
        // inherits it from the row before.
        GameManager::canShowRatePopup = row.afterBattle;
        EXPECT_EQ(record->canShowRateGame(), row.due)
            << "progress " << row.progress << ", shown " << row.shown << ", after battle " << row.afterBattle;
    }
}

TEST_F(AdsPopupsTest, TheThirdStarRatesAtOnceAndTheChainStops) {
    // The {packageId} part is filled from ids.package, which gives the full address expected from
    // the opener below.
    engine::PlatformServices::GetSettings().Set("store.page_url", "https://store.example/details?id={packageId}");
    engine::PlatformServices::GetSettings().Set("ids.package", "org.kfight.game");
    int completions = 0;
    auto* popup = dynamic_cast<RatePopup*>(
        KFramework::CanvasManager::Push(RatePopup::Identifier, KFramework::InitParams{KFramework::UIAction([&] { ++completions; })}));
    ASSERT_NE(popup, nullptr);
    // Opening alone uses up one showing, before the player has answered anything.
    EXPECT_EQ(record->Data().counterShowRateGame, 1);
    Settle();
    // Index 2 is the third star, so entries 0 to 2 light up and 3 and 4 stay off. The sprites are
    // read before Settle because the popup is gone afterwards.
    popup->arrayButtonStar[2]->Press();
    EXPECT_EQ(Stars(popup), (std::vector<std::string>{"star_on", "star_on", "star_on", "star_off", "star_off"}))
        << "lit up to the tap";
    Settle();
    EXPECT_TRUE(record->Data().rateStatus);
    EXPECT_EQ(Opener().Opened(), (std::vector<std::string>{"https://store.example/details?id=org.kfight.game"}));
    // Rating leaves the completion uncalled, so whatever the caller chained to it does not go on.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(KFramework::CanvasManager::IsSpecificUIShown(RatePopup::Identifier), nullptr);
}

TEST_F(AdsPopupsTest, WithoutAStorePageTheRatingIsRecordedAndNothingOpens) {
    // Pushed without parameters, so the popup also has to cope with having no completion to run.
    auto* popup = dynamic_cast<RatePopup*>(KFramework::CanvasManager::Push(RatePopup::Identifier, std::nullopt));
    ASSERT_NE(popup, nullptr);
    Settle();
    // The rate button takes the same route as a star. The rating is stored even though there is no
    // page to open.
    popup->buttonRate->Press();
    Settle();
    EXPECT_TRUE(record->Data().rateStatus);
    EXPECT_TRUE(Opener().Opened().empty());
}

TEST_F(AdsPopupsTest, CloseRunsTheCompletionAndTheBackKeyDoesNothing) {
    int completions = 0;
    auto* popup = dynamic_cast<RatePopup*>(
        KFramework::CanvasManager::Push(RatePopup::Identifier, KFramework::InitParams{KFramework::UIAction([&] { ++completions; })}));
    ASSERT_NE(popup, nullptr);
    Settle();
    // The popup must survive this key, so that the single completion counted later can only come
    // from the close button.
    PressKey(engine::ui::Key::Escape);
    Settle();
    EXPECT_NE(KFramework::CanvasManager::IsSpecificUIShown(RatePopup::Identifier), nullptr);
    popup->buttonClose->Press();
    Settle();
    EXPECT_EQ(completions, 1);
    // Closing is not a rating, so the record stays unrated and the popup may become due again.
    EXPECT_FALSE(record->Data().rateStatus);
    EXPECT_EQ(KFramework::CanvasManager::IsSpecificUIShown(RatePopup::Identifier), nullptr);
}

TEST_F(AdsPopupsTest, TheRemoveAdsPopupShowsThePacksTitlePlusTheBonusAndClosesOnTheBackKey) {
    auto catalogue = std::make_shared<ShopPackCatalogue>();
    ShopPackInfo pack;
    pack.packageName = "removeads";
    pack.rewards = {{"removeads", 1}};
    pack.bonus = RewardData(RewardType::COIN, 500);
    pack.title = "PACK_REMOVE_ADS";
    // The title is a localization term, so the language is fixed before the popup turns it into
    // "NO ADS".
    ASSERT_TRUE(engine::Localization::I().SetCurrentLanguage("English"));
    catalogue->SetPacks({pack});
    // The catalogue is installed before the push because the texts are checked right after it,
    // with no frame in between. The bonus of 500 coins becomes "+500".
    ShopPackCatalogue::SetInstance(catalogue);
    int completions = 0;
    auto* popup = dynamic_cast<RemoveAdsPopup*>(KFramework::CanvasManager::Push(
        RemoveAdsPopup::Identifier, KFramework::InitParams{KFramework::UIAction([&] { ++completions; })}));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->textBonus->text, "+500");
    EXPECT_EQ(popup->textTitle->text, "NO ADS"); // the pack's title term
    Settle();
    // Unlike the rating popup, this one treats the back key as a close and runs the completion
    // once.
    PressKey(engine::ui::Key::Escape);
    Settle();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(KFramework::CanvasManager::IsSpecificUIShown(RemoveAdsPopup::Identifier), nullptr);
}

TEST_F(AdsPopupsTest, WithoutTheRemoveAdsPackThePopupShowsEmptyTextsAndCloses) {
    // An empty catalogue replaces whatever an earlier test installed. With no pack to find, the
    // popup still opens with both texts empty, and its close button completes as usual.
    ShopPackCatalogue::SetInstance(std::make_shared<ShopPackCatalogue>());
    int completions = 0;
    auto* popup = dynamic_cast<RemoveAdsPopup*>(KFramework::CanvasManager::Push(
        RemoveAdsPopup::Identifier, KFramework::InitParams{KFramework::UIAction([&] { ++completions; })}));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->textTitle->text, "");
    EXPECT_EQ(popup->textBonus->text, "");
    popup->buttonClose->Press();
    Settle();
    EXPECT_EQ(completions, 1);
}

} // namespace
