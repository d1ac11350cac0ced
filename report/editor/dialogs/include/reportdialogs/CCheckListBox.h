// A list box whose entries carry a check box: owner-drawn, a click on the box
// (or the space bar, or a double click) toggles the entry's check.
#pragma once

#include "reportdialogs_export.h"
#include "afxui/afxwin.h"

class REPORTDIALOGS_EXPORT CCheckListBox : public CListBox {
public:
    // Made in place of an existing list of the parent, with its id and font.
    BOOL ReplaceDlgItem(CWnd* parent, UINT id);
    void SetCheck(int index, BOOL checked);
    BOOL GetCheck(int index) const;
    void SetAllChecks(BOOL checked);

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void DrawItem(const DRAWITEMSTRUCT* item);
    void toggle(int index);
    // The box is square, as wide as an entry is high.
    int boxWidth() const;
};
