/*
 * Describes a picture in a dialog's fields and obtains a new one from the bitmap editor or an
 * image file. The picture passed in stays the caller's, and a result of 0 means that there is
 * nothing to replace it with.
 */
#include "replace/PictureEditing.h"

#include "controls/CDIBFileOpenDialog.h"
#include "controls/ImageFileLoading.h"
#include "controls/BitmapEditing.h"
#include "model/pages/DibLayout.h"
#include "modelservices/PanelDescription.h"
#include "paint/CPavBmpEditDlg.h"
#include "replace/PanelImageAdaptation.h"
#include "replace/resource.h"
#include "win32/memory.h"

namespace replace {
namespace {

CString Number(long long value) {
    CString text;
    text.Format("%lld", value);
    return text;
}

}  // namespace

void ShowPictureInfo(CWnd& dialog, const std::string& name, HGLOBAL picture) {
    // An unreadable picture counts as none: its fields are overwritten with empty text, so no
    // values of an earlier picture remain.
    const auto layout = picture ? model::ReadDibLayout(win32::resolve(picture, GlobalSize(picture))) : std::nullopt;
    dialog.SetDlgItemText(IDC_BITMAP_INFO_NAME, name.c_str());
    dialog.SetDlgItemText(IDC_BITMAP_INFO_WIDTH, layout ? Number(layout->width) : CString());
    dialog.SetDlgItemText(IDC_BITMAP_INFO_HEIGHT, layout ? Number(layout->height) : CString());
    dialog.SetDlgItemText(IDC_BITMAP_INFO_BITS, layout ? Number(layout->bitCount) : CString());
    // Colours are two to the power of the bits: 4 bits give 16. The limit of 63 keeps the shift
    // within a signed 64-bit value.
    dialog.SetDlgItemText(IDC_BITMAP_INFO_COLOURS, layout && layout->bitCount < 63 ? Number(1LL << layout->bitCount) : CString());
}

HGLOBAL EditPictureInEditor(CWnd* parent, HGLOBAL picture) {
    // Read from the picture itself, so a 4-bit picture is offered 4-bit colours whatever the panel
    // has.
    const int depth = picture ? DibBitsOf(picture) : PanelImageDepth(model::CurrentPanelDescription());
    const CStringArray names;
    CPavBmpEditDlg editor(&names, parent);
    if (!picture || !controls::LoadPictureIntoEditor(picture, editor)) return 0;
    controls::OfferEditorColours(editor, depth);
    if (editor.DoModal() != IDOK) return 0;
    return controls::PictureOfEditor(editor);
}

HGLOBAL PictureFromImageFile(CWnd* parent, const CString& filter, const CString& title) {
    CDIBFileOpenDialog dialog(TRUE, nullptr, nullptr, 0, nullptr, parent);
    if (!filter.IsEmpty()) dialog.SetFilterText(filter);
    if (!title.IsEmpty()) dialog.m_strTitle = title;
    if (dialog.DoModal() != IDOK) return 0;
    const HGLOBAL image = LoadImageFileInImageMode(dialog.GetPathName(), parent);
    // AdaptImageToPanel takes the loaded image over, so nothing is freed here, not even when it
    // answers 0.
    return image ? AdaptImageToPanel(image, model::CurrentPanelDescription()) : 0;
}

}  // namespace replace
