// Writes screenshots of the economy's screens through the headless software renderer, for people to look at:
//   economy_screens [--size WxH] OUTDIR
// Each picture is a fresh engine with the shipped tables, a new player's record and daily block set up for
// the scene (which days and tasks are claimed, the battle-pass season, ...) on a fixed clock:
//   daily.png         the daily reward track: two days claimed, today's day lit, the countdown
//   tasks.png         the daily tasks: one ready, one claimed, two in progress
//   tasks-done.png    every task claimed, with Refresh
//   battlepass.png    the battle pass: unlocked and locked columns, a half bar, claimed gifts, the countdown
//   reward-*.png      the reward popup with coins and a part, a booster, and three rewards
//   confirm.png       the reward confirmation of an offer prize
//   hub-widgets.png   the hub's red dots and the fight-gift panel on a stand-in hub
//   multiplier.png    the win screen's coin multiplier
//   offer-*.png       the offer popup's panels: boxes closed and two opened, the spin sliding and landed, the
//                     part offer, the pack-of-the-day layouts with their countdown and the claim strip
//   flight.png        the coin flight over the shop
//   shop-*.png        the shop's pack and gold tabs, the pack showcase and the free-coin popup
//   hub-offer.png     the hub's main-offer button with its countdown
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ToolOutput.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/record/RecordServices.h"
#include "boot/FlashScreenPopup.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/DailyRewardManager.h"
#include "economy/battlepass/BattlePassMenuNew.h"
#include "economy/battlepass/NotifyBattlePass.h"
#include "economy/daily/NotifyDailyReward.h"
#include "economy/daily/NotifyDailyTask.h"
#include "economy/gifts/FightGiftInfo.h"
#include "economy/gifts/RandomRewardItem.h"
#include "economy/offers/BestPrizeItem.h"
#include "economy/offers/HolderLimitedOffer.h"
#include "economy/offers/MainOffer.h"
#include "economy/offers/OfferTime.h"
#include "economy/offers/OfferPopup.h"
#include "economy/offers/Offer_Reward1.h"
#include "economy/offers/Offer_RewardUI.h"
#include "economy/shop/ShopPackList.h"
#include "economy/shop/ShopPopup.h"
#include "economy/rewards/RewardRules.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Template.h"
#include "engine/localization/Localization.h"
#include "engine/physics/LayerSettings.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "framework/ProcessState.h"
#include "framework/time/TimeServer.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/InitParams.h"

using namespace engine;
namespace eui = engine::ui;
using KFramework::CanvasManager;
using KFramework::InitParams;
using KFramework::UIAction;

