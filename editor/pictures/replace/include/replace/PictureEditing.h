// What the dialogs that replace project pictures (the project's images,
// the alarm icons) share: the information lines of a picture, a picture
// drawn in the bitmap editor and a picture taken from an image file.
#pragma once

#include <string>

#include "pavimoimagereplace_export.h"
#include "afxui/afxwin.h"

namespace replace {

// The picture's name, width, height, bits per pixel and number of colours
// in the dialog's information fields (1257, 1259 to 1262); empty fields
// without a picture.
PAVIMOIMAGEREPLACE_EXPORT void ShowPictureInfo(CWnd& dialog, const std::string& name, HGLOBAL picture);

// The picture edited in the bitmap editor at its own depth (the panel's
// when there is none); a new picture the caller owns, or 0 on Cancel.
PAVIMOIMAGEREPLACE_EXPORT HGLOBAL EditPictureInEditor(CWnd* parent, HGLOBAL picture);

// A picture chosen in the image open dialog (with the filter and title
// given, when given) and brought to the current panel; the caller owns it;
// 0 on Cancel or when the file does not load (the loader says why).
PAVIMOIMAGEREPLACE_EXPORT HGLOBAL PictureFromImageFile(CWnd* parent, const CString& filter = CString(), const CString& title = CString());

}  // namespace replace
