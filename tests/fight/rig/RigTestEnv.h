#pragma once
// Shared set-up of the rig tests: the game's test harness (clean process state, a fixed clock, a fresh engine,
// a temporary folder) with a scripted platform over a data folder in it, the game's real tables and caches
// loaded from the assets, and helpers that make hero models and builds.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "data/record/CharacterPartsSave.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/data/Template.h"
#include "engine/physics/LayerSettings.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "fight/FightServices.h"
#include "fight/rig/SkinMapping.h"
#include "framework/ProcessState.h"
#include "framework/util/ScriptedFrameworkPlatform.h"
#include "support/GameTestEnv.h"

namespace rigtest {

class RigTest : public kftest::GameTestEnv {
protected:
    void SetUp() override {
        GameTestEnv::SetUp();
        engine::MaterialLibrary::Reset();
        platform = std::make_shared<KFramework::ScriptedFrameworkPlatform>();
        platform->dataPath = folder.Path() + "/data";
        engine->SetService<KFramework::FrameworkPlatform>(platform);
        engine::LayerSettings::Load();
        const ConfigLoadResult loaded = ConfigDataManager::LoadAll();
        ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? std::string() : loaded.errors.front());
    }
    void TearDown() override {
        engine::RenderTexture::SetActive(nullptr);
        GameTestEnv::TearDown();
    }

    const ConfigCharacters& Table() const { return *ConfigDataManager::configCharacters; }
    // A hero's first part id (hero order: heroes 0-19 own 6k.., 20-25 own 125+6(k-20)..).
    static int FirstPart(int hero) { return hero < 20 ? 6 * hero : 125 + 6 * (hero - 20); }
    static CharacterPartsSave FullSet(int hero, bool weapon = false) {
        const int f = FirstPart(hero);
        return CharacterPartsSave(std::array{f, f + 1, f + 2, f + 3, f + 4, f + 5}, weapon, false);
    }

    // A copy of a model template from the assets (the hero model by default), awake under the scene.
    engine::GameObject* MakeModel(const std::string& link = "Char_Empty", engine::GameObject* parent = nullptr) {
        auto t = engine::Template::Load(ConfigDataManager::CharacterPrefabPath(link));
        EXPECT_TRUE(t) << link;
        return t ? t->Instantiate(parent) : nullptr;
    }
    SkinMapping* MakeRig(const std::string& link = "Char_Empty") {
        engine::GameObject* model = MakeModel(link);
        return model ? model->GetComponent<SkinMapping>() : nullptr;
    }

    std::shared_ptr<KFramework::ScriptedFrameworkPlatform> platform;
};

} // namespace rigtest
