/*
 * Covers text from markup to measured glyph runs. The parser tests compare RichText's styled runs
 * with runs built by the small helpers below, and need no canvas. The TextTest cases place a label
 * on a canvas, change its public fields and read the layout back, which must reflect each change
 * at the next call. Most expectations are relations, such as a line fitting its box, so that they
 * do not depend on exact glyph widths. The last two tests change the shared FontCache and reset
 * it, so their settings must not be left behind for other tests.
 */
#include <gtest/gtest.h>

#include "support/CaseNames.h"
#include "engine/core/Log.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "UITestSupport.h"

namespace engine::ui::testing {
namespace {

using kftest::operator<<; // cases print as their names

// Leaves every style field at its default, which stands for text outside any tag; the other
// helpers start from this and set only what their tags change.
RichTextRun Plain(std::string text) {
    RichTextRun r;
    r.text = std::move(text);
    return r;
}
RichTextRun Colored(std::string text, Color c) {
    RichTextRun r = Plain(std::move(text));
    r.color = c;
    return r;
}

struct MarkupCase {
    const char* name;
    const char* markup;
    std::vector<RichTextRun> runs;
};

class RichTextParseTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextParseTest, MarkupBecomesStyledRuns) {
    EXPECT_EQ(RichText::Parse(GetParam().markup), GetParam().runs);
}

const Color kRed{1, 0, 0, 1};
const Color kGold = *Color::Parse("#FFD700");

std::vector<RichTextRun> Bold() {
    RichTextRun hi = Plain("Hi ");
    RichTextRun there = Colored("there", kRed);
    there.bold = true;
    return {hi, there};
}
// An absolute size and a percentage live in separate fields: 40 goes to size, while 50% becomes a
// sizeScale of 0.5 that can be applied only once the base font size is known.
std::vector<RichTextRun> Sizes() {
    RichTextRun big = Plain("Big");
    big.size = 40;
    RichTextRun half = Plain("half");
    half.sizeScale = 0.5f;
    return {big, Plain(" and "), half};
}
std::vector<RichTextRun> Links() {
    RichTextRun a = Plain("rules");
    a.link = "rules";
    RichTextRun b = Plain("site");
    b.link = "https://example.org/help";
    b.italic = true;
    return {Plain("Read the "), a, Plain(" or "), b};
}
std::vector<RichTextRun> Unclosed() {
    RichTextRun rest = Colored("gold to the end", kGold);
    return {Plain("Plain "), rest};
}

// Tags that are unknown or carry bad values stay in the text, closing tag included, but a known
// closing tag with nothing to close is dropped. Neighbouring text of the same style must end up in
// one run: "one</b></color> two" gives a single "one two", not two pieces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParseTest,
    ::testing::Values(
        MarkupCase{"Plain", "Just text", {Plain("Just text")}},
        MarkupCase{"Empty", "", {}},
        MarkupCase{"NestedColourAndBold", "Hi <color=#FF0000><b>there</b></color>", Bold()},
        MarkupCase{"NamedColourQuoted", "<color=\"red\">x</color>y", {Colored("x", kRed), Plain("y")}},
        MarkupCase{"SizesAbsoluteAndPercent", "<size=40>Big</size> and <size=50%>half</size>", Sizes()},
        MarkupCase{"LinksQuotedAndBare", "Read the <link=\"rules\">rules</link> or <i><link=https://example.org/help>site</link></i>",
                   Links()},
        MarkupCase{"UnknownTagsStayText", "a < b <3 <wave>hey</wave>", {Plain("a < b <3 <wave>hey</wave>")}},
        MarkupCase{"BadValuesStayText", "<color=#XYZ>x<size=big>y", {Plain("<color=#XYZ>x<size=big>y")}},
        MarkupCase{"UnclosedRunsToTheEnd", "Plain <color=#FFD700>gold to the end", Unclosed()},
        MarkupCase{"StrayClosingDropped", "one</b></color> two", {Plain("one two")}},
        MarkupCase{"LineBreakTag", "top<br>bottom", {Plain("top\nbottom")}}),
    kftest::CaseName());

