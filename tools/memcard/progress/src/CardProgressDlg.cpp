/*
 * Turns CPM_ messages into changes of the dialog's controls. WindowProc offers each message to
 * handleProgressMessage first, and what that does not know goes on to CDialog. Once the window is
 * up, OnInitDialog publishes its handle and releases the shared lock. Position, range and size are
 * refused until CPM_ENABLEPROGRESS allows them.
 */
#include "CardProgressDlg.h"

#include "memcard/CardProgress.h"
#include "memcard/MirSSFDCDevice.h"
#include "cardprogress/resource.h"
#include "win32ui/controls.h"

CCardProgressDlg::CCardProgressDlg(CWnd* parent) : CDialog(IDD_CARD_PROGRESS, parent) {}

BOOL CCardProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The handle is set before the lock is released, so a thread that gets the lock already finds
    // the window.
    memcard::setProgressWindow(m_hWnd);
    if (CThreadSync* lock = CMirSSFDCDevice::getSyncObject()) lock->Release();
    m_updatesAllowed = false;
    return TRUE;
}

void CCardProgressDlg::DoDataExchange(CDataExchange* exchange) {
    DDX_Control(exchange, IDC_CARD_PROGRESS, m_progress);
    DDX_Text(exchange, IDC_CARD_SIZE, m_programSize);
    DDX_Text(exchange, IDC_CARD_MESSAGE, m_lastMessage);
    DDX_Text(exchange, IDC_CARD_MODE, m_transferMode);
}

void CCardProgressDlg::OnOK() {
    // The lock is released and the started flag cleared before the dialog ends, so no one is left
    // waiting on a window that is going away.
    if (CThreadSync* lock = CMirSSFDCDevice::getSyncObject()) lock->Release();
    memcard::setProgressThreadStarted(false);
    EndDialog(IDOK);
}

void CCardProgressDlg::showControl(int id, bool show) {
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CCardProgressDlg::enableControl(int id, bool enable) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
}

bool CCardProgressDlg::handleProgressMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (message) {
    case CPM_ENABLEFINISH: enableControl(IDC_CARD_FINISHED, wParam != 0); return true;
    case CPM_ENABLESIZE: enableControl(IDC_CARD_SIZE, wParam != 0); return true;
    case CPM_ENABLEMESSAGE: enableControl(IDC_CARD_MESSAGE, wParam != 0); return true;
    case CPM_ENABLEMODE: enableControl(IDC_CARD_MODE, wParam != 0); return true;
    case CPM_SHOWFINISH: showControl(IDC_CARD_FINISHED, wParam != 0); return true;
    case CPM_HIDEMARK: showControl(IDC_CARD_MARK, false); return true;
    case CPM_ENABLEPROGRESS: m_updatesAllowed = wParam != 0; return true;
    case CPM_SHOWSIZE:
        for (int id : {IDC_CARD_SIZE, IDC_CARD_SIZE_LABEL, IDC_CARD_BYTES_LABEL}) showControl(id, wParam != 0);
        return true;
    case CPM_SETPOS:
    case CPM_SETRANGE:
    case CPM_SETSIZE:
        // A refusal still counts as handled. The sender gets -1 instead of 0, and neither the bar
        // nor m_programSize changes.
        if (!m_updatesAllowed) {
            result = -1;
            return true;
        }
        // The value travels in lParam for all three messages, while PBM_SETPOS wants it in wParam.
        if (message == CPM_SETPOS)
            m_progress.SendMessage(PBM_SETPOS, WPARAM(lParam));
        else if (message == CPM_SETRANGE)
            m_progress.SendMessage(PBM_SETRANGE32, 0, lParam);
        else {
            m_programSize = UINT(lParam);
            UpdateData(FALSE);
        }
        return true;
    case CPM_SETMESSAGE:
    case CPM_SETMODE:
        // The pointer is read during the call, so the CString must live until SendMessage returns.
        // Null leaves the text as it was.
        if (const auto* text = reinterpret_cast<const CString*>(lParam)) {
            (message == CPM_SETMESSAGE ? m_lastMessage : m_transferMode) = *text;
            // This rewrites all the exchanged fields, so the members must hold the current texts.
            UpdateData(FALSE);
        }
        return true;
    default: return false;
    }
}

LRESULT CCardProgressDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (handleProgressMessage(message, wParam, lParam, result)) return result;
    return CDialog::WindowProc(message, wParam, lParam);
}
