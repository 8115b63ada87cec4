/*
 * Draws single sprites into a small off-screen image and compares chosen pixels with expected
 * colours. Each test fills in a SpriteDraw, passes it to SpritePainter with a headless renderer,
 * and reads pixels back with y counted down from the top. Parameter tables cover shapes, fill
 * amounts and alpha; the plain tests cover tint, missing or unknown sprites, and the icon text.
 * Colours are mostly compared through Near, which allows for rounding in the blend.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/SpritePainter.h"
#include "engine/render/TextPainter.h"
#include "support/CaseNames.h"

using namespace engine;
using rendertest::Near;
using rendertest::Rgba;

namespace {

using kftest::operator<<; // cases print as their names

// Pixels listed as inside must show the colour, and those outside must still be the black the
// image starts with.
struct ShapeCase {
    const char* label;
    const char* sprite;
    PixelRect rect;
    glm::u8vec4 color;
    std::vector<glm::ivec2> inside;
    std::vector<glm::ivec2> outside;
};

// Joins the shared render fixture to a parameter, so a test body can use both Headless and
// GetParam.
class PlaceholderShapes : public rendertest::RenderTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PlaceholderShapes, DrawTheirColourOnlyWhereTheShapeIs) {
    const ShapeCase& c = GetParam();
    auto r = Headless(120, 120);
    SpriteDraw d;
    d.sprite = c.sprite;
    d.rect = c.rect;
    SpritePainter::Draw(*r, d);
    for (auto p : c.inside) EXPECT_TRUE(Near(r->ReadPixel(p.x, p.y), c.color)) << c.label << " inside " << p.x << "," << p.y;
    for (auto p : c.outside) EXPECT_TRUE(Near(r->ReadPixel(p.x, p.y), Rgba(0, 0, 0))) << c.label << " outside " << p.x << "," << p.y;
}

// A rectangle covers its left and top edge but not its right and bottom one: {10, 10, 40, 20}
// fills x 10 to 49 and y 10 to 29, so (49, 29) is inside and (50, 20) is not. The 40 pixel circle
// has radius 20 around (20, 20): (20, 2) is 18 away and inside, (2, 2) is about 25 away and
// outside.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PlaceholderShapes,
    ::testing::Values(
        ShapeCase{"rect", "red_rect", {10, 10, 40, 20}, Rgba(255, 0, 0), {{10, 10}, {49, 29}, {30, 20}}, {{9, 10}, {50, 20}, {30, 30}, {30, 9}}},
        ShapeCase{"circle", "blue_circle", {0, 0, 40, 40}, Rgba(0, 0, 255), {{20, 20}, {20, 2}, {2, 20}}, {{2, 2}, {37, 37}, {37, 2}}},
        ShapeCase{"frame", "white_frame", {0, 0, 100, 100}, Rgba(255, 255, 255), {{2, 50}, {50, 97}, {97, 3}}, {{50, 50}, {20, 20}, {101, 50}}},
        ShapeCase{"rounded", "yellow_rounded", {0, 0, 100, 50}, Rgba(255, 255, 0), {{50, 25}, {50, 1}, {1, 25}, {98, 25}}, {{0, 0}, {99, 0}, {0, 49}, {99, 49}}}),
    [](const auto& info) { return std::string(info.param.label); });

struct FillCase {
    const char* label;
    SpriteFill fill;
    std::vector<glm::ivec2> filled;
    std::vector<glm::ivec2> empty;
};

class FillAmounts : public rendertest::RenderTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillAmounts, CutTheSpriteToTheFilledPart) {
    const FillCase& c = GetParam();
    auto r = Headless(100, 100);
    SpriteDraw d;
    d.sprite = "red_rect";
    d.rect = {0, 0, 100, 100};
    d.fill = c.fill;
    SpritePainter::Draw(*r, d);
    for (auto p : c.filled) EXPECT_TRUE(Near(r->ReadPixel(p.x, p.y), Rgba(255, 0, 0))) << c.label << " filled " << p.x << "," << p.y;
    for (auto p : c.empty) EXPECT_TRUE(Near(r->ReadPixel(p.x, p.y), Rgba(0, 0, 0))) << c.label << " empty " << p.x << "," << p.y;
}

using M = SpriteFill::Method;
// The fill values are method, amount, origin and clockwise. Origin 0 is left or bottom and 1 is
// right or top, while for the full circle 2 is the top. As y runs down, a vertical quarter from
// the bottom of 100 pixels fills rows 75 to 99, so row 76 is filled and row 73 empty. Half of
// Radial90 sweeps 45 degrees from the left edge towards the bottom one: (20, 20) lies in that part
// and (80, 80) beyond the diagonal.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillAmounts,
    ::testing::Values(
        FillCase{"horizontal_half_from_left", {M::Horizontal, 0.5f, 0, true}, {{1, 50}, {25, 10}, {49, 90}}, {{51, 50}, {75, 10}, {98, 90}}},
        FillCase{"horizontal_half_from_right", {M::Horizontal, 0.5f, 1, true}, {{51, 50}, {98, 10}}, {{1, 50}, {48, 90}}},
        FillCase{"vertical_quarter_from_bottom", {M::Vertical, 0.25f, 0, true}, {{50, 99}, {10, 76}}, {{50, 73}, {50, 10}}},
        FillCase{"vertical_quarter_from_top", {M::Vertical, 0.25f, 1, true}, {{50, 0}, {10, 23}}, {{50, 27}, {50, 90}}},
        FillCase{"radial360_quarter_from_top_clockwise", {M::Radial360, 0.25f, 2, true}, {{75, 25}, {95, 5}}, {{25, 25}, {75, 75}, {25, 75}}},
        FillCase{"radial360_half_from_bottom_counterclockwise", {M::Radial360, 0.5f, 0, false}, {{75, 50}, {75, 10}, {75, 90}}, {{25, 50}, {25, 10}}},
        FillCase{"radial90_half_bottom_left_clockwise", {M::Radial90, 0.5f, 0, true}, {{20, 20}, {5, 90}}, {{80, 80}, {90, 50}}},
        FillCase{"radial180_half_from_bottom_clockwise", {M::Radial180, 0.5f, 0, true}, {{25, 50}, {10, 95}}, {{75, 50}, {90, 95}}},
        FillCase{"nothing_at_zero", {M::Horizontal, 0.0f, 0, true}, {}, {{1, 50}, {50, 50}, {98, 50}}},
        FillCase{"everything_at_one", {M::Radial360, 1.0f, 0, true}, {{1, 1}, {50, 50}, {98, 98}}, {}}),
    [](const auto& info) { return std::string(info.param.label); });

struct AlphaCase {
    const char* name;
    float alpha;
    glm::vec4 background;
    glm::u8vec4 expected;
};

class GroupAlpha : public rendertest::RenderTest, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(GroupAlpha, BlendsTheSpriteOverWhatIsBehind) {
    const AlphaCase& c = GetParam();
    auto r = Headless(40, 40, c.background);
    SpriteDraw d;
    d.sprite = "green_rect";
    d.rect = {0, 0, 40, 40};
    d.tint = {1, 1, 1, c.alpha}; // a canvas group's alpha reaches the painter through the tint
    SpritePainter::Draw(*r, d);
    glm::u8vec4 got = r->ReadPixel(20, 20);
    // Overwrites the alpha read back, so that the comparison covers the colour alone, whatever
    // blending left in that channel.
    got.a = 255;
    EXPECT_TRUE(Near(got, c.expected, 3));
}

// Expected values are sprite * alpha + background * (1 - alpha). A quarter of green over red gives
// 255 * 0.75 = 191 red and 255 * 0.25 = 64 green; the tolerance of 3 takes up the rounding.
INSTANTIATE_TEST_SUITE_P(Alphas, GroupAlpha,
                         ::testing::Values(AlphaCase{"Opaque", 1.0f, {0, 0, 0, 1}, Rgba(0, 255, 0)},
                                           AlphaCase{"HalfOverBlack", 0.5f, {0, 0, 0, 1}, Rgba(0, 128, 0)},
                                           AlphaCase{"HalfOverWhite", 0.5f, {1, 1, 1, 1}, Rgba(128, 255, 128)},
                                           AlphaCase{"QuarterOverRed", 0.25f, {1, 0, 0, 1}, Rgba(191, 64, 0)},
                                           AlphaCase{"Invisible", 0.0f, {1, 0, 0, 1}, Rgba(255, 0, 0)}),
                         kftest::CaseName());

using SpriteDrawing = rendertest::RenderTest;

TEST_F(SpriteDrawing, TintMultipliesTheSpriteColour) {
    auto r = Headless(20, 20);
    SpriteDraw d;
    d.sprite = "red_rect";
    d.rect = {0, 0, 20, 20};
    d.tint = {0.5f, 1.0f, 1.0f, 1.0f};
    SpritePainter::Draw(*r, d);
    // Red is 255 * 0.5, about 128. Green and blue stay 0 however strong the tint, since it
    // multiplies.
    EXPECT_TRUE(Near(r->ReadPixel(10, 10), Rgba(128, 0, 0)));
}

TEST_F(SpriteDrawing, NoSpriteDrawsAPlainRectangleInTheTint) {
    auto r = Headless(20, 20);
    SpriteDraw d;
    d.rect = {0, 0, 20, 20};
    d.tint = {0.0f, 0.0f, 1.0f, 1.0f};
    SpritePainter::Draw(*r, d);
    EXPECT_TRUE(Near(r->ReadPixel(10, 10), Rgba(0, 0, 255)));
}

// Pixels in a rectangle whose colour is far from `base`.
int CountDifferent(Renderer& r, PixelRect area, glm::u8vec4 base) {
    int n = 0;
    for (int y = int(area.y); y < int(area.Bottom()); ++y)
        for (int x = int(area.x); x < int(area.Right()); ++x) {
            glm::u8vec4 p = r.ReadPixel(x, y);
            // The channels widen to int before the subtraction, so a darker pixel gives a negative
            // difference and does not wrap. The sum must exceed 60: a shift of 20 in all three
            // channels still counts as the base colour.
            if (std::abs(p.r - base.r) + std::abs(p.g - base.g) + std::abs(p.b - base.b) > 60) ++n;
        }
    return n;
}

TEST_F(SpriteDrawing, UnknownSpriteDrawsGreyWithItsNameAsIcon) {
    const PlaceholderSprite& s = SpriteLibrary::I().Find("no_such_sprite");
    EXPECT_FALSE(s.known);
    EXPECT_EQ(s.icon, "no_such_sprite");
    // Compares addresses: looking up the same unknown name again must give the same entry, not a
    // fresh one.
    EXPECT_EQ(&s, &SpriteLibrary::I().Find("no_such_sprite"));

    auto r = Headless(240, 80);
    SpriteDraw d;
    d.sprite = "no_such_sprite";
    d.rect = {0, 0, 240, 80};
    SpritePainter::Draw(*r, d);
    // Opposite corners are sampled because the icon text in the middle would hide the body colour.
    EXPECT_TRUE(Near(r->ReadPixel(1, 1), Rgba(128, 128, 128)));
    EXPECT_TRUE(Near(r->ReadPixel(238, 78), Rgba(128, 128, 128)));
    // The name is written across the middle.
    EXPECT_GT(CountDifferent(*r, {10, 20, 220, 40}, Rgba(128, 128, 128)), 100);
}

TEST_F(SpriteDrawing, IconTextIsDrawnInAContrastingColour) {
    auto r = Headless(200, 80);
    SpriteDraw d;
    d.sprite = "btn_fight";
    d.rect = {0, 0, 200, 80};
    SpritePainter::Draw(*r, d);
    // Row 4 lies above the text. The next check makes sure this really is the body colour before
    // it serves as the base for counting.
    glm::u8vec4 body = r->ReadPixel(100, 4);
    EXPECT_TRUE(Near(body, Rgba(0xE0, 0x4F, 0x2B)));
    EXPECT_GT(CountDifferent(*r, {20, 10, 160, 60}, body), 200);
    d.showIcon = false;
    // A fresh image with showIcon as the one change in the draw: no differing pixel here shows
    // that those counted above came from the icon.
    auto plain = Headless(200, 80);
    SpritePainter::Draw(*plain, d);
    EXPECT_EQ(CountDifferent(*plain, {20, 10, 160, 60}, body), 0);
}

TEST_F(SpriteDrawing, IconColourFollowsBrightness) {
    // A white body must get a dark icon colour, and a dark blue body a fully bright one.
    EXPECT_EQ(SpritePainter::IconColor({1, 1, 1, 1}).r < 0.5f, true);
    EXPECT_EQ(SpritePainter::IconColor({0.1f, 0.1f, 0.2f, 1}).r, 1.0f);
}

} // namespace
