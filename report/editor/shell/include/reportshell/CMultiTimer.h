// Named stopwatches by slot number: the layout engine and the data tables
// time their steps with them, and a slow table is kept instead of refilled.
#pragma once

#include <functional>
#include <vector>

#include "reportshell_export.h"
#include "afx/CString.h"
#include "win32/types.h"

class REPORTSHELL_EXPORT CMultiTimer {
public:
    // Milliseconds, wrapping at 2^32; GetTickCount unless a test gives its own.
    using TickSource = std::function<DWORD()>;

    explicit CMultiTimer(int slotCount, TickSource ticks = {});
    virtual ~CMultiTimer() = default;

    void StartTimer(int slot, LPCSTR name);
    // The milliseconds since the slot's start, which restarts it; 0 for a
    // slot that does not exist. With show the report is shown in a message box.
    DWORD StopTimer(int slot, bool show);
    // The report of the last stop.
    const CString& GetLastReport() const { return m_strLastReport; }

private:
    DWORD now() const;

    std::vector<CString> m_names;
    int m_nSlots;
    std::vector<DWORD> m_starts;
    TickSource m_ticks;
    CString m_strLastReport;
};

extern REPORTSHELL_EXPORT CMultiTimer* g_pMultiTimer;
