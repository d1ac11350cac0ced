// What a printing application adds to print.h: the abort procedure through
// which it keeps its window messages flowing while it prints and stops the
// job, and the type of the fonts that a printer offers itself. Kept apart
// from print.h, which every window source includes through windows.h.
#pragma once

#include "platform_win32ui_export.h"
#include "win32ui/print.h"

// EnumFontFamilies on a printer DC: a null family lists the printer's own
// faces with this type, one fixed-pitch face at about 80 and about 160
// characters across the printable width; the face's name lists both sizes.
#define DEVICE_FONTTYPE 0x0002

extern "C" {
// The application's abort procedure of a printer DC: called with the DC
// and 0 whenever a page is started or ended, so that the application can
// dispatch its messages while it prints; FALSE from it makes that
// StartPage or EndPage fail (SP_ERROR), and the application then ends the
// job with AbortDoc. Null removes it. SP_ERROR for a DC that is no printer.
using ABORTPROC = BOOL (*)(HDC dc, int error);
PLATFORM_WIN32UI_EXPORT int SetAbortProc(HDC dc, ABORTPROC proc);
}
