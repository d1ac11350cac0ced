/*
 * Holds the one run record that the command line fills and turns it into a quit message or a
 * window state, recording the outcome in the same record.
 */
#include "reportprinting/UnattendedRun.h"

bool g_bPrintFromPreview = false;

UnattendedRun& CurrentUnattendedRun() {
    static UnattendedRun run;
    return run;
}

void EndUnattendedRun(HWND mainWindow, int status) {
    UnattendedRun& run = CurrentUnattendedRun();
    if (!run.unattended) return;
    if (run.quit) {
        run.exitStatus = status;
        ::PostQuitMessage(status);
    } else {
        ShowMainWindow(mainWindow, SW_SHOWMAXIMIZED);
    }
}

void ShowMainWindow(HWND mainWindow, int show) {
    CurrentUnattendedRun().lastShow = show;
    if (mainWindow != nullptr) ::ShowWindow(mainWindow, show);
}

void ShowAfterPreviewPrint(HWND mainWindow) {
    const UnattendedRun& run = CurrentUnattendedRun();
    // Hide wins over minimise when both switches are set.
    ShowMainWindow(mainWindow, run.hide ? SW_HIDE : run.minimise ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
}
