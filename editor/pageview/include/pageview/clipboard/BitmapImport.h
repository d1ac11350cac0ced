// A picture file made a bitmap object of the page shown: in the marked
// block (when it is at least 2 x 2) or at the caret with the picture's own
// size, whole character cells on character panels, after the fit and
// placement checks and the adaptation to the panel.
#pragma once

#include <string>

#include "pavimopageview_export.h"
#include "pageview/clipboard/ObjectPaste.h"

namespace model {
class PavimoDocServices;
}

// The picture files the import offers, in the file dialog's filter form.
inline constexpr const char* kImageFileFilter =
    "Image Files|*.bmp;*.dib;*.png;*.jpg;*.jpeg;*.gif;*.pbm;*.pgm;*.ppm;*.xbm;*.xpm|All Files (*.*)|*.*||";

// The file's base name without folder and extension, cut to 8 characters.
PAVIMOPAGEVIEW_EXPORT std::string BitmapObjectName(const std::string& path);
// The rectangle of the new bitmap: the block's, or the caret with the
// picture's size; on character panels the size is rounded to whole cells
// and the position snapped down to the cell grid.
PAVIMOPAGEVIEW_EXPORT model::Rect ImportedBitmapRect(const model::Rect& block, model::Size cell, model::Point caret,
                                                     model::Size pictureSize, bool graphicPanel);
// Takes over the DIB. TRUE when the insert command ran; a refused bitmap is
// deleted with its picture.
BOOL ImportBitmap(const PasteTarget& target, HGLOBAL dib, const std::string& name, model::Point caret,
                  model::PavimoDocServices* services);
