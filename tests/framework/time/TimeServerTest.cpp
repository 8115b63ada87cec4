#include <gtest/gtest.h>

#include "framework/FrameworkTestEnv.h"
#include "framework/time/TimeServer.h"
#include "framework/util/Utility.h"

using KFramework::TimeServer;

namespace {

class TimeServerTest : public kftest::FrameworkTest {};

TEST_F(TimeServerTest, AbsentUntilItsObjectIsCreated) {
    EXPECT_EQ(TimeServer::I(), nullptr);
    TimeServer* server = engine::GameObject::Create("TimeServer")->AddComponent<TimeServer>();
    EXPECT_EQ(TimeServer::I(), server);
    EXPECT_TRUE(server->IsServerTime());
}

TEST_F(TimeServerTest, ReadsTheDeviceClockAfreshOnEveryRead) {
    TimeServer* server = engine::GameObject::Create("TimeServer")->AddComponent<TimeServer>();
    const DateTime first = server->CurrentDateTime();
    EXPECT_EQ(first, DateTime(2024, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(first.Kind(), DateTimeKind::Utc);

    // The clock moving on within one frame shows at once.
    engine::Clock::Advance(1500);
    EXPECT_EQ((server->CurrentDateTime() - first).Ticks(), 15'000);

    // So does the device clock being set back by a day, with no protection.
    engine::Clock::SetFixed(1'717'243'200'000'000 - 86'400'000'000LL);
    engine->Tick();
    EXPECT_EQ(server->CurrentDateTime(), first.AddDays(-1));
    EXPECT_EQ(server->CurrentDateTime(), KFramework::Utility::GetCurrentTime());
}

} // namespace
