// The General and Sampling pages of the trend buffer dialog's child sheet.
// The model's headers come before the window layer, whose Qt headers
// define "slots".
#include "model/touch/TrendBufferVector.h"

#include "trends/TrendBufPages.h"

#include <cstddef>
#include <cstdlib>
#include <vector>

#include "TrendsModule.h"
#include "fields/FieldPps.h"
#include "model/pages/PageVector.h"
#include "model/touch/FieldDataFormat.h"
#include "model/touch/InternalVarList.h"
#include "touchobjects/TCGenPages.h"
#include "trends/TrendBufferRules.h"
#include "trends/TrendIds.h"
#include "win32ui/controls.h"

namespace {

// The controller address dialog of a buffer's references: a reference that
// is read, for a trend.
constexpr DWORD kTrendReferenceUsage = 0x08000000;

// The offset of the name inside the record serves as the key by which GetVariableName and
// SetVariableName tell the buffer's variable names apart.
constexpr std::size_t kSampledName = offsetof(sTRENDBUFREC, sampledName);

void Enable(CWnd* page, int id, bool enable) { ::EnableWindow(::GetDlgItem(page->GetSafeHwnd(), id), enable); }
void Show(CWnd* page, int id, bool show) { ::ShowWindow(::GetDlgItem(page->GetSafeHwnd(), id), show ? SW_SHOW : SW_HIDE); }
HWND Item(CWnd* page, int id) { return ::GetDlgItem(page->GetSafeHwnd(), id); }

std::string ComboText(CWnd* page, int id) { return trends::ControlText(page, id); }

void EmptyCombo(CWnd* page, int id) {
    ::SendMessage(Item(page, id), CB_RESETCONTENT, 0, 0);
    ::SetWindowText(Item(page, id), "");
}

// The window two parents up: the dialog that holds the sheet.
CWnd* DialogOf(CWnd* page) {
    CWnd* sheet = page->GetParent();
    // A page without a sheet gives null, which EnableConfigOk and NotifyTrendBufferChange take as
    // having nobody to tell.
    return sheet ? sheet->GetParent() : nullptr;
}

}  // namespace

// Fills a variable combo from the document's names and then the dialog's, and shows the given name
// in it. Both pages use it whenever a reference is an internal variable. Either list may be null
// and is then skipped.
void FillInternalVarCombo(CWnd* combo, const std::string& name, const CInternalVarList* documentVariables,
                          const CInternalVarList* dialogVariables) {
    if (!combo) return;
    const HWND box = combo->GetSafeHwnd();
    ::SendMessage(box, CB_RESETCONTENT, 0, 0);
    std::vector<std::string> names;
    for (const CInternalVarList* list : {documentVariables, dialogVariables}) {
        if (!list) continue;
        list->GetNames(names);
        for (const std::string& entry : names)
            ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    // The whole name: a prefix search would select another variable whose
    // name begins with this one.
    const auto found = static_cast<int>(
        ::SendMessage(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str())));
    // CB_ERR is negative. A name that neither list holds is still put into the edit part, so it
    // stays visible and ApplyPage reads the same text back instead of an empty one.
    if (found >= 0)
        ::SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    else
        ::SetWindowText(box, name.c_str());
}

// ---- General page --------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTrendBufPpgGen, CPropertyPage)

BEGIN_MESSAGE_MAP(CTrendBufPpgGen, CPropertyPage)
    ON_BN_CLICKED(IDC_TBG_PLC, OnPlc)
    ON_BN_CLICKED(IDC_TBG_VARIABLE, OnVariable)
    ON_BN_CLICKED(IDC_TBG_ALL_PAGES, OnAllPages)
    ON_BN_CLICKED(IDC_TBG_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_TBG_CURRENT_PAGE, OnCurrentPage)
    ON_BN_CLICKED(IDC_TBG_ON_PAGE, OnOnPage)
    ON_EN_CHANGE(IDC_TBG_SAMPLES, OnSamplesChanged)
    ON_EN_CHANGE(IDC_TBG_A1, OnScalingChanged)
    ON_EN_CHANGE(IDC_TBG_A2, OnScalingChanged)
    ON_EN_CHANGE(IDC_TBG_B, OnScalingChanged)
    ON_CBN_SELCHANGE(IDC_TBG_PAGE_COMBO, OnPageChosen)
    ON_CONTROL(CBN_SELENDOK, IDC_TBG_PAGE_COMBO, OnPageChosen)
    ON_CBN_SELCHANGE(IDC_TBG_VARIABLE_COMBO, OnVariableSelected)
    ON_CONTROL(CBN_KILLFOCUS, IDC_TBG_VARIABLE_COMBO, OnVariableLeft)
    ON_CONTROL(CBN_EDITCHANGE, IDC_TBG_VARIABLE_COMBO, OnVariableEdited)
    ON_NOTIFY(TTN_NEEDTEXT, IDC_TBG_ADDRESS, OnToolTipText)
END_MESSAGE_MAP()

CTrendBufPpgGen::CTrendBufPpgGen(const TrendBufferPageContext& context)
    : CPropertyPage(IDD_TREND_BUF_GENERAL), m_context(context) {}

