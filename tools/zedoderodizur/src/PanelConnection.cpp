#include "PanelConnection.h"

#include <cstring>
#include <memory>
#include <mutex>

#include "PanelBaudCode.h"
#include "panellink/EthPanLink.h"
#include "panellink/LinkMessages.h"
#include "panellink/P32PANLINK.h"
#include "zedoderodizur/resource.h"
#include "win32/time.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

std::atomic<int> g_linkKind{kLinkSerial};
std::atomic<BOOL> g_force9600{FALSE};
std::atomic<DWORD> g_stopFlag{0};

namespace {

constexpr std::size_t kIdentificationSize = 65;  // 64 bytes and the check byte
constexpr DWORD kMpiTimeoutMs = 1500;

std::atomic<HWND> statusWindow{nullptr};
std::mutex sinkLock;
StatusSink statusSink;
StatusFilter statusFilter;

// The serial settings byte of this thread's connection.
thread_local BYTE settingsByte = 0x16;

void setBaudIndex(int index) { settingsByte = static_cast<BYTE>(0x10 + index); }

bool done(DWORD result) { return (result & 0xFFFF) == 0; }

BOOL connectNetwork(int kind, bool identify) {
    if (kind == kLinkMpi && MPI_OpenLink() != 0) return FALSE;
    SetCommTransferWnd(StatusWindow());
    PostStatus(kStatusBaudIndex, kind == kLinkMpi ? kBaudMpi : kBaudLan);
    if (!identify) return TRUE;
    BYTE identification[kIdentificationSize] = {};
    return done(GetSystemIdentification(identification)) ? TRUE : FALSE;
}

// The first contact is always at 9600 baud; the panel is then told the
// target speed.
BOOL firstSerialContact(int portIndex, int target) {
    setBaudIndex(kBaud9600);
    PostStatus(kStatusBaudIndex, kBaud9600);
    Sleep(100);
    if (StartComm(DWORD(portIndex), 2, 1500, StatusWindow(), &settingsByte) != 0) return FALSE;
    BYTE identification[kIdentificationSize] = {};
    GetSystemIdentification(identification);
    setBaudIndex(target);
    SetProtocolParameters(0, &settingsByte, 2, 500, 0);
    EndComm();
    return TRUE;
}

// Tries the speeds from the target down to 9600 until the panel answers.
BOOL agreeSerialSpeed(int portIndex, int target) {
    int index = target;
    bool answered = false;
    do {
        PostStatus(kStatusBaudIndex, index);
        Sleep(100);
        BYTE identification[kIdentificationSize] = {};
        answered = StartComm(DWORD(portIndex), 2, 500, StatusWindow(), &settingsByte) == 0 &&
                   done(GetSystemIdentification(identification));
        if (!answered) {
            --index;
            setBaudIndex(index);
            EndComm();
            SetProtocolParameters(0, &settingsByte, 2, 500, 0);
        }
    } while (!answered && index >= kBaud9600);
    if (!answered) return FALSE;
    PostStatus(kStatusBaudIndex, index);
    Sleep(1000);
    return TRUE;
}

// Repeats a mode request until it is done: at most `calls` calls, `pause`
// apart; a set stop flag gives up when `stoppable`.
bool repeatUntilDone(const std::function<DWORD()>& request, int calls, bool stoppable) {
    for (int call = 0; call < calls; ++call) {
        if (request() == 0) return true;
        if (stoppable && g_stopFlag != 0) return false;
        if (call + 1 < calls) Sleep(1000);
    }
    return false;
}

void startOperationMpi() {
    if (MPI_OpenLink() != 0) {
        PostStatus(IDS_START_REFUSED);
        return;
    }
    BYTE mode = 0;
    if (MPI_GetMode(&mode, kMpiTimeoutMs) != 0) {
        MPI_CloseLink();
        PostStatus(IDS_START_REFUSED);
        return;
    }
    if (mode == 1) {
        MPI_CloseLink();
        PostStatus(IDS_START_DONE);
        return;
    }
    for (int call = 0; call < 5; ++call) {
        if (MPI_SetOper(kMpiTimeoutMs) == 0) {
            MPI_CloseLink();
            PostStatus(IDS_START_DONE);
            return;
        }
        if (g_stopFlag != 0) {
            MPI_CloseLink();  // broken off: no message
            return;
        }
        Sleep(1000);
    }
    MPI_CloseLink();
    PostStatus(IDS_START_REFUSED);
}

bool switchToConfigurationEthernet() {
    BYTE mode = 0xFF;
    if (EthGetMode(&mode) == 0 && mode == 0) return true;
    return repeatUntilDone([] { return DWORD(EthSetConfig()); }, 5, true);
}

bool switchToConfigurationMpi() {
    if (MPI_OpenLink() != 0) return false;
    BYTE mode = 0xFF;
    bool switched = false;
    if (MPI_GetMode(&mode, kMpiTimeoutMs) == 0)
        switched = mode == 0 || repeatUntilDone([] { return MPI_SetConfig(kMpiTimeoutMs); }, 5, true);
    MPI_CloseLink();
    return switched;
}

}  // namespace

const char* BaudIndexName(int index) {
    // Codes 9 and 10 name the panel's other links here, not a rate.
    if (index == 9) return "LAN";
    if (index == 10) return "MPI";
    return index >= 0 && index <= 8 ? kPanelBaudNames[index] : "";
}

