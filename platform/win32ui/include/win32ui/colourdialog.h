// The colour dialog: ChooseColor asks for a colour, starting from
// rgbResult with CC_RGBINIT. Tests answer it with a ColourDialogPresenter.
#pragma once

#include <functional>

#include "platform_win32ui_export.h"
#include "win32ui/gdi.h"

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_ANYCOLOR 0x00000100

struct CHOOSECOLOR {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;  // 16 colours the dialog may offer and change; may be null
    DWORD Flags;
    LPARAM lCustData;
};
using LPCHOOSECOLOR = CHOOSECOLOR*;

extern "C" {
// TRUE after OK with the colour in rgbResult; FALSE after Cancel, nothing changed.
PLATFORM_WIN32UI_EXPORT BOOL ChooseColor(LPCHOOSECOLOR choice);
}

namespace win32 {

struct ColourDialogRequest {
    HWND owner = nullptr;
    DWORD flags = 0;
    COLORREF initial = 0;
};
struct ColourDialogAnswer {
    bool ok = false;
    COLORREF colour = 0;
};
using ColourDialogPresenter = std::function<ColourDialogAnswer(const ColourDialogRequest&)>;
// Replaces how the dialog is shown (Qt's colour dialog by default); returns
// the presenter in place, an empty function for the default.
PLATFORM_WIN32UI_EXPORT ColourDialogPresenter setColourDialogPresenter(ColourDialogPresenter presenter);

}  // namespace win32
