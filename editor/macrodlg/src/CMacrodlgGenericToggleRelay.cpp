/*
 * Shows two addresses, source and target, and lets each be chosen in the field dialog. Both
 * buttons run through ChooseAddress, which changes the record at once rather than on OK. A caller
 * that wants Cancel to undo this has to hand in copies and take them back only after IDOK.
 */
#include "macrodlg/CMacrodlgGenericToggleRelay.h"

#include "model/fields/FieldDefaults.h"
#include "model/fields/PlcAddress.h"
#include "model/macros/FieldCommandRecord.h"
#include "macrodlg/resource.h"

BEGIN_MESSAGE_MAP(CMacrodlgGenericToggleRelay, CMacroParamDlgBase)
    ON_BN_CLICKED(IDC_MACRO_SOURCE_BROWSE, OnSource)
    ON_BN_CLICKED(IDC_MACRO_TARGET_BROWSE, OnTarget)
END_MESSAGE_MAP()

CMacrodlgGenericToggleRelay::CMacrodlgGenericToggleRelay(CWnd* parent)
    : CMacroParamDlgBase(IDD_MACRO_GENERIC_TOGGLE_RELAY, parent) {}

BOOL CMacrodlgGenericToggleRelay::OnInitDialog() {
    CMacroParamDlgBase::OnInitDialog();
    ShowAddress(m_source, IDC_MACRO_EDIT_FIRST);
    ShowAddress(m_target, IDC_MACRO_EDIT_SECOND);
    return TRUE;
}

void CMacrodlgGenericToggleRelay::ShowAddress(tagFIELDREC& record, int edit) {
    const CPlcAddress address(&record.address);
    SetDlgItemText(edit, address.GetAddressText(nullptr, 0, 0, 0).c_str());
}

void CMacrodlgGenericToggleRelay::ChooseAddress(tagFIELDREC& record, int edit) {
    // The field dialog works on a copy of the block, so what it changes there does not carry over
    // to the next choice.
    _tagDEFIELD block = m_block;
    if (!model::fieldcmd::RunFieldDialog(record, block, nullptr)) return;
    // The defaults go in before the address is shown, so the text reflects the record as it will
    // be returned.
    model::SetDefaultFieldRecord(record);
    ShowAddress(record, edit);
}

void CMacrodlgGenericToggleRelay::OnSource() { ChooseAddress(m_source, IDC_MACRO_EDIT_FIRST); }

void CMacrodlgGenericToggleRelay::OnTarget() { ChooseAddress(m_target, IDC_MACRO_EDIT_SECOND); }
