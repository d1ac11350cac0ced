/*
 * Ties the controls of the page to the header record of one object chunk. Opening the page copies
 * the record into the controls, and from then on a handler that alters the record does so at once
 * and ends in changed(), which notifies the sheet. The visibility handlers also call updateOk()
 * after their edit, so the sheet's OK button is judged on the new state. What is hidden or greyed
 * depends on the full-attributes flag, the current panel's description and the object's kind.
 */
#include "objbase/ObAttribPpg.h"

#include "_tagDEFIELD.h"
#include "model/chunks/ObDataChunk.h"
#include "model/fields/PlcAddress.h"
#include "model/macros/FieldCommandRecord.h"
#include "modelservices/ControllerCommandHost.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/TouchHost.h"
#include "model/touch/InternalVarList.h"
#include "objbase/ObPps.h"
#include "kernel/objects/LayerData.h"
#include "pageview/commands/PageEditHost.h"
#include "pageview/views/PageViewBase.h"

namespace {

// Kinds whose display attributes the panel does not draw: indicator lights
// and vector graphics.
constexpr BYTE kLightKind = 5;
constexpr BYTE kVectorKind = 33;
// Numeric fields, the only kind that may be masked.
constexpr BYTE kNumericFieldKind = 29;

// Panel variables that trend windows and video windows keep for themselves.
bool IsOwnVariableOfAnObject(const std::string& name) {
    // Searching backwards from position 0 can only match at the start, so this is a case-sensitive
    // prefix test: "VDO1.XScale" matches, "MyVDO" does not.
    return name.rfind("TW", 0) == 0 || name.rfind("VDO", 0) == 0;
}

const UINT kFullAttributeControls[] = {IDC_ATTR_VISIBLE,      IDC_ATTR_BLINK,         IDC_ATTR_REVERSE,
                                       IDC_ATTR_HIGHLIGHT,    IDC_ATTR_DISABLED,      IDC_ATTR_NON_PRINTABLE,
                                       IDC_ATTR_NON_SCROLLABLE};
// The check box that turns the control on is left out on purpose of this list: it must stay usable
// while these are greyed, or the control could not be turned on again.
const UINT kSourceControls[] = {IDC_ATTR_SOURCE_PLC, IDC_ATTR_SOURCE_VARIABLE, IDC_ATTR_ADDRESS,
                                IDC_ATTR_ADDRESS_BROWSE, IDC_ATTR_VARIABLES};

// The page view the sheet was opened from, whose document holds the layers.
PageEditHost* SheetDocument(CWnd* page) {
    HWND sheet = page && page->GetSafeHwnd() ? ::GetParent(page->GetSafeHwnd()) : nullptr;
    // FromHandlePermanent finds only windows that already have a C++ object, and gives null
    // otherwise. The cast goes sideways to SheetOrigin, so any sheet class that implements it will
    // do. A failure at any link ends in a null result, and the layer name then stays empty.
    auto* origin = dynamic_cast<SheetOrigin*>(CWnd::FromHandlePermanent(sheet));
    auto* view = origin ? dynamic_cast<CPageViewBase*>(origin->GetOpenedFrom()) : nullptr;
    return view ? view->GetEditHost() : nullptr;
}

}  // namespace

BOOL PanelOffersFullAttributes() { return model::CurrentPanelDescription().IsPixelAddressed() ? TRUE : FALSE; }

BEGIN_MESSAGE_MAP(CObAttribPpg, CPropertyPageExt)
    ON_BN_CLICKED(IDC_ATTR_VISIBLE, OnVisible)
    ON_BN_CLICKED(IDC_ATTR_BLINK, OnBlink)
    ON_BN_CLICKED(IDC_ATTR_REVERSE, OnReverse)
    ON_BN_CLICKED(IDC_ATTR_HIGHLIGHT, OnHighlight)
    ON_BN_CLICKED(IDC_ATTR_DISABLED, OnDisabled)
    ON_BN_CLICKED(IDC_ATTR_NON_PRINTABLE, OnNonPrintable)
    ON_BN_CLICKED(IDC_ATTR_NON_SCROLLABLE, OnNonScrollable)
    ON_BN_CLICKED(IDC_ATTR_DYNAMIC, OnDynamic)
    ON_BN_CLICKED(IDC_ATTR_SOURCE_PLC, OnSourcePlc)
    ON_BN_CLICKED(IDC_ATTR_SOURCE_VARIABLE, OnSourceVariable)
    ON_BN_CLICKED(IDC_ATTR_ADDRESS_BROWSE, OnBrowseAddress)
    ON_CBN_SELCHANGE(IDC_ATTR_VARIABLES, OnVariableChosen)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CObAttribPpg::CObAttribPpg(CObDataChunk* data, BOOL fullAttributes, UINT templateId)
    : CPropertyPageExt(templateId, 0), m_pData(data), m_bFullAttributes(fullAttributes ? 1 : 0) {}

