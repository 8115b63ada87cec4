/*
 * Turns records that list their fields with KF_FIELDS into JSON text and back, and checks both
 * directions. ToJsonText output is compared with the exact expected text; FromJsonText fills an
 * existing record and, on failure, gives an error that starts with the JSON path of the bad value.
 * The remaining tests cover ParseJson on broken text and the number helpers RoundToInt and
 * FormatFloat, which round or clamp where the codec refuses.
 */
#include <gtest/gtest.h>

#include "engine/data/Json.h"
#include "support/CaseNames.h"

using namespace engine;

namespace {

using kftest::operator<<; // cases print as their names

// The gap before 7 shows that an enum is written as its value: Blue comes out as 7, not as
// position 2.
enum class eColour { Red = 0, Green = 1, Blue = 7 };

struct Inner {
    int a = 1;
    std::string b = "x";
    KF_FIELDS(Inner, a, b)
};

struct Outer {
    int id = 0;
    float speed = 1.5f;
    bool on = false;
    eColour colour = eColour::Red;
    std::vector<int> list;
    std::map<std::string, int> counts;
    std::map<int, Inner> nested;
    Inner inner;
    std::vector<Inner> inners;
    KF_FIELDS(Outer, id, speed, on, colour, list, counts, nested, inner, inners)
};

struct Base {
    int baseValue = 3;
    KF_FIELDS(Base, baseValue)
};
struct Derived : Base {
    int own = 4;
    KF_FIELDS_DERIVED(Derived, Base, own)
};

TEST(JsonCodec, WritesDeclarationOrderCompactWithMapsAsKeyValueArrays) {
    Outer o;
    o.id = 5;
    o.speed = 15.000001f;
    o.colour = eColour::Blue;
    o.list = {1, 2};
    // Inserted as b, a; std::map sorts its keys, so the text has _keys a, b with _values 1, 2 in
    // step.
    o.counts = {{"b", 2}, {"a", 1}};
    o.nested[3].a = 9;
    o.inners.resize(1);
    EXPECT_EQ(ToJsonText(o), R"({"id":5,"speed":15.000001,"on":false,"colour":7,"list":[1,2],"counts":{"_keys":["a","b"],"_values":[1,2]},)"
                             R"("nested":{"_keys":[3],"_values":[{"a":9,"b":"x"}]},"inner":{"a":1,"b":"x"},"inners":[{"a":1,"b":"x"}]})");
    EXPECT_EQ(ToJsonText(Derived{}), R"({"baseValue":3,"own":4})");
}

TEST(JsonCodec, RoundTripsEveryShape) {
    Outer o;
    o.id = -12;
    o.speed = 0.1f;
    o.on = true;
    o.colour = eColour::Green;
    o.list = {3, 1, 2};
    o.counts = {{"z", -1}};
    o.nested[7].b = "seven";
    o.inner.a = 99;
    o.inners = {Inner{1, "p"}, Inner{2, "q"}};
    Outer back;
    std::string err;
    ASSERT_TRUE(FromJsonText(ToJsonText(o), back, &err)) << err;
    // Outer has no equality operator, so the two records are compared through their text.
    EXPECT_EQ(ToJsonText(back), ToJsonText(o));
    EXPECT_FLOAT_EQ(back.speed, 0.1f);
}

TEST(JsonCodec, LenientReadKeepsDefaultsAndIgnoresUnknowns) {
    Outer o;
    std::string err;
    ASSERT_TRUE(FromJsonText(R"({"id":4,"unknown":{"deep":[1]},"inner":{"b":"y"}})", o, &err)) << err;
    EXPECT_EQ(o.id, 4);
    EXPECT_FLOAT_EQ(o.speed, 1.5f);
    // The text has an inner object but no a in it: a missing key keeps its default inside nested
    // records too.
    EXPECT_EQ(o.inner.a, 1);
    EXPECT_EQ(o.inner.b, "y");
}

struct BadCase {
    const char* name;
    const char* json;
    const char* path;
};

class WrongType : public ::testing::TestWithParam<BadCase> {};

TEST_P(WrongType, FailsWithPathAndLeavesRecordUntouched) {
    Outer o;
    // A value no case contains: finding it afterwards shows the failed read left id alone.
    o.id = 77;
    std::string err;
    EXPECT_FALSE(FromJsonText(GetParam().json, o, &err));
    // The path ends at the first colon of the error; none of the expected paths has a colon in it.
    EXPECT_EQ(err.substr(0, err.find(':')), GetParam().path) << err;
    EXPECT_EQ(o.id, 77);
}

// 2.5 is refused rather than rounded, and 1e12 rather than clamped. Unequal map arrays are blamed
// on the map itself, while in the nested map key 1 is fine and value 5 is no record, so the path
// ends in _values[0].
INSTANTIATE_TEST_SUITE_P(Codec, WrongType,
                         ::testing::Values(BadCase{"TextForANumber", R"({"id":"five"})", "$.id"},
                                           BadCase{"FractionForAWholeNumber", R"({"id":2.5})", "$.id"},
                                           BadCase{"NumberBeyondInt", R"({"id":1e12})", "$.id"},
                                           BadCase{"NumberForABool", R"({"on":1})", "$.on"},
                                           BadCase{"WrongListElement", R"({"list":[1,"x"]})", "$.list[1]"},
                                           BadCase{"MapArraysOfUnequalLength", R"({"counts":{"_keys":["a"],"_values":[]}})", "$.counts"},
                                           BadCase{"WrongFieldInANestedRecord", R"({"inners":[{"a":1},{"a":[]}]})", "$.inners[1].a"},
                                           BadCase{"WrongMapKeyType", R"({"nested":{"_keys":[1],"_values":[5]}})", "$.nested._values[0]"},
                                           BadCase{"ArrayForARecord", R"([1,2])", "$"}),
                         kftest::CaseName());

TEST(JsonCodec, InvalidUtf8IsReplacedOnDump) {
    Inner i;
    i.b = std::string("ok\xff\xfe", 4);
    std::string text = ToJsonText(i);
    EXPECT_NE(text.find("ok"), std::string::npos);
    Json back;
    EXPECT_TRUE(ParseJson(text, back));
}

TEST(JsonCodec, CommentsAreAccepted) {
    Inner i;
    ASSERT_TRUE(FromJsonText("{ // note\n \"a\": 3 /* and */ }", i));
    EXPECT_EQ(i.a, 3);
}

TEST(Numbers, HalfToEvenAndSevenDigitText) {
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4; 1e12 is clamped to the
    // largest int.
    struct {
        double in;
        int out;
    } rounds[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {1e12, 2147483647}};
    for (auto& c : rounds) EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
    // Seven significant digits cut 15.000001 to 15, while ToJsonText keeps all eight.
    EXPECT_EQ(FormatFloat(15.000001f), "15");
    EXPECT_EQ(FormatFloat(0.1f), "0.1");
    EXPECT_EQ(FormatFloat(1.0f / 3.0f), "0.3333333");
    EXPECT_EQ(FormatFloat(-2.75), "-2.75");
}

} // namespace

// Outside text (a save, an answer) may hold a number no double can hold: that is bad input, refused with a
// reason like a syntax error, never an exception out of the reader.
TEST(JsonCodec, TextThatIsNotJsonIsRefusedWithAReasonAndNeverThrows) {
    for (const char* text : {"1e999", R"({"SoftCurrency": -1e400})", "[0, 22272E22222]", "{", "", "\xff"}) {
        Json out;
        std::string error;
        // Starts as true so that a throw, which would skip the assignment, also fails the check
        // below.
        bool ok = true;
        EXPECT_NO_THROW(ok = ParseJson(text, out, &error)) << text;
        EXPECT_FALSE(ok) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}
