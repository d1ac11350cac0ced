// The transfer window's display side: texts, buttons, the link status
// message, the commands the sequences post, and the watchdog.
#include "senddlg/CDownloadDlg.h"

#include <cstdio>
#include <vector>

#include "SendDlgState.h"
#include "WindowThread.h"
#include "panellink/LinkMessages.h"
#include "senddlg/resource.h"
#include "senddlg/SendDlgHost.h"
#include "win32ui/controls.h"
#include "win32ui/messages.h"

namespace {

constexpr UINT kLinkStatus = panellink::kLinkStatusMessage;
constexpr WPARAM kPercentKind = panellink::kProgressPercentKind;

}  // namespace

BEGIN_MESSAGE_MAP(CDownloadDlg, CDialog)
    ON_MESSAGE(kLinkStatus, OnLinkStatus)
    ON_MESSAGE(WM_TIMER, OnWatchdogTimer)
    ON_MESSAGE(senddlg::kRunOnWindowThread, OnRunCall)
END_MESSAGE_MAP()

CDownloadDlg::CDownloadDlg() = default;

// The workers are waited for first, because they use this object and send messages to its window;
// only then are the buffer, the timer and the window given up.
CDownloadDlg::~CDownloadDlg() {
    JoinWorkers();
    if (WindowExists()) {
        FreeJobBuffer();
        StopWatchdog();
        DestroyWindow();
    }
}

BOOL CDownloadDlg::CreateHidden() {
    if (!Create(IDD, nullptr)) return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

void CDownloadDlg::DoDataExchange(CDataExchange* exchange) { CDialog::DoDataExchange(exchange); }

BOOL CDownloadDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int id : {IDC_STATUS, IDC_TIME_LEFT, IDC_TRANSFER, IDC_SPEED}) setText(id, "");
    return TRUE;
}

// An id the dialog lacks is skipped silently. Workers may call this too: the control is touched
// only inside the call handed to the window's thread.
void CDownloadDlg::setText(int id, const CString& text) {
    senddlg::onWindowThread(m_hWnd, [&] {
        if (HWND control = ::GetDlgItem(m_hWnd, id)) ::SetWindowText(control, text);
    });
}

void CDownloadDlg::ClearTexts() {
    if (!WindowExists()) return;
    senddlg::onWindowThread(m_hWnd, [&] {
        for (int id : {IDC_DETAILS, IDC_TIME_LEFT, IDC_TRANSFER, IDC_SPEED, IDC_STATUS}) setText(id, "");
        ::SendDlgItemMessage(m_hWnd, IDC_PROGRESS, PBM_SETPOS, 0, 0);
    });
}

void CDownloadDlg::ShowStatus(const CString& text) {
    if (!WindowExists()) return;
    senddlg::onWindowThread(m_hWnd, [&] {
        if (::GetDlgItem(m_hWnd, IDC_STATUS) == nullptr) {
            senddlg::showMessage(senddlg::text(IDS_NO_STATUS_CONTROL));
            return;
        }
        setText(IDC_STATUS, text);
        AddDetails(text);
    });
}

// Appends by reading the whole log, adding a line break and the text, and writing it all back, so
// the cost grows with the log. The break comes before the text, so the first entry in an empty log
// follows a blank line.
void CDownloadDlg::AddDetails(const CString& text) {
    if (!WindowExists()) return;
    senddlg::onWindowThread(m_hWnd, [&] {
        HWND log = ::GetDlgItem(m_hWnd, IDC_DETAILS);
        if (log == nullptr) {
            senddlg::showMessage(senddlg::text(IDS_NO_LOG_CONTROL));
            return;
        }
        std::vector<char> buffer(static_cast<std::size_t>(::GetWindowTextLength(log)) + 1, '\0');
        ::GetWindowText(log, buffer.data(), static_cast<int>(buffer.size()));
        CString all = buffer.data();
        all += "\r\n";
        all += text;
        ::SetWindowText(log, all);
    });
}

void CDownloadDlg::EnableOkButton(BOOL on) {
    if (!WindowExists()) return;
    if (HWND button = ::GetDlgItem(m_hWnd, IDOK)) ::EnableWindow(button, on);
}

void CDownloadDlg::EnableCancelButton(BOOL on) {
    if (!WindowExists()) return;
    if (HWND button = ::GetDlgItem(m_hWnd, IDCANCEL)) ::EnableWindow(button, on);
}

void CDownloadDlg::StartWatchdog() {
    senddlg::onWindowThread(m_hWnd, [&] {
        StopWatchdog();
        if (!WindowExists()) return;
        timerId_ = ::SetTimer(m_hWnd, kWatchdogTimer, kWatchdogPeriod, nullptr);
        if (timerId_ == 0) senddlg::showMessage(senddlg::text(IDS_TIMER_ERROR));
    });
}

void CDownloadDlg::StopWatchdog() {
    senddlg::onWindowThread(m_hWnd, [&] {
        if (timerId_ != 0 && WindowExists()) ::KillTimer(m_hWnd, kWatchdogTimer);
        timerId_ = 0;
    });
}

