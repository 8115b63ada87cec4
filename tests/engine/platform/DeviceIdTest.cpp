#include <gtest/gtest.h>

#include <set>

#include "engine/platform/DeviceId.h"
#include "engine/platform/MemoryPreferences.h"

using namespace engine;

namespace {

TEST(DeviceIdTest, MadeOnceStoredUnderDiduAndSavedAtOnce) {
    auto prefs = std::make_shared<MemoryPreferences>();
    int made = 0;
    DeviceId id(prefs, [&] {
        ++made;
        return std::string("11111111-2222-4333-8444-555555555555");
    });
    EXPECT_EQ(id.Get(), "11111111-2222-4333-8444-555555555555");
    EXPECT_EQ(id.Get(), "11111111-2222-4333-8444-555555555555");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(prefs->GetString("didu"), "11111111-2222-4333-8444-555555555555");
    EXPECT_EQ(prefs->SaveCount(), 1);
    EXPECT_EQ(prefs->Saved()["didu"], "11111111-2222-4333-8444-555555555555");

    // A stored id is used as it is; a cleared preference gives a new id once the cache is dropped.
    auto stored = std::make_shared<MemoryPreferences>(Json{{"didu", "stored-id"}});
    DeviceId fromPrefs(stored, [&] { return std::string("fresh"); });
    EXPECT_EQ(fromPrefs.Get(), "stored-id");
    stored->DeleteKey("didu");
    EXPECT_EQ(fromPrefs.Get(), "stored-id");
    fromPrefs.ClearCache();
    EXPECT_EQ(fromPrefs.Get(), "fresh");
}

TEST(DeviceIdTest, NeverEmpty) {
    auto prefs = std::make_shared<MemoryPreferences>();
    DeviceId id(prefs, [] { return std::string(); });
    EXPECT_TRUE(DeviceId::IsUuid(id.Get()));
}

TEST(DeviceIdTest, UuidsAreVersionFourWithTheRfcVariant) {
    std::array<uint8_t, 16> ones{};
    ones.fill(0xFF);
    EXPECT_EQ(DeviceId::UuidV4FromBytes(ones), "ffffffff-ffff-4fff-bfff-ffffffffffff");
    EXPECT_EQ(DeviceId::UuidV4FromBytes({}), "00000000-0000-4000-8000-000000000000");
    std::set<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        std::string u = DeviceId::NewUuidV4();
        EXPECT_TRUE(DeviceId::IsUuid(u)) << u;
        EXPECT_EQ(u[14], '4');
        EXPECT_NE(std::string("89ab").find(u[19]), std::string::npos);
        seen.insert(u);
    }
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_FALSE(DeviceId::IsUuid("ffffffff-ffff-4fff-bfff-fffffffffff"));
    EXPECT_FALSE(DeviceId::IsUuid("ffffffff_ffff-4fff-bfff-ffffffffffff"));
}

} // namespace
