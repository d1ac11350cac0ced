/*
 * Drives the loader window as a state machine: enterStep shows a step's controls and starts its
 * work, and buttons, posted messages and timers choose the next step. Connecting and downloading
 * each run on a thread of their own, which calls the link through m_link and posts its outcome to
 * the window. The handlers of those posts check m_step before they change the step. The connect
 * worker writes m_settings and the identification without a lock, so the window thread joins it
 * before it uses them or the link.
 */
#include "LoaderDlg.h"

#include <chrono>

#include "BootFiles.h"
#include "SettingsDlg.h"
#include "afxui/CFileDialog.h"
#include "loader/LoaderLock.h"
#include "panellink/LinkMessages.h"
#include "mirloader/resource.h"
#include "win32/messagebox.h"
#include "win32/path.h"
#include "win32/thread.h"
#include "win32/time.h"
#include "win32ui/controls.h"

namespace {

constexpr LONG kRetries = 3;
constexpr DWORD kRequestTimeoutMs = 200;
constexpr auto kConnectPatience = std::chrono::seconds(20);
constexpr UINT WM_HELP_REQUEST = 0x0053;  // WM_HELP: the caption's help button

// showControls hides each of these that a step does not name. The step text and the Settings
// button are not in the list, so they keep their state from step to step.
const int kAllControls[] = {IDC_STEP_INFO, IDC_BOOT_FILES, IDC_SEARCH, IDC_PROGRESS, IDC_PROGRESS_TEXT,
                            IDOK,          IDCANCEL,       IDC_CLOSE,  IDC_START};

}  // namespace

BEGIN_MESSAGE_MAP(CLoaderDlg, CDialog)
    ON_BN_CLICKED(IDC_CLOSE, OnClose)
    ON_BN_CLICKED(IDC_START, OnStart)
    ON_BN_CLICKED(IDC_SETTINGS, OnSettings)
    ON_BN_CLICKED(IDC_SEARCH, OnSearch)
    ON_CBN_SELCHANGE(IDC_BOOT_FILES, OnSelectFile)
    ON_COMMAND(kConnected, OnConnected)
    ON_COMMAND(kNotConnected, OnNotConnected)
    ON_MESSAGE(WM_LOADER_ATTEMPT, OnAttempt)
    ON_MESSAGE(WM_LOADER_DOWNLOADED, OnDownloaded)
    ON_MESSAGE(panellink::kLinkStatusMessage, OnLinkStatus)
    ON_MESSAGE(WM_TIMER, OnTimer)
    ON_MESSAGE(WM_HELP_REQUEST, OnHelp)
END_MESSAGE_MAP()

CLoaderDlg::CLoaderDlg(const LoaderOptions& options, const PanelLinkCalls& link)
    : CDialog(IDD_MIRLOADER, nullptr), m_options(options), m_link(link) {}

// Destroying a std::thread that is still joinable ends the program, so both workers are joined
// before the members go.
CLoaderDlg::~CLoaderDlg() { stopWorkers(); }

CString CLoaderDlg::text(UINT id) const {
    char buffer[2048] = {};
    AfxLoadString(id, buffer, sizeof buffer);
    return buffer;
}

BOOL CLoaderDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_files.SubclassDlgItem(IDC_BOOT_FILES, this);
    RouteLinkMessagesToWindows();
    if (CWnd* settings = GetDlgItem(IDC_SETTINGS)) settings->ShowWindow(m_options.anyGiven() ? SW_HIDE : SW_SHOW);
    for (const UINT problem : ReadLoaderRegistry(m_options))
        ::MessageBox(m_hWnd, text(problem).GetString(), "MirLoader", MB_OK | MB_ICONWARNING);
    // Comes after the registry was read, so the connect worker finds the port and baud code
    // already filled in.
    enterStep(1);
    // A request left from before this window opened is not for it.
    loader::TakeLoaderRaiseRequest();
    SetTimer(m_hWnd, kRaiseTimer, kRaisePeriodMs, nullptr);
    return TRUE;
}