namespace {

// The hub's object name and its key in CanvasManager at once: FileStandInHub creates the object
// under it, Shoot pushes it and the hub scenes fetch it with GetMenu, so all of them must use this
// constant.
constexpr const char* kStandInHub = "Menu/StandInHub";
// 2024-06-03 18:52:51 UTC: 5 h 7 min 9 s before midnight.
constexpr int64_t kNow = 1'717'440'771'000'000;

// Non-owning pointers to components on the "[Game]" object that Shoot builds. They are good only
// while the scene callback runs, because the engine is a local of Shoot.
struct Game {
    GameData* record = nullptr;
    DailyRewardManager* daily = nullptr;
};

// A Menu-layer screen standing in for the hub, with places for the hub's widgets.
GameObject* FileStandInHub() {
    // The screen has to hang under the canvas's "Menu" child, matching the layer set on it below.
    // Shoot calls CanvasManager::I() before it comes here.
    GameObject* menuLayer = CanvasManager::UIRectTrans()->GetGameObject()->Find("Menu");
    GameObject* root = GameObject::Create(kStandInHub, menuLayer);
    CanvasManager::SetFullScreenRect(eui::RectTransform::Ensure(root));
    auto* screen = root->AddComponent<KFramework::BaseUIMenu>();
    screen->_UILayer = KFramework::eUILayer::Menu;
    eui::Image* bg = eui::UIFactory::CreateImage("Background", root, "bg_menu", eui::Color::White(), {1920, 1080});
    eui::RectTransform::Of(bg->GetGameObject())->Stretch();
    // Filing the screen is what lets Shoot push it by name and the scenes find it with GetMenu,
    // although it is built in code here.
    CanvasManager::AddUIToCache(screen);
    return root;
}

// Adds a 300x120 button whose position `at` is an offset from the hub's centre. It returns the
// button's object so that a scene can hang a widget under it or resize it; the label is stretched
// and follows the new size. An empty label makes a plain holder.
GameObject* HubButton(GameObject* hub, const std::string& name, const std::string& label, glm::vec2 at) {
    eui::Image* b = eui::UIFactory::CreateImage(name, hub, "btn_blue", eui::Color::White(), {300, 120});
    eui::UIFactory::Place(eui::RectTransform::Of(b->GetGameObject()), {0.5f, 0.5f}, at, {300, 120});
    eui::Text* t = eui::UIFactory::CreateText("Label", b->GetGameObject(), label, 44, {300, 120});
    eui::RectTransform::Of(t->GetGameObject())->Stretch();
    t->alignment = eui::TextAnchor::MiddleCenter;
    t->color = eui::Color::White();
    return b->GetGameObject();
}

// Takes one picture from start to finish: clean state, fixed clock, engine, tables, manager
// components, hub, then the scene, then the file. The scene callback runs its own frames, as none
// are run here, so the picture shows the state after its last RunFrames. Returns false when the
// view, the tables or the writing fails; the next call begins with its own reset.
bool Shoot(int width, int height, const std::string& file, const std::function<void(Engine&, Game&)>& stage) {
    KFramework::ProcessState::ResetForTests();
    // The clock is set before the engine and the managers exist, so the daily block's first
    // CheckReset already sees kNow. ClaimDays moves this clock and must put back the same two
    // values.
    Clock::SetFixed(kNow, 2 * 3600);
    EngineSettings settings;
    settings.headless = true;
    Engine engine(settings);
    Screen::SetSize(width, height);
    LayerSettings::Load();
    const std::string data = (std::filesystem::temp_directory_path() / "kfight-economy-screens").string();
    PlatformServices::InstallTestDoubles(engine, data);
    Localization::I().SetCurrentLanguage("English");
    std::string error;
    auto view = HeadlessView::Create(width, height, &error);
    if (!view) {
        std::fprintf(stderr, "economy_screens: cannot render headless: %s\n", error.c_str());
        return false;
    }
    // The tables come before the managers and the scenes, since OfferRow searches them and the
    // daily code asks for its reward count. On failure only the first error is printed, or "?"
    // when the list is empty.
    const ConfigLoadResult tables = ConfigDataManager::LoadAll();
    if (!tables.ok) {
        std::fprintf(stderr, "economy_screens: tables: %s\n", tables.errors.empty() ? "?" : tables.errors[0].c_str());
        return false;
    }
    GameObject* managers = GameObject::Create("[Game]");
    managers->AddComponent<GlobalInfo>();
    managers->AddComponent<KFramework::TimeServer>();
    Game game;
    game.record = managers->AddComponent<GameData>();
    game.record->SetData("");
    game.daily = managers->AddComponent<DailyRewardManager>();
    game.daily->SetData("");
    // Brings the daily block to the day of the fixed clock, so it has to follow both SetFixed and
    // SetData.
    game.daily->CheckReset();
    FlashScreenPopup::isLoading = false;
    CanvasManager::I();
    // Menu names pushed below, such as "Popup/DailyRewardPopup", leave out this prefix, while the
    // widget paths given to InstantiateResource spell out "UI/" themselves.
    CanvasManager::DefaultDataPath = "UI/";
    ShopPackList::LoadIntoCatalogue();
    FileStandInHub();
    // The hub goes in first, so that popups open over a screen and the widget scenes can fetch it
    // with GetMenu.
    CanvasManager::Push(kStandInHub);
    stage(engine, game);
    if (!ToolOutput::WriteShot("economy_screens", *view, file)) return false;
    // Clears the shared state while the engine and the view are still alive; both are destroyed on
    // return.
    KFramework::ProcessState::ResetForTests();
    return true;
}

// Plays `days` earlier days, claiming each one on its own calendar day, and comes back to now.
void ClaimDays(Game& g, int days) {
    // Shoot has already run CheckReset at kNow, so the block is loaded again before the clock goes
    // back to earlier days.
    g.daily->SetData("");
    g.daily->AddStatusClaimDailyReward(DailyRewardManager::DailyRewardCount());
    constexpr int64_t kDay = 86'400'000'000;
    // Runs from the oldest day to the newest, so the calendar only moves forward. With days = 2 it
    // claims on 1 June and then on 2 June, and the lines after the loop return to 3 June with that
    // day's reward still unclaimed. CheckReset must come before the index is read, as the day has
    // just changed.
    for (int d = days; d >= 1; --d) {
        Clock::SetFixed(kNow - d * kDay, 2 * 3600);
        g.daily->CheckReset();
        g.daily->SetStatusClaimDailyReward(g.daily->indexClaimDailyReward());
    }
    Clock::SetFixed(kNow, 2 * 3600);
    g.daily->CheckReset();
}

// The first record of that layout in the level offers (or the main offers).
LevelOfferInfo* OfferRow(PopupType type, bool main = false) {
    // The result points into the loaded table itself, not to a copy, so it lasts as long as the
    // table does and a write through it would change the table.
    const auto& table = main ? ConfigDataManager::configOfferMain : ConfigDataManager::configOffer;
    if (table)
        for (auto& o : table->records)
            if (o.popupType == type) return &o;
    // A missing layout is reported here only: PushOffer accepts the null, and the picture is still
    // written, without the popup.
    std::fprintf(stderr, "economy_screens: no offer of layout %d\n", static_cast<int>(type));
    return nullptr;
}

// Opens the offer popup and returns its panel as the type the scene needs. The result is null for
// a null offer, for a popup that is not found or for a panel of another type, so callers check it
// before use. In the last case the popup is open all the same.
template <class Panel> Panel* PushOffer(LevelOfferInfo* offer) {
    if (!offer) return nullptr;
    // The parameters go by position: the offer first, then a callback, which is left empty here.
    CanvasManager::Push(OfferPopup::Identifier, InitParams{offer, UIAction{}});
    auto* popup = dynamic_cast<OfferPopup*>(CanvasManager::GetMenu(OfferPopup::Identifier));
    return popup ? dynamic_cast<Panel*>(popup->ShownPanel()) : nullptr;
}

} // namespace