// m_bCreated is set before the first FillPage because EnablePage, which FillPage calls, does
// nothing while Exists() is false. The samples edit takes at most 8 typed characters, so the
// largest count, 99999999, still fits a LONG.
BOOL CTrendBufPpgGen::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    const HWND combo = Item(this, IDC_TBG_PAGE_COMBO);
    const int pageCount = m_context.pages ? static_cast<int>(m_context.pages->size()) : 0;
    // Entries are added in page order from 1, so the entry at index 2 is page 3. ShowPageBinding
    // and OnPageChosen convert between index and page number on that basis.
    for (int page = 1; page <= pageCount; ++page)
        ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(trends::OwnStringWith(IDS_TB_PAGE_ENTRY, page).c_str()));
    ::SendMessage(Item(this, IDC_TBG_SAMPLES), EM_LIMITTEXT, 8, 0);
    m_bCreated = true;
    FillPage();
    return TRUE;
}

// Null is allowed and leaves the page disabled. Before the window exists only the pointer is kept,
// and OnInitDialog fills the page later. The former buffer gets nothing stored here: a variable
// name typed for it reaches it only through ApplyPage, which therefore has to run first.
void CTrendBufPpgGen::SetTrendBuffer(CTrendBufferData* buffer) {
    m_pBuffer = buffer;
    if (Exists()) FillPage();
}

// Enabling switches on every control, including page choices that the buffer's use rules out.
// FillPage therefore calls ShowPageBinding afterwards to switch those off again.
void CTrendBufPpgGen::EnablePage(BOOL enable) {
    if (!Exists()) return;
    for (int id : {IDC_TBG_ALL_PAGES, IDC_TBG_CURRENT_PAGE, IDC_TBG_ON_PAGE, IDC_TBG_PAGE_COMBO, IDC_TBG_SAMPLES,
                   IDC_TBG_PLC, IDC_TBG_VARIABLE, IDC_TBG_ADDRESS, IDC_TBG_BROWSE, IDC_TBG_VARIABLE_COMBO, IDC_TBG_A1,
                   IDC_TBG_A2, IDC_TBG_B, IDC_TBG_BYTES, IDC_TBG_BYTES_LABEL})
        Enable(this, id, enable);
    // The labels are reached by counting from the first id to the last, so their ids must stay
    // consecutive.
    for (int id = IDC_TBG_LABEL_FIRST; id <= IDC_TBG_LABEL_LAST; ++id) Enable(this, id, enable);
    ::EnableWindow(m_hWnd, enable);
}

std::string CTrendBufPpgGen::AddressText() {
    return m_pBuffer ? touch::ReferenceText(m_pBuffer->GetReference(CTrendBufferData::kSampledRef)) : std::string();
}

// Brings all controls in line with the buffer. m_bBusy is held throughout because setting an
// edit's text sends EN_CHANGE at once: without it, writing A1 would run OnScalingChanged, which
// would store the new A1 together with the A2 and B still shown for the previous buffer.
void CTrendBufPpgGen::FillPage() {
    m_bBusy = true;
    if (!m_pBuffer) {
        EnablePage(FALSE);
        m_bBusy = false;
        return;
    }
    EnablePage(TRUE);
    // This must follow EnablePage(TRUE), which would otherwise enable the choices that are
    // switched off here.
    ShowPageBinding();
    const bool controller = (m_pBuffer->GetFlags() & TRENDBUF_SAMPLED_IS_PLC) != 0;
    CheckRadioButton(IDC_TBG_PLC, IDC_TBG_VARIABLE, controller ? IDC_TBG_PLC : IDC_TBG_VARIABLE);
    ShowReferenceChoice(controller);
    if (controller) {
        const std::string address = AddressText();
        SetDlgItemText(IDC_TBG_ADDRESS, address.c_str());
        EnableConfigOk(address.empty());
        EmptyCombo(this, IDC_TBG_VARIABLE_COMBO);
    } else {
        // OK depends on the name the buffer holds, not on whether the lists know it: an unknown
        // name still leaves OK enabled.
        const std::string name = m_pBuffer->GetVariableName(kSampledName);
        FillInternalVarCombo(GetDlgItem(IDC_TBG_VARIABLE_COMBO), name, m_context.documentVariables,
                             m_context.dialogVariables);
        EnableConfigOk(name.empty());
    }
    ShowBytesPerSample();
    // The cast to UINT only satisfies the parameter type; TRUE makes the text signed again. A
    // factor of -5 passes as 4294967291 and appears as -5.
    const sTRENDBUFREC& record = m_pBuffer->GetBufferRecord();
    SetDlgItemInt(IDC_TBG_SAMPLES, static_cast<UINT>(record.samples), TRUE);
    SetDlgItemInt(IDC_TBG_A1, static_cast<UINT>(record.a1), TRUE);
    SetDlgItemInt(IDC_TBG_A2, static_cast<UINT>(record.a2), TRUE);
    SetDlgItemInt(IDC_TBG_B, static_cast<UINT>(record.b), TRUE);
    m_bBusy = false;
}

// Exactly one kind of input is visible: the address with its browse button, or the variable combo.
// Only visibility changes, so the contents must be set by the caller.
void CTrendBufPpgGen::ShowReferenceChoice(bool controller) {
    Show(this, IDC_TBG_ADDRESS, controller);
    Show(this, IDC_TBG_BROWSE, controller);
    Show(this, IDC_TBG_VARIABLE_COMBO, !controller);
}

