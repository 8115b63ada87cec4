/*
 * Checks parameter filling, language selection, fallback for missing terms, error reports and
 * change listeners. Tests add small languages from inline JSON or load the shipped English, select
 * one, and then look up terms through the shared Localization instance. Adding a language does not
 * select it, so lookups before SetCurrentLanguage return the term itself. Where warnings are
 * counted, the log capture starts after the setup, which keeps earlier messages out of the count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"

using namespace engine;

namespace {

class LocalizationTest : public ::testing::Test {
protected:
    // Returns void because gtest's ASSERT macros require it. A failed ASSERT leaves just this
    // helper, so the calling test carries on and fails further down.
    void AddLanguage(const std::string& name, const char* json) {
        Json j;
        ASSERT_TRUE(ParseJson(json, j));
        std::vector<std::string> errors;
        ASSERT_TRUE(Localization::I().AddLanguage(name, j, errors));
    }
    Engine engine;
};

// ApplyParameters is static and works on plain text, so this test needs neither an engine nor a
// language.
TEST(LocalizationParameters, FilledByNameInOnePass) {
    struct Case {
        const char* text;
        LocalizationParams params;
        const char* expected;
    };
    // Placeholders are matched by name, so parameter order does not matter: maxValue is given
    // first yet lands second in "3/24 3". An unclosed "{[value" stays as it is, plain braces are
    // not placeholders, and "{[]}" is filled from the parameter whose name is empty.
    const Case cases[] = {
        {"{[value]} HIT{[textName]}", {{"value", "12"}, {"textName", "s"}}, "12 HITs"},
        {"{[value]} HIT{[textName]}", {{"value", "1"}, {"textName", ""}}, "1 HIT"},
        {"{[value]}/{[maxValue]} {[value]}", {{"maxValue", "24"}, {"value", "3"}}, "3/24 3"},
        {"Level {[value]}", {{"other", "9"}}, "Level {[value]}"},      // no value: stays visible
        {"{[value]}", {{"value", "{[value]}{[x]}"}, {"x", "!"}}, "{[value]}{[x]}"}, // values are not expanded again
        {"broken {[value", {{"value", "1"}}, "broken {[value"},
        {"{[]} and {value}", {{"", "empty"}, {"value", "v"}}, "empty and {value}"},
        {"no parameters", {}, "no parameters"},
    };
    for (const Case& c : cases) EXPECT_EQ(Localization::ApplyParameters(c.text, c.params), c.expected) << c.text;
}

TEST_F(LocalizationTest, ShippedEnglishLoadsAndTranslatesWithParameters) {
    int changes = 0;
    // The listener holds a reference to a local counter, so it must not be called after this test
    // body ends.
    Localization::I().AddLanguageChangedListener([&] { ++changes; });
    ASSERT_TRUE(Localization::I().SetCurrentLanguage(Localization::kDefaultLanguage));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Localization::I().SetCurrentLanguage("English")); // already current: no event
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Localization::I().CurrentLanguage(), "English");
    EXPECT_EQ(Localization::I().GetTranslation("Dmg booster"), "Damage booster");
    // The term is looked up first and its text is then filled, so the parameter names must match
    // those in the language file.
    EXPECT_EQ(Localization::I().Translate("TOTAL_HIT", {{"value", "7"}, {"textName", "s"}}), "7 HITs");
    const auto languages = Localization::AvailableLanguages();
    EXPECT_NE(std::find(languages.begin(), languages.end(), "English"), languages.end());
}

TEST_F(LocalizationTest, MissingTermShowsItsOwnTextAndWarnsOnce) {
    AddLanguage("Test", R"({"terms":{"HELLO":"Hello"}})");
    // Done before the log capture begins, so this lookup cannot affect the count below.
    EXPECT_EQ(Localization::I().GetTranslation("HELLO"), "HELLO"); // no language yet
    ASSERT_TRUE(Localization::I().SetCurrentLanguage("Test"));
    LogCapture log;
    EXPECT_EQ(Localization::I().GetTranslation("HELLO"), "Hello");
    EXPECT_FALSE(Localization::I().HasTerm("Pick your arm"));
    EXPECT_EQ(Localization::I().GetTranslation("Pick your arm"), "Pick your arm");
    // The fallback text gets its parameters filled too, so an untranslated term still reads
    // properly on screen.
    EXPECT_EQ(Localization::I().Translate("Win {[value]}", {{"value", "3"}}), "Win 3");
    EXPECT_EQ(Localization::I().GetTranslation("Pick your arm"), "Pick your arm");
    // "Pick your arm" is looked up twice but warns once, and "Win {[value]}" adds the second.
    // HasTerm is a plain question and adds none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2); // one per missing term
}

TEST_F(LocalizationTest, UnknownLanguageIsReportedAndTheCurrentOneStays) {
    AddLanguage("Test", R"({"terms":{"A":"a"}})");
    // Selected before the listener is added, so the counter starts at 0 and any later change would
    // be a mistake.
    ASSERT_TRUE(Localization::I().SetCurrentLanguage("Test"));
    int changes = 0;
    Localization::I().AddLanguageChangedListener([&] { ++changes; });
    LogCapture log;
    EXPECT_FALSE(Localization::I().SetCurrentLanguage("Klingon"));
    // Fails differently from "Klingon": text with path parts is refused as a name, while a
    // well-formed name is reported as not available.
    EXPECT_FALSE(Localization::I().SetCurrentLanguage("../Settings/Input"));
    EXPECT_EQ(Localization::I().CurrentLanguage(), "Test");
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(log.Contains("'Klingon' is not available"));
    EXPECT_TRUE(log.Contains("is not a language name"));
}

TEST_F(LocalizationTest, BadLanguageDataReportsEveryEntry) {
    struct Case {
        const char* json;
        std::vector<std::string> errors;
    };
    // In the last case A and C are both reported while the valid B between them is not, so
    // checking goes through the whole term list.
    const Case cases[] = {
        {R"("text")", {"$: expected an object, got a string"}},
        {R"({})", {"$: missing \"terms\""}},
        {R"({"terms":[]})", {"$.terms: expected an object, got an array"}},
        {R"({"terms":{"A":1,"B":"b","C":null}})", {"$.terms.A: expected a string, got a number", "$.terms.C: expected a string, got null"}},
    };
    for (const Case& c : cases) {
        Json j;
        ASSERT_TRUE(ParseJson(c.json, j));
        std::vector<std::string> errors;
        EXPECT_FALSE(Localization::I().AddLanguage("Broken", j, errors)) << c.json;
        EXPECT_EQ(errors, c.errors) << c.json;
    }
    LogCapture log;
    // Data that failed its checks was not registered under the name, so there is nothing to
    // select.
    EXPECT_FALSE(Localization::I().SetCurrentLanguage("Broken"));
}

TEST_F(LocalizationTest, ChangeListenersRunGuardedAndCanBeRemoved) {
    AddLanguage("One", R"({"terms":{}})");
    AddLanguage("Two", R"({"terms":{}})");
    std::vector<std::string> calls;
    // Added ahead of the recording listener, so that one is reached only if the exception is
    // caught and the remaining listeners still run.
    Localization::I().AddLanguageChangedListener([] { throw std::runtime_error("label gone"); });
    // Reads the current language from inside the callback, which shows that the new language is
    // already in place when listeners are told.
    const int id = Localization::I().AddLanguageChangedListener([&] { calls.push_back(Localization::I().CurrentLanguage()); });
    LogCapture log;
    Localization::I().SetCurrentLanguage("One");
    Localization::I().RemoveLanguageChangedListener(id);
    Localization::I().SetCurrentLanguage("Two");
    // The switch to "Two" happens after the removal, so just the first change is recorded.
    EXPECT_EQ(calls, (std::vector<std::string>{"One"}));
    EXPECT_TRUE(log.Contains("label gone"));
}

} // namespace
