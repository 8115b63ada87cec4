// Damaged data folders, loaded by the real save manager over the desktop services (preferences file, device-id
// mirror, set files) on a temporary folder: which copy must be loaded, what must be kept aside, which file the
// next save may turn into the backup, and what the device id must be afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/PlatformServices.h"
#include "framework/ProcessState.h"
#include "framework/save/SaveGameManager.h"
#include "framework/save/SaveTestBlocks.h"
#include "framework/util/Utility.h"
#include "support/CaseNames.h"
#include "support/TempFolder.h"

using KFramework::SaveGameManager;
using namespace kftest;

namespace {

using kftest::operator<<;
namespace fs = std::filesystem;

const std::string FileId = "5f0c2b1e-7a3d-4c2e-9b1f-2d3e4f5a6b7c";
const std::string OtherId = "0a0b0c0d-1e1f-4a2b-8c3d-4e5f6a7b8c9d";
const char* const Keys[4] = {"remote_config", "SaveGameData", "dailyreward", "ads"};

// A set file's content, by name: "good:N" every block with counter N; "noKeys", "empty", "unequal" are not
// whole sets; "noRecord:N" lacks SaveGameData; "badKey:N" has its name damaged; "recordArray:N" and
// "recordCut:N" hold a record that is not an object / not JSON; "noAds:N" lacks the block a newer game added;
// "garbage" is not JSON; "" is no file.
std::string SetText(const std::string& spec) {
    const size_t colon = spec.find(':');
    const std::string kind = spec.substr(0, colon);
    const std::string n = colon == std::string::npos ? "0" : spec.substr(colon + 1);
    const std::string record = R"({\"counter\":)" + n + "}";
    std::vector<std::pair<std::string, std::string>> blocks;
    for (const char* k : Keys) blocks.emplace_back(k, record);
    if (kind == "noKeys") return R"({"_values":[]})";
    if (kind == "empty") return "{}";
    if (kind == "unequal") return R"({"_keys":["remote_config","SaveGameData"],"_values":["{}"]})";
    if (kind == "garbage") return "\x01\x02 not a save at all";
    if (kind == "noRecord") blocks.erase(blocks.begin() + 1);
    if (kind == "badKey") blocks[1].first = "SaveGam\x01" "Data";
    if (kind == "recordArray") blocks[1].second = "[1,2]";
    if (kind == "recordCut") blocks[1].second = R"({\"counter\":)";
    if (kind == "noAds") blocks.pop_back();
    std::string keys, values;
    for (const auto& [k, v] : blocks) {
        keys += (keys.empty() ? "" : ",") + engine::DumpJson(engine::Json(k));
        values += (values.empty() ? "\"" : ",\"") + v + "\"";
    }
    return R"({"_keys":[)" + keys + R"(],"_values":[)" + values + "]}";
}

constexpr int Untouched = -2;

struct FolderCase {
    const char* name;
    const char* main;
    const char* backup;
    const char* second;
    const char* prefs;  // "id": holds the files' id; "other": another valid id; "damaged"; "": no file
    const char* mirror; // the same choices for the device-id file
    int wantRecord;     // SaveGameData's counter after loading (0: a new player)
    int wantOthers;     // the other blocks' counter (ads: 0 when no copy holds it)
    std::vector<const char*> wantAside; // name prefixes of the files kept aside
    int wantBackupAfterSave;            // SaveGameData's counter in "_" after the next save with backup (-1: no
                                        // such file; Untouched: the backup is byte for byte what it was)
    bool wantNewId;                     // the files' id could not be had: a new one was made
    const char* wantLog;                // a fragment of the one recovery line (null: none)
};

class DamagedFolder : public ::testing::TestWithParam<FolderCase> {
protected:
    void SetUp() override {
        KFramework::ProcessState::ResetForTests();
        engine::Clock::SetFixed(1'717'243'200'000'000); // 2024-06-01 12:00:00 UTC
        dir = temp.Path() + "/data";
        fs::create_directories(dir);
    }
    void TearDown() override {
        engine.reset();
        KFramework::ProcessState::ResetForTests();
        engine::Clock::Reset();
    }
    void Put(const std::string& name, const std::string& spec) {
        if (spec.empty()) return;
        WriteBytes(dir + "/" + name, Xor(SetText(spec), FileId));
    }
    void PutId(const std::string& name, const std::string& how, bool asPreference) {
        if (how.empty()) return;
        const std::string id = how == "id" ? FileId : how == "other" ? OtherId : std::string();
        std::ofstream out(dir + "/" + name, std::ios::trunc);
        if (how == "damaged") out << (asPreference ? R"({"didu": "5f0c2b1e-7a)" : "5f0c\x01");
        else if (asPreference) out << R"({"didu": ")" << id << R"("})";
        else out << id;
    }
    std::string Text(const std::string& name) const { return Unxor(ReadBytes(dir + "/" + name), KFramework::Utility::GetUDID()); }
    int RecordIn(const std::string& name) const {
        const engine::Json set = engine::Json::parse(Text(name));
        for (size_t i = 0; i < set["_keys"].size(); ++i)
            if (set["_keys"][i] == "SaveGameData")
                return engine::Json::parse(set["_values"][i].get<std::string>())["counter"].get<int>();
        return -1;
    }

    TempFolder temp;
    std::string dir;
    std::unique_ptr<engine::Engine> engine;
};

TEST_P(DamagedFolder, LoadsTheLastGoodCopyAndKeepsTheRestAside) {
    const FolderCase& c = GetParam();
    Put(Main, c.main);
    Put("_" + Main, c.backup);
    Put("__" + Main, c.second);
    PutId("prefs.json", c.prefs, true);
    PutId(engine::DeviceId::kMirrorFile, c.mirror, false);
    const auto before = FilesIn(dir);
    const auto backupBefore = ReadBytes(dir + "/_" + Main);

    engine = std::make_unique<engine::Engine>();
    engine::PlatformOptions options;
    options.dataDir = dir;
    options.logToFile = false;
    ASSERT_TRUE(engine::PlatformServices::InstallDesktop(*engine, options));
    TestBlock blocks[4] = {TestBlock(Keys[0]), TestBlock(Keys[1]), TestBlock(Keys[2]), TestBlock(Keys[3])};
    for (auto& b : blocks) b.RegisterSaveData();

    engine::LogCapture log;
    SaveGameManager::I().Load(true, false, true);

    EXPECT_EQ(blocks[1].record.counter, c.wantRecord);
    EXPECT_EQ(blocks[0].record.counter, c.wantOthers);
    EXPECT_EQ(blocks[2].record.counter, c.wantOthers);
    EXPECT_EQ(blocks[3].record.counter, std::string(c.main).rfind("noAds", 0) == 0 ? 0 : c.wantOthers)
        << "a block no copy holds starts from its defaults";

    // Exactly the damaged files are kept, byte for byte, under the one name style.
    std::vector<std::string> aside;
    for (const auto& n : FilesIn(dir))
        if (n.find(".unreadable.") != std::string::npos || n.find(".damaged.") != std::string::npos) aside.push_back(n);
    ASSERT_EQ(aside.size(), c.wantAside.size()) << testing::PrintToString(aside);
    for (size_t i = 0; i < aside.size(); ++i) {
        EXPECT_EQ(aside[i].rfind(c.wantAside[i], 0), 0u) << aside[i];
        EXPECT_NE(aside[i].find("2024-06-01T12:00:00Z"), std::string::npos) << aside[i];
    }
    for (const auto& n : before) {
        if (n.find(Main) == std::string::npos) continue;
        EXPECT_TRUE(fs::exists(dir + "/" + n)) << "loading deletes nothing: " << n;
    }

    // One line tells what happened to the saves (none on a healthy folder).
    std::vector<std::string> recoveries;
    for (const auto& l : log.Lines())
        if (l.level != engine::LogLevel::Info && l.text.rfind("device id:", 0) != 0 && l.text.rfind("preferences:", 0) != 0)
            recoveries.push_back(l.text);
    if (c.wantLog) {
        ASSERT_EQ(recoveries.size(), 1u) << testing::PrintToString(recoveries);
        EXPECT_NE(recoveries[0].find(c.wantLog), std::string::npos) << recoveries[0];
    } else {
        EXPECT_TRUE(recoveries.empty()) << testing::PrintToString(recoveries);
    }

    // Both copies of the device id agree afterwards, on the files' id unless it could not be found.
    const std::string id = KFramework::Utility::GetUDID();
    EXPECT_EQ(id == FileId, !c.wantNewId) << id;
    EXPECT_EQ(engine::PlatformServices::GetPreferences().GetString("didu"), id);
    std::ifstream mirror(dir + "/" + engine::DeviceId::kMirrorFile);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(mirror)), {}), id);

    // Only a main file that loaded whole becomes the backup.
    blocks[1].Change(99);
    ASSERT_TRUE(SaveGameManager::I().Save(true, true, true));
    EXPECT_EQ(RecordIn(Main), 99);
    if (c.wantBackupAfterSave == -1) {
        EXPECT_FALSE(fs::exists(dir + "/_" + Main));
    } else if (c.wantBackupAfterSave == Untouched) {
        EXPECT_EQ(ReadBytes(dir + "/_" + Main), backupBefore);
    } else {
        EXPECT_EQ(RecordIn("_" + Main), c.wantBackupAfterSave);
    }
}