// The size follows the buffer's flag and not the radio buttons, so a handler has to set the flag
// before calling this.
void CTrendBufPpgGen::ShowBytesPerSample() {
    if (!m_pBuffer) return;
    const bool controller = (m_pBuffer->GetFlags() & TRENDBUF_SAMPLED_IS_PLC) != 0;
    // Only a controller address has a data type to take the size from; an internal variable counts
    // as 4 bytes a sample.
    const int bytes = controller ? model::GetDataTypeByteSize(m_pBuffer->GetBufferRecord().sampled) : 4;
    SetDlgItemInt(IDC_TBG_BYTES, static_cast<UINT>(bytes), FALSE);
}

// The argument says that the reference is empty, not that OK is to be enabled: TRUE greys the
// outer dialog's OK button and FALSE enables it.
void CTrendBufPpgGen::EnableConfigOk(BOOL empty) {
    if (CWnd* dialog = DialogOf(this)) ::EnableWindow(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), !empty);
}

// Tells the outer dialog that the buffer has changed. The control id says what kind of change it
// was: IDC_TBG_ALL_PAGES stands for the page binding, IDC_TBG_ADDRESS for the sampled reference or
// the number of samples. SendMessage returns only after the dialog has handled the notification,
// so the header may live on the stack.
void CTrendBufPpgGen::NotifyTrendBufferChange(UINT control) {
    CWnd* dialog = DialogOf(this);
    if (!dialog) return;
    NMHDR header{};
    header.hwndFrom = m_hWnd;
    header.idFrom = control;
    header.code = kTrendBufferChanged;
    ::SendMessage(dialog->GetSafeHwnd(), WM_NOTIFY, control, reinterpret_cast<LPARAM>(&header));
}

// Derives the three page buttons and the page combo from the buffer's binding, where 0 means all
// pages and a positive number is a page counted from 1. It also runs after a refused change, to
// put back what the click altered.
void CTrendBufPpgGen::ShowPageBinding() {
    if (!m_pBuffer) return;
    const int current = m_context.currentPage;
    const LONG binding = m_pBuffer->GetPage();
    // An earlier call may have disabled one of these for another buffer or another binding, so
    // each pass starts with all three enabled.
    for (int id : {IDC_TBG_ALL_PAGES, IDC_TBG_CURRENT_PAGE, IDC_TBG_ON_PAGE}) Enable(this, id, true);
    int checked = IDC_TBG_ALL_PAGES;
    // With page 3 current, a binding of 3 checks the current page button, 5 checks the button for
    // a chosen page, and 0 keeps the one for all pages.
    if (binding != 0) checked = binding == current ? IDC_TBG_CURRENT_PAGE : IDC_TBG_ON_PAGE;
    CheckRadioButton(IDC_TBG_ALL_PAGES, IDC_TBG_ON_PAGE, checked);
    ::SendMessage(Item(this, IDC_TBG_PAGE_COMBO), CB_SETCURSEL, binding > 0 ? binding - 1 : static_cast<WPARAM>(-1), 0);
    // The combo can be used only while the binding is to a page other than the current one;
    // otherwise it merely shows the bound page, or no selection for 0, where the index passed is
    // -1.
    Enable(this, IDC_TBG_PAGE_COMBO, checked == IDC_TBG_ON_PAGE);
    // A buffer that a window already shows cannot move freely. If it is used on the current page
    // alone, binding to another page is switched off; if it is used elsewhere, binding to the
    // current page is. In both cases the combo is locked, while the choice of all pages stays
    // open.
    if (m_context.pages && m_pBuffer->FindUsingWindow(*m_context.pages, nullptr)) {
        const bool onCurrentOnly = !m_pBuffer->IsUsedOnPageOtherThan(*m_context.pages, current);
        Enable(this, onCurrentOnly ? IDC_TBG_ON_PAGE : IDC_TBG_CURRENT_PAGE, false);
        Enable(this, IDC_TBG_PAGE_COMBO, false);
    }
}

// A buffer may be bound to a page only if no other page uses it. Without a page vector there is
// nothing to check and the answer is yes. m_pBuffer must not be null.
bool CTrendBufPpgGen::MayBindTo(int pageNumber) const {
    return !m_context.pages || !m_pBuffer->IsUsedOnPageOtherThan(*m_context.pages, pageNumber);
}

// The common path of the current page button, the chosen page button and the page combo. A buffer
// used on page 2 that is to be bound to page 5 is refused, since page 2 would lose it. The callers
// have already checked m_pBuffer.
void CTrendBufPpgGen::BindTo(int pageNumber) {
    if (!MayBindTo(pageNumber)) {
        trends::ShowOwnMessage(this, trends::OwnString(IDS_TB_OTHER_PAGE).GetString(), MB_OK | MB_ICONEXCLAMATION);
        // The click or selection has already changed the controls while the binding has not, so
        // they are set back from the buffer.
        ShowPageBinding();
        return;
    }
    m_pBuffer->SetPage(pageNumber);
    ShowPageBinding();
    NotifyTrendBufferChange(IDC_TBG_ALL_PAGES);
}

void CTrendBufPpgGen::OnAllPages() {
    // A buffer already bound to all pages needs neither the limit check nor a notification.
    if (!m_pBuffer || m_pBuffer->GetPage() == 0) return;
    // Serving all pages is subject to the limit on buffers for one page, which the message below
    // names. Without a buffer vector the limit cannot be checked and the change is accepted.
    if (!m_context.buffers || trends::MayServeAllPages(*m_context.buffers, *m_pBuffer)) {
        m_pBuffer->SetPage(0);
        ShowPageBinding();
        NotifyTrendBufferChange(IDC_TBG_ALL_PAGES);
        return;
    }
    trends::ShowOwnMessage(this, trends::OwnStringWith(IDS_TB_PAGE_LIMIT, trends::kMaxBuffersOnOnePage),
                           MB_OK | MB_ICONEXCLAMATION);
    ShowPageBinding();
}

