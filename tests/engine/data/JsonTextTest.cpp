#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/Json.h"
#include "engine/ui/Color.h"

using namespace engine;

namespace {

enum class eKind : uint8_t { None = 0, Big = 200 };
enum class eSigned : int64_t { Low = -9000000000000000000LL, High = 9000000000000000000LL };

struct Leaf {
    int id = 0;
    std::string name;
    KF_FIELDS(Leaf, id, name)
};

struct Everything {
    bool flag = true;
    char letter = 'k';
    int8_t tiny = -8;
    uint8_t byte = 255;
    int number = std::numeric_limits<int>::min();
    int64_t big = std::numeric_limits<int64_t>::max();
    uint64_t huge = std::numeric_limits<uint64_t>::max();
    float factor = 1.2345678f;
    double precise = 0.1;
    double whole = 2.0;
    eKind kind = eKind::Big;
    eSigned wide = eSigned::Low;
    std::string text = "plain";
    std::optional<int> maybe;
    std::optional<Leaf> leaf = Leaf{3, "three"};
    std::shared_ptr<Leaf> shared;
    std::shared_ptr<Leaf> sharedSet = std::make_shared<Leaf>(Leaf{4, "four"});
    std::vector<float> floats{0.1f, 1.0f / 3.0f, -0.0f, 1e-7f, 3.0e38f};
    std::vector<bool> bits{true, false, true};
    std::array<int, 3> triple{1, 2, 3};
    std::vector<Leaf> leaves{{1, "a"}, {2, "b"}};
    std::vector<std::vector<int>> grid{{}, {1}, {2, 3}};
    std::map<std::string, int> counts{{"b", 2}, {"a", 1}};
    std::map<int, Leaf> byId{{7, {7, "seven"}}};
    std::unordered_map<int, int> unordered{{1, 10}};
    std::map<std::string, int> emptyMap;
    std::vector<int> emptyList;
    glm::vec2 point{1.5f, -2.0f};
    glm::ivec3 cell{1, 2, 3};
    glm::vec4 quad{0.1f, 0.2f, 0.3f, 0.4f};
    ui::Color colour = ui::Color(1.0f, 0.5f, 0.25f, 1.0f); // a custom type written through its tree
    KF_FIELDS(Everything, flag, letter, tiny, byte, number, big, huge, factor, precise, whole, kind, wide, text, maybe,
              leaf, shared, sharedSet, floats, bits, triple, leaves, grid, counts, byId, unordered, emptyMap, emptyList,
              point, cell, quad, colour)
};

std::string ThroughTree(const auto& v) { return DumpJson(ToJson(v)); }

TEST(JsonText, EveryShapeIsWrittenAsTheTreeWouldDumpIt) {
    Everything e;
    EXPECT_EQ(ToJsonText(e), ThroughTree(e));
    e.maybe = 5;
    e.shared = std::make_shared<Leaf>();
    e.factor = std::numeric_limits<float>::infinity();
    e.precise = std::nan("");
    EXPECT_EQ(ToJsonText(e), ThroughTree(e));
}

TEST(JsonText, StringsAreEscapedAsTheDumpEscapesThem) {
    std::string allBytes;
    for (int c = 1; c < 128; ++c) allBytes += static_cast<char>(c);
    // A saved block's text inside the save set: a quote every few bytes, long enough for any bulk path.
    std::string blockText;
    for (int i = 0; i < 300; ++i) blockText += R"({"partId":)" + std::to_string(i) + R"(,"name":"a\"b\\c\n"},)";
    const std::string cases[] = {
        blockText + "\x01",
        blockText + "caf\xc3\xa9 ends on a quote \"",
        blockText + "caf\xc3\xa9 \xff" + blockText,
        "",
        "quote \" backslash \\ slash /",
        std::string("nul\0inside", 10),
        allBytes,
        "tab\tnew\nline\rreturn\bback\fform\x1f\x7f",
        "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf", // 2, 3 and 4 bytes, the highest code point
        "\xff",                                                      // not UTF-8 at all
        "ok\xc3",                                                    // cut off at the end
        "\xc0\xaf overlong",                                         // an overlong slash
        "\xed\xa0\x80 surrogate",                                    // a UTF-16 surrogate
        "\xf4\x90\x80\x80 above",                                    // above U+10FFFF
        "\xe2\x82 cut in the middle \xe2\x82\xac",
        "\x80\x80 stray continuations",
    };
    for (const std::string& s : cases) {
        SCOPED_TRACE(::testing::PrintToString(s));
        Leaf leaf{1, s};
        EXPECT_EQ(ToJsonText(leaf), ThroughTree(leaf));
        EXPECT_EQ(ToJsonText(s), ThroughTree(s));
    }
}

