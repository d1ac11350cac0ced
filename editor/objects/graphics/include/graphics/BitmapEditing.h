// The bitmap editor as the page objects use it on their pictures: a packed
// DIB loaded as the canvas, the colours offered for a depth, and the canvas
// taken back as a packed DIB (black and white again on a monochrome panel).
#pragma once

#include "win32/types.h"

class CPavBmpEditDlg;

namespace graphics {

// False when the DIB cannot become the canvas.
bool LoadPictureIntoEditor(HGLOBAL dib, CPavBmpEditDlg& editor);
void OfferEditorColours(CPavBmpEditDlg& editor, int depth);
// A new block the caller owns; 0 when the canvas gives none.
HGLOBAL PictureOfEditor(CPavBmpEditDlg& editor);

}  // namespace graphics
