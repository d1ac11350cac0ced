// The older "Panel Printer Setup" dialog (resource 1600) that works on a
// caller's record, exported by the program as MirPrnSetupProc. The record:
//   +76 DWORD  working copy of the baud-rate index
//   +80 BYTE   bits 0-3 baud-rate index, bit 4 eight data bits, bits 5-6
//              parity (0 none, 1 odd, 2 even), bit 7 two stop bits
//   +81 BYTE   bits 0-5 protocol (0 none, 1 Xon/Xoff), bit 6 CR/LF, bit 7 FF
//   +82 BYTE   page width, +83 BYTE page length
//   +88 BYTE   printer type (0 "TTY-printer", the only one)
//   +92 VADDR  ten text addresses: the rates shown for indexes 0 to 9
// The dialog is given a pointer to the record as its initialisation
// parameter; without one it ends at once with 0. OK ends it with 1, Cancel
// with 0 and leaves the record as it was.
#pragma once

#include "pavimopanelreportdialogs_export.h"
#include "win32ui/dialog.h"

namespace reports {

inline constexpr std::size_t kPanelPrinterRecordSize = 96;

// The dialog procedure; message and word parameter count in their low 16
// bits, as the procedure's callers pass them.
PAVIMOPANELREPORTDIALOGS_EXPORT INT_PTR PanelPrinterSetupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The module that holds the dialog's template.
PAVIMOPANELREPORTDIALOGS_EXPORT HINSTANCE PanelPrinterSetupModule();

}  // namespace reports
