// The serial settings byte and the two dialogs that edit it: the controller
// link's "Communication Parameters Setup" (ExecCommParameters) and the PC
// link's "Port Settings" (StartPCSetupDlg), with the port check and the INI
// keys "BaudRate", "DataBits", "Parity" and "StopBits".
//
// Settings byte: bits 0-3 baud-rate index (0 = 150 ... 9 = 57600 baud),
// bit 4 eight data bits (else seven), bits 5-6 parity (0 none, 1 odd, 2 even),
// bit 7 two stop bits (else one).
#pragma once

#include "p32pavutil1_export.h"
#include "win32/types.h"
#include "win32ui/window.h"

// The records live in the caller's memory for the time of one call; they are
// never stored, so they keep the platform's pointers.
struct sCOMMPARAMS {
    BYTE* settings;            // read at start, written on OK
    BYTE working;              // the dialog's working copy
    const LPCSTR* baudNames;   // display text of each baud-rate index (10 entries)
    BYTE lowestIndex;          // lowest baud-rate index offered
    BYTE highestIndex;         // highest baud-rate index offered
};

struct sPORTSETUP {
    BYTE* settings;
    DWORD* port;               // 0 to 3 = COM1 to COM4
    const LPCSTR* portNames;   // four device names the ports are opened with
    DWORD workingBaud;         // the dialog's working baud-rate index
    const LPCSTR* baudNames;   // display and INI text of each baud-rate index (10 entries)
    const LPCSTR* parityNames; // INI text of none, odd, even
    LPCSTR caption;            // caption of the message boxes
    LPCSTR iniFile;
    LPCSTR iniSection;
};

// Dialog resources and their controls.
inline constexpr const char* kCommParametersDialog = "COMM_PARAMETERS";
inline constexpr const char* kPortSettingsDialog = "COMM";
inline constexpr int kNoPortAvailable = 8;

extern "C" {
// 1 = OK (settings byte written), 0 = cancelled.
P32PAVUTIL1_EXPORT BOOL ExecCommParameters(HWND parent, sCOMMPARAMS* params);
// 1 = OK, 0 = cancelled or no port available.
P32PAVUTIL1_EXPORT BOOL StartPCSetupDlg(HWND parent, sPORTSETUP* setup);
// The dialog procedure of "COMM".
P32PAVUTIL1_EXPORT INT_PTR ComPCMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The port to use (0 to 3), or 8 when none opens. With a dialog, the radio
// buttons of ports that do not open are disabled and the chosen one selected.
P32PAVUTIL1_EXPORT DWORD CheckPortSelection(HWND dialog, sPORTSETUP* setup);
// TRUE when no port is available (the user was told); otherwise FALSE, after
// moving an unavailable current port to an available one (with a message).
P32PAVUTIL1_EXPORT BOOL SetComPort(HWND dialog, sPORTSETUP* setup);
// 0 = all four values read and valid, 1 = something missing or invalid (that
// part of the settings byte is kept).
P32PAVUTIL1_EXPORT DWORD LoadIniCommParams(sPORTSETUP* setup);
// 0 = all four written, 1 = a write failed.
P32PAVUTIL1_EXPORT DWORD WriteIniCommParams(sPORTSETUP* setup);
}
