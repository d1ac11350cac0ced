// The General pages of the touch kinds.
// The model's touch headers come before the window layer, whose Qt headers
// define "slots".
#include "model/touch/IllumTouchCellData.h"
#include "model/touch/KeyTouchData.h"
#include "model/touch/LightTouchCellData.h"
#include "model/touch/OldTouchCellData.h"
#include "model/touch/PushTouchCellData.h"
#include "model/touch/SwitchTouchCellData.h"

#include "touchobjects/TCGenPages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "TouchModule.h"
#include "_tagDEFIELD.h"
#include "drawcore/PanelColours.h"
#include "fields/FieldPps.h"
#include "macrodlg/CMacroDlgAddMacro.h"
#include "macrodlg/KeySelect.h"
#include "model/pages/PageData.h"
#include "model/fields/FieldDialogs.h"
#include "model/fields/PlcAddress.h"
#include "model/fields/RefField.h"
#include "model/macros/MacroKeyData.h"
#include "model/macros/MacroKeyDataVector.h"
#include "modelservices/PanelDescription.h"
#include "pageview/commands/PageEditHost.h"
#include "pageview/views/PageViewBase.h"
#include "touchobjects/resource.h"
#include "touchobjects/ButtonLooks.h"

using namespace touch;

namespace {

// Values of the mode field in the push and illuminated button records. Changing them would change
// the meaning of stored buttons.
constexpr WORD kMomentary = 1, kOn = 2, kOff = 3, kMaintained = 4;
constexpr WORD kFirstFunctionKey = 33;
constexpr int kMinStates = 2, kMaxStates = 4;
// Values of a generic button's action field. They decide how keyCode is read: as a character, a
// panel key or the number of a user key with a macro.
constexpr WORD kGenericAscii = 1, kGenericPanelKey = 2, kGenericMacro = 3;
constexpr WORD kMacroKeyUnassigned = 0xFFFF;
// Equals 0xFFFF with bit 0x0200 cleared. OnMacroKind accepts either value as "no key assigned
// yet".
constexpr WORD kMacroKeyUnassignedUser = 0xFDFF;
// AllocatePrivateKey refuses numbers above this one.
constexpr int kHighestUserKey = 254;
constexpr int kPressedEvent = 2;
// Macro contexts of the macro editor: a key of a page, of a special page,
// and of no page.
constexpr int kPageKeyContext = 14, kSpecialPageContext = 15, kNoPageContext = 16;
// Special pages on which a button may not start a macro of its own.
constexpr int kSystemPage = 32814, kDirectPageSelection = 32817;
// A wider range than the pages without button macros: it only selects the context handed to the
// macro editor.
constexpr int kFirstSpecialPage = 32812, kLastSpecialPage = 32820;

// Each entry joins a label and a number with a semicolon. The numbers do not follow the order of
// the list, so a position must not be used in place of the number.
const std::vector<std::string> kButtonStyles = {"Round;0", "3D Round;1", "Rectangle;3", "3D Rectangle;4",
                                                "Windows;2", "Custom;5"};
const std::vector<std::string> kStateStyles = {"Round;0", "3D Round;1", "Rectangle;3", "3D Rectangle;4", "Custom;5"};
const std::vector<std::string> kGenericStyles = {"Round;0",       "3D Round;1", "Rectangle;3",
                                                 "3D Rectangle;4", "No Graphics;8", "Windows;2",
                                                 "Windows Custom;7", "Custom;5"};

// The mask clears the top byte, leaving a plain red, green and blue value for the picker.
COLORREF PickerColour(const sOBHDR& head, WORD index) {
    return draw::GetPanelColorRGB(static_cast<BYTE>(index), head.paletteKind) & 0xFFFFFFu;
}

// The cast relies on the header coming from a colour picker's CPN_SELECTED notification. A null
// header is looked up as colour 0.
WORD PaletteIndexOf(const sOBHDR& head, NMHDR* header) {
    const auto* chosen = reinterpret_cast<const NMCOOLSELECT*>(header);
    return static_cast<WORD>(draw::GetPaletteIndex(chosen ? chosen->dwValue : 0, head.paletteKind));
}

CString DlgText(CWnd* page, UINT id) {
    CString text;
    page->GetDlgItemText(id, text);
    return text;
}

// Returns 0 when the sheet has no editing host; OnEditMacro reads that as "no page".
int CurrentPageNumber(const CWnd* page) {
    PageEditHost* host = SheetEditHost(page);
    return host ? host->GetCurrentPageNumber() : 0;
}

}  // namespace

// ---- shared helpers -------------------------------------------------------------

namespace touch {

// An empty result doubles as the sign that no address is set: BrowseReference and the switch
// page's OnApply depend on it.
std::string ReferenceText(CRefField& reference) {
    tagFIELDREC* record = reference.GetFieldRecord();
    if (!record) return {};
    // The controller's plug-in writes the address (or the tag's name).
    fields::FieldDriverLink link;
    link.Prepare(*record);
    return link.AddressText(record->address).GetString();
}

// Returns true only if the dialog was accepted, and callers refresh their text box only then. Both
// usage bits are cleared before the wanted ones are set, so passing 0 asks for a reference that is
// only read.
bool BrowseReference(CWnd* page, CRefField& reference, DWORD usageBits) {
    _tagDEFIELD block;
    model::InitFieldDlgParams(block);
    block.kindFlags = (block.kindFlags & ~(kFieldUsageWritten | kFieldUsagePushButton)) | usageBits;
    block.newField = ReferenceText(reference).empty() ? 1 : 0;
    return model::RunFieldAddressDialog(reference, block, page ? page->GetSafeHwnd() : nullptr) == 1;
}

// One value shared by the key pages for the life of the program. Panel keys are stored as plain
// codes, characters with kCharacterKeyMarker added, and 0 means nothing was chosen yet. Code that
// takes a value over has to check which sort it is.
WORD& LastSelectedKey() {
    static WORD last = 0;
    return last;
}

// Returns the chosen key or -1 on cancel. A code of 0 opens the dialog on key 33.
int SelectPanelKey(CWnd* page, WORD code) {
    sKEYSELECTPARAM block{};
    block.interactive = 1;
    block.entryKey = static_cast<SHORT>(code ? code : kFirstFunctionKey);
    // Preset so that a dialog that leaves the field alone still reports the key it started with.
    block.chosenKey = block.entryKey;
    const INT_PTR ok = macrodlg::RunKeySelectDialog(page ? page->GetSafeHwnd() : nullptr, block);
    // The key the dialog showed last is the one a later page starts from.
    if (block.chosenKey > 0) LastSelectedKey() = static_cast<WORD>(block.chosenKey);
    return ok == 1 && block.chosenKey > 0 ? block.chosenKey : -1;
}

void SetLabel(CTouchCellData& data, const std::string& text) { data.SetPlainText(text); }

}  // namespace touch

