// State the card library keeps once for every device: the lock flag shared
// with the progress window, the progress thread's flag and the window layer.
#pragma once

#include "afx/CString.h"
#include "memcard/CardProgress.h"
#include "memcard/ThreadSync.h"

class CMirSSFDCDevice;

namespace memcard {

struct DeviceShared {
    CThreadSync* lock = nullptr;
    HWND window = nullptr;
    bool threadStarted = false;
    ProgressWindowLayer layer;
    CMirSSFDCDevice* fatDevice = nullptr;
};

DeviceShared& shared();

// Sends a message to the progress window; lost when there is none.
LRESULT progress(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
void progressText(UINT message, const CString& text);
// Waits (a while) for the progress window before an operation's first message.
void waitForProgressWindow();
// The usual opening of an operation: Finished disabled, size group shown, mode and message.
void progressStart(const char* mode, const char* message);
// Finished enabled and the closing message.
void progressEnd(const char* message);

// The spinner texts of the surface test.
const char* spinner(unsigned index);

}  // namespace memcard
