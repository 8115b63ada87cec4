/*
 * Checks how the device id is found and kept: it is cached after the first Get and stored in the
 * preferences and, when a path is given, in a mirror file. A copy that is lost or damaged is
 * restored from the other. If both are plausible but differ, the saves decide; if both are lost,
 * the saves may give the id back, and only after that is a new one made. Generators passed in by
 * the tests show where an id came from.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/DeviceId.h"
#include "engine/platform/MemoryPreferences.h"

using namespace engine;

namespace {

TEST(DeviceIdTest, MadeOnceStoredUnderDiduAndSavedAtOnce) {
    auto prefs = std::make_shared<MemoryPreferences>();
    int made = 0;
    // Counts its calls, so the two Gets below can show that the second is answered from the cache.
    DeviceId id(prefs, [&] {
        ++made;
        return std::string("11111111-2222-4333-8444-555555555555");
    });
    EXPECT_EQ(id.Get(), "11111111-2222-4333-8444-555555555555");
    EXPECT_EQ(id.Get(), "11111111-2222-4333-8444-555555555555");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(prefs->GetString("didu"), "11111111-2222-4333-8444-555555555555");
    // Get saves the new id itself, and only once; an id that was only set could be lost in a
    // crash.
    EXPECT_EQ(prefs->SaveCount(), 1);
    EXPECT_EQ(prefs->Saved()["didu"], "11111111-2222-4333-8444-555555555555");

    // A stored id is used as it is; a cleared preference gives a new id once the cache is dropped.
    auto stored = std::make_shared<MemoryPreferences>(Json{{"didu", "stored-id"}});
    DeviceId fromPrefs(stored, [&] { return std::string("fresh"); });
    // This is not a UUID, so a stored id is not held to that form.
    EXPECT_EQ(fromPrefs.Get(), "stored-id");
    stored->DeleteKey("didu");
    // The key is already gone, but the cache still answers, so the id cannot change in the middle
    // of a run.
    EXPECT_EQ(fromPrefs.Get(), "stored-id");
    fromPrefs.ClearCache();
    EXPECT_EQ(fromPrefs.Get(), "fresh");
}

TEST(DeviceIdTest, NeverEmpty) {
    auto prefs = std::make_shared<MemoryPreferences>();
    // A generator that gives nothing must not lead to an id without text; a real UUID takes its
    // place.
    DeviceId id(prefs, [] { return std::string(); });
    EXPECT_TRUE(DeviceId::IsUuid(id.Get()));
}

TEST(DeviceIdTest, UuidsAreVersionFourWithTheRfcVariant) {
    std::array<uint8_t, 16> ones{};
    ones.fill(0xFF);
    // Only two bytes are altered. Byte 6 keeps its low four bits under the version, (0xFF & 0x0F)
    // | 0x40 = 0x4F, and byte 8 keeps its low six bits under the variant, (0xFF & 0x3F) | 0x80 =
    // 0xBF.
    EXPECT_EQ(DeviceId::UuidV4FromBytes(ones), "ffffffff-ffff-4fff-bfff-ffffffffffff");
    EXPECT_EQ(DeviceId::UuidV4FromBytes({}), "00000000-0000-4000-8000-000000000000");
    std::set<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        std::string u = DeviceId::NewUuidV4();
        EXPECT_TRUE(DeviceId::IsUuid(u)) << u;
        // Index 14 is the first digit of the third group (8 + 1 + 4 + 1) and holds the version.
        // Index 19 starts the fourth group; its top bits are 10, which leaves 8, 9, a or b.
        EXPECT_EQ(u[14], '4');
        EXPECT_NE(std::string("89ab").find(u[19]), std::string::npos);
        seen.insert(u);
    }
    EXPECT_EQ(seen.size(), 8u);
    // The last group is one digit short here, and the next line has an underscore in place of the
    // first dash.
    EXPECT_FALSE(DeviceId::IsUuid("ffffffff-ffff-4fff-bfff-fffffffffff"));
    EXPECT_FALSE(DeviceId::IsUuid("ffffffff_ffff-4fff-bfff-ffffffffffff"));
}

} // namespace

#include <filesystem>
#include <fstream>

#include "engine/platform/FilePreferences.h"

namespace {

// Damaged preferences must not orphan the save files: the id comes back from its mirror file.
TEST(DeviceIdTest, DamagedPreferencesGetTheIdBackFromTheMirror) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("kfight-deviceid-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string prefsPath = (dir / "prefs.json").string();
    const std::string mirror = (dir / DeviceId::kMirrorFile).string();

    std::string first;
    {
        // The scope drops the object and its cache, so the next one has only the files to go by.
        DeviceId id(std::make_shared<FilePreferences>(prefsPath), DeviceId::NewUuidV4, mirror);
        first = id.Get();
    }
    // The string is cut off before its closing quote, so the preferences no longer parse as JSON.
    std::ofstream(prefsPath, std::ios::trunc) << "{\"didu\": \"trunc";
    {
        DeviceId id(std::make_shared<FilePreferences>(prefsPath), DeviceId::NewUuidV4, mirror);
        // A newly made UUID would not match, so equality means that the id was read from the
        // mirror.
        EXPECT_EQ(id.Get(), first);
    }
    // ...and is back in the preferences for the framework's own reads.
    FilePreferences reread(prefsPath);
    EXPECT_EQ(reread.GetString(DeviceId::kPreferenceKey), first);

    // A mirror that is not an id is ignored, and a stored id rewrites it.
    std::ofstream(mirror, std::ios::trunc) << "not an id";
    {
        DeviceId id(std::make_shared<FilePreferences>(prefsPath), DeviceId::NewUuidV4, mirror);
        EXPECT_EQ(id.Get(), first);
    }
    std::ifstream in(mirror);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, first);
    fs::remove_all(dir);
}

} // namespace

#include "support/CaseNames.h"

namespace {

using kftest::operator<<;

// In the cases where the copies disagree, A is the preference and B the mirror. C comes only from
// the saves and Made only from the generator, so the result tells which source won.
constexpr const char* A = "aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa";
constexpr const char* B = "bbbbbbbb-bbbb-4bbb-8bbb-bbbbbbbbbbbb";
constexpr const char* C = "cccccccc-cccc-4ccc-8ccc-cccccccccccc";
constexpr const char* Made = "11111111-2222-4333-8444-555555555555";

// The copies on disk, what the saves say, and what both copies must hold afterwards.
struct CopiesCase {
    const char* name;
    const char* preference; // null: none
    const char* mirror;     // null: no file
    const char* opens;      // the id the saves open with (null: none)
    const char* recovered;  // what the saves give back when both copies are lost
    const char* want;
};

class DeviceIdCopies : public ::testing::TestWithParam<CopiesCase> {};

TEST_P(DeviceIdCopies, AreKeptInStepAndTheOneThatOpensTheSavesWins) {
    const CopiesCase& c = GetParam();
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("kfight-deviceid-copies-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string mirror = (dir / DeviceId::kMirrorFile).string();
    // A null mirror leaves the file out, while any other text is written as it stands. The stream
    // closes with this statement, before DeviceId can read the file.
    if (c.mirror) std::ofstream(mirror) << c.mirror;
    auto prefs = std::make_shared<MemoryPreferences>(c.preference ? Json{{"didu", c.preference}} : Json::object());
    int asked = 0;
    DeviceId id(prefs, [] { return std::string(Made); }, mirror);
    // Must be set before the first Get, where the choice is made. The first function says whether
    // an id opens the saves, the second gives back an id found in them.
    id.SetSaveCheck({[&](const std::string& candidate) {
                         ++asked;
                         // With opens null, no candidate opens the saves.
                         return c.opens && candidate == c.opens;
                     },
                     [&] { return std::string(c.recovered ? c.recovered : ""); }});

    EXPECT_EQ(id.Get(), c.want);
    EXPECT_EQ(prefs->Saved()["didu"], c.want) << "saved in the preferences";
    std::ifstream in(mirror);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), c.want)
        << "and in the mirror file";
    // Both copies must be there, plausible and different. MirrorDamaged also differs, but its
    // mirror is not plausible, so the saves must not be asked. The std::string makes != compare
    // the text and not the pointers.
    const bool disagreed = c.preference && c.mirror && std::string(c.preference) != c.mirror &&
                           DeviceId::IsPlausible(c.preference) && DeviceId::IsPlausible(c.mirror);
    EXPECT_EQ(asked > 0, disagreed) << "the saves are asked only when the copies disagree";
    fs::remove_all(dir);
}

// When neither copy opens the saves, the preference wins. An id recovered from the saves is
// checked too: "no id" is turned down and Made is used.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceIdCopies,
    ::testing::Values(CopiesCase{"BothAgree", A, A, nullptr, nullptr, A},
                      CopiesCase{"MirrorMissing", A, nullptr, nullptr, nullptr, A},
                      CopiesCase{"MirrorDamaged", A, "half an id\x01", nullptr, nullptr, A},
                      CopiesCase{"PreferenceLost", nullptr, A, nullptr, nullptr, A},
                      CopiesCase{"PreferenceDamaged", "\x01\x02", A, nullptr, nullptr, A},
                      CopiesCase{"DisagreeTheMirrorOpensTheSaves", A, B, B, nullptr, B},
                      CopiesCase{"DisagreeThePreferenceOpensTheSaves", A, B, A, nullptr, A},
                      CopiesCase{"DisagreeNeitherOpens", A, B, nullptr, nullptr, A},
                      CopiesCase{"BothLostRecoveredFromTheSaves", nullptr, nullptr, nullptr, C, C},
                      CopiesCase{"BothLostNothingToRecover", nullptr, nullptr, nullptr, nullptr, Made},
                      CopiesCase{"BothLostRecoveryNotAnId", nullptr, "", nullptr, "no id", Made}),
    kftest::CaseName());

} // namespace