std::vector<std::string> CObAttribPpg::OfferedVariables(const std::vector<std::string>& inUse) {
    std::vector<std::string> offered;
    for (const std::string& name : inUse)
        if (!IsOwnVariableOfAnObject(name)) offered.push_back(name);
    return offered;
}

BOOL CObAttribPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    CDlgCtrlUtils::Attach(this);
    // The init steps below use the record without testing it, so this check has to come before
    // them. Without a record the page opens with its controls as the template left them.
    if (!m_pData || !m_pData->GetRecord()) return TRUE;
    initFlags();
    initNameAndLayer();
    initVisibility();
    initMasked();
    return TRUE;
}

void CObAttribPpg::initFlags() {
    if (!m_bFullAttributes) {
        // Hidden controls need no state, so the record is not read for them.
        for (UINT id : kFullAttributeControls) ShowDlgItem(id, SW_HIDE);
        return;
    }
    const sOBHDR& head = *m_pData->GetRecord();
    CheckDlgButton(IDC_ATTR_BLINK, (head.colourFlags & OB_ATTR_BLINK) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ATTR_REVERSE, (head.colourFlags & OB_ATTR_REVERSE) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ATTR_HIGHLIGHT, (head.colourFlags & OB_ATTR_HIGHLIGHT) ? BST_CHECKED : BST_UNCHECKED);
    // The box is the reverse of the stored bit: the record keeps "hidden", the page shows
    // "visible".
    CheckDlgButton(IDC_ATTR_VISIBLE, m_pData->HasRecordFlag(OB_FLAG_HIDDEN) ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_ATTR_DISABLED, m_pData->HasRecordFlag(OB_FLAG_DISABLED) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ATTR_NON_PRINTABLE,
                   m_pData->HasRecordFlag(OB_FLAG_NON_PRINTABLE) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ATTR_NON_SCROLLABLE,
                   m_pData->HasRecordFlag(OB_FLAG_NON_SCROLLABLE) ? BST_CHECKED : BST_UNCHECKED);
    // A text panel lays objects out in its character grid and has no use
    // for the graphic panels' record flags.
    if (!model::CurrentPanelDescription().IsPixelAddressed())
        for (UINT id : {IDC_ATTR_VISIBLE, IDC_ATTR_DISABLED, IDC_ATTR_NON_PRINTABLE, IDC_ATTR_NON_SCROLLABLE})
            EnableDlgItem(id, FALSE);
    if (head.type == kLightKind || head.type == kVectorKind)
        for (UINT id : {IDC_ATTR_BLINK, IDC_ATTR_REVERSE, IDC_ATTR_HIGHLIGHT}) EnableDlgItem(id, FALSE);
}

void CObAttribPpg::initNameAndLayer() {
    SetDlgItemText(IDC_ATTR_NAME, m_pData->GetDefaultName().c_str());
    std::string layer;
    if (PageEditHost* document = SheetDocument(this))
        if (const CLayerData* found = FindLayerById(document->GetLayerList(), m_pData->GetRecord()->layer))
            layer = found->name;
    SetDlgItemText(IDC_ATTR_LAYER, layer.c_str());
}