// Digits of a number's text without sign, point, exponent and the zeros around them.
size_t SignificantDigits(const std::string& text) {
    std::string digits;
    for (char ch : text.substr(0, text.find('e')))
        if (ch >= '0' && ch <= '9') digits += ch;
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    return digits.find_last_not_of('0') - first + 1;
}

// Floats: the shortest text that reads back as the same float, whole values as integers.
TEST(FloatText, ShortestTextThatReadsBackTheSameFloat) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {1.1f, "1.1"},
        {0.1f, "0.1"},
        {15.0f, "15"},
        {-2.75f, "-2.75"},
        {1.2345678f, "1.2345678"},   // seven digits said 1.234568: a factor that drifted with every save
        {15.000001f, "15.000001"},   // the float next to 15 is not 15
        {1.0f / 3.0f, "0.33333334"},
        {0.3333333f, "0.3333333"},   // what the seven-digit writer wrote reads and writes the same
        {123456.79f, "123456.79"},
        {16777216.0f, "16777216"},
        {-0.0f, "0"},
        {1e-7f, "1e-07"},
        {1e15f, "1e+15"},            // too big to be written as a whole number
        {3.4028235e38f, "3.4028235e+38"},
        {1.17549435e-38f, "1.1754944e-38"},
        {1e-45f, "1e-45"},           // the smallest denormal
        {std::numeric_limits<float>::infinity(), "0"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToJsonText(c.value), c.text);
        EXPECT_EQ(ThroughTree(c.value), c.text);
        if (!std::isfinite(c.value)) continue;
        float back = -1.0f;
        ASSERT_TRUE(FromJsonText(c.text, back));
        EXPECT_EQ(back, c.value);
    }
}

TEST(FloatText, AnyFloatSurvivesAWriteAndReadInNineDigitsAtMost) {
    std::mt19937 random(20240611u);
    int checked = 0, longerInTheTree = 0;
    for (int i = 0; i < 50000; ++i) {
        uint32_t bits = random();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        ++checked;
        const std::string text = ToJsonText(value);
        float back = 0.0f;
        ASSERT_TRUE(FromJsonText(text, back)) << text;
        ASSERT_EQ(back, value) << text;
        ASSERT_LE(SignificantDigits(text), 9u) << text;
        // The tree's double printer gives the same text, but for the odd value where it needs more digits
        // than the float does; that text reads back the same float too.
        const std::string tree = ThroughTree(value);
        if (tree != text) {
            ++longerInTheTree;
            ASSERT_GT(SignificantDigits(tree), SignificantDigits(text)) << tree << " " << text;
            float fromTree = 0.0f;
            ASSERT_TRUE(FromJsonText(tree, fromTree));
            ASSERT_EQ(fromTree, value) << tree;
        }
    }
    EXPECT_GT(checked, 49000);
    EXPECT_LT(longerInTheTree, checked / 100);
}

// Texts for people keep seven digits, so float noise does not show in messages.
TEST(FloatText, MessagesKeepSevenDigits) {
    EXPECT_EQ(FormatFloat(15.000001f), "15");
    EXPECT_EQ(FormatFloat(1.2345678f), "1.234568");
}

// ---- reading paths --------------------------------------------------------------------------------------------

TEST(JsonPath, IsPutIntoWordsOnlyWhenAsked) {
    const JsonPath root;
    const JsonPath parts = root.Key("parts");
    const JsonPath third = parts.Index(3);
    EXPECT_EQ(third.Key("id").Text(), "$.parts[3].id");
    EXPECT_EQ(JsonPath("record").Index(0).Index(12).Text(), "record[0][12]");

    JsonReader reader(third);
    reader.PushKey("partsId");
    reader.PushIndex(5);
    reader.PushKey(std::string("owned") + "Key");
    reader.Fail("expected a number, got a string");
    EXPECT_EQ(reader.ErrorText(), "$.parts[3].partsId[5].ownedKey: expected a number, got a string");
}

// Members are looked for in field order first; files in any order read the same.
TEST(JsonPath, MembersReadInAnyOrder) {
    Leaf inOrder, reversed, missing;
    ASSERT_TRUE(FromJsonText(R"({"id":4,"name":"x"})", inOrder));
    ASSERT_TRUE(FromJsonText(R"({"name":"x","other":1,"id":4})", reversed));
    ASSERT_TRUE(FromJsonText(R"({"other":1,"name":"x"})", missing));
    EXPECT_EQ(inOrder.id, 4);
    EXPECT_EQ(reversed.id, 4);
    EXPECT_EQ(reversed.name, "x");
    EXPECT_EQ(missing.id, 0);
    EXPECT_EQ(missing.name, "x");
}

} // namespace
