// The look new items start with, and the measurement unit of the dialogs.
#pragma once

#include "reportshell_export.h"
#include "afx/CObject.h"
#include "afx/CString.h"
#include "win32ui/gdi.h"

// Keeps one set of starting values for new items: margins, line look, text format, background,
// text and font, plus the unit that dialogs show. Values start from the member initialisers and
// are read through the getters. The class offers setters just for the font, text, format and
// background.
class REPORTSHELL_EXPORT CDefault : public CObject {
public:
    CDefault();

    float GetMarginTop() const { return m_fMarginTop; }
    float GetMarginBottom() const { return m_fMarginBottom; }
    float GetMarginLeft() const { return m_fMarginLeft; }
    float GetMarginRight() const { return m_fMarginRight; }
    COLORREF GetLineColour() const { return m_lineColour; }
    int GetLineWidth() const { return m_nLineWidth; }
    int GetPenStyle() const { return m_nPenStyle; }
    int GetEndCap() const { return m_nEndCap; }
    int GetDefaultFormat() const { return m_nFormat; }
    COLORREF GetDefaultBackground() const { return m_background; }
    const CString& GetDefaultText() const { return m_strText; }
    void GetTextMargins(float& left, float& top, float& right, float& bottom) const;
    // The reference follows the stored font, so a later SetDefaultFont shows through it; copy the
    // LOGFONT to keep the old one.
    const LOGFONT& GetDefaultFont() const { return m_font; }
    int GetUnit() const { return m_nUnit; }
    // " mm" or " inch".
    const CString& GetUnitSuffix() const { return m_strSuffix[m_nUnit == 1 ? 1 : 0]; }

    void SetDefaultFont(const LOGFONT& font);
    void SetDefaultText(const CString& text) { m_strText = text; }
    void SetDefaultFormat(int format) { m_nFormat = format; }
    void SetDefaultBackground(COLORREF colour) { m_background = colour; }

private:
    float m_fMarginTop = 10.0f, m_fMarginBottom = 10.0f, m_fMarginLeft = 10.0f, m_fMarginRight = 10.0f;
    COLORREF m_lineColour = 0;
    int m_nLineWidth = 2;
    int m_nPenStyle = 0;
    int m_nEndCap = 0;
    int m_nFormat = 0;
    COLORREF m_background = RGB(255, 255, 255);
    CString m_strText = "This is text field";
    float m_fTextMargins[4] = {0, 0, 0, 0};
    LOGFONT m_font{};
    // Indexed by GetUnitSuffix: unit 1 picks the second entry, any other value the first. The
    // leading space lets a suffix follow a number directly, as in "10 mm".
    CString m_strSuffix[2] = {" mm", " inch"};
    int m_nUnit = 0;
};

// The reference is modifiable, so a setter called through it changes the object itself.
REPORTSHELL_EXPORT CDefault& GetDefaults();
