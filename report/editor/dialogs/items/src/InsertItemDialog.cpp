/*
 * Lists the item kinds and leaves the chosen list index in m_nSelection, which OnOK fills however
 * the dialog is accepted.
 */
#include "reportitemdialogs/InsertItemDialog.h"

#include "ItemDialogSupport.h"
#include "reporteditor/resource.h"

using namespace itemdialogs;

IMPLEMENT_DYNAMIC(CItemsDialog, CDialog)

namespace {

const char* captionOf(int bandKind) {
    switch (bandKind) {
        // Other band kinds give null, and the dialog keeps the caption it already has.
        case 1: return "Insert item in report header";
        case 2: return "Insert item in report footer";
        case 3: return "Insert item in section header";
        case 4: return "Insert item in section footer";
        default: return nullptr;
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CItemsDialog, CDialog)
    ON_LBN_SELCHANGE(IDC_ITEM_KIND_LIST, OnKindSelected)
    ON_CONTROL(LBN_DBLCLK, IDC_ITEM_KIND_LIST, OnKindDoubleClicked)
END_MESSAGE_MAP()

CItemsDialog::CItemsDialog(CWnd* parent) : CDialog(IDD_INSERT_ITEM, parent) {}

BOOL CItemsDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    EnableControls(*this, {IDOK}, false);
    m_nSelection = -1;
    for (int kind = 0; kind < kKindCount; ++kind) {
        // The names need consecutive string ids, and the index equals the kind only while the list
        // box does not sort.
        const CString name = Text(IDS_ITEM_TEXT + static_cast<UINT>(kind));
        SendDlgItemMessage(IDC_ITEM_KIND_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
    }
    if (const char* caption = captionOf(m_nBandKind)) SetWindowText(caption);
    return TRUE;
}

void CItemsDialog::OnKindSelected() { EnableControls(*this, {IDOK}, true); }

void CItemsDialog::OnKindDoubleClicked() { OnOK(); }

void CItemsDialog::OnOK() {
    // Read while the list still exists. Without a selection LB_GETCURSEL gives LB_ERR, which is
    // -1, the same as the starting value.
    m_nSelection = static_cast<int>(SendDlgItemMessage(IDC_ITEM_KIND_LIST, LB_GETCURSEL));
    CDialog::OnOK();
}

BOOL CItemsDialog::PreTranslateMessage(MSG* message) {
    // Mouse messages go to the child under the pointer, so they are caught here before dispatch.
    if (message->message == WM_RBUTTONDBLCLK && (message->hwnd == m_hWnd || ::IsChild(m_hWnd, message->hwnd))) {
        OnOK();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(message);
}