TEST(RichTextTest, MarkupOffKeepsTagsAsText) {
    // With the second argument false the markup is not interpreted, so even valid tags reach the
    // screen as typed.
    EXPECT_EQ(RichText::Parse("<b>x</b>", false), (std::vector<RichTextRun>{Plain("<b>x</b>")}));
    EXPECT_EQ(RichText::Strip("<b>Win</b> <color=red>now</color>"), "Win now");
}

class TextTest : public UITest {
protected:
    // Centres the label at (960, 540) and makes its box exactly the given size, so tests can
    // compare layout widths and heights with the numbers they pass in.
    Text* Label(const std::string& text, glm::vec2 size, float fontSize = 32.0f) {
        Canvas* canvas = MakeCanvas();
        Text* t = UIFactory::CreateText("Label", canvas->GetGameObject(), text, fontSize, size);
        PlaceAt(RectTransform::Of(t->GetGameObject()), {960, 540}, size);
        return t;
    }
};

// Layout coordinates are relative to the text box, while FindLinkAt takes screen points, hence the
// conversion through BoxToLocal and LocalToScreen. The misses cover two cases: 5 units left of the
// link is still on the text but not on a link, and (5, 5) is outside the label, which starts at x
// 510.
TEST_F(TextTest, LinkHitTestFindsTheLinkUnderAPoint) {
    Text* t = Label("Read the <link=\"rules\">rules</link> before you fight", {900, 60});
    const TextLayoutResult& layout = t->Layout();
    ASSERT_EQ(layout.lines.size(), 1u);
    const TextGlyphRun* link = nullptr;
    for (const auto& g : layout.lines[0].runs)
        if (g.link == "rules") link = &g;
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text, "rules");
    const float midY = layout.lines[0].top + layout.lines[0].height * 0.5f;
    const glm::vec2 onLink{link->x + link->width * 0.5f, midY};
    const glm::vec2 beforeLink{link->x - 5.0f, midY};
    const RectTransform* rt = RectTransform::Of(t->GetGameObject());
    EXPECT_EQ(t->FindLinkAt(rt->LocalToScreen(t->BoxToLocal(onLink))), "rules");
    EXPECT_EQ(t->FindLinkAt(rt->LocalToScreen(t->BoxToLocal(beforeLink))), "");
    EXPECT_EQ(t->FindLinkAt({5, 5}), "");
    EXPECT_EQ(t->ShownText(), "Read the rules before you fight");
}

TEST_F(TextTest, WrappingBreaksAtSpacesWithinTheWidth) {
    Text* t = Label("Fight the big boss to win a legendary part for your hero", {300, 400});
    const TextLayoutResult& layout = t->Layout();
    ASSERT_GT(layout.lines.size(), 2u);
    std::string joined;
    for (const auto& line : layout.lines) {
        EXPECT_LE(line.width, 300.0f + 0.01f);
        // The bar marks the end of each run, so a space kept at a line break would show up as " |"
        // in the joined string.
        for (const auto& g : line.runs) joined += g.text + "|";
    }
    EXPECT_FALSE(layout.brokeWord);
    // Every line ends at a whole word and the spaces at the breaks are dropped.
    EXPECT_EQ(joined.find(" |"), std::string::npos);
    // The last line must reach the end of the text: wrapping may hide spaces but must not lose
    // count of characters, or character positions would drift.
    EXPECT_EQ(layout.lines.back().firstChar + layout.lines.back().charCount, layout.characterCount);

    t->wordWrap = false;
    EXPECT_EQ(t->Layout().lines.size(), 1u);
    EXPECT_GT(t->Layout().width, 300.0f);
    EXPECT_FLOAT_EQ(t->PreferredWidth(), t->Layout().width);
}