// --- steps --------------------------------------------------------------------------

void CLoaderDlg::showControls(std::initializer_list<int> visible) {
    for (const int id : kAllControls) {
        const bool shown = std::find(visible.begin(), visible.end(), id) != visible.end();
        if (CWnd* control = GetDlgItem(id)) control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    }
}

void CLoaderDlg::enterStep(int step) {
    m_step = step;
    CString message;
    CWnd* ok = GetDlgItem(IDOK);
    CWnd* settings = GetDlgItem(IDC_SETTINGS);
    switch (step) {
    case 1:
        message = text(IDS_STEP1);
        showControls({IDOK, IDCANCEL});
        if (ok) ok->EnableWindow(TRUE);
        if (settings) settings->EnableWindow(TRUE);
        break;
    case 2:
        message = text(IDS_STEP2);
        showControls({IDOK, IDCANCEL, IDC_STEP_INFO});
        if (ok) ok->EnableWindow(FALSE);
        SetDlgItemText(IDC_STEP_INFO, "");
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
        startConnectWorker();
        break;
    case 3:
        message.Format(text(IDS_STEP3).GetString(), BaudName(m_settings & 0x0F));
        showControls({IDOK, IDCANCEL, IDC_STEP_INFO, IDC_BOOT_FILES, IDC_SEARCH});
        if (ok) ok->EnableWindow(TRUE);
        // From here the button stays off until step 1 enables it again.
        if (settings) settings->EnableWindow(FALSE);
        SetDlgItemText(IDC_STEP_INFO, text(IDS_CHOOSE_BOOT).GetString());
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        fillFileList();
        break;
    case 4:
        message = text(IDS_STEP4);
        showControls({IDC_CLOSE, IDC_START});
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        break;
    case 5:
        message.Format(text(IDS_STEP5).GetString(), BaudName(m_settings & 0x0F));
        showControls({IDOK, IDCANCEL, IDC_PROGRESS, IDC_PROGRESS_TEXT});
        if (ok) ok->EnableWindow(FALSE);
        break;
    case 6:
        message = text(IDS_STEP6);
        showControls({IDC_CLOSE});
        break;
    default: break;
    }
    SetDlgItemText(IDC_STEP_TEXT, message.GetString());
    // Started last, after the step text is set: when the watchdog timer cannot be made,
    // startDownloadWorker itself goes back to step 1, and setting the text afterwards would put
    // step 5's words over step 1's.
    if (step == 5) startDownloadWorker();
}

// --- buttons ------------------------------------------------------------------------

void CLoaderDlg::OnOK() {
    switch (m_step) {
    case 1: enterStep(2); return;
    case 2: return;
    case 3:
        // The image must be in m_image before step 5 begins, since entering that step starts the
        // download from it.
        if (loadSelectedFile()) enterStep(5);
        else ::MessageBox(m_hWnd, text(IDS_FILE_NOT_OK).GetString(), "MirLoader", MB_OK | MB_ICONWARNING);
        return;
    default:
        stopWorkers();
        resetLink();
        EndDialog(IDOK);
    }
}

void CLoaderDlg::OnCancel() {
    stopWorkers();
    resetLink();
    // Cancelling a download goes back to step 1 with the window still open; in the other steps
    // Cancel ends the dialog.
    if (m_step == 5) {
        Sleep(30);
        enterStep(1);
        return;
    }
    EndDialog(IDCANCEL);
}

// Does no resetLink: the Close button shows only in steps 4 and 6. Each way into step 4 has
// already reset the link, and step 6 follows a transfer that reported 0.
void CLoaderDlg::OnClose() {
    stopWorkers();
    EndDialog(IDOK);
}

void CLoaderDlg::OnStart() { enterStep(1); }

void CLoaderDlg::OnSettings() {
    CSettingsDlg settings(m_options, this);
    settings.DoModal();
}

LRESULT CLoaderDlg::OnHelp(WPARAM, LPARAM) {
    CLoaderHelpDlg help(this);
    help.DoModal();
    return TRUE;
}

