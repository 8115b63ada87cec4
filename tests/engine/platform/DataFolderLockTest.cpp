/*
 * Checks that a data folder has one holder at a time: within one process, against a forked child,
 * and through the desktop services, which take the lock when they are installed. The lock lasts as
 * long as the object that holds it, or until its process dies. A refusal is checked both as a
 * failure code and as the text shown to the user. The last test covers the names of temporary and
 * set-aside files, which the clean-up at installation relies on.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/PlatformServices.h"

using namespace engine;

namespace {

TEST(DataFolderLockTest, ASecondHolderIsToldWhichFolderIsInUseAndByWhom) {
    kftest::TempFolder folder;
    std::string error;
    auto first = DataFolderLock::Acquire(folder.Path(), &error);
    ASSERT_TRUE(first) << error;
    DataFolderLock::Failure failure = DataFolderLock::Failure::None;
    // Both attempts come from this process, so the lock must also keep two holders in one process
    // apart. That is why the process id expected in the message is our own.
    EXPECT_FALSE(DataFolderLock::Acquire(folder.Path(), &error, &failure));
    EXPECT_EQ(failure, DataFolderLock::Failure::InUse);
    EXPECT_NE(error.find(folder.Path()), std::string::npos) << error;
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    EXPECT_NE(error.find("process " + std::to_string(::getpid())), std::string::npos) << error;

    first.reset();
    EXPECT_TRUE(DataFolderLock::Acquire(folder.Path(), &error)) << "released with its holder";
}

// The lock is the kernel's: a holder killed with SIGKILL leaves the file but not the lock.
TEST(DataFolderLockTest, AStaleLockAfterKillNineDoesNotBlock) {
    kftest::TempFolder folder;
    // The child reports through this pipe once it has tried for the lock. Without it the parent
    // could get there first and take the lock itself.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto lock = DataFolderLock::Acquire(folder.Path());
        const char byte = lock ? 'y' : 'n';
        // _exit skips destructors and exit handlers: the child has a copy of the test's state and
        // must not remove the parent's folder or finish the test run a second time.
        if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
        // pause returns after a handled signal, hence the loop. The child never leaves it, so its
        // lock object is never destroyed and only the kill ends the hold.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent has closed its own write end, so if the child dies early this read returns 0
    // instead of blocking for good.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(byte, 'y');
    std::string error;
    EXPECT_FALSE(DataFolderLock::Acquire(folder.Path(), &error)) << "held by the child";
    ::kill(child, SIGKILL);
    // kill only sends the signal. Waiting for the child makes sure it is gone, and the kernel's
    // lock with it, before the next attempt.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(folder.Exists(DataFolderLock::kFileName));
    EXPECT_TRUE(DataFolderLock::Acquire(folder.Path(), &error)) << error;
}

// A folder the game cannot write to must say so at once, not fail save after save. A folder under a regular
// file cannot hold the lock file, whoever runs the test (permission bits do not stop root).
TEST(DataFolderLockTest, AnUnwritableFolderIsOneClearError) {
    kftest::TempFolder folder;
    folder.Write("file", "x");
    std::string error;
    DataFolderLock::Failure failure = DataFolderLock::Failure::None;
    EXPECT_FALSE(DataFolderLock::Acquire(folder / "file/data", &error, &failure));
    EXPECT_EQ(failure, DataFolderLock::Failure::NotWritable);
    // The / binds tighter than the +, so the folder's path is built first and then joined to the
    // words around it.
    EXPECT_NE(error.find("the data folder " + folder / "file/data" + " is not writable (Not a directory)"),
              std::string::npos)
        << error;
}

// An old lock file still opens in a folder that has become read-only: the folder itself is tested. Only
// permission bits make such a folder, and they do not stop root, so root has nothing to check here.
TEST(DataFolderLockTest, AnOldLockFileInAReadOnlyFolderDoesNotHideIt) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes to a read-only folder";
    kftest::TempFolder folder;
    std::string error;
    DataFolderLock::Failure failure = DataFolderLock::Failure::None;
    // The returned holder is a temporary and lets go at the end of this statement. It leaves the
    // lock file behind, so the failure below cannot be InUse.
    ASSERT_TRUE(DataFolderLock::Acquire(folder.Path(), &error));
    ::chmod(folder.Path().c_str(), 0555);
    // Mode 0555 takes write permission from the folder but not from the lock file in it, which can
    // still be opened.
    EXPECT_FALSE(DataFolderLock::Acquire(folder.Path(), &error, &failure));
    ::chmod(folder.Path().c_str(), 0755);
    EXPECT_EQ(failure, DataFolderLock::Failure::NotWritable);
    EXPECT_NE(error.find("is not writable (Permission denied)"), std::string::npos) << error;
}

TEST(DataFolderLockTest, TheDesktopServicesHoldTheLockAndClearStrayTemporaries) {
    kftest::TempFolder folder;
    // Six characters after ".tmp-" mark a temporary of our own. The name below has seven there, so
    // it must survive.
    folder.Write("data/prefs.json.tmp-a1B2c3", "left by a crash");
    folder.Write("data/keep.tmp-notours", "not ours");
    PlatformOptions options;
    options.dataDir = folder / "data";
    options.logToFile = false;
    {
        // The inner scope ends the engine's life, and with it the lock, before the last
        // installation is tried.
        Engine engine;
        std::string error;
        ASSERT_TRUE(PlatformServices::InstallDesktop(engine, options, &error)) << error;
        EXPECT_FALSE(folder.Exists("data/prefs.json.tmp-a1B2c3"));
        EXPECT_TRUE(folder.Exists("data/keep.tmp-notours"));

        Engine second;
        auto failure = PlatformServices::InstallFailure::None;
        EXPECT_FALSE(PlatformServices::InstallDesktop(second, options, &error, &failure));
        EXPECT_EQ(failure, PlatformServices::InstallFailure::FolderInUse);
        EXPECT_NE(error.find("in use"), std::string::npos) << error;
    }
    Engine after;
    EXPECT_TRUE(PlatformServices::InstallDesktop(after, options)) << "the engine let go of the lock";
}

TEST(AtomicFileNames, TemporariesAreUniqueAndAsideNamesShareOneStyle) {
    kftest::TempFolder folder;
    // A temporary needs a name before ".tmp-" and six characters after it; each of the three
    // refusals below breaks one part of that.
    EXPECT_TRUE(AtomicFile::IsTempName("save.tmp-Ab12Cd"));
    EXPECT_FALSE(AtomicFile::IsTempName("save.tmp"));
    EXPECT_FALSE(AtomicFile::IsTempName("save.tmp-long-name"));
    EXPECT_FALSE(AtomicFile::IsTempName(".tmp-Ab12Cd"));

    // Two writers of one file never share a temporary: the hook sees the other's still there.
    AtomicFile::Hooks stop{[] { return false; }};
    // The hook's false makes Write give up and leave its temporary behind, as a crash would. The
    // second call must then pick another name, so two files are counted.
    EXPECT_FALSE(AtomicFile::Write(folder / "f", "one", nullptr, &stop));
    EXPECT_FALSE(AtomicFile::Write(folder / "f", "two", nullptr, &stop));
    int temps = 0;
    for (auto& e : std::filesystem::directory_iterator(folder.Path()))
        temps += AtomicFile::IsTempName(e.path().filename().string());
    EXPECT_EQ(temps, 2);
    EXPECT_EQ(AtomicFile::RemoveStrayTemps(folder.Path()), 2);

    Clock::SetFixed(1'717'243'200'000'000); // 2024-06-01 12:00:00 UTC
    EXPECT_EQ(AtomicFile::AsideStamp(), "2024-06-01T12:00:00Z");
    // The clock stands still, so both files get the same stamp and the second has to take the
    // suffix -2 instead of overwriting the first.
    auto first = AtomicFile::WriteAside(folder / "prefs.json", "damaged", "a");
    auto second = AtomicFile::WriteAside(folder / "prefs.json", "damaged", "b");
    // Comes before the ASSERT, which may leave the test early and would otherwise leave the clock
    // fixed for later tests.
    Clock::Reset();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, folder / "prefs.json.damaged.2024-06-01T12:00:00Z");
    EXPECT_EQ(*second, folder / "prefs.json.damaged.2024-06-01T12:00:00Z-2");
    EXPECT_EQ(folder.Read("prefs.json.damaged.2024-06-01T12:00:00Z-2"), "b");

    std::string error;
    std::filesystem::create_directories(folder / "dir.json");
    EXPECT_FALSE(AtomicFile::Read(folder / "dir.json", &error));
    EXPECT_NE(error.find("is a folder, not a file"), std::string::npos) << error;
}

} // namespace
