// The player record's text form: how long a save writes and a load reads (with its checks) for a record
// after long play (every part looked up, a long battle pass, many story promises).
#include <benchmark/benchmark.h>

#include "LongPlayRecord.h"
#include "data/record/SaveGameData.h"
#include "engine/data/Json.h"

namespace {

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
