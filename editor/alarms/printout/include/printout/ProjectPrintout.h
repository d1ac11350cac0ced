// The project printout: the print dialog that chooses the sections, and
// PrintProject, which prints the project's documentation on a printer.
#pragma once

#include "pavimoprojectprintout_export.h"
#include "printout/PrintoutHost.h"
#include "win32/types.h"

namespace printout {

// Section flags, the print dialog's result less 3.
inline constexpr int kSectionAll = 0x01;
inline constexpr int kSectionSummary = 0x02;
inline constexpr int kSectionPages = 0x04;
inline constexpr int kSectionVariables = 0x08;
inline constexpr int kSectionAlarms = 0x10;
inline constexpr int kSectionPasswords = 0x20;
inline constexpr int kSectionMacros = 0x40;

// The dialog's result for Cancel, or for OK with nothing checked.
inline constexpr INT_PTR kPrintNothing = 2;

// The mode settings of the dialog's last OK.
struct PrintMode {
    bool graphic = false;
    bool formFeed = false;
};

// Dialog 413, modal over the owner: kPrintNothing, or the section flags + 3.
PAVIMOPROJECTPRINTOUT_EXPORT INT_PTR RunPrintDialog(HWND owner);
// The modes chosen at the dialog's last OK.
PAVIMOPROJECTPRINTOUT_EXPORT PrintMode LastPrintMode();

// Prints the sections; 1 after a job that was started, 0 when none could
// be (after a message). Graphic mode and form feed come from the dialog.
PAVIMOPROJECTPRINTOUT_EXPORT int PrintProject(HWND owner, HINSTANCE instance, int sections, PrintoutHost& host);
PAVIMOPROJECTPRINTOUT_EXPORT int PrintProject(HWND owner, HINSTANCE instance, int sections, const PrintMode& mode,
                                              PrintoutHost& host);

// The abort dialog of the printout that runs; null when none runs.
PAVIMOPROJECTPRINTOUT_EXPORT HWND CurrentAbortDialog();
// Forgets the printer chosen for earlier printouts (the next asks again).
PAVIMOPROJECTPRINTOUT_EXPORT void ForgetChosenPrinter();

}  // namespace printout
