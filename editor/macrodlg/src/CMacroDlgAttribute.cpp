#include "macrodlg/CMacroDlgAttribute.h"

#include "model/panel/PanelDisplayData.h"
#include "model/macros/AttributePrimitive.h"
#include "modelservices/PanelDescription.h"
#include "macrodlg/resource.h"

namespace {

// The check box of each attribute bit and the display flag that tells
// whether the panel model offers it.
struct AttributeBox {
    int box;
    BYTE bit;
    WORD offered;
};
const AttributeBox kBoxes[] = {{IDC_MACRO_CHECK_FIRST, ATTRIBUTE_REVERSE, DISPLAY_FLAG_REVERSE},
                               {IDC_MACRO_ATTR_HIGHLIGHT, ATTRIBUTE_HIGHLIGHT, DISPLAY_FLAG_HIGHLIGHT},
                               {IDC_MACRO_ATTR_BLINK, ATTRIBUTE_BLINK, DISPLAY_FLAG_BLINK}};

}  // namespace

CMacroDlgAttribute::CMacroDlgAttribute(CWnd* parent) : CMacroParamDlgBase(IDD_MACRO_ATTRIBUTE, parent) {}

void CMacroDlgAttribute::DoDataExchange(CDataExchange* exchange) {
    CMacroParamDlgBase::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_MACRO_EDIT_FIRST, m_nRow);
    DDX_Text(exchange, IDC_MACRO_EDIT_SECOND, m_nColumn);
    DDX_Text(exchange, IDC_MACRO_ATTR_WIDTH, m_nWidth);
    DDX_Text(exchange, IDC_MACRO_ATTR_HEIGHT, m_nHeight);
}

BOOL CMacroDlgAttribute::OnInitDialog() {
    CMacroParamDlgBase::OnInitDialog();
    const WORD offered = model::CurrentDisplayRecord().displayFlags;
    for (const AttributeBox& box : kBoxes) {
        CheckDlgButton(box.box, (m_nAttributes & box.bit) ? BST_CHECKED : BST_UNCHECKED);
        // A set box of an attribute the panel lacks stays set, disabled.
        if (!(offered & box.offered))
            if (CWnd* control = GetDlgItem(box.box)) control->EnableWindow(FALSE);
    }
    UpdateData(FALSE);
    return TRUE;
}

void CMacroDlgAttribute::OnOK() {
    if (!UpdateData(TRUE)) return;
    const bool noWidth = m_nWidth == 0, noHeight = m_nHeight == 0;
    if (noWidth) ShowError(IDS_MACRO_SIZE_ZERO);
    if (noHeight) ShowError(IDS_MACRO_SIZE_ZERO);
    if (noWidth || noHeight) return;
    m_nAttributes = 0;
    for (const AttributeBox& box : kBoxes)
        if (IsDlgButtonChecked(box.box) == BST_CHECKED) m_nAttributes |= box.bit;
    // Rectangles that do not fit the panel's text grid are moved and cut.
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    model::AttributeParameters fitted{m_nRow, m_nColumn, m_nWidth, m_nHeight, m_nAttributes};
    CPrimitiveAttribute::FitToGrid(fitted, panel.TextRows(), panel.TextColumns());
    m_nRow = fitted.row;
    m_nColumn = fitted.column;
    m_nWidth = fitted.width;
    m_nHeight = fitted.height;
    EndDialog(IDOK);
}
