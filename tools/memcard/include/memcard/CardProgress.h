// The messages with which card operations steer the progress window, and the
// seam through which a window layer offers that window. The card library
// itself needs no window: when no layer has offered one, or no window is
// open, the messages go to a null window and are lost.
#pragma once

#include "p32ssfdcapp_export.h"
#include "win32/types.h"

enum : UINT {
    CPM_ENABLEFINISH = 0x1400,
    CPM_SETPOS = 0x1401,
    CPM_SETRANGE = 0x1402,
    CPM_ENABLESIZE = 0x1403,
    CPM_ENABLEMESSAGE = 0x1404,
    CPM_ENABLEMODE = 0x1405,
    CPM_SETSIZE = 0x1406,
    CPM_SETMESSAGE = 0x1407,  // lParam: const CString*
    CPM_SETMODE = 0x1408,     // lParam: const CString*
    CPM_SHOWFINISH = 0x1409,
    CPM_SHOWSIZE = 0x1410,
    CPM_ENABLEPROGRESS = 0x1420,
    CPM_HIDEMARK = 0x1421,
};

struct CWCEFileProperties;

namespace memcard {

// What a window layer offers: a sender that hands a message to a window and
// waits until it was handled, and the body of the progress thread (creates
// the dialog, runs it modally, deletes it).
struct ProgressWindowLayer {
    LRESULT (*send)(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = nullptr;
    void (*runDialog)() = nullptr;
    // Shows the WinCE file properties window (dialog 8001) modally; false on Cancel.
    bool (*editProperties)(CWCEFileProperties& properties) = nullptr;
};

P32SSFDCAPP_EXPORT void setProgressWindowLayer(const ProgressWindowLayer& layer);
// The window the progress dialog runs in, set by the dialog when it opens.
P32SSFDCAPP_EXPORT void setProgressWindow(HWND window);
P32SSFDCAPP_EXPORT HWND progressWindow();
// Cleared by the progress window's Finished: a later StartDialogThread opens it again.
P32SSFDCAPP_EXPORT void setProgressThreadStarted(bool started);
// True from the progress thread's start until its window has gone and the thread ends.
P32SSFDCAPP_EXPORT bool progressThreadRunning();

}  // namespace memcard