void SetStatusWindow(HWND window) { statusWindow = window; }
HWND StatusWindow() { return statusWindow; }

StatusSink SetStatusSink(StatusSink sink) {
    std::lock_guard lock(sinkLock);
    std::swap(statusSink, sink);
    return sink;
}

StatusFilter SetStatusFilter(StatusFilter filter) {
    std::lock_guard lock(sinkLock);
    std::swap(statusFilter, filter);
    return filter;
}

void PostStatus(UINT code, LPARAM value) {
    {
        std::lock_guard lock(sinkLock);
        if (statusSink) statusSink(code, value);
        if (statusFilter) statusFilter(code, value);
    }
    if (const HWND window = StatusWindow()) ::PostMessage(window, WM_COMMAND, code, value);
}

void PostStatusText(UINT code, const std::string& text) {
    const HWND window = StatusWindow();
    {
        std::lock_guard lock(sinkLock);
        if (statusSink) statusSink(code, 0);
    }
    if (window == nullptr) return;
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    if (::PostMessage(window, WM_COMMAND, code, LPARAM(copy.get()))) copy.release();
}

void RouteLinkMessagesToWindows() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Posted, never sent: the user-interface thread may wait for a
        // worker that causes them.
        panellink::setMessageSink([](const panellink::LinkMessage& message) {
            if (message.window == nullptr || !::IsWindow(message.window)) return;
            if (message.kind == panellink::kStatusTextKind) return;  // its text would not outlive the post
            ::PostMessage(message.window, message.message, message.kind, message.value);
        });
    });
}

BOOL ConnectPanel(int portIndex) {
    const int target = g_force9600 ? kBaud9600 : kBaud38400;
    setBaudIndex(target);
    PostStatus(IDS_ESTABLISHING);
    const int kind = g_linkKind;
    if (kind == kLinkEthernet || kind == kLinkMpi) return connectNetwork(kind, true);
    if (!firstSerialContact(portIndex, target)) return FALSE;
    setBaudIndex(target);
    return agreeSerialSpeed(portIndex, target);
}

BOOL OpenPanelLink(int portIndex) {
    PostStatus(IDS_ESTABLISHING);
    const int kind = g_linkKind;
    if (kind == kLinkEthernet || kind == kLinkMpi) return connectNetwork(kind, false);
    setBaudIndex(kBaud9600);
    PostStatus(kStatusBaudIndex, kBaud9600);
    Sleep(100);
    if (StartComm(DWORD(portIndex), 2, 1500, StatusWindow(), &settingsByte) != 0) return FALSE;
    PostStatus(kStatusBaudIndex, kBaud9600);
    Sleep(100);
    return TRUE;
}

void ClosePanelLink() {
    const int kind = g_linkKind;
    if (kind == kLinkMpi) {
        MPI_CloseLink();
        return;
    }
    if (kind == kLinkEthernet) return;
    g_stopFlag = 1;
    setBaudIndex(kBaud9600);
    SetProtocolParameters(0, &settingsByte, 2, 500, 0);  // the panel back to 9600
    EndComm();
}

void StartOperationMode(int portIndex) {
    const int kind = g_linkKind;
    if (kind == kLinkEthernet) {
        const bool started = repeatUntilDone([] { return DWORD(EthSetOper()); }, 6, false);
        PostStatus(started ? IDS_START_DONE : IDS_START_REFUSED);
        return;
    }
    if (kind == kLinkMpi) {
        startOperationMpi();
        return;
    }
    if (!ConnectPanel(portIndex)) {
        PostStatus(IDS_COMMUNICATION_FAILURE);
        return;
    }
    // The request sends bytes 1 and 3 of its parameter block.
    const BYTE parameters[4] = {};
    BYTE answer = 0;
    PostStatus(StartOpMode(parameters, &answer) == 0 ? IDS_START_DONE : IDS_START_REFUSED);
    Sleep(500);
    ClosePanelLink();
}

DWORD SwitchToConfigurationMode(TransferJob* job) {
    delete job;
    const int kind = g_linkKind;
    bool switched = false;
    if (kind == kLinkEthernet) switched = switchToConfigurationEthernet();
    else if (kind == kLinkMpi) switched = switchToConfigurationMpi();
    PostStatus(switched ? IDS_CONFIG_MODE_DONE : IDS_CONFIG_MODE_REFUSED);
    return switched ? 1 : 0;
}

DWORD OperationModeThread(TransferJob* job) {
    const int port = job->portIndex;
    delete job;
    g_stopFlag = 0;
    StartOperationMode(port);
    return 0;
}

void RunShortUpload(TransferJob* job, const ShortUpload& upload) {
    const int port = job->portIndex;
    delete job;
    g_stopFlag = 0;
    if (!ConnectPanel(port)) {
        PostStatus(IDS_COMMUNICATION_FAILURE);
        return;
    }
    BYTE record[kIdentificationSize] = {};
    if (!done(GetSystemIdentification(record))) {
        PostStatus(IDS_COMMUNICATION_FAILURE);
    } else if (upload.readsApplicationResources && !done(GetApplicationResource(record))) {
        PostStatus(IDS_NO_APPLICATION_RESOURCES);
    } else {
        const bool succeeded = upload.operation && upload.operation();
        PostStatus(succeeded ? upload.successId : upload.failureId);
    }
    ClosePanelLink();
}
