/*
 * Exercises the lock bookkeeping and the log it reports to. Lock enters a critical section and
 * keeps a record of who entered it, Unlock drops such a record, and problems become lines in the
 * installed diagnostics' log file. The tests therefore judge the locking by reading that file, or
 * by its absence when nothing should have been reported. The remaining tests cover how log and
 * settings paths are formed and what happens when the log cannot be written.
 */
#include <opccore/SafeLock.h>

#include <gtest/gtest.h>
#include <testsupport/TempFolder.h>
#include <win32/time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// A missing file yields no lines rather than an error, which lets a test poll a log that is not
// there yet.
std::vector<std::string> readLines(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int countContaining(const std::vector<std::string>& lines, const std::string& text)
{
    int n = 0;
    for (const auto& line : lines)
        n += line.find(text) != std::string::npos;
    return n;
}

// Logging and lock checking are both on for each test. The diagnostics object is a member, so
// TearDown uninstalls it before it goes away.
class SafeLockTest : public testing::Test {
protected:
    void SetUp() override
    {
        log = folder.path() / "MirNETOPC.log";
        diag.m_bLogFile = TRUE;
        diag.m_bMtChecking = TRUE;
        diag.m_strLogPath = CString(log.string().c_str());
        CServerDiagnostics::Install(&diag);
        InitializeCriticalSection(&section);
    }
    void TearDown() override
    {
        CServerDiagnostics::Install(nullptr);
        DeleteCriticalSection(&section);
    }
    testsupport::TempFolder folder;
    std::filesystem::path log;
    CServerDiagnostics diag;
    CRITICAL_SECTION section;
};

TEST_F(SafeLockTest, aLongWaitIsReportedOncePerCallWithTheHolder)
{
    diag.m_nDeadLockMs = 100;
    // This must happen before the waiter starts; otherwise the waiter could get the section first
    // and nothing would be reported.
    CSafeLock::Lock(&section, "Doc", 11);
    std::thread waiter([&] {
        CSafeLock::Lock(&section, "Protocol", 22);
        // Leaving the section and dropping its record are separate steps, so a plain Leave has to
        // be paired with an Unlock.
        LeaveCriticalSection(&section);
        CSafeLock::Unlock(&section);
    });
    // Hold the section until the waiter has reported, and a while longer, so
    // that a second report would have had its chance.
    while (countContaining(readLines(log), "Deadly lock") == 0)
        Sleep(10);
    // Four times the 100 ms limit, enough for a waiter that reported on every interval to write
    // further lines.
    Sleep(400);
    LeaveCriticalSection(&section);
    CSafeLock::Unlock(&section);
    // The waiter's own Unlock may still log, so the file is read for the final checks only after
    // the thread has ended.
    waiter.join();

    const auto lines = readLines(log);
    ASSERT_EQ(countContaining(lines, "Deadly lock"), 1);
    EXPECT_EQ(countContaining(lines, " - Fatal error:: Deadly lock detected at Protocol:22 already locked in Doc:11"), 1);
    EXPECT_EQ(countContaining(lines, "not locked"), 0);  // both records were found again
}

TEST_F(SafeLockTest, unlockWithoutRecordLogsAndLeavesOtherRecords)
{
    CRITICAL_SECTION other;
    InitializeCriticalSection(&other);
    CSafeLock::Lock(&section, "Doc", 1);
    CSafeLock::Unlock(&other);
    auto lines = readLines(log);
    ASSERT_EQ(lines.size(), 1u);
    // Line form: "dd.mm.yyyy hh:mm:ss - message".
    EXPECT_EQ(lines[0].substr(19), " - Fatal error:: Trying to unlock section which is not locked");
    EXPECT_EQ(lines[0][2], '.');
    // The record of the held section is still there: its own unlock is quiet.
    LeaveCriticalSection(&section);
    CSafeLock::Unlock(&section);
    EXPECT_EQ(readLines(log).size(), 1u);
    DeleteCriticalSection(&other);
}

TEST_F(SafeLockTest, reentryKeepsOneRecordPerEntry)
{
    {
        CSafeLockGuard outer(&section, "Doc", 1);
        CSafeLockGuard inner(&section, "Doc", 2);
    }
    // Two entries and two exits balance, and the log file is created only by a first message, so
    // it must not exist yet.
    EXPECT_FALSE(std::filesystem::exists(log));
    // Had the two entries left more than two records, this call would find one and stay quiet.
    CSafeLock::Unlock(&section);  // a third unlock has nothing left
    EXPECT_EQ(readLines(log).size(), 1u);
}

TEST_F(SafeLockTest, logOffWritesNothingAndCheckingOffKeepsNoRecords)
{
    diag.m_bLogFile = FALSE;
    diag.WriteLog("x");
    // This unlock has no record and would be logged, but with the log off not even an empty file
    // may appear.
    CSafeLock::Unlock(&section);
    EXPECT_FALSE(std::filesystem::exists(log));

    diag.m_bLogFile = TRUE;
    // The same unmatched unlock is now quiet for another reason: without checking, a missing
    // record means nothing.
    diag.m_bMtChecking = FALSE;
    CSafeLock::Unlock(&section);
    EXPECT_FALSE(std::filesystem::exists(log));
}

TEST(ServerDiagnostics, logAndSettingsPathsReplaceTheExtensionOrAppendOne)
{
    // Only a dot inside the last path component starts an extension. The dot in "p.d" belongs to a
    // folder, with either kind of slash, and the leading dot of ".hidden" belongs to the name, so
    // there the extension is appended.
    const struct {
        const char* program;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"/opt/p/MirNETOPC.exe", ".log", "/opt/p/MirNETOPC.log"},
        {"/opt/p/MirNETOPC", ".log", "/opt/p/MirNETOPC.log"},
        {"/opt/p/MirNETOPC", ".ini", "/opt/p/MirNETOPC.ini"},
        {"/opt/p.d/MirNETOPC", ".ini", "/opt/p.d/MirNETOPC.ini"},
        {"C:\\p.d\\MirNETOPC.exe", ".ini", "C:\\p.d\\MirNETOPC.ini"},
        {"/opt/p/.hidden", ".log", "/opt/p/.hidden.log"},
        {"ab", ".log", "ab.log"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(CServerDiagnostics::SiblingPath(c.program, c.extension)), c.expected) << c.program;
}

// Installed, the program folder is read-only: the log goes to the user's data
// folder, which is made for it, and a log that cannot be written is said to
// be so, once.
TEST(ServerDiagnostics, theLogLivesInTheUsersDataFolderAndAFailedOneIsTold)
{
    testsupport::TempFolder folder;
    const char* saved = std::getenv("XDG_DATA_HOME");
    // The value is copied because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string kept = saved ? saved : "";
    setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
    const std::filesystem::path expected = folder.path() / "data" / "pavimo" / "MirNETOPC.log";
    CServerDiagnostics diag;
    diag.m_bLogFile = TRUE;
    diag.m_strLogPath = CServerDiagnostics::LogPathForProgram("/opt/pavimo/MirNETOPC");
    EXPECT_EQ(std::string(diag.m_strLogPath), expected.string());
    diag.WriteLog("started");
    EXPECT_EQ(countContaining(readLines(expected), "started"), 1);

    // A regular file stands where the path needs a folder, so the log cannot be opened whatever
    // rights the user has.
    std::ofstream(folder.path() / "plain") << "x";
    const std::string unwritable = (folder.path() / "plain" / "MirNETOPC.log").string();
    diag.m_strLogPath = unwritable.c_str();
    testing::internal::CaptureStderr();
    diag.WriteLog("one");
    diag.WriteLog("two");
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find(unwritable), std::string::npos) << told;
    // The first and the last occurrence coincide only if the path was printed once for the two
    // failed writes.
    EXPECT_EQ(told.find(unwritable), told.rfind(unwritable)) << "told once: " << told;
    if (saved) setenv("XDG_DATA_HOME", kept.c_str(), 1); else unsetenv("XDG_DATA_HOME");
}

// Uses no fixture, since SafeLockTest would install diagnostics; the call below also clears any
// that are installed.
TEST(ServerDiagnostics, withoutDiagnosticsTheSectionIsEnteredPlainly)
{
    CServerDiagnostics::Install(nullptr);
    CRITICAL_SECTION s;
    InitializeCriticalSection(&s);
    {
        CSafeLockGuard guard(&s, "Doc", 1);
    }
    EXPECT_TRUE(TryEnterCriticalSection(&s));
    LeaveCriticalSection(&s);
    DeleteCriticalSection(&s);
}

}  // namespace
