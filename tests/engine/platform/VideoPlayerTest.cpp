// The video placeholder: it runs on real time (a paused game still plays it), raises its end event once per
// play (each time round when looping), draws its card into the target, and the double only moves when stepped.
// Pictures decode by their content.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/render/ImageFile.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// Gives each test an engine whose settings make the video 2 s long, and counts end events in ends.
// The step sizes in the tests below are chosen against those 2 s.
class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformServices::InstallTestDoubles(engine, folder / "data", Json{{"promo", {{"video_seconds", 2}}}});
    }
    // T chooses between the player driven by engine ticks and the scripted one driven by Step.
    // Both get a texture to draw in and a handler that counts ends.
    template <class T> T* MakePlayer(int width = 64, int height = 36) {
        T* player = GameObject::Create("Video")->AddComponent<T>();
        player->targetTexture = std::make_shared<Texture2D>(width, height);
        player->AddLoopPointReached([this](VideoPlayer&) { ++ends; });
        return player;
    }
    // The card's progress bar: how many pixels of its row have the bar's colour.
    static int BarPixels(const Texture2D& t) {
        // Repeats the card's own layout sums, so the two must change together. For 320x180 the
        // border is 180 / 40 = 4, the bar 180 / 20 = 9 high, and y = 180 - 12 - 9 = 159, the bar's
        // first row. On small cards the minimums of 1 and 2 apply.
        const int border = std::max(1, std::min(t.Width(), t.Height()) / 40);
        const int barHeight = std::max(2, t.Height() / 20);
        const int y = t.Height() - border * 3 - barHeight;
        int n = 0;
        for (int x = 0; x < t.Width(); ++x)
            if (t.GetPixel(x, y) == glm::u8vec4{230, 190, 60, 255}) ++n;
        return n;
    }

    kftest::TempFolder folder;
    Engine engine;
    int ends = 0;
};

TEST_F(VideoPlayerTest, PlaysForTheSetLengthOfRealTimeEvenWhenTheGameIsPaused) {
    VideoPlayer* player = MakePlayer<VideoPlayer>();
    player->Prepare();
    EXPECT_TRUE(player->IsPrepared()) << "prepared at once";
    EXPECT_DOUBLE_EQ(player->Length(), 2.0);
    player->Play();
    Time::SetTimeScale(0.0);
    // Seven ticks make 1.75 s and the eighth reaches 2.0 s exactly: 0.25 has an exact binary form,
    // so no rounding can move the end to another tick.
    for (int i = 0; i < 7; ++i) engine.Tick(0.25);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(ends, 0);
    engine.Tick(0.25);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(ends, 1);
    engine.Tick(0.25);
    EXPECT_EQ(ends, 1) << "a single play ends once";
    // The scale is shared static state, so it is restored for later tests.
    Time::SetTimeScale(1.0);
}

TEST_F(VideoPlayerTest, ALoopingPlayRaisesItsEndEachTimeRoundAndKeepsPlaying) {
    VideoPlayer* player = MakePlayer<VideoPlayer>();
    player->isLooping = true;
    player->Play();
    // 18 ticks make 4.5 s. The ends fall at 2 s and 4 s, and the next would come at 6 s.
    for (int i = 0; i < 18; ++i) engine.Tick(0.25);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(ends, 2);
}

TEST_F(VideoPlayerTest, TheCardIsDrawnWithAProgressBarThatFills) {
    ScriptedVideoPlayer* player = MakePlayer<ScriptedVideoPlayer>(320, 180);
    const Texture2D& card = *player->targetTexture;
    // The version grows when the pixels change, which is how a change can be noticed without
    // comparing them.
    const uint64_t blank = card.Version();
    player->Prepare();
    EXPECT_GT(card.Version(), blank) << "the renderers upload it again";
    EXPECT_EQ(card.GetPixel(0, 0), (glm::u8vec4{90, 110, 150, 255})) << "the frame";
    // The label is white text in the middle of the card.
    int light = 0;
    for (int x = 0; x < card.Width(); ++x)
        if (card.GetPixel(x, card.Height() / 2).r > 200) ++light;
    EXPECT_GT(light, 0);
    player->Play();
    // At time 0 the bar has no length, though the card itself is already drawn by Prepare.
    EXPECT_EQ(BarPixels(card), 0);
    player->Step(1.0);
    const int half = BarPixels(card);
    EXPECT_GT(half, 0);
    // The second step reaches the full 2 s. The card is redrawn for that last step as well, so the
    // bar ends longer than at the half, and the end is raised once.
    player->Step(1.0);
    EXPECT_GT(BarPixels(card), half);
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, TheDoubleMovesOnlyWhenStepped) {
    ScriptedVideoPlayer* player = MakePlayer<ScriptedVideoPlayer>();
    player->Play();
    // Engine frames leave the scripted player's time at 0, so a test decides by itself when a
    // video ends.
    engine.RunFrames(600);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_DOUBLE_EQ(player->Time(), 0.0);
    player->Step(2.0);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, AStoppedOrRemovedHandlerIsNotCalled) {
    VideoPlayer* player = MakePlayer<VideoPlayer>();
    int other = 0;
    // The id returned here is the only handle for removing the handler. The fixture's own handler
    // stays registered and watches the effect of Stop.
    const int id = player->AddLoopPointReached([&other](VideoPlayer&) { ++other; });
    player->RemoveLoopPointReached(id);
    player->Play();
    engine.Tick(0.25);
    player->Stop();
    // Three more seconds, longer than the video, so a play that had not really stopped would have
    // raised its end by now.
    for (int i = 0; i < 12; ++i) engine.Tick(0.25);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(other, 0);
    // Stop also rewinds: the 0.25 s already played are gone.
    EXPECT_DOUBLE_EQ(player->Time(), 0.0);
}

TEST(ImageFileTest, APictureDecodesByItsContentWhateverItsName) {
    kftest::TempFolder folder;
    // Unequal sides make a swap of width and height show up. RGBA32 means the bytes lie in the
    // order R, G, B, A on either endianness.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    // Writes real PNG data under a name with no picture extension. IMG_SavePNG returns 0 on
    // success.
    ASSERT_EQ(IMG_SavePNG(s, (folder / "poster.api").c_str()), 0);
    SDL_FreeSurface(s);
    std::string error;
    TexturePtr t = ImageFile::Decode(folder / "poster.api", &error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->Width(), 3);
    EXPECT_EQ(t->Height(), 2);
    // The last pixel of the last row, so a wrong row length would be noticed here.
    EXPECT_EQ(t->GetPixel(2, 1), (glm::u8vec4{10, 200, 30, 255}));

    // Both failures return null, and the message tells them apart: this file opens but does not
    // decode, the next cannot be opened.
    folder.Write("broken.api", "not a picture");
    EXPECT_EQ(ImageFile::Decode(folder / "broken.api", &error), nullptr);
    EXPECT_NE(error.find("not an image"), std::string::npos) << error;
    EXPECT_EQ(ImageFile::Decode(folder / "missing.api", &error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

} // namespace
