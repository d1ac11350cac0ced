#include "reportshell/CMultiTimer.h"

#include "afxui/afxwin.h"
#include "reporteditor/resource.h"
#include "win32/time.h"

CMultiTimer* g_pMultiTimer = nullptr;

CMultiTimer::CMultiTimer(int slotCount, TickSource ticks)
    : m_names(static_cast<std::size_t>((slotCount > 0 ? slotCount : 0)), CString("<unnamed>")),
      m_nSlots((slotCount > 0 ? slotCount : 0)),
      m_starts(static_cast<std::size_t>(m_nSlots), 0),
      m_ticks(std::move(ticks)) {}

DWORD CMultiTimer::now() const { return m_ticks ? m_ticks() : GetTickCount(); }

void CMultiTimer::StartTimer(int slot, LPCSTR name) {
    if (slot < 0 || slot >= m_nSlots) return;
    m_starts[static_cast<std::size_t>(slot)] = now();
    m_names[static_cast<std::size_t>(slot)] = name ? name : "";
}

DWORD CMultiTimer::StopTimer(int slot, bool show) {
    if (slot < 0 || slot >= m_nSlots) return 0;
    const DWORD tick = now();
    // Unsigned difference: right across a wrap of the tick count.
    const DWORD elapsed = tick - m_starts[static_cast<std::size_t>(slot)];
    m_starts[static_cast<std::size_t>(slot)] = tick;
    const bool seconds = elapsed >= 1000;
    const double value = seconds ? elapsed / 1000.0 : static_cast<double>(elapsed);
    char format[128] = {};
    AfxLoadString(IDS_TIMER_COUNT, format, sizeof format);
    m_strLastReport.Format(format, static_cast<LPCSTR>(m_names[static_cast<std::size_t>(slot)]), value,
                           seconds ? "sec" : "ms");
    if (show) MessageBox(nullptr, m_strLastReport, "", MB_OK);
    return elapsed;
}
