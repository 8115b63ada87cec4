/*
 * Runs the save manager on a temporary data folder and checks both the bytes it leaves there and
 * the text it hands to the blocks. A save gathers the record of each registered block, packs keys
 * and records into two parallel JSON arrays, XORs the text with the device id and writes it, while
 * a load walks the same path back and may fall through from the main file to its "_" and "__"
 * copies. The cases share four blocks, the folder and the platform's device id through one
 * fixture. Blocks have to be registered before a save or load can reach them, and a block's
 * changed flag decides whether there is anything to write.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <span>

#include "framework/FrameworkTestEnv.h"
#include "framework/save/SaveGameManager.h"
#include "framework/util/Utility.h"
#include "framework/save/SaveTestBlocks.h"
#include "support/CaseNames.h"

using KFramework::SaveGameManager;
using namespace kftest;

namespace {

using kftest::operator<<; // cases print as their names

const std::string Optional = SaveGameManager::OPTIONAL_SAVE_NAME;

// Expected bytes are built with the helpers Xor and Unxor, not with the manager's own Scramble, so
// an error in the manager's scrambling cannot cancel itself out in a comparison.
class SaveTest : public kftest::FrameworkTest {
protected:
    // The blocks get their keys here but are not registered, so each test picks which of them make
    // up the mandatory set, and in which order they are written.
    void SetUp() override {
        FrameworkTest::SetUp();
        for (size_t i = 0; i < 4; ++i) blocks[i] = TestBlock(keys[i]);
    }
    SaveGameManager& Manager() { return SaveGameManager::I(); }
    std::string Dir() const { return platform->dataPath + "/"; }
    std::string Key() const { return platform->deviceId; }
    void RegisterFour() {
        for (auto& b : blocks) b.RegisterSaveData();
    }
    // The file's text after undoing the scramble.
    std::string FileText(const std::string& name) const { return Unxor(ReadBytes(Dir() + name), Key()); }
    // Writes a file as the manager would, holding the given outer JSON text.
    void PutFile(const std::string& name, const std::string& text, const std::string& key = {}) {
        // No folder exists until something is saved, so a test that places a file before the first
        // save has to create it.
        std::filesystem::create_directories(platform->dataPath);
        // An empty key stands for the current device id; a test passes another key to imitate a
        // file that came from a different device.
        WriteBytes(Dir() + name, Xor(text, key.empty() ? Key() : key));
    }
    // Picks out the copies kept aside by the marker in their names; the save files themselves
    // never match, so a count of 0 means that nothing was judged damaged.
    std::vector<std::string> Aside() const {
        std::vector<std::string> out;
        for (auto& n : FilesIn(platform->dataPath))
            if (n.find(".unreadable.") != std::string::npos) out.push_back(n);
        return out;
    }

    // The order matters: RegisterFour registers by index, and the tests expect the same order in
    // the written "_keys" array. Index 3 is "ads", index 1 is "SaveGameData".
    const char* keys[4] = {"remote_config", "SaveGameData", "dailyreward", "ads"};
    TestBlock blocks[4];
};

// Pins the exact file format, byte for byte. Block 0 was never changed but is still expected with
// its default record, because a set is written whole.
TEST_F(SaveTest, FileIsTheOuterJsonXoredWithTheDeviceId) {
    platform->deviceId = "k3Y-\xc3\xa9"; // a multi-byte id: the scramble uses its UTF-8 bytes
    blocks[0].RegisterSaveData();
    blocks[1].RegisterSaveData();
    blocks[1].record.name = "Zo\xc3\xab \"Q\"";
    blocks[1].record.items = {{"gem", 2}};
    blocks[1].Change(5);

    ASSERT_TRUE(Manager().Save(true, false, false));
    const std::string expected =
        R"({"_keys":["remote_config","SaveGameData"],"_values":["{\"counter\":0,\"name\":\"\",\"items\":{\"_keys\":[],\"_values\":[]}}",)"
        R"("{\"counter\":5,\"name\":\"Zo)" "\xc3\xab" R"( \\\"Q\\\"\",\"items\":{\"_keys\":[\"gem\"],\"_values\":[2]}}"]})";
    const std::vector<uint8_t> bytes = ReadBytes(Dir() + Main);
    EXPECT_EQ(bytes, Xor(expected, "k3Y-\xc3\xa9"));
    EXPECT_EQ(Unxor(bytes, "k3Y-\xc3\xa9"), expected);
    // The first byte must be 0x7B ^ 0x6B = 0x10. With a UTF-8 byte-order mark in front it would be
    // 0xEF ^ 0x6B = 0x84.
    EXPECT_EQ(bytes[0], uint8_t('{' ^ 'k')) << "no byte-order mark";
    EXPECT_EQ(FilesIn(platform->dataPath), std::vector<std::string>{Main}) << "no temporary file left behind";
}

// Registration alone does not count as a change. With no flag set, Save returns false and does not
// even create the data folder, although both sets and a backup were asked for.
TEST_F(SaveTest, NothingChangedTouchesNoFile) {
    RegisterFour();
    EXPECT_FALSE(Manager().Save(true, true, true));
    EXPECT_FALSE(std::filesystem::exists(platform->dataPath));
}

TEST_F(SaveTest, OneChangedBlockRewritesTheWholeSetAndRotatesTheBackup) {
    RegisterFour();
    blocks[0].Change(1);
    ASSERT_TRUE(Manager().Save(true, true, true));
    const std::string first = FileText(Main);

    // Block 0 is not changed again, so finding its counter of 1 in the second file shows that
    // unchanged blocks are written along with the changed one.
    blocks[2].Change(9);
    ASSERT_TRUE(Manager().Save(true, true, true));
    for (auto& b : blocks) EXPECT_FALSE(b.DataChanged());
    // The backup is the previous main file as it was, with counter 1 in block 0 and none of the
    // second save's changes.
    EXPECT_EQ(FileText("_" + Main), first);
    const engine::Json written = engine::Json::parse(FileText(Main));
    ASSERT_EQ(written["_keys"].size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(written["_keys"][i], keys[i]);
    EXPECT_EQ(engine::Json::parse(written["_values"][0].get<std::string>())["counter"], 1);
    EXPECT_EQ(engine::Json::parse(written["_values"][2].get<std::string>())["counter"], 9);
}

TEST_F(SaveTest, SaveWithoutBackupLeavesTheBackupAndTheOptionalSetAlone) {
    RegisterFour();
    TestBlock extra("extra");
    Manager().RegisterOptionalData("extra", &extra);
    // Two saves are needed to get a backup: the first has no main file to rotate, the second moves
    // the file with counter 1 to the "_" name and writes counter 2.
    blocks[0].Change(1);
    Manager().Save(true, false, true);
    blocks[0].Change(2);
    Manager().Save(true, false, true);
    const std::string backup = FileText("_" + Main);

    blocks[0].Change(3);
    extra.Change(1);
    EXPECT_TRUE(Manager().Save(true, false, false));
    EXPECT_EQ(FileText("_" + Main), backup);
    // The searched text contains backslashes because the record sits inside a JSON string; a plain
    // "counter":3 would not be found in the outer text.
    EXPECT_NE(FileText(Main).find("\\\"counter\\\":3"), std::string::npos);
    // The optional set was not requested, so its flag must survive; clearing it here would lose
    // the change, since the later save would see nothing to write.
    EXPECT_TRUE(extra.DataChanged());
    EXPECT_FALSE(std::filesystem::exists(Dir() + Optional));

    // The optional set is the same machinery in its own file.
    EXPECT_TRUE(Manager().Save(false, true, false));
    EXPECT_FALSE(extra.DataChanged());
    // The record is wiped first, so a counter of 1 after the load can come from nowhere but the
    // optional file.
    extra.record = {};
    Manager().Load(false, true, true);
    EXPECT_EQ(extra.record.counter, 1);
    EXPECT_EQ(extra.allLoadedCalls, 1);
    EXPECT_EQ(blocks[0].allLoadedCalls, 0) << "only the requested sets are notified";
}

// What a stored file holds, and what each of the four blocks must then receive.
struct LoadCase {
    const char* label;
    const char* fileText; // null: no file at all
    const char* want[4];  // the SetData text of each block
};

// Each case runs on a fresh fixture, so the received texts and call counts start empty and no case
// sees another's files.
class SaveLoad : public SaveTest, public ::testing::WithParamInterface<LoadCase> {};

// Every block gets exactly one text per load, and an empty text means there is nothing stored for
// it. A block that received no call at all would keep whatever it held before.
TEST_P(SaveLoad, HandsEveryBlockItsStoredTextOrEmpty) {
    const LoadCase& c = GetParam();
    RegisterFour();
    if (c.fileText) PutFile(Main, c.fileText);
    engine::LogCapture log;
    Manager().Load(true, true, true);
    for (int i = 0; i < 4; ++i) {
        // This has to stop the test on failure, because the next line reads element 0.
        ASSERT_EQ(blocks[i].received.size(), 1u) << keys[i];
        EXPECT_EQ(blocks[i].received[0], c.want[i]) << keys[i];
        EXPECT_EQ(blocks[i].allLoadedCalls, 1) << keys[i];
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // A key absent from the main file is not damage in itself: with no backup that holds the
    // block, the file is accepted and no copy is set aside.
    EXPECT_TRUE(Aside().empty());
}

// Values are matched by key and not by position: "KeyMissingFromFile" lists ads before
// remote_config, yet each gets its own text. A null value arrives as empty text, while a stored
// "{}" arrives as "{}", and of two "ads" entries with counters 1 and 2 the block gets 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveLoad,
    ::testing::Values(
        LoadCase{"FirstRun", nullptr, {"", "", "", ""}},
        LoadCase{"AllStored",
                 R"({"_keys":["remote_config","SaveGameData","dailyreward","ads"],"_values":["{\"counter\":1}","{\"counter\":2}","{\"counter\":3}","{\"counter\":4}"]})",
                 {R"({"counter":1})", R"({"counter":2})", R"({"counter":3})", R"({"counter":4})"}},
        LoadCase{"KeyMissingFromFile", R"({"_keys":["ads","remote_config"],"_values":["{\"counter\":4}","{\"counter\":1}"]})",
                 {R"({"counter":1})", "", "", R"({"counter":4})"}},
        LoadCase{"NullValue", R"({"_keys":["SaveGameData","ads"],"_values":[null,"{}"]})", {"", "", "", "{}"}},
        LoadCase{"RepeatedKeyKeepsTheLater", R"({"_keys":["ads","ads"],"_values":["{\"counter\":1}","{\"counter\":2}"]})",
                 {"", "", "", R"({"counter":2})"}},
        LoadCase{"UnknownKeysIgnored",
                 R"({"_keys":["old_block","remote_config","SaveGameData","dailyreward","ads"],"_values":["{}","{}","{}","{}","{\"counter\":7}"]})",
                 {"{}", "{}", "{}", R"({"counter":7})"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SaveTest, UnregisteredKeysDisappearAtTheNextSave) {
    RegisterFour();
    PutFile(Main, R"({"_keys":["old_block","ads"],"_values":["{}","{\"counter\":7}"]})");
    Manager().Load(true, false, false);
    // The change is what makes the next save write at all; without it the old file, including
    // old_block, would stay as it is.
    blocks[3].Change(8);
    Manager().Save(true, false, false);
    EXPECT_EQ(FileText(Main).find("old_block"), std::string::npos);
}

// The manager refers to blocks by pointer, and a second registration swaps the pointer under the
// same key. The key keeps index 1, so the order in the file does not shift, and the replacement's
// own changed flag is enough to trigger the save.
TEST_F(SaveTest, RegisteringAKeyAgainReplacesTheBlockInItsPlace) {
    RegisterFour();
    TestBlock replacement("SaveGameData");
    replacement.Change(42);
    Manager().RegisterMandatoryData("SaveGameData", &replacement);
    EXPECT_EQ(Manager().Mandatory().Keys(), (std::vector<std::string>{keys[0], keys[1], keys[2], keys[3]}));
    EXPECT_EQ(Manager().Mandatory().Get("SaveGameData"), &replacement);
    Manager().Save(true, false, false);
    const engine::Json written = engine::Json::parse(FileText(Main));
    EXPECT_EQ(engine::Json::parse(written["_values"][1].get<std::string>())["counter"], 42);
}

// Files found on disk, which one the blocks must be loaded from, and which are kept aside.
struct FallbackCase {
    const char* label;
    int mainState, backupState, secondState; // 0 missing, 1 good, 2 garbage, 3 truncated, 4 other device
    int wantCounter;                         // 0: defaults
    int wantAside;
};

// Each copy carries its own counter (main 1, backup 2, last resort 3), so the counter found in the
// block tells which file was read.
class SaveFallback : public SaveTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(SaveFallback, ReadsTheFirstReadableOfMainBackupAndLastResort) {
    const FallbackCase& c = GetParam();
    RegisterFour();
    auto put = [&](const std::string& name, int state, int counter) {
        // State 3 keeps the first half of this text. With a one-digit counter that is 23 of 47
        // bytes, ending in the middle of "_values", so it cannot parse as JSON.
        const std::string good = R"({"_keys":["ads"],"_values":["{\"counter\":)" + std::to_string(counter) + R"(}"]})";
        switch (state) {
        case 1: PutFile(name, good); break;
        case 2: PutFile(name, "\x01\x02 not json at all"); break;
        case 3: PutFile(name, good.substr(0, good.size() / 2)); break;
        // The content is good, but undoing it with this device's id gives bytes that are not the
        // expected JSON, so it has to be treated like any other unreadable file.
        case 4: PutFile(name, good, "a-different-device-id"); break;
        default: break;
        }
    };
    put(Main, c.mainState, 1);
    put("_" + Main, c.backupState, 2);
    put("__" + Main, c.secondState, 3);
    const auto before = FilesIn(platform->dataPath);

    // Capturing starts after the files are placed and before the load, so the count below covers
    // the load alone.
    engine::LogCapture log;
    Manager().Load(true, false, true);
    EXPECT_EQ(blocks[3].record.counter, c.wantCounter);
    EXPECT_EQ(blocks[3].allLoadedCalls, 1);
    EXPECT_EQ(static_cast<int>(Aside().size()), c.wantAside);
    // One line says what was loaded and why; none when the main file was simply read.
    const int said = log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error);
    EXPECT_EQ(said, std::string(c.label) == "MainGood" ? 0 : 1);
    for (const std::string& aside : Aside()) {
        // Cutting the name at the marker gives the file the copy was made from. Both must exist
        // with equal bytes, which shows that the damaged file is copied and not moved.
        const std::string original = aside.substr(0, aside.find(".unreadable."));
        EXPECT_EQ(ReadBytes(Dir() + aside), ReadBytes(Dir() + original)) << aside;
        EXPECT_NE(aside.find("2024-06-01T12:00:00Z"), std::string::npos) << aside;
    }
    // Loading never deletes or rewrites a save file.
    for (const std::string& name : before) EXPECT_TRUE(std::filesystem::exists(Dir() + name)) << name;
}

// The last number counts damaged files met on the way, not missing ones. "MainAndBackupBad" keeps
// two and loads counter 3 from the last resort; "NothingReadable" has no backup, so two are kept,
// not three, and the blocks start from defaults.
INSTANTIATE_TEST_SUITE_P(Cases, SaveFallback,
                         ::testing::Values(FallbackCase{"MainGood", 1, 1, 1, 1, 0},
                                           FallbackCase{"MainMissing", 0, 1, 1, 2, 0},
                                           FallbackCase{"OnlyLastResort", 0, 0, 1, 3, 0},
                                           FallbackCase{"MainGarbage", 2, 1, 0, 2, 1},
                                           FallbackCase{"MainTruncated", 3, 1, 0, 2, 1},
                                           FallbackCase{"MainAndBackupBad", 3, 2, 1, 3, 2},
                                           FallbackCase{"EverythingFromAnotherDevice", 4, 4, 4, 0, 3},
                                           FallbackCase{"NothingReadable", 2, 0, 3, 0, 2}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SaveTest, ANewDeviceIdReadsNoBlockButKeepsTheFiles) {
    RegisterFour();
    // Two saves put a main file and a backup on disk, both scrambled with the old id, which is why
    // two copies are expected aside further down.
    blocks[1].Change(5);
    Manager().Save(true, false, true);
    blocks[1].Change(6);
    Manager().Save(true, false, true);

    // The preference is cleared and a different id is taken.
    platform->preferences.clear();
    platform->deviceId = "another-device";
    // The id has to be changed and the utility reset before the load, so that the load works with
    // the new id and finds both files unreadable.
    KFramework::Utility::ResetForTests();
    for (auto& b : blocks) b.received.clear();
    Manager().Load(true, false, true);
    // One empty text each: the blocks are told to start from defaults instead of being left with
    // the records they had under the old id.
    for (auto& b : blocks) EXPECT_EQ(b.received, std::vector<std::string>{""});
    EXPECT_EQ(Aside().size(), 2u);

    // Saving now writes the main file alone: the unreadable main never becomes the backup, and the copies
    // kept aside still hold both.
    const auto backup = ReadBytes(Dir() + "_" + Main);
    blocks[1].Change(1);
    Manager().Save(true, false, true);
    EXPECT_EQ(Aside().size(), 2u);
    EXPECT_EQ(ReadBytes(Dir() + "_" + Main), backup);
}

TEST_F(SaveTest, FailedWriteKeepsTheFlagsAndTheNextSaveRetries) {
    RegisterFour();
    std::filesystem::create_directories(folder.Path());
    // With a plain file at the folder's path the folder cannot be created, so the write fails in a
    // way that does not depend on user rights.
    WriteBytes(platform->dataPath, {'x'}); // a file where the folder should be
    blocks[2].Change(3);
    engine::LogCapture log;
    EXPECT_FALSE(Manager().Save(true, false, false));
    EXPECT_TRUE(blocks[2].DataChanged());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);

    std::filesystem::remove(platform->dataPath);
    // No block is changed between the two saves, so this one succeeds only because the failed save
    // left the flag set.
    EXPECT_TRUE(Manager().Save(true, false, false));
    EXPECT_FALSE(blocks[2].DataChanged());
    EXPECT_NE(FileText(Main).find("\\\"counter\\\":3"), std::string::npos);
}

TEST_F(SaveTest, ABlockThatCannotGiveItsDataStopsTheSetWithoutLosingFlags) {
    RegisterFour();
    blocks[0].Change(1);
    Manager().Save(true, false, false);
    const auto before = ReadBytes(Dir() + Main);

    blocks[1].Change(2);
    // This block comes last in the set, so the other three have already given their data when it
    // throws. The set must still be dropped whole: the old file stays byte for byte and block 1
    // keeps its flag for a later save.
    blocks[3].throwInGetData = true;
    engine::LogCapture log;
    EXPECT_FALSE(Manager().Save(true, false, false));
    EXPECT_EQ(ReadBytes(Dir() + Main), before);
    EXPECT_TRUE(blocks[1].DataChanged());
    EXPECT_TRUE(log.Contains("record is being rebuilt"));
}

TEST_F(SaveTest, ABlockThatRejectsItsDataStartsFromDefaultsAndTheFileIsKept) {
    RegisterFour();
    PutFile(Main, R"({"_keys":["remote_config","SaveGameData","ads"],"_values":["{\"counter\":1}","{\"counter\":2}","{\"counter\":4}"]})");
    blocks[1].throwInSetData = true;
    engine::LogCapture log;
    Manager().Load(true, false, true);
    EXPECT_EQ(blocks[0].record.counter, 1);
    // Two calls are expected: first the stored text, which the block refuses, then the empty text
    // that starts it from defaults. The blocks around it keep their stored counters.
    EXPECT_EQ(blocks[1].received, (std::vector<std::string>{R"({"counter":2})", ""}));
    EXPECT_EQ(blocks[3].record.counter, 4);
    for (auto& b : blocks) EXPECT_EQ(b.allLoadedCalls, 1);
    // The file parsed well, but one block's data would be lost at the next save, so a copy is kept
    // as if the file were damaged.
    ASSERT_EQ(Aside().size(), 1u);
    EXPECT_TRUE(log.Contains("record does not fit"));
}

// A block that cannot take the main file's text takes the backup's before it starts over.
TEST_F(SaveTest, ABlockThatRejectsTheMainFilesTextTakesTheBackups) {
    RegisterFour();
    PutFile(Main, R"({"_keys":["remote_config","SaveGameData"],"_values":["{\"counter\":1}","{\"counter\":2}"]})");
    PutFile("_" + Main, R"({"_keys":["remote_config","SaveGameData"],"_values":["{\"counter\":0}","{\"counter\":7}"]})");
    const auto backup = ReadBytes(Dir() + "_" + Main);
    // Just this one text is refused, so the same block can accept the backup's counter of 7. The
    // backup also holds 0 for remote_config, which makes the 1 found there proof that the other
    // block was not reloaded from it.
    blocks[1].rejectText = R"({"counter":2})";
    engine::LogCapture log;
    Manager().Load(true, false, true);
    EXPECT_EQ(blocks[0].record.counter, 1) << "the others keep the main file";
    EXPECT_EQ(blocks[1].record.counter, 7);
    ASSERT_EQ(Aside().size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("loaded it from '_" + Main + "' instead"));

    // The first save writes 8 to the main file and leaves 7 in the backup; the second rotates that
    // main file, so the backup then holds 8 and the main file 9.
    blocks[1].Change(8);
    Manager().Save(true, false, true);
    EXPECT_EQ(ReadBytes(Dir() + "_" + Main), backup) << "the rejected main file is not the new backup";
    blocks[1].Change(9);
    Manager().Save(true, false, true);
    EXPECT_NE(FileText("_" + Main).find("\\\"counter\\\":8"), std::string::npos) << "a file this run wrote is";
}

TEST_F(SaveTest, WithoutADeviceIdNothingIsReadOrWritten) {
    RegisterFour();
    PutFile(Main, R"({"_keys":["ads"],"_values":["{\"counter\":4}"]})");
    const auto before = FilesIn(platform->dataPath);
    const auto bytes = ReadBytes(Dir() + Main);
    const std::string realId = platform->deviceId;
    platform->deviceId = "";
    platform->preferencesWritable = false; // no id can be had or kept

    engine::LogCapture log;
    Manager().Load(true, false, true);
    for (auto& b : blocks) {
        EXPECT_EQ(b.received, std::vector<std::string>{""});
        EXPECT_EQ(b.allLoadedCalls, 1);
    }
    // The block now holds defaults plus a change and is marked as changed, exactly the state that
    // would overwrite the stored counter of 4 if a save went through.
    blocks[3].Change(99);
    EXPECT_FALSE(Manager().Save(true, false, true));
    // The load and the save each have to report the missing id, hence at least two errors.
    EXPECT_GE(log.Count(engine::LogLevel::Error), 2);

    // An id that turns up later must not put the defaults over the file that was never read.
    platform->deviceId = realId;
    platform->preferencesWritable = true;
    // Having an id again is not enough: the set stays blocked for saving until a load has read the
    // file, so folder and bytes must be unchanged.
    EXPECT_FALSE(Manager().Save(true, false, true));
    EXPECT_EQ(FilesIn(platform->dataPath), before);
    EXPECT_EQ(ReadBytes(Dir() + Main), bytes);

    // Once a load has read it, saving works again.
    Manager().Load(true, false, false);
    EXPECT_EQ(blocks[3].record.counter, 4);
    blocks[3].Change(5);
    EXPECT_TRUE(Manager().Save(true, false, true));
}

// The component is registered before "ads", so it owns index 0 of the file. After its object is
// destroyed the manager cannot ask it for data and must write back the text it last loaded;
// leaving the key out would erase the player's stored record.
TEST_F(SaveTest, ABlockWhoseObjectIsGoneKeepsWhatItStored) {
    auto* live = engine::GameObject::Create("Daily")->AddComponent<BlockComponent>();
    Manager().RegisterMandatoryData("dailyreward", live);
    blocks[3].RegisterSaveData();
    PutFile(Main, R"({"_keys":["dailyreward","ads"],"_values":["{\"counter\":12}","{}"]})");
    Manager().Load(true, false, true);
    EXPECT_EQ(live->record.counter, 12);

    engine->DestroyImmediate(live->GetGameObject());
    // The tick lets the engine finish the destruction before the save runs.
    engine->Tick();
    // The destroyed block cannot report a change, so another block of the set has to trigger the
    // write.
    blocks[3].Change(1);
    ASSERT_TRUE(Manager().Save(true, false, false));
    const engine::Json written = engine::Json::parse(FileText(Main));
    EXPECT_EQ(written["_keys"][0], "dailyreward");
    EXPECT_EQ(written["_values"][0], R"({"counter":12})");
    Manager().Load(true, false, true); // the gone block is simply skipped
}

TEST_F(SaveTest, FileLevelCallsScrambleAndFallBackToTheBackup) {
    std::vector<uint8_t> data = {'{', '}'};
    ASSERT_TRUE(Manager().SaveToFile("probe", data, true));
    EXPECT_EQ(data, Xor("{}", Key())) << "scrambled in place";
    // SaveToFile overwrites the caller's buffer with scrambled bytes, so the second save needs its
    // own plain data; passing the first buffer again would scramble it twice and store plain text.
    std::vector<uint8_t> second = {'[', ']'};
    ASSERT_TRUE(Manager().SaveToFile("probe", second, true));
    EXPECT_EQ(ReadBytes(Dir() + "_probe"), Xor("{}", Key()));

    std::filesystem::remove(Dir() + "probe");
    std::vector<uint8_t> read;
    ASSERT_TRUE(Manager().LoadFromFile("probe", read, false));
    // The answer is "{}" from the first save, not "[]": the newer content went away with the
    // removed main file, and the backup is one save behind.
    EXPECT_EQ(std::string(read.begin(), read.end()), "{}");
    EXPECT_FALSE(Manager().LoadFromFile("absent", read, false));
}

// Compares Scramble with the plain byte-by-byte helper. The keys are 1, 7, 8, 36 and 41 bytes
// long, so lengths below, at and above 8 and lengths that do not divide by 8 are all tried.
TEST_F(SaveTest, ScrambleIsTheKeyRepeatedOverEveryByte) {
    std::mt19937 random(7);
    const std::string scrambleKeys[] = {"k", "k3Y-\xc3\xa9!", "8bytes!!", "0f4c2a9e-5b7d-4e21-9c3a-7d1e8b6f2a40",
                                        std::string(41, 'q')};
    for (const std::string& key : scrambleKeys) {
        // Eight key lengths is a whole number of keys and also of 8-byte words: 288 bytes for the
        // 36-byte key. The sizes one below, at and one above it would show a wrong step at the
        // seam of code that works in larger units.
        const size_t period = 8 * key.size();
        for (const size_t size : {size_t{0}, size_t{1}, period - 1, period, period + 1, 3 * period + 5, size_t{5000}}) {
            SCOPED_TRACE("key of " + std::to_string(key.size()) + " bytes, " + std::to_string(size) + " bytes of data");
            std::string text(size, '\0');
            for (char& c : text) c = static_cast<char>(random());
            std::vector<uint8_t> data(text.begin(), text.end());
            SaveGameManager::Scramble(data, key);
            EXPECT_EQ(data, Xor(text, key));
            SaveGameManager::Scramble(data, key);
            EXPECT_EQ(data, std::vector<uint8_t>(text.begin(), text.end())) << "its own inverse";
            // Anywhere in memory, the key starting at the first byte given.
            std::vector<uint8_t> shifted(size + 1, 0);
            // Starting one byte into the buffer changes the alignment. The key must still begin at
            // the first byte of the span, and the byte before it must stay 0. The extra byte also
            // keeps the subspan valid when the size is 0.
            std::copy(text.begin(), text.end(), shifted.begin() + 1);
            SaveGameManager::Scramble(std::span(shifted).subspan(1), key);
            EXPECT_EQ(shifted[0], 0);
            EXPECT_EQ(std::vector<uint8_t>(shifted.begin() + 1, shifted.end()), Xor(text, key));
        }
    }
}

TEST_F(SaveTest, ALargeSetIsTheDumpedOuterRecordScrambled) {
    blocks[0].RegisterSaveData();
    blocks[1].RegisterSaveData();
    // The names hold quotes, a backslash, a tab and a UTF-8 letter, so every entry goes through
    // both levels of escaping, and 400 of them make the text large.
    for (int i = 0; i < 400; ++i) blocks[1].record.items["gem \"" + std::to_string(i) + "\" \\ caf\xc3\xa9\t"] = i;
    blocks[1].Change(3);
    ASSERT_TRUE(Manager().Save(true, false, false));

    engine::Json outer = engine::Json::object();
    outer["_keys"] = engine::Json::array({keys[0], keys[1]});
    // The expectation is built the plain way, dumping each record and then the outer object, so
    // whatever route the manager takes to the file must give the same bytes.
    outer["_values"] = engine::Json::array({engine::DumpJson(blocks[0].GetData()), engine::DumpJson(blocks[1].GetData())});
    const std::string expected = engine::DumpJson(outer);
    // Guards the test itself: if the records shrank, it would no longer cover a large set.
    ASSERT_GT(expected.size(), 10000u);
    EXPECT_EQ(ReadBytes(Dir() + Main), Xor(expected, Key()));
}

TEST_F(SaveTest, DictionaryParsingRejectsWhatIsNotTheFormat) {
    struct Case {
        const char* text;
        bool ok;
    };
    // A null value is allowed, but an object in its place is not, and two keys with one value are
    // refused. The number 1e999 is too large for a double, and the byte 0xFF cannot occur in
    // UTF-8, so both must come back as a failed parse with a message.
    const Case cases[] = {
        {R"({"_keys":[],"_values":[]})", true}, {"{}", false}, {R"({"_keys":["ads"]})", false},
        {R"({"_keys":["a","b"],"_values":["{}"]})", false}, {R"({"_keys":["a"],"_values":[null]})", true},
        {"[]", false}, {R"({"_keys":"ads","_values":[]})", false}, {R"({"_keys":[1],"_values":["{}"]})", false},
        {R"({"_keys":["a"],"_values":[{}]})", false}, {"", false}, {R"({"_keys":["a"],"_values":[1e999]})", false},
        {"{\"_keys\":[\"\xff\"],\"_values\":[\"{}\"]}", false},
    };
    for (const Case& c : cases) {
        // Result and message are new for each text, so an error left by an earlier case cannot
        // satisfy the check for a later one.
        SaveGameManager::LoadGameDictionary d;
        std::string error;
        EXPECT_EQ(SaveGameManager::LoadGameDictionary::Parse(c.text, d, &error), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

} // namespace