TEST_F(TextTest, AWordLongerThanTheLineIsCut) {
    // There is no space to break at, so the word itself is split to keep each line within 120, and
    // brokeWord reports it.
    Text* t = Label("Supercalifragilistic", {120, 400});
    EXPECT_TRUE(t->Layout().brokeWord);
    EXPECT_GT(t->Layout().lines.size(), 1u);
    for (const auto& line : t->Layout().lines) EXPECT_LE(line.width, 120.01f);
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    Text* t = Label("Loading...", {400, 60});
    t->autoSize = true;
    t->fontSizeMin = 10;
    t->fontSizeMax = 80;
    // Without wrapping the text cannot escape into more lines, so the width limits the size too.
    t->wordWrap = false;
    const float fitted = t->FittedFontSize();
    EXPECT_GE(fitted, 10.0f);
    EXPECT_LT(fitted, 80.0f);
    // The fitted size fits and the next one does not.
    TextLayoutInput in;
    const auto runs = t->Runs();
    // The input holds a pointer to the runs, so they are kept in a named variable that outlives
    // both Build calls.
    in.runs = &runs;
    in.wrap = false;
    in.box = {400, 60};
    in.fontSize = fitted;
    const auto fits = TextLayout::Build(in);
    EXPECT_LE(fits.width, 400.01f);
    EXPECT_LE(fits.height, 60.01f);
    // One unit more must overflow in at least one direction; this shows the search works in whole
    // steps and does not stop early.
    in.fontSize = fitted + 1;
    const auto over = TextLayout::Build(in);
    EXPECT_TRUE(over.width > 400.01f || over.height > 60.01f);

    // Plenty of room: the maximum; no room at all: the minimum.
    RectTransform::Of(t->GetGameObject())->SetSizeDelta({1800, 400});
    EXPECT_EQ(t->FittedFontSize(), 80.0f);
    RectTransform::Of(t->GetGameObject())->SetSizeDelta({20, 5});
    // The minimum wins even though the text does not fit a 20x5 box at size 10.
    EXPECT_EQ(t->FittedFontSize(), 10.0f);
}

// The label's own fontSize of 32 is the reference for explicit sizes: best fit ends at 16, a
// factor of 0.5, and the size tag is scaled by the same factor. Otherwise tagged words would keep
// their full size and overflow a shrunken label.
TEST_F(TextTest, BestFitScalesSizeTagsAlong) {
    Text* t = Label("<size=64>BOSS</size> fight", {300, 200});
    t->fontSize = 32;
    t->autoSize = true;
    t->fontSizeMin = 8;
    t->fontSizeMax = 16;
    ASSERT_EQ(t->FittedFontSize(), 16.0f);
    const auto& runs = t->Layout().lines[0].runs;
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs[0].pixelSize, 32); // 64 at size 32 is 32 at size 16
    EXPECT_EQ(runs[1].pixelSize, 16);
}

// The factors are the share of the free space that goes to the left of the line and above the
// block: 0 is left or top, 0.5 the middle, 1 right or bottom.
struct AlignCase {
    TextAnchor anchor;
    float xFactor, yFactor;
};

TEST_F(TextTest, AlignmentPlacesTheBlockInTheBox) {
    Text* t = Label("Win", {600, 300});
    for (const AlignCase& c : {AlignCase{TextAnchor::UpperLeft, 0, 0}, AlignCase{TextAnchor::MiddleCenter, 0.5f, 0.5f},
                               AlignCase{TextAnchor::LowerRight, 1, 1}, AlignCase{TextAnchor::UpperCenter, 0.5f, 0}}) {
        t->alignment = c.anchor;
        const auto& layout = t->Layout();
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_NEAR(layout.lines[0].x, (600 - layout.lines[0].width) * c.xFactor, 1e-3);
        EXPECT_NEAR(layout.lines[0].top, (300 - layout.height) * c.yFactor, 1e-3);
    }
}