// Turns one percent report into the figures shown. With a job of 2000 bytes, 25 percent after 10
// seconds gives 500 bytes done, 50.00 bytes/sec, and 1500 bytes left at that rate, shown as
// 00:00:30. Other message kinds and values above 100 change nothing.
LRESULT CDownloadDlg::OnLinkStatus(WPARAM kind, LPARAM value) {
    if (!WindowExists() || kind != kPercentKind) return 0;
    if (value > 100) return 0;
    const int percent = static_cast<int>(value);
    busy_ = 1;
    ::SendDlgItemMessage(m_hWnd, IDC_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
    if (!connectOnly_) {
        // Multiplied as long long: in 32-bit arithmetic a job above about 21 MB would overflow at
        // 100 percent before the division.
        const int done = static_cast<int>(static_cast<long long>(jobSize_) * percent / 100);
        CString line;
        line.Format("%d%% (%d of %d)", percent, done, jobSize_);
        setText(IDC_TRANSFER, line);
        long long elapsed = static_cast<long long>(senddlg::now() - startTime_);
        // The clock counts whole seconds, so a report within the first second can give 0, and a
        // clock set back gives less; 1 keeps the division valid.
        if (elapsed <= 0) elapsed = 1;
        float rate = static_cast<float>(percent == 100 ? jobSize_ : done) / static_cast<float>(elapsed);
        line.Format("%.2f bytes/sec", rate);
        setText(IDC_SPEED, line);
        // A rate near zero is replaced for the estimate only, not for the speed shown. At 0
        // percent of 1000 bytes the estimate divides 1000 by 0.1, giving 10000 seconds, or
        // 02:46:40.
        float estimateRate = rate > -0.01f && rate < 0.01f ? 0.1f : rate;
        long long left = 0;
        if (percent < 100)
            left = static_cast<long long>(static_cast<float>((100 - percent) * static_cast<long long>(jobSize_) / 100) /
                                          estimateRate);
        line.Format("%02d:%02d:%02d", static_cast<int>(left / 3600), static_cast<int>((left % 3600) / 60),
                    static_cast<int>(left % 60));
        setText(IDC_TIME_LEFT, line);
    }
    if (percent == 100) {
        // The job is complete. The download worker is still inside the link's
        // transfer call: the line is restored once it has returned (10053).
        ShowStatus(senddlg::text(IDS_DONE));
        // ConnectSequence may have moved to the other port, so the port that worked is written
        // back to where settingsTarget_ points.
        if (settingsTarget_ != nullptr) *settingsTarget_ = port_.load();
        StopWatchdog();
        EnableOkButton(TRUE);
        EnableCancelButton(FALSE);
    }
    return 0;
}

BOOL CDownloadDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (!WindowExists()) return TRUE;
    switch (LOWORD(wParam)) {
        case kConnected:
            // The memory-card jobs also post this command through ConnectSequence but run their
            // own transfer, so only a download job continues here.
            if (jobKind_ != kDownloadJob) break;
            EnableOkButton(FALSE);
            EnableCancelButton(TRUE);
            if (connectOnly_) {
                ShowStatus(senddlg::text(IDS_NOTHING_TO_DOWNLOAD));
            } else if (!downloading_) {
                startTime_ = senddlg::now();
                ShowStatus(senddlg::text(IDS_STARTING_DOWNLOAD));
                joinThread(downloadThread_);
                // The worker gets its own shared hold on the bytes and its own size. A SetJob
                // during the transfer replaces jobBuffer_ and jobSize_ without freeing what is
                // being sent.
                transferData_ = jobBuffer_;
                transferSize_ = jobSize_;
                // Set before the thread starts, since the worker clears it when done; set
                // afterwards, it could overwrite that and block later downloads.
                downloading_ = true;
                startThread(downloadThread_, &CDownloadDlg::DownloadWorker);
            }
            break;
        case kConnectionFailed:
            EnableOkButton(FALSE);
            EnableCancelButton(TRUE);
            break;
        case kDownloadEnded:
            // The worker posts this command as its last step, so the join is short. The bytes are
            // released and the line is closed only after the transfer call has returned.
            joinThread(downloadThread_);
            transferData_.reset();
            RestoreLine();
            if (WindowExists()) {
                EnableOkButton(TRUE);
                EnableCancelButton(FALSE);
            }
            break;
        default: break;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDownloadDlg::OnCancel() {
    ::BreakComm();
    senddlg::pause(50);
    CDialog::OnCancel();
}

LRESULT CDownloadDlg::OnWatchdogTimer(WPARAM id, LPARAM lParam) {
    if (id == kWatchdogTimer && busy_ == 0) {
        StopWatchdog();
        ShowStatus(senddlg::text(IDS_DOWNLOAD_ERROR));
        ::BreakComm();
        RestoreLine();
    }
    return Default();
}

LRESULT CDownloadDlg::OnRunCall(WPARAM wParam, LPARAM lParam) { return senddlg::runPassedCall(wParam, lParam); }
