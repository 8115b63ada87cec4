// Start-up cost of the tuning tables: every table and per-character asset read from disk and parsed, as the
// game does once at start. Caches are cleared before each iteration so every run reads the files.
//   build/default/bench/tables_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "data/tables/ConfigDataManager.h"
#include "data/tables/TableAssets.h"
#include "data/tables/TableValidator.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"

namespace {

void ClearCaches() {
    engine::Resources::ClearCache();
    engine::Template::ClearCache();
    ConfigDataManager::ResetForTests();
}

// Everything the loader does at start: 20 tables, 26 characters' info and power, the model templates.
void BM_LoadAllTablesAndCharacters(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    for (auto _ : state) {
        ClearCaches();
        ConfigLoadResult r = ConfigDataManager::LoadAll();
        if (!r.ok) state.SkipWithError(r.errors.front().c_str());
        benchmark::DoNotOptimize(r);
    }
    state.counters["characters"] = static_cast<double>(GameLoadData::allCharacterInfo.size());
}
BENCHMARK(BM_LoadAllTablesAndCharacters)->Unit(benchmark::kMillisecond);

// The per-character assets alone (CharacterInfo and CharacterPower of every fighter record).
void BM_LoadCharacterAssets(benchmark::State& state) {
    ClearCaches();
    ConfigDataManager::LoadAll();
    std::vector<std::string> keys;
    for (const auto& f : ConfigDataManager::configFighter->records) keys.push_back(f.CharacterKey());
    for (auto _ : state) {
        engine::Resources::ClearCache();
        for (const auto& key : keys) {
            auto info = TableAssets::Load<CharacterInfo>(ConfigDataManager::CharacterInfoPath(key));
            auto power = TableAssets::Load<CharacterPower>(ConfigDataManager::CharacterPowerPath(key));
            benchmark::DoNotOptimize(info);
            benchmark::DoNotOptimize(power);
        }
    }
    state.counters["characters"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_LoadCharacterAssets)->Unit(benchmark::kMillisecond);

// The biggest single table: the roster with its 161 parts.
void BM_LoadConfigCharacters(benchmark::State& state) {
    for (auto _ : state) {
        engine::Resources::ClearCache();
        auto t = TableAssets::Load<ConfigCharacters>("DataTable/ConfigCharacters");
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_LoadConfigCharacters)->Unit(benchmark::kMicrosecond);

// `--validate` over the tables: load plus every cross-check.
void BM_ValidateTables(benchmark::State& state) {
    for (auto _ : state) {
        ClearCaches();
        std::vector<std::string> errors;
        bool ok = ValidateGameTables(errors);
        if (!ok) state.SkipWithError(errors.front().c_str());
        benchmark::DoNotOptimize(errors);
    }
}
BENCHMARK(BM_ValidateTables)->Unit(benchmark::kMillisecond);

} // namespace