// ---- panel key ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTCPanelKeyGenPpg, CTCGenPpg)
    ON_BN_CLICKED(IDC_TC_KEY_BROWSE, OnSelectKey)
END_MESSAGE_MAP()

CTCPanelKeyGenPpg::CTCPanelKeyGenPpg(CFuncTouchCellData* data)
    : CTCGenPpg(data, IDD_TC_PANEL_KEY_GENERAL, IDB_TC_STYLES_PANEL_KEY, kButtonStyles), m_pKey(data) {}

BOOL CTCPanelKeyGenPpg::OnInitDialog() {
    CTCGenPpg::OnInitDialog();
    SetDlgItemText(IDC_TC_KEY, m_pKey->GetKeyText().c_str());
    return TRUE;
}

void CTCPanelKeyGenPpg::OnSelectKey() {
    const int chosen = SelectPanelKey(this, m_pKey->GetCode());
    // On cancel the code, the label and the box stay as they were.
    if (chosen < 0) return;
    m_pKey->SetCode(static_cast<WORD>(chosen));
    const std::string name = m_pKey->GetKeyText();
    // The label follows the key, so a text entered earlier is replaced by the new key's name.
    SetLabel(*m_pKey, name);
    SetDlgItemText(IDC_TC_KEY, name.c_str());
    NotifyChanged();
}

BOOL CTCPanelKeyGenPpg::OnApply() {
    // An empty box stops the apply before the base page gets its turn.
    if (DlgText(this, IDC_TC_KEY).IsEmpty()) return Refuse(IDS_TC_ENTER_KEY, 0);
    return CTCGenPpg::OnApply();
}

// ---- ASCII key --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTCAsciiKeyGenPpg, CTCGenPpg)
    ON_EN_CHANGE(IDC_TC_KEY, OnCharacterChanged)
END_MESSAGE_MAP()

CTCAsciiKeyGenPpg::CTCAsciiKeyGenPpg(CAsciiTouchCellData* data)
    : CTCGenPpg(data, IDD_TC_ASCII_KEY_GENERAL, IDB_TC_STYLES_ASCII, kButtonStyles), m_pKey(data) {}

BOOL CTCAsciiKeyGenPpg::OnInitDialog() {
    CTCGenPpg::OnInitDialog();
    SendDlgItemMessage(IDC_TC_KEY, EM_LIMITTEXT, 1, 0);
    SetDlgItemText(IDC_TC_KEY, m_pKey->GetCharText().c_str());
    // Raised last, because filling the box sends EN_CHANGE and OnCharacterChanged would take that
    // for typing.
    m_bInitialised = true;
    return TRUE;
}

void CTCAsciiKeyGenPpg::OnCharacterChanged() {
    if (!m_bInitialised) return;
    const CString text = DlgText(this, IDC_TC_KEY);
    // Emptying the box clears code and label together. The key may stay in this state while the
    // user types; OnApply is what refuses it.
    if (text.IsEmpty()) {
        m_pKey->SetCode(0);
        SetLabel(*m_pKey, {});
        NotifyChanged();
        return;
    }
    // The cast to BYTE prevents sign extension: a character held as -23 becomes 233 rather than a
    // large 16-bit number.
    const WORD code = static_cast<BYTE>(text[0]);
    if (code == m_pKey->GetCode()) return;
    m_pKey->SetCode(code);
    // Unlike a panel key, a character key keeps a label it already has and takes the character
    // only if it has none.
    if (!m_pKey->HasText()) SetLabel(*m_pKey, std::string(1, static_cast<char>(code)));
    LastSelectedKey() = static_cast<WORD>(code | kCharacterKeyMarker);
    NotifyChanged();
}

BOOL CTCAsciiKeyGenPpg::OnApply() {
    if (DlgText(this, IDC_TC_KEY).IsEmpty()) return Refuse(IDS_TC_ENTER_KEY, 0);
    return CTCGenPpg::OnApply();
}

