// Writes the seed corpus of every fuzz target under one folder (<out>/<Target>/<n>): the shipped assets, the
// save folders the app tests keep (re-scrambled with the fuzz device id), their record texts, and a few
// written here for inputs the game only ever makes itself (preferences, the held analytics queue).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "data/tables/TableAssets.h"
#include "engine/data/Json.h"
#include "framework/save/SaveGameManager.h"
#include "services/tracking/OfflineEventHandler.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/TableTypes.h"

namespace fs = std::filesystem;
using KFramework::SaveGameManager;

namespace {

// Turns repository files into numbered seeds in one pass. A Corpus, the only state passed between
// the steps, numbers and counts the seeds of each target, while main and SaveSeeds decide what
// goes in: files as they are, table records turned into CSV, timelines cut out of larger JSON, and
// save sets scrambled again. Targets that choose among kinds get a leading kind byte, so the file
// lists here must keep the order those targets count in. The counts are printed last, when all
// seeds are written.
const fs::path kRoot = KF_ROOT;

// Binary mode keeps each byte as it lies on disk, which the scrambled saves need. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Corpus {
public:
    explicit Corpus(fs::path out) : mOut(std::move(out)) {}
    void Add(const std::string& target, const std::string& bytes) {
        // Each target has its own folder, made on first use; create_directories accepts one that
        // is already there.
        const fs::path dir = mOut / target;
        fs::create_directories(dir);
        // The count names the file and then goes up, so a target's seeds are 0, 1, 2 and so on.
        // The unnamed stream closes at the end of the statement, so the seed is on disk when Add
        // returns.
        std::ofstream(dir / std::to_string(mCount[target]++), std::ios::binary) << bytes;
    }
    void AddPrefixed(const std::string& target, size_t kind, const std::string& bytes) {
        // The kind travels as one raw byte, not as a digit: kind 21 is the byte 21, which
        // fuzz::Choose reads back as 21 % 22 = 21 for the tables.
        Add(target, std::string(1, static_cast<char>(kind)) + bytes);
    }
    void Print() const {
        // A target enters the map with its first seed, so one that got none is missing from the
        // list instead of showing 0.
        for (const auto& [target, n] : mCount) std::printf("%-20s %zu seeds\n", target.c_str(), n);
    }

private:
    fs::path mOut;
    std::map<std::string, size_t> mCount;
};

std::vector<fs::path> JsonFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    // A missing folder gives an empty list; the recursive iterator below would throw on it.
    if (!fs::is_directory(dir)) return out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    // Directory order is unspecified. Sorting gives the same files the same seed numbers on the
    // next run.
    std::sort(out.begin(), out.end());
    return out;
}

// The asset files of each table type, in the order of TableTypes.
std::vector<std::vector<fs::path>> TableFiles() {
    // The position in the returned list is the table's kind, so a name added, dropped or moved
    // here needs the same change in fuzz::TableTypes. The twenty single files take kinds 0 to 19
    // and the two folders below take 20 and 21.
    const fs::path t = kRoot / "assets/DataTable";
    std::vector<std::vector<fs::path>> files;
    for (const char* name : {"ConfigOffer", "ConfigOfferMain", "ConfigShowOffer", "ConfigFighter", "ConfigCharacters", "ConfigMap",
                             "ConfigAI", "ConfigBigBossAI", "ConfigBigBossInfo", "ConfigDailyReward", "ConfigBooster",
                             "ConfigSoundCharacter", "ConfigIntroAnimationCharacter", "ConfigBattlePassNew",
                             "ConfigShowNpcOnMatch", "ConfigDailyTask", "ConfigMoveCoin", "ConfigPosAndSizePartUI",
                             "ConfigFightGift", "ConfigUpLevelNpc"})
        files.push_back({t / (std::string(name) + ".json")});
    files.push_back(JsonFiles(kRoot / "assets/CharacterInfo"));
    files.push_back(JsonFiles(kRoot / "assets/CharacterPower"));
    return files;
}

