/*
 * Checks TimeSpan::Parse with a table of texts, comparing the parsed ticks with expected whole
 * seconds, and then with fractional seconds given directly in ticks. An absent expected value
 * means the text must be refused, so one table covers accepted and rejected input alike.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "framework/time/TimeSpan.h"
#include "support/CaseNames.h"

namespace {

struct SpanCase {
    const char* text;
    friend std::ostream& operator<<(std::ostream& os, const SpanCase& c) { return os << '"' << c.text << '"'; }
    std::optional<int64_t> seconds; // nullopt: not a time span
};

class TimeSpanParseTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(TimeSpanParseTest, ReadsDaysHoursMinutesAndSeconds) {
    const auto span = TimeSpan::Parse(GetParam().text);
    ASSERT_EQ(span.has_value(), GetParam().seconds.has_value()) << GetParam().text;
    // Two empty values already agree at this point; only a parsed span has ticks to compare.
    if (span) {
        EXPECT_EQ(span->Ticks(), *GetParam().seconds * TimeSpan::TicksPerSecond) << GetParam().text;
    }
}

// A lone number is read as days, so "3" gives 3 x 86400 = 259200, while two fields are hours and
// minutes, so "10:30" gives 37800.
INSTANTIATE_TEST_SUITE_P(Cases, TimeSpanParseTest,
                         ::testing::Values(SpanCase{"1.02:03:04", 93784}, SpanCase{"02:03:04", 7384},
                                           SpanCase{"3", 259200}, SpanCase{"0.00:00:00", 0},
                                           SpanCase{"7.00:00", 604800}, SpanCase{"10:30", 37800},
                                           SpanCase{" 1.00:00:01 ", 86401}, SpanCase{"-1.00:00:00", -86400},
                                           SpanCase{"1.24:00:00", std::nullopt}, SpanCase{"00:60:00", std::nullopt},
                                           SpanCase{"00:00:60", std::nullopt}, SpanCase{"", std::nullopt},
                                           SpanCase{"abc", std::nullopt}, SpanCase{"1.", std::nullopt},
                                           SpanCase{"1:2:3:4", std::nullopt}, SpanCase{"1.02:03:04x", std::nullopt},
                                           SpanCase{"12", 1036800}),
                         kftest::CaseName());

// A tick is 100 ns, so seven decimals reach exactly one tick. An eighth is refused, not rounded.
TEST(TimeSpanTest, KeepsTheFractionOfASecond) {
    EXPECT_EQ(TimeSpan::Parse("00:00:01.5")->Ticks(), 15'000'000);
    EXPECT_EQ(TimeSpan::Parse("00:00:00.0000001")->Ticks(), 1);
    EXPECT_FALSE(TimeSpan::Parse("00:00:01.12345678"));
}

} // namespace