const char* const AsideMain = "mwovjtpamcjaytifnhyqlbprths.unreadable.";
const char* const AsideBackup = "_mwovjtpamcjaytifnhyqlbprths.unreadable.";

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFolder,
    ::testing::Values(
        FolderCase{"Healthy", "good:3", "good:2", "", "id", "id", 3, 3, {}, 3, false, nullptr},
        FolderCase{"FirstRun", "", "", "", "", "", 0, 0, {}, -1, true, nullptr},
        FolderCase{"MainWithoutKeys", "noKeys", "good:2", "", "id", "id", 2, 2, {AsideMain}, 2, false,
                   "loaded the backup '_mwovjtpamcjaytifnhyqlbprths' because the main file"},
        FolderCase{"MainAnEmptyObject", "empty", "good:2", "", "id", "id", 2, 2, {AsideMain}, 2, false, "$._keys: missing"},
        FolderCase{"MainArraysOfUnequalLength", "unequal", "good:2", "", "id", "id", 2, 2, {AsideMain}, 2, false,
                   "2 keys but 1 values"},
        FolderCase{"MainLacksABlockTheBackupHolds", "noRecord:3", "good:2", "", "id", "id", 2, 2, {AsideMain}, 2, false,
                   "block 'SaveGameData' is missing"},
        FolderCase{"MainWithADamagedKeyName", "badKey:3", "good:2", "", "id", "id", 2, 2, {AsideMain}, 2, false,
                   "block 'SaveGameData' is missing"},
        FolderCase{"DamagedKeyNameAndNoBackup", "badKey:3", "", "", "id", "id", 0, 3, {AsideMain}, -1, false,
                   "an unknown block 'SaveGam\\x01Data'"},
        FolderCase{"RecordNotAnObject", "recordArray:3", "good:2", "", "id", "id", 2, 2, {AsideMain}, 2, false,
                   "block 'SaveGameData' is an array, not a record"},
        FolderCase{"RecordNotJsonInMainAndBackup", "recordCut:3", "recordCut:2", "good:1", "id", "id", 1, 1,
                   {AsideBackup, AsideMain}, Untouched, false, "loaded the last-resort copy '__mwovjtpamcjaytifnhyqlbprths'"},
        FolderCase{"NoCopyHoldsARecord", "recordArray:3", "recordCut:2", "", "id", "id", 0, 3, {AsideBackup, AsideMain},
                   Untouched, false, "no copy holds the whole set"},
        FolderCase{"NewerBlockStartsFromDefaults", "noAds:3", "noAds:2", "", "id", "id", 3, 3, {}, 3, false, nullptr},
        FolderCase{"MainMissing", "", "good:2", "", "id", "id", 2, 2, {}, 2, false, "the main file is missing"},
        FolderCase{"NothingReadable", "garbage", "garbage", "", "id", "id", 0, 0, {AsideBackup, AsideMain}, Untouched,
                   false, "starting a new game: no readable save in"},
        FolderCase{"PreferencesLost", "good:3", "good:2", "", "", "id", 3, 3, {}, 3, false, nullptr},
        FolderCase{"PreferencesDamaged", "good:3", "good:2", "", "damaged", "id", 3, 3, {"prefs.json.damaged."}, 3,
                   false, nullptr},
        FolderCase{"MirrorLost", "good:3", "good:2", "", "id", "", 3, 3, {}, 3, false, nullptr},
        FolderCase{"MirrorDamaged", "good:3", "good:2", "", "id", "damaged", 3, 3, {}, 3, false, nullptr},
        FolderCase{"PreferencesHoldAnotherId", "good:3", "good:2", "", "other", "id", 3, 3, {}, 3, false, nullptr},
        FolderCase{"MirrorHoldsAnotherId", "good:3", "good:2", "", "id", "other", 3, 3, {}, 3, false, nullptr},
        FolderCase{"BothIdsLostRecoveredFromTheSave", "good:3", "good:2", "", "", "", 3, 3, {}, 3, false, nullptr},
        FolderCase{"BothIdsLostMainDamagedRecoveredFromTheBackup", "garbage", "good:2", "", "", "", 2, 2, {AsideMain}, 2,
                   false, "loaded the backup"},
        FolderCase{"BothIdsLostAndNoSaveToAsk", "garbage", "", "", "damaged", "", 0, 0, {AsideMain, "prefs.json.damaged."},
                   -1, true, "starting a new game"}),
    kftest::CaseName());

