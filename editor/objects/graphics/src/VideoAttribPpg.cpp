/*
 * Edits whether a video window is shown and hidden at run time, and whether a controller address
 * or a panel variable decides it. The handlers write straight into the object's record instead of
 * waiting for Apply. Flag changes go through one setter, which then rebuilds the controls from the
 * record, so the record is the state and the controls merely mirror it. What the page offers
 * depends on the current panel and on the page being edited, found through the sheet's owner view.
 */
#include <cstring>
#include <string>
#include <vector>

#include "afxui/CWnd.h"
#include "graphics/VideoInputOb.h"
#include "model/pages/PageData.h"
#include "model/panel/PanelDisplayData.h"
#include "model/chunks/SVGDataChunk.h"
#include "model/project/VideoInputData.h"
#include "model/fields/FieldDefaults.h"
#include "model/fields/FieldDialogs.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/PlcAddress.h"
#include "modelservices/TouchHost.h"
#include "model/touch/InternalVarList.h"
#include "objbase/ObPps.h"
#include "kernel/objects/LayerData.h"
#include "pageview/commands/PageEditHost.h"
#include "pageview/views/PageViewBase.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"

namespace {

// Bits of the record's visibility byte: shown and hidden at run time, and
// by a panel variable rather than a controller address.
constexpr BYTE kDynamicVisibility = OBHDR_REF_PRESENT;
constexpr BYTE kVisibilityFromVariable = OBHDR_REF_KEPT;

// The editing host of the page view the sheet was opened from; null for a
// sheet without one.
PageEditHost* SheetHost(const CWnd* page) {
    // The property page's parent window is the sheet, which knows the window it was opened from. A
    // failure at one step passes null on to the next, so callers have a single null to test.
    HWND sheet = page && page->GetSafeHwnd() ? ::GetParent(page->GetSafeHwnd()) : nullptr;
    auto* owner = dynamic_cast<CObPps*>(CWnd::FromHandlePermanent(sheet));
    auto* view = owner ? dynamic_cast<CPageViewBase*>(owner->GetOpenedFrom()) : nullptr;
    return view ? view->GetEditHost() : nullptr;
}

// The embedded reference, copied out of the packed record and back.
tagFIELDREC ReferenceOf(const sOBHDR& head) {
    tagFIELDREC record{};
    // Reading and writing copy whole records as bytes, so the build must stop if the two sizes
    // drift apart. StoreReference relies on this check too.
    static_assert(sizeof record == sizeof head.fieldRef);
    std::memcpy(&record, head.fieldRef, sizeof record);
    return record;
}
void StoreReference(sOBHDR& head, const tagFIELDREC& record) { std::memcpy(head.fieldRef, &record, sizeof record); }

// Names of panel variables a window may be shown by: the variables of
// video and trend windows belong to the panel.
bool OfferedVariable(const std::string& name) { return name.rfind("VDO", 0) != 0 && name.rfind("TW", 0) != 0; }

}  // namespace

BEGIN_MESSAGE_MAP(CVideoAttribPpg, CPropertyPageExt)
    ON_BN_CLICKED(IDC_VIDEO_DYNAMIC, OnDynamic)
    ON_BN_CLICKED(IDC_VIDEO_FROM_PLC, OnFromPlc)
    ON_BN_CLICKED(IDC_VIDEO_FROM_VARIABLE, OnFromVariable)
    ON_BN_CLICKED(IDC_VIDEO_CHOOSE_ADDRESS, OnChooseAddress)
    ON_LBN_SELCHANGE(IDC_VIDEO_VARIABLES, OnVariableChosen)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CVideoAttribPpg::CVideoAttribPpg(CVideoInputData* data) : CPropertyPageExt(IDD_VIDEO_ATTRIBUTES, 0), m_pData(data) {}

BOOL CVideoAttribPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    SetDlgItemText(IDC_VIDEO_OBJECT_NAME, m_pData->GetDefaultName().c_str());
    std::string layer;
    // Without a host, or with a layer id that is not in its list, the layer name is shown empty.
    if (PageEditHost* host = SheetHost(this))
        if (const CLayerData* found = FindLayerById(host->GetLayerList(), m_pData->GetRecord()->layer))
            layer = found->name;
    SetDlgItemText(IDC_VIDEO_LAYER_NAME, layer.c_str());
    ApplyVisibilityControls();
    return TRUE;
}

bool CVideoAttribPpg::OffersDynamicVisibility() const {
    const CPanelDisplayData* panel = model::CurrentPanelModel();
    if (!panel || !panel->showHideObjects) return false;
    PageEditHost* host = SheetHost(this);
    const CPageData* page = host ? host->FindEntry(host->GetCurrentPageNumber()) : nullptr;
    // A page that cannot be found does not rule the option out; a special page does.
    return !page || !page->IsSpecial();
}

