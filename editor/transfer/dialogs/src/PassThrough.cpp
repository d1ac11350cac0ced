#include "transferdialogs/PassThrough.h"

#include <mutex>

#include "DialogWindowPlacement.h"
#include "WorkerWait.h"
#include "transferdialogs/resource.h"
#include "win32/file.h"
#include "win32/module.h"
#include "win32/serial.h"
#include "win32/time.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace transferdialogs {

namespace {

constexpr std::size_t kTextLimit = 127;
constexpr DWORD kReadWait = 500;
constexpr std::chrono::milliseconds kAnswerPatience{10000};
constexpr char kEventCharacter = 0x10;
constexpr DWORD kInBuffer = 2048;
constexpr DWORD kOutBuffer = 10;
constexpr DWORD kCloseDelay = 5;
// The worker's result, posted to the dialog.
constexpr UINT kPassThroughEnded = WM_APP + 0x53;

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}
PassThroughClock& Clock() {
    static PassThroughClock clock;
    return clock;
}

std::chrono::milliseconds Now() {
    PassThroughClock clock;
    {
        std::lock_guard guard(Lock());
        clock = Clock();
    }
    if (clock) return clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

HINSTANCE OwnModule() {
    static const int anchor = 0;
    return win32::moduleOfAddress(&anchor);
}

HANDLE OpenPassThroughPort(const PassThroughLine& line) {
    const std::string name = "\\\\.\\COM" + std::to_string(line.commPort + 1);
    HANDLE port = CreateFile(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) return port;
    SetupComm(port, kInBuffer, kOutBuffer);
    DCB dcb{};
    GetCommState(port, &dcb);
    dcb.BaudRate = PassThroughBaudRate(line.baudRate);
    dcb.Parity = PassThroughParity(line.parity);
    dcb.StopBits = PassThroughStopBits(line.stopBits);
    dcb.ByteSize = line.dataBits;
    dcb.fBinary = 1;
    dcb.fParity = 1;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    dcb.fOutxCtsFlow = 0;
    dcb.fOutxDsrFlow = 0;
    dcb.fOutX = 0;
    dcb.fInX = 0;
    dcb.fNull = 0;
    dcb.EvtChar = kEventCharacter;
    // A rate the port does not take leaves its previous line settings.
    SetCommState(port, &dcb);
    COMMTIMEOUTS timeouts{0, 0, kReadWait, 0, 0};
    SetCommTimeouts(port, &timeouts);
    return port;
}

bool ReadPortByte(HANDLE port, BYTE& byte) {
    DWORD done = 0;
    return ReadFile(port, &byte, 1, &done, nullptr) && done == 1;
}

void ClosePassThroughPort(HANDLE port) {
    Sleep(kCloseDelay);
    CloseHandle(port);
}

UINT SendAndCompare(HANDLE port, const std::string& command, const std::string& response,
                    const std::atomic<bool>& stop) {
    for (const char byte : command) {
        DWORD done = 0;
        if (port == INVALID_HANDLE_VALUE || !WriteFile(port, &byte, 1, &done, nullptr) || done != 1)
            return kPassThroughCommFailure;
    }
    auto lastByte = Now();
    for (const char expected : response) {
        BYTE byte = 0;
        for (;;) {
            if (stop) return 0;
            if (ReadPortByte(port, byte)) break;
            if (Now() - lastByte >= kAnswerPatience) return kPassThroughTimeOut;
        }
        lastByte = Now();
        if (byte != static_cast<BYTE>(expected)) return kPassThroughResponseError;
    }
    return kPassThroughResponseOk;
}

}  // namespace

DWORD PassThroughBaudRate(int rate) {
    static constexpr int kRates[] = {110, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000};
    for (const int known : kRates)
        if (known == rate) return static_cast<DWORD>(rate);
    return 0;
}

BYTE PassThroughParity(BYTE code) {
    switch (code) {
        case 0: return NOPARITY;
        case 1: return ODDPARITY;
        case 2: return EVENPARITY;
        case 4: return SPACEPARITY;
        default: return MARKPARITY;
    }
}

