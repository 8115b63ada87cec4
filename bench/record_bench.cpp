// The player record's text form: how long a save writes and a load reads (with its checks) for a record
// after long play (every part looked up, a long battle pass, many story promises).
#include <benchmark/benchmark.h>

#include "data/record/SaveGameData.h"
#include "engine/data/Json.h"

namespace {

SaveGameData LongPlayRecord() {
    SaveGameData d;
    for (int id = 0; id < 600; ++id)
        d.partsUnlock.push_back(std::make_shared<PartUnlockSave>(PartUnlockSave{id, id % 4, id % 3 == 0}));
    for (int i = 0; i < 60; ++i) d.listPartStoryInfo.emplace_back(600 - i, i);
    d.listClaimedBP_New_Normal.assign(40, true);
    d.listClaimedBP_New_Special.assign(40, false);
    for (int i = 0; i < 20; ++i) d.PurchaseData["pack" + std::to_string(i)] = i;
    d.listRarities = {eRarity::Common, eRarity::Rare, eRarity::Epic};
    return d;
}

const SaveGameData::Limits kLimits{600, 5, 10};

void BM_RecordToText(benchmark::State& state) {
    const SaveGameData d = LongPlayRecord();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = engine::ToJsonText(d);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RecordToText);

void BM_RecordFromText(benchmark::State& state) {
    const std::string text = engine::ToJsonText(LongPlayRecord());
    for (auto _ : state) {
        std::vector<std::string> warnings;
        SaveGameData d = SaveGameData::FromSavedText(text, kLimits, warnings);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_RecordFromText);

void BM_NewRecordFromEmptyObject(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::string> warnings;
        SaveGameData d = SaveGameData::FromSavedText("{}", kLimits, warnings);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_NewRecordFromEmptyObject);

} // namespace