// The list holds names from the firmware folder, so picking one undoes a folder chosen earlier
// through Search.
void CLoaderDlg::OnSelectFile() { m_selectedFolder = m_options.firmwareFolder; }

void CLoaderDlg::OnSearch() {
    CString selected;
    GetDlgItemText(IDC_BOOT_FILES, selected);
    std::string start = m_selectedFolder + (selected.IsEmpty() ? std::string("*.bin") : std::string(selected.GetString()));
    if (start == ".") start = "/*.bin";
    CFileDialog open(TRUE, "bin", start.c_str(), OFN_HIDEREADONLY, text(IDS_FILE_FILTER).GetString(), this);
    if (open.DoModal() != IDOK) return;
    const std::string chosen = open.GetPathName().GetString();
    m_selectedFolder = win32::folderOf(chosen);
    // loadSelectedFile joins folder and name with nothing between them, so a folder that is not
    // empty has to end in a separator.
    if (!m_selectedFolder.empty()) m_selectedFolder += "/";
    SetDlgItemText(IDC_BOOT_FILES, win32::fileNameOf(chosen).c_str());
}

// --- the boot file -------------------------------------------------------------------

void CLoaderDlg::fillFileList() {
    m_files.ResetContent();
    const std::vector<std::string> names = ListBootFiles(m_options.firmwareFolder, m_identification[3]);
    for (const std::string& name : names) m_files.AddString(name.substr(0, 20).c_str());
    // The names arrive sorted, so this preselects the one that sorts last.
    if (!names.empty()) m_files.SetCurSel(int(names.size()) - 1);
    m_selectedFolder = m_options.firmwareFolder;
}

bool CLoaderDlg::loadSelectedFile() {
    CString name;
    GetDlgItemText(IDC_BOOT_FILES, name);
    // Cleared before any check, so a failed load leaves no image of an earlier file behind.
    m_image.clear();
    if (name.IsEmpty()) return false;
    auto image = LoadBootImage(m_selectedFolder + name.GetString(), m_older);
    if (!image) return false;
    m_image = std::move(*image);
    return true;
}

// --- connecting ----------------------------------------------------------------------

void CLoaderDlg::startConnectWorker() {
    stopWorkers();
    // stopWorkers has just set this flag, so it must be cleared after that call and before the
    // thread starts, or the new worker would end at once.
    m_stopConnect = false;
    m_connect = std::thread([this] { connectWorker(); });
}

// Makes one try and reports the running count whether or not the panel answered. The answer goes
// to m_found, and connectWorker copies it to m_identification only after its last check, so a
// failed try cannot spoil the accepted identification.
bool CLoaderDlg::identify(int& attempts) {
    const bool found = linkDone(m_link.GetSystemIdentificationQuickly(m_found));
    ++attempts;
    ::PostMessage(m_hWnd, WM_LOADER_ATTEMPT, WPARAM(attempts), 0);
    return found;
}

