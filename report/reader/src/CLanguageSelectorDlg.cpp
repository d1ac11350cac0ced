/*
 * Shows the caller's languages in a list box and lets the user mark the wanted ones. The marks are
 * the selected flags in the caller's vector, which the dialog only points to, so the vector must
 * be set before the dialog opens and outlive it. The select-all and default buttons change the
 * flags and redraw the list from them, while OK goes the other way and copies the list's selection
 * into the flags.
 */
#include "CLanguageSelectorDlg.h"

#include "LibraryResources.h"
#include "rpproject/resource.h"
#include "win32/messagebox.h"

namespace {
// Joins the library to the resource chain, so that its dialog template is found.
CDynLinkLibrary thisLibrary(reinterpret_cast<const void*>(&rpproject::libraryInstance));
}  // namespace

BEGIN_MESSAGE_MAP(CLanguageSelectorDlg, CDialog)
    ON_BN_CLICKED(IDC_LANGUAGE_ALL, OnSelectAll)
    ON_BN_CLICKED(IDC_LANGUAGE_DEFAULT, OnDefault)
    ON_BN_CLICKED(IDC_LANGUAGE_OK, OnAccept)
    ON_BN_CLICKED(IDC_LANGUAGE_CANCEL, OnDiscard)
END_MESSAGE_MAP()

CLanguageSelectorDlg::CLanguageSelectorDlg() : CDialog(IDD_LANGUAGE_SELECTOR) {}

BOOL CLanguageSelectorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SendDlgItemMessage(IDC_LANGUAGE_LIST, LB_RESETCONTENT);
    if (languages_)
        for (const CLngDesc& language : *languages_)
            SendDlgItemMessage(IDC_LANGUAGE_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(language.name.GetString()));
    showFlags();
    return TRUE;
}

void CLanguageSelectorDlg::showFlags() {
    if (!languages_) return;
    for (std::size_t i = 0; i < languages_->size(); ++i)
        SendDlgItemMessage(IDC_LANGUAGE_LIST, LB_SETSEL, (*languages_)[i].selected ? TRUE : FALSE,
                           static_cast<LPARAM>(i));
}

void CLanguageSelectorDlg::OnSelectAll() {
    if (!languages_) return;
    for (CLngDesc& language : *languages_) language.selected = 1;
    showFlags();
}

void CLanguageSelectorDlg::OnDefault() {
    if (!languages_) return;
    for (std::size_t i = 0; i < languages_->size(); ++i)
        (*languages_)[i].selected = static_cast<int>(i) == defaultLanguage_ ? 1 : 0;
    showFlags();
}

void CLanguageSelectorDlg::OnAccept() {
    // LB_ERR is negative, so this refuses the list's error answer as well as an empty selection,
    // and the dialog stays open.
    if (SendDlgItemMessage(IDC_LANGUAGE_LIST, LB_GETSELCOUNT) <= 0) {
        ::MessageBox(GetSafeHwnd(), rpproject::resourceText(IDS_SELECT_ONE_LANGUAGE), nullptr,
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Rows and vector elements share an index, so the list has to keep the order in which
    // OnInitDialog added the names.
    if (languages_)
        for (std::size_t i = 0; i < languages_->size(); ++i)
            (*languages_)[i].selected =
                SendDlgItemMessage(IDC_LANGUAGE_LIST, LB_GETSEL, static_cast<WPARAM>(i)) > 0 ? 1 : 0;
    EndDialog(IDOK);
}

void CLanguageSelectorDlg::OnDiscard() { EndDialog(IDCANCEL); }
