// The "Reference" window a setup dialog opens to let the user pick an
// address through another controller's own reference page: that plug-in is
// loaded from the program folder for the purpose, its page is attached to
// the window, and on OK the member stores what the page left in the hosted
// field.
//
// The window belongs to a thread of its own while the setup dialog waits for
// it; the window layer carries the window itself over to the GUI thread, so
// the waiting dialog keeps the GUI thread's messages moving. One Reference
// window exists at a time.
#pragma once

#include "_tagDEFIELD.h"
#include "tagFIELDREC.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"
#include "win32/types.h"
#include "win32ui/window.h"

namespace plc::hosted {

inline constexpr int kOkButton = 23251, kCancelButton = 23252;

struct WindowLayout {
    int width = 420, height = 210;
    int pageX = 8, pageY = 8, pageWidth = 400, pageHeight = 142;
};

struct Window {
    WindowLayout layout;
    DWORD usage = 0;  // the hosted page's usage bits (the context's kind flags)
    // On the window's thread: the member's controls, the hosted field's
    // address and the page (HostPage); false closes the window.
    bool (*build)(HWND window) = nullptr;
    // OK, before the window closes.
    void (*confirm)() = nullptr;
    // A command of the member's own controls.
    void (*command)(HWND window, int id, int code) = nullptr;
};

// Opens the window and waits for it to close, with the calling thread's
// messages kept moving. Does nothing while another one is open.
void Run(const Window& window);
bool IsOpen();

// The field the page edits (field class 2, width 1) and its context; valid
// while the window is open.
tagFIELDREC* Field();
_tagDEFIELD& Context();

// Loads the plug-in of driver number `driver` from the program folder and
// attaches its reference page to the window for the context's node setup;
// false when the plug-in is missing or lacks an export the window needs.
bool HostPage(HWND window, WORD driver);
// The page attached (null before HostPage, or when the plug-in made none).
HWND Page();
// Refreshes the hosted page from the field (after the member changed it).
void RefreshPage();
// The hosted plug-in's panel address of the field's address; false without
// the plug-in.
bool ConvertToPanel(BYTE* panel, BYTE* bit, const uPLCSETUP& setup);

// A child control of the window; the page's font when the page is attached.
HWND AddControl(HWND window, const char* type, const char* text, DWORD style, int x, int y, int width, int height,
                int id);
// The OK and Cancel buttons at height y.
void AddButtons(HWND window, int y);
// Gives the window's own controls the hosted page's font.
void UseThePagesFont(HWND window);

}  // namespace plc::hosted
