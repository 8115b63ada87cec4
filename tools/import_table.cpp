// Fills a table asset from a CSV export of its spreadsheet tab, through the same import the table's Sync uses
// (row 0 field names, row 1 notes, data rows until the first empty first cell).
//
//   import_table <Table> <tab.csv> [--assets <folder>] [--out <file.json>]
//
// <Table> is a table asset name ("ConfigAI", "ConfigOfferMain") or a power table ("CharacterPower/Gale").
// The asset's other fields (sheet and tab ids, key name, the table's own settings) are kept; its records are
// replaced. The asset is only written when every row converts.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "data/tables/ConfigDataManager.h"
#include "data/tables/ReadSheet.h"
#include "data/tables/TableAssets.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"

namespace {

// Replaces the records of a table of type T in `asset` with the CSV rows; false with a reason on failure.
using Importer = std::function<bool(engine::Json& asset, const std::string& csv, std::string& error)>;

// Both importers call this first: the asset is read into a typed table so that the fields outside
// its records are carried over when the table is turned back into JSON. On failure the reader's
// text goes to error and the caller stops before it looks at the CSV.
template <class T> bool ReadAsset(const engine::Json& json, T& table, std::string& error) {
    engine::JsonReader reader;
    if (!engine::ReadJson(json, table, reader)) {
        error = "the asset does not read: " + reader.ErrorText();
        return false;
    }
    return true;
}

// Builds the importer for a table whose CSV rows map one to one onto T::Record. The asset is
// assigned only after the conversion has succeeded, so on a false return it is still as the caller
// passed it.
template <class T> Importer ListTable() {
    return [](engine::Json& asset, const std::string& csv, std::string& error) {
        T table;
        if (!ReadAsset(asset, table, error)) return false;
        try {
            table.records = ReadSheet::RecordsFromCsv<typename T::Record>(csv);
        } catch (const SheetImportError& e) {
            // A bad sheet ends as a false return with the message, which main prints with the CSV
            // path.
            error = e.what();
            return false;
        }
        asset = engine::ToJson(table);
        return true;
    };
}

// Offer tabs hold spreadsheet rows that become offers.
Importer OfferTable() {
    return [](engine::Json& asset, const std::string& csv, std::string& error) {
        ConfigOffer table;
        if (!ReadAsset(asset, table, error)) return false;
        try {
            // Two steps: the CSV is first read as flat ConfigOfferRecord rows, then OffersFromRows
            // turns these into the offers that are stored.
            table.records = ConfigOffer::OffersFromRows(ReadSheet::RecordsFromCsv<ConfigOfferRecord>(csv));
        } catch (const std::exception& e) {
            // The catch is wider than in ListTable, so a standard exception from either step
            // becomes the error text and does not end the program.
            error = e.what();
            return false;
        }
        asset = engine::ToJson(table);
        return true;
    };
}

// Each key serves three times: as the name accepted on the command line, as the file name under
// DataTable/ and as an entry in the usage text. A new list table needs only a line here. The power
// tables are absent because main matches them by prefix. The map is built on the first call and
// lives until exit, so iterators into it stay valid.
const std::map<std::string, Importer>& Importers() {
    static const std::map<std::string, Importer> importers{
        {"ConfigOffer", OfferTable()},
        {"ConfigOfferMain", OfferTable()},
        {"ConfigShowOffer", ListTable<ConfigShowOffer>()},
        {"ConfigFighter", ListTable<ConfigFighter>()},
        {"ConfigMap", ListTable<ConfigMap>()},
        {"ConfigAI", ListTable<ConfigAI>()},
        {"ConfigBigBossAI", ListTable<ConfigBigBossAI>()},
        {"ConfigBigBossInfo", ListTable<ConfigBigBossInfo>()},
        {"ConfigDailyReward", ListTable<ConfigDailyReward>()},
        {"ConfigBooster", ListTable<ConfigBooster>()},
        {"ConfigIntroAnimationCharacter", ListTable<ConfigIntroAnimationCharacter>()},
        {"ConfigBattlePassNew", ListTable<ConfigBattlePassNew>()},
        {"ConfigShowNpcOnMatch", ListTable<ConfigShowNpcOnMatch>()},
        {"ConfigDailyTask", ListTable<ConfigDailyTask>()},
        {"ConfigMoveCoin", ListTable<ConfigMoveCoin>()},
        {"ConfigPosAndSizePartUI", ListTable<ConfigPosAndSizePartUI>()},
        {"ConfigFightGift", ListTable<ConfigFightGift>()},
        {"ConfigUpLevelNpc", ListTable<ConfigUpLevelNpc>()},
    };
    return importers;
}

// Returns 2 so that main can return the call directly. A null why leaves out the reason line, as
// for --help.
int Usage(const char* why) {
    if (why) std::fprintf(stderr, "import_table: %s\n", why);
    std::fprintf(stderr, "usage: import_table <Table> <tab.csv> [--assets <folder>] [--out <file.json>]\n"
                         "tables: CharacterPower/<key>");
    for (const auto& [name, _] : Importers()) std::fprintf(stderr, ", %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string table, csvPath, outPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // The root is set while the arguments are read, before any asset is loaded, so --assets
        // may stand anywhere. As the last argument, without a value, it falls through to the
        // unknown option case.
        if (arg == "--assets" && i + 1 < argc) engine::Resources::SetRoot(argv[++i]);
        else if (arg == "--out" && i + 1 < argc) outPath = argv[++i];
        else if (arg == "-h" || arg == "--help") return Usage(nullptr);
        else if (!arg.empty() && arg[0] == '-') return Usage(("unknown option " + arg).c_str());
        else if (table.empty()) table = arg;
        else if (csvPath.empty()) csvPath = arg;
        else return Usage("too many arguments");
    }
    if (table.empty() || csvPath.empty()) return Usage("a table and a CSV file are needed");

    Importer importer;
    std::string resource;
    // A search limited to position 0 is a prefix test. "CharacterPower/Gale" is used as the
    // resource path unchanged, while "ConfigAI" becomes "DataTable/ConfigAI".
    if (table.rfind("CharacterPower/", 0) == 0) {
        importer = ListTable<CharacterPower>();
        resource = table;
    } else if (auto it = Importers().find(table); it != Importers().end()) {
        importer = it->second;
        resource = "DataTable/" + table;
    } else {
        return Usage(("no table named " + table).c_str());
    }

    std::ifstream in(csvPath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "import_table: cannot read %s\n", csvPath.c_str());
        return 1;
    }
    std::stringstream csv;
    csv << in.rdbuf();

