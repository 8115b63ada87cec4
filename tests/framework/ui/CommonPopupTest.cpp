/*
 * Opens the common popups from their shipped templates and checks their buttons, texts, sounds,
 * callbacks and drawn pixels. A push hands over the parameters, and their number or absence
 * decides what a popup shows or where it leads. Pressing an answer starts a closing transition, so
 * tests let FinishTransition run before they look at what is open or what was called. Several
 * tests set the time scale to 0 to tell animations on real time from those on game time. Probe
 * templates serve as the screens that popups open or go back to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "framework/ui/MenuTestEnv.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/render/HeadlessView.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/BlockUI.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/popups/BlackPopup.h"
#include "framework/ui/popups/HelpPopup.h"
#include "framework/ui/popups/LoadingPopup.h"
#include "framework/ui/popups/MessagePopup.h"

using namespace KFramework;
using kftest::ProbeScreen;
using Strings = std::vector<std::string>;

namespace {

using kftest::operator<<; // cases print as their names

class CommonPopupTest : public kftest::MenuTest {
protected:
    // Push returns the base type. The cast gives null if the template holds some other screen
    // class.
    MessagePopup* PushMessage(const OptionalInitParams& params) {
        return dynamic_cast<MessagePopup*>(CanvasManager::Push(MessagePopup::Identifier, params));
    }
    static bool Shown(const engine::Ref<engine::ui::Button>& b) { return b->GetGameObject()->ActiveSelf(); }
    // The clips come in the order they were played, so back() is the latest sound.
    std::vector<std::string> SoundsPlayed() const {
        std::vector<std::string> out;
        for (const auto& e : engine::AudioSystem::I().Recorder()->EventsOf(engine::eAudioEvent::Play)) out.push_back(e.clip);
        return out;
    }
    // Runs the popup's closing transition to its end.
    void FinishTransition() { RunSeconds(0.5); }
};

class ShippedScreenTest : public CommonPopupTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedScreenTest, BuildsCleanlyAndOpensInItsLayer) {
    const std::string id = GetParam();
    // The template path carries the "UI/" prefix, while Push below is given the bare identifier.
    auto templ = engine::Template::Load("UI/" + id);
    ASSERT_NE(templ, nullptr);
    const auto errors = templ->Check();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front().Text();
    BaseUIMenu* screen = CanvasManager::Push(id);
    ASSERT_NE(screen, nullptr);
    // Only the input block and the black fade belong above the popups; the other shipped screens
    // open in the popup layer.
    const eUILayer expected = (id == "BlockUI" || id == BlackPopup::Identifier) ? eUILayer::AlwaysOnTop : eUILayer::Popup;
    EXPECT_EQ(screen->UILayer(), expected);
    EXPECT_EQ(CanvasManager::GetCurrentMenuByLayer(expected), screen);
}

INSTANTIATE_TEST_SUITE_P(Screens, ShippedScreenTest,
                         ::testing::Values("BlockUI", "Popup/BlackPopup", "Popup/MessagePopup", "Popup/LoadingPopup",
                                           "Popup/HelpPopup"),
                         [](const auto& info) {
                             // Test names in gtest may not contain a slash, so "Popup/HelpPopup"
                             // becomes "Popup_HelpPopup".
                             std::string n = info.param;
                             for (char& ch : n)
                                 if (ch == '/') ch = '_';
                             return n;
                         });

struct MessageCase {
    const char* name;
    OptionalInitParams params;
    bool close, no, yes;
    const char* title;
    const char* content;
};

class MessageParamsTest : public CommonPopupTest, public ::testing::WithParamInterface<MessageCase> {};

// Drawn colours of the message box at 1920x1080: its panel and its answer buttons.
const glm::u8vec4 kPanel{0x2E, 0x3A, 0x5C, 0xFF};
const glm::u8vec4 kGreen{0x3F, 0xAE, 0x49, 0xFF};
const glm::u8vec4 kRed{0xC0, 0x39, 0x2B, 0xFF};

TEST_P(MessageParamsTest, TheNumberOfParametersChoosesTheAnswers) {
    const MessageCase& c = GetParam();
    auto view = engine::HeadlessView::Create(1920, 1080);
    ASSERT_TRUE(view);
    MessagePopup* popup = PushMessage(c.params);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Shown(popup->buttonClose), c.close);
    EXPECT_EQ(Shown(popup->buttonNo), c.no);
    EXPECT_EQ(Shown(popup->buttonYes), c.yes);
    EXPECT_EQ(popup->textTitle->text, c.title);
    EXPECT_EQ(popup->textContent->text, c.content);

    // What is drawn agrees: points on the answer row clear of the buttons' icon texts.
    RunSeconds(0.5);
    view->RenderFrame();
    auto at = [&](int x) { return view->GetRenderer().ReadPixel(x, 765); };
    // One point serves two layouts: x = 840 lies on the OK button when that is shown and on the NO
    // button otherwise, so the order of the two conditions matters. With neither shown, the bare
    // panel is seen there.
    EXPECT_EQ(at(840), c.close ? kGreen : c.no ? kRed : kPanel) << "left of the OK button's middle";
    EXPECT_EQ(at(620), c.no ? kRed : kPanel) << "the NO button only";
    EXPECT_EQ(at(1300), c.yes ? kGreen : kPanel) << "the YES button only";
}

// An action that does nothing still takes up a place in the array, so it counts towards the number
// of parameters.
const UIAction kNone;
// Only arrays of three and six elements are read. With four or five, the title and content keep
// the template's "Message" and empty text, and no answer button is visible. A push with no array
// at all leaves the template as it is, with its close button.
const MessageCase kMessageCases[] = {
    {"ThreeShowOnlyClose", InitParams{std::string("No Reward Ads"), std::string("Try later"), kNone}, true, false, false,
     "No Reward Ads", "Try later"},
    {"SixShowOnlyNoAndYes", InitParams{std::string("Quit?"), std::string("Leave the fight?"), kNone, kNone, kNone, 0}, false, true,
     true, "Quit?", "Leave the fight?"},
    {"FourStoreNothingAndShowNoAnswer", InitParams{std::string("A"), std::string("B"), kNone, kNone}, false, false, false,
     "Message", ""},
    {"FiveStoreNothingAndShowNoAnswer", InitParams{std::string("A"), std::string("B"), kNone, kNone, kNone}, false, false,
     false, "Message", ""},
    {"NoneKeepsTheTemplate", std::nullopt, true, false, false, "Message", ""},
    {"CStringsAreTextsToo", InitParams{"Title", "Body", kNone}, true, false, false, "Title", "Body"},
};
INSTANTIATE_TEST_SUITE_P(Params, MessageParamsTest, ::testing::ValuesIn(kMessageCases),
                         kftest::CaseName());

TEST_F(CommonPopupTest, TheBackKeyClosesTheMessageLikeItsCloseButtonWithSoundAndCallback) {
    for (bool byKey : {true, false}) {
        int closed = 0;
        MessagePopup* popup = PushMessage(InitParams{std::string("T"), std::string("C"), UIAction([&] { ++closed; })});
        RunSeconds(0.3);
        if (byKey) PressKey(engine::ui::Key::Escape);
        else popup->buttonClose->Press();
        // Input is blocked from the press until the transition has ended, so nothing else can be
        // pressed while the popup is closing.
        EXPECT_TRUE(BlockUI::IsShown());
        FinishTransition();
        EXPECT_EQ(closed, 1) << byKey;
        EXPECT_EQ(CanvasManager::IsSpecificUIShown(MessagePopup::Identifier), nullptr) << byKey;
        EXPECT_FALSE(BlockUI::IsShown());
        EXPECT_EQ(SoundsPlayed().back(), "menu_back");
        RunSeconds(0.2);
    }
}

TEST_F(CommonPopupTest, AnAnswersCallbackRunsWhileThePopupIsStillTheTopmostScreen) {
    WriteProbe("Popup/NextPopup", 2);
    BaseUIMenu* topWhenCalled = nullptr;
    bool messageOpenWhenCalled = false;
    MessagePopup* popup = nullptr;
    UIAction onYes = [&] {
        // The state is recorded inside the callback, because after the transition the message is
        // closed and can no longer be asked for.
        topWhenCalled = CanvasManager::GetCurrentMenu(eUILayer::Popup);
        messageOpenWhenCalled = CanvasManager::IsSpecificUIShown(MessagePopup::Identifier) != nullptr;
        // This puts a new popup above the message before the message has closed. The message must
        // then close itself and not whatever is topmost, or NextPopup would be gone at the end.
        CanvasManager::Push("Popup/NextPopup");
    };
    int noes = 0;
    // Element 4 is the action of the Yes button. Element 3 has its own counter to show that
    // pressing Yes leaves it alone.
    popup = PushMessage(InitParams{std::string("Sure?"), std::string("Really"), kNone, UIAction([&] { ++noes; }), onYes, 0});
    popup->buttonYes->Press();
    FinishTransition();
    EXPECT_EQ(topWhenCalled, popup);
    EXPECT_TRUE(messageOpenWhenCalled);
    EXPECT_EQ(noes, 0);
    EXPECT_EQ(CanvasManager::GetCurrentMenu(eUILayer::Popup)->UIIdentifier, "Popup/NextPopup");
    EXPECT_EQ(SoundsPlayed().back(), "menu_click");
}

TEST_F(CommonPopupTest, TheMessageIsDrawnOverADimmedMenuWithItsTitleInItsHeader) {
    WriteScreen("Menu/Backdrop", R"({"components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
        {"type":"BaseUIMenu","_UILayer":1},{"type":"Image","sprite":"bg_menu"}]})");
    auto view = engine::HeadlessView::Create(1920, 1080);
    ASSERT_TRUE(view);
    CanvasManager::Push("Menu/Backdrop");
    view->RenderFrame();
    // The point (40, 40) lies outside the message panel, so it shows the bare menu now and the
    // dimmed menu after the push.
    const glm::u8vec4 menu = view->GetRenderer().ReadPixel(40, 40);
    EXPECT_EQ(menu, glm::u8vec4(0x1B, 0x22, 0x36, 0xFF));

    PushMessage(InitParams{std::string("No Reward Ads"), std::string("Try later"), kNone});
    RunSeconds(0.5);
    view->RenderFrame();
    const glm::u8vec4 dimmed = view->GetRenderer().ReadPixel(40, 40);
    for (int i = 0; i < 3; ++i) {
        // The menu's channels are 27, 34 and 54, so the dimmed ones must stay below 13, 17 and 27.
        EXPECT_LT(dimmed[i], menu[i] / 2) << "channel " << i;
        // Adding 0 turns the byte into an int, so a failure prints a plain number.
        EXPECT_GT(dimmed[i] + 0, 0) << "dimmed, not blacked out";
    }
    EXPECT_EQ(view->GetRenderer().ReadPixel(470, 540), kPanel) << "the panel is opaque beside the text";

    // The white title sits inside the header band (panel top 220, band 244 to 364).
    int white = 0;
    // Every second pixel is read in both directions, 55 rows of 260 points. More than 100
    // near-white ones are enough to show that text is there, without depending on the exact shape
    // of the letters.
    for (int y = 250; y < 360; y += 2)
        for (int x = 700; x < 1220; x += 2) {
            const glm::u8vec4 p = view->GetRenderer().ReadPixel(x, y);
            // The limit of 230 also lets slightly blended edge pixels count, while the panel
            // colour, at most 92 in a channel, stays far below it.
            if (p.r > 230 && p.g > 230 && p.b > 230) ++white;
        }
    EXPECT_GT(white, 100);
    int whiteAbove = 0;
    for (int x = 700; x < 1220; x += 2) {
        // Row 232 lies on the panel, whose top is at 220, but above the header band, which begins
        // at 244.
        const glm::u8vec4 p = view->GetRenderer().ReadPixel(x, 232);
        if (p.r > 230 && p.g > 230 && p.b > 230) ++whiteAbove;
    }
    EXPECT_EQ(whiteAbove, 0) << "the title does not spill over the band";
}

TEST_F(CommonPopupTest, AMessageReopenedWithoutParametersShowsThePreviousTexts) {
    MessagePopup* popup = PushMessage(InitParams{std::string("Saved"), std::string("Your fighter is ready"), kNone});
    popup->OnClose();
    FinishTransition();
    // Closing clears the stored strings, but the text widgets keep what they last showed. A push
    // without parameters writes to neither widget, so the old texts appear again.
    EXPECT_TRUE(popup->mStrTitle.empty());
    EXPECT_EQ(PushMessage(std::nullopt), popup);
    EXPECT_EQ(popup->textTitle->text, "Saved");
    EXPECT_EQ(popup->textContent->text, "Your fighter is ready");
    EXPECT_TRUE(Shown(popup->buttonClose));
}

TEST_F(CommonPopupTest, TheMessageOpensWithItsShowStateAndWithoutBlockingInput) {
    // The block is raised beforehand so that the check below proves that opening the message lifts
    // it.
    BlockUI::Show();
    MessagePopup* popup = PushMessage(InitParams{std::string("T"), std::string("C"), kNone});
    EXPECT_FALSE(BlockUI::IsShown());
    EXPECT_EQ(popup->eventAnimator.animatorMenu->CurrentStateName(), "show");
}

TEST_F(CommonPopupTest, WhileTheLaunchScreenRunsCommonPopupsOpenWithoutTheirInitWork) {
    // The flag is static and outlives this test's popups, so it is put back to false before the
    // end.
    FlashScreenPopup::isLoading = true;
    MessagePopup* popup = PushMessage(InitParams{std::string("Ignored"), std::string("Ignored"), kNone});
    EXPECT_EQ(popup->textTitle->text, "Message");
    EXPECT_TRUE(popup->mStrTitle.empty());
    // Skipping the init work also leaves the opening animation unplayed, so the animator stays in
    // its default state.
    EXPECT_EQ(popup->eventAnimator.animatorMenu->CurrentStateName(), "default");
    auto* help = dynamic_cast<HelpPopup*>(CanvasManager::Push(HelpPopup::Identifier, InitParams{std::string("Popup/X")}));
    EXPECT_TRUE(help->mNameBackMenu.empty());
    auto* loading = dynamic_cast<LoadingPopup*>(CanvasManager::Push(LoadingPopup::Identifier));
    EXPECT_FALSE(engine::Tweens::IsTweening(loading->textDots.Get()));
    // The popups are closed while the flag is still set. The last push, made after it is cleared,
    // then shows that the message reads its parameters again.
    CanvasManager::Pop(MessagePopup::Identifier);
    CanvasManager::Pop(HelpPopup::Identifier);
    CanvasManager::Pop(LoadingPopup::Identifier);
    FlashScreenPopup::isLoading = false;
    EXPECT_EQ(PushMessage(InitParams{std::string("Now"), std::string("Read"), kNone})->textTitle->text, "Now");
}

// ---- help ----

struct HelpCase {
    const char* name;
    OptionalInitParams params;
    const char* reopened;
    const char* reopenedParams; // parameters the screen it goes back to is pushed with ("-": none)
};

class HelpBackTest : public CommonPopupTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpBackTest, BackReopensTheScreenItCameFromAndCloses) {
    WriteProbe("Popup/PausePopup", 2);
    WriteProbe("Popup/SettingPopup", 2);
    auto* help = dynamic_cast<HelpPopup*>(CanvasManager::Push(HelpPopup::Identifier, GetParam().params));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->mNameBackMenu, GetParam().reopened);
    PressKey(engine::ui::Key::Escape); // the back key does nothing here
    RunSeconds(0.5);
    EXPECT_TRUE(CanvasManager::IsSpecificUIShown(HelpPopup::Identifier));
    TakeLog();
    help->buttonBack->Press();
    FinishTransition();
    // Cuts off the six characters of "Popup/": Awake and Enable lines carry the bare name, while
    // the Init line carries the whole identifier.
    const std::string name = std::string(GetParam().reopened).substr(6);
    EXPECT_EQ(TakeLog(), (Strings{"Awake " + name, "Enable " + name, "Init " + std::string(GetParam().reopened) + " " + GetParam().reopenedParams}));
    EXPECT_EQ(CanvasManager::IsSpecificUIShown(HelpPopup::Identifier), nullptr);
    EXPECT_EQ(SoundsPlayed().back(), "menu_click");
}

// Without a named screen, the help goes back to the pause popup and pushes it with the parameter
// 1. A screen named in element 0 is pushed without parameters.
const HelpCase kHelpCases[] = {
    {"NoParametersGoBackToPause", std::nullopt, "Popup/PausePopup", "1"},
    {"AnEmptyArrayGoesBackToPause", InitParams{}, "Popup/PausePopup", "1"},
    {"ANamedScreen", InitParams{std::string("Popup/SettingPopup")}, "Popup/SettingPopup", "-"},
};
INSTANTIATE_TEST_SUITE_P(Back, HelpBackTest, ::testing::ValuesIn(kHelpCases),
                         kftest::CaseName());

TEST_F(CommonPopupTest, HelpGoingBackToAScreenWithoutTemplateReportsAndStaysOpen) {
    for (const char* back : {"Popup/Nowhere", ""}) {
        engine::LogCapture log;
        auto* help = dynamic_cast<HelpPopup*>(CanvasManager::Push(HelpPopup::Identifier, InitParams{std::string(back)}));
        EXPECT_EQ(help->mNameBackMenu, back) << "element 0 is taken as given";
        help->OnBack();
        FinishTransition();
        EXPECT_FALSE(log.Errors().empty()) << back;
        if (*back) {
            EXPECT_TRUE(log.Contains(back));
        }
        // When the way back fails, the help stays open and the input block is lifted, so the
        // player is not left in front of a screen that takes no input.
        EXPECT_EQ(CanvasManager::IsSpecificUIShown(HelpPopup::Identifier), help);
        EXPECT_FALSE(BlockUI::IsShown());
        // The failed way back left the help open, so it is closed here before the next round
        // pushes it again.
        CanvasManager::Pop(HelpPopup::Identifier);
    }
}

// ---- loading popup ----

TEST_F(CommonPopupTest, TheLoadingDotsRevealOnRealTimeAndRestartEachSecond) {
    auto* loading = dynamic_cast<LoadingPopup*>(CanvasManager::Push(LoadingPopup::Identifier));
    engine::ui::Text* dots = loading->textDots.Get();
    EXPECT_EQ(dots->text, "");
    engine::Time::SetTimeScale(0.0);
    engine->RunFrames(12); // 0.2 s, eased out: two of the four
    EXPECT_EQ(dots->text, "..");
    // That makes 12 + 47 = 59 frames, just short of one second at 60 frames a second, so the four
    // dots are out.
    engine->RunFrames(47);
    EXPECT_EQ(dots->text, "....");
    // Frame 65 is about 0.08 s into the second round, where only the first dot is back.
    engine->RunFrames(6);
    EXPECT_EQ(dots->text, "."); // the next second starts over
}

TEST_F(CommonPopupTest, TheLoadingPopupNeverPilesUpDotsAndItsOwnPopStopsThem) {
    auto* loading = dynamic_cast<LoadingPopup*>(CanvasManager::Push(LoadingPopup::Identifier));
    engine::ui::Text* dots = loading->textDots.Get();
    for (int i = 0; i < 3; ++i) {
        CanvasManager::Pop(LoadingPopup::Identifier); // by identifier: its own Pop does not run
        engine->Tick();
        // Closing by identifier leaves the tween running on the hidden text. The next push
        // therefore has to replace it and not add another, which the count of 1 checks in each
        // round.
        EXPECT_TRUE(engine::Tweens::IsTweening(dots));
        CanvasManager::Push(LoadingPopup::Identifier);
        EXPECT_EQ(engine::TweenManager::I().TweensOf(dots).size(), 1u);
    }
    EXPECT_NEAR(loading->eventAnimator.durationShow, 0.25f, 1e-6f);
    loading->Pop();
    EXPECT_FALSE(engine::Tweens::IsTweening(dots, true));
}

// ---- black fade ----

TEST_F(CommonPopupTest, TheBlackFadeCoversOnGameTimeAndHideClosesThePopupThenActs) {
    auto* black = dynamic_cast<BlackPopup*>(CanvasManager::Push(BlackPopup::Identifier));
    ASSERT_NE(black, nullptr);
    engine::ui::Image* img = black->imgBlack.Get();
    EXPECT_FLOAT_EQ(img->color.a, 0.0f); // opening shows nothing
    EXPECT_FALSE(img->raycastTarget);
    EXPECT_FLOAT_EQ(black->duration, 0.2f);
    int shown = 0;
    black->ShowBlackUI([&] { ++shown; });
    // Catching input follows the call and not the picture: it starts with ShowBlackUI while the
    // image is still clear and ends with HideBlackUI while it is still black.
    EXPECT_TRUE(img->raycastTarget);
    // Six frames are 0.1 s, half of the 0.2 s fade, hence an alpha of 0.5. Six more frames
    // complete it and run the callback.
    engine->RunFrames(6);
    EXPECT_NEAR(img->color.a, 0.5f, 0.01f);
    engine->RunFrames(6);
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(img->color.a, 1.0f);

    // Paused, the fade waits for the game.
    engine::Time::SetTimeScale(0.0);
    // It starts as true, so a false at the end proves two things: the callback ran, and the popup
    // was already closed when it did.
    bool openWhenActed = true;
    black->HideBlackUI([&] { openWhenActed = CanvasManager::IsSpecificUIShown(BlackPopup::Identifier) != nullptr; });
    EXPECT_FALSE(img->raycastTarget);
    // Thirty frames are 0.5 s of real time, more than enough to finish the 0.2 s fade if it did
    // not depend on game time.
    engine->RunFrames(30);
    EXPECT_FLOAT_EQ(img->color.a, 1.0f);
    engine::Time::SetTimeScale(1.0);
    // This is one frame more than the twelve that make up 0.2 s.
    engine->RunFrames(13);
    EXPECT_FLOAT_EQ(img->color.a, 0.0f);
    EXPECT_FALSE(openWhenActed);
    EXPECT_EQ(CanvasManager::IsSpecificUIShown(BlackPopup::Identifier), nullptr);
}

TEST_F(CommonPopupTest, TheBlackFadeStaysUpWhileTheMenuBehindItChanges) {
    WriteProbe("Menu/Hub", 1);
    auto* black = dynamic_cast<BlackPopup*>(CanvasManager::Push(BlackPopup::Identifier));
    black->ShowBlackUI(nullptr);
    // The fade lives in the always-on-top layer. Neither clearing the menu layer nor a menu push,
    // which closes popups, reaches it there, so the change of menu stays covered.
    CanvasManager::PopAllLayer(eUILayer::Menu);
    CanvasManager::Push("Menu/Hub");
    EXPECT_EQ(CanvasManager::IsSpecificUIShown(BlackPopup::Identifier), black);
}

} // namespace