void CObAttribPpg::initVisibility() {
    // Hidden before the panel is asked, so a panel without dynamic visibility shows just the
    // greyed address controls.
    ShowDlgItem(IDC_ATTR_VARIABLES, SW_HIDE);
    m_bVisibilityOffered = model::CurrentPanelDescription().OffersDynamicVisibility();
    if (!m_bVisibilityOffered) {
        EnableDlgItem(IDC_ATTR_DYNAMIC, FALSE);
        enableSourceControls(false);
        return;
    }
    // The two bits are independent. 0x03 is on with a variable as source, while 0x02 is off but
    // still remembers that choice, so the radio button is set even when the control is off.
    const BYTE visibility = m_pData->GetRecord()->refFlags;
    const bool on = (visibility & OB_VISIBILITY_ON) != 0;
    const bool byVariable = (visibility & OB_VISIBILITY_BY_VARIABLE) != 0;
    CheckDlgButton(IDC_ATTR_DYNAMIC, on ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(IDC_ATTR_SOURCE_PLC, IDC_ATTR_SOURCE_VARIABLE,
                     byVariable ? IDC_ATTR_SOURCE_VARIABLE : IDC_ATTR_SOURCE_PLC);
    SetDlgItemText(IDC_ATTR_ADDRESS, addressText().c_str());

    std::vector<std::string> inUse;
    if (const CInternalVarList* variables = model::CurrentTouchHost().GetInternalVarList()) variables->GetNames(inUse);
    const std::string chosen = m_pData->GetReferenceText();
    for (const std::string& name : OfferedVariables(inUse)) {
        // The index comes from the box itself, because a sorted list may insert the name anywhere.
        // If the stored name is not among those offered, nothing is selected and the record keeps
        // its text.
        const int index = static_cast<int>(SendDlgItemMessage(IDC_ATTR_VARIABLES, CB_ADDSTRING, 0,
                                                              reinterpret_cast<LPARAM>(name.c_str())));
        if (name == chosen) SendDlgItemMessage(IDC_ATTR_VARIABLES, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    showSource(byVariable);
    enableSourceControls(on);
}

void CObAttribPpg::initMasked() {
    // Only numeric fields may be masked. Where the field record keeps the
    // bit is the field sheet's business; the page offers the box only
    // while the panel supports masked fields.
    if (m_pData->GetRecord()->type != kNumericFieldKind) {
        ShowDlgItem(IDC_ATTR_MASKED, SW_HIDE);
        return;
    }
    EnableDlgItem(IDC_ATTR_MASKED, model::CurrentPanelDescription().OffersMaskedFields() ? TRUE : FALSE);
}

// The result is empty when the chunk has no embedded reference. OnBrowseAddress also takes an
// empty text as the sign of a new field.
std::string CObAttribPpg::addressText() const {
    tagFIELDREC* reference = m_pData->GetFieldRef();
    if (!reference) return {};
    const CPlcAddress address(&reference->address);
    return address.GetAddressText(nullptr, 1, 0, 0);
}

// A variable is judged by the record, an address by the text in the edit control. Callers must
// therefore bring the one that applies up to date before they call updateOk().
bool CObAttribPpg::HasVisibilitySource() const {
    if (!m_pData || !m_pData->GetRecord()) return true;
    const BYTE visibility = m_pData->GetRecord()->refFlags;
    if (!(visibility & OB_VISIBILITY_ON)) return true;
    if (visibility & OB_VISIBILITY_BY_VARIABLE) return !m_pData->GetReferenceText().empty();
    CString text;
    const_cast<CObAttribPpg*>(this)->GetDlgItemText(IDC_ATTR_ADDRESS, text);
    return !text.IsEmpty();
}

void CObAttribPpg::setAttribute(unsigned char bit, UINT control) {
    // Only the given bit changes. With colourFlags 0x05, clearing blink (0x01) masks with 0xFE and
    // leaves highlight, 0x04. The cast is there because ~ works on an int.
    sOBHDR& head = *m_pData->GetRecord();
    if (IsDlgButtonChecked(control) == BST_CHECKED) head.colourFlags |= bit;
    else head.colourFlags &= static_cast<BYTE>(~bit);
    changed();
}

void CObAttribPpg::setFlag(unsigned char bit, UINT control) {
    m_pData->SetRecordFlag(bit, IsDlgButtonChecked(control) == BST_CHECKED);
    changed();
}

void CObAttribPpg::OnVisible() {
    // Cannot go through setFlag, since a checked box must clear the hidden bit.
    m_pData->SetRecordFlag(OB_FLAG_HIDDEN, IsDlgButtonChecked(IDC_ATTR_VISIBLE) != BST_CHECKED);
    changed();
}

void CObAttribPpg::OnDynamic() {
    const bool on = IsDlgButtonChecked(IDC_ATTR_DYNAMIC) == BST_CHECKED;
    // Only the "on" bit is touched, so turning the control off and on again, 0x03 to 0x02 to 0x03,
    // returns to the same source.
    sOBHDR& head = *m_pData->GetRecord();
    if (on) head.refFlags |= OB_VISIBILITY_ON;
    else head.refFlags &= static_cast<BYTE>(~OB_VISIBILITY_ON);
    enableSourceControls(on);
    updateOk();
    changed();
}

void CObAttribPpg::chooseSource(bool variable) {
    // Switching the source keeps both the address and the variable name. The newly chosen one may
    // be empty, which is why OK is judged again.
    sOBHDR& head = *m_pData->GetRecord();
    if (variable) head.refFlags |= OB_VISIBILITY_BY_VARIABLE;
    else head.refFlags &= static_cast<BYTE>(~OB_VISIBILITY_BY_VARIABLE);
    showSource(variable);
    updateOk();
    changed();
}

void CObAttribPpg::showSource(bool variable) {
    ShowDlgItem(IDC_ATTR_VARIABLES, variable ? SW_SHOW : SW_HIDE);
    ShowDlgItem(IDC_ATTR_ADDRESS, variable ? SW_HIDE : SW_SHOW);
    ShowDlgItem(IDC_ATTR_ADDRESS_BROWSE, variable ? SW_HIDE : SW_SHOW);
}

void CObAttribPpg::enableSourceControls(bool enable) {
    for (UINT id : kSourceControls) EnableDlgItem(id, enable ? TRUE : FALSE);
}

void CObAttribPpg::updateOk() {
    CWnd* sheet = GetParent();
    if (!sheet) return;
    // A sheet without an OK button is left alone.
    if (CWnd* ok = sheet->GetDlgItem(IDOK)) ok->EnableWindow(HasVisibilitySource() ? TRUE : FALSE);
}

// The address dialog edits the embedded reference; one left empty starts
// as a new field.
void CObAttribPpg::OnBrowseAddress() {
    tagFIELDREC* reference = m_pData->GetFieldRef();
    if (!reference) return;
    // The dialog works on a copy, so a cancelled one leaves the record untouched and sends no
    // notice.
    tagFIELDREC edited = *reference;
    _tagDEFIELD block;
    model::fieldcmd::InitFieldDialogBlock(block);
    block.newField = addressText().empty() ? 1 : 0;
    if (!model::CurrentControllerCommandHost().RunFieldAddressDialog(edited, block, GetSafeHwnd())) return;
    *reference = edited;
    // Must come before updateOk(), which reads the address back from this control.
    SetDlgItemText(IDC_ATTR_ADDRESS, addressText().c_str());
    updateOk();
    changed();
}

void CObAttribPpg::OnVariableChosen() {
    // Without a selection the box answers CB_ERR, which is -1, and the name stays empty.
    const int index = static_cast<int>(SendDlgItemMessage(IDC_ATTR_VARIABLES, CB_GETCURSEL, 0, 0));
    std::string name;
    if (index >= 0) {
        char text[CInternalVarList::kMaxNameLength + 1] = {};
        const LRESULT length = SendDlgItemMessage(IDC_ATTR_VARIABLES, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        // CB_GETLBTEXT takes no buffer size, so the length is checked first. It excludes the
        // terminator, hence "less than" and not "at most". A name that does not fit counts as
        // none.
        if (length >= 0 && static_cast<std::size_t>(length) < sizeof text) {
            SendDlgItemMessage(IDC_ATTR_VARIABLES, CB_GETLBTEXT, static_cast<WPARAM>(index),
                               reinterpret_cast<LPARAM>(text));
            name = text;
        }
    }
    // Stored before updateOk(), which reads it from the record. An empty name clears the reference
    // and greys OK while a variable is the active source.
    m_pData->SetReferenceText(name);
    updateOk();
    changed();
}

void CObAttribPpg::changed() { NotifyObSheet(this); }
