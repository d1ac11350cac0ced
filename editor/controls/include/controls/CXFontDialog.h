// The font dialog of the language configuration and the object pages: the
// framework's font choice shown on a template of its own (539: face, style,
// size, colour and script lists with a "MONOSPACED" note; 548 "Font": face,
// style, size, effects and colour), and lock flags that keep the face and
// the script of a font that the language configuration decides.
#pragma once

#include <string>

#include "pavimocontrols_export.h"
#include "afxui/CDialog.h"
#include "afxui/CFontDialog.h"

#define IDD_XFONT_DIALOG 539
#define IDD_XFONT_DIALOG_SHORT 548
#define IDC_XFONT_FACE 1136
#define IDC_XFONT_STYLE 1137
#define IDC_XFONT_SIZE 1138
#define IDC_XFONT_COLOUR 1139
#define IDC_XFONT_SCRIPT 1140
#define IDC_XFONT_MONOSPACED 1200
#define IDC_XFONT_STRIKEOUT 1040
#define IDC_XFONT_UNDERLINE 1041
#define IDC_XFONT_SAMPLE 1092

class PAVIMOCONTROLS_EXPORT CXFontDialog : public CFontDialog {
public:
    // Lock bits: the face list, the script list.
    static constexpr DWORD kLockFace = 1;
    static constexpr DWORD kLockScript = 2;
    // The font types the dialog lists.
    static constexpr int kScreenFonts = 1;
    // Both locks: a text whose font comes from the language configuration.
    static constexpr int kPerLanguageMode = 3;

    CXFontDialog(const LOGFONT* initial, DWORD flags, CDC* printer, CWnd* parent);
    ~CXFontDialog() override;

    // Shows the dialog on its template; IDOK with the choice in m_lf (and
    // the colour in m_cf.rgbColors), or IDCANCEL.
    INT_PTR DoModal() override;

    // Before DoModal: the template (539 unless set).
    void SetTemplate(UINT templateId) { m_nTemplate = templateId; }
    void SetFontType(int type) { m_nFontType = type; }
    void SetRestrictedMode(int mode) { m_dwLockFlags = static_cast<DWORD>(mode); }
    // The largest size offered and taken, in points; 0: no limit.
    void SetMaximumSize(int points) { m_nMaxPoints = points; }
    int GetMaximumSize() const { return m_nMaxPoints; }
    UINT GetTemplate() const { return m_nTemplate; }
    int GetFontType() const { return m_nFontType; }
    int GetRestrictedMode() const { return static_cast<int>(m_dwLockFlags); }
    // The dialog being shown (one at a time), for its start handler.
    static CXFontDialog* Shown();
    // The name of a character set ("Western", "Cyrillic", ...; "Other").
    static std::string ScriptName(int charSet);

    DWORD m_dwLockFlags = 0;

private:
    CWnd* m_pParent;
    UINT m_nTemplate = IDD_XFONT_DIALOG;
    int m_nFontType = kScreenFonts;
    int m_nMaxPoints = 0;
};
