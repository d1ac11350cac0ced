// The font dialog: ChooseFont asks for a font (and, with CF_EFFECTS, its
// colour and effects) starting from a LOGFONT. Tests answer it with a
// FontDialogPresenter.
#pragma once

#include <functional>

#include "platform_win32ui_export.h"
#include "win32ui/gdi.h"

#define CF_SCREENFONTS 0x00000001
#define CF_PRINTERFONTS 0x00000002
#define CF_BOTH (CF_SCREENFONTS | CF_PRINTERFONTS)
#define CF_INITTOLOGFONTSTRUCT 0x00000040
#define CF_EFFECTS 0x00000100

struct CHOOSEFONT {
    DWORD lStructSize;
    HWND hwndOwner;
    HDC hDC;
    LPLOGFONT lpLogFont;
    INT iPointSize;  // tenths of a point, set on OK
    DWORD Flags;
    COLORREF rgbColors;
};
using LPCHOOSEFONT = CHOOSEFONT*;

extern "C" {
// TRUE after OK, with the chosen font in *lpLogFont (its height for the
// screen's 96 pixels per inch), its size in iPointSize and, with
// CF_EFFECTS, its colour in rgbColors. FALSE after Cancel, nothing changed.
PLATFORM_WIN32UI_EXPORT BOOL ChooseFont(LPCHOOSEFONT choice);
}

namespace win32 {

struct FontDialogRequest {
    HWND owner = nullptr;
    DWORD flags = 0;
    LOGFONT font{};
    COLORREF colour = 0;
};
struct FontDialogAnswer {
    bool ok = false;
    LOGFONT font{};
    COLORREF colour = 0;
};
using FontDialogPresenter = std::function<FontDialogAnswer(const FontDialogRequest&)>;
// Replaces how the dialog is shown (Qt's font dialog by default); returns
// the presenter in place, an empty function for the default.
PLATFORM_WIN32UI_EXPORT FontDialogPresenter setFontDialogPresenter(FontDialogPresenter presenter);

}  // namespace win32
