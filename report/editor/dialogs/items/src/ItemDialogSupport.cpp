#include "ItemDialogSupport.h"

#include "reportshell/CDeviceInfo.h"
#include "reportshell/ReportText.h"
#include "reporteditor/resource.h"

namespace itemdialogs {

namespace {
constexpr int kLabelLength = 20;
}

CString Text(UINT id) { return LoadReportText(id); }

void ShowNullPointer(HWND owner) { ::MessageBox(owner, Text(IDS_NULL_POINTER).GetString(), nullptr, MB_OK | MB_ICONERROR); }

float PageWidth() { return GetDeviceInfo().GetPageWidth(); }
float PageHeight() { return GetDeviceInfo().GetPageHeight(); }

void EnableControls(CWnd& dialog, std::initializer_list<UINT> ids, bool enable) {
    for (const UINT id : ids)
        if (const HWND control = ::GetDlgItem(dialog.m_hWnd, static_cast<int>(id))) ::EnableWindow(control, enable);
}

void CheckControl(CWnd& dialog, UINT id, bool checked) {
    ::SendDlgItemMessage(dialog.m_hWnd, static_cast<int>(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool IsControlChecked(const CWnd& dialog, UINT id) {
    return ::SendDlgItemMessage(dialog.m_hWnd, static_cast<int>(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

CString LabelOf(const CString& text) {
    if (text.GetLength() <= kLabelLength) return text;
    return text.Left(kLabelLength) + "...";
}

HBITMAP PictureSet::Get(UINT id) {
    auto& bitmap = m_bitmaps[id];
    if (!bitmap) {
        bitmap = std::make_unique<CBitmap>();
        bitmap->LoadBitmap(id);
    }
    return *bitmap;
}

void PictureSet::Show(CWnd& dialog, UINT button, UINT picture) {
    ::SendDlgItemMessage(dialog.m_hWnd, static_cast<int>(button), BM_SETIMAGE, IMAGE_BITMAP,
                         reinterpret_cast<LPARAM>(Get(picture)));
}

void ChooseAlignment(CWnd& dialog, PictureSet& pictures, const AlignmentAxis& axis, int k) {
    for (int i = 0; i < 3; ++i) {
        pictures.Show(dialog, axis.buttons[i], i + 1 == k ? axis.chosenPictures[i] : IDB_ALIGN_NONE);
        CheckControl(dialog, axis.buttons[i], i + 1 == k);
    }
    EnableControls(dialog, {axis.lockBox}, true);
    CheckControl(dialog, axis.lockBox, true);
    EnableControls(dialog, {axis.edit, axis.spin}, false);
}

void ReleaseAlignment(CWnd& dialog, PictureSet& pictures, const AlignmentAxis& axis) {
    CheckControl(dialog, axis.lockBox, false);
    EnableControls(dialog, {axis.lockBox}, false);
    EnableControls(dialog, {axis.edit, axis.spin}, true);
    for (const UINT button : axis.buttons) {
        pictures.Show(dialog, button, IDB_ALIGN_NONE);
        CheckControl(dialog, button, false);
    }
}

int AlignmentButtonOf(const AlignmentAxis& axis, UINT id) {
    for (int i = 0; i < 3; ++i)
        if (axis.buttons[i] == id) return i + 1;
    return 0;
}

bool ClickAlignment(CWnd& dialog, PictureSet& pictures, const AlignmentAxis& horizontal,
                    const AlignmentAxis& vertical, UINT id, int& horizontalAlignment, int& verticalAlignment) {
    for (const auto* axis : {&horizontal, &vertical}) {
        int& alignment = axis == &horizontal ? horizontalAlignment : verticalAlignment;
        if (const int k = AlignmentButtonOf(*axis, id)) {
            alignment = k;
            ChooseAlignment(dialog, pictures, *axis, k);
            return true;
        }
        if (id == axis->lockBox) {
            alignment = 0;
            ReleaseAlignment(dialog, pictures, *axis);
            return true;
        }
    }
    return false;
}

}  // namespace itemdialogs