void CVideoAttribPpg::ApplyVisibilityControls() {
    const BYTE flags = m_pData->GetRecord()->refFlags;
    const bool offered = OffersDynamicVisibility();
    // The dependent controls need both the panel's support and the record's flag. The check box
    // itself shows the stored flag even while greyed, so a setting made for another panel stays
    // visible and is not cleared here.
    const bool on = offered && (flags & kDynamicVisibility);
    const bool variable = (flags & kVisibilityFromVariable) != 0;
    EnableDlgItem(IDC_VIDEO_DYNAMIC, offered);
    CheckDlgButton(IDC_VIDEO_DYNAMIC, (flags & kDynamicVisibility) ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(IDC_VIDEO_FROM_PLC, IDC_VIDEO_FROM_VARIABLE, variable ? IDC_VIDEO_FROM_VARIABLE : IDC_VIDEO_FROM_PLC);
    for (UINT id : {IDC_VIDEO_FROM_PLC, IDC_VIDEO_FROM_VARIABLE, IDC_VIDEO_ADDRESS, IDC_VIDEO_CHOOSE_ADDRESS,
                    IDC_VIDEO_VARIABLES})
        EnableDlgItem(id, on);
    // Address and variable list take turns, and just the one shown is filled from the record.
    ShowDlgItem(IDC_VIDEO_ADDRESS, variable ? SW_HIDE : SW_SHOW);
    ShowDlgItem(IDC_VIDEO_CHOOSE_ADDRESS, variable ? SW_HIDE : SW_SHOW);
    ShowDlgItem(IDC_VIDEO_VARIABLES, variable ? SW_SHOW : SW_HIDE);
    if (variable) FillVariables();
    else ShowAddress();
}

void CVideoAttribPpg::ShowAddress() {
    tagFIELDREC reference = ReferenceOf(*m_pData->GetRecord());
    std::string text;
    if (!model::IsPlcAddressEmpty(reference)) text = CPlcAddress(&reference.address).GetAddressText(nullptr, 0, 0, 0);
    SetDlgItemText(IDC_VIDEO_ADDRESS, text.c_str());
}

void CVideoAttribPpg::FillVariables() {
    // The list is refilled on each refresh, so it must be emptied first or the names would pile
    // up.
    SendDlgItemMessage(IDC_VIDEO_VARIABLES, LB_RESETCONTENT);
    std::vector<std::string> names;
    if (CInternalVarList* variables = model::CurrentTouchHost().GetInternalVarList()) variables->GetNames(names);
    const std::string chosen = model::RecordText(m_pData->GetRecord()->refName);
    for (const std::string& name : names) {
        if (!OfferedVariable(name)) continue;
        const auto item = SendDlgItemMessage(IDC_VIDEO_VARIABLES, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        // The selection uses the position LB_ADDSTRING returned, because names left out above make
        // it differ from the index in the variable list.
        if (name == chosen) SendDlgItemMessage(IDC_VIDEO_VARIABLES, LB_SETCURSEL, static_cast<WPARAM>(item));
    }
}

void CVideoAttribPpg::SetVisibilityBit(BYTE bit, bool on) {
    BYTE& flags = m_pData->GetRecord()->refFlags;
    // Clearing masks out the one bit and setting ORs it in, so the other flags in the byte survive
    // either way.
    flags = static_cast<BYTE>(on ? (flags | bit) : (flags & ~bit));
    ApplyVisibilityControls();
}

void CVideoAttribPpg::OnDynamic() {
    SetVisibilityBit(kDynamicVisibility, IsDlgButtonChecked(IDC_VIDEO_DYNAMIC) == BST_CHECKED);
}
// Switching the source changes the flag alone. The stored address and variable name both stay in
// the record, so switching back shows the earlier choice again.
void CVideoAttribPpg::OnFromPlc() { SetVisibilityBit(kVisibilityFromVariable, false); }
void CVideoAttribPpg::OnFromVariable() { SetVisibilityBit(kVisibilityFromVariable, true); }

void CVideoAttribPpg::OnChooseAddress() {
    sOBHDR& head = *m_pData->GetRecord();
    tagFIELDREC reference = ReferenceOf(head);
    // A reference never set starts from the project's default field.
    if (model::IsPlcAddressEmpty(reference)) model::GetDefaultFieldRecord(reference);
    _tagDEFIELD block;
    model::InitFieldDlgParams(block);
    // The dialog works on a local copy, so leaving it with another result keeps the record as it
    // was, including when the copy had been filled from the default field.
    if (model::RunRecordAddressDialog(reference, block, GetSafeHwnd()) != 1) return;
    StoreReference(head, reference);
    ShowAddress();
}

void CVideoAttribPpg::OnVariableChosen() {
    const auto item = SendDlgItemMessage(IDC_VIDEO_VARIABLES, LB_GETCURSEL);
    // A negative position means that nothing is selected, and the stored name is kept.
    if (item < 0) return;
    const auto length = SendDlgItemMessage(IDC_VIDEO_VARIABLES, LB_GETTEXTLEN, static_cast<WPARAM>(item));
    if (length < 0) return;
    // One extra character holds the terminator LB_GETTEXT writes. LB_GETTEXTLEN may report more
    // than the real length, so the string is cut at the terminator afterwards.
    std::string name(static_cast<std::size_t>(length) + 1, '\0');
    SendDlgItemMessage(IDC_VIDEO_VARIABLES, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(name.data()));
    name.resize(std::strlen(name.c_str()));
    sOBHDR& head = *m_pData->GetRecord();
    // The record holds its name as a heap string, so the old one is released before the pointer is
    // replaced; otherwise it would leak.
    if (head.refName) win32::heapFree(head.refName);
    head.refName = model::CopyRecordText(name);
}
