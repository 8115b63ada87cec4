#pragma once
// Shared set-up of the menu-stack tests: a framework test with a 1920x1080 screen, a loaded player record, the
// platform's test doubles and an assets folder of its own in a temporary folder. That folder links every
// shipped file (so the real screens, sprites, sounds and animations load) and takes the tests' own screen
// templates besides them. ProbeScreen is a screen that writes down what happens to it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boot/FlashScreenPopup.h"
#include "data/record/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontCache.h"
#include "framework/FrameworkTestEnv.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/CanvasManager.h"

namespace kftest {

class ProbeScreen : public KFramework::BaseUIMenu {
public:
    inline static std::vector<std::string> log;
    int value = 0; // a field Init sets, to see that a cached instance keeps it
    KF_FIELDS_DERIVED(ProbeScreen, KFramework::BaseUIMenu, value)

    std::string Tag() const { return UIIdentifier.empty() ? GetGameObject()->Name() : UIIdentifier; }
    void Init(const KFramework::OptionalInitParams& p) override {
        BaseUIMenu::Init(p);
        log.push_back("Init " + Tag() + (p ? " " + std::to_string(p->size()) : " -"));
        if (p && !p->empty())
            if (const int* v = KFramework::InitParam::Get<int>(*p, 0)) value = *v;
    }
    void Pop() override {
        log.push_back("Pop " + Tag());
        BaseUIMenu::Pop();
    }
    void HandleSafeChoice() override { log.push_back("Back " + Tag()); }
    void HandleNextChoice() override { log.push_back("Next " + Tag()); }
    void HandleOtherKeys() override { log.push_back("Other " + Tag()); }

protected:
    void Awake() override { log.push_back("Awake " + GetGameObject()->Name()); }
    void OnEnable() override { log.push_back("Enable " + GetGameObject()->Name()); }
};

class MenuTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::Screen::SetSize(1920, 1080);
        mSavedRoot = engine::Resources::Root();
        assets = folder.Path() + "/assets";
        LinkTree(mSavedRoot, assets);
        engine::Resources::SetRoot(assets);
        engine::Resources::ClearCache();
        engine::Template::ClearCache();
        engine::PlatformServices::InstallTestDoubles(*engine, folder.Path() + "/platform");
        record = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        record->SetData("");
        FlashScreenPopup::isLoading = false;
        ProbeScreen::log.clear();
        KFramework::CanvasManager::I();
        KFramework::CanvasManager::DefaultDataPath = "UI/";
    }
    void TearDown() override {
        FlashScreenPopup::isLoading = false;
        ProbeScreen::log.clear();
        engine.reset();
        engine::Resources::SetRoot(mSavedRoot);
        engine::Resources::ClearCache();
        engine::Template::ClearCache();
        engine::Screen::Reset();
        engine::SpriteLibrary::Reset();
        engine::ui::FontCache::Reset();
        FrameworkTest::TearDown();
    }

    // A test screen template at UI/<identifier>.json.
    void WriteScreen(const std::string& identifier, const std::string& json) {
        const std::filesystem::path file = std::filesystem::path(assets) / "UI" / (identifier + ".json");
        std::filesystem::create_directories(file.parent_path());
        // Drop the link to a shipped file first: writing through it would overwrite the real asset.
        std::filesystem::remove(file);
        std::ofstream(file) << json;
    }
    // A probe screen in a layer.
    void WriteProbe(const std::string& identifier, int layer, const std::string& extra = "") {
        WriteScreen(identifier, R"({"components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
            {"type":"ProbeScreen","_UILayer":)" + std::to_string(layer) + extra + "}]}");
    }
    // A key pressed for one frame.
    void PressKey(engine::ui::Key key) {
        auto& events = engine::ui::EventSystem::Current();
        events.KeyDown(key);
        engine->Tick();
        events.KeyUp(key);
    }
    void RunSeconds(double seconds) { engine->RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    std::vector<std::string> TakeLog() {
        auto out = ProbeScreen::log;
        ProbeScreen::log.clear();
        return out;
    }

    std::string assets;
    GameData* record = nullptr;

private:
    // Directories are made, files are linked, so tests can add files anywhere without touching the real ones.
    static void LinkTree(const std::filesystem::path& from, const std::filesystem::path& to) {
        std::filesystem::create_directories(to);
        for (const auto& entry : std::filesystem::directory_iterator(from)) {
            const auto target = to / entry.path().filename();
            if (entry.is_directory()) LinkTree(entry.path(), target);
            else std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), target);
        }
    }
    std::string mSavedRoot;
};

} // namespace kftest
