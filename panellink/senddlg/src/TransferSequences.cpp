// The transfer window's sequences: the job, the connection (serial port
// search at 9600 baud and the speed change, or the panel's mode on
// Ethernet), the download worker, the restore step that puts the panel's
// line back to 9600 baud, and the two memory-card jobs. The pauses give the
// panel time to change its line settings.
#include <cstring>

#include "SendDlgState.h"
#include "WindowThread.h"
#include "panellink/EthPanLink.h"
#include "senddlg/resource.h"
#include "senddlg/CDownloadDlg.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace {

constexpr BYTE kBaud9600 = 6;
constexpr LONG kRetries = 5;
constexpr DWORD kRequestTimeout = 1200;
constexpr std::time_t kIdentificationSeconds = 4;
constexpr int kModeSwitchAttempts = 5;
constexpr DWORD kCardJobSize = 65536;

// Ports count from 0 and are shown as port + 1. Only the first two are exchanged: 0 gives 1 and 1
// gives 0, while 3 stays 3, so trying the other port then repeats the same one.
int swappedPort(int port) { return port == 0 ? 1 : port == 1 ? 0 : port; }

BOOL answered() {
    BYTE identification[65] = {};
    return (GetSystemIdentification(identification) & 0xFFFF) == 0;
}

}  // namespace

// The line settings are packed into one byte: baud index in bits 0 to 3, data in bit 4, parity in
// bits 5 and 6, stop in bit 7. Baud 8, data 1, parity 0 and stop 1 give 0x98. With a null data
// pointer the buffer is zero-filled, ready for an upload to write into.
void CDownloadDlg::SetJob(const BYTE* data, int size, int kind, int subtype, int port, int parity, int baud,
                          int stop, int dataBits) {
    kind_ = kind;
    subtype_ = subtype;
    ClearTexts();
    FreeJobBuffer();
    if (size > 0) {
        try {
            jobBuffer_ = std::make_shared<std::vector<BYTE>>(static_cast<std::size_t>(size), 0);
            if (data != nullptr) std::memcpy(jobBuffer_->data(), data, static_cast<std::size_t>(size));
        } catch (const std::bad_alloc&) {
            // The job then has no buffer although jobSize_ is still set: DownloadWorker passes a
            // size of 0 and RunFileListJob returns 0 at once.
            FreeJobBuffer();
        }
    }
    port_ = port;
    jobSize_ = size;
    settings_ = static_cast<BYTE>((baud & 15) | ((dataBits & 1) << 4) | ((parity & 3) << 5) | ((stop & 1) << 7));
}

void CDownloadDlg::setBaudIndex(BYTE index) { settings_ = static_cast<BYTE>((settings_.load() & 0xF0) | index); }

void CDownloadDlg::postCommand(UINT id) {
    if (WindowExists()) ::PostMessage(m_hWnd, WM_COMMAND, id, 0);
}

void CDownloadDlg::joinThread(std::thread& thread) {
    if (!thread.joinable()) return;
    // A thread cannot join itself, as std::thread::join would throw; detached, it simply runs to
    // its end.
    if (thread.get_id() == std::this_thread::get_id()) {
        thread.detach();
        return;
    }
    thread.join();
}

void CDownloadDlg::JoinWorkers() {
    // A worker may wait for this thread to handle a message it sent.
    while (runningWorkers_.load() > 0) {
        MSG message;
        while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessage(&message);
        }
        std::this_thread::yield();
    }
    joinThread(connectThread_);
    joinThread(downloadThread_);
}

// An earlier thread is joined first, because assigning to a std::thread that is still joinable
// ends the program. The counter rises before the new thread exists, so JoinWorkers cannot miss a
// worker that has only just been started.
void CDownloadDlg::startThread(std::thread& thread, void (CDownloadDlg::*entry)()) {
    joinThread(thread);
    ++runningWorkers_;
    thread = std::thread([this, entry] {
        (this->*entry)();
        --runningWorkers_;
    });
}

void CDownloadDlg::connectEntry() { ConnectSequence(); }

// Returns at once. When the connection stands, ConnectSequence posts kConnected, and OnCommand
// then starts DownloadWorker on the window's thread.
void CDownloadDlg::StartDownloadJob() {
    jobKind_ = kDownloadJob;
    busy_ = 1;
    connectOnly_ = 0;
    EnableOkButton(FALSE);
    EnableCancelButton(FALSE);
    startThread(connectThread_, &CDownloadDlg::connectEntry);
}

// Asks at least once, even if the time is already used up. The limit counts from the caller's
// start, so time spent opening the port is included.
BOOL CDownloadDlg::identifyUntil(std::time_t start) {
    for (;;) {
        if (answered()) return TRUE;
        if (std::time(nullptr) - start >= kIdentificationSeconds) return FALSE;
    }
}