void CTrendBufPpgGen::OnCurrentPage() {
    if (m_pBuffer) BindTo(m_context.currentPage);
}

void CTrendBufPpgGen::OnOnPage() {
    if (!m_pBuffer) return;
    // A page found by PageOfSingleUse is the only one that BindTo would accept for a buffer in use
    // there. With 0 the current page is tried.
    const int used = m_context.pages ? trends::PageOfSingleUse(*m_pBuffer, *m_context.pages) : 0;
    BindTo(used ? used : m_context.currentPage);
}

// Both CBN_SELENDOK and CBN_SELCHANGE lead here, so one choice can run this twice. Index 2 binds
// to page 3; no selection is -1 and is ignored.
void CTrendBufPpgGen::OnPageChosen() {
    if (!m_pBuffer || m_bBusy) return;
    const auto chosen = static_cast<int>(::SendMessage(Item(this, IDC_TBG_PAGE_COMBO), CB_GETCURSEL, 0, 0));
    if (chosen >= 0) BindTo(chosen + 1);
}

// Fewer than one sample makes no buffer: the edit shows 1 then.
void CTrendBufPpgGen::OnSamplesChanged() {
    if (!m_pBuffer || m_bBusy) return;
    // Empty text and text that does not begin with a number both read as 0, so deleting the last
    // digit sets the count to 1 straight away.
    const long samples = std::atol(trends::ControlText(this, IDC_TBG_SAMPLES).c_str());
    if (samples < 1) {
        m_pBuffer->SetSamples(1);
        // Writing the edit sends EN_CHANGE into this same method; the flag makes that inner call
        // return at once.
        m_bBusy = true;
        SetDlgItemText(IDC_TBG_SAMPLES, "1");
        m_bBusy = false;
    } else {
        m_pBuffer->SetSamples(static_cast<LONG>(samples));
    }
    NotifyTrendBufferChange(IDC_TBG_ADDRESS);
}

// The buffer takes the three factors together, so a change to one edit rereads all of them. An
// empty edit counts as 0.
void CTrendBufPpgGen::OnScalingChanged() {
    if (!m_pBuffer || m_bBusy) return;
    auto value = [this](int id) { return static_cast<LONG>(std::atol(trends::ControlText(this, id).c_str())); };
    m_pBuffer->SetScaling(value(IDC_TBG_A1), value(IDC_TBG_A2), value(IDC_TBG_B));
}

// The flag is set first because ShowBytesPerSample reads it. The variable name is not cleared
// here; ApplyPage releases its count later.
void CTrendBufPpgGen::OnPlc() {
    if (!m_pBuffer || m_bBusy) return;
    m_pBuffer->SetFlag(TRENDBUF_SAMPLED_IS_PLC, true);
    ShowReferenceChoice(true);
    SetDlgItemText(IDC_TBG_ADDRESS, AddressText().c_str());
    ShowBytesPerSample();
    NotifyTrendBufferChange(IDC_TBG_ADDRESS);
    EnableConfigOk(FALSE);
}

void CTrendBufPpgGen::OnVariable() {
    if (!m_pBuffer || m_bBusy) return;
    m_pBuffer->SetFlag(TRENDBUF_SAMPLED_IS_PLC, false);
    // The combo is filled from the name the buffer holds, so a variable chosen before a switch to
    // the controller can appear again. OK is greyed if there is none.
    const std::string name = m_pBuffer->GetVariableName(kSampledName);
    FillInternalVarCombo(GetDlgItem(IDC_TBG_VARIABLE_COMBO), name, m_context.documentVariables,
                         m_context.dialogVariables);
    EnableConfigOk(name.empty());
    SetDlgItemText(IDC_TBG_BYTES, "4");
    NotifyTrendBufferChange(IDC_TBG_ADDRESS);
    ShowReferenceChoice(false);
}

// If the address dialog returns false, the page stays as it is. Otherwise the address is read
// again from the buffer, and the size with it, since the new address may have another data type.
void CTrendBufPpgGen::OnBrowse() {
    if (!m_pBuffer) return;
    if (!touch::BrowseReference(this, m_pBuffer->GetReference(CTrendBufferData::kSampledRef), kTrendReferenceUsage))
        return;
    const std::string address = AddressText();
    SetDlgItemText(IDC_TBG_ADDRESS, address.c_str());
    EnableConfigOk(address.empty());
    ShowBytesPerSample();
    NotifyTrendBufferChange(IDC_TBG_ADDRESS);
}

// The index is asked for and not the text, because at CBN_SELCHANGE the edit part still holds the
// previous text.
void CTrendBufPpgGen::OnVariableSelected() {
    const auto chosen = ::SendMessage(Item(this, IDC_TBG_VARIABLE_COMBO), CB_GETCURSEL, 0, 0);
    EnableConfigOk(chosen < 0);
}

// CBN_EDITCHANGE arrives after the edit part has been updated, so here the text itself can be
// tested.
void CTrendBufPpgGen::OnVariableEdited() { EnableConfigOk(ComboText(this, IDC_TBG_VARIABLE_COMBO).empty()); }

