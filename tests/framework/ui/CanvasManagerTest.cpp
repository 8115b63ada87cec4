/*
 * Drives CanvasManager through its static calls and checks which screens are open, cached or
 * destroyed, and in which order their hooks run. The fixture writes small probe templates whose
 * screens log Awake, Enable, Init, Pop and key calls. TakeLog returns that log and empties it, so
 * tests often call it once to drop the set-up lines before the step they examine. Open screens are
 * stacked by layer, and closed ones wait in UICached under their identifier until a later push
 * takes them out again. The later groups cover key routing behind a time gate, awaitable pushes,
 * the loading overlay, the banner strip and system dialogs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "framework/ui/MenuTestEnv.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BlockUI.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/SystemLoadingPopup.h"
#include "framework/ui/UIRoutineHost.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/tracking/TrackingManager.h"
#include "support/HeldEvents.h"

using namespace KFramework;
using kftest::ProbeScreen;
using Strings = std::vector<std::string>;

namespace {

using kftest::operator<<; // cases print as their names

class CanvasManagerTest : public kftest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The number is the layer the screen opens in: 1 for menus, 2 for popups, 3 for always on
        // top. The optional text adds JSON fields to the screen's component, which is why it
        // starts with a comma.
        WriteProbe("Menu/HubMenu", 1);
        WriteProbe("Menu/ShopMenu", 1);
        WriteProbe("Menu/TrackedMenu", 1, R"(,"_trackMenu":true)");
        WriteProbe("Popup/WinPopup", 2);
        WriteProbe("Popup/SecondPopup", 2);
        WriteProbe("Popup/TrackedPopup", 2, R"(,"_trackMenu":true)");
        WriteProbe("Popup/DisposablePopup", 2, R"(,"_canDestroy":true)");
        WriteProbe("Top/Overlay", 3);
        kftest::SilenceCloud(*engine); // every menu event stays in the held queue
    }
    // Keeps the order of the list it is given, so comparing the result also checks how the open
    // screens are ordered.
    static std::vector<std::string> Ids(const std::vector<BaseUIMenu*>& screens) {
        std::vector<std::string> out;
        for (auto* s : screens) out.push_back(s->UIIdentifier);
        return out;
    }
    // Counts only held events called MENU whose "name" text equals the identifier, so other
    // tracking events do not disturb the number.
    static int MenuEvents(const std::string& name) {
        int n = 0;
        for (const auto& e : kftest::HeldEvents()) n += (e.name == "MENU" && e.Text("name") == name) ? 1 : 0;
        return n;
    }
};

TEST_F(CanvasManagerTest, BuildsTheUiTreeWithItsFourLayersAndTheAdsStrip) {
    engine::GameObject* root = CanvasManager::UICanvas()->GetGameObject();
    // A minimum and not an exact count, because the loading overlay becomes a further child of
    // this same canvas once it has been built.
    ASSERT_GE(root->ChildCount(), 2);
    EXPECT_EQ(root->Child(0)->Name(), "UI");
    EXPECT_EQ(root->Child(1)->Name(), "Ads");
    EXPECT_EQ(root->Child(1)->ChildCount(), 0);
    engine::GameObject* ui = root->Child(0);
    ASSERT_EQ(ui->ChildCount(), 4);
    const char* names[] = {"Background", "Menu", "Popup", "AlwaysOnTop"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ui->Child(i)->Name(), names[i]);
        auto* rt = engine::ui::RectTransform::Of(ui->Child(i));
        // Anchors from 0 to 1 tie each layer to its parent's edges, so the layers follow when the
        // UI object is resized, for example by a banner.
        EXPECT_EQ(rt->anchorMin, glm::vec2(0.0f));
        EXPECT_EQ(rt->anchorMax, glm::vec2(1.0f));
        EXPECT_FLOAT_EQ(rt->Width(), 1920.0f);
    }
    EXPECT_FLOAT_EQ(CanvasManager::ScreenScale(), 1.0f);

    // A screen opens under its layer's container, the latest one last.
    BaseUIMenu* hub = CanvasManager::Push("Menu/HubMenu");
    BaseUIMenu* shop = CanvasManager::Push("Menu/ShopMenu");
    EXPECT_EQ(hub->GetGameObject()->Parent(), ui->Child(1));
    EXPECT_EQ(shop->GetGameObject()->SiblingIndex(), 1);
    // The shop goes into the cache and comes back as the same object; it must land at index 1
    // again, behind the hub in child order.
    CanvasManager::PopSelf(shop, false);
    CanvasManager::Push("Menu/ShopMenu");
    EXPECT_EQ(shop->GetGameObject()->SiblingIndex(), 1);
    EXPECT_EQ(CanvasManager::Push("Popup/WinPopup")->GetGameObject()->Parent(), ui->Child(2));
}

TEST_F(CanvasManagerTest, InitSetsThePrefixAndOpensTheFirstScreen) {
    BaseUIMenu* first = CanvasManager::Init("UI/", "Top/Overlay");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CanvasManager::DefaultDataPath, "UI/");
    EXPECT_EQ(first->UIIdentifier, "Top/Overlay");
    EXPECT_EQ(CanvasManager::GetCurrentMenu(eUILayer::AlwaysOnTop), first);
    // The "-" at the end of an Init line means the push carried no parameters. Building comes
    // first, so Awake and Enable run before the screen has been initialised.
    EXPECT_EQ(TakeLog(), (Strings{"Awake Overlay", "Enable Overlay", "Init Top/Overlay -"}));
}

TEST_F(CanvasManagerTest, PushingAnOpenIdentifierAgainOpensASecondInstanceAndPopClosesTheOlderFirst) {
    BaseUIMenu* first = CanvasManager::Push("Popup/WinPopup");
    BaseUIMenu* second = CanvasManager::Push("Popup/WinPopup");
    EXPECT_NE(first, second);
    EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::Popup), 2);
    // Lookups by identifier answer with the oldest open instance. That is why the answer moves
    // from first to second once Pop has closed the older one.
    EXPECT_EQ(CanvasManager::IsSpecificUIShown("Popup/WinPopup"), first);
    EXPECT_TRUE(CanvasManager::Pop("Popup/WinPopup"));
    EXPECT_FALSE(first->GetGameObject()->ActiveSelf());
    EXPECT_EQ(CanvasManager::IsSpecificUIShown("Popup/WinPopup"), second);
    // Closing by identifier bypasses the screen's own Pop.
    for (const auto& line : TakeLog()) EXPECT_NE(line.rfind("Pop ", 0), 0u) << line;
}

TEST_F(CanvasManagerTest, AMenuPushClosesEveryPopupTopmostFirstBeforeItsInitAndKeepsTheMenuBelow) {
    BaseUIMenu* hub = CanvasManager::Push("Menu/HubMenu");
    CanvasManager::Push("Popup/WinPopup");
    CanvasManager::Push("Popup/SecondPopup");
    TakeLog();
    CanvasManager::Push("Menu/ShopMenu");
    // The new menu is built and enabled before the popups close, but its Init waits until they are
    // gone. A menu's Init therefore runs with the popup layer already empty, and a popup's Pop
    // runs while the new menu object already exists.
    EXPECT_EQ(TakeLog(), (Strings{"Awake ShopMenu", "Enable ShopMenu", "Pop Popup/SecondPopup", "Pop Popup/WinPopup",
                                  "Init Menu/ShopMenu -"}));
    EXPECT_FALSE(CanvasManager::IsPopupShown());
    EXPECT_EQ(Ids(CanvasManager::GetAllOpenedUI()), (Strings{"Menu/HubMenu", "Menu/ShopMenu"}));
    EXPECT_TRUE(hub->GetGameObject()->ActiveSelf());
}

TEST_F(CanvasManagerTest, APopupPushClosesNothing) {
    CanvasManager::Push("Menu/HubMenu");
    CanvasManager::Push("Popup/WinPopup");
    CanvasManager::Push("Top/Overlay");
    CanvasManager::Push("Popup/SecondPopup");
    // The list goes by layer from the lowest up, and by order of opening inside a layer.
    // SecondPopup therefore comes before Overlay although it was pushed after it.
    EXPECT_EQ(Ids(CanvasManager::GetAllOpenedUI()), (Strings{"Menu/HubMenu", "Popup/WinPopup", "Popup/SecondPopup", "Top/Overlay"}));
}

TEST_F(CanvasManagerTest, AClosedScreenWaitsInactiveInTheCacheWithItsFieldsAndIsReusedWithoutANewCreation) {
    auto* win = static_cast<ProbeScreen*>(CanvasManager::Push("Popup/WinPopup", InitParams{7}));
    EXPECT_EQ(win->value, 7);
    win->Pop();
    BaseUIMenu* cached = CanvasManager::GetMenu("Popup/WinPopup", false);
    EXPECT_EQ(cached, win);
    EXPECT_FALSE(win->GetGameObject()->ActiveSelf());
    EXPECT_EQ(win->value, 7);
    EXPECT_EQ(CanvasManager::IsSpecificUIShown("Popup/WinPopup"), nullptr);
    TakeLog();
    EXPECT_EQ(CanvasManager::Push("Popup/WinPopup"), win);
    // There is no Awake line, as the same object was only enabled and initialised again. Fields
    // outlive a close, like the value 7 above, so a screen that needs a fresh start has to reset
    // them in its Init.
    EXPECT_EQ(TakeLog(), (Strings{"Enable WinPopup", "Init Popup/WinPopup -"}));
    EXPECT_EQ(CanvasManager::GetMenu("Popup/WinPopup"), win); // the open one now
    EXPECT_EQ(CanvasManager::GetMenu("Popup/Nothing"), nullptr);
}

TEST_F(CanvasManagerTest, TryCacheUIBuildsOneClosedInstanceUninitialised) {
    BaseUIMenu* built = CanvasManager::TryCacheUI("Popup/WinPopup");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->UIIdentifier, "Popup/WinPopup");
    EXPECT_EQ(CanvasManager::TryCacheUI("Popup/WinPopup"), nullptr); // one is ready
    // Building runs Awake and Enable but not Init, which is left to the push that opens the
    // screen. The second TryCacheUI call adds no lines.
    EXPECT_EQ(TakeLog(), (Strings{"Awake WinPopup", "Enable WinPopup"}));
    EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::Popup), 0);
}

TEST_F(CanvasManagerTest, AnIdentifierWithoutTemplateFailsToTheCallerAndKeepsAnEmptyEntry) {
    engine::LogCapture log;
    EXPECT_THROW(CanvasManager::Push("Popup/Missing"), UIError);
    // A failed push still leaves its key in UICached with an empty list, so code reading the cache
    // must not assume that an entry holds a screen. The count has to be checked before the index
    // operator is used, since that would insert a missing key by itself.
    EXPECT_TRUE(CanvasManager::UICached.count("Popup/Missing"));
    EXPECT_TRUE(CanvasManager::UICached["Popup/Missing"].empty());
    EXPECT_EQ(CanvasManager::GetMenu("Popup/Missing"), nullptr);
    EXPECT_TRUE(CanvasManager::GetAllOpenedUI().empty());

    // Two further ways to fail: a template that has a transform but no screen component, and a
    // probe whose layer 9 lies beyond the highest layer, 3. Neither may leave a half-opened screen
    // in the list.
    WriteScreen("Popup/NoScreen", R"({"components":[{"type":"RectTransform"}]})");
    EXPECT_THROW(CanvasManager::Push("Popup/NoScreen"), UIError);
    WriteProbe("Popup/BadLayer", 9);
    EXPECT_THROW(CanvasManager::Push("Popup/BadLayer"), UIError);
    EXPECT_TRUE(CanvasManager::GetAllOpenedUI().empty());
}

TEST_F(CanvasManagerTest, ClosingWhatIsNotOpenChangesNothing) {
    BaseUIMenu* win = CanvasManager::Push("Popup/WinPopup");
    EXPECT_TRUE(CanvasManager::PopSelf(win, false));
    EXPECT_FALSE(CanvasManager::PopSelf(win, false));
    EXPECT_FALSE(CanvasManager::Pop("Popup/WinPopup"));
    EXPECT_FALSE(CanvasManager::Pop("Popup/Unknown"));
    // The repeated closes must not file the screen a second time, or two later pushes could be
    // handed the same object.
    EXPECT_EQ(CanvasManager::UICached["Popup/WinPopup"].size(), 1u);
    CanvasManager::PopTop(eUILayer::Popup); // empty layer: nothing
    EXPECT_EQ(CanvasManager::GetCurrentMenuByLayer(eUILayer::Popup), nullptr);
}

TEST_F(CanvasManagerTest, ClosingWithDestructionRemovesTheScreen) {
    BaseUIMenu* win = CanvasManager::Push("Popup/WinPopup");
    engine::Ref<BaseUIMenu> ref(win);
    EXPECT_TRUE(CanvasManager::PopSelf(win, true));
    // The destruction is checked after a frame has passed. The Ref then tests false, which the raw
    // pointer could not tell.
    engine->Tick();
    EXPECT_FALSE(ref);
    EXPECT_EQ(CanvasManager::GetMenu("Popup/WinPopup"), nullptr);
    EXPECT_NE(CanvasManager::Push("Popup/WinPopup"), nullptr); // built afresh
}

struct CurrentCase {
    const char* name;
    std::vector<const char*> pushes;
    // The highest layer to look in; the search goes down from here. A negative value leaves no
    // layer to search, so the result is none.
    int topLayer;
    const char* expected; // "" for none
};

// The base is already a gtest fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second ::testing::Test.
class CurrentMenuTest : public CanvasManagerTest, public ::testing::WithParamInterface<CurrentCase> {};

TEST_P(CurrentMenuTest, IsTheTopmostScreenOfTheHighestLayerAtOrBelow) {
    for (const char* id : GetParam().pushes) CanvasManager::Push(id);
    BaseUIMenu* current = CanvasManager::GetCurrentMenu(GetParam().topLayer);
    EXPECT_EQ(current ? current->UIIdentifier : std::string(), GetParam().expected);
}

// The two rows with three pushes differ only in the limit: with 3 the overlay is found, with 2 it
// is passed over and the popup is found. The overlay is pushed first, so its win cannot come from
// being the latest. The menu goes before the popup because a menu push would close it.
const CurrentCase kCurrentCases[] = {
    {"NothingOpen", {}, 3, ""},
    {"HighestLayerWins", {"Top/Overlay", "Menu/HubMenu", "Popup/WinPopup"}, 3, "Top/Overlay"},
    {"LimitedToTheGivenLayer", {"Top/Overlay", "Menu/HubMenu", "Popup/WinPopup"}, 2, "Popup/WinPopup"},
    {"LatestOfTheLayer", {"Menu/HubMenu", "Menu/ShopMenu"}, 3, "Menu/ShopMenu"},
    {"EmptyLayersBelowAreSkippedDown", {"Menu/HubMenu"}, 2, "Menu/HubMenu"},
    {"NegativeLayer", {"Menu/HubMenu"}, -1, ""},
};
INSTANTIATE_TEST_SUITE_P(Layers, CurrentMenuTest, ::testing::ValuesIn(kCurrentCases),
                         kftest::CaseName());

TEST_F(CanvasManagerTest, PopAllLayerClosesTopmostFirstThroughEachScreensOwnPop) {
    CanvasManager::Push("Popup/WinPopup");
    CanvasManager::Push("Popup/SecondPopup");
    // This menu push closes both popups into the cache, so they are pushed again on top of it
    // before the order of closing is checked.
    CanvasManager::Push("Menu/HubMenu");
    TakeLog();
    CanvasManager::Push("Popup/WinPopup");
    CanvasManager::Push("Popup/SecondPopup");
    TakeLog();
    CanvasManager::PopAllLayer(eUILayer::Popup);
    EXPECT_EQ(TakeLog(), (Strings{"Pop Popup/SecondPopup", "Pop Popup/WinPopup"}));
    // PopTop runs the screen's own Pop as well, unlike closing by identifier, which leaves no Pop
    // line in the log.
    CanvasManager::PopTop(eUILayer::Menu);
    EXPECT_EQ(TakeLog(), (Strings{"Pop Menu/HubMenu"}));
}

TEST_F(CanvasManagerTest, PushAndPopEventsFollowEveryOpeningAndClosing) {
    Strings events;
    CanvasManager::EventOnMenuPushed = [&](BaseUIMenu* s) { events.push_back("+" + s->UIIdentifier); };
    CanvasManager::EventOnMenuPopped = [&](BaseUIMenu* s) { events.push_back("-" + s->UIIdentifier); };
    CanvasManager::Push("Popup/WinPopup");
    CanvasManager::Pop("Popup/WinPopup");
    // Nothing is open under this identifier any more, so the second close must raise no event.
    CanvasManager::Pop("Popup/WinPopup");
    EXPECT_EQ(events, (Strings{"+Popup/WinPopup", "-Popup/WinPopup"}));
}

TEST_F(CanvasManagerTest, ATrackedMenuReportsItsRealFrontTimeEvenWhenTheGameIsPaused) {
    BaseUIMenu* tracked = CanvasManager::Push("Menu/TrackedMenu");
    CanvasManager::Push("Popup/TrackedPopup"); // a popup above does not stop the count
    // Game time stands still from here on, so the 12 seconds measured below can come only from
    // real time.
    engine::Time::SetTimeScale(0.0);
    RunSeconds(12.0);
    // The tolerance is a little more than one frame, which at 60 frames a second is about 0.017 s.
    EXPECT_NEAR(tracked->MenuActiveTime, 12.0f, 0.02f);
    CanvasManager::Pop("Popup/TrackedPopup");
    tracked->Pop();
    // The popup carries the same tracking flag as the menu and was open just as long, yet it files
    // no event.
    EXPECT_EQ(MenuEvents("Popup/TrackedPopup"), 0);
    ASSERT_EQ(MenuEvents("Menu/TrackedMenu"), 1);
    const auto held = kftest::HeldEvents(); // a copy: the reference below must not outlive it
    const auto& e = held.back();
    ASSERT_NE(e.parameters.Find("time"), nullptr);
    ASSERT_NE(e.parameters.Find("time")->Get<float>(), nullptr) << "the time is a float";
    EXPECT_NEAR(*e.parameters.Find("time")->Get<float>(), 12.0f, 0.02f);

    // Reopened, it counts from 0; an untracked menu never reports.
    CanvasManager::Push("Menu/TrackedMenu");
    EXPECT_FLOAT_EQ(tracked->MenuActiveTime, 0.0f);
    // Another menu on top stops the count, whereas the popup pushed earlier did not.
    CanvasManager::Push("Menu/HubMenu");
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(tracked->MenuActiveTime, 0.0f); // not in front
    CanvasManager::Pop("Menu/HubMenu");
    EXPECT_EQ(MenuEvents("Menu/HubMenu"), 0);
}

TEST_F(CanvasManagerTest, DestroyAllUICanDestroyKeepsOpenAndKeptScreensAndDropsEmptiedEntries) {
    WriteProbe("Popup/OnlyDisposable", 2, R"(,"_canDestroy":true)");
    BaseUIMenu* openOne = CanvasManager::Push("Popup/DisposablePopup");
    // The first instance is still open, so this push builds a second one. Closing that leaves one
    // open and one cached instance under the same identifier.
    BaseUIMenu* cachedOne = CanvasManager::Push("Popup/DisposablePopup");
    cachedOne->Pop();
    CanvasManager::AddUIToCache(openOne); // filed while it is still open
    // AddUIToCache has just hidden the screen. Making it active again gives the case under test: a
    // screen that is listed in the cache while it is in use.
    openOne->GetGameObject()->SetActive(true);
    BaseUIMenu* kept = CanvasManager::Push("Popup/WinPopup");
    kept->Pop();
    BaseUIMenu* only = CanvasManager::Push("Popup/OnlyDisposable");
    only->Pop();
    engine::Ref<BaseUIMenu> gone(cachedOne), goneToo(only);

    CanvasManager::DestroyAllUICanDestroy();
    engine->Tick();
    EXPECT_FALSE(gone);
    EXPECT_FALSE(goneToo);
    EXPECT_TRUE(IsAlive(openOne));
    ASSERT_TRUE(CanvasManager::UICached.count("Popup/DisposablePopup"));
    // Two instances were filed here and only the closed one is destroyed, so the entry stays with
    // one. OnlyDisposable loses its single instance, and its key has to go too, so that no empty
    // list remains.
    EXPECT_EQ(CanvasManager::UICached["Popup/DisposablePopup"].size(), 1u);
    EXPECT_EQ(CanvasManager::GetMenu("Popup/WinPopup"), kept);
    EXPECT_FALSE(CanvasManager::UICached.count("Popup/OnlyDisposable"));
    EXPECT_EQ(CanvasManager::GetMenu("Popup/OnlyDisposable"), nullptr);
}

TEST_F(CanvasManagerTest, AddUIToCacheFilesAScreenUnderItsObjectsNameAndHidesIt) {
    auto* go = engine::GameObject::Create("Popup/Handmade", CanvasManager::UIRectTrans()->GetGameObject());
    auto* screen = go->AddComponent<ProbeScreen>();
    // A screen put together by hand has no template to give it a layer, so it is set here before
    // the screen is filed and pushed.
    screen->_UILayer = eUILayer::Popup;
    CanvasManager::AddUIToCache(screen);
    EXPECT_EQ(screen->UIIdentifier, "Popup/Handmade");
    EXPECT_FALSE(go->ActiveSelf());
    // No template was written for this identifier, so the push can succeed only by taking the
    // object from the cache.
    EXPECT_EQ(CanvasManager::Push("Popup/Handmade"), screen);
}

// ---- keys ----

struct KeyCase {
    const char* name;
    std::vector<std::pair<double, engine::ui::Key>> presses; // real time of the press from the start, key
    Strings expected;
};

class KeyRoutingTest : public CanvasManagerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyRoutingTest, TheFirstKeyAfterTheGateReachesTheTopmostScreen) {
    CanvasManager::Push("Menu/HubMenu");
    CanvasManager::Push("Popup/WinPopup");
    TakeLog();
    const double start = engine::Time::UnscaledTime();
    // The waiting loop stops as soon as one more frame of 1/60 s would reach the press time. For a
    // press at 0.2 s it ticks until about 0.183 s after the start. The 1e-9 absorbs rounding in
    // the summed frame times, which could otherwise cost a whole extra frame.
    for (const auto& [at, key] : GetParam().presses) {
        while (engine::Time::UnscaledTime() + 1.0 / 60.0 < start + at - 1e-9) engine->Tick();
        PressKey(key);
    }
    EXPECT_EQ(TakeLog(), GetParam().expected);
}

using engine::ui::Key;
// After a key is taken, the gate drops further keys for 0.15 s: a press 0.1 s later is lost, one
// 0.2 s later counts. It does not matter which key it is, so in the last row the Return at 0.05 s
// is dropped after the Escape and the one at 0.3 s arrives.
const KeyCase kKeyCases[] = {
    {"BackToSafeChoice", {{0.0, Key::Escape}}, {"Back Popup/WinPopup"}},
    {"ReturnToNextChoice", {{0.0, Key::Return}}, {"Next Popup/WinPopup"}},
    {"AnythingElseToOtherKeys", {{0.0, Key::Space}}, {"Other Popup/WinPopup"}},
    {"PressesATenthApartCountOnce", {{0.0, Key::Escape}, {0.1, Key::Escape}}, {"Back Popup/WinPopup"}},
    {"PressesAFifthApartCountTwice", {{0.0, Key::Escape}, {0.2, Key::Escape}}, {"Back Popup/WinPopup", "Back Popup/WinPopup"}},
    {"TheGateDropsOtherKeysToo", {{0.0, Key::Escape}, {0.05, Key::Return}, {0.3, Key::Return}},
     {"Back Popup/WinPopup", "Next Popup/WinPopup"}},
};
INSTANTIATE_TEST_SUITE_P(Keys, KeyRoutingTest, ::testing::ValuesIn(kKeyCases),
                         kftest::CaseName());

TEST_F(CanvasManagerTest, KeysGoNowhereUnderTheLoadingOverlayOrWithoutFocus) {
    CanvasManager::Push("Popup/WinPopup");
    TakeLog();
    CanvasManager::ShowSystemLoadingPopup(true);
    PressKey(Key::Escape);
    CanvasManager::ShowSystemLoadingPopup(false);
    // Half a second outlasts the key gate, so the next Escape can be lost only to the missing
    // focus. The wait further down serves the same purpose for the press that must arrive.
    RunSeconds(0.5);
    engine->SendApplicationFocus(false);
    PressKey(Key::Escape);
    engine->SendApplicationFocus(true);
    EXPECT_TRUE(TakeLog().empty());
    RunSeconds(0.2);
    PressKey(Key::Escape);
    EXPECT_EQ(TakeLog(), (Strings{"Back Popup/WinPopup"}));
}

TEST_F(CanvasManagerTest, WithNoScreenAKeyOnlyArmsTheGate) {
    PressKey(Key::Escape);
    CanvasManager::Push("Popup/WinPopup");
    TakeLog();
    RunSeconds(0.05);
    PressKey(Key::Escape); // within 0.15 s of the first press
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(CanvasManagerTest, TheInputBlockAboveTakesTheBackKeyAndDoesNothing) {
    CanvasManager::Push("Popup/WinPopup");
    // The block is a screen in the always-on-top layer, so it is topmost and receives the key in
    // place of the popup.
    BlockUI::Show();
    TakeLog();
    PressKey(Key::Escape);
    EXPECT_TRUE(TakeLog().empty());
    BlockUI::Hide();
    RunSeconds(0.2);
    PressKey(Key::Escape);
    EXPECT_EQ(TakeLog(), (Strings{"Back Popup/WinPopup"}));
}

// ---- awaitable twins ----

TEST_F(CanvasManagerTest, AwaitablePushesCompleteAFrameLaterWithTheOpenedScreen) {
    auto task = CanvasManager::PushAsync("Popup/WinPopup", InitParams{5}, false);
    task.StartOn(UIRoutineHost::I());
    // Starting the task does not finish it. The caller has to let frames pass before it may read
    // the result.
    EXPECT_FALSE(task.IsCompleted());
    engine->Tick();
    engine->Tick();
    ASSERT_TRUE(task.IsCompleted());
    auto* screen = static_cast<ProbeScreen*>(task.Result().Get());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->value, 5);
    EXPECT_EQ(CanvasManager::IsSpecificUIShown("Popup/WinPopup"), screen);

    BaseUIMenu* fromCallback = nullptr;
    // No start call is needed here, and the opened screen is handed to the callback instead of
    // being read from a task.
    CanvasManager::InitAsync("UI/", "Menu/HubMenu", false, [&](BaseUIMenu* s) { fromCallback = s; });
    engine->RunFrames(3);
    ASSERT_NE(fromCallback, nullptr);
    EXPECT_EQ(fromCallback->UIIdentifier, "Menu/HubMenu");

    // A cached instance is ready: nothing new is built.
    screen->Pop();
    auto cached = CanvasManager::TryCacheUIAsync("Popup/WinPopup", false, true);
    cached.StartOn(UIRoutineHost::I());
    engine->Tick();
    ASSERT_TRUE(cached.IsCompleted());
    EXPECT_FALSE(cached.Result());
}

// ---- overlay and banner ----

TEST_F(CanvasManagerTest, TheLoadingOverlayIsBuiltOnceOutsideTheLayersAndCountsDotsInRealTime) {
    EXPECT_FALSE(CanvasManager::IsSystemLoadingScreenShowing());
    CanvasManager::ShowSystemLoadingPopup(true);
    engine::GameObject* overlay = CanvasManager::sSystemLoadingPopup.Get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->Name(), "SystemLoadingPopup");
    EXPECT_EQ(overlay->Parent(), CanvasManager::UICanvas()->GetGameObject());
    EXPECT_TRUE(CanvasManager::IsSystemLoadingScreenShowing());
    // The overlay hangs on the canvas beside the layers and is not one of the stacked screens, so
    // it does not appear among the open ones.
    EXPECT_TRUE(CanvasManager::GetAllOpenedUI().empty());
    CanvasManager::Push("Top/Overlay");
    engine->Tick();
    EXPECT_EQ(overlay->SiblingIndex(), overlay->Parent()->ChildCount() - 1); // above every layer and "Ads"
    ASSERT_NE(overlay->Find("Background"), nullptr);
    auto* label = overlay->Find("WaitText")->GetComponent<engine::ui::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->alignment, engine::ui::TextAnchor::MiddleCenter);
    engine::Time::SetTimeScale(0.0); // real time: a paused game still counts
    while (engine::Time::UnscaledTime() < 4.5 - 1e-9) engine->Tick();
    // The text repeats every three seconds. At 4.5 s it is 1.5 s into the second round, which
    // gives two dots, and at 5.5 s it is 2.5 s in, which gives three.
    EXPECT_EQ(label->text, "Loading.. ");
    while (engine::Time::UnscaledTime() < 5.5 - 1e-9) engine->Tick();
    EXPECT_EQ(label->text, "Loading...");

    CanvasManager::ShowSystemLoadingPopup(false);
    EXPECT_FALSE(CanvasManager::IsSystemLoadingScreenShowing());
    CanvasManager::ShowSystemLoadingPopup(true);
    // Hiding keeps the object, so showing the overlay again brings back the same one.
    EXPECT_EQ(CanvasManager::sSystemLoadingPopup.Get(), overlay);
}

struct DotsCase {
    const char* name;
    double t;
    // The text is ten characters long in each phase, as missing dots are filled up with spaces.
    const char* text;
};
// TextAt depends on the given time alone, so these cases need neither an engine nor a canvas.
class LoadingDotsTest : public ::testing::TestWithParam<DotsCase> {};
TEST_P(LoadingDotsTest, OneTwoAndThreeDotsASecondEach) {
    EXPECT_EQ(SystemLoadingPopup::TextAt(GetParam().t), GetParam().text);
}
// The pair 0.99 and 1.0 fixes the change to the full second, and 3.0 fixes the point where the
// cycle wraps back to one dot.
INSTANTIATE_TEST_SUITE_P(Times, LoadingDotsTest,
                         ::testing::Values(DotsCase{"AtTheStart", 0.0, "Loading.  "}, DotsCase{"JustBeforeOneSecond", 0.99, "Loading.  "},
                                           DotsCase{"AtOneSecond", 1.0, "Loading.. "}, DotsCase{"AtTwoAndAHalf", 2.5, "Loading..."},
                                           DotsCase{"AtThreeItStartsOver", 3.0, "Loading.  "},
                                           DotsCase{"AtFourAndAHalf", 4.5, "Loading.. "}, DotsCase{"AtFiveAndAHalf", 5.5, "Loading..."}),
                         kftest::CaseName());

TEST_F(CanvasManagerTest, ABannerStripShrinksTheUiAndPlacesTheAdsRectOverIt) {
    CanvasManager::SetAdsBannerSize(false, 150.0f);
    engine::ui::RectTransform* ui = CanvasManager::UIRectTrans();
    engine::ui::RectTransform* ads = CanvasManager::AdsRectTrans();
    // With the strip at the bottom the UI keeps 1080 - 150 = 930 and starts at y = 150, right
    // above the ads. Here y counts upwards from the lower edge.
    EXPECT_FLOAT_EQ(ui->Height(), 930.0f);
    EXPECT_FLOAT_EQ(ui->CanvasRect().y, 150.0f);
    EXPECT_FLOAT_EQ(ads->Height(), 150.0f);
    EXPECT_FLOAT_EQ(ads->CanvasRect().y, 0.0f);
    CanvasManager::SetAdsBannerSizeByRatio(true, 0.05f); // ceil(1920 x 0.05) = 96 at the top
    EXPECT_FLOAT_EQ(ui->Height(), 984.0f);
    // At the top the strip starts where the UI ends, at 1080 - 96 = 984. The ratio is taken of the
    // canvas width, not of its height.
    EXPECT_FLOAT_EQ(ads->CanvasRect().y, 984.0f);
    CanvasManager::SetBannerBackgroundColor(0.1f, 0.2f, 0.3f, 1.0f);
    auto* img = ads->GetGameObject()->GetComponent<engine::ui::Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_FLOAT_EQ(img->color.g, 0.2f);
    // This stretches the given rect over the whole canvas again, whatever strip was set before.
    CanvasManager::SetFullScreenRect(ui);
    EXPECT_FLOAT_EQ(ui->Height(), 1080.0f);
}

TEST_F(CanvasManagerTest, SystemDialogsAnswerThroughTheirCallbacks) {
    std::vector<std::string> asked;
    // The value the handler returns becomes the answer of a confirm dialog. Noting the number of
    // buttons tells an info dialog, with one, from a confirm, with two.
    CanvasManager::SystemDialogHandler = [&](const std::string& title, const std::string&, const std::vector<std::string>& buttons) {
        asked.push_back(title + ":" + std::to_string(buttons.size()));
        return true;
    };
    bool infoDone = false;
    std::optional<bool> answer;
    CanvasManager::OpenSystemPopupInfo("Info", "text", "OK", [&] { infoDone = true; });
    CanvasManager::OpenSystemPopupConfirm("Sure?", "text", "Yes", "No", [&](bool yes) { answer = yes; });
    // Both callbacks have run by the time the calls return, so no frame has to pass first.
    EXPECT_TRUE(infoDone);
    EXPECT_EQ(answer, std::optional<bool>(true));
    EXPECT_EQ(asked, (Strings{"Info:1", "Sure?:2"}));
    CanvasManager::SystemDialogHandler = nullptr;
    // The answer still holds true from the dialog before, so a false below can come only from this
    // call.
    CanvasManager::OpenSystemPopupConfirm("Sure?", "text", "Yes", "No", [&](bool yes) { answer = yes; });
    EXPECT_EQ(answer, std::optional<bool>(false)); // headless: no window to ask in
}

} // namespace
