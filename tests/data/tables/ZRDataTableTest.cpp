/*
 * Checks how ZRDataTable finds records by a key field that is named at run time. GetRecord and
 * GetRecordIndex search from the front and work in any order, while GetRecords bisects and needs
 * ascending keys. MakeTable gives every record its position as a tag, and Tags reads those back,
 * so a test can tell equal keys apart and see the order of a result. The last tests cover the
 * remembered key field and the errors that reach the caller.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "data/tables/ZRDataTable.h"
#include "support/CaseNames.h"

namespace {

using kftest::operator<<; // cases print as their names

// The numbers ascend but differ from the record positions 0, 1 and 2, so a position cannot pass
// for a key.
enum class eKind : int32_t { Low = 1, Mid = 5, High = 9 };

struct KeyedRecord {
    int32_t key = 0;
    std::string name;
    eKind kind = eKind::Low;
    int32_t tag = 0; // tells equal keys apart

    // The order counts: key is field 0, the index the key lookup test expects.
    KF_FIELDS(KeyedRecord, key, name, kind, tag)
};

using Table = ZRDataTable<KeyedRecord>;

// The keys {4, 7} give the names "n4" and "n7" with tags 0 and 1. They fill the key field even
// when keyName selects another field to search by.
Table MakeTable(std::vector<int32_t> keys, const std::string& keyName = "key") {
    Table t;
    t.primaryKeyName = keyName;
    for (size_t i = 0; i < keys.size(); ++i) t.records.push_back({keys[i], "n" + std::to_string(keys[i]), eKind::Low, int32_t(i)});
    return t;
}

std::vector<int32_t> Tags(const std::vector<KeyedRecord*>& list) {
    std::vector<int32_t> out;
    for (auto* r : list) out.push_back(r->tag);
    return out;
}

TEST(ZRDataTableLookup, EmptyTableFindsNothing) {
    Table t = MakeTable({});
    EXPECT_EQ(t.GetRecord(1), nullptr);
    EXPECT_EQ(t.GetRecordIndex(1), -1);
    EXPECT_FALSE(t.GetRecords(1).has_value());
}

TEST(ZRDataTableLookup, LinearSearchReturnsTheEarliestOfDuplicatesByIdentity) {
    Table t = MakeTable({4, 7, 7, 2});
    KeyedRecord* r = t.GetRecord(7);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r, &t.records[1]); // a pointer into the table, not a copy
    EXPECT_EQ(t.GetRecordIndex(7), 1);
    EXPECT_EQ(t.GetRecordIndex(2), 3);
    EXPECT_EQ(t.GetRecordIndex(5), -1);
    r->name = "changed";
    EXPECT_EQ(t.records[1].name, "changed");
}

struct BisectCase {
    const char* name;
    std::vector<int32_t> keys;
    int32_t value;
    bool found;
    std::vector<int32_t> tags; // expected indices, in the order returned
};

class ZRDataTableBisect : public ::testing::TestWithParam<BisectCase> {};

TEST_P(ZRDataTableBisect, CollectsTheRunAroundTheHit) {
    const auto& c = GetParam();
    Table t = MakeTable(c.keys);
    auto list = t.GetRecords(c.value);
    // A fatal check, so the list is not dereferenced when a hit was expected but none came.
    ASSERT_EQ(list.has_value(), c.found) << c.name;
    if (c.found) {
        EXPECT_EQ(Tags(*list), c.tags) << c.name;
    }
}

// With five equal keys the hit is the middle, index 2. Earlier matches come first, nearest first
// (1, 0), then the hit and the later ones (2, 3, 4). In {5, 1, 4, 2, 3} the middle key 4 is
// greater than 2, so the search goes left, away from the 2 at index 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZRDataTableBisect,
    ::testing::Values(BisectCase{"hit in the middle of a run", {1, 2, 2, 2, 3}, 2, true, {1, 2, 3}},
                      BisectCase{"all equal: earlier ones nearest first", {2, 2, 2, 2, 2}, 2, true, {1, 0, 2, 3, 4}},
                      BisectCase{"single match", {1, 3, 5, 7}, 5, true, {2}},
                      BisectCase{"first and last", {1, 3, 5, 7}, 1, true, {0}},
                      BisectCase{"missing gives null, not empty", {1, 3, 5, 7}, 4, false, {}},
                      BisectCase{"unsorted table misses a key that exists", {5, 1, 4, 2, 3}, 2, false, {}}),
    kftest::CaseName());

TEST(ZRDataTableLookup, UnsortedTableStillFoundByLinearSearch) {
    Table t = MakeTable({5, 1, 4, 2, 3});
    EXPECT_FALSE(t.GetRecords(2).has_value());
    ASSERT_NE(t.GetRecord(2), nullptr);
    EXPECT_EQ(t.GetRecord(2)->tag, 3);
}

TEST(ZRDataTableLookup, StringAndEnumKeys) {
    Table t = MakeTable({1, 2, 3}, "name");
    ASSERT_NE(t.GetRecord(std::string("n2")), nullptr);
    // A string literal works as a key as well as a std::string.
    EXPECT_EQ(t.GetRecord("n3")->key, 3);

    Table e = MakeTable({1, 2, 3}, "kind");
    e.records[0].kind = eKind::Low;
    e.records[1].kind = eKind::Mid;
    e.records[2].kind = eKind::High;
    EXPECT_EQ(e.GetRecord(eKind::Mid)->tag, 1);
    auto run = e.GetRecords(eKind::High); // sorted by the enum's numbers
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(Tags(*run), std::vector<int32_t>{2});
}

TEST(ZRDataTableLookup, KeyFieldIsResolvedOnceAndKept) {
    Table t = MakeTable({1, 2});
    // Building the table does not resolve the key name; the first search does and stores the
    // field's index.
    EXPECT_FALSE(t.primaryKeyInfo.has_value());
    t.GetRecord(2);
    ASSERT_TRUE(t.primaryKeyInfo.has_value());
    EXPECT_EQ(*t.primaryKeyInfo, 0u);
}

TEST(ZRDataTableLookup, FailuresReachTheCaller) {
    Table t = MakeTable({1, 2, 3});
    // An enum key searched with a plain number, or a number key with text: not comparable.
    Table e = MakeTable({1, 2, 3}, "kind");
    // 5 is the number of eKind::Mid, yet a plain integer is not converted to the enum.
    EXPECT_THROW(e.GetRecord(5), TableKeyCastError);
    EXPECT_THROW(t.GetRecordIndex(std::string("1")), TableKeyCastError);
    // In the bisection the same failure arrives wrapped, with the cause nested.
    try {
        t.GetRecords(std::string("1"));
        FAIL() << "expected an error";
    } catch (const TableCompareError& outer) {
        EXPECT_STREQ(outer.what(), "Comparing threw an exception.");
        // rethrow_if_nested throws the stored cause, which lets the check see its type.
        EXPECT_THROW(std::rethrow_if_nested(outer), TableKeyCastError);
    }
    // A key name that is no field fails every search, and is looked up again each time.
    Table bad = MakeTable({1}, "nope");
    // Resolving the name fails before any comparison, so GetRecords gives this error unwrapped
    // too.
    EXPECT_THROW(bad.GetRecord(1), engine::NullReferenceError);
    EXPECT_THROW(bad.GetRecords(1), engine::NullReferenceError);
    EXPECT_FALSE(bad.primaryKeyInfo.has_value());
}

} // namespace