// Searches for the panel starting with baud code 6, then raises the code one at a time up to the
// wanted one, and at last reopens the port with the highest code that got an answer. With 8
// wanted, if codes 6 and 7 answer and 8 does not, best is 7 and the link ends up there.
void CLoaderDlg::connectWorker() {
    const HWND window = m_hWnd;
    const auto start = std::chrono::steady_clock::now();
    const DWORD port = DWORD(m_options.portIndex < 0 ? 1 : m_options.portIndex);
    // ReadLoaderRegistry does not clamp, so a stored value can be out of range here: port -1
    // becomes 1, and baud code 5 or 11 becomes 6.
    const int wanted = m_options.baudIndex < 6 || m_options.baudIndex > 10 ? 6 : m_options.baudIndex;
    setBaudBits(6);
    if (m_link.StartComm(port, kRetries, kRequestTimeoutMs, window, &m_settings) != 0) {
        Sleep(50);
        m_link.EndComm();
        return;
    }
    int attempts = 0;
    int best = 0;
    bool found = false;
    while (!m_stopConnect) {
        found = identify(attempts);
        if (found) best = m_settings & 0x0F;
        // The time is looked at only after a try, so there is at least one unless a stop comes
        // first, and the last one may run past the 20 seconds.
        if (found || std::chrono::steady_clock::now() - start >= kConnectPatience) break;
    }
    while (found && !m_stopConnect && (m_settings & 0x0F) < wanted) {
        setBaudBits((m_settings & 0x0F) + 1);
        m_link.SetProtocolParameters(0, &m_settings, kRetries, kRequestTimeoutMs, 0);
        m_link.EndComm();
        if (m_link.StartComm(port, kRetries, kRequestTimeoutMs, window, &m_settings) == 0 && identify(attempts))
            best = m_settings & 0x0F;
    }
    // A stopped worker closes the port and posts nothing: stopWorkers is waiting to join it, and
    // its caller decides what comes next.
    if (m_stopConnect) {
        m_link.EndComm();
        return;
    }
    // best is still 0 when the panel never answered.
    if (best < 1 || best > 9) {
        m_link.EndComm();
        ::PostMessage(window, WM_COMMAND, kNotConnected, 0);
        return;
    }
    setBaudBits(best);
    m_link.SetProtocolParameters(0, &m_settings, kRetries, kRequestTimeoutMs, 0);
    m_link.EndComm();
    if (m_link.StartComm(port, kRetries, kRequestTimeoutMs, window, &m_settings) != 0) {
        m_link.EndComm();
        ::PostMessage(window, WM_COMMAND, kNotConnected, 0);
        return;
    }
    if (!identify(attempts)) {
        ::PostMessage(window, WM_COMMAND, kNotConnected, 0);
        return;
    }
    // These are written before the post, and OnConnected joins this thread before step 3 reads
    // them. The port stays open on this path, because the download uses it without another
    // StartComm.
    std::copy(std::begin(m_found), std::end(m_found), std::begin(m_identification));
    m_older = IsOlderPanel(m_identification);
    ::PostMessage(window, WM_COMMAND, kConnected, 0);
}

LRESULT CLoaderDlg::OnAttempt(WPARAM attempts, LPARAM) {
    CString counter;
    counter.Format(text(IDS_ATTEMPTS).GetString(), int(attempts));
    if (m_step == 2) SetDlgItemText(IDC_STEP_INFO, counter.GetString());
    return 0;
}

void CLoaderDlg::OnConnected() {
    if (m_step != 2) return;
    KillTimer(m_hWnd, kWatchdogTimer);
    if (m_connect.joinable()) m_connect.join();
    enterStep(3);
}

void CLoaderDlg::OnNotConnected() {
    if (m_step != 2) return;
    KillTimer(m_hWnd, kWatchdogTimer);
    if (m_connect.joinable()) m_connect.join();
    resetLink();
    enterStep(4);
}

// --- downloading ---------------------------------------------------------------------

