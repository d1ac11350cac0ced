// The font dialog of the object pages: the window framework's font dialog
// with a template of its own, the kind of fonts it lists and a restricted
// mode for fonts chosen per language.
#pragma once

#include "afxui/CFontDialog.h"

class CXFontDialog : public CFontDialog {
public:
    // The font types the dialog lists.
    static constexpr int kScreenFonts = 1;
    // Restricted mode of fonts chosen for one language of the project.
    static constexpr int kPerLanguageMode = 3;

    CXFontDialog(const LOGFONT* initial, DWORD flags, CDC* printer, CWnd* parent)
        : CFontDialog(initial, flags, printer, parent) {}

    // Before DoModal: the dialog template (539 or 548 on the object pages).
    void SetTemplate(UINT templateId) { m_nTemplate = templateId; }
    void SetFontType(int type) { m_nFontType = type; }
    void SetRestrictedMode(int mode) { m_nRestricted = mode; }
    UINT GetTemplate() const { return m_nTemplate; }
    int GetFontType() const { return m_nFontType; }
    int GetRestrictedMode() const { return m_nRestricted; }

private:
    UINT m_nTemplate = 0;
    int m_nFontType = kScreenFonts;
    int m_nRestricted = 0;
};
