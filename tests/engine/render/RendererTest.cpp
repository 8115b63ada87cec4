/*
 * Draws through a headless Renderer and its TextPainter, then reads back pixels, batch counts and
 * text measurements. Tests that draw get their renderer from the fixture's Headless helper, with a
 * frame already begun and cleared. ReadPixel shows shapes drawn just before it, so no Flush is
 * needed first; the batching test flushes for the sake of its counters.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/TextPainter.h"

using namespace engine;
using rendertest::Near;
using rendertest::Rgba;

namespace {

using RendererCore = rendertest::RenderTest;

TEST_F(RendererCore, HeadlessNeedsNoVideoSubsystem) {
    auto r = Renderer::CreateHeadless(64, 32);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->IsHeadless());
    EXPECT_EQ(r->Width(), 64);
    EXPECT_EQ(r->Height(), 32);
    // SDL_WasInit returns the bits of the running subsystems, so 0 means that creating the
    // renderer did not start video.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(RendererCore, RejectsImpossibleSizes) {
    std::string error;
    EXPECT_FALSE(Renderer::CreateHeadless(0, 10, &error));
    // The message must name the size that was asked for.
    EXPECT_NE(error.find("0x10"), std::string::npos);
    auto r = Renderer::CreateHeadless(10, 10);
    EXPECT_FALSE(r->Resize(-1, 5, &error));
    EXPECT_EQ(r->Width(), 10) << "a failed resize keeps the old image";
}

TEST_F(RendererCore, ClipRectanglesNestAndHideOutside) {
    auto r = Headless(100, 100);
    r->PushClip({10, 10, 50, 50});
    r->PushClip({40, 40, 50, 50}); // the intersection is 40..60
    r->FillRect({0, 0, 100, 100}, {1, 0, 0, 1});
    // The three probes separate the cases: (50, 50) is in both clips, (30, 30) only in the first
    // and (70, 70) only in the second.
    EXPECT_TRUE(Near(r->ReadPixel(50, 50), Rgba(255, 0, 0)));
    EXPECT_TRUE(Near(r->ReadPixel(30, 30), Rgba(0, 0, 0)));
    EXPECT_TRUE(Near(r->ReadPixel(70, 70), Rgba(0, 0, 0)));
    r->PopClip();
    // With the inner clip gone the outer 10..60 applies again: (30, 30) is painted and (70, 70)
    // still is not.
    r->FillRect({0, 0, 100, 100}, {0, 1, 0, 1});
    EXPECT_TRUE(Near(r->ReadPixel(30, 30), Rgba(0, 255, 0)));
    EXPECT_TRUE(Near(r->ReadPixel(70, 70), Rgba(0, 0, 0)));
    // An empty clip must not be mistaken for no clip at all.
    r->PushClip({80, 80, 0, 0}); // empty: nothing at all shows
    r->FillRect({0, 0, 100, 100}, {0, 0, 1, 1});
    EXPECT_TRUE(Near(r->ReadPixel(30, 30), Rgba(0, 255, 0)));
    EXPECT_FALSE(r->IsVisible({0, 0, 100, 100}));
    r->PopClip();
    r->PopClip();
    r->PopClip(); // one too many is harmless
    r->FillRect({0, 0, 100, 100}, {0, 0, 1, 1});
    EXPECT_TRUE(Near(r->ReadPixel(90, 90), Rgba(0, 0, 255)));
}

TEST_F(RendererCore, ShapesAreBatchedIntoFewCalls) {
    auto r = Headless(100, 100);
    for (int i = 0; i < 50; ++i) r->FillRect({float(i), 0, 1, 10}, {1, 1, 1, 1});
    r->Flush();
    EXPECT_EQ(r->FrameStats().batches, 1);
    // Two triangles for each of the 50 rectangles.
    EXPECT_EQ(r->FrameStats().triangles, 100);
    EXPECT_TRUE(Near(r->ReadPixel(25, 5), Rgba(255, 255, 255)));
}

TEST_F(RendererCore, ReadingOutsideTheImageGivesTransparentBlack) {
    // Cleared to white, so a zero result cannot come from the image itself. Row 10 is the first
    // one past the end.
    auto r = Headless(10, 10, {1, 1, 1, 1});
    EXPECT_EQ(r->ReadPixel(-1, 0), glm::u8vec4(0));
    EXPECT_EQ(r->ReadPixel(0, 10), glm::u8vec4(0));
}

TEST_F(RendererCore, LinesAreThickAsAsked) {
    auto r = Headless(50, 50);
    // A width of 6 centred on y = 25 covers 22..28, so rows 23 and 27 are lit and row 30 is not.
    r->DrawLine({5, 25}, {45, 25}, 6, {1, 1, 0, 1});
    EXPECT_TRUE(Near(r->ReadPixel(25, 23), Rgba(255, 255, 0)));
    EXPECT_TRUE(Near(r->ReadPixel(25, 27), Rgba(255, 255, 0)));
    EXPECT_TRUE(Near(r->ReadPixel(25, 30), Rgba(0, 0, 0)));
}

TEST_F(RendererCore, TextDrawsInsideItsBoxInItsColour) {
    auto r = Headless(200, 60);
    TextPainter::Box box;
    box.rect = {20, 10, 160, 40};
    box.size = 30;
    box.color = {0, 1, 0, 1};
    r->Text().DrawInBox("Hello kfight", box);
    int inside = 0, outside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            auto p = r->ReadPixel(x, y);
            // The threshold leaves out faint edge pixels, so only clearly drawn ones are counted
            // as inside or outside.
            bool lit = p.g > 100;
            // Green text has no red in it, and this holds for the half-covered edge pixels as
            // well.
            EXPECT_LE(int(p.r), 2);
            if (!lit) continue;
            if (box.rect.Contains({float(x), float(y)})) ++inside;
            else ++outside;
        }
    EXPECT_GT(inside, 150);
    EXPECT_EQ(outside, 0);
}

TEST_F(RendererCore, TextShrinksAndWrapsToFit) {
    auto r = Headless(10, 10);
    TextPainter& t = r->Text();
    auto wide = t.Measure("a rather long line of text", 20);
    EXPECT_GT(wide.x, 150);
    // The text measures over 150 and the limit is 120, so it needs at least two lines; the newline
    // forces "next" onto another, which makes three.
    auto lines = t.WrapLines("a rather long line of text\nnext", 20, TextPainter::Regular, 120, true);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "next");
    for (auto& l : lines) EXPECT_LE(t.Measure(l, 20).x, 120) << l;
    TextPainter::Box box;
    box.rect = {0, 0, 60, 12};
    box.size = 40;
    // Without wrapping, a smaller font is the only way to fit; DrawInBox returns the size it
    // settled on.
    box.wrap = false;
    int used = t.DrawInBox("shrink me", box);
    EXPECT_LT(used, 40);
    EXPECT_LE(t.Measure("shrink me", used).x, 60);
}

TEST_F(RendererCore, UnusedTextTexturesAreDropped) {
    auto r = Headless(100, 30);
    r->Text().DrawLine("once", {0, 0}, 12, TextPainter::Regular, {1, 1, 1, 1});
    EXPECT_EQ(r->Text().CachedTextureCount(), 1u);
    // Runs kKeepFrames + 2 times, which takes the unused texture past the limit.
    for (int i = 0; i <= TextPainter::kKeepFrames + 1; ++i) r->Present();
    EXPECT_EQ(r->Text().CachedTextureCount(), 0u);
}

TEST_F(RendererCore, AMissingFontSkipsTextButStillMeasures) {
    // The font cache is shared: this reset drops fonts that earlier tests loaded, and the one
    // after drawing keeps the missing folder from reaching later tests.
    ui::FontCache::Reset();
    ui::FontCache::I().SetFontFolder((mTemp / "nofonts").string());
    // Has to exist before the text is drawn, or the message about the missing font would not be
    // caught.
    LogCapture log;
    auto r = Headless(100, 30);
    r->Text().DrawLine("hidden", {0, 0}, 20, TextPainter::Regular, {1, 1, 1, 1});
    int width = r->Text().Measure("hidden", 20).x;
    ui::FontCache::Reset();
    EXPECT_TRUE(Near(r->ReadPixel(10, 10), Rgba(0, 0, 0)));
    EXPECT_GT(width, 0);
    EXPECT_TRUE(log.Contains("DejaVuSans.ttf"));
}

} // namespace
