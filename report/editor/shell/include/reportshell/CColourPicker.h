// A push button that shows a colour and opens a palette popup when clicked.
// The parent hears of the popup and the choice by message, each with the
// colour and the button's control id.
#pragma once
#include "reportshell_export.h"
#include "afxui/afxwin.h"

// Colour references (red in the low byte); this value means "automatic".
constexpr COLORREF CLR_AUTOMATIC = 0xFF000000;

// The colour under selection changed while the popup is open.
constexpr UINT CPN_SELCHANGE = 2025;
constexpr UINT CPN_DROPDOWN = 2026;
// The popup closed; sent before CPN_SELENDOK or CPN_SELENDCANCEL.
constexpr UINT CPN_CLOSEUP = 2027;
// The user confirmed a colour, which the button has taken.
constexpr UINT CPN_SELENDOK = 2028;
// The user cancelled; the button shows the initial colour again.
constexpr UINT CPN_SELENDCANCEL = 2029;

// The report editor's own picker and popup, in a namespace of their own: the
// utility library's colour picker, which other programs use, bears the same
// class name.
namespace reportshell {

class CColourPopup;

class REPORTSHELL_EXPORT CColourPicker : public CButton {
    DECLARE_DYNAMIC(CColourPicker)
public:
    // Mode: the picker edits the text colour; any other value edits the background.
    static constexpr int kTextColourMode = 1;

    CColourPicker();
    ~CColourPicker() override;
    void SetColour(COLORREF colour);
    COLORREF GetColour() const { return m_nMode == kTextColourMode ? m_textColour : m_backgroundColour; }
    void SetBackgroundColour(COLORREF colour);
    void SetTextColour(COLORREF colour);
    COLORREF GetBackgroundColour() const { return m_backgroundColour; }
    COLORREF GetTextColour() const { return m_textColour; }
    // A null text removes the box from the popup.
    void SetDefaultText(LPCSTR text) { m_strDefaultText = text ? text : ""; }
    void SetCustomText(LPCSTR text) { m_strCustomText = text ? text : ""; }
    void SetMode(int mode) { m_nMode = mode; }
    int GetMode() const { return m_nMode; }
    void SetTrackSelection(BOOL track) { m_bTrackSelection = track; }
    BOOL IsPopupOpen() const { return m_bActive; }
    // The popup while it is open.
    CColourPopup* GetPopup() const { return m_pPopup; }
    const CRect& GetArrowRect() const { return m_arrowRect; }

    // Opens the popup below the button.
    void OnClicked();
    void DrawItem(const DRAWITEMSTRUCT* item);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void PreSubclassWindow() override;
    // The popup's answers.
    void onPopupEnd(UINT message, COLORREF colour);
    void onSelectionChange(COLORREF colour);
    void notifyParent(UINT message, COLORREF colour);
    void redraw();

    BOOL m_bActive = FALSE;
    BOOL m_bTrackSelection = FALSE;
    COLORREF m_backgroundColour;
    COLORREF m_textColour;
    int m_nMode = 2;
    CRect m_arrowRect;
    CString m_strDefaultText;
    CString m_strCustomText;
    COLORREF m_initialColour = 0;
    CColourPopup* m_pPopup = nullptr;
};

// The palette popup: 40 colours in rows of 8, an automatic box above them
// and a custom box below when their texts are not empty. It holds the mouse
// until it ends, then tells its picker and destroys itself.
class REPORTSHELL_EXPORT CColourPopup : public CWnd {
public:
    // Items besides the colour cells 0 to 39.
    static constexpr int kNone = -1, kCustom = -2, kAutomatic = -3;
    static constexpr int kColourCount = 40;
    static constexpr int kColumns = 8;
    static constexpr int kBoxSize = 18;

    static COLORREF TableColour(int index);
    static LPCSTR TableName(int index);

    // Opens at the screen point; `button` is the picker's screen rectangle,
    // which the popup goes above when there is no room below.
    static CColourPopup* Open(CPoint at, const CRect& button, COLORREF colour, CColourPicker* owner,
                              LPCSTR automaticText, LPCSTR customText);
    int GetCurrentItem() const { return m_nCurrentItem; }
    int GetChosenItem() const { return m_nChosenItem; }
    CRect GetItemRect(int item) const;
    // The item at a point of the client area, kNone outside every item.
    int HitTest(CPoint point) const;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    CColourPopup(COLORREF colour, CColourPicker* owner, LPCSTR automaticText, LPCSTR customText);
    void PostNcDestroy() override { delete this; }
    BOOL create(CPoint at, const CRect& button);
    void measure();
    int rows() const { return (kColourCount + kColumns - 1) / kColumns; }
    bool hasAutomatic() const { return !m_strAutomaticText.IsEmpty(); }
    bool hasCustom() const { return !m_strCustomText.IsEmpty(); }
    COLORREF colourOf(int item) const;
    void changeSelection(int item);
    void onKey(UINT key);
    // The items the arrow keys reach past the ends of the grid.
    int belowLastRow() const;
    int aboveFirstRow() const;
    void end(UINT message);
    void paint(HDC dc);
    void drawItem(HDC dc, int item);

    int m_nMargin;
    int m_nCurrentItem = kNone;
    int m_nChosenItem = kNone;
    CString m_strAutomaticText;
    CString m_strCustomText;
    CRect m_customRect;
    CRect m_automaticRect;
    CRect m_windowRect;
    int m_nGridTop = 0;
    CPalette m_palette;
    COLORREF m_initialColour;
    COLORREF m_selectedColour;
    CColourPicker* m_pOwner;
    HWND m_hPreviousFocus = nullptr;
    bool m_bEnding = false;
};

}  // namespace reportshell

using reportshell::CColourPicker;
using reportshell::CColourPopup;

// Dialog data exchange of a picker: saving stores its colour, loading sets it.
REPORTSHELL_EXPORT void DDX_ColourPicker(CDataExchange* exchange, int id, COLORREF& colour);