    std::string error;
    // The asset must already exist even when --out names another file, since its other fields come
    // from it.
    auto asset = engine::Resources::LoadJson(resource, &error);
    if (!asset) {
        std::fprintf(stderr, "import_table: %s\n", error.c_str());
        return 1;
    }
    if (!importer(*asset, csv.str(), error)) {
        std::fprintf(stderr, "import_table: %s: %s; nothing written\n", csvPath.c_str(), error.c_str());
        return 1;
    }
    if (outPath.empty()) outPath = engine::Resources::FilePath(resource);
    // The temporary file lies beside the target, so the rename stays within one folder and the old
    // file is there until the new one takes its place.
    const std::string tmp = outPath + ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << engine::DumpJson(*asset, 1) << "\n";
        if (!out) {
            std::fprintf(stderr, "import_table: cannot write %s\n", tmp.c_str());
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, outPath, ec);
    if (ec) {
        std::fprintf(stderr, "import_table: cannot replace %s: %s\n", outPath.c_str(), ec.message().c_str());
        return 1;
    }
    // The count is taken from the converted asset, so for offer tables it is the number of offers,
    // not of spreadsheet rows.
    std::printf("%s: %zu records from %s\n", outPath.c_str(), (*asset)["records"].size(), csvPath.c_str());
    return 0;
}
