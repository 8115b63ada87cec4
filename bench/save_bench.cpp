// Save and load of the four saved blocks at the sizes of a played game: a player record of about 30 KB of
// JSON (parts unlocked, story progress, offer state), remote configuration of a few KB, and the small daily
// and ads blocks. Saves write real files (flushed to the disk) in a temporary folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "framework/ProcessState.h"
#include "framework/save/SaveGameManager.h"
#include "framework/util/ScriptedFrameworkPlatform.h"

namespace {

// The member order matters: PlayedGame fills this struct by position, so moving or inserting a
// member silently changes which value lands where. A new member also has to go into the KF_FIELDS
// list, kept in the same order here.
struct PartUnlock {
    int partId = 0;
    bool isUnlocked = false;
    int counterAds = 0;
    int unlockType = -1;
    KF_FIELDS(PartUnlock, partId, isUnlocked, counterAds, unlockType)
};

struct StoryInfo {
    int level = 0;
    int partId = 0;
    bool claimed = false;
    std::string bossName;
    KF_FIELDS(StoryInfo, level, partId, claimed, bossName)
};

struct PlayerRecord {
    int softCurrency = 0;
    int hardCurrency = 0;
    std::vector<int> currentBuild;
    std::vector<PartUnlock> partsUnlock;
    std::vector<StoryInfo> listPartStoryInfo;
    std::map<std::string, int> PurchaseData;
    std::vector<bool> listClaimedBP_New;
    std::vector<int> tutorialSteps;
    // Both times need 64 bits, since PlayedGame sets values of about 1.3e17.
    int64_t startTimeBP = -1;
    int64_t endTimeBP = -1;
    KF_FIELDS(PlayerRecord, softCurrency, hardCurrency, currentBuild, partsUnlock, listPartStoryInfo, PurchaseData,
              listClaimedBP_New, tutorialSteps, startTimeBP, endTimeBP)
};

struct RemoteRecord {
    std::map<std::string, std::string> values;
    KF_FIELDS(RemoteRecord, values)
};

struct DailyRecord {
    int currentDay = 0;
    int playedDate = 0;
    std::vector<bool> listStatusClaim;
    std::vector<int> ListCounterDailyTask;
    std::vector<int> statusBoosterCount;
    KF_FIELDS(DailyRecord, currentDay, playedDate, listStatusClaim, ListCounterDailyTask, statusBoosterCount)
};

struct AdsRecord {
    bool isRemoveAds = false;
    int counterInter = 0;
    int counterReward = 0;
    KF_FIELDS(AdsRecord, isRemoveAds, counterInter, counterReward)
};

// Adapts a plain record to the interface the save manager works with, so one template serves all
// four blocks. The conversions come from the record type, which therefore needs its KF_FIELDS
// line.
template <class R> class Block : public KFramework::ISaveData {
public:
    R record;
    engine::Json GetData() override { return engine::ToJson(record); }
    std::string GetDataText() override { return engine::ToJsonText(record); }
    void SetData(const std::string& data) override {
        // Starting from a fresh record keeps values of an earlier load from surviving into this
        // one; empty text thus leaves the defaults.
        record = R{};
        if (!data.empty()) engine::FromJsonText(data, record);
    }
    void OnAllDataLoaded() override {}
    // Nothing to do here, because SaveFixture registers the blocks itself under their names.
    void RegisterSaveData() override {}
};

PlayerRecord PlayedGame() {
    PlayerRecord r;
    r.softCurrency = 48210;
    r.hardCurrency = 135;
    r.currentBuild = {1201, 1302, 1403, 1404, 1505, 1506};
    // Filled by position: i = 7 gives part 1007, unlocked (7 % 3 is 1), counterAds 2 and
    // unlockType 3. Every third entry, from i = 0 on, stays locked.
    for (int i = 0; i < 360; ++i) r.partsUnlock.push_back({1000 + i, i % 3 != 0, i % 5, i % 4});
    // The first 60 of the 80 entries are claimed, and every tenth has a boss name: i = 9 gives
    // level 10, part 2009, claimed, with the name set.
    for (int i = 0; i < 80; ++i) r.listPartStoryInfo.push_back({i + 1, 2000 + i, i < 60, i % 10 == 9 ? "Murk Titan" : ""});
    for (int i = 0; i < 12; ++i) r.PurchaseData["pack_" + std::to_string(i)] = i;
    r.listClaimedBP_New.assign(90, true);
    r.tutorialSteps = {6, 4, 3, 1};
    r.startTimeBP = 133617168000000000;
    r.endTimeBP = 133627536000000000;
    return r;
}

// Sets up in a fixed order: clean process state, the folder, the engine, the platform service that
// points at the folder, and only then the save manager. The manager is handed pointers to the
// block members, so a fixture must stay where it was built for as long as the manager is used.
struct SaveFixture {
    SaveFixture() {
        KFramework::ProcessState::ResetForTests();
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        // The process id keeps benchmark programs running at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() / ("kfight-save-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        engine = std::make_unique<engine::Engine>();
        auto platform = std::make_shared<KFramework::ScriptedFrameworkPlatform>();
        platform->dataPath = folder.string();
        engine->SetService<KFramework::FrameworkPlatform>(platform);

        player.record = PlayedGame();
        // Each value is itself JSON text held as a string, so its quotes must be escaped when the
        // block is written.
        for (int i = 0; i < 60; ++i)
            remote.record.values["param_" + std::to_string(i)] = R"({"enabled":true,"level":)" + std::to_string(i) + R"(,"weights":[1,2,3,4]})";
        daily.record.listStatusClaim.assign(30, false);
        daily.record.ListCounterDailyTask = {2, 1, 0, 0};
        daily.record.statusBoosterCount = {3, 1, 0, 2};
        auto& m = KFramework::SaveGameManager::I();
        m.RegisterMandatoryData("remote_config", &remote);
        m.RegisterMandatoryData("SaveGameData", &player);
        m.RegisterMandatoryData("dailyreward", &daily);
        m.RegisterMandatoryData("ads", &ads);
        // The casts give the list one element type; the four Block instantiations are unrelated
        // classes.
        for (KFramework::ISaveData* b : {static_cast<KFramework::ISaveData*>(&remote), static_cast<KFramework::ISaveData*>(&player),
                                         static_cast<KFramework::ISaveData*>(&daily), static_cast<KFramework::ISaveData*>(&ads)})
            b->SetDataChanged(true);
        // Leaves a file on disk before any timing, which the load benchmarks read and FileBytes
        // measures.
        m.Save(true, false, true);
    }
    // The blocks are members and so are destroyed after this body, which keeps the registered
    // pointers valid during both resets.
    ~SaveFixture() {
        engine.reset();
        KFramework::ProcessState::ResetForTests();
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, as an exception
        // leaving a destructor would end the program.
        std::filesystem::remove_all(folder, ec);
    }
    size_t FileBytes() const {
        return std::filesystem::file_size(folder / KFramework::SaveGameManager::MANDATORY_SAVE_NAME);
    }

