// The main dialog's side of a run: the status codes that the workers post,
// the link's progress messages, the start and end of a run, Start and the
// two panel-mode commands.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "App.h"
#include "CommandDispatch.h"
#include "MirZedoDerodizurDlg.h"
#include "PanelConnection.h"
#include "TransferJob.h"
#include "panellink/LinkMessages.h"
#include "zedoderodizur/resource.h"
#include "win32/time.h"
#include "win32ui/controls.h"
#include "win32ui/menus.h"

namespace {

// Status ids that end a run. "Uploading ..." (1242) and the formatting
// notice (1600) announce work to come and are shown without ending it.
constexpr UINT kFinalStatus[] = {1021, 1030, 1040, 1060, 1070, 1080, 1120, 1140, 1141, 1142, 1161,
                                 1180, 1200, 1240, 1241, 1250, 1260, 1290, 1321, 1340, 1370, 1391,
                                 1400, 1410, 1420, 1450, 1461, 1470, 1480, 1491, 1500, 1503, 1504,
                                 2010, 2024, 2026, 2030, 20161, 20172, 20173, 20175, 20176, 20182, 20183};
constexpr UINT kIntermediateStatus[] = {1100, 1210, 1220, 1242, 1360, 1600};
constexpr UINT kSuccessStatus[] = {1140, 1141, 1142, 1180, 1240, 1450, 1470, 1491, 1503, 1504, 20172, 20176, 20182};

template <std::size_t N>
bool among(const UINT (&ids)[N], UINT id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// A time span as "%M:%S".
CString minutesAndSeconds(DWORD seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u", unsigned(seconds / 60 % 60), unsigned(seconds % 60));
    return text;
}

}  // namespace

bool CMirZedoDerodizurDlg::IsFinalStatus(UINT id) { return among(kFinalStatus, id); }
bool CMirZedoDerodizurDlg::IsSuccessStatus(UINT id) { return among(kSuccessStatus, id); }

void CMirZedoDerodizurDlg::SetLastMessage(const char* text) {
    SetDlgItemText(IDC_LAST_MESSAGE, text);
    const bool blank = text == nullptr || std::all_of(text, text + std::strlen(text), [](char c) { return c == ' '; });
    if (!blank && IsUnattendedRun()) ReportToErrorStream(text);
}

BOOL CMirZedoDerodizurDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == 0 && handleStatus(LOWORD(wParam), lParam)) return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

bool CMirZedoDerodizurDlg::handleStatus(UINT id, LPARAM value) {
    if (IsFinalStatus(id)) {
        SetLastMessage(loadText(id).GetString());
        m_lastFinalStatus = id;
        EndRun();
        return true;
    }
    if (among(kIntermediateStatus, id)) {
        SetLastMessage(loadText(id).GetString());
        return true;
    }
    switch (id) {
    case IDS_CANNOT_LOAD: {
        // The text was made for this message; the dialog frees it.
        std::unique_ptr<char[]> name(reinterpret_cast<char*>(value));
        CString text = loadText(IDS_CANNOT_LOAD);
        if (name) text += name.get();
        SetLastMessage(text.GetString());
        return true;
    }
    case kStatusFileSize: {
        char text[32];
        std::snprintf(text, sizeof text, "%i", int(value));
        SetDlgItemText(IDC_FILE_SIZE, text);
        m_transferSize = LONG(value);
        m_transferStart = GetTickCount();
        return true;
    }
    case kStatusProgress: m_progress.SendMessage(PBM_SETPOS, WPARAM(value), 0); return true;
    case kStatusBaudIndex: showBaudIndex(value); return true;
    case kStatusStepResult: SetLastMessage(loadText(UINT(value)).GetString()); return true;
    default: return false;
    }
}

void CMirZedoDerodizurDlg::showBaudIndex(LPARAM value) {
    if (m_templateId != IDD_MAIN) {
        SetLastMessage((CString("Baud rate: ") + BaudIndexName(int(value))).GetString());
        return;
    }
    char text[32] = {};
    if (value >= 110) std::snprintf(text, sizeof text, "%d", int(value));
    else if (value >= 0) std::snprintf(text, sizeof text, "%s", BaudIndexName(int(value)));
    SetDlgItemText(IDC_BAUD_RATE, text);
}