// ---- push and illuminated buttons ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTCPushBtnGenPpg, CTCGenPpg)
    ON_COMMAND_RANGE(IDC_TC_MOMENTARY, IDC_TC_OFF, OnAction)
    ON_BN_CLICKED(IDC_TC_NO_CYCLIC_REFRESH, OnCyclicRefresh)
    ON_BN_CLICKED(IDC_TC_REFERENCE_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CTCPushBtnGenPpg::CTCPushBtnGenPpg(CPushTouchCellData* data)
    : CTCPushBtnGenPpg(data, IDD_TC_PUSH_GENERAL, &data->GetReference(), kFieldUsageWritten | kFieldUsagePushButton) {}

// Shared by the push and the illuminated page, which differ in the reference they edit and in its
// usage bits. The pointer leads into the cell data, so the data must outlive the page.
CTCPushBtnGenPpg::CTCPushBtnGenPpg(CTouchCellData* data, UINT templateId, CRefField* reference, DWORD usage)
    : CTCGenPpg(data, templateId, IDB_TC_STYLES_PUSH, kButtonStyles), m_pReference(reference), m_dwUsage(usage) {}

// Cell data that is not a push button reads as momentary, and StoreAction ignores it. The
// illuminated page supplies its own pair, since its mode lies in another record.
WORD CTCPushBtnGenPpg::Action() const {
    const auto* push = dynamic_cast<const CPushTouchCellData*>(m_pData);
    return push ? push->GetPushRecord().mode : kMomentary;
}

void CTCPushBtnGenPpg::StoreAction(WORD action) {
    if (auto* push = dynamic_cast<CPushTouchCellData*>(m_pData)) push->GetPushRecord().mode = action;
}

BOOL CTCPushBtnGenPpg::OnInitDialog() {
    CTCGenPpg::OnInitDialog();
    ShowAction();
    CheckDlgButton(IDC_TC_NO_CYCLIC_REFRESH, m_pData->IsCyclicRefreshDisabled() ? BST_CHECKED : BST_UNCHECKED);
    ShowReferences();
    return TRUE;
}

void CTCPushBtnGenPpg::ShowReferences() {
    SetDlgItemText(IDC_TC_REFERENCE, ReferenceText(*m_pReference).c_str());
}

// Sets the controls from the stored mode, not from the click, so the same code serves the first
// display and later changes. An unknown mode shows as momentary.
void CTCPushBtnGenPpg::ShowAction() {
    const WORD action = Action();
    const UINT radio = action == kMaintained ? IDC_TC_MAINTAINED
                       : action == kOn       ? IDC_TC_ON
                       : action == kOff      ? IDC_TC_OFF
                                             : IDC_TC_MOMENTARY;
    // CheckRadioButton clears the whole identifier range, as the message map also takes it as a
    // range. The four radio buttons therefore need consecutive identifiers with momentary first
    // and off last.
    CheckRadioButton(IDC_TC_MOMENTARY, IDC_TC_OFF, radio);
    // Only a maintained button holds a state the panel could refresh.
    EnableDlgItem(IDC_TC_NO_CYCLIC_REFRESH, action == kMaintained);
}

void CTCPushBtnGenPpg::OnAction(UINT id) {
    const WORD action = id == IDC_TC_MAINTAINED ? kMaintained : id == IDC_TC_ON ? kOn : id == IDC_TC_OFF ? kOff : kMomentary;
    // The mode has to be stored before ShowAction, which reads it back.
    StoreAction(action);
    ShowAction();
}

void CTCPushBtnGenPpg::OnCyclicRefresh() {
    m_pData->SetDisableCyclicRefresh(IsDlgButtonChecked(IDC_TC_NO_CYCLIC_REFRESH) == BST_CHECKED);
}

void CTCPushBtnGenPpg::OnBrowse() {
    if (!BrowseReference(this, *m_pReference, m_dwUsage)) return;
    SetDlgItemText(IDC_TC_REFERENCE, ReferenceText(*m_pReference).c_str());
    NotifyChanged();
}

BOOL CTCPushBtnGenPpg::OnApply() {
    if (DlgText(this, IDC_TC_REFERENCE).IsEmpty()) return Refuse(IDS_TC_ENTER_REFERENCE, IDC_TC_REFERENCE);
    return CTCGenPpg::OnApply();
}

BEGIN_MESSAGE_MAP(CTCIllumBtnGenPpg, CTCPushBtnGenPpg)
    ON_BN_CLICKED(IDC_TC_LIGHT_REFERENCE_BROWSE, OnBrowseLight)
    ON_NOTIFY(CPN_SELECTED, IDC_TC_LIGHT_ON_COLOUR, OnLightOn)
    ON_NOTIFY(CPN_SELECTED, IDC_TC_LIGHT_OFF_COLOUR, OnLightOff)
END_MESSAGE_MAP()

CTCIllumBtnGenPpg::CTCIllumBtnGenPpg(CIllumTouchCellData* data)
    : CTCPushBtnGenPpg(data, IDD_TC_ILLUM_GENERAL, &data->GetButtonReference(), kFieldUsageWritten), m_pIllum(data) {}

CTCIllumBtnGenPpg::~CTCIllumBtnGenPpg() = default;

// Redirects the mode to the illuminated button's record, so that the action logic written for push
// buttons can be used for it.
WORD CTCIllumBtnGenPpg::Action() const { return m_pIllum->GetIllumRecord().mode; }
void CTCIllumBtnGenPpg::StoreAction(WORD action) { m_pIllum->GetIllumRecord().mode = action; }

BOOL CTCIllumBtnGenPpg::OnInitDialog() {
    CTCPushBtnGenPpg::OnInitDialog();
    const sOBHDR& head = m_pIllum->GetTouchRecord().head;
    // The colour list is a member and is filled before the pickers are placed, as both are given
    // the same list.
    m_colours = PanelPickerColours(head.paletteKind);
    if (!PlaceColourPicker(this, m_on, IDC_TC_LIGHT_ON_COLOUR, m_colours)) return FALSE;
    if (!PlaceColourPicker(this, m_off, IDC_TC_LIGHT_OFF_COLOUR, m_colours)) return FALSE;
    m_on.SetFlatMode(FALSE);
    m_off.SetFlatMode(FALSE);
    // The second button colour belongs to the lit state and the first to the unlit one. OnLightOn
    // and OnLightOff write by the same pairing, so a swap here would have to be made there too.
    m_on.SetColour(PickerColour(head, head.buttonColour2));
    m_off.SetColour(PickerColour(head, head.buttonColour1));
    return TRUE;
}

void CTCIllumBtnGenPpg::ShowReferences() {
    CTCPushBtnGenPpg::ShowReferences();
    SetDlgItemText(IDC_TC_LIGHT_REFERENCE, ReferenceText(m_pIllum->GetLampReference()).c_str());
}

void CTCIllumBtnGenPpg::OnBrowseLight() {
    // The lamp is read, never written.
    if (!BrowseReference(this, m_pIllum->GetLampReference(), 0)) return;
    SetDlgItemText(IDC_TC_LIGHT_REFERENCE, ReferenceText(m_pIllum->GetLampReference()).c_str());
    NotifyChanged();
}

void CTCIllumBtnGenPpg::OnLightOn(NMHDR* header, LRESULT* result) {
    sOBHDR& head = m_pIllum->GetTouchRecord().head;
    // The record holds a palette index in one byte, not the RGB value the picker reports.
    head.buttonColour2 = static_cast<BYTE>(PaletteIndexOf(head, header));
    NotifyChanged();
    if (result) *result = 0;
}

void CTCIllumBtnGenPpg::OnLightOff(NMHDR* header, LRESULT* result) {
    sOBHDR& head = m_pIllum->GetTouchRecord().head;
    head.buttonColour1 = static_cast<BYTE>(PaletteIndexOf(head, header));
    NotifyChanged();
    if (result) *result = 0;
}

BOOL CTCIllumBtnGenPpg::OnApply() {
    // This button needs two addresses. The lamp's is checked here, and the button's own by the
    // push page that is called next.
    if (DlgText(this, IDC_TC_LIGHT_REFERENCE).IsEmpty())
        return Refuse(IDS_TC_ENTER_REFERENCE, IDC_TC_LIGHT_REFERENCE);
    return CTCPushBtnGenPpg::OnApply();
}

// ---- states: indicator light and selector switch -----------------------------------------------

BEGIN_MESSAGE_MAP(CTCStatesGenPpg, CTCGenPpg)
    ON_NOTIFY(TCN_SELCHANGE, IDC_TC_STATE_TABS, OnStateTab)
    ON_NOTIFY(CPN_SELECTED, IDC_TC_STATE_COLOUR, OnStateColour)
    ON_EN_CHANGE(IDC_TC_STATES, OnStatesChanged)
END_MESSAGE_MAP()

CTCStatesGenPpg::CTCStatesGenPpg(CTouchCellData* data, UINT templateId, UINT bitmap)
    : CTCGenPpg(data, templateId, bitmap, kStateStyles) {}

// Returns FALSE as soon as the picker cannot be placed; the light and switch pages take that as
// the signal to skip their own setup.
BOOL CTCStatesGenPpg::OnInitDialog() {
    CTCGenPpg::OnInitDialog();
    m_colours = PanelPickerColours(m_pData->GetTouchRecord().head.paletteKind);
    if (!PlaceColourPicker(this, m_colour, IDC_TC_STATE_COLOUR, m_colours)) return FALSE;
    m_colour.SetFlatMode(FALSE);
    m_tabs.SubclassDlgItem(IDC_TC_STATE_TABS, this);
    SendDlgItemMessage(IDC_TC_STATES_SPIN, UDM_SETRANGE32, kMinStates, kMaxStates);
    const int count = StateCount();
    // Writing the number triggers OnStatesChanged. The flag marks the change as the page's own, so
    // nothing is stored for it.
    m_bBusy = true;
    SetDlgItemInt(IDC_TC_STATES, static_cast<UINT>(count), FALSE);
    m_bBusy = false;
    SetTabCount(m_tabs, count);
    m_tabs.SetCurSel(0);
    // Selecting a tab from code sends no TCN_SELCHANGE, so the state has to be shown explicitly.
    ShowState(0);
    m_bInitialised = true;
    return TRUE;
}

// Besides showing the colour, this sets m_nState, the state that a later colour choice is written
// to.
void CTCStatesGenPpg::ShowState(int state) {
    m_nState = state;
    m_colour.SetColour(PickerColour(m_pData->GetTouchRecord().head, StateColour(state)));
}

void CTCStatesGenPpg::OnStateTab(NMHDR*, LRESULT* result) {
    const int selected = m_tabs.GetCurSel();
    if (selected >= 0) ShowState(selected);
    if (result) *result = 0;
}

void CTCStatesGenPpg::OnStateColour(NMHDR* header, LRESULT* result) {
    StoreStateColour(m_nState, PaletteIndexOf(m_pData->GetTouchRecord().head, header));
    NotifyChanged();
    if (result) *result = 0;
}

// Keeps record, tabs and shown state in step. If state 3 is shown and the count drops to 2, then 3
// >= 2 holds and the last remaining tab, index 1, is selected, so edits cannot go to a state that
// no longer exists.
void CTCStatesGenPpg::SetStates(int count) {
    StoreStateCount(count);
    SetTabCount(m_tabs, count);
    if (m_nState >= count) {
        m_tabs.SetCurSel(count - 1);
        ShowState(count - 1);
    }
}

void CTCStatesGenPpg::OnStatesChanged() {
    if (!m_bInitialised || m_bBusy) return;
    m_bBusy = true;
    BOOL read = FALSE;
    // An unreadable box counts as 0 and is raised to the minimum. Typing 9 gives 4 and an empty
    // box gives 2; in both cases the box is rewritten with the count in use, while a valid entry
    // is left alone.
    const int typed = static_cast<int>(GetDlgItemInt(IDC_TC_STATES, &read, FALSE));
    const int count = TakeTypedCount(read ? typed : 0);
    if (!read || count != typed) SetDlgItemInt(IDC_TC_STATES, static_cast<UINT>(count), FALSE);
    // The flag drops only after the box has been rewritten; otherwise this handler would call
    // itself through EN_CHANGE.
    m_bBusy = false;
    SetStates(count);
    NotifyChanged();
}

BEGIN_MESSAGE_MAP(CTCLightGenPpg, CTCStatesGenPpg)
    ON_BN_CLICKED(IDC_TC_REFERENCE_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CTCLightGenPpg::CTCLightGenPpg(CLightTouchCellData* data)
    : CTCStatesGenPpg(data, IDD_TC_LIGHT_GENERAL, IDB_TC_STYLES_LIGHT), m_pLight(data) {}

CTCLightGenPpg::~CTCLightGenPpg() = default;

// With the next three methods this connects the shared states page to the light's record; the base
// page handles counts and colours without knowing the kind of cell.
int CTCLightGenPpg::StateCount() const { return m_pLight->GetStateCount(); }
void CTCLightGenPpg::StoreStateCount(int count) { m_pLight->GetLightRecord().stateCount = count; }
WORD CTCLightGenPpg::StateColour(int state) const { return m_pLight->GetStateColour(state); }
void CTCLightGenPpg::StoreStateColour(int state, WORD colour) { m_pLight->SetStateColour(state, colour); }

// A missing record, or a link that cannot be prepared, counts as "not a bit", which leaves the
// full range of 2 to 4 states open. The driver is asked only after Prepare succeeded.
bool CTCLightGenPpg::ReferenceIsBit() {
    tagFIELDREC* record = m_pLight->GetReference().GetFieldRecord();
    if (!record) return false;
    fields::FieldDriverLink link;
    return link.Prepare(*record) && link.Driver().IsBitDataFormat(&record->address);
}

int CTCLightGenPpg::TakeTypedCount(int typed) {
    // A bit shows two states only.
    if (ReferenceIsBit()) return kMinStates;
    return std::clamp(typed, kMinStates, kMaxStates);
}

BOOL CTCLightGenPpg::OnInitDialog() {
    if (!CTCStatesGenPpg::OnInitDialog()) return FALSE;
    SetDlgItemText(IDC_TC_REFERENCE, ReferenceText(m_pLight->GetReference()).c_str());
    return TRUE;
}

void CTCLightGenPpg::OnBrowse() {
    if (!BrowseReference(this, m_pLight->GetReference(), 0)) return;
    SetDlgItemText(IDC_TC_REFERENCE, ReferenceText(m_pLight->GetReference()).c_str());
    // Choosing a bit address can make the present count invalid, so it is cut to 2 at once. The
    // busy flag silences the box's own message, which is why SetStates is called directly and the
    // change is reported just once, at the end.
    if (ReferenceIsBit()) {
        m_bBusy = true;
        SetDlgItemInt(IDC_TC_STATES, kMinStates, FALSE);
        m_bBusy = false;
        SetStates(kMinStates);
    }
    NotifyChanged();
}

BOOL CTCLightGenPpg::OnApply() {
    if (DlgText(this, IDC_TC_REFERENCE).IsEmpty()) return Refuse(IDS_TC_ENTER_REFERENCE, IDC_TC_REFERENCE);
    return CTCStatesGenPpg::OnApply();
}

BEGIN_MESSAGE_MAP(CTCSwitchGenPpg, CTCStatesGenPpg)
    ON_BN_CLICKED(IDC_TC_REFERENCE_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_TC_NO_CYCLIC_REFRESH, OnCyclicRefresh)
END_MESSAGE_MAP()

CTCSwitchGenPpg::CTCSwitchGenPpg(CSwitchTouchCellData* data)
    : CTCStatesGenPpg(data, IDD_TC_SWITCH_GENERAL, IDB_TC_STYLES_SWITCH), m_pSwitch(data) {}

CTCSwitchGenPpg::~CTCSwitchGenPpg() = default;

// The same four connections as on the light page, here to the switch record, whose count is
// narrowed to a WORD.
int CTCSwitchGenPpg::StateCount() const { return m_pSwitch->GetStateCount(); }
void CTCSwitchGenPpg::StoreStateCount(int count) { m_pSwitch->GetSwitchRecord().stateCount = static_cast<WORD>(count); }
WORD CTCSwitchGenPpg::StateColour(int state) const { return m_pSwitch->GetStateColour(state); }
void CTCSwitchGenPpg::StoreStateColour(int state, WORD colour) { m_pSwitch->SetStateColour(state, colour); }
// Each position of a switch has its own reference, so a bit address does not limit the number of
// positions as it does for a light.
int CTCSwitchGenPpg::TakeTypedCount(int typed) { return std::clamp(typed, kMinStates, kMaxStates); }

BOOL CTCSwitchGenPpg::OnInitDialog() {
    if (!CTCStatesGenPpg::OnInitDialog()) return FALSE;
    CheckDlgButton(IDC_TC_NO_CYCLIC_REFRESH, m_pSwitch->IsCyclicRefreshDisabled() ? BST_CHECKED : BST_UNCHECKED);
    // Has to follow the base setup, which places the picker that is enabled or disabled here.
    EnablePicker();
    return TRUE;
}

void CTCSwitchGenPpg::EnablePicker() {
    // The simple and the custom looks do not colour the positions.
    const int style = m_pSwitch->GetTouchRecord().head.subKind;
    m_colour.EnableWindow(style != kStyleRound && style != kStyleRectangle && style != kStyleCustom);
}

void CTCSwitchGenPpg::AfterStyleChange() { EnablePicker(); }

// The reference box changes with the tab as well, because the address belongs to the single
// position and not to the whole switch.
void CTCSwitchGenPpg::ShowState(int state) {
    CTCStatesGenPpg::ShowState(state);
    SetDlgItemText(IDC_TC_REFERENCE, ReferenceText(m_pSwitch->GetReference(state)).c_str());
}

void CTCSwitchGenPpg::OnBrowse() {
    // Edits the position on the shown tab; m_nState is what links the box, the browse button and
    // the record.
    CRefField& reference = m_pSwitch->GetReference(m_nState);
    if (!BrowseReference(this, reference, kFieldUsageWritten)) return;
    SetDlgItemText(IDC_TC_REFERENCE, ReferenceText(reference).c_str());
    NotifyChanged();
}

void CTCSwitchGenPpg::OnCyclicRefresh() {
    m_pSwitch->SetDisableCyclicRefresh(IsDlgButtonChecked(IDC_TC_NO_CYCLIC_REFRESH) == BST_CHECKED);
}

// Checks the positions in order and stops at the first without an address. That tab is brought to
// the front before refusing, so the box the user is sent to belongs to the position that lacks the
// entry.
BOOL CTCSwitchGenPpg::OnApply() {
    for (int state = 0; state < StateCount(); ++state) {
        if (!ReferenceText(m_pSwitch->GetReference(state)).empty()) continue;
        m_tabs.SetCurSel(state);
        ShowState(state);
        return Refuse(IDS_TC_ENTER_REFERENCE, IDC_TC_REFERENCE);
    }
    return CTCStatesGenPpg::OnApply();
}

// ---- generic button ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTCGenericBtnGenPpg, CTCGenPpg)
    ON_BN_CLICKED(IDC_TC_KIND_PANEL_KEY, OnPanelKey)
    ON_BN_CLICKED(IDC_TC_KIND_ASCII_KEY, OnAsciiKey)
    ON_BN_CLICKED(IDC_TC_KIND_MACRO, OnMacroKind)
    ON_EN_CHANGE(IDC_TC_GENERIC_CHARACTER, OnCharacterChanged)
    ON_BN_CLICKED(IDC_TC_GENERIC_KEY_BROWSE, OnSelectKey)
    ON_BN_CLICKED(IDC_TC_MACRO, OnEditMacro)
    ON_BN_CLICKED(IDC_TC_ENABLE_INDICATOR, OnEnableIndicator)
    ON_BN_CLICKED(IDC_TC_LIGHT_REFERENCE_BROWSE, OnBrowseIndicator)
END_MESSAGE_MAP()

CTCGenericBtnGenPpg::CTCGenericBtnGenPpg(COldTouchCellData* data)
    : CTCGenPpg(data, IDD_TC_GENERIC_GENERAL, IDB_TC_STYLES_GENERIC, kGenericStyles), m_pButton(data) {}

CTCGenericBtnGenPpg::~CTCGenericBtnGenPpg() = default;

// Says which looks can carry an indicator. Display, tooltip, style change and apply all ask here,
// so a new look with an indicator needs adding in this one place.
bool CTCGenericBtnGenPpg::StyleHasIndicator(int style) {
    return style == kStyleWindows || style == kStyleCustom || style == kStyleOldWindows || style == kStyleWindowsCustom;
}

// An old Windows button is presented as the Windows look; the stored style is not altered by this.
int CTCGenericBtnGenPpg::ShownStyle(int style) const { return style == kStyleOldWindows ? kStyleWindows : style; }

// The button's own list takes precedence over that of the page being edited. Null means that
// neither exists, and then no macro key can be allocated or edited.
CMacroKeyDataVector* CTCGenericBtnGenPpg::PageKeyList() const {
    if (CMacroKeyDataVector* own = m_pButton->GetOwningKeyList()) return own;
    PageEditHost* host = SheetEditHost(this);
    return host ? host->GetPageKeyMacros(host->GetCurrentPageNumber()) : nullptr;
}

BOOL CTCGenericBtnGenPpg::OnInitDialog() {
    CTCGenPpg::OnInitDialog();
    const int page = CurrentPageNumber(this);
    // The system, password and direct access pages take no macros of a button.
    if (page >= kSystemPage && page <= kDirectPageSelection) ShowDlgItem(IDC_TC_KIND_MACRO, SW_HIDE);
    sOLDTOUCHREC& record = m_pButton->GetButtonRecord();
    ShowKindControls(record.action);
    SetDlgItemText(IDC_TC_LIGHT_REFERENCE, ReferenceText(m_pButton->GetReference()).c_str());
    CheckDlgButton(IDC_TC_ENABLE_INDICATOR, record.light ? BST_CHECKED : BST_UNCHECKED);
    ShowIndicatorControls();
    SendDlgItemMessage(IDC_TC_GENERIC_CHARACTER, EM_LIMITTEXT, 1, 0);
    // What keyCode means depends on the action, so just the matching control is filled. The boxes
    // are set while m_bInitialised is still false, which stops OnCharacterChanged from reacting.
    if (record.action == kGenericAscii && record.keyCode)
        SetDlgItemText(IDC_TC_GENERIC_CHARACTER, std::string(1, static_cast<char>(record.keyCode & 0xFF)).c_str());
    else if (record.action == kGenericPanelKey)
        SetDlgItemText(IDC_TC_GENERIC_KEY_NAME, m_pButton->GetKeyName().c_str());
    else if (record.action == kGenericMacro && record.keyCode)
        m_wPrivateCode = static_cast<WORD>(record.keyCode | KEY_CODE_USER_BASE);
    m_privateMacros.clear();
    m_bInitialised = true;
    return TRUE;
}

// Switches the visible controls but does not touch the record. The three radio buttons must have
// consecutive identifiers from panel key to macro.
void CTCGenericBtnGenPpg::ShowKindControls(int kind) {
    CheckRadioButton(IDC_TC_KIND_PANEL_KEY, IDC_TC_KIND_MACRO,
                     kind == kGenericAscii   ? IDC_TC_KIND_ASCII_KEY
                     : kind == kGenericMacro ? IDC_TC_KIND_MACRO
                                             : IDC_TC_KIND_PANEL_KEY);
    const auto show = [this](UINT id, bool on) { ShowDlgItem(id, on ? SW_SHOW : SW_HIDE); };
    show(IDC_TC_GENERIC_KEY_LABEL, kind != kGenericMacro);
    show(IDC_TC_GENERIC_CHARACTER, kind == kGenericAscii);
    show(IDC_TC_GENERIC_KEY_NAME, kind == kGenericPanelKey);
    show(IDC_TC_GENERIC_KEY_BROWSE, kind == kGenericPanelKey);
    show(IDC_TC_MACRO, kind == kGenericMacro);
}

void CTCGenericBtnGenPpg::ShowIndicatorControls() {
    // Two separate conditions: the look decides whether the indicator controls are visible, and
    // the light flag whether the reference can be edited.
    const bool offered = StyleHasIndicator(m_pButton->GetTouchRecord().head.subKind);
    for (UINT id : {IDC_TC_ENABLE_INDICATOR, IDC_TC_INDICATOR_GROUP, IDC_TC_INDICATOR_LABEL, IDC_TC_LIGHT_REFERENCE,
                    IDC_TC_LIGHT_REFERENCE_BROWSE})
        ShowDlgItem(id, offered ? SW_SHOW : SW_HIDE);
    const bool enabled = m_pButton->GetButtonRecord().light != 0;
    EnableDlgItem(IDC_TC_ENABLE_INDICATOR, TRUE);
    EnableDlgItem(IDC_TC_LIGHT_REFERENCE, enabled);
    EnableDlgItem(IDC_TC_LIGHT_REFERENCE_BROWSE, enabled);
}

void CTCGenericBtnGenPpg::OnPanelKey() {
    sOLDTOUCHREC& record = m_pButton->GetButtonRecord();
    record.action = kGenericPanelKey;
    const WORD last = LastSelectedKey();
    // A remembered value from 1 to 255 is taken over; 0 or anything larger falls back to key 33.
    record.keyCode = last >= 1 && last <= 255 ? last : kFirstFunctionKey;
    ShowKindControls(kGenericPanelKey);
    const std::string name = m_pButton->GetKeyName();
    SetDlgItemText(IDC_TC_GENERIC_KEY_NAME, name.c_str());
    SetLabel(*m_pButton, name);
    NotifyChanged();
}

void CTCGenericBtnGenPpg::OnAsciiKey() {
    sOLDTOUCHREC& record = m_pButton->GetButtonRecord();
    record.action = kGenericAscii;
    const WORD last = LastSelectedKey();
    // 0xFFFF has every bit set and would pass the marker test, so it is excluded by name.
    const bool character = (last & kCharacterKeyMarker) && last != 0 && last != 0xFFFF;
    record.keyCode = character ? static_cast<WORD>(last & ~kCharacterKeyMarker) : WORD{'A'};
    ShowKindControls(kGenericAscii);
    const std::string text(1, static_cast<char>(record.keyCode & 0xFF));
    // Lowered while the box is filled; otherwise OnCharacterChanged would run and report the same
    // change a second time.
    m_bInitialised = false;
    SetDlgItemText(IDC_TC_GENERIC_CHARACTER, text.c_str());
    m_bInitialised = true;
    SetLabel(*m_pButton, text);
    NotifyChanged();
}

void CTCGenericBtnGenPpg::OnCharacterChanged() {
    if (!m_bInitialised) return;
    sOLDTOUCHREC& record = m_pButton->GetButtonRecord();
    const CString text = DlgText(this, IDC_TC_GENERIC_CHARACTER);
    // An empty box stores 0, which OnInitDialog later takes as "no character".
    record.keyCode = text.IsEmpty() ? 0 : static_cast<BYTE>(text[0]);
    // Here the label follows the character each time, whereas the ASCII key page leaves an
    // existing label alone.
    SetLabel(*m_pButton, text.IsEmpty() ? std::string() : std::string(1, text[0]));
    if (record.keyCode) LastSelectedKey() = static_cast<WORD>(record.keyCode | kCharacterKeyMarker);
    NotifyChanged();
}

void CTCGenericBtnGenPpg::OnSelectKey() {
    const int chosen = SelectPanelKey(this, m_pButton->GetButtonRecord().keyCode);
    if (chosen < 0) return;
    m_pButton->GetButtonRecord().keyCode = static_cast<WORD>(chosen);
    const std::string name = m_pButton->GetKeyName();
    SetLabel(*m_pButton, name);
    SetDlgItemText(IDC_TC_GENERIC_KEY_NAME, name.c_str());
    NotifyChanged();
}

// Reserves the next free user key and creates its macro, but only within this page: the list
// itself is not changed until HandPrivateMacroToPage runs on apply. Returns false without a list
// or when the numbers are used up.
bool CTCGenericBtnGenPpg::AllocatePrivateKey() {
    CMacroKeyDataVector* list = PageKeyList();
    if (!list) return false;
    const int next = list->GetNextUserKeyCode();
    if (next > kHighestUserKey) {
        MessageBox(touch::OwnString(IDS_TC_KEY_LIMIT).GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Two forms of one number: the macro and m_wPrivateCode carry KEY_CODE_USER_BASE, the button
    // record does not. For a next number of 40 the record gets 40 and the macro 40 combined with
    // the base.
    m_wPrivateCode = static_cast<WORD>(next | KEY_CODE_USER_BASE);
    m_privateMacros.clear();
    m_privateMacros.push_back(std::make_unique<CMacroKeyData>(m_wPrivateCode));
    m_pButton->GetButtonRecord().keyCode = static_cast<WORD>(next);
    return true;
}

void CTCGenericBtnGenPpg::OnMacroKind() {
    sOLDTOUCHREC& record = m_pButton->GetButtonRecord();
    ShowKindControls(kGenericMacro);
    if (record.keyCode == 0) record.keyCode = kMacroKeyUnassigned;
    const bool unassigned = record.keyCode == kMacroKeyUnassigned || record.keyCode == kMacroKeyUnassignedUser;
    // With a list there are two cases. If no key is assigned, or this page has no private code
    // yet, a new key is reserved. Otherwise the user is returning from another kind, which
    // overwrote keyCode, and the earlier number is restored from m_wPrivateCode.
    if (!PageKeyList()) {
        // Without the page's key-macro list the key waits to be assigned.
    } else if (unassigned || m_wPrivateCode == 0) {
        if (!AllocatePrivateKey()) return;
    } else {
        record.keyCode = static_cast<WORD>(m_wPrivateCode & ~KEY_CODE_USER_BASE);
    }
    record.action = kGenericMacro;
    NotifyChanged();
}

void CTCGenericBtnGenPpg::OnEditMacro() {
    CMacroKeyDataVector* list = PageKeyList();
    if (!list) return;
    // A macro still waiting on this page comes first, then one already in the list; if neither
    // exists, a new key is reserved.
    CMacroKeyData* macro = m_privateMacros.empty() ? nullptr : m_privateMacros.front().get();
    if (!macro && m_wPrivateCode) macro = list->FindKey(m_wPrivateCode, FALSE);
    if (!macro) {
        if (!AllocatePrivateKey()) return;
        macro = m_privateMacros.front().get();
    }
    // The dialog edits a clone, so cancelling leaves the macro unchanged. The clone must live as
    // long as the dialog, which works directly on its primitive list.
    std::unique_ptr<CMacroKeyData> copy(macro->Clone());
    const int page = CurrentPageNumber(this);
    // Page 0 gives context 16, page 32815 gives 15, and an ordinary page such as 5 gives 14.
    const int context = page == 0                                                   ? kNoPageContext
                        : page >= kFirstSpecialPage && page <= kLastSpecialPage ? kSpecialPageContext
                                                                                : kPageKeyContext;
    CMacroDlgAddMacro dialog(copy->GetPrimitiveList(kPressedEvent), 0, context, m_wPrivateCode, kPressedEvent, this);
    dialog.m_pKeyMacro = copy.get();
    dialog.m_nKeyStateMode = 1;
    const INT_PTR result = dialog.DoModal();
    // Removes the default-button look from the macro button after the dialog has closed.
    if (CWnd* button = GetDlgItem(IDC_TC_MACRO)) button->ModifyStyle(BS_DEFPUSHBUTTON, 0);
    if (result == IDOK) {
        // Copies into the existing object instead of replacing it, so the pointer held by the list
        // or by this page remains valid.
        macro->CopyFrom(*copy);
        NotifyChanged();
    }
}

void CTCGenericBtnGenPpg::HandPrivateMacroToPage() {
    CMacroKeyDataVector* list = PageKeyList();
    if (!list || m_privateMacros.empty()) return;
    // A key that is already in the list is not added again.
    if (list->FindKey(m_privateMacros.front()->GetKeyCode(), FALSE)) return;
    // Ownership moves to the list here. The vector still holds an emptied pointer, so it must be
    // cleared as well; otherwise the next apply would read the key code through null.
    list->Append(m_privateMacros.front().release());
    m_privateMacros.clear();
}

void CTCGenericBtnGenPpg::OnEnableIndicator() {
    const bool on = IsDlgButtonChecked(IDC_TC_ENABLE_INDICATOR) == BST_CHECKED;
    sOBHDR& head = m_pButton->GetTouchRecord().head;
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    // Picks colours by display type. Without the indicator both button colours are equal: 5 and 5,
    // 8 and 8, or 1 and 1. With it they differ: 2 and 5, 9 and 10, or 0 and 1.
    if (panel.HasColour()) {
        if (panel.ColourBits() == 3) {
            head.buttonColour2 = on ? 2 : 5;
            head.buttonColour1 = 5;
            head.colour2 = on ? 5 : 7;
        } else {
            head.buttonColour2 = on ? 9 : 8;
            head.buttonColour1 = on ? 10 : 8;
            head.colour2 = on ? 8 : 15;
        }
    } else {
        head.buttonColour2 = on ? 0 : 1;
        head.buttonColour1 = 1;
    }
    m_pButton->GetButtonRecord().light = on ? 1 : 0;
    ShowIndicatorControls();
    NotifyChanged();
}

void CTCGenericBtnGenPpg::OnBrowseIndicator() {
    if (!BrowseReference(this, m_pButton->GetReference(), 0)) return;
    SetDlgItemText(IDC_TC_LIGHT_REFERENCE, ReferenceText(m_pButton->GetReference()).c_str());
    NotifyChanged();
}

// The new style comes in as the argument and all decisions use it; the style in the record is not
// consulted. The steps build on each other, so their order matters.
void CTCGenericBtnGenPpg::BeforeStyleChange(int style) {
    sOLDTOUCHREC& record = m_pButton->GetButtonRecord();
    sOBHDR& head = record.touch.head;
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    // A look without an indicator also loses the light flag, so that neither the colours below nor
    // OnApply treat it as lit.
    if (!StyleHasIndicator(style)) {
        record.light = 0;
        CheckDlgButton(IDC_TC_ENABLE_INDICATOR, BST_UNCHECKED);
        if (!panel.HasColour()) head.buttonColour1 = head.buttonColour2 = 1;
    }
    if (!panel.HasColour()) return;
    // Defaults by display: 256 colours, 8 grey levels, 16 colours.
    struct Defaults {
        BYTE simpleOn, simpleOff, lookOn, lookOff, lookLine, litBack, litOn, litOff, darkBack;
    };
    const bool wide = panel.Has256ColourObjects() && panel.ColourBits() >= 8;
    // The fields follow the order of the struct: two for simple looks, three for looks with an
    // indicator, three for a lit indicator and one for the unlit background.
    const Defaults d = wide ? Defaults{224, 28, 182, 182, 255, 182, 224, 28, 255}
                       : panel.ColourBits() == 3 ? Defaults{2, 5, 2, 5, 7, 5, 2, 5, 7}
                                                 : Defaults{9, 10, 8, 8, 15, 8, 9, 10, 15};
    if (style == kStyleRound || style == kStyleRectangle) {
        head.buttonColour2 = d.simpleOn, head.buttonColour1 = d.simpleOff;
    } else if (StyleHasIndicator(style)) {
        head.buttonColour2 = d.lookOn, head.buttonColour1 = d.lookOff;
        head.colour1 = style == kStyleWindowsCustom ? 0 : d.lookLine;
    }
    // Comes last because a lit indicator overrides the look's colours. On a 16-colour panel the
    // Windows look first sets 8 and 8; if the light is on, they become 9 and 10 and colour2
    // becomes 8, otherwise colour2 is 15.
    if (record.light) head.colour2 = d.litBack, head.buttonColour2 = d.litOn, head.buttonColour1 = d.litOff;
    else head.colour2 = d.darkBack;
}

void CTCGenericBtnGenPpg::AfterStyleChange() { ShowIndicatorControls(); }

CString CTCGenericBtnGenPpg::TooltipOf(UINT control) {
    const sOLDTOUCHREC& record = m_pButton->GetButtonRecord();
    // Gives no tooltip for the reference while the indicator is switched off or the look has none.
    if (control == IDC_TC_LIGHT_REFERENCE && !(record.light && StyleHasIndicator(record.touch.head.subKind)))
        return CString();
    return CTCGenPpg::TooltipOf(control);
}

BOOL CTCGenericBtnGenPpg::OnApply() {
    sOLDTOUCHREC& record = m_pButton->GetButtonRecord();
    if (record.action == kGenericAscii && DlgText(this, IDC_TC_GENERIC_CHARACTER).IsEmpty())
        return Refuse(IDS_TC_ENTER_KEY, 0);
    if (record.action == kGenericPanelKey && DlgText(this, IDC_TC_GENERIC_KEY_NAME).IsEmpty())
        return Refuse(IDS_TC_ENTER_KEY, 0);
    // The macro is handed over before the remaining checks. If one of them refuses, the macro is
    // already in the list, but a second apply adds nothing, because the private store is then
    // empty.
    if (record.action == kGenericMacro) HandPrivateMacroToPage();
    // The indicator's address is required only where an indicator is actually drawn: the flag must
    // be set and the look must support it.
    if (record.light && StyleHasIndicator(record.touch.head.subKind) &&
        DlgText(this, IDC_TC_LIGHT_REFERENCE).IsEmpty())
        return Refuse(IDS_TC_ENTER_REFERENCE, IDC_TC_LIGHT_REFERENCE);
    // Without graphics the button may stand where others may not: the page
    // view checks where it now stands.
    if (!fields::CheckPlacementOnPage(this, m_pButton, TRUE)) return FALSE;
    return CTCGenPpg::OnApply();
}