int main(int argc, char** argv) {
    const auto args = ToolOutput::ParseShotArgs("economy_screens", argc, argv);
    if (!args) return 2;
    const int width = args->width, height = args->height;
    const std::filesystem::path& dir = args->dir;
    bool ok = true;

    // Using &= instead of && means that a failed picture does not stop the later ones; the failure
    // is only remembered for the exit code. Frames count as 1/60 s, so the 40 here give the popup
    // about 0.67 s to open.
    ok &= Shoot(width, height, (dir / "daily.png").string(), [](Engine& e, Game& g) {
        ClaimDays(g, 2);
        CanvasManager::Push("Popup/DailyRewardPopup");
        e.RunFrames(40);
    });
    ok &= Shoot(width, height, (dir / "tasks.png").string(), [](Engine& e, Game& g) {
        for (int i = 0; i < 3; ++i) g.daily->CounterDailyTask(0); // win 3/3: ready
        g.daily->CounterDailyTask(1);                              // ads 1/2
        g.daily->CounterDailyTask(2);
        g.daily->ClaimDailyTask(2); // boss: claimed
        g.daily->CounterDailyTask(3);
        CanvasManager::Push("Popup/DailyTaskPopup");
        e.RunFrames(60);
    });
    ok &= Shoot(width, height, (dir / "tasks-done.png").string(), [](Engine& e, Game& g) {
        for (int i = 0; i < 4; ++i) {
            // Three counts reach the longest target noted in the scene above, 3 wins. The claim
            // comes after the counting, because a task has to be complete first.
            for (int k = 0; k < 3; ++k) g.daily->CounterDailyTask(i);
            g.daily->ClaimDailyTask(i);
        }
        CanvasManager::Push("Popup/DailyTaskPopup");
        e.RunFrames(60);
    });
    ok &= Shoot(width, height, (dir / "battlepass.png").string(), [](Engine& e, Game& g) {
        g.record->SetIsEnableEventBP_New(true);
        g.record->SetCanShowBP_New(true);
        g.record->SetLevelCounterSeason(4); // columns 0-2 open, column 2's bar part full
        // The season ends 2 days, 5 hours and 30 minutes after the fixed now, at 00:22:51 UTC on 6
        // June. The record keeps it as a file time, hence the conversion.
        g.record->SetEndTimeBP(DateTime::FromUnixMicros(kNow).AddDays(2).AddHours(5).AddMinutes(30).ToFileTimeUtc());
        // The claim list gets its ten entries before entry 0 is marked, once for each value of the
        // flag, so both gifts of the first column show as claimed.
        g.record->AddlistClaimedBP_New(10);
        g.record->SetClaimedBP_New(0, false);
        g.record->SetClaimedBP_New(0, true);
        CanvasManager::Push("Menu/BattlePassMenuNew");
        e.RunFrames(40);
        if (auto* pass = BattlePassMenuNew::I()) pass->OnInfo();
        e.RunFrames(30);
    });
    // Shoots the reward popup for a given list. The inner callback keeps its own copy of the list,
    // and the result goes into `ok` by reference, so this must be called while main's locals live.
    auto reward = [&](const char* name, std::vector<RewardData> rewards) {
        ok &= Shoot(width, height, (dir / name).string(), [rewards](Engine& e, Game&) {
            CanvasManager::Push("Popup/RewardPopup", InitParams{rewards, UIAction{}});
            e.RunFrames(30);
        });
    };
    reward("reward-coins-part.png", {RewardData(RewardType::COIN, 700), RewardData(RewardType::PART, 14)});
    reward("reward-booster.png", {RewardData(RewardType::MPBOOST, 2)});
    reward("reward-three.png", {RewardData(RewardType::COIN, 150), RewardData(RewardType::PART, 52),
                                RewardData(RewardType::HPBOOST, 1)});
    ok &= Shoot(width, height, (dir / "confirm.png").string(), [](Engine& e, Game&) {
        CanvasManager::Push("Popup/RewardConfirmPopup", InitParams{RewardRules::PartEntry(40)});
        e.RunFrames(30);
    });
    ok &= Shoot(width, height, (dir / "hub-widgets.png").string(), [](Engine& e, Game& g) {
        g.record->SetCanShowFightGift(true);
        g.record->SetStoryModeProgress(2); // the gift of level 3
        // No claim follows, so today's reward stays open, and the three counts below complete the
        // first task. Both are set before the widgets are made, so that their red dots have
        // something to report.
        g.daily->AddStatusClaimDailyReward(DailyRewardManager::DailyRewardCount());
        for (int k = 0; k < 3; ++k) g.daily->CounterDailyTask(0);
        GameObject* hub = CanvasManager::GetMenu(kStandInHub)->GetGameObject();
        // The buttons are 350 apart and 300 wide, which leaves a gap of 50 between neighbours.
        for (auto [name, label, x] : {std::tuple{"Daily", "DAILY", -600.0f}, std::tuple{"Tasks", "TASKS", -250.0f},
                                      std::tuple{"Pass", "PASS", 100.0f}}) {
            GameObject* button = HubButton(hub, name, label, {x, 250});
            // The tuple holds plain character pointers, so the name is turned into a string first;
            // comparing it directly with a literal would compare addresses.
            const std::string widget = std::string(name) == "Daily"   ? "NotifyDailyReward"
                                       : std::string(name) == "Tasks" ? "NotifyDailyTask"
                                                                      : "NotifyBattlePass";
            Template::InstantiateResource("UI/Widgets/Hub/" + widget, button);
        }
        GameObject* giftArea = HubButton(hub, "FightArea", "", {500, -250});
        eui::RectTransform::Of(giftArea)->SetSizeDelta({520, 190});
        GameObject* gift = Template::InstantiateResource("UI/Widgets/Hub/FightGiftInfo", giftArea);
        // Covers both a widget that failed to load and one without the component. When no gift is
        // found for the next level, the widget keeps the config it came with, and UpdateUI draws
        // whichever it has.
        if (auto* info = gift ? gift->GetComponent<FightGiftInfo>() : nullptr) {
            if (const auto* row = FightGiftInfo::FindGiftForNextLevel()) info->config = *row;
            info->UpdateUI();
        }
        e.RunFrames(10);
    });
    ok &= Shoot(width, height, (dir / "multiplier.png").string(), [](Engine& e, Game&) {
        GameObject* hub = CanvasManager::GetMenu(kStandInHub)->GetGameObject();
        GameObject* area = GameObject::Create("Area", hub);
        eui::RectTransform::Ensure(area)->Stretch();
        GameObject* item = Template::InstantiateResource("UI/Widgets/RandomRewardItem", area);
        if (auto* r = item ? item->GetComponent<RandomRewardItem>() : nullptr) {
            r->SetData(RewardData(RewardType::COIN, 100));
            r->UpdateUI();
        }
        e.RunFrames(50); // 0.83 s at 150 degrees a second: about 125 degrees
    });
    // Wraps Shoot for scenes that need only the engine, and gives the new player 1200 coins before
    // the scene opens anything. The shop, flight and hub-offer pictures use it too.
    auto offer = [&](const char* name, const std::function<void(Engine&)>& stage) {
        ok &= Shoot(width, height, (dir / name).string(), [stage](Engine& e, Game& g) {
            g.record->AddSoftCurrency(1200, "screens", false);
            stage(e);
        });
    };
    offer("offer-boxes.png", [](Engine& e) {
        PushOffer<Offer_RewardUI>(OfferRow(PopupType::REWARD));
        e.RunFrames(60);
    });
    offer("offer-boxes-open.png", [](Engine& e) {
        auto* panel = PushOffer<Offer_RewardUI>(OfferRow(PopupType::REWARD_2));
        e.RunFrames(60);
        // Opens the first and third boxes and leaves the others closed for comparison. An index
        // past the end or an empty entry is skipped.
        for (size_t i : {size_t(0), size_t(2)})
            if (panel && i < panel->items.size() && panel->items[i]) {
                BestPrizeItem* box = panel->items[i].Get();
                // A box can offer a free opening or one for an ad. The free button is pressed only
                // if it is really on screen, otherwise the ad button.
                if (box->buttonFree && box->buttonFree->GetGameObject()->ActiveInHierarchy()) box->buttonFree->Press();
                else if (box->buttonAds) box->buttonAds->Press();
                // Lets 70 frames, about 1.2 s, pass before the next box is pressed.
                e.RunFrames(70);
            }
        e.RunFrames(200); // the coin flight of a coin prize lands
    });
    offer("offer-spin.png", [](Engine& e) {
        auto* spin = PushOffer<Offer_Reward1>(OfferRow(PopupType::REWARD_1));
        e.RunFrames(60);
        if (spin) spin->OnFreeSpin();
        // 45 frames is 0.75 s, so the picture catches the spin still moving; the next scene waits
        // 540 frames, or 9 s, for it to land.
        e.RunFrames(45);
    });
    offer("offer-spin-landed.png", [](Engine& e) {
        auto* spin = PushOffer<Offer_Reward1>(OfferRow(PopupType::REWARD_1));
        e.RunFrames(60);
        if (spin) spin->OnFreeSpin();
        e.RunFrames(60 * 9);
    });
    offer("offer-part.png", [](Engine& e) {
        PushOffer<BaseOfferUI>(OfferRow(PopupType::PART_OFFER));
        e.RunFrames(60);
    });
    // These layouts are looked up in the main offers, hence the `true` below. The file name
    // carries the enum's number, so renumbering PopupType would rename the pictures.
    for (PopupType t : {PopupType::REWARD_4, PopupType::REWARD_6, PopupType::REWARD_7, PopupType::REWARD_8}) {
        const std::string name = "offer-pack-" + std::to_string(static_cast<int>(t)) + ".png";
        offer(name.c_str(), [t](Engine& e) {
            PushOffer<BaseOfferUI>(OfferRow(t, true));
            e.RunFrames(90);
        });
    }
    offer("offer-claim.png", [](Engine& e) {
        auto* panel = PushOffer<BaseOfferUI>(OfferRow(PopupType::REWARD_7, true));
        e.RunFrames(60);
        // The cast gives null for a null panel as well as for another type, so the claiming is
        // skipped in both cases.
        if (auto* pack = dynamic_cast<OfferTime*>(panel)) {
            // Watch the pack's whole price in ads: the last claims it and the strip shows what it gave.
            const ShopPackInfo* info = pack->packageInfo();
            // Stops at the price or as soon as the pack no longer offers ads, whichever comes
            // first. With a price of 3 it presses three times, with 5 frames after each press.
            for (int k = 0; info && pack->canShowAdsPack() && k < info->priceAds; ++k) {
                pack->OnBuyAds();
                e.RunFrames(5);
            }
        }
        e.RunFrames(120);
    });
    offer("flight.png", [](Engine& e) {
        CanvasManager::Push(GlobalInfo::UIShopPopup);
        e.RunFrames(30);
        // The callback comes first here and the amount second. Stopping after 28 frames, just
        // under half a second, catches the coins on their way.
        CanvasManager::Push(GlobalInfo::UIMoveCoinPopup, InitParams{UIAction{}, 10000});
        e.RunFrames(28);
    });
    offer("shop-packs.png", [](Engine& e) {
        CanvasManager::Push(GlobalInfo::UIShopPopup);
        e.RunFrames(40);
    });
    offer("shop-gold.png", [](Engine& e) {
        CanvasManager::Push(GlobalInfo::UIShopPopup);
        e.RunFrames(20);
        // The tab is switched after the shop has had 20 frames to open, and 40 more let the gold
        // tab settle.
        if (auto* shop = dynamic_cast<ShopPopup*>(CanvasManager::GetMenu(GlobalInfo::UIShopPopup)))
            shop->CheckShowShopType(eShopType::Gold);
        e.RunFrames(40);
    });
    offer("shop-showcase.png", [](Engine& e) {
        CanvasManager::Push(GlobalInfo::UIIAPPackPopup);
        e.RunFrames(60);
    });
    offer("shop-free-coins.png", [](Engine& e) {
        CanvasManager::Push(GlobalInfo::UINotCoinPopup);
        e.RunFrames(40);
    });
    offer("hub-offer.png", [](Engine& e) {
        GameData* data = GameData::I();
        // A reference into the live record, so the lines below change what the widget reads. They
        // have to run before the widget is created and shown.
        OfferMainSave& save = data->Data().offerMainSave;
        save.index = 0;
        save.SetStartTime(MainOffer::LocalNow());
        // The sum is 26 hours, 3 minutes and 4 seconds, or 93,784 s, so the offer ends in 1 day, 2
        // hours, 3 minutes and 4 seconds and each part of the countdown has a different figure.
        save.SetEndTime(MainOffer::LocalNow() + TimeSpan::FromSeconds(((24.0 + 2) * 60 + 3) * 60 + 4));
        save.isLastChangeShowed = false;
        GameObject* hub = CanvasManager::GetMenu(kStandInHub)->GetGameObject();
        GameObject* holder = HubButton(hub, "HolderLimitedOffer", "", {-700, 0});
        eui::RectTransform::Of(holder)->SetSizeDelta({260, 260});
        GameObject* widget = Template::InstantiateResource("UI/Widgets/Hub/HolderLimitedOffer", holder);
        if (auto* button = widget ? widget->GetComponent<HolderLimitedOffer>() : nullptr) button->Show();
        e.RunFrames(70);
    });
    // The fixed time belongs to the process and not to an engine, so it is released once, after
    // the last picture.
    Clock::Reset();
    return ok ? 0 : 1;
}