// The typed or selected name is carried into the buffer when the combo loses the focus, not at
// each keystroke, so half-typed names are never counted as variables.
void CTrendBufPpgGen::OnVariableLeft() {
    ApplyPage();
    const auto chosen = ::SendMessage(Item(this, IDC_TBG_VARIABLE_COMBO), CB_GETCURSEL, 0, 0);
    if (chosen >= 0) EnableConfigOk(FALSE);
}

void CTrendBufPpgGen::OnToolTipText(NMHDR* header, LRESULT* result) {
    if (result) *result = 0;
    if (!m_pBuffer || !(m_pBuffer->GetFlags() & TRENDBUF_SAMPLED_IS_PLC)) return;
    CString text;
    GetDlgItemText(IDC_TBG_ADDRESS, text);
    fields::FillTooltip(header, text);
}

// Stores the variable name in the buffer and moves the reference counts of the dialog's variable
// list along with it. From stored A to an empty combo, A is released; from A to B, the reference
// is replaced; from nothing to B, B is added; from nothing to nothing, no count changes. FALSE
// comes only from a failed AddReference; a page without window, buffer or list has nothing to
// apply and gives TRUE.
BOOL CTrendBufPpgGen::ApplyPage() {
    if (!Exists() || !m_pBuffer || !m_context.dialogVariables) return TRUE;
    CInternalVarList& counts = *m_context.dialogVariables;
    const std::string stored = m_pBuffer->GetVariableName(kSampledName);
    if (m_pBuffer->GetFlags() & TRENDBUF_SAMPLED_IS_PLC) {
        // The name stays until the buffer's check clears it.
        if (!stored.empty()) counts.ReleaseReference(stored);
        return TRUE;
    }
    const std::string name = ComboText(this, IDC_TBG_VARIABLE_COMBO);
    BOOL counted = TRUE;
    // No name is nothing to count: the buffer's check names what is missing.
    if (name.empty()) {
        if (!stored.empty()) counts.ReleaseReference(stored);
    } else if (!stored.empty())
        counts.ReplaceReference(stored, name);
    else
        counted = counts.AddReference(name);
    // This comes after the counting, which needs the old name. The next ApplyPage starts from the
    // name stored here.
    m_pBuffer->SetVariableName(kSampledName, name);
    return counted;
}

// ---- Sampling page -------------------------------------------------------------------

const CTrendBufPpgSmpl::Reference CTrendBufPpgSmpl::kEvent{
    IDC_TBS_EVENT_PLC,     IDC_TBS_EVENT_VARIABLE, IDC_TBS_EVENT_ADDRESS,          IDC_TBS_EVENT_BROWSE,
    IDC_TBS_EVENT_COMBO,   TRENDBUF_EVENT_IS_PLC,  offsetof(sTRENDBUFREC, eventName), CTrendBufferData::kEventRef};
// The shared methods below work from such a row: radio buttons, edit, browse button, combo, flag,
// name offset and reference slot. The values go by position, so a new member of Reference needs
// its value at the same place in all three rows. The gate uses the buffer's stop fields.
const CTrendBufPpgSmpl::Reference CTrendBufPpgSmpl::kGate{
    IDC_TBS_GATE_PLC,     IDC_TBS_GATE_VARIABLE, IDC_TBS_GATE_ADDRESS,            IDC_TBS_GATE_BROWSE,
    IDC_TBS_GATE_COMBO,   TRENDBUF_STOP_IS_PLC,  offsetof(sTRENDBUFREC, stopName), CTrendBufferData::kStopRef};
const CTrendBufPpgSmpl::Reference CTrendBufPpgSmpl::kClear{
    IDC_TBS_CLEAR_PLC,     IDC_TBS_CLEAR_VARIABLE, IDC_TBS_CLEAR_ADDRESS,            IDC_TBS_CLEAR_BROWSE,
    IDC_TBS_CLEAR_COMBO,   TRENDBUF_CLEAR_IS_PLC,  offsetof(sTRENDBUFREC, clearName), CTrendBufferData::kClearRef};

IMPLEMENT_DYNAMIC(CTrendBufPpgSmpl, CPropertyPage)

BEGIN_MESSAGE_MAP(CTrendBufPpgSmpl, CPropertyPage)
    ON_BN_CLICKED(IDC_TBS_ON_PLC, OnOnPlc)
    ON_BN_CLICKED(IDC_TBS_CYCLIC, OnCyclic)
    ON_BN_CLICKED(IDC_TBS_ON_EVENT, OnOnEvent)
    ON_BN_CLICKED(IDC_TBS_EVENT_PLC, OnEventPlc)
    ON_BN_CLICKED(IDC_TBS_EVENT_VARIABLE, OnEventVariable)
    ON_BN_CLICKED(IDC_TBS_GATE_PLC, OnGatePlc)
    ON_BN_CLICKED(IDC_TBS_GATE_VARIABLE, OnGateVariable)
    ON_BN_CLICKED(IDC_TBS_GATED, OnGated)
    ON_BN_CLICKED(IDC_TBS_STOP_WHEN_FULL, OnStopWhenFull)
    ON_BN_CLICKED(IDC_TBS_NO_CLEAR, OnNoClear)
    ON_BN_CLICKED(IDC_TBS_CLEAR_AT_STARTUP, OnClearAtStartup)
    ON_BN_CLICKED(IDC_TBS_CLEAR_ON_VARIABLE, OnClearOnVariable)
    ON_BN_CLICKED(IDC_TBS_CLEAR_WHEN_FULL, OnClearWhenFull)
    ON_BN_CLICKED(IDC_TBS_CLEAR_PLC, OnClearPlc)
    ON_BN_CLICKED(IDC_TBS_CLEAR_VARIABLE, OnClearVariable)
    ON_BN_CLICKED(IDC_TBS_CLEAR_BROWSE, OnClearBrowse)
    ON_BN_CLICKED(IDC_TBS_EVENT_BROWSE, OnEventBrowse)
    ON_BN_CLICKED(IDC_TBS_GATE_BROWSE, OnGateBrowse)
    ON_EN_CHANGE(IDC_TBS_PERIOD, OnPeriodChanged)
    ON_NOTIFY(TTN_NEEDTEXT, IDC_TBS_EVENT_ADDRESS, OnEventTip)
    ON_NOTIFY(TTN_NEEDTEXT, IDC_TBS_GATE_ADDRESS, OnGateTip)
    ON_NOTIFY(TTN_NEEDTEXT, IDC_TBS_CLEAR_ADDRESS, OnClearTip)