int CDownloadDlg::EnsureConfigMode() {
    BYTE mode = 0xFF;
    if (EthGetMode(&mode) != 0) return 0;
    if (mode == 0) return 1;
    // Stays at No unless the message box returns another answer, so the panel's mode is changed
    // only after a Yes.
    int answer = IDNO;
    const CString question = senddlg::formatText(IDS_SWITCH_TO_CONFIGURATION, senddlg::ipAddressText().c_str());
    senddlg::onWindowThread(m_hWnd, [&] { answer = senddlg::showMessage(question, MB_YESNO); });
    if (answer != IDYES) return 0;
    for (int attempt = 0; attempt < kModeSwitchAttempts; ++attempt) {
        if (EthSetConfig() == 0) {
            senddlg::pause(500);
            return 1;
        }
        senddlg::pause(1000);
    }
    return 0;
}

// Returns 1 with the link ready and kConnected posted, or 0 with kConnectionFailed posted and
// busy_ cleared. After success RestoreLine must follow to close the line. Downloads run this on a
// worker, the memory-card jobs on their caller's thread.
int CDownloadDlg::ConnectSequence() {
    std::time_t start = std::time(nullptr);
    HWND window = WindowExists() ? m_hWnd : nullptr;
    if (senddlg::ethernetChosen()) {
        SetCommPortStatus(0);
        EthSetCommStatus(0);
        if (!EnsureConfigMode()) {
            busy_ = 0;
            postCommand(kConnectionFailed);
            return 0;
        }
        if (identifyUntil(start)) {
            ShowStatus(senddlg::formatText(IDS_CONNECTED_AT, senddlg::ipAddressText().c_str()));
            postCommand(kConnected);
            return 1;
        }
        ShowStatus(senddlg::text(IDS_RESET_PANEL));
        postCommand(kConnectionFailed);
        busy_ = 0;
        return 0;
    }

    BYTE wanted = settings_.load() & 0x0F;
    if (wanted < 6 || wanted > 10) wanted = kBaud9600;
    // openLine reads settings_ on each call, so this makes the port search run at 9600 while the
    // speed asked for waits in wanted.
    setBaudIndex(kBaud9600);
    busy_ = 1;
    int port = port_.load();
    if (port < 0) port = 1;
    auto openLine = [&] {
        BYTE line = settings_.load();
        return StartComm(static_cast<DWORD>(port), kRetries, kRequestTimeout, window, &line) == 0;
    };
    auto giveUp = [&] {
        AddDetails(senddlg::text(IDS_CANNOT_OPEN_PORTS));
        postCommand(kConnectionFailed);
        busy_ = 0;
        return 0;
    };
    auto tryOtherPort = [&] {
        port = swappedPort(port);
        AddDetails(senddlg::text(IDS_CHANGING_PORT));
        ShowStatus(senddlg::formatText(IDS_TRYING_PORT, port + 1));
        return openLine();
    };

    ShowStatus(senddlg::formatText(IDS_TRYING_PORT, port + 1));
    if (!openLine()) {
        senddlg::pause(100);
        EndComm();
        ShowStatus(senddlg::formatText(IDS_NO_SUCCESS_AT_PORT, port + 1));
        if (!tryOtherPort()) {
            senddlg::pause(100);
            EndComm();
            return giveUp();
        }
    }
    senddlg::pause(100);
    BOOL connected = identifyUntil(start);
    // The port opened but no panel answered. If the first port had failed to open, this goes back
    // to it: from port 0 the order is 0, 1, 0.
    if (!connected) {
        EndComm();
        if (!tryOtherPort()) {
            EndComm();
            return giveUp();
        }
        // The time starts again, or the seconds spent on the first port could leave this one a
        // single attempt.
        start = std::time(nullptr);
        senddlg::pause(100);
        connected = identifyUntil(start);
    }
    if (connected) {
        // Kept only once a panel has answered, since RestoreLine reopens this port and
        // OnLinkStatus reports it as the one that worked.
        port_ = port;
        AddDetails(senddlg::formatText(IDS_CHANGED_PORT, port + 1));
        AddDetails(senddlg::formatText(IDS_CONNECTED_AT, "9600"));
        AddDetails(senddlg::text(IDS_CHANGING_BAUD));
        // The speed change: the panel first, then the PC's side of the line.
        setBaudIndex(wanted);
        senddlg::pause(100);
        // With index 8 wanted, the byte goes from 0x96 back to 0x98. It is passed on while the
        // line is still open at 9600; closing first would leave no way to tell the panel.
        BYTE line = settings_.load();
        SetProtocolParameters(0, &line, kRetries, kRequestTimeout, 0);
        senddlg::pause(100);
        EndComm();
        senddlg::pause(100);
        connected = openLine();
        if (connected) {
            senddlg::pause(100);
            connected = answered();
        }
    }
    senddlg::pause(100);
    if (connected) {
        ShowStatus(senddlg::formatText(IDS_CONNECTED_AT, senddlg::baudName(settings_.load() & 0x0F)));
        postCommand(kConnected);
        return 1;
    }
    EndComm();
    ShowStatus(senddlg::text(IDS_RESET_PANEL));
    postCommand(kConnectionFailed);
    busy_ = 0;
    return 0;
}

