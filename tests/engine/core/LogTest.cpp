/*
 * Checks what the log does to text and to its files. Printable turns bytes that are not text into
 * visible escapes; lines passed to the log get similar care but keep their newlines and tabs. The
 * file tests write in a temporary folder and check that a full file moves to a ".1" name,
 * replacing the one already there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/FileRotation.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// Bytes of a damaged file quoted in a message stay on one readable line.
TEST(LogTest, PrintableEscapesWhatIsNotText) {
    struct Case {
        std::string bytes;
        std::string shown;
    };
    // The NUL case gives its length, since a string built from the bare literal would end at the
    // NUL.
    const Case cases[] = {
        {"plain text", "plain text"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},                 // valid UTF-8 stays
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x01\x7f", "\\x01\\x7f"},
        {"two\nlines\tand tab", "two\\nlines\\tand tab"},
        {"\xff\xfe bad", "\\xff\\xfe bad"},              // broken UTF-8
        {"\xc3", "\\xc3"},                               // cut sequence
        {"\x1b[31mred", "\\x1b[31mred"},                 // a terminal escape cannot colour the log
    };
    for (const auto& c : cases) EXPECT_EQ(Log::Printable(c.bytes), c.shown) << c.shown;
    // The limit cuts the text and adds dots: 200 characters at limit 10 give 10 and "...", 13 in
    // all.
    EXPECT_EQ(Log::Printable(std::string(200, 'x'), 10), std::string(10, 'x') + "...");
}

TEST(LogTest, LinesNeverCarryControlBytesOrBrokenUtf8) {
    LogCapture log;
    Log::Error("damaged: ", std::string("\x02\xff", 2), " end");
    Log::Info("kept\nas\tis");
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "damaged: \\x02\\xff end");
    EXPECT_EQ(lines[1].text, "kept\nas\tis");
}

TEST(LogTest, TheLogFileIsCappedAndKeepsOneOlderPart) {
    kftest::TempFolder folder;
    const std::string path = folder / "kfight.log";
    // Keeps the 2500 Info lines off the console; the level goes back to Info afterwards.
    Log::SetConsoleLevel(LogLevel::Error);
    Log::SetFile(path);
    const std::string line(1000, 'x');
    for (int i = 0; i < 2500; ++i) Log::Info(line); // about 2.5 MB written
    Log::SetFile("");
    Log::SetConsoleLevel(LogLevel::Info);
    // The slack lets the last 1000-character line run past the cap.
    EXPECT_LE(std::filesystem::file_size(path), Log::kMaxFileBytes + 2000);
    ASSERT_TRUE(folder.Exists("kfight.log.1"));
    EXPECT_LE(std::filesystem::file_size(folder / "kfight.log.1"), Log::kMaxFileBytes + 2000);
    EXPECT_FALSE(folder.Exists("kfight.log.2")) << "only one older part is kept";

    // A log left too large by an earlier run starts over when it is opened.
    folder.Write("big.log", std::string(Log::kMaxFileBytes + 10, 'y'));
    Log::SetFile(folder / "big.log");
    Log::SetFile("");
    EXPECT_LT(std::filesystem::file_size(folder / "big.log"), 100u);
    // The old content is moved whole, not cut.
    EXPECT_EQ(std::filesystem::file_size(folder / "big.log.1"), Log::kMaxFileBytes + 10);
}

TEST(FileRotationTest, MovesOnlyFilesAtTheCap) {
    kftest::TempFolder folder;
    folder.Write("a", "12345");
    folder.Write("a.1", "old");
    // Five bytes stay under a cap of 6 but move at a cap of 5: reaching the cap is enough.
    EXPECT_FALSE(FileRotation::RotateIfOver(folder / "a", 6));
    EXPECT_EQ(folder.Read("a"), "12345");
    EXPECT_TRUE(FileRotation::RotateIfOver(folder / "a", 5));
    EXPECT_FALSE(folder.Exists("a"));
    EXPECT_EQ(folder.Read("a.1"), "12345") << "the older part is replaced";
    // A missing file gives false, even at cap 0.
    EXPECT_FALSE(FileRotation::RotateIfOver(folder / "missing", 0));
}

} // namespace
