#include "macrodlg/CMacroDlgPasswordProtect.h"

#include <algorithm>

#include "modelservices/MacroCommandHost.h"
#include "macrodlg/resource.h"

const int CMacroDlgPasswordProtect::kBoxIds[8] = {IDC_MACRO_CHECK_FIRST, IDC_MACRO_PASSWORD_2, IDC_MACRO_PASSWORD_3,
                                                  IDC_MACRO_PASSWORD_4,  IDC_MACRO_PASSWORD_5, IDC_MACRO_PASSWORD_6,
                                                  IDC_MACRO_PASSWORD_7,  IDC_MACRO_PASSWORD_8};

namespace {

constexpr int kPasswordProtectOpcode = 111;
constexpr int kEnterIfNeededOpcode = 173;
constexpr int kMaxPasswords = 8;

int PasswordsDefined() { return model::CurrentMacroCommandHost().PasswordCount().value_or(0); }

}  // namespace

CMacroDlgPasswordProtect::CMacroDlgPasswordProtect(CWnd* parent)
    : CMacroParamDlgBase(IDD_MACRO_PASSWORD_PROTECT, parent) {}

BOOL CMacroDlgPasswordProtect::IsValid() {
    if (PasswordsDefined() > 0) return TRUE;
    MessageBox(LoadText(IDS_MACRO_NO_PASSWORDS), nullptr, MB_OK);
    return FALSE;
}

BOOL CMacroDlgPasswordProtect::OnInitDialog() {
    CMacroParamDlgBase::OnInitDialog();
    if (!IsValid()) {
        EndDialog(0);
        return TRUE;
    }
    if (m_nOpcode == kPasswordProtectOpcode)
        SetWindowText(LoadText(IDS_MACRO_CAPTION_PASSWORD_PROTECT));
    else if (m_nOpcode == kEnterIfNeededOpcode)
        SetWindowText(LoadText(IDS_MACRO_CAPTION_ENTER_IF_NEEDED));
    else
        SetWindowText("");
    // Passwords the project does not define are neither offered nor kept.
    const int defined = std::min(PasswordsDefined(), kMaxPasswords);
    for (int n = defined + 1; n <= kMaxPasswords; ++n)
        if (CWnd* box = GetDlgItem(kBoxIds[n - 1])) box->EnableWindow(FALSE);
    for (int n = 1; n <= defined; ++n)
        if (m_nMask & (1 << (n - 1))) CheckDlgButton(kBoxIds[n - 1], BST_CHECKED);
    return TRUE;
}

void CMacroDlgPasswordProtect::OnOK() {
    int mask = 0;
    for (int n = 1; n <= kMaxPasswords; ++n)
        if (IsDlgButtonChecked(kBoxIds[n - 1]) == BST_CHECKED) mask |= 1 << (n - 1);
    if (mask == 0) {
        ShowError(IDS_MACRO_NO_PASSWORD_CHECKED);
        return;
    }
    m_nMask = mask;
    EndDialog(IDOK);
}
