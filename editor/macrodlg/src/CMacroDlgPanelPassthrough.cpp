#include "macrodlg/CMacroDlgPanelPassthrough.h"

#include "macrodlg/resource.h"

namespace {

constexpr SHORT kPassthroughOn = 132;
constexpr SHORT kPassthroughOff = 133;
constexpr SHORT kPopupOff = 137;
constexpr SHORT kPopupOn = 138;

}  // namespace

CMacroDlgPanelPassthrough::CMacroDlgPanelPassthrough(CWnd* parent)
    : CMacroParamDlgBase(IDD_MACRO_PANEL_PASSTHROUGH, parent) {}

BOOL CMacroDlgPanelPassthrough::OnInitDialog() {
    CMacroParamDlgBase::OnInitDialog();
    if (m_nOpcode == kPassthroughOn || m_nOpcode == kPassthroughOff)
        SetWindowText(LoadText(IDS_MACRO_CAPTION_PASSTHROUGH));
    else if (m_nOpcode == kPopupOff || m_nOpcode == kPopupOn)
        SetWindowText(LoadText(IDS_MACRO_CAPTION_POPUP));
    else
        SetWindowText("");
    if (m_nOpcode == kPassthroughOn || m_nOpcode == kPopupOn) CheckDlgButton(IDC_MACRO_RADIO_FIRST, BST_CHECKED);
    if (m_nOpcode == kPassthroughOff || m_nOpcode == kPopupOff) CheckDlgButton(IDC_MACRO_RADIO_SECOND, BST_CHECKED);
    return TRUE;
}

void CMacroDlgPanelPassthrough::OnOK() {
    const bool enable = IsDlgButtonChecked(IDC_MACRO_RADIO_FIRST) == BST_CHECKED;
    const bool disable = IsDlgButtonChecked(IDC_MACRO_RADIO_SECOND) == BST_CHECKED;
    const bool popup = m_nOpcode == kPopupOff || m_nOpcode == kPopupOn;
    if (!popup) m_nOpcode = kPassthroughOn;
    if (enable) m_nOpcode = popup ? kPopupOn : kPassthroughOn;
    if (disable) m_nOpcode = popup ? kPopupOff : kPassthroughOff;
    EndDialog(IDOK);
}
