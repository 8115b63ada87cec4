/*
 * Checks how the screen's dots per inch are decided from two optional inputs, a setting and the
 * display's own report. The tests cover the choice between the two, the reader that turns a JSON
 * value into the setting, and the static Screen state that is fed with both. Density 0 means
 * unknown while nullopt means nothing was said, and the tests depend on keeping these apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/render/Screen.h"
#include "engine/render/ScreenDensity.h"

using namespace engine;

namespace {

// Comparisons with NaN are false, so a check that only rejects values below or above the bounds
// would let it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(ScreenDensity, TheSettingWinsThenAPlausibleDisplayReportThenUnknown) {
    struct Row {
        const char* name;
        std::optional<float> setting;
        std::optional<float> display;
        float expected;
    };
    // A setting of 0 is still a setting: with a display of 96 the result is 0, not 96. A display
    // value is taken from the lowest to the highest plausible one, both included, and becomes 0
    // outside them.
    const Row rows[] = {
        {"setting over the display", 320.0f, 96.0f, 320.0f},
        {"setting with no display report", 240.0f, std::nullopt, 240.0f},
        {"setting 0 says unknown over the display", 0.0f, 96.0f, 0.0f},
        {"display alone", std::nullopt, 96.0f, 96.0f},
        {"phone-like display", std::nullopt, 441.0f, 441.0f},
        {"lowest plausible report", std::nullopt, ScreenDensity::kLowestPlausible, ScreenDensity::kLowestPlausible},
        {"highest plausible report", std::nullopt, ScreenDensity::kHighestPlausible, ScreenDensity::kHighestPlausible},
        {"nothing reported", std::nullopt, std::nullopt, 0.0f},
        {"display reports 0", std::nullopt, 0.0f, 0.0f},
        {"display reports a negative", std::nullopt, -96.0f, 0.0f},
        {"display reports not a number", std::nullopt, kNaN, 0.0f},
        {"display reports infinity (no physical size)", std::nullopt, kInf, 0.0f},
        {"display reports a few dots per inch", std::nullopt, 3.0f, 0.0f},
        {"display reports its size in centimetres", std::nullopt, 25400.0f, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ScreenDensity::Choose(row.setting, row.display), row.expected);
    }
}

TEST(ScreenDensity, ReadsTheSettingAndNamesAMalformedOne) {
    struct Row {
        const char* name;
        const char* json; // nullptr: the setting is absent
        std::optional<float> expected;
        bool error;
    };
    const Row rows[] = {
        {"absent", nullptr, std::nullopt, false},
        {"whole number", "240", 240.0f, false},
        {"fraction", "160.5", 160.5f, false},
        {"zero: unknown", "0", 0.0f, false},
        {"negative", "-96", std::nullopt, true},
        {"text", "\"high\"", std::nullopt, true},
        {"a switch", "true", std::nullopt, true},
        {"an object", "{\"dpi\":96}", std::nullopt, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string error;
        std::optional<Json> value;
        if (row.json) value = Json::parse(row.json);
        // An absent setting and a malformed one both give nullopt, so the error text is what tells
        // them apart. It starts empty for each row.
        EXPECT_EQ(ScreenDensity::FromSetting(value ? &*value : nullptr, &error), row.expected);
        if (row.error) EXPECT_NE(error.find("screen.dpi"), std::string::npos) << error;
        else EXPECT_EQ(error, "");
    }
}

TEST(ScreenDensity, TheScreenChoosesFromWhatItWasToldAndResetForgetsBoth) {
    // Screen's values are static and may be left over from an earlier test.
    Screen::Reset();
    EXPECT_EQ(Screen::Dpi(), 0.0f);
    Screen::SetDisplayDpi(96.0f);
    EXPECT_EQ(Screen::Dpi(), 96.0f);
    Screen::SetDpi(320.0f); // the setting comes before or after the window: it wins either way
    EXPECT_EQ(Screen::Dpi(), 320.0f);
    Screen::SetDisplayDpi(std::nullopt);
    EXPECT_EQ(Screen::Dpi(), 320.0f);
    Screen::Reset();
    EXPECT_EQ(Screen::Dpi(), 0.0f);
}

} // namespace
