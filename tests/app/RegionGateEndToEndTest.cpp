// The app opens the boot scene; its region gate keeps a Chinese-language device there and lets others on.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "boot/GameBoot.h"
#include "framework/ProcessState.h"
#include "support/TempFolder.h"

namespace {

// Runs the app once per test under a given device language, then judges it by its log and its last
// picture.
class RegionGateEndToEnd : public ::testing::Test {
protected:
    void TearDown() override { KFramework::ProcessState::ResetForTests(); }
    // The data folder is named after the language, so Log(language) reads the log of exactly that
    // run.
    int Run(const std::string& language, const std::string& shot) {
        std::vector<std::string> args{"--headless", "--frames", "240", "--data-dir", folder.Path() + "/" + language,
                                      "--set", "device.language=" + language, "--size", "320x180",
                                      "--screenshot", shot};
        std::string error;
        auto cl = CommandLine::Parse(args, &error);
        EXPECT_TRUE(cl) << error;
        return cl ? App(*cl).Run() : -1;
    }
    std::string Log(const std::string& language) const {
        // A log that cannot be opened reads as empty text. Both tests therefore also look for a
        // line that must be present, as a missing line alone would prove nothing.
        std::ifstream in(folder.Path() + "/" + language + "/kfight.log");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Every pixel of the picture has one colour.
    static bool OneColour(const std::string& png) {
        SDL_Surface* loaded = IMG_Load(png.c_str());
        if (!loaded) return false;
        // In this format a pixel is four bytes, so one Uint32 comparison covers colour and alpha
        // together.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        bool same = true;
        const auto* first = static_cast<const Uint32*>(s->pixels);
        for (int y = 0; y < s->h && same; ++y) {
            // The pitch is a row's length in bytes and may exceed width * 4, so the row start is
            // computed on bytes before the cast back to pixels.
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w && same; ++x) same = row[x] == first[0];
        }
        SDL_FreeSurface(s);
        return same;
    }

    kftest::TempFolder folder;
};

TEST_F(RegionGateEndToEnd, AChineseDeviceStaysOnTheBlankBootScene) {
    const std::string shot = folder.Path() + "/zh.png";
    ASSERT_EQ(Run("zh", shot), 0);
    const std::string log = Log("zh");
    EXPECT_NE(log.find("the language check matched"), std::string::npos);
    EXPECT_EQ(log.find("hub pushed"), std::string::npos);
    EXPECT_TRUE(OneColour(shot)) << "only the background";
}

TEST_F(RegionGateEndToEnd, AnEnglishDeviceGoesOnToTheHub) {
    const std::string shot = folder.Path() + "/en.png";
    ASSERT_EQ(Run("en", shot), 0);
    const std::string log = Log("en");
    EXPECT_EQ(log.find("check matched"), std::string::npos);
    EXPECT_NE(log.find("hub pushed"), std::string::npos);
    EXPECT_FALSE(OneColour(shot));
}

} // namespace