    std::filesystem::path folder;
    // Shares its name with the namespace; `engine::` still finds the namespace, because lookup
    // before `::` ignores variables.
    std::unique_ptr<engine::Engine> engine;
    Block<RemoteRecord> remote;
    Block<PlayerRecord> player;
    Block<DailyRecord> daily;
    Block<AdsRecord> ads;
};

void BM_SaveFourBlocks(benchmark::State& state) {
    SaveFixture f;
    const bool backup = state.range(0) != 0;
    for (auto _ : state) {
        // Makes each round save different content. The number keeps its five digits for 51,789
        // rounds (48210 up to 99999), so the size read after the loop fits nearly every round.
        f.player.record.softCurrency++;
        f.player.SetDataChanged(true);
        benchmark::DoNotOptimize(KFramework::SaveGameManager::I().Save(true, false, backup));
    }
    state.counters["file_bytes"] = static_cast<double>(f.FileBytes());
    // Counts the main file alone, with or without the backup argument, so the times compare the
    // two cases better than the byte rates do.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.FileBytes()));
}
BENCHMARK(BM_SaveFourBlocks)->ArgName("backup")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadFourBlocks(benchmark::State& state) {
    SaveFixture f;
    for (auto _ : state) {
        KFramework::SaveGameManager::I().Load(true, false, true);
        benchmark::DoNotOptimize(f.player.record.softCurrency);
    }
    state.counters["file_bytes"] = static_cast<double>(f.FileBytes());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.FileBytes()));
}
BENCHMARK(BM_LoadFourBlocks)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// As a played game finds its folder: the main file and its backup, both read and judged at every load.
void BM_LoadFourBlocksWithBackup(benchmark::State& state) {
    SaveFixture f;
    f.player.SetDataChanged(true);
    // A second save on top of the fixture's own, so that the loads below find a main file and a
    // backup.
    KFramework::SaveGameManager::I().Save(true, false, true);
    for (auto _ : state) {
        KFramework::SaveGameManager::I().Load(true, false, true);
        benchmark::DoNotOptimize(f.player.record.softCurrency);
    }
    state.counters["file_bytes"] = static_cast<double>(f.FileBytes());
    // The factor 2 stands for the two files read per load and takes the backup to be as large as
    // the main file, the only one FileBytes measures.
    state.SetBytesProcessed(static_cast<int64_t>(2 * state.iterations() * f.FileBytes()));
}
BENCHMARK(BM_LoadFourBlocksWithBackup)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The part of a save that is not file access: every block to JSON, the outer record, the scramble.
void BM_EncodeFourBlocks(benchmark::State& state) {
    SaveFixture f;
    const std::string key = "0f4c2a9e-5b7d-4e21-9c3a-7d1e8b6f2a40";
    for (auto _ : state) {
        // Built anew in each round under the names the fixture registers, so the timing covers the
        // whole encoding.
        KFramework::SaveGameManager::LoadGameDictionary d;
        d.Set("remote_config", f.remote.GetDataText());
        d.Set("SaveGameData", f.player.GetDataText());
        d.Set("dailyreward", f.daily.GetDataText());
        d.Set("ads", f.ads.GetDataText());
        const std::string text = d.ToJsonText();
        // Scramble changes a byte buffer in place, so the text is copied first, and that copy is
        // part of the measured time.
        std::vector<uint8_t> bytes(text.begin(), text.end());
        KFramework::SaveGameManager::Scramble(bytes, key);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_EncodeFourBlocks)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