LRESULT CMirZedoDerodizurDlg::OnTransferProgress(WPARAM code, LPARAM value) {
    if (code == panellink::kProgressPercentKind) {
        if (value >= 0 && value <= 100) m_progress.SendMessage(PBM_SETPOS, WPARAM(value), 0);
        return 0;
    }
    if (code != panellink::kProgressBytesKind) return 0;
    const DWORD elapsed = GetTickCount() - m_transferStart;
    // Within the first millisecond the speed counts as over one millisecond.
    const double seconds = std::max<DWORD>(elapsed, 1) * 0.001;
    char text[96];
    std::snprintf(text, sizeof text, "Average speed = %0.3f KB/s", double(value) * (1.0 / 1024) / seconds);
    SetDlgItemText(IDC_LAST_MESSAGE, text);  // progress, not a message of the run
    if (m_templateId != IDD_MAIN) return 0;
    SetDlgItemText(IDC_ELAPSED, minutesAndSeconds(elapsed / 1000).GetString());
    CString totalText;
    GetDlgItemText(IDC_FILE_SIZE, totalText);
    const unsigned long total = std::strtoul(totalText.GetString(), nullptr, 10);
    if (total == 0 || value == 0) return 0;
    const unsigned long percent = (unsigned long)(value) * 100 / total;
    if (percent != 0) SetDlgItemText(IDC_ESTIMATED, minutesAndSeconds(DWORD(elapsed * 100ull / percent / 1000)).GetString());
    return 0;
}

// --- runs -------------------------------------------------------------------------

void CMirZedoDerodizurDlg::enableRunMenus(bool enable) {
    if (m_menu == nullptr) return;
    for (const UINT position : {1u, 2u}) EnableMenuItem(m_menu, position, MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
    DrawMenuBar(m_hWnd);  // the bar's own items changed
}

void CMirZedoDerodizurDlg::BeginRun() {
    m_progress.SendMessage(PBM_SETPOS, 0, 0);
    if (CWnd* start = GetDlgItem(IDC_START)) start->EnableWindow(FALSE);
    enableRunMenus(false);
}

void CMirZedoDerodizurDlg::BeginRunWithMessage() {
    PostStatus(IDS_ESTABLISHING);
    if (CWnd* start = GetDlgItem(IDC_START)) start->EnableWindow(FALSE);
    enableRunMenus(false);
}

void CMirZedoDerodizurDlg::EndRun() {
    m_progress.SendMessage(PBM_SETPOS, 0, 0);
    if (CWnd* start = GetDlgItem(IDC_START)) start->EnableWindow(TRUE);
    SetWindowText("ZedoDerodizur");
    enableRunMenus(true);
    if (ProgramCommandLine().FindSwitch("-quit") != 0) {
        m_quitPending = true;
        maybeQuit();
        return;
    }
    if (m_templateId == IDD_MAIN_BATCH) SetDlgItemText(IDOK, loadText(IDS_DONE).GetString());
}

void CMirZedoDerodizurDlg::OnStart() {
    auto job = std::make_unique<TransferJob>();
    job->portIndex = m_portIndex;
    job->optionByte = m_separator.IsEmpty() ? BYTE(',') : BYTE(m_separator[0]);
    job->startAfter = m_startAfter;
    UpdateData(TRUE);
    SetDlgItemText(IDC_FILE_SIZE, " ");
    SetLastMessage(" ");
    BeginRun();
    const int selected = m_commandList.GetCurSel();
    const int command = selected >= 0 ? int(m_commandList.GetItemData(selected)) : -1;
    const CommandStarter* starter = command >= 0 && command <= kLastCommand ? FindCommandStarter(command) : nullptr;
    if (starter == nullptr || !(*starter)(*this, std::move(job))) EndRun();
}

void CMirZedoDerodizurDlg::startModeSwitch(bool configuration) {
    auto job = new TransferJob;
    job->portIndex = m_portIndex;
    UpdateData(TRUE);
    SetDlgItemText(IDC_FILE_SIZE, " ");
    SetLastMessage(" ");
    BeginRun();
    if (configuration) StartWorker([job] { SwitchToConfigurationMode(job); });
    else StartWorker([job] { OperationModeThread(job); });
}

void CMirZedoDerodizurDlg::OnSwitchToConfigMode() { startModeSwitch(true); }
void CMirZedoDerodizurDlg::OnSwitchToOperationMode() { startModeSwitch(false); }
