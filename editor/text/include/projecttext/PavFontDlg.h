// "Select Font": the panel font of the project, one of the fonts the panel
// model offers, and the default character size of texts (bits 1 and 2 of
// the display state word: 0 regular, 1 large, 2 extra large, 3 double). A
// changed font becomes an undoable font-change command of the document.
#pragma once

#include <string>

#include "pavimotext_export.h"
#include "afxui/afxwin.h"

class PageCmdHost;

class PAVIMOTEXT_EXPORT CPavFontDlg : public CDialog {
public:
    static constexpr int kMostFonts = 10;

    CPavFontDlg(CWnd* parent, PageCmdHost* document);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnFontChanged();
    void EnableSizes(int bigCharStart);
    void FillFontList();
    // The big-character start of the current font, from the project.
    int CurrentBigCharStart() const;
    int SelectedSize() const;
    std::string SelectedFont() const;
    void StoreChoice(const std::string& font) const;

    PageCmdHost* m_pDoc;
    WORD m_originalSize = 0;
    DECLARE_MESSAGE_MAP()
};
