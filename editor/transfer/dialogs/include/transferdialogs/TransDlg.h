// The transfer progress dialog: it starts the worker its mode selects, shows
// what the worker and the panel link report, estimates the time left, lets
// the user cancel and becomes a result box when the transfer ends.
//
// Workers talk to it only through the transfer window of the shared transfer
// state: WM_COMMAND with the id of the text to show (posted, or sent where
// the worker wants the text up before it goes on), WM_TRANSFER_PROGRESS for
// phases, IDOK or IDCANCEL to end it and WM_CLOSE when it gives up early.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "pavimotransferdialogs_export.h"
#include "panellink/LinkMessages.h"
#include "transfer/TransferState.h"
#include "win32/thread.h"
#include "win32/types.h"

namespace transferdialogs {

// Modes of the dialog, each with its worker.
enum TransferMode : int { kModeDownload = 0, kModeUpload = 1, kModeFirmwareCheck = 2 };

// The worker of a mode; workers register themselves where they are built.
// A mode without a worker opens a dialog that only waits for Cancel.
PAVIMOTRANSFERDIALOGS_EXPORT void SetTransferWorker(int mode, LPTHREAD_START_ROUTINE worker);
LPTHREAD_START_ROUTINE TransferWorkerFor(int mode);

// Help contexts of the Download and Upload commands.
constexpr DWORD kDownloadHelpContext = 0x1801A;
constexpr DWORD kUploadHelpContext = 0x1801B;
// How the dialog opens help (the editor binds its HTML Help); none: no help.
void SetTransferHelpOpener(std::function<void(DWORD context)> opener);
// Opens help at `context` through the opener, when one is bound.
void OpenTransferHelp(DWORD context);

class PAVIMOTRANSFERDIALOGS_EXPORT CTransDlg {
public:
    CTransDlg(int mode, HWND parent);
    // A dialog of the mode whose worker is the one given, started with the
    // parameter, in place of the mode's own.
    CTransDlg(int mode, HWND parent, LPTHREAD_START_ROUTINE worker, LPVOID parameter);
    virtual ~CTransDlg();
    CTransDlg(const CTransDlg&) = delete;
    CTransDlg& operator=(const CTransDlg&) = delete;

    // Runs the dialog until the transfer ends and the user closes it.
    INT_PTR DoModal();
    HWND window() const { return dialog_; }

protected:
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual LRESULT OnTransferProgress(WPARAM code, LPARAM value);

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void StartWorker();
    void WaitForWorker();
    void EndOfTransfer(UINT id);
    void ShowPercent(int percent);
    void SetItemText(int item, const std::string& text);
    void SetStatus(const std::string& text) { SetItemText(139, text); }
    void SetModeText(const std::string& text) { SetItemText(135, text); }
    void SetTimeLeft(const std::string& text) { SetItemText(6308, text); }
    std::string EthernetText(UINT id) const;
    std::string MpiText(UINT id) const;
    void OpenHelp() const;

    int mode_;
    HWND parent_;
    HWND dialog_ = nullptr;
    LPTHREAD_START_ROUTINE worker_ = nullptr;
    LPVOID workerParameter_ = nullptr;
    std::time_t startTime_ = 0;
    HANDLE thread_ = nullptr;
    bool sticky_ = false;
    bool cancelling_ = false;
    bool ending_ = false;  // OK pressed, waiting for the worker to end
    WPARAM lastProgressCode_ = 0;
    panellink::MessageSink previousSink_;
};

}  // namespace transferdialogs