TEST_F(TextTest, LineBreaksAndSpacing) {
    Text* t = Label("one\n\nthree", {600, 400});
    const auto& layout = t->Layout();
    ASSERT_EQ(layout.lines.size(), 3u);
    // The blank line has no runs but still takes its place in the list and in the height.
    EXPECT_TRUE(layout.lines[1].runs.empty());
    // Kept as a plain number, so the layout made after the spacing changes cannot alter it.
    // Spacing applies to each line's full height, the first included, which is why the total
    // exactly doubles.
    const float single = layout.height;
    t->lineSpacing = 2.0f;
    EXPECT_NEAR(t->Layout().height, single * 2.0f, 1e-3);
    EXPECT_GT(t->PreferredHeight(), 0.0f);
}

TEST_F(TextTest, BrokenUtf8IsShownReplacedNotCrashing) {
    Text* t = Label("bad \xff\xfe bytes \xe2\x82", {600, 60});
    // Each stray byte is one replacement; a cut-off sequence is one for all its bytes.
    EXPECT_EQ(t->ShownText(), "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes \xEF\xBF\xBD");
    EXPECT_EQ(t->Layout().lines.size(), 1u);
}

TEST_F(TextTest, CaretPositionsFollowTheCharacters) {
    Text* t = Label("abc def", {600, 60});
    const auto& layout = t->Layout();
    float lineHeight = 0;
    const glm::vec2 start = layout.CaretPosition(0, &lineHeight);
    const glm::vec2 mid = layout.CaretPosition(3);
    // Positions lie between characters, so 7 is valid for seven characters and means the end of
    // the line; 3 is just after "abc".
    const glm::vec2 end = layout.CaretPosition(7);
    EXPECT_GT(lineHeight, 0.0f);
    EXPECT_LT(start.x, mid.x);
    EXPECT_LT(mid.x, end.x);
    EXPECT_NEAR(end.x, layout.lines[0].x + layout.lines[0].width, 1e-3);
}

TEST_F(TextTest, MissingFontsFallBackToEstimatesAndSayWhy) {
    LogCapture log;
    // The folder is changed before the label exists, so its first measurement already fails to
    // find the font.
    FontCache::I().SetFontFolder("/nonexistent/fonts");
    Text* t = Label("Hello", {600, 60}, 20);
    // Without a font each character counts as 0.55 of the font size: 5 * 0.55 * 20 = 55.
    EXPECT_NEAR(t->PreferredWidth(), 5 * 0.55f * 20, 1e-3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1); // said once, not per measurement
    EXPECT_TRUE(log.Contains("cannot open /nonexistent/fonts/DejaVuSans.ttf"));
    // Reset also undoes the folder change, as the successful lookup of the default face on the
    // next line shows.
    FontCache::Reset();
    EXPECT_NE(FontCache::I().Get(FontCache::kDefaultFace, 20), nullptr);
    EXPECT_EQ(FontCache::I().Get("../../etc/passwd", 20), nullptr); // faces stay in the font folder
}

// Face, size and style together identify a font, so bold at size 20 is a different entry from
// normal at size 20. With a capacity of 2, opening size 30 pushes one out. Measuring takes the
// same key and must work whether or not that font is still open.
TEST_F(TextTest, FontCacheKeepsFontsByFaceStyleAndSize) {
    FontCache::Reset();
    FontCache& fonts = FontCache::I();
    fonts.SetCapacity(2);
    FontHandle a = fonts.Get("DejaVuSans", 20);
    EXPECT_EQ(fonts.Get("DejaVuSans", 20), a);
    FontHandle bold = fonts.Get("DejaVuSans", 20, FontStyle::Bold);
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(bold, a);
    fonts.Get("DejaVuSans", 30);
    EXPECT_EQ(fonts.OpenCount(), 2u); // the oldest went; handles still held stay open
    EXPECT_GT(fonts.Measure("DejaVuSans", 20, FontStyle::Normal, "Hi"), 0.0f);
    EXPECT_GT(fonts.Measure("DejaVuSans", 40, FontStyle::Normal, "Hi"), fonts.Measure("DejaVuSans", 20, FontStyle::Normal, "Hi"));
    FontCache::Reset();
}

} // namespace
} // namespace engine::ui::testing