void CDownloadDlg::DownloadWorker() {
    SetFontSubtype(static_cast<DWORD>(subtype_));
    busy_ = 1;
    StartWatchdog();
    ShowStatus(senddlg::text(IDS_DOWNLOADING));
    BYTE* data = transferData_ ? transferData_->data() : nullptr;
    const DWORD size = data != nullptr ? static_cast<DWORD>(transferSize_) : 0;
    BankTransferAll(0x43, data, 9, 6, static_cast<BYTE>(kind_), 0, size, size, 0x8000, 0x400, 1);
    downloading_ = false;
    // Normally OnCommand restores the line after joining this thread. Without a window nobody
    // would handle the command, so the worker does it itself.
    if (WindowExists()) postCommand(kDownloadEnded);
    else RestoreLine();
}

// Handles the commands ConnectSequence posted while jobKind_ still names the card job. Left in the
// queue, a kConnected could be handled after StartDownloadJob had changed jobKind_, and start a
// transfer too early.
void CDownloadDlg::HandlePendingCommands() {
    if (!WindowExists()) return;
    MSG message;
    while (::PeekMessage(&message, m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) ::DispatchMessage(&message);
}

// Closes the line, reopens it at the job's speed, announces 9600 and closes it again. The byte
// must be read for StartComm before setBaudIndex changes it, as the panel still listens at the old
// speed. Afterwards settings_ holds 9600, so the next job needs a new SetJob to run faster.
void CDownloadDlg::RestoreLine() {
    if (WindowExists()) ShowStatus(senddlg::text(IDS_RETURNING_PARAMETERS));
    senddlg::pause(50);
    EndComm();
    senddlg::pause(50);
    HWND window = WindowExists() ? m_hWnd : nullptr;
    BYTE line = settings_.load();
    StartComm(static_cast<DWORD>(port_.load()), kRetries, kRequestTimeout, window, &line);
    senddlg::pause(70);
    setBaudIndex(kBaud9600);
    line = settings_.load();
    if (senddlg::ethernetChosen())
        SetCommTransferWnd(window);
    else
        SetProtocolParameters(0, &line, kRetries, kRequestTimeout, static_cast<DWORD>(reinterpret_cast<uintptr_t>(window)));
    senddlg::pause(70);
    EndComm();
    senddlg::pause(70);
    busy_ = 0;
}

// Blocks its caller until the upload ends. SetJob must have provided a buffer first, as the file
// list is written into it.
int CDownloadDlg::RunFileListJob() {
    ClearTexts();
    jobKind_ = kFileListJob;
    busy_ = 1;
    if (JobBuffer() == nullptr) {
        busy_ = 0;
        return 0;
    }
    ShowStatus(senddlg::text(IDS_UPLOADING_FILE_PROPERTIES));
    // Keeps OnLinkStatus from showing transfer figures, which belong to downloads.
    connectOnly_ = 1;
    EnableOkButton(FALSE);
    EnableCancelButton(FALSE);
    int result = 0;
    if (ConnectSequence()) {
        // The smaller value keeps the upload within the buffer: a job of 4096 bytes asks for 4096,
        // one of 100000 for 65536.
        result = static_cast<int>(UploadSSFDCFileProperties(std::min<DWORD>(kCardJobSize, jobSize_), JobBuffer()));
        senddlg::pause(100);
        RestoreLine();
    } else {
        char address[260] = {};
        EthGetCurIPAddress(address);
        senddlg::showMessage(senddlg::formatText(IDS_UNABLE_TO_COMMUNICATE, address));
    }
    busy_ = 0;
    HandlePendingCommands();
    return result;
}

// Takes the same steps as RunFileListJob, but the result goes to the caller's props, so no job
// buffer is needed.
int CDownloadDlg::RunPropertyJob(sSSFDCPROPERTY* props) {
    ClearTexts();
    jobKind_ = kPropertyJob;
    busy_ = 1;
    ShowStatus(senddlg::text(IDS_UPLOADING_FILE_PROPERTIES));
    EnableOkButton(FALSE);
    EnableCancelButton(FALSE);
    connectOnly_ = 1;
    int result = 0;
    if (ConnectSequence()) {
        result = static_cast<int>(UploadSSFDCProperties(props));
        senddlg::pause(100);
        RestoreLine();
    } else {
        senddlg::showMessage(senddlg::text(IDS_CANNOT_COMMUNICATE));
    }
    busy_ = 0;
    HandlePendingCommands();
    return result;
}
