// Remote passthrough commands: the command text of the project goes to the
// panel on the serial port itself (not through the panel link), and the
// panel's answer must match the project's response text. The dialog shows
// the outcome.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

#include "pavimotransferdialogs_export.h"
#include "win32/thread.h"
#include "win32/types.h"

namespace transferdialogs {

// Result ids of a passthrough command.
enum PassThroughResult : UINT {
    kPassThroughCommFailure = 1521,
    kPassThroughResponseOk = 9525,
    kPassThroughTimeOut = 9526,
    kPassThroughResponseError = 9527,
};
// Captions of the three commands.
enum PassThroughCaption : UINT { kGoToConfigMode = 9522, kStartPassThrough = 9523, kStopPassThrough = 9524 };

// The port's settings: the options' port index and the project's
// passthrough settings (bytes 866 to 870).
struct PassThroughLine {
    int commPort = 0;
    int baudRate = 9600;
    BYTE parity = 0;
    BYTE dataBits = 8;
    BYTE stopBits = 1;
};

// The rate given to the port: the rates of the passthrough page as they
// are, any other 0.
DWORD PassThroughBaudRate(int rate);
// 0 none, 1 odd, 2 even, 3 mark, 4 space; any other code mark.
BYTE PassThroughParity(BYTE code);
// 1 one, 2 two, any other one and a half.
BYTE PassThroughStopBits(BYTE value);

// The clock the answer's time-out is measured on; tests drive their own.
using PassThroughClock = std::function<std::chrono::milliseconds()>;
PAVIMOTRANSFERDIALOGS_EXPORT void SetPassThroughClock(PassThroughClock clock);

// Sends the command and waits for the response: one of the result ids, or
// 0 when `stop` was set.
PAVIMOTRANSFERDIALOGS_EXPORT UINT RunPassThrough(const PassThroughLine& line, const std::string& command,
                                            const std::string& response, const std::atomic<bool>& stop);

// Texts of the captions and the results.
std::string PassThroughText(UINT id);

class PAVIMOTRANSFERDIALOGS_EXPORT CRPTDlg {
public:
    CRPTDlg(UINT caption, std::string command, std::string response, const PassThroughLine& line, HWND parent);
    ~CRPTDlg();
    CRPTDlg(const CRPTDlg&) = delete;
    CRPTDlg& operator=(const CRPTDlg&) = delete;
    INT_PTR DoModal();

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static DWORD Worker(LPVOID self);
    BOOL OnInitDialog();
    void OnOK();

    UINT caption_;
    std::string command_;
    std::string response_;
    PassThroughLine line_;
    HWND parent_;
    HWND dialog_ = nullptr;
    HANDLE thread_ = nullptr;
    std::atomic<bool> stop_{false};
};

}  // namespace transferdialogs
