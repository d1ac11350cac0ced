// CGoToPageDialog: picks a page of the project by number or by name. The
// caller reads the chosen page after OK and selects it.
#pragma once

#include "afxui/afxwin.h"

class PageCmdHost;

class CGoToPageDialog : public CDialog {
public:
    // The page count shown may range from 1 to this.
    static constexpr UINT kMaxPageCount = 4000;

    CGoToPageDialog(PageCmdHost* document, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    void OnOK() override;
    int GetChosenPage() const { return m_nChosenPage; }

protected:
    void OnNumberChosen();
    void OnNameChosen();
    // Both boxes show the position; the page after it is chosen.
    void choosePosition(int position);

private:
    PageCmdHost* m_pDoc;
    UINT m_nPageCount = 0;
    int m_nChosenPage = 0;
    DECLARE_MESSAGE_MAP()
};
