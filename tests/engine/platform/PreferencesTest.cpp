/*
 * Checks that preferences keep their types and survive restarts, interrupted saves and damaged
 * files. FilePreferences saves by writing a temporary file and renaming it over the old one,
 * through AtomicFile, and the tests stop it between those two steps or plant broken files to see
 * what is left on disk. Reopening the same path stands for a restart. MemoryPreferences and
 * AtomicFile are also tested on their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "support/TempFolder.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FilePreferences.h"
#include "engine/platform/MemoryPreferences.h"

using namespace engine;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    std::string File() const { return folder / "prefs.json"; }
    // Finds files by the prefix AtomicFile gives its temporaries for prefs.json. A save that
    // succeeds renames its temporary away, so whatever is listed here was left by an interrupted
    // save.
    std::vector<std::string> TempFiles() const {
        std::vector<std::string> out;
        for (auto& entry : std::filesystem::directory_iterator(folder.Path()))
            if (entry.path().filename().string().rfind(AtomicFile::TempPrefix("prefs.json"), 0) == 0)
                out.push_back(entry.path().filename().string());
        return out;
    }
    kftest::TempFolder folder;
};

TEST_F(PreferencesTest, ValuesAreTypedAndSurviveASave) {
    {
        FilePreferences prefs(File());
        EXPECT_TRUE(prefs.LoadError().empty());
        EXPECT_EQ(prefs.GetInt("FIRST_LAUNCH", -1), -1);
        prefs.SetInt("FIRST_LAUNCH", 1);
        prefs.SetFloat("volume", 3.0f);
        prefs.SetFloat("speed", 0.25f);
        prefs.SetString("didu", "abc");
        EXPECT_TRUE(prefs.HasUnsavedChanges());
        ASSERT_TRUE(prefs.Save());
        EXPECT_FALSE(prefs.HasUnsavedChanges());
    }
    FilePreferences prefs(File());
    EXPECT_EQ(prefs.GetInt("FIRST_LAUNCH"), 1);
    EXPECT_EQ(prefs.GetFloat("volume"), 3.0f); // a whole float stays a float
    EXPECT_EQ(prefs.GetFloat("speed"), 0.25f);
    EXPECT_EQ(prefs.GetString("didu"), "abc");
    // Reading a key as another type gives the fallback.
    EXPECT_EQ(prefs.GetInt("volume", 7), 7);
    // The stored integer 1 is neither widened to 1.0 nor turned into text; the caller's fallback
    // comes back instead.
    EXPECT_EQ(prefs.GetFloat("FIRST_LAUNCH", 0.5f), 0.5f);
    EXPECT_EQ(prefs.GetString("FIRST_LAUNCH", "none"), "none");

    EXPECT_TRUE(prefs.HasKey("speed"));
    prefs.DeleteKey("speed");
    EXPECT_FALSE(prefs.HasKey("speed"));
    // Keys come in the order they were first set, even after a reload: "volume" stands before
    // "didu".
    EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"FIRST_LAUNCH", "volume", "didu"}));
    prefs.DeleteAll();
    EXPECT_TRUE(prefs.Keys().empty());
}

// The store is a temporary object that is destroyed at the end of its statement, and its
// destructor does the saving.
TEST_F(PreferencesTest, UnsavedChangesAreSavedOnClose) {
    { FilePreferences(File()).SetString("CloudFirstEvent", "done"); }
    EXPECT_EQ(FilePreferences(File()).GetString("CloudFirstEvent"), "done");
}

TEST_F(PreferencesTest, ACrashBetweenWriteAndRenameLeavesTheOldFileWhole) {
    {
        FilePreferences prefs(File());
        prefs.SetInt("level", 4);
        ASSERT_TRUE(prefs.Save());
    }
    const std::string before = folder.Read("prefs.json");
    {
        LogCapture log;
        FilePreferences prefs(File());
        prefs.SetInt("level", 5);
        prefs.SetString("extra", std::string(4096, 'x'));
        bool tempWasComplete = false;
        // The hook runs once the temporary is written and before the rename. Returning false
        // abandons the save there and leaves the temporary behind.
        prefs.SetBeforeRenameHook([&] {
            // The new file is complete on disk, under its temporary name only.
            const auto temps = TempFiles();
            tempWasComplete = temps.size() == 1 && folder.Read(temps[0]).find("\"level\": 5") != std::string::npos;
            return false; // the process dies here
        });
        EXPECT_FALSE(prefs.Save());
        EXPECT_TRUE(tempWasComplete);
        // Counted inside the block, before the destructor makes its own failing attempt.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        // The hook stays: the save on close "dies" the same way.
    }
    EXPECT_EQ(TempFiles().size(), 2u) << "the save and the save on close, each in a temporary of its own";
    EXPECT_EQ(folder.Read("prefs.json"), before);
    FilePreferences reloaded(File());
    EXPECT_TRUE(reloaded.LoadError().empty());
    EXPECT_EQ(reloaded.GetInt("level"), 4);
    EXPECT_FALSE(reloaded.HasKey("extra"));

    // The next save writes a temporary of its own; the stray one goes when the folder is next locked.
    reloaded.SetInt("level", 6);
    ASSERT_TRUE(reloaded.Save());
    // Still two: the temporary of this save was renamed to prefs.json, and the strays of the
    // interrupted saves are untouched.
    EXPECT_EQ(TempFiles().size(), 2u);
    // Returns how many strays it removed.
    EXPECT_EQ(AtomicFile::RemoveStrayTemps(folder.Path()), 2);
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_EQ(FilePreferences(File()).GetInt("level"), 6);
}

TEST_F(PreferencesTest, ADamagedFileGivesAnErrorAndDefaultsAndIsKept) {
    // The last string is never closed, so the text does not parse, although "level" could still be
    // read by eye. No value is rescued from it.
    const std::string damaged = R"({"level": 4, "didu": "abc)";
    folder.Write("prefs.json", damaged);
    LogCapture log;
    {
        FilePreferences prefs(File());
        EXPECT_FALSE(prefs.LoadError().empty());
        EXPECT_NE(prefs.LoadError().find("prefs.json"), std::string::npos);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_FALSE(prefs.HasKey("level"));
        EXPECT_EQ(prefs.GetInt("level", 1), 1);
        EXPECT_EQ(folder.Read("prefs.json"), damaged); // untouched while nothing is saved
        // Failing to load does not count as a change, so closing the store without setting
        // anything would not write.
        EXPECT_FALSE(prefs.HasUnsavedChanges());

        prefs.SetInt("level", 2);
        // The first real save moves the damaged file aside before the new one takes its name.
        ASSERT_TRUE(prefs.Save());
    }
    // The damaged file was moved aside, never written over.
    int asideCount = 0;
    for (auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        if (entry.path().filename().string().rfind("prefs.json.damaged.", 0) == 0) {
            // The fixed part of the name has no capital T, so one can only come from the time
            // stamp.
            EXPECT_NE(entry.path().filename().string().find("T"), std::string::npos) << "UTC time, ISO 8601";
            ++asideCount;
            EXPECT_EQ(folder.Read(entry.path().filename().string()), damaged);
        }
    }
    EXPECT_EQ(asideCount, 1);
    EXPECT_EQ(FilePreferences(File()).GetInt("level"), 2);
}

// Not an object, or a number no double holds: damaged as well, never an exception out of the store.
TEST_F(PreferencesTest, AFileThatIsNotAnObjectIsDamagedToo) {
    // The first text is valid JSON but an array; the second is an object whose number lies far
    // above the largest double, about 1.8e308.
    for (const char* text : {"[1, 2]", R"({"level": 1e999})"}) {
        folder.Write("prefs.json", text);
        LogCapture log;
        std::unique_ptr<FilePreferences> prefs;
        // Held by pointer so that construction can happen inside the assertion while the store
        // stays alive for the checks after it.
        ASSERT_NO_THROW(prefs = std::make_unique<FilePreferences>(File())) << text;
        EXPECT_FALSE(prefs->LoadError().empty()) << text;
        EXPECT_TRUE(prefs->Keys().empty()) << text;
    }
}

TEST(MemoryPreferencesTest, CountsSavesAndCanFail) {
    MemoryPreferences prefs(Json{{"a", 1}});
    EXPECT_EQ(prefs.GetInt("a"), 1);
    prefs.SetInt("a", 2);
    prefs.SetSaveFails(true);
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    // Saved() holds what the last successful save stored, so the failed one leaves the old 1 in
    // place.
    EXPECT_EQ(prefs.Saved()["a"], 1);
    prefs.SetSaveFails(false);
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(prefs.Saved()["a"], 2);
    // Failed attempts are counted too.
    EXPECT_EQ(prefs.SaveCount(), 2);
}

TEST(AtomicFileTest, WritesReadsAndReportsMissingFiles) {
    kftest::TempFolder folder;
    // Starts non-empty to show that Read clears it: a missing file gives no value and no error,
    // unlike a file that cannot be read.
    std::string error = "x";
    EXPECT_FALSE(AtomicFile::Read(folder / "none", &error));
    EXPECT_TRUE(error.empty());
    ASSERT_TRUE(AtomicFile::Write(folder / "a.txt", "one"));
    ASSERT_TRUE(AtomicFile::Write(folder / "a.txt", "two"));
    EXPECT_EQ(AtomicFile::Read(folder / "a.txt").value_or(""), "two");
    // After two successful writes to the same path, no temporary may remain.
    for (auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_FALSE(AtomicFile::IsTempName(entry.path().filename().string())) << entry.path();
    // Write does not create missing parent folders; it fails and says so.
    EXPECT_FALSE(AtomicFile::Write(folder / "missing/dir/a.txt", "x", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos);
}

} // namespace