// A table's records as the spreadsheet export lays them out: names, a line of notes, then one line per record.
std::string AsCsv(const engine::Json& table) {
    const auto records = table.find("records");
    // The column names come from the first record, so a table without one, or whose first record
    // is not an object, gives an empty text.
    if (records == table.end() || !records->is_array() || records->empty() || !(*records)[0].is_object()) return {};
    std::vector<std::string> names;
    for (auto it = (*records)[0].begin(); it != (*records)[0].end(); ++it) names.push_back(it.key());
    // Text goes in bare and other values as their JSON. A cell holding a comma, a quote or a line
    // feed is wrapped in quotes with its inner quotes doubled: a"b becomes "a""b", and the list
    // [1,2] is quoted for its comma.
    auto cell = [](const engine::Json& v) {
        std::string text = v.is_string() ? v.get<std::string>() : engine::DumpJson(v);
        if (text.find_first_of(",\"\n") == std::string::npos) return text;
        std::string quoted = "\"";
        for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        return quoted + "\"";
    };
    std::string csv;
    for (size_t i = 0; i < names.size(); ++i) csv += (i ? "," : "") + names[i];
    csv += "\r\n";
    // One note per column keeps this line as wide as the header: three names give note,note,note.
    for (size_t i = 0; i < names.size(); ++i) csv += (i ? ",note" : "note");
    csv += "\r\n";
    // Eight records are enough to show the layout and keep the seed small.
    for (size_t r = 0; r < records->size() && r < 8; ++r) {
        for (size_t i = 0; i < names.size(); ++i) {
            const auto& rec = (*records)[r];
            // A field the record lacks becomes an empty cell, so the later cells stay under their
            // own names.
            csv += (i ? "," : "") + (rec.is_object() && rec.contains(names[i]) ? cell(rec[names[i]]) : std::string());
        }
        csv += "\r\n";
    }
    return csv;
}

// Walks the whole value and adds each object that has a "tracks" list. The walk goes on inside a
// match too, so a timeline nested in another becomes a seed of its own; plain values end the
// recursion.
void FindTimelines(const engine::Json& j, Corpus& corpus) {
    if (j.is_object()) {
        if (auto tracks = j.find("tracks"); tracks != j.end() && tracks->is_array()) corpus.Add("TimelineFuzz", engine::DumpJson(j, 2));
        for (const auto& v : j) FindTimelines(v, corpus);
    } else if (j.is_array()) {
        for (const auto& v : j) FindTimelines(v, corpus);
    }
}

