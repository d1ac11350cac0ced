// The bitmap editor as the page objects and the picture dialogs use it on
// their pictures: a packed DIB loaded as the canvas, the colours offered for
// a depth, and the canvas taken back as a packed DIB (black and white again
// on a monochrome panel).
#pragma once

#include "pavimocontrols_export.h"
#include "win32/types.h"
#include "win32ui/gdi.h"

class CDib;
class CPavBmpEditDlg;

namespace controls {

// False when the DIB cannot become the canvas.
PAVIMOCONTROLS_EXPORT bool LoadPictureIntoEditor(HGLOBAL dib, CPavBmpEditDlg& editor);
PAVIMOCONTROLS_EXPORT void OfferEditorColours(CPavBmpEditDlg& editor, int depth);
// A new block the caller owns; 0 when the canvas gives none.
PAVIMOCONTROLS_EXPORT HGLOBAL PictureOfEditor(CPavBmpEditDlg& editor);

// A packed DIB loaded into the editor's picture.
PAVIMOCONTROLS_EXPORT bool LoadIntoCDib(HGLOBAL dib, CDib& picture);
// A two-colour picture's colour table: the panel's two LCD colours while the
// editor shows it, black and white as the chunk keeps it.
PAVIMOCONTROLS_EXPORT void SetTwoColours(CDib& picture, COLORREF first, COLORREF second);
PAVIMOCONTROLS_EXPORT bool MonochromePanel();

}  // namespace controls
