/*
 * Serialises log lines and, while checking is switched on, keeps a list of who holds which
 * critical section so that a long wait can be reported with both places in the source. CSafeLock
 * is the entry point and goes through the installed CServerDiagnostics, or straight to the section
 * when locking without one. The list has its own critical section and the log its own mutex, and
 * neither is held while waiting for a caller's section.
 */
#include "opccore/SafeLock.h"

#include <win32/path.h>
#include <win32/time.h>
#include <win32/user_settings.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace {
std::atomic<CServerDiagnostics*> g_current{nullptr};
}

CServerDiagnostics::CServerDiagnostics()
{
    InitializeCriticalSection(&m_bookkeeping);
}

CServerDiagnostics::~CServerDiagnostics()
{
    // Clears the global pointer just when it still names this object, so destroying an old
    // instance leaves a newer installed one in place.
    CServerDiagnostics* self = this;
    g_current.compare_exchange_strong(self, nullptr);
    DeleteCriticalSection(&m_bookkeeping);
}

CServerDiagnostics* CServerDiagnostics::Current()
{
    return g_current.load();
}

void CServerDiagnostics::Install(CServerDiagnostics* diagnostics)
{
    g_current.store(diagnostics);
}

// Cutting a fixed four characters would name a program without an extension
// (as Linux programs are) "MirNE.log".
CString CServerDiagnostics::SiblingPath(const CString& programPath, const char* extension)
{
    // The dot counts just when it lies beyond the first character of the file name.
    // "/opt/v1.2/server" has its last dot at 7 and its last slash at 9, so the whole path is kept
    // and ".log" appended; ".cfg" is kept whole too.
    const int slash = std::max(programPath.ReverseFind('/'), programPath.ReverseFind('\\'));
    const int dot = programPath.ReverseFind('.');
    const int keep = dot > slash + 1 ? dot : programPath.GetLength();
    return programPath.Left(keep) + extension;
}

CString CServerDiagnostics::LogPathForProgram(const CString& programPath)
{
    const std::string name = win32::fileNameOf(static_cast<LPCTSTR>(SiblingPath(programPath, ".log")));
    return CString(win32::joinPath(win32::userDataFolder(), name).c_str());
}

void CServerDiagnostics::WriteLog(const CString& message)
{
    if (!m_bLogFile)
        return;
    std::lock_guard guard(m_logMutex);
    const std::filesystem::path path(static_cast<LPCTSTR>(m_strLogPath));
    std::error_code ignored;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ignored);
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) {
        // A path that cannot be opened is reported once on stderr; a changed path is reported
        // anew.
        if (m_strToldPath != m_strLogPath) {
            // Saved first, because the printing may itself change errno.
            const int error = errno;
            std::fprintf(stderr, "MirNETOPC: the log %s cannot be written (%s)\n", path.c_str(), std::strerror(error));
            m_strToldPath = m_strLogPath;
        }
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%d.%m.%Y %H:%M:%S", &local);
    std::fprintf(file, "%s - %s\n", stamp, static_cast<LPCTSTR>(message));
    std::fclose(file);
}

void CServerDiagnostics::Lock(CRITICAL_SECTION* section, const char* source, int line)
{
    if (!m_bMtChecking) {
        EnterCriticalSection(section);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    bool reported = false;
    // Polls instead of blocking, so the wait can be timed. With a limit of 120 ms the report comes
    // after the third sleep, at about 150 ms; the wait then goes on without a second report.
    while (!TryEnterCriticalSection(section)) {
        Sleep(50);
        if (reported || std::chrono::steady_clock::now() - start < std::chrono::milliseconds(m_nDeadLockMs))
            continue;
        reported = true;
        CString holder;
        int holderLine = 0;
        // Entered directly, since going through CSafeLock would lead back into this method. It is
        // left again before WriteLog, so file access does not hold up other threads' bookkeeping.
        EnterCriticalSection(&m_bookkeeping);
        for (const HeldLock& held : m_held)
            if (held.section == section) {
                holder = held.source;
                holderLine = held.line;
                break;
            }
        LeaveCriticalSection(&m_bookkeeping);
        CString text;
        text.Format("Fatal error:: Deadly lock detected at %s:%d already locked in %s:%d", source, line,
                    static_cast<LPCTSTR>(holder), holderLine);
        WriteLog(text);
    }
    EnterCriticalSection(&m_bookkeeping);
    m_held.push_back({CString(source), line, section});
    LeaveCriticalSection(&m_bookkeeping);
}

void CServerDiagnostics::Unlock(CRITICAL_SECTION* section)
{
    if (!m_bMtChecking)
        return;
    bool found = false;
    EnterCriticalSection(&m_bookkeeping);
    // With several records for one section the oldest is removed first.
    for (auto it = m_held.begin(); it != m_held.end(); ++it)
        if (it->section == section) {
            m_held.erase(it);
            found = true;
            break;
        }
    LeaveCriticalSection(&m_bookkeeping);
    if (!found)
        WriteLog("Fatal error:: Trying to unlock section which is not locked");
}

void CSafeLock::Lock(CRITICAL_SECTION* section, const char* source, int line)
{
    if (CServerDiagnostics* diagnostics = CServerDiagnostics::Current())
        diagnostics->Lock(section, source, line);
    else
        EnterCriticalSection(section);
}

void CSafeLock::Unlock(CRITICAL_SECTION* section)
{
    if (CServerDiagnostics* diagnostics = CServerDiagnostics::Current())
        diagnostics->Unlock(section);
}
