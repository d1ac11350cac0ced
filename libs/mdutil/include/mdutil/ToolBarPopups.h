// The pop-ups that open below a tool bar's drop-down buttons: a palette of
// commands and a colour picker. Each is made with new, shows itself at a
// screen point below its button (Show), reports what the user chose to its
// parent and deletes itself when it closes. The palettes are drawn as the
// window layer's pop-up menus, in columns.
#pragma once

#include <string>
#include <vector>

#include "mdutil_export.h"
#include "afxui/afxwin.h"

// The chosen colour of a colour button and the answer to a colour question,
// sent as WM_NOTIFY with the button's command as the control id.
inline constexpr UINT kColourPicked = 1978;
inline constexpr UINT kColourDefault = 1980;
inline constexpr UINT kColourAsked = 1984;

struct NMCOLOURPICKED {
    NMHDR hdr;
    COLORREF colour;
};

class MDUTIL_EXPORT CCoolComboPopup {
public:
    // The item commands in their order, shown in `columns` columns; the
    // chosen one reaches the parent as WM_COMMAND. initialSelection -2 marks
    // none.
    CCoolComboPopup(CPoint at, CWnd* parent, UINT buttonCommand, int count, int initialSelection, int columns,
                    HIMAGELIST images, const UINT* commands);
    virtual ~CCoolComboPopup() = default;
    // Shows the palette, reports the choice and deletes the pop-up; the
    // chosen command, 0 when the user chose nothing.
    UINT Show();

private:
    CPoint m_at;
    CWnd* m_pParent;
    UINT m_nButton;
    int m_nSelection;
    int m_nColumns;
    HIMAGELIST m_hImages;
    std::vector<UINT> m_commands;
};

class MDUTIL_EXPORT CColourPickerPopup {
public:
    // `count` colours of the table in `columns` columns after the default
    // entry (its text; none when empty); the current colour is marked.
    CColourPickerPopup(CPoint at, CWnd* parent, UINT buttonCommand, int count, const COLORREF* colours,
                       COLORREF current, int columns, LPCSTR defaultText);
    virtual ~CColourPickerPopup() = default;
    // Shows the picker and tells the parent: kColourPicked with the colour,
    // or kColourDefault for the default entry; then deletes the pop-up.
    // TRUE when something was chosen.
    BOOL Show();
    // The name the picker shows for a colour.
    static std::string ColourName(COLORREF colour);

private:
    CPoint m_at;
    CWnd* m_pParent;
    UINT m_nButton;
    std::vector<COLORREF> m_colours;
    COLORREF m_current;
    int m_nColumns;
    CString m_strDefault;
};