void CLoaderDlg::startDownloadWorker() {
    SendDlgItemMessage(IDC_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    SendDlgItemMessage(IDC_PROGRESS, PBM_SETPOS, 0, 0);
    SetDlgItemText(IDC_PROGRESS_TEXT, "");
    m_progressSeen = false;
    m_firstPeriod = true;
    // The timer comes before the thread, so when it fails there is no download to stop.
    if (SetTimer(m_hWnd, kWatchdogTimer, kWatchdogPeriodMs, nullptr) == 0) {
        ::MessageBox(m_hWnd, text(IDS_RUNTIME_ERROR).GetString(), "MirLoader", MB_OK | MB_ICONERROR);
        enterStep(1);
        return;
    }
    const HWND window = m_hWnd;
    const BYTE area = m_older ? 10 : 9;
    const BYTE subarea = m_older ? 2 : 6;
    m_link.SetFontSubtype(m_older ? 0 : 1);
    // The worker reads m_image in place, without a copy, so the vector must not change until this
    // thread is joined.
    m_download = std::thread([this, window, area, subarea] {
        const DWORD size = DWORD(m_image.size());
        const DWORD result = m_link.BankTransferAll(67, m_image.data(), area, subarea, 4, 0, size, size, 0x8000, 1024, 1);
        ::PostMessage(window, WM_LOADER_DOWNLOADED, WPARAM(result), 0);
    });
}

LRESULT CLoaderDlg::OnLinkStatus(WPARAM kind, LPARAM value) {
    // Any link message counts as a sign of life for the watchdog, even one that the next line then
    // ignores.
    m_progressSeen = true;
    if (kind != panellink::kProgressPercentKind || value < 0 || value > 100 || m_step != 5) return 0;
    SendDlgItemMessage(IDC_PROGRESS, PBM_SETPOS, WPARAM(value), 0);
    const long size = long(m_image.size());
    CString progress;
    // Multiplying before dividing keeps the whole-number result close: 33 % of 1000 bytes shows
    // 330, where dividing first would give 0.
    progress.Format(text(IDS_PROGRESS).GetString(), long(value), long(value) * size / 100, size);
    SetDlgItemText(IDC_PROGRESS_TEXT, progress.GetString());
    return 0;
}

// The download is done only when the link says so, not when the progress
// reached 100 %.
LRESULT CLoaderDlg::OnDownloaded(WPARAM result, LPARAM) {
    if (m_download.joinable()) m_download.join();
    if (m_step != 5) return 0;
    KillTimer(m_hWnd, kWatchdogTimer);
    if (result == 0) {
        enterStep(6);
    } else {
        resetLink();
        enterStep(4);
    }
    return 0;
}

LRESULT CLoaderDlg::OnTimer(WPARAM id, LPARAM) {
    if (id == kRaiseTimer) {
        // The editor's firmware rescue found this window already open.
        if (loader::TakeLoaderRaiseRequest()) {
            ::ShowWindow(m_hWnd, SW_RESTORE);
            ::BringWindowToTop(m_hWnd);
            ::SetForegroundWindow(m_hWnd);
        }
        return 0;
    }
    if (id != kWatchdogTimer) return 0;
    // OnCancel leaves the watchdog running when it breaks off a download, so the first tick
    // outside step 5 removes it.
    if (m_step != 5) {
        KillTimer(m_hWnd, kWatchdogTimer);
        return 0;
    }
    // The first period is a grace period. If the link sends nothing at all, the tick at 10 seconds
    // only clears m_firstPeriod, and the one at 20 seconds gives up.
    const bool quiet = !m_firstPeriod && !m_progressSeen;
    m_firstPeriod = false;
    m_progressSeen = false;
    if (!quiet) return 0;
    KillTimer(m_hWnd, kWatchdogTimer);
    // The broken-off download still posts its result, but that message is handled only after this
    // method returns, finds step 4 and changes nothing.
    stopWorkers();
    resetLink();
    enterStep(4);
    return 0;
}

// --- the link ------------------------------------------------------------------------

void CLoaderDlg::stopWorkers() {
    // The connect worker sees this flag only between its link calls, so the join can wait for the
    // one under way; a download is ended through BreakComm instead. Calling this twice does no
    // harm, as a joined thread is no longer joinable.
    m_stopConnect = true;
    if (m_download.joinable()) {
        m_link.BreakComm();
        m_download.join();
    }
    if (m_connect.joinable()) m_connect.join();
}

// Call it only with the workers joined, since it uses the port and m_settings itself. It opens the
// port with the current code, then sets code 6, the one connectWorker starts its search with. The
// results are not checked, so the steps run through even when the port does not open.
void CLoaderDlg::resetLink() {
    const DWORD port = DWORD(m_options.portIndex < 0 ? 1 : m_options.portIndex);
    Sleep(50);
    m_link.StartComm(port, kRetries, kRequestTimeoutMs, m_hWnd, &m_settings);
    Sleep(50);
    setBaudBits(6);
    m_link.SetProtocolParameters(0, &m_settings, kRetries, kRequestTimeoutMs, 0);
    m_link.EndComm();
}
