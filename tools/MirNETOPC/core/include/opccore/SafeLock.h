#pragma once
#include "mirnetopccore_export.h"
// Every critical section of the server is entered and left through CSafeLock,
// which, with lock checking on, remembers who holds what and reports a wait
// that looks like a dead lock. The settings and the held-lock table belong to
// the application; it installs them with CServerDiagnostics::Install.

#include <afx/CString.h>
#include <win32/thread.h>

#include <mutex>
#include <vector>

class MIRNETOPCCORE_EXPORT CServerDiagnostics {
public:
    CServerDiagnostics();
    ~CServerDiagnostics();
    CServerDiagnostics(const CServerDiagnostics&) = delete;
    CServerDiagnostics& operator=(const CServerDiagnostics&) = delete;

    // The diagnostics CSafeLock and the server's modules use; null until the
    // application object exists.
    static CServerDiagnostics* Current();
    static void Install(CServerDiagnostics* diagnostics);

    // A file beside the program named like it: its extension replaced by
    // `extension` (".log", ".ini"), or `extension` appended when it has none.
    static CString SiblingPath(const CString& programPath, const char* extension);
    // The log named like the program (".log") in the user's data folder: the
    // program folder is read-only once installed.
    static CString LogPathForProgram(const CString& programPath);

    BOOL m_bLogFile = FALSE;
    BOOL m_bMtChecking = FALSE;
    CString m_strLogPath;
    // How long a wait may last before it is reported as a dead lock.
    DWORD m_nDeadLockMs = 30000;

    // Appends one time-stamped line, making the log's folder first; does
    // nothing with the log off. A log that cannot be opened is said to be so
    // on stderr, once per path.
    void WriteLog(const CString& message);

    void Lock(CRITICAL_SECTION* section, const char* source, int line);
    void Unlock(CRITICAL_SECTION* section);

private:
    struct HeldLock {
        CString source;
        int line = 0;
        CRITICAL_SECTION* section = nullptr;
    };
    std::vector<HeldLock> m_held;
    CRITICAL_SECTION m_bookkeeping;
    std::mutex m_logMutex;  // keeps lines of concurrent writers whole
    CString m_strToldPath;  // the log last said to be unwritable
};

class MIRNETOPCCORE_EXPORT CSafeLock {
public:
    // Without installed diagnostics Lock enters the section plainly.
    static void Lock(CRITICAL_SECTION* section, const char* source, int line);
    // Called after the caller has left the section: drops its held-lock record.
    static void Unlock(CRITICAL_SECTION* section);
};

// Holds a section for a scope the way the server's callers do it by hand.
class CSafeLockGuard {
public:
    CSafeLockGuard(CRITICAL_SECTION* section, const char* source, int line) : m_section(section)
    {
        CSafeLock::Lock(section, source, line);
    }
    ~CSafeLockGuard()
    {
        LeaveCriticalSection(m_section);
        CSafeLock::Unlock(m_section);
    }
    CSafeLockGuard(const CSafeLockGuard&) = delete;
    CSafeLockGuard& operator=(const CSafeLockGuard&) = delete;

private:
    CRITICAL_SECTION* m_section;
};
