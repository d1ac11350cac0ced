// What the item, page and band dialogs share: their texts, the message for a
// dialog opened on nothing, the printer page, control enabling, and the
// picture buttons of the alignment locks.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>

#include "afx/CString.h"
#include "afxui/afxwin.h"

namespace itemdialogs {

CString Text(UINT id);
// "NULL pointer" over the owner; the caller then closes as cancelled.
void ShowNullPointer(HWND owner);

// The printer page of the template, in millimetres.
float PageWidth();
float PageHeight();

void EnableControls(CWnd& dialog, std::initializer_list<UINT> ids, bool enable);
void CheckControl(CWnd& dialog, UINT id, bool checked);
bool IsControlChecked(const CWnd& dialog, UINT id);
// The label the report structure tree shows for a text: at most 20
// characters, a longer text cut there and followed by "...".
CString LabelOf(const CString& text);

// Bitmaps of the resources, loaded once per page and freed with it.
class PictureSet {
public:
    HBITMAP Get(UINT id);
    void Show(CWnd& dialog, UINT button, UINT picture);

private:
    std::map<UINT, std::unique_ptr<CBitmap>> m_bitmaps;
};

// One axis of a position page: three picture buttons of a radio group, the
// lock box that releases them, and the position edit with its spin button.
struct AlignmentAxis {
    UINT buttons[3];
    UINT chosenPictures[3];
    UINT lockBox;
    UINT edit;
    UINT spin;
};

// Button k (1 to 3) chosen: its picture, the lock checked, the edit off.
void ChooseAlignment(CWnd& dialog, PictureSet& pictures, const AlignmentAxis& axis, int k);
// The lock released: the edit on, every button neutral.
void ReleaseAlignment(CWnd& dialog, PictureSet& pictures, const AlignmentAxis& axis);
// Which button of the axis a command id is: 1 to 3, or 0.
int AlignmentButtonOf(const AlignmentAxis& axis, UINT id);
// A click on one of the two axes' buttons or lock boxes: the axis's
// alignment takes the button (0 for the lock) and true is answered.
bool ClickAlignment(CWnd& dialog, PictureSet& pictures, const AlignmentAxis& horizontal,
                    const AlignmentAxis& vertical, UINT id, int& horizontalAlignment, int& verticalAlignment);

}  // namespace itemdialogs