BYTE PassThroughStopBits(BYTE value) {
    if (value == 1) return ONESTOPBIT;
    if (value == 2) return TWOSTOPBITS;
    return ONE5STOPBITS;
}

void SetPassThroughClock(PassThroughClock clock) {
    std::lock_guard guard(Lock());
    Clock() = std::move(clock);
}

UINT RunPassThrough(const PassThroughLine& line, const std::string& command, const std::string& response,
                    const std::atomic<bool>& stop) {
    HANDLE port = OpenPassThroughPort(line);
    const UINT result = SendAndCompare(port, command.substr(0, kTextLimit), response.substr(0, kTextLimit), stop);
    if (port != INVALID_HANDLE_VALUE) ClosePassThroughPort(port);
    return result;
}

std::string PassThroughText(UINT id) {
    switch (id) {
        case kGoToConfigMode: return "Go to config mode";
        case kStartPassThrough: return "Start pass-through";
        case kStopPassThrough: return "Stop pass-through";
        case kPassThroughCommFailure: return "Communications Failure - Transfer aborted";
        case kPassThroughResponseOk: return "Remote pass throught command - Response O.K.";
        case kPassThroughTimeOut: return "Remote pass throught command - Time out error";
        case kPassThroughResponseError: return "Remote pass throught command - Response error";
        default: return {};
    }
}

CRPTDlg::CRPTDlg(UINT caption, std::string command, std::string response, const PassThroughLine& line, HWND parent)
    : caption_(caption), command_(std::move(command)), response_(std::move(response)), line_(line), parent_(parent) {}

CRPTDlg::~CRPTDlg() {
    if (thread_ != nullptr) {
        stop_ = true;
        WaitForWorkerDispatching(thread_);
        CloseHandle(thread_);
    }
}

INT_PTR CRPTDlg::DoModal() {
    return DialogBoxParam(OwnModule(), MAKEINTRESOURCE(IDD_START_PANEL), parent_, Procedure,
                          reinterpret_cast<LPARAM>(this));
}

DWORD CRPTDlg::Worker(LPVOID parameter) {
    auto* self = static_cast<CRPTDlg*>(parameter);
    const UINT result = RunPassThrough(self->line_, self->command_, self->response_, self->stop_);
    if (result != 0) PostMessage(self->dialog_, kPassThroughEnded, result, 0);
    return 0;
}

INT_PTR CALLBACK CRPTDlg::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CRPTDlg*>(GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            self = reinterpret_cast<CRPTDlg*>(lParam);
            SetWindowLongPtr(dialog, DWLP_USER, lParam);
            self->dialog_ = dialog;
            return self->OnInitDialog();
        case WM_COMMAND:
            if (self != nullptr && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
                self->OnOK();
                return TRUE;
            }
            return FALSE;
        default:
            if (message == kPassThroughEnded) {
                SetDlgItemText(dialog, IDC_START_TEXT, PassThroughText(static_cast<UINT>(wParam)).c_str());
                SetDlgItemText(dialog, IDOK, "OK");
                return TRUE;
            }
            return FALSE;
    }
}

BOOL CRPTDlg::OnInitDialog() {
    SetWindowText(dialog_, PassThroughText(caption_).c_str());
    stop_ = false;
    CenterDialogBox(dialog_);
    thread_ = CreateThread(nullptr, 0, Worker, this, CREATE_SUSPENDED, nullptr);
    if (thread_ != nullptr) {
        SetThreadPriority(thread_, THREAD_PRIORITY_BELOW_NORMAL);
        ResumeThread(thread_);
    }
    return TRUE;
}

// The worker is stopped and waited for, so that it leaves the port closed.
void CRPTDlg::OnOK() {
    stop_ = true;
    if (thread_ != nullptr) {
        SetThreadPriority(thread_, THREAD_PRIORITY_HIGHEST);
        WaitForWorkerDispatching(thread_);
        CloseHandle(thread_);
        thread_ = nullptr;
    }
    EndDialog(dialog_, IDOK);
}

}  // namespace transferdialogs
