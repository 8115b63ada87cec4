// Writes a played save folder for input scripts and people, from a real boot of the game:
//   hub_save OUTPUT_FOLDER PROGRESS TUTORIAL_STEP [PART_ID ...] [--bigboss COUNTER] [--battle-step STEP]
//            [--clock UTC_TIME] [--task TASK_TYPE COUNT ...]
// The folder gets the player record of a player at that story progress and editor-tutorial step, with one
// match per level played; part ids given are unlocked and worn in their slots. --bigboss switches the
// big-boss event on with the first boss open to fight and COUNTER levels counted toward it. --battle-step sets
// the battle tutorial's step (3: every lesson done). --clock runs the boot at that UTC time
// ("2027-01-01T09:00:00Z"), so the daily block belongs to that day (an input script set to the same day keeps
// its tasks); --task counts COUNT toward today's task of that type (eDailyTaskType), unclaimed. Rewrite it
// after a change of the record's shape.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "boot/FlashScreenPopup.h"
#include "boot/GameBoot.h"
#include "boot/GameManager.h"
#include "data/record/GameData.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/DailyRewardManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/PlatformServices.h"
#include "framework/ProcessState.h"
#include "framework/save/SaveGameManager.h"
#include "framework/time/DateTime.h"
#include "framework/util/Utility.h"
#include <fstream>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: hub_save OUTPUT_FOLDER PROGRESS TUTORIAL_STEP [PART_ID ...] [--bigboss COUNTER] "
                             "[--battle-step STEP] [--clock UTC_TIME] [--task TASK_TYPE COUNT ...]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const int progress = std::atoi(argv[2]);
    const int step = std::atoi(argv[3]);
    std::vector<int> parts;
    int bigBossCounter = -1;
    int battleStep = -1;
    std::vector<std::pair<int, int>> tasks;
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--bigboss" && i + 1 < argc) bigBossCounter = std::atoi(argv[++i]);
        else if (arg == "--battle-step" && i + 1 < argc) battleStep = std::atoi(argv[++i]);
        else if (arg == "--clock" && i + 1 < argc) {
            const std::optional<DateTime> at = DateTime::Parse(argv[++i]);
            if (!at) {
                std::fprintf(stderr, "hub_save: --clock '%s' is not a time such as 2027-01-01T09:00:00Z\n", argv[i]);
                return 2;
            }
            engine::Clock::SetFixed(at->ToUnixMicros());
        } else if (arg == "--task" && i + 2 < argc) {
            const int type = std::atoi(argv[i + 1]);
            tasks.emplace_back(type, std::atoi(argv[i + 2]));
            i += 2;
        } else parts.push_back(std::atoi(argv[i]));
    }
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
    std::filesystem::create_directories(out, ec);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    int result = 0;
    {
        engine::Engine engine;
        engine::PlatformServices::InstallTestDoubles(engine, out.string());
        engine::GameObject* root = GameBoot::Start(engine);
        GameManager* manager = root->GetComponent<GameManager>();
        for (int i = 0; i < 4000 && !(manager->Inited() && !FlashScreenPopup::isLoading); ++i) engine.Tick();
        GameData* data = GameData::I();
        if (!data || !data->IsLoaded()) {
            std::fprintf(stderr, "hub_save: the game did not start\n");
            result = 1;
        } else {
            data->Data().MatchCount = progress + 1;
            data->SetStoryModeProgress(progress);
            data->SetStepTutorialEditHero(step);
            if (battleStep >= 0) data->SetStepTutorialBattle(battleStep);
            for (int id : parts) {
                data->GetPartUnlockSave(id)->unlocked = true;
                data->UpdateCurrentCharacterPart(ConfigDataManager::configCharacters->GetPartById(id));
            }
            DailyRewardManager* daily = DailyRewardManager::I();
            for (const auto& [type, count] : tasks) {
                if (type < 0 || type >= DailyRewardManager::DailyTaskCount()) {
                    std::fprintf(stderr, "hub_save: there is no daily task of type %d\n", type);
                    result = 1;
                    break;
                }
                for (int n = 0; n < count; ++n) daily->CounterDailyTask(type);
            }
            if (bigBossCounter >= 0) {
                data->SetEnableEventBigBoss(true);
                data->SetCanFightBigBoss(true);
                data->SetCanShowFirstBoss(true);
                data->SetLevelCounterBigBoss(bigBossCounter);
            }
            data->SetDataChanged(true);
            if (result == 0 && !KFramework::SaveGameManager::I().Save(true, true, false)) {
                std::fprintf(stderr, "hub_save: the record could not be written\n");
                result = 1;
            }
            // The record is scrambled with the run's device id: the game finds it in its mirror file.
            std::ofstream(out / engine::DeviceId::kMirrorFile) << KFramework::Utility::GetUDID();
        }
        engine.SendApplicationQuit();
    }
    engine::Clock::Reset();
    KFramework::ProcessState::ResetForTests();
    // Only the record and the device id it is keyed with are kept: the lock, log and event files belong to the run.
    for (const char* runFile : {"kfight.lock", "kfight.log", "analytics.jsonl", "notifications.jsonl"})
        std::filesystem::remove(out / runFile, ec);
    // A refused or failed save leaves no folder that could pass for one.
    if (result != 0) std::filesystem::remove_all(out, ec);
    else std::printf("%s\n", out.string().c_str());
    return result;
}