// The device id found from the set file alone: its first bytes are the known start of every set.
TEST(DeviceIdFromSaves, TheKnownStartOfASetGivesTheIdBack) {
    TempFolder temp;
    const std::string dir = temp.Path() + "/";
    const std::vector<std::string> keys(std::begin(Keys), std::end(Keys));
    WriteBytes(dir + Main, Xor(SetText("good:5"), FileId));
    EXPECT_EQ(SaveGameManager::RecoverDeviceId(dir, Main, keys), FileId);
    EXPECT_TRUE(SaveGameManager::FilesOpenWith(dir, Main, FileId));
    EXPECT_FALSE(SaveGameManager::FilesOpenWith(dir, Main, OtherId));

    // An id that is not a UUID (another platform's) comes back too: its length is the stream's period.
    WriteBytes(dir + Main, Xor(SetText("good:5"), "a1b2c3d4e5f60718"));
    EXPECT_EQ(SaveGameManager::RecoverDeviceId(dir, Main, keys), "a1b2c3d4e5f60718");
    // A file that is no set of ours gives nothing.
    WriteBytes(dir + Main, Xor("{\"other\":1}", FileId));
    EXPECT_EQ(SaveGameManager::RecoverDeviceId(dir, Main, keys), "");
    EXPECT_EQ(SaveGameManager::RecoverDeviceId(dir, "absent", keys), "");
}

} // namespace
