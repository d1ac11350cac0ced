// How a print or preview started from the command line ends the program:
// the command line's window switches, the exit status and the flag that
// tells a print started from the preview window's Print button.
#pragma once

#include "reportprinting_export.h"
#include "win32ui/windows.h"

// The exit statuses of an unattended run.
constexpr int kRunPrinted = 0;     // printed, previewed or cancelled
constexpr int kRunFailed = 1;      // no project, no data sets or no pagination

// The command line's switches that decide how an unattended run ends; the
// program sets them once it has read its command line.
struct UnattendedRun {
    // Both a template and a project were given (and opened).
    bool unattended = false;
    bool quit = false;
    bool hide = false;
    bool minimise = false;
    bool preview = false;
    // What the run ended with when it asked the program to quit, -1 before.
    int exitStatus = -1;
    // The last way the endings showed the main window (SW_...), -1 before.
    int lastShow = -1;
};
REPORTPRINTING_EXPORT UnattendedRun& CurrentUnattendedRun();

// True from the preview window's Print button until that print ends.
REPORTPRINTING_EXPORT extern bool g_bPrintFromPreview;

// An unattended run that ends here: with /quit the program quits with the
// status, else its main window is shown maximised. Nothing otherwise.
REPORTPRINTING_EXPORT void EndUnattendedRun(HWND mainWindow, int status);
// Shows the main window as an ending does, and remembers how.
REPORTPRINTING_EXPORT void ShowMainWindow(HWND mainWindow, int show);
// After a print that the preview window started: the window shows as the
// command line asked (hidden, minimised or normal).
REPORTPRINTING_EXPORT void ShowAfterPreviewPrint(HWND mainWindow);
