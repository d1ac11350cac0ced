// The standard font dialog of the class library, over ChooseFont.
#pragma once

#include "afx/CString.h"
#include "afxui/CWnd.h"
#include "win32ui/fontdialog.h"
#include "platform_afxui_export.h"

class CDC;

class PLATFORM_AFXUI_EXPORT CFontDialog {
public:
    explicit CFontDialog(const LOGFONT* initial = nullptr, DWORD flags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* printer = nullptr, CWnd* parent = nullptr);
    virtual ~CFontDialog() = default;
    CFontDialog(const CFontDialog&) = delete;
    CFontDialog& operator=(const CFontDialog&) = delete;

    // IDOK with the chosen font in m_lf, or IDCANCEL.
    virtual INT_PTR DoModal();
    void GetCurrentFont(LOGFONT* font) const { *font = m_lf; }
    COLORREF GetColor() const { return m_cf.rgbColors; }
    // Tenths of a point.
    int GetSize() const { return m_cf.iPointSize; }
    CString GetFaceName() const { return CString(m_lf.lfFaceName); }
    BOOL IsBold() const { return m_lf.lfWeight >= FW_SEMIBOLD; }
    BOOL IsItalic() const { return m_lf.lfItalic != 0; }
    BOOL IsUnderline() const { return m_lf.lfUnderline != 0; }

    CHOOSEFONT m_cf{};
    LOGFONT m_lf{};
};
