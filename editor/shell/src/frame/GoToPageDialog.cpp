#include "shell/frame/GoToPageDialog.h"

#include <cstdio>

#include "shell/PageResource.h"
#include "model/pages/PageVector.h"
#include "pageview/commands/PageCmdHost.h"

BEGIN_MESSAGE_MAP(CGoToPageDialog, CDialog)
    ON_CBN_SELCHANGE(IDC_GOTO_PAGE_NUMBER, OnNumberChosen)
    ON_CONTROL(CBN_SELENDOK, IDC_GOTO_PAGE_NUMBER, OnNumberChosen)
    ON_CBN_SELCHANGE(IDC_GOTO_PAGE_NAME, OnNameChosen)
    ON_CONTROL(CBN_SELENDOK, IDC_GOTO_PAGE_NAME, OnNameChosen)
END_MESSAGE_MAP()

CGoToPageDialog::CGoToPageDialog(PageCmdHost* document, CWnd* parent)
    : CDialog(IDD_GOTO_PAGE, parent), m_pDoc(document) {
    m_nPageCount = static_cast<UINT>(m_pDoc->GetDisplayPageCount());
    m_nChosenPage = m_pDoc->GetCurrentPage();
}

BOOL CGoToPageDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    CPageVector* pages = m_pDoc->GetPageVector();
    for (UINT page = 1; page <= m_nPageCount; ++page) {
        const std::string name = pages != nullptr ? pages->GetPageDisplayName(static_cast<int>(page)) : std::string();
        SendDlgItemMessage(IDC_GOTO_PAGE_NAME, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        char number[16];
        std::snprintf(number, sizeof number, "%u ", page);
        SendDlgItemMessage(IDC_GOTO_PAGE_NUMBER, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(number));
    }
    // A special page lies outside both lists: neither box has a selection.
    const int position = m_pDoc->GetCurrentPage() - 1;
    SendDlgItemMessage(IDC_GOTO_PAGE_NAME, CB_SETCURSEL, static_cast<WPARAM>(position));
    SendDlgItemMessage(IDC_GOTO_PAGE_NUMBER, CB_SETCURSEL, static_cast<WPARAM>(position));
    return TRUE;
}

void CGoToPageDialog::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_GOTO_PAGE_COUNT, m_nPageCount);
    DDV_MinMaxUInt(exchange, m_nPageCount, 1, kMaxPageCount);
}

void CGoToPageDialog::choosePosition(int position) {
    if (position < 0) return;
    SendDlgItemMessage(IDC_GOTO_PAGE_NAME, CB_SETCURSEL, static_cast<WPARAM>(position));
    SendDlgItemMessage(IDC_GOTO_PAGE_NUMBER, CB_SETCURSEL, static_cast<WPARAM>(position));
    m_nChosenPage = position + 1;
}

void CGoToPageDialog::OnNumberChosen() {
    choosePosition(static_cast<int>(SendDlgItemMessage(IDC_GOTO_PAGE_NUMBER, CB_GETCURSEL)));
}

void CGoToPageDialog::OnNameChosen() {
    choosePosition(static_cast<int>(SendDlgItemMessage(IDC_GOTO_PAGE_NAME, CB_GETCURSEL)));
}

// The number box decides; without a page there the current page stays.
void CGoToPageDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    const int page = static_cast<int>(SendDlgItemMessage(IDC_GOTO_PAGE_NUMBER, CB_GETCURSEL)) + 1;
    m_nChosenPage = page <= 0 || page > static_cast<int>(m_nPageCount) ? m_pDoc->GetCurrentPage() : page;
    EndDialog(IDOK);
}
