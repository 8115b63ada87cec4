/*
 * Lets a tester reach story levels and the offer, win and lose screens by button. Awake wires each
 * button to a handler; the handlers take the level from the input field through GetLevel, and
 * those that open a screen end in TryPush, which turns an exception into a log line. Setting the
 * level and showing the win screen also change the story progress in the player record.
 */
#include "screens/debug/OfferCheat.h"

#include <charconv>
#include <exception>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/ConfigOffer.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/ui/CanvasManager.h"
#include "services/remote/GameRemoteConfigSingleton.h"

KF_REGISTER_COMPONENT(OfferCheat)

using namespace KFramework;

namespace {

// Gives the record only when it is loaded and logs otherwise, so callers need just a null test.
GameData* Record() {
    GameData* data = GameData::I();
    if (data && data->IsLoaded()) return data;
    engine::Log::Error("OfferCheat: the player record is not loaded");
    return nullptr;
}

} // namespace

void OfferCheat::Awake() {
    // Kept from here on: OnUpdateOfferConfig syncs this table, while OnShowOffer reads whatever
    // ConfigDataManager holds at the moment of the press.
    mConfigOffer = ConfigDataManager::configOffer;
    engine::Ref<OfferCheat> self(this);
    auto wire = [&](const engine::Ref<engine::ui::Button>& button, void (OfferCheat::*handler)()) {
        if (button) button->onClick.AddListener([self, handler] { if (self) (self.Get()->*handler)(); });
    };
    wire(buttonShowOffer, &OfferCheat::OnShowOffer);
    wire(buttonShowOfferMain, &OfferCheat::OnShowOfferMain);
    wire(buttonUpdateOfferConfig, &OfferCheat::OnUpdateOfferConfig);
    wire(buttonShowWin, &OfferCheat::OnShowWin);
    wire(buttonShowLose, &OfferCheat::OnShowLose);
    wire(buttonSetLevel, &OfferCheat::OnSetLevel);
}

int OfferCheat::LevelIndexOf(const std::string& text) {
    int n = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, n);
    // The whole text must be one number: "12" gives 11, while "12a", "+5", "0", empty text and a
    // number too large for int all give 0.
    if (ec != std::errc() || ptr != end || n < 1) return 0;
    return n - 1;
}

int OfferCheat::GetLevel() const { return inputOfferLevel ? LevelIndexOf(inputOfferLevel->text) : 0; }

void OfferCheat::OnSetLevel() {
    if (GameData* data = Record()) data->SetStoryModeProgress(GetLevel());
}

void OfferCheat::OnShowOffer() { ShowOffer(ConfigDataManager::configOffer, "configOffer"); }

void OfferCheat::OnShowOfferMain() { ShowOffer(ConfigDataManager::configOfferMain, "configOfferMain"); }

void OfferCheat::ShowOffer(const std::shared_ptr<ConfigOffer>& table, const char* tableName) {
    if (!table || table->records.empty()) {
        engine::Log::Warning("OfferCheat: the offer table ", tableName, " has no offers to show");
        return;
    }
    // Levels past the table wrap round: with 10 records, typed level 13 is index 12 and picks
    // record 2. The popup receives a pointer into the table, so the records must stay in place
    // while it uses them.
    const LevelOfferInfo* record = &table->records[static_cast<size_t>(GetLevel()) % table->records.size()];
    if (record->popupType == PopupType::NONE) {
        engine::Log::Info("Show none");
        return;
    }
    TryPush(GlobalInfo::UIOfferPopup, InitParams{record, UIAction{}});
}

void OfferCheat::OnShowWin() {
    GameData* data = Record();
    if (!data) return;
    data->SetStoryModeProgress(GetLevel());
    // Read back from the record, so the level config chosen below matches the progress it now
    // holds.
    const int progress = data->GetStoryModeProgress();
    const auto& levels = GameRemoteConfigSingleton::I()->listConfigLevel;
    // An index outside the level list clears the config instead of leaving that of an earlier
    // level.
    GlobalInfo::currentConfigShowNpc =
        progress >= 0 && static_cast<size_t>(progress) < levels.size()
            ? std::make_shared<const ConfigShowNpcOnMatchRecord>(levels[static_cast<size_t>(progress)])
            : nullptr;
    TryPush(GlobalInfo::UIWinPopup, std::nullopt);
}

// Unlike the win button, this leaves the story progress as it is.
void OfferCheat::OnShowLose() { TryPush(GlobalInfo::UILosePopup, std::nullopt); }

void OfferCheat::OnUpdateOfferConfig() {
    if (!mConfigOffer) {
        engine::Log::Warning("OfferCheat: no offer table was loaded when the panel was made; nothing to re-import");
        return;
    }
    try {
        mConfigOffer->Sync();
    } catch (const std::exception& e) {
        engine::Log::Error("OfferCheat: re-importing the offer table failed: ", e.what());
    }
}

bool OfferCheat::TryPush(const std::string& identifier, const OptionalInitParams& params) {
    try {
        CanvasManager::Push(identifier, params);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("OfferCheat: cannot open ", identifier, ": ", e.what());
        return false;
    }
}