END_MESSAGE_MAP()

CTrendBufPpgSmpl::CTrendBufPpgSmpl(const TrendBufferPageContext& context)
    : CPropertyPage(IDD_TREND_BUF_SAMPLING), m_context(context) {}

BOOL CTrendBufPpgSmpl::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_bCreated = true;
    FillPage();
    return TRUE;
}

void CTrendBufPpgSmpl::SetTrendBuffer(CTrendBufferData* buffer) {
    m_pBuffer = buffer;
    if (Exists()) FillPage();
}

// Enabling also switches on the references that the buffer's modes do not use; FillPage blanks and
// greys those again afterwards.
void CTrendBufPpgSmpl::EnablePage(BOOL enable) {
    if (!Exists()) return;
    for (int id : {IDC_TBS_SAMPLING_GROUP, IDC_TBS_ON_PLC, IDC_TBS_CYCLIC, IDC_TBS_ON_EVENT, IDC_TBS_PERIOD,
                   IDC_TBS_PERIOD_LABEL, IDC_TBS_GATED, IDC_TBS_STOP_GROUP, IDC_TBS_STOP_WHEN_FULL, IDC_TBS_CLEAR_GROUP,
                   IDC_TBS_NO_CLEAR, IDC_TBS_CLEAR_AT_STARTUP, IDC_TBS_CLEAR_ON_VARIABLE, IDC_TBS_CLEAR_WHEN_FULL})
        Enable(this, id, enable);
    for (const Reference* reference : {&kEvent, &kGate, &kClear}) EnableReference(*reference, enable);
}

void CTrendBufPpgSmpl::EnableReference(const Reference& reference, bool enable) {
    for (UINT id : {reference.plcButton, reference.variableButton, reference.edit, reference.browse, reference.combo})
        Enable(this, static_cast<int>(id), enable);
}

void CTrendBufPpgSmpl::ShowReference(const Reference& reference, bool controller) {
    Show(this, static_cast<int>(reference.edit), controller);
    Show(this, static_cast<int>(reference.browse), controller);
    Show(this, static_cast<int>(reference.combo), !controller);
}

// Only the controls are emptied; the buffer's flag, name and address are not touched, so
// FillReference can show them again. Visibility does not change either.
void CTrendBufPpgSmpl::ClearReference(const Reference& reference) {
    EnableReference(reference, false);
    // The id 0 lies outside the pair, so both radio buttons end up unchecked.
    CheckRadioButton(static_cast<int>(reference.plcButton), static_cast<int>(reference.variableButton), 0);
    SetDlgItemText(static_cast<int>(reference.edit), "");
    EmptyCombo(this, static_cast<int>(reference.combo));
}

// Shows one reference as the buffer holds it, or blank and grey when the current mode does not use
// it. An active reference needs a buffer, which the callers have checked.
void CTrendBufPpgSmpl::FillReference(const Reference& reference, bool active) {
    if (!active) return ClearReference(reference);
    EnableReference(reference, true);
    const bool controller = (m_pBuffer->GetFlags() & reference.plcFlag) != 0;
    CheckRadioButton(static_cast<int>(reference.plcButton), static_cast<int>(reference.variableButton),
                     static_cast<int>(controller ? reference.plcButton : reference.variableButton));
    ShowReference(reference, controller);
    if (controller) {
        auto slot = static_cast<CTrendBufferData::ReferenceSlot>(reference.refSlot);
        SetDlgItemText(static_cast<int>(reference.edit), touch::ReferenceText(m_pBuffer->GetReference(slot)).c_str());
    } else {
        FillInternalVarCombo(GetDlgItem(static_cast<int>(reference.combo)), m_pBuffer->GetVariableName(reference.nameSlot),
                             m_context.documentVariables, m_context.dialogVariables);
    }
}