void SaveSeeds(Corpus& corpus) {
    // Unlike JsonFiles, this iterator throws when the folder is missing.
    for (const auto& e : fs::directory_iterator(kRoot / "tests/app/scripts/saves")) {
        if (!e.is_directory()) continue;
        // The id is used exactly as read, so a line break at the end of the file would count as
        // part of it.
        const std::string id = ReadFile(e.path() / "device-id");
        for (const char* prefix : {"", "_"}) {
            const fs::path file = e.path() / (std::string(prefix) + SaveGameManager::MANDATORY_SAVE_NAME);
            if (!fs::exists(file)) continue;
            const std::string raw = ReadFile(file);
            std::vector<uint8_t> bytes(raw.begin(), raw.end());
            // Scramble works in place and undoes itself when run again with the same id, so this
            // call opens the save.
            SaveGameManager::Scramble(bytes, id);
            SaveGameManager::LoadGameDictionary set;
            // Parsing proves that the id was the right one. A save that does not open is reported
            // and left out, and the run goes on.
            if (!SaveGameManager::LoadGameDictionary::Parse(std::string(bytes.begin(), bytes.end()), set, nullptr)) {
                std::fprintf(stderr, "fuzz seeds: %s does not open with its device id\n", file.c_str());
                continue;
            }
            // The bytes are plain here, so this closes them with the id SaveSetFuzz opens its
            // input with. It has to follow the parse above, which needs the plain text.
            SaveGameManager::Scramble(bytes, fuzz::kDeviceId);
            corpus.Add("SaveSetFuzz", std::string(bytes.begin(), bytes.end()));
            // Find may give no block, or a block without a value, so both are tested before the
            // text is taken.
            if (const auto* record = set.Find("SaveGameData"); record && *record) corpus.Add("RecordTextFuzz", **record);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: FuzzSeeds OUT_FOLDER\n");
        return 2;
    }
    Corpus corpus(argv[1]);
    SaveSeeds(corpus);
    corpus.Add("RecordTextFuzz", "{}");

    const auto tables = TableFiles();
    for (size_t kind = 0; kind < tables.size(); ++kind)
        for (const fs::path& file : tables[kind]) {
            const std::string text = ReadFile(file);
            corpus.AddPrefixed("TableFuzz", kind, text);
            engine::Json json;
            // Kinds 20 and 21, the character folders, get no CSV seed, and neither does a table
            // whose text does not parse.
            if (engine::ParseJson(text, json) && kind < 20) corpus.AddPrefixed("CsvImportFuzz", kind, AsCsv(json));
        }

    for (const char* dir : {"assets/UI", "assets/Prefabs"})
        for (const fs::path& file : JsonFiles(kRoot / dir)) corpus.Add("TemplateFuzz", ReadFile(file));

    // The order matters: the index of a folder becomes the kind byte of its seeds.
    const char* animation[] = {"assets/Animation/Clips", "assets/Animation/Controllers", "assets/Animation/Overrides"};
    for (size_t kind = 0; kind < 3; ++kind)
        for (const fs::path& file : JsonFiles(kRoot / animation[kind])) corpus.AddPrefixed("AnimationFuzz", kind, ReadFile(file));

    // Timelines can sit inside any asset, so every JSON file under assets is searched.
    for (const fs::path& file : JsonFiles(kRoot / "assets")) {
        engine::Json json;
        if (engine::ParseJson(ReadFile(file), json)) FindTimelines(json, corpus);
    }

    corpus.Add("RemoteConfigFuzz", ReadFile(kRoot / "assets/Settings/RemoteConfig.json"));
    // The two raw strings join into one object with the keys that RemoteConfigFuzz hands to the
    // level and promotion parsers. The promotion list is itself JSON kept as text, hence its
    // escaped quotes.
    corpus.Add("RemoteConfigFuzz", R"({"config_level": "id:3,scaleDMG_Easy:0.8,indexAI:1;id:5,indexAI:0",)"
                                   R"( "kcross_promo": "[{\"game_name\":\"g\",\"location\":\"hub\",\"max_stage\":2,\"width\":\"320\",\"height\":\"180\"}]"})");

    for (const fs::path& file : JsonFiles(kRoot / "tests/app/scripts")) corpus.Add("InputScriptFuzz", ReadFile(file));

    OfflineEventHandler queue;
    const ParameterMap parameters{{"level", TrackingValue(std::string("12"))}, {"result", TrackingValue(std::string("win"))},
                                  {"coins", TrackingValue(2.5f)}};
    // One event with text and number parameters and one with none, with different flags, so the
    // queue's text holds both shapes.
    queue.AddEvent(true, "level_end", &parameters);
    queue.AddEvent(false, "af_level_achieved", nullptr);
    corpus.Add("AnalyticsQueueFuzz", queue.ToText());
    // Three of these keys are ones PreferencesFuzz reads, and the values cover text, a whole
    // number and a fraction. The queue's text sits inside as a string, JSON within JSON.
    corpus.Add("PreferencesFuzz", engine::DumpJson(engine::Json{{"didu", fuzz::kDeviceId}, {"CloudFirstEvent", 3},
                                                                {"trkofflineevent", queue.ToText()}, {"volume", 0.75}}, 2));
    corpus.Print();
    return 0;
}
