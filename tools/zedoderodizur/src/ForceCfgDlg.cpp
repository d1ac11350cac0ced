#include "ForceCfgDlg.h"

#include "panellink/P32PANLINK.h"
#include "zedoderodizur/resource.h"
#include "win32/time.h"
#include "win32ui/controls.h"
#include "win32ui/messages.h"

namespace {

constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollPeriodMs = 100;
constexpr std::size_t kServiceModeBlockSize = 11;

bool done(DWORD result) { return (result & 0xFFFF) == 0; }

}  // namespace

BEGIN_MESSAGE_MAP(CForceCfgDlg, CDialog)
    ON_BN_CLICKED(IDC_FORCE_START, OnStart)
    ON_BN_CLICKED(IDC_FORCE_STOP, OnStop)
    ON_MESSAGE(WM_TIMER, OnTimer)
END_MESSAGE_MAP()

CForceCfgDlg::CForceCfgDlg(CWnd* parent) : CDialog(IDD_FORCE_CONFIG, parent) {}

CForceCfgDlg::~CForceCfgDlg() {
    if (m_worker.joinable()) {
        m_state = kStopRequested;
        m_worker.join();
    }
}

void CForceCfgDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_FORCE_TEXT, m_text);
    DDX_Control(exchange, IDC_FORCE_PROGRESS, m_progress);
    DDX_Control(exchange, IDC_FORCE_STOP, m_stop);
    DDX_Control(exchange, IDC_FORCE_START, m_start);
}

// The dialog keeps answering the user while the worker runs and looks at
// the worker's state every 100 ms.
void CForceCfgDlg::OnStart() {
    if (m_worker.joinable()) return;
    m_start.EnableWindow(FALSE);
    m_stop.EnableWindow(TRUE);
    m_progress.ShowWindow(SW_SHOW);
    m_progress.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    m_state = kRunning;
    const HWND progress = m_progress.m_hWnd;
    m_worker = std::thread([this, progress] { worker(progress); });
    SetTimer(m_hWnd, kPollTimer, kPollPeriodMs, nullptr);
}

void CForceCfgDlg::OnStop() {
    if (m_state == kRunning) m_state = kStopRequested;
}

void CForceCfgDlg::OnCancel() {
    // Escape or the close box while the worker runs count as Stop.
    if (m_worker.joinable()) {
        OnStop();
        return;
    }
    CDialog::OnCancel();
}

LRESULT CForceCfgDlg::OnTimer(WPARAM id, LPARAM) {
    if (id != kPollTimer || m_state < kStopped) return 0;
    KillTimer(m_hWnd, kPollTimer);
    if (m_worker.joinable()) m_worker.join();
    EndDialog(m_state == kStopped ? IDCANCEL : IDOK);
    return 0;
}

void CForceCfgDlg::worker(HWND progress) {
    if (m_state != kRunning) {
        m_state = kStopped;
        return;
    }
    for (unsigned pass = 1;; ++pass) {
        ::PostMessage(progress, PBM_SETPOS, WPARAM(pass % 101), 0);
        BYTE identification[65] = {};
        if (done(GetSystemIdentificationQuickly(identification))) {
            const BYTE parameters[kServiceModeBlockSize] = {};
            if (done(EnterServiceMode(parameters))) {
                m_state = kSwitched;
                return;
            }
        }
        Sleep(10);
        if (m_state != kRunning) {
            m_state = kStopped;
            return;
        }
    }
}
