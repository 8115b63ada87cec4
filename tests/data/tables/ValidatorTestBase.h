#pragma once
// What the `--validate` tests start from: a private copy of the assets (the tables' folders and `folders`),
// the process state reset around each test and the layers loaded. Validate() runs the named validators in
// order over the copy, as it is at that moment, and gathers their errors.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "data/tables/ConfigDataManager.h"
#include "data/tables/TempAssets.h"
#include "engine/core/Log.h"
#include "engine/data/AssetValidator.h"
#include "engine/physics/LayerSettings.h"
#include "framework/ProcessState.h"

class ValidatorTestBase : public ::testing::Test {
protected:
    ValidatorTestBase(std::vector<std::string> folders, std::initializer_list<const char*> validators)
        : mFolders(std::move(folders)), mValidators(validators.begin(), validators.end()) {}

    void SetUp() override {
        KFramework::ProcessState::ResetForTests();
        engine::LayerSettings::Load();
        assets = std::make_unique<TempAssets>();
        assets->CopyFolders(mFolders);
        assets->Use();
    }
    void TearDown() override {
        assets.reset();
        KFramework::ProcessState::ResetForTests();
    }
    std::vector<std::string> Validate() {
        engine::LogCapture quiet;
        assets->Use();
        ConfigDataManager::ResetForTests();
        std::vector<std::string> errors;
        for (const std::string& name : mValidators)
            for (std::string& e : engine::AssetValidator::Run(name)) errors.push_back(std::move(e));
        return errors;
    }

    std::unique_ptr<TempAssets> assets;

private:
    std::vector<std::string> mFolders;
    std::vector<std::string> mValidators;
};
