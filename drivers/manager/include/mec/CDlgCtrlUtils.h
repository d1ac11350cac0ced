// Helpers on the controls of a dialog, looked up by id in the owner window.
// A control that does not exist is left alone and answers the failure value
// each operation names.
#pragma once

#include "mec_export.h"
#include "afxui/afxwin.h"

class MEC_EXPORT CDlgCtrlUtils {
public:
    CDlgCtrlUtils() = default;
    CDlgCtrlUtils(const CDlgCtrlUtils&) = default;
    CDlgCtrlUtils& operator=(const CDlgCtrlUtils&) = default;

    void Attach(CWnd* owner) { m_pOwner = owner; }

    // What EnableWindow answers (nonzero: it was disabled); 0 when missing.
    BOOL EnableDlgItem(UINT id, BOOL enable);
    void EnableDlgItems(BOOL enable, int count, ...);
    void EnableDlgItemArray(BOOL enable, UINT* ids, int count);
    BOOL ShowDlgItem(UINT id, int show);
    void ShowDlgItems(int show, int count, ...);
    void ShowDlgItemArray(UINT* ids, int count, int show);
    // Sets the text only when it differs (case-sensitive); 1 when set.
    BOOL UpdateDlgItemText(UINT id, const char* text);
    // Writes the value unless the control already reads as it; 1 when written.
    BOOL UpdateDlgItemInt(UINT id, int value, BOOL isSigned);
    // The control's window rectangle in the control's own client coordinates.
    void GetDlgItemRect(UINT id, CRect* rect);
    int SelectComboItem(UINT id, int index);
    int SelectComboItemByData(UINT id, DWORD data);
    // The entry of exactly that text (ignoring case); 0 when none has it.
    int SelectComboItemString(UINT id, CString& text);
    DWORD GetComboSelItemData(UINT id);
    int SelectListItemByData(UINT id, DWORD data);
    // Selects every item with the data; the index of the last one, -1 for none.
    int SelectListCtrlItemByData(UINT id, DWORD data);
    void LimitDlgItemText(UINT id, int chars);
    void SetSliderPos(UINT id, int pos);

protected:
    HWND control(UINT id) const;

    CWnd* m_pOwner = nullptr;
};
