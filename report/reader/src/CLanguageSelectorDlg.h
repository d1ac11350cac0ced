// The dialog in which the user picks the project languages a report prints.
#pragma once

#include <vector>

#include "afxui/afxwin.h"
#include "rpproject/CProject.h"

class CLanguageSelectorDlg : public CDialog {
public:
    CLanguageSelectorDlg();
    void SetLanguages(std::vector<CLngDesc>* languages) { languages_ = languages; }
    void SetDefaultLanguage(int language) { defaultLanguage_ = language; }

    BOOL OnInitDialog() override;

protected:
    void OnSelectAll();
    void OnDefault();
    void OnAccept();
    void OnDiscard();

private:
    // Shows each language's selected flag in the list.
    void showFlags();

    std::vector<CLngDesc>* languages_ = nullptr;
    int defaultLanguage_ = 0;
    DECLARE_MESSAGE_MAP()
};
