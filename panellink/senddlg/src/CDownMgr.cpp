// The transfer manager's jobs. Every member runs on the host's window thread;
// a download goes on in the transfer window's worker threads after Download
// returned, the card jobs and the delete run to their end here.
#include "senddlg/CDownMgr.h"

#include <chrono>

#include "SendDlgState.h"
#include "panellink/EthPanLink.h"
#include "senddlg/resource.h"
#include "senddlg/CCommDlg.h"
#include "win32/file.h"
#include "win32/handle.h"
#include "win32ui/messages.h"

namespace {

constexpr int kCardJobSize = 65536;
constexpr BYTE kFileArea = 9;
constexpr BYTE kFileType = 6;
// How long the destructor waits for a transfer to end before it breaks it.
constexpr auto kDestructorPatience = std::chrono::seconds(30);

// Handles the messages waiting for the host's window thread.
void handleWaitingMessages() {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

}  // namespace

CDownMgr::CDownMgr() {
    senddlg::routeLinkMessagesToWindows();
    if (!ReadParameters()) setDefaultLine();
}

CDownMgr::~CDownMgr() {
    // The messages that end a transfer come to this thread's windows, so they
    // are handled while waiting; a transfer that does not end is broken.
    const auto giveUp = std::chrono::steady_clock::now() + kDestructorPatience;
    while (IsUsed() == 1) {
        if (std::chrono::steady_clock::now() >= giveUp) {
            if (m_window.WindowExists()) m_window.ShowWindow(SW_HIDE);
            BreakComm();
            break;
        }
        handleWaitingMessages();
        senddlg::pause(100);
    }
    m_window.JoinWorkers();
    std::vector<BYTE>().swap(m_fileBuffer);
    SaveParameters();
}

void CDownMgr::Init() {
    std::vector<BYTE>().swap(m_fileBuffer);
    if (!ReadParameters()) setDefaultLine();
    if (!m_window.WindowExists() && !m_window.CreateHidden())
        DisplayMsg(senddlg::text(IDS_CANNOT_CREATE_WINDOW));
}

void CDownMgr::ChangeParams() {
    CCommDlg dialog(m_ethernet, m_ip, m_useUsb, m_usbDisk);
    dialog.m_port = m_port;
    dialog.m_parity = m_parity;
    dialog.m_baud = m_baud;
    dialog.m_stop = m_stop;
    dialog.m_data = m_data;
    if (dialog.DoModal() != IDOK) return;
    m_ethernet = dialog.m_ethernet;
    m_useUsb = dialog.m_useUsb;
    m_usbDisk = dialog.m_usbDisk;
    std::copy(dialog.m_ip, dialog.m_ip + 4, m_ip);
    senddlg::useRoute(m_ethernet != 0, m_ip);
    m_port = dialog.m_port;
    m_parity = dialog.m_parity;
    m_baud = dialog.m_baud;
    m_stop = dialog.m_stop;
    m_data = dialog.m_data;
    SaveParameters();
}

void CDownMgr::giveJob(const BYTE* data, int size) {
    m_window.SetJob(data, size, 0, 0, m_port, m_parity, m_baud, m_stop, m_data);
    m_window.SetSettingsTarget(&m_port);
}

void CDownMgr::Download(CString path, int kind, int subtype) {
    if (IsUsed() == 1) return;
    HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DisplayMsg(senddlg::text(IDS_CANNOT_OPEN_FILE));
        return;
    }
    DWORD size = GetFileSize(file, nullptr);
    std::vector<BYTE>().swap(m_fileBuffer);
    try {
        m_fileBuffer.resize(size);
    } catch (const std::bad_alloc&) {
        CloseHandle(file);
        DisplayMsg(senddlg::text(IDS_ALLOCATION_ERROR));
        return;
    }
    DWORD read = 0;
    ReadFile(file, m_fileBuffer.data(), size, &read, nullptr);
    CloseHandle(file);
    m_window.ShowWindow(SW_SHOW);
    m_window.SetJob(m_fileBuffer.data(), static_cast<int>(size), kind, subtype, m_port, m_parity, m_baud, m_stop,
                    m_data);
    m_window.SetSettingsTarget(&m_port);
    senddlg::pause(100);
    m_window.StartDownloadJob();
}

int CDownMgr::UploadSSFDCFileProps(CString fileName) {
    if (IsUsed() == 1) return 0;
    CString path = GetAppPath() + fileName;
    m_window.ShowStatus(senddlg::text(IDS_CHECKING_FILES));
    m_window.ShowWindow(SW_SHOW);
    giveJob(nullptr, kCardJobSize);
    int result = 0;
    if (m_window.RunFileListJob() != 0) {
        senddlg::pause(100);
        // The listing replaces the file whole: a failed write keeps the earlier one.
        if (BYTE* listing = m_window.JobBuffer()) {
            result = win32::replaceFileContents(path.GetString(), {reinterpret_cast<const char*>(listing), static_cast<std::size_t>(kCardJobSize)})
                         ? 1
                         : 0;
            if (result == 0) DisplayMsg(senddlg::text(IDS_CANNOT_OPEN_FILE));
        }
        m_window.FreeJobBuffer();
    }
    senddlg::pause(200);
    m_window.ShowWindow(SW_HIDE);
    senddlg::pause(100);
    return result;
}

int CDownMgr::UploadSSFDCProps(sSSFDCPROPERTY* props) {
    if (IsUsed() == 1) return 0;
    m_window.ShowWindow(SW_SHOW);
    m_window.ShowStatus(senddlg::text(IDS_CARD_PROPERTIES));
    giveJob(nullptr, kCardJobSize);
    int result = m_window.RunPropertyJob(props);
    senddlg::pause(100);
    m_window.ShowWindow(SW_HIDE);
    senddlg::pause(100);
    return result;
}

void CDownMgr::DeleteFileOnSSFDC(int kind, int subtype) {
    if (IsUsed() == 1) return;
    m_window.ShowWindow(SW_SHOW);
    m_window.ShowStatus(senddlg::formatText(IDS_DELETING_FILE, kind, subtype));
    giveJob(nullptr, kCardJobSize);
    m_window.SetConnectOnly(TRUE);
    if (m_window.ConnectSequence()) {
        senddlg::pause(100);
        SetFontSubtype(static_cast<DWORD>(subtype));
        DeleteFileOnMirak(kFileArea, kFileType, static_cast<BYTE>(kind));
        senddlg::pause(100);
        SetFontSubtype(0);
        senddlg::pause(100);
        m_window.RestoreLine();
        senddlg::pause(100);
    } else {
        DisplayMsg(senddlg::text(IDS_CANNOT_ESTABLISH));
    }
    // The commands the connection posted are handled now, as this job's,
    // not once a later download has started.
    m_window.HandlePendingCommands();
    senddlg::pause(200);
    m_window.ShowWindow(SW_HIDE);
    senddlg::pause(100);
}

void CDownMgr::BreakComm() {
    giveJob(nullptr, 0);
    ::BreakComm();
    senddlg::pause(100);
    m_window.RestoreLine();
}

int CDownMgr::IsUsed() {
    if (m_window.WindowExists() && m_window.IsWindowVisible()) return 1;
    return m_window.IsBusy() ? 1 : 0;
}

void CDownMgr::DisplayMsg(CString text) { senddlg::showMessage(text, MB_OK); }
