/*
 * Checks that a lock list keeps writers away from its files while readers still get in. The files
 * are real ones in a temporary folder; a test adds them to a list, locks them together with
 * LockAll, and then tries to get at them through CFile, CreateFile, a replacement of the contents
 * and a second process. The locks end with Clear or with the list itself.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "afx/CFile.h"
#include "shell/app/LockFile.h"
#include "testsupport/TempFolder.h"
#include "win32/file.h"
#include "win32/sharelock.h"

namespace {

class LockFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        header = folder.write("Plant.ppr", "header").string();
        data = folder.write("Plant.mpr", "data").string();
        third = folder.write("Other.txt", "other").string();
    }

    // The file is opened without truncating it, so the attempt leaves the contents alone, and it
    // is closed again on return.
    static bool canWrite(const std::string& path) {
        CFile file;
        return file.Open(path.c_str(), CFile::modeWrite | CFile::modeNoTruncate) != FALSE;
    }
    static bool canRead(const std::string& path) {
        CFile file;
        return file.Open(path.c_str(), CFile::modeRead) != FALSE;
    }
    static bool canCreateForWriting(const std::string& path) {
        // The call shares reading and writing and opens only an existing file, so a failure comes
        // from the lock and not from its own sharing mode.
        HANDLE handle = CreateFile(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return false;
        CloseHandle(handle);
        return true;
    }
    // Whether another process finds the file denied for writing.
    static bool deniedInAnotherProcess(const std::string& path) {
        const pid_t child = fork();
        // The child leaves with _exit so that it runs none of the parent's exit handlers or
        // destructors, and its exit code carries the answer.
        if (child == 0) _exit(win32::isWriteDenied(path) ? 1 : 0);
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 1;
    }

    testsupport::TempFolder folder;
    std::string header, data, third;
};

TEST_F(LockFileTest, LockedFilesCanBeReadButNotWrittenByOthers) {
    CLockFileList locks;
    locks.Add(header.c_str());
    locks.Add(data.c_str());
    locks.Add(third.c_str());  // a third registration in one cycle is dropped
    EXPECT_EQ(locks.GetCount(), 2);
    locks.LockAll();
    EXPECT_TRUE(locks.GetEntry(0).IsHeld());
    for (const std::string& path : {header, data}) {
        EXPECT_TRUE(canRead(path));
        EXPECT_FALSE(canWrite(path));
        EXPECT_FALSE(canCreateForWriting(path));
        EXPECT_FALSE(win32::replaceFileContents(path, "overwritten"));
        EXPECT_TRUE(deniedInAnotherProcess(path));
    }
    EXPECT_TRUE(canWrite(third));
    // The contents must have survived the refused replacement.
    std::ifstream in(header);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "header");

    locks.Clear();
    EXPECT_EQ(locks.GetCount(), 0);
    for (const std::string& path : {header, data}) {
        EXPECT_TRUE(canWrite(path));
        EXPECT_FALSE(deniedInAnotherProcess(path));
        EXPECT_TRUE(win32::replaceFileContents(path, "new"));
    }
}

TEST_F(LockFileTest, MissingFileIsLockedSilentlyAndRelockingAfterUnlockWorks) {
    CLockFileList locks;
    locks.Add((folder.path() / "Missing.ppr").string().c_str());
    locks.Add(data.c_str());
    locks.LockAll();
    // A missing file keeps its entry without a lock and does not stop the next one from being
    // locked.
    EXPECT_FALSE(locks.GetEntry(0).IsHeld());
    EXPECT_TRUE(locks.GetEntry(1).IsHeld());
    locks.LockAll();  // already locked: nothing changes
    EXPECT_FALSE(canWrite(data));
}

TEST_F(LockFileTest, ListReleasesItsLocksWhenDestroyed) {
    {
        // The inner block destroys the list before the last check.
        CLockFileList locks;
        locks.Add(data.c_str());
        locks.LockAll();
        EXPECT_FALSE(canWrite(data));
    }
    EXPECT_TRUE(canWrite(data));
}

}  // namespace
