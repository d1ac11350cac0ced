// Dialling the panel's modem: the "Modem Dial Selection" dialog with its
// phone directory (section "PhoneList" of the main INI file), the worker
// that dials through the serial panel link, the hang-up and the hang-up the
// editor does when it closes after a dial.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "pavimotransferdialogs_export.h"
#include "win32/thread.h"
#include "win32/types.h"

namespace transferdialogs {

// The modem options, their "^c" codes already turned into control
// characters ("~~~" stays: the link pauses there).
struct ModemOptions {
    int commPort = 0;
    BYTE settings = 0x06;  // the serial settings byte of the options
    int dialRetries = 3;
    int dialTimeoutSeconds = 60;
    std::string init = "AT\r";
    std::string dialPrefix = "ATDT";
    std::string dialSuffix = "\r";
    std::string hangUp = "~~~+++~~~ATH0\r";
    std::string connection = "CONNECT";
    std::array<std::string, 4> noConnection{"NO CARRIER", "NO DIAL TONE", "BUSY", "NO ANSWER"};
    bool dropDtr = true;
    bool hangUpOnExit = true;
};

PAVIMOTRANSFERDIALOGS_EXPORT void SetModemOptions(const ModemOptions& options);
ModemOptions CurrentModemOptions();
// A dial has run and no hang-up has followed.
PAVIMOTRANSFERDIALOGS_EXPORT bool IsModemConnected();

// The dial command of a number.
std::string DialString(const ModemOptions& options, const std::string& number);

// The worker: dials the number (a heap copy it frees) and posts 1522 to the
// transfer window.
DWORD ModemDialThreadProc(LPVOID number);
// Sends the hang-up string over the serial link.
PAVIMOTRANSFERDIALOGS_EXPORT void HangUpModemWithOptions();
// When the editor closes: hangs up a dialled connection when the options
// ask for it.
PAVIMOTRANSFERDIALOGS_EXPORT void HangUpModemOnExit();

// The phone directory's entries in file order: name and number.
using PhoneEntry = std::pair<std::string, std::string>;
PAVIMOTRANSFERDIALOGS_EXPORT std::vector<PhoneEntry> ReadPhoneList(const std::string& iniFile);

class PAVIMOTRANSFERDIALOGS_EXPORT CModemDialDlg {
public:
    CModemDialDlg(HWND parent, std::string iniFile, std::string lastNumber);
    ~CModemDialDlg();
    CModemDialDlg(const CModemDialDlg&) = delete;
    CModemDialDlg& operator=(const CModemDialDlg&) = delete;
    INT_PTR DoModal();
    // The number dialled last (the one given when nothing was dialled).
    const std::string& lastDialled() const { return lastNumber_; }

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnInitDialog();
    BOOL OnCommand(UINT id, UINT code);
    void LoadPhoneList(const std::string& number);
    void OnAddEntry();
    void OnDeleteEntry();
    void OnSelectEntry();
    void OnStartDialing();
    void OnCancel();
    void ShowIdle();
    std::string ItemText(int item) const;

    HWND parent_;
    std::string iniFile_;
    std::string lastNumber_;
    HWND dialog_ = nullptr;
    HANDLE thread_ = nullptr;
    std::vector<PhoneEntry> entries_;
};

}  // namespace transferdialogs