// Event, gate and clear references are each filled only if the buffer's modes use them. m_bBusy
// keeps the handlers from writing the values back while they are being shown.
void CTrendBufPpgSmpl::FillPage() {
    if (!m_pBuffer) return EnablePage(FALSE);
    m_bBusy = true;
    EnablePage(TRUE);
    // ClearReference does not change visibility, so the address side is shown first. An unused
    // reference then looks the same whether or not the previous buffer had its combo showing.
    for (const Reference* reference : {&kEvent, &kGate, &kClear}) ShowReference(*reference, true);
    const WORD flags = m_pBuffer->GetFlags();
    const int mode = m_pBuffer->GetSamplingMode();
    // A mode that is neither on-controller nor event counts as cyclic; OnCyclic stores 0 for it.
    const int checked = mode == TRENDBUF_MODE_ON_PLC ? IDC_TBS_ON_PLC
                        : mode == TRENDBUF_MODE_EVENT ? IDC_TBS_ON_EVENT
                                                      : IDC_TBS_CYCLIC;
    CheckRadioButton(IDC_TBS_ON_PLC, IDC_TBS_ON_EVENT, checked);
    Enable(this, IDC_TBS_PERIOD, checked == IDC_TBS_CYCLIC);
    if (checked == IDC_TBS_CYCLIC)
        SetDlgItemInt(IDC_TBS_PERIOD, m_pBuffer->GetBufferRecord().period, FALSE);
    else
        SetDlgItemText(IDC_TBS_PERIOD, "");
    FillReference(kEvent, checked == IDC_TBS_ON_EVENT);
    CheckDlgButton(IDC_TBS_STOP_WHEN_FULL, (flags & TRENDBUF_STOP_WHEN_FULL) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_TBS_GATED, (flags & TRENDBUF_STOP_GATED) ? BST_CHECKED : BST_UNCHECKED);
    FillReference(kGate, (flags & TRENDBUF_STOP_GATED) != 0);
    const int clear = flags & TRENDBUF_CLEAR_MASK;
    // The clear mode is two bits compared as a whole. 0x30 contains both 0x10 and 0x20, so testing
    // single bits would take clearing on a variable for clearing at startup as well.
    const int clearButton = clear == 0x30 ? IDC_TBS_CLEAR_ON_VARIABLE
                            : clear == 0x10 ? IDC_TBS_CLEAR_AT_STARTUP
                            : clear == 0x20 ? IDC_TBS_CLEAR_WHEN_FULL
                                            : IDC_TBS_NO_CLEAR;
    // The buttons are set one by one, so their ids need not be consecutive.
    for (int id : {IDC_TBS_NO_CLEAR, IDC_TBS_CLEAR_AT_STARTUP, IDC_TBS_CLEAR_ON_VARIABLE, IDC_TBS_CLEAR_WHEN_FULL})
        CheckDlgButton(id, id == clearButton ? BST_CHECKED : BST_UNCHECKED);
    FillReference(kClear, clear == 0x30);
    m_bBusy = false;
}

void CTrendBufPpgSmpl::OnOnPlc() {
    if (!m_pBuffer || m_bBusy) return;
    ClearReference(kEvent);
    Enable(this, IDC_TBS_PERIOD, false);
    m_pBuffer->SetSamplingMode(TRENDBUF_MODE_ON_PLC);
    // The controller fills such a buffer: what it samples is its address.
    m_pBuffer->SetFlag(TRENDBUF_SAMPLED_IS_PLC, true);
}

void CTrendBufPpgSmpl::OnCyclic() {
    if (!m_pBuffer || m_bBusy) return;
    ClearReference(kEvent);
    Enable(this, IDC_TBS_PERIOD, true);
    m_pBuffer->SetSamplingMode(0);
    // The period comes from the buffer, so the EN_CHANGE caused by showing it must not store it
    // again.
    m_bBusy = true;
    SetDlgItemInt(IDC_TBS_PERIOD, m_pBuffer->GetBufferRecord().period, FALSE);
    m_bBusy = false;
}

void CTrendBufPpgSmpl::OnOnEvent() {
    if (!m_pBuffer || m_bBusy) return;
    m_pBuffer->SetSamplingMode(TRENDBUF_MODE_EVENT);
    // Blanking the period edit sends EN_CHANGE. Without the flag, OnPeriodChanged would read the
    // empty text as 0 and overwrite the period that OnCyclic shows when the user goes back.
    m_bBusy = true;
    FillReference(kEvent, true);
    Enable(this, IDC_TBS_PERIOD, false);
    SetDlgItemText(IDC_TBS_PERIOD, "");
    m_bBusy = false;
}

void CTrendBufPpgSmpl::OnPeriodChanged() {
    if (!m_pBuffer || m_bBusy) return;
    m_pBuffer->SetPeriod(static_cast<WORD>(std::atol(trends::ControlText(this, IDC_TBS_PERIOD).c_str())));
}

// Switches one reference between controller address and internal variable. The flag alone is
// written to the buffer; a changed variable name waits for ApplyPage.
void CTrendBufPpgSmpl::OnReferenceKind(const Reference& reference, bool controller) {
    if (!m_pBuffer || m_bBusy) return;
    m_pBuffer->SetFlag(reference.plcFlag, controller);
    ShowReference(reference, controller);
    if (!controller)
        FillInternalVarCombo(GetDlgItem(static_cast<int>(reference.combo)), m_pBuffer->GetVariableName(reference.nameSlot),
                             m_context.documentVariables, m_context.dialogVariables);
}

void CTrendBufPpgSmpl::OnBrowseReference(const Reference& reference) {
    if (!m_pBuffer) return;
    // The field is held by reference, so once the dialog has returned true the text below is made
    // from its new content.
    CRefField& field = m_pBuffer->GetReference(static_cast<CTrendBufferData::ReferenceSlot>(reference.refSlot));
    if (touch::BrowseReference(this, field, kTrendReferenceUsage))
        SetDlgItemText(static_cast<int>(reference.edit), touch::ReferenceText(field).c_str());
}

void CTrendBufPpgSmpl::OnGated() {
    if (!m_pBuffer || m_bBusy) return;
    const bool on = IsDlgButtonChecked(IDC_TBS_GATED) == BST_CHECKED;
    // The flag is stored before the gate's controls are filled or blanked, so the buffer and the
    // page agree when the handler ends.
    m_pBuffer->SetFlag(TRENDBUF_STOP_GATED, on);
    m_bBusy = true;
    FillReference(kGate, on);
    m_bBusy = false;
}

void CTrendBufPpgSmpl::OnStopWhenFull() {
    if (m_pBuffer && !m_bBusy)
        m_pBuffer->SetFlag(TRENDBUF_STOP_WHEN_FULL, IsDlgButtonChecked(IDC_TBS_STOP_WHEN_FULL) == BST_CHECKED);
}

// Only clearing on a variable needs a reference, so every other mode blanks the controls of the
// clear reference.
void CTrendBufPpgSmpl::OnClearMode(int mode) {
    if (!m_pBuffer || m_bBusy) return;
    m_pBuffer->SetClearMode(mode);
    m_bBusy = true;
    FillReference(kClear, mode == TRENDBUF_CLEAR_ON_VARIABLE);
    m_bBusy = false;
}

void CTrendBufPpgSmpl::ToolTipOf(const Reference& reference, NMHDR* header, LRESULT* result) {
    if (result) *result = 0;
    // The radio button is asked and not the buffer's flag: an unused reference has neither button
    // checked and so gets no tip, even if its flag says controller.
    if (!Exists() || IsDlgButtonChecked(static_cast<int>(reference.plcButton)) != BST_CHECKED) return;
    CString text;
    GetDlgItemText(static_cast<int>(reference.edit), text);
    fields::FillTooltip(header, text);
}

// Does for one reference what the General page's ApplyPage does for the sampled name. If the
// variable is not in use, the combo is not read: a stored name is released from the counts but
// stays in the buffer. ApplyPage has checked the buffer and the variable list, both of which are
// used here without a test.
BOOL CTrendBufPpgSmpl::ApplyReference(const Reference& reference, bool used) {
    CInternalVarList& counts = *m_context.dialogVariables;
    const std::string stored = m_pBuffer->GetVariableName(reference.nameSlot);
    if (!used) {
        if (!stored.empty()) counts.ReleaseReference(stored);
        return TRUE;
    }
    const std::string name = ComboText(this, static_cast<int>(reference.combo));
    BOOL counted = TRUE;
    if (name.empty()) {
        if (!stored.empty()) counts.ReleaseReference(stored);
    } else if (!stored.empty()) {
        counts.ReplaceReference(stored, name);
    } else {
        // Only a first name can fail to be counted. It is still stored below, and the failure goes
        // back to the caller.
        counted = counts.AddReference(name);
    }
    m_pBuffer->SetVariableName(reference.nameSlot, name);
    return counted;
}

BOOL CTrendBufPpgSmpl::ApplyPage() {
    if (!Exists() || !m_pBuffer || !m_context.dialogVariables) return TRUE;
    const WORD flags = m_pBuffer->GetFlags();
    // A name counts as used only if its mode is active and its reference is not a controller
    // address. With event sampling and TRENDBUF_EVENT_IS_PLC set, for example, the event name is
    // released.
    const bool eventUsed = m_pBuffer->GetSamplingMode() == TRENDBUF_MODE_EVENT && !(flags & TRENDBUF_EVENT_IS_PLC);
    const bool gateUsed = (flags & TRENDBUF_STOP_GATED) && !(flags & TRENDBUF_STOP_IS_PLC);
    const bool clearUsed =
        (flags & TRENDBUF_CLEAR_MASK) == TRENDBUF_CLEAR_ON_VARIABLE && !(flags & TRENDBUF_CLEAR_IS_PLC);
    BOOL applied = ApplyReference(kEvent, eventUsed);
    // The call stands before applied so that it runs even after an earlier failure. The other way
    // round, && would skip it, and the remaining references would be neither stored nor counted.
    applied = ApplyReference(kGate, gateUsed) && applied;
    applied = ApplyReference(kClear, clearUsed) && applied;
    return applied;
}

// ---- the sheet ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTrendBufPps, CPropertySheetExt)

CTrendBufPps::CTrendBufPps(CTrendBufPpgGen* general, CTrendBufPpgSmpl* sampling)
    : CPropertySheetExt(""), m_pSampling(sampling), m_pGeneral(general) {
    // The sheet works on the caller's page objects through plain pointers, so both must exist for
    // as long as it uses them. The order of the calls is the order of the tabs.
    AddPage(general);
    AddPage(sampling);
}

// Both pages must work on the same buffer, so it is changed here for the two together. Null
// disables both.
void CTrendBufPps::SetTrendBuffer(CTrendBufferData* buffer) {
    m_pGeneral->SetTrendBuffer(buffer);
    m_pSampling->SetTrendBuffer(buffer);
}

void CTrendBufPps::EnablePages(BOOL enable) {
    m_pGeneral->EnablePage(enable);
    m_pSampling->EnablePage(enable);
}

// The General page goes first. If it returns FALSE, the Sampling page is not applied and the
// result is FALSE.
BOOL CTrendBufPps::ApplyPages() { return m_pGeneral->ApplyPage() && m_pSampling->ApplyPage(); }
