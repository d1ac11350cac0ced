// The trend buffer configuration dialog and its buffer list.
// The model's headers come before the window layer, whose Qt headers
// define "slots".
#include "model/touch/TrendBufferVector.h"

#include "trends/TrendBufConfigDlg.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "CLightMLStringBasic.h"
#include "TrendsModule.h"
#include "model/pages/PageVector.h"
#include "modelservices/EditorState.h"
#include "modelservices/TouchHost.h"
#include "trends/TrendBufferRules.h"
#include "trends/TrendIds.h"
#include "win32ui/commctrl.h"
#include "win32/module.h"
#include "win32ui/controls.h"

namespace {

constexpr int kNameWidth = 98, kIdWidth = 24, kUsedOnWidth = 52;
constexpr int kImageWidth = 16;
// Pixels of this colour in the image strip turn transparent when ImageList_LoadBitmap builds the
// list.
constexpr COLORREF kImageMask = 0x00FF00;
constexpr DWORD kHelpTopic = 98530;
constexpr UINT kHelpCommand = 15;
// Only its address matters: OnInitDialog passes it on to find the module whose resources hold the
// list's images.
const int kModuleAnchor = 0;

// Empty parts are kept, so positions stay fixed: "a;;b" gives "a", "" and "b". The result has at
// least one part, since an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The sizes are compared first because std::equal would otherwise read past the end of a shorter
// b. The casts keep bytes above 127 from reaching tolower as negative values, which is undefined.
bool SameLetters(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Strips spaces only, not tabs. RenameBuffer uses it to recognise a name made of nothing but
// spaces.
std::string TrimmedRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// What the buffer check's code names: its message, the page and the control.
struct CheckFailure {
    int code;
    UINT message;
    int page;  // 0 General, 1 Sampling
    int control;
};
// Maps each code of Validate to what ShowCheckFailure shows. The page number is the index handed
// to SetActivePage, so it must follow the order of the sheet's pages.
constexpr CheckFailure kCheckFailures[] = {
    {CTrendBufferData::kNoEventReference, IDS_TB_NO_EVENT_REFERENCE, 1, IDC_TBS_EVENT_ADDRESS},
    {CTrendBufferData::kNoStopReference, IDS_TB_NO_STOP_REFERENCE, 1, IDC_TBS_GATE_ADDRESS},
    {CTrendBufferData::kNoStopVariable, IDS_TB_NO_STOP_VARIABLE, 1, IDC_TBS_GATE_COMBO},
    {CTrendBufferData::kNoClearReference, IDS_TB_NO_CLEAR_REFERENCE, 1, IDC_TBS_CLEAR_ADDRESS},
    {CTrendBufferData::kNoClearVariable, IDS_TB_NO_CLEAR_VARIABLE, 1, IDC_TBS_CLEAR_COMBO},
    {CTrendBufferData::kNoSampledReference, IDS_TB_NO_REFERENCE, 0, IDC_TBG_VARIABLE_COMBO},
    {CTrendBufferData::kNoName, IDS_TB_NO_NAME, 0, IDC_TBG_ADDRESS},
    {CTrendBufferData::kNoEventVariable, IDS_TB_NO_EVENT_VARIABLE, 1, IDC_TBS_EVENT_COMBO},
    {CTrendBufferData::kZeroDivisor, IDS_TB_ZERO_A2, 0, IDC_TBG_A2},
    {CTrendBufferData::kBadPeriod, IDS_TB_BAD_PERIOD, 1, IDC_TBS_PERIOD},
};

}  // namespace

// The stored name holds several languages, so it is parsed first and language 0 taken. The result
// is a copy and outlives the local string object.
std::string BufferNameText(const CTrendBufferData& buffer) {
    CLightMLStringBasic name;
    name.PutNormalized(buffer.GetName().c_str());
    return name.GetLanguage(0).GetString();
}

// ---- the list --------------------------------------------------------------------------

CTrendBufferData* CTrendBufferListCtrl::BufferAt(int item) const {
    // GetNextItem gives -1 when nothing is selected, so callers may pass its result straight in
    // and test for null.
    if (item < 0 || item >= GetItemCount()) return nullptr;
    // The item data is the pointer that InsertBufferItem stored. The list control does not own it,
    // so an item has to go before its buffer is deleted.
    return reinterpret_cast<CTrendBufferData*>(GetItemData(item));
}

// Compares the names in the buffers, not the item texts, as column 0 holds no text of its own. A
// rename passes its own item as the exception, so that changing only the letter case is not taken
// for a duplicate.
int CTrendBufferListCtrl::FindName(const std::string& name, int except) const {
    for (int item = 0; item < GetItemCount(); ++item)
        if (item != except)
            if (const CTrendBufferData* buffer = BufferAt(item); buffer && SameLetters(BufferNameText(*buffer), name))
                return item;
    return -1;
}

// Takes the lowest free number: with "New Buffer" and "New Buffer (3)" in the list the result is
// "New Buffer (2)". The buffer to be named must not be in the list yet, or its own name would
// count as taken.
std::string CTrendBufferListCtrl::MakeUniqueBufferName() const {
    const std::string base = trends::OwnString(IDS_TB_NEW_BUFFER).GetString();
    std::string name = base;
    for (int number = 2; FindName(name) >= 0; ++number) name = base + " (" + std::to_string(number) + ")";
    return name;
}

// Supplies the texts and images that InsertBufferItem left to callbacks, so the rows follow the
// buffers without any copy to keep up to date. A request without item data falls back to the
// item's index.
void CTrendBufferListCtrl::OnGetDispInfo(NMLVDISPINFO* info) {
    const CTrendBufferData* buffer = reinterpret_cast<const CTrendBufferData*>(info->item.lParam);
    if (!buffer) buffer = BufferAt(info->item.iItem);
    if (!buffer) return;
    if (info->item.mask & LVIF_TEXT) {
        m_text = info->item.iSubItem == 0 ? BufferNameText(*buffer)
                 : info->item.iSubItem == 1 ? std::to_string(buffer->GetId())
                                            : std::string();
        // Column 2 has a fixed text, so nothing is written for it here.
        if (info->item.iSubItem <= 1 && info->item.pszText && info->item.cchTextMax > 0) {
            // cchTextMax includes the terminating zero: with room for 10 characters at most 9 are
            // copied, and the zero still fits at index 9.
            const std::size_t length = std::min<std::size_t>(m_text.size(), info->item.cchTextMax - 1);
            std::copy_n(m_text.data(), length, info->item.pszText);
            info->item.pszText[length] = '\0';
        }
    }
    // Image 1 marks a buffer whose page number is 0, image 0 any other.
    if (info->item.mask & LVIF_IMAGE) info->item.iImage = buffer->GetPage() == 0 ? 1 : 0;
}

// The list answers its own display and label notifications here. TRUE marks them as handled, so
// they do not go on to the dialog's message map; everything else takes the base class's path.
BOOL CTrendBufferListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == LVN_GETDISPINFO) {
            OnGetDispInfo(reinterpret_cast<NMLVDISPINFO*>(lParam));
            if (result) *result = 0;
            return TRUE;
        }
        if (header->code == LVN_ENDLABELEDIT) {
            const auto* info = reinterpret_cast<const NMLVDISPINFO*>(lParam);
            BOOL keep = FALSE;
            // The text is null when the user cancelled the edit. Then onRename is not called and
            // the result stays FALSE.
            if (info->item.pszText && onRename) keep = onRename(info->item.iItem, info->item.pszText);
            if (result) *result = keep;
            return TRUE;
        }
    }
    return CListCtrl::OnChildNotify(message, wParam, lParam, result);
}

// ---- the dialog --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTrendBufConfigDlg, CDialog)
    ON_COMMAND(ID_TREND_BUF_DELETE, OnDelete)
    ON_COMMAND(ID_TREND_BUF_INSERT, OnInsert)
    ON_BN_CLICKED(IDC_TB_HELP, OnHelp)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_TB_LIST, OnItemChanged)
    ON_NOTIFY(NM_CLICK, IDC_TB_LIST, OnListClick)
    ON_NOTIFY(kTrendBufferChanged, IDC_TBG_ALL_PAGES, OnBindingChanged)
    ON_NOTIFY(kTrendBufferChanged, IDC_TBG_ADDRESS, OnSampledValueChanged)
    ON_WM_CLOSE()
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CTrendBufConfigDlg::CTrendBufConfigDlg(CWnd* parent)
    : CDialog(IDD_TREND_BUF_CONFIG, parent), m_pDocumentVariables(model::CurrentTouchHost().GetInternalVarList()) {}

CTrendBufConfigDlg::~CTrendBufConfigDlg() {
    DestroySheet();
    if (m_images) ImageList_Destroy(m_images);
}

// The sheet was built with plain pointers to both pages, so its window and then the sheet itself
// go before them. A second call finds null pointers and does nothing, which lets OnClose and the
// destructor both call it.
void CTrendBufConfigDlg::DestroySheet() {
    if (m_pSheet && m_pSheet->GetSafeHwnd()) m_pSheet->DestroyWindow();
    m_pSheet.reset();
    m_pGeneral.reset();
    m_pSampling.reset();
}

BOOL CTrendBufConfigDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Filling the list and selecting its first row send LVN_ITEMCHANGED. While this flag is set
    // OnItemChanged ignores them, as the sheet does not exist yet.
    m_bBusy = true;
    CreateToolBar();
    m_list.SubclassDlgItem(IDC_TB_LIST, this);
    m_list.SetTrendBufferVector(m_pBuffers);
    m_list.onRename = [this](int item, const std::string& text) { return RenameBuffer(item, text); };
    m_images = ImageList_LoadBitmap(win32::moduleOfAddress(&kModuleAnchor), MAKEINTRESOURCE(IDB_TREND_BUF_IMAGES),
                                    kImageWidth, 0, kImageMask);
    m_list.SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_images));
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // One string resource carries five parts: the three column headings, the page format and the
    // text for an unused buffer. Parts that are missing get the defaults below.
    const std::vector<std::string> columns = Split(trends::OwnString(IDS_TB_COLUMNS).GetString(), ';');
    m_list.InsertColumn(0, columns.size() > 0 ? columns[0].c_str() : "", LVCFMT_LEFT, kNameWidth);
    m_list.InsertColumn(1, columns.size() > 1 ? columns[1].c_str() : "", LVCFMT_CENTER, kIdWidth);
    m_list.InsertColumn(2, columns.size() > 2 ? columns[2].c_str() : "", LVCFMT_CENTER, kUsedOnWidth);
    m_pageFormat = columns.size() > 3 ? columns[3] : "%d";
    m_freeText = columns.size() > 4 ? columns[4] : "";
    // Must come after the page format and the free text are set, because InsertBufferItem builds
    // column 2 from them.
    FillList();

    // Each page keeps its own copy of this context, but the pointers in it lead to shared objects.
    // The dialog's variable list is a member of the dialog, so the pages must be gone before it is
    // destroyed.
    TrendBufferPageContext context;
    context.buffers = m_pBuffers;
    context.documentVariables = m_pDocumentVariables;
    context.dialogVariables = &m_dialogVariables;
    context.pages = model::CurrentTouchHost().GetPages();
    context.currentPage = model::CurrentEditorState().CurrentPageNumber();
    m_pGeneral = std::make_unique<CTrendBufPpgGen>(context);
    m_pSampling = std::make_unique<CTrendBufPpgSmpl>(context);
    m_pSheet = std::make_unique<CTrendBufPps>(m_pGeneral.get(), m_pSampling.get());
    if (m_list.GetItemCount() > 0) {
        // Set by hand, since the busy flag keeps OnItemChanged from doing it. With an empty list
        // the index stays -1 and the sheet gets null.
        m_nCurrent = 0;
        m_pCurrent = m_list.BufferAt(0);
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    m_pSheet->SetTrendBuffer(m_pCurrent);
    if (!m_pSheet->Create(this, WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CONTROLPARENT)) {
        // Without the sheet no buffer can be edited, so the dialog ends as cancelled.
        DestroySheet();
        EndDialog(IDCANCEL);
        return FALSE;
    }
    CRect place;
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_TB_SHEET_PLACE), &place);
    // GetWindowRect gives screen coordinates, while a child window is placed in those of its
    // parent.
    ScreenToClient(&place);
    m_pSheet->SetWindowPos(nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_pSheet->ShowWindow(SW_SHOW);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_TB_SHEET_PLACE), SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_TB_HELP), SW_SHOW);

    // Both limits must be known before the two update calls below, which compare against them. The
    // progress bar takes a signed 32-bit range, hence the cap at INT_MAX.
    m_countLimit = trends::TrendBufferCountLimit();
    m_memoryLimit = trends::TrendMemoryLimit();
    ::SendMessage(::GetDlgItem(m_hWnd, IDC_TB_MEMORY_BAR), PBM_SETRANGE32, 0,
                  static_cast<LPARAM>(std::min<unsigned long long>(m_memoryLimit, INT_MAX)));
    UpdateMemoryUsage();
    UpdateToolButtons();
    m_bBusy = false;
    return TRUE;
}

// A hidden placeholder control in the dialog template gives the tool bar its position and size;
// without it no tool bar is made.
void CTrendBufConfigDlg::CreateToolBar() {
    const HWND placeholder = ::GetDlgItem(m_hWnd, IDC_TB_TOOLBAR_PLACE);
    if (!placeholder) return;
    RECT r{};
    ::GetWindowRect(placeholder, &r);
    ScreenToClient(&r);
    ::ShowWindow(placeholder, SW_HIDE);
    if (!m_toolBar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE, r,
                          this, IDC_TB_TOOLBAR))
        return;
    m_toolBar.LoadToolBar(IDR_TREND_BUF_BAR);
    // The message map has no handler for the two move commands, so their buttons are hidden.
    m_toolBar.HideButton(ID_TREND_BUF_MOVE_UP);
    m_toolBar.HideButton(ID_TREND_BUF_MOVE_DOWN);
}

// Appends one row and returns its index, negative on failure. Name, id and image are asked for on
// every drawing, so a changed buffer needs only a redraw; the "used on" text is worked out once,
// here.
int CTrendBufConfigDlg::InsertBufferItem(CTrendBufferData* buffer) {
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = m_list.GetItemCount();
    item.pszText = LPSTR_TEXTCALLBACK;
    item.iImage = I_IMAGECALLBACK;
    item.lParam = reinterpret_cast<LPARAM>(buffer);
    const int index = m_list.InsertItem(&item);
    if (index < 0) return index;
    LVITEM id{};
    id.iSubItem = 1;
    id.pszText = LPSTR_TEXTCALLBACK;
    m_list.SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&id));
    const CPageVector* pages = model::CurrentTouchHost().GetPages();
    const std::string usedOn = pages ? trends::UsedOnText(*buffer, *pages, m_pageFormat, m_freeText) : m_freeText;
    LVITEM used{};
    used.iSubItem = 2;
    // The list control copies this text during the call, so the local string may end with the
    // function.
    used.pszText = const_cast<LPSTR>(usedOn.c_str());
    m_list.SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&used));
    return index;
}

void CTrendBufConfigDlg::FillList() {
    if (!m_pBuffers) return;
    const CPageVector* pages = model::CurrentTouchHost().GetPages();
    for (CTrendBufferData* buffer : m_pBuffers->Buffers()) {
        // Null entries get no row, so an item's index can differ from the buffer's position in the
        // vector. Go through BufferAt, not through the index.
        if (!buffer) continue;
        if (pages) buffer->TakeNameFromCurves(*pages);
        InsertBufferItem(buffer);
    }
}

void CTrendBufConfigDlg::UpdateMemoryUsage() {
    const unsigned long long used = m_pBuffers ? trends::TotalBufferMemory(*m_pBuffers) : 0;
    // Computed as double so that a total above the limit gives a negative rest instead of wrapping
    // round: a limit of 1024 and 3072 bytes used show 3 KB used and -2 KB free.
    const double free = static_cast<double>(m_memoryLimit) - static_cast<double>(used);
    const std::string status = trends::OwnStringWith(IDS_TB_MEMORY_STATUS, static_cast<double>(used) / 1024, free / 1024);
    SetDlgItemText(IDC_TB_STATUS, status.c_str());
    ::SendMessage(::GetDlgItem(m_hWnd, IDC_TB_MEMORY_BAR), PBM_SETPOS,
                  static_cast<WPARAM>(std::min<unsigned long long>(used, INT_MAX)), 0);
}

// Call it after each change of the current buffer, the number of buffers or m_bLastCheck. A buffer
// that a trend window uses cannot be deleted.
void CTrendBufConfigDlg::UpdateToolButtons() {
    const CPageVector* pages = model::CurrentTouchHost().GetPages();
    const bool used = m_pCurrent && pages && m_pCurrent->FindUsingWindow(*pages, nullptr);
    m_toolBar.SendMessage(TB_ENABLEBUTTON, ID_TREND_BUF_DELETE, m_pCurrent && !used);
    const int count = m_pBuffers ? static_cast<int>(m_pBuffers->Buffers().size()) : 0;
    // Insert is blocked while the current buffer fails its check. With a limit of 20 it is enabled
    // at 19 buffers and disabled at 20; without a limit the number does not matter.
    m_toolBar.SendMessage(TB_ENABLEBUTTON, ID_TREND_BUF_INSERT, m_bLastCheck && (!m_countLimit || count < *m_countLimit));
}

// Changes index, pointer and sheet together, as the other methods expect them to name the same
// buffer. It neither applies nor checks the buffer being left; that has to happen before.
void CTrendBufConfigDlg::MakeCurrent(int item) {
    m_nCurrent = item;
    m_pCurrent = m_list.BufferAt(item);
    if (m_pSheet) m_pSheet->SetTrendBuffer(m_pCurrent);
    UpdateToolButtons();
}

// Moves only the selection in the list, not the current buffer. The earlier flag is restored
// rather than cleared, because OnInsert and OnDelete call this while they are busy themselves.
void CTrendBufConfigDlg::SelectItem(int item) {
    const bool busy = m_bBusy;
    m_bBusy = true;
    if (item >= 0) m_list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_bBusy = busy;
}

// Having no current buffer counts as success, so OK works with an empty list. The memory display
// is refreshed because the pages may just have stored a new size.
BOOL CTrendBufConfigDlg::ApplyCurrentBuffer() {
    if (m_nCurrent < 0 || !m_pCurrent || !m_pSheet) return TRUE;
    if (!m_pSheet->ApplyPages()) return FALSE;
    UpdateMemoryUsage();
    return TRUE;
}

BOOL CTrendBufConfigDlg::CheckCurrentBuffer(bool withMessages) {
    if (!m_pBuffers || m_pBuffers->Buffers().empty() || !m_pCurrent) return TRUE;
    const unsigned long long used = trends::TotalBufferMemory(*m_pBuffers);
    // The total covers all buffers, yet only a current buffer with samples is held responsible, so
    // one with 0 samples can still be left. A total equal to the limit passes; the comparison also
    // keeps the subtraction below from wrapping.
    if (used > m_memoryLimit && m_pCurrent->GetBufferRecord().samples != 0) {
        if (withMessages)
            trends::ShowOwnMessage(this, trends::OwnStringWith(IDS_TB_MEMORY_OVER, static_cast<unsigned long>(used - m_memoryLimit)),
                                   MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    const int code = m_pCurrent->Validate();
    if (code == CTrendBufferData::kValid) return TRUE;
    if (withMessages) ShowCheckFailure(code);
    return FALSE;
}

void CTrendBufConfigDlg::ShowCheckFailure(int code) {
    const auto* failure = std::find_if(std::begin(kCheckFailures), std::end(kCheckFailures),
                                       [code](const CheckFailure& f) { return f.code == code; });
    // A code without a table entry shows nothing, but CheckCurrentBuffer still reports the
    // failure.
    if (failure == std::end(kCheckFailures)) return;
    // This message names the two values just outside the valid range, so it needs numbers filled
    // in; the other texts are used as they are.
    const std::string text = code == CTrendBufferData::kBadPeriod
                                 ? trends::OwnStringWith(IDS_TB_BAD_PERIOD, CTrendBufferData::kLowestPeriod - 1,
                                                         CTrendBufferData::kFirstInvalidPeriod)
                                 : std::string(trends::OwnString(failure->message).GetString());
    trends::ShowOwnMessage(this, text, MB_OK);
    if (!m_pSheet) return;
    // A property page's window is created when the page is first shown, so the page is activated
    // before its control is looked up.
    m_pSheet->SetActivePage(failure->page);
    if (CPropertyPage* page = m_pSheet->GetPage(failure->page))
        if (const HWND control = ::GetDlgItem(page->GetSafeHwnd(), failure->control)) ::SetFocus(control);
}

void CTrendBufConfigDlg::OnInsert() {
    m_bBusy = true;
    // Edits of the buffer being left are stored first; if that fails, no buffer is added and the
    // current one stays.
    if (!ApplyCurrentBuffer() || !m_pBuffers) {
        UpdateToolButtons();
        m_bBusy = false;
        return;
    }
    auto* buffer = new CTrendBufferData;
    buffer->SetId(m_pBuffers->NextFreeId());
    m_pBuffers->Append(buffer);
    // The name is made before the row is inserted, so the search for a free name does not meet the
    // new buffer itself.
    buffer->SetName(m_list.MakeUniqueBufferName());
    const int item = InsertBufferItem(buffer);
    UpdateMemoryUsage();
    // The list must have the focus before EditLabel can open the name for editing.
    m_list.SetFocus();
    SelectItem(item);
    // The busy flag silences OnItemChanged, so the new buffer is made current directly.
    MakeCurrent(item);
    m_list.EditLabel(item);
    m_bBusy = false;
}

void CTrendBufConfigDlg::OnDelete() {
    // While a label is being edited nothing is deleted, as the edit belongs to a row that could
    // vanish.
    if (m_list.GetEditControl() || !m_pBuffers) return;
    m_bBusy = true;
    const int item = m_list.GetNextItem(-1, LVNI_SELECTED);
    CTrendBufferData* buffer = m_list.BufferAt(item);
    const CPageVector* pages = model::CurrentTouchHost().GetPages();
    // Asked again here, because the command does not depend on the button's state alone.
    if (buffer && pages && buffer->FindUsingWindow(*pages, nullptr)) {
        trends::ShowOwnMessage(this, trends::OwnString(IDS_TB_CANNOT_DELETE).GetString(), MB_OK);
    } else if (buffer && m_list.DeleteItem(item)) {
        // The row is already gone at this point. The buffer then leaves the working list and its
        // id is noted, and only after that is it deleted, so neither list keeps a dangling
        // pointer.
        auto& list = m_pBuffers->Buffers();
        list.erase(std::remove(list.begin(), list.end(), buffer), list.end());
        m_deletedIds.push_back(buffer->GetId());
        if (buffer == m_pCurrent) m_pCurrent = nullptr;
        delete buffer;
        UpdateMemoryUsage();
        if (m_list.GetItemCount() == 0) {
            m_nCurrent = -1;
            m_pCurrent = nullptr;
        } else {
            // Selects the row above: deleting item 3 selects item 2, and deleting item 0 selects
            // the row that moved up to 0.
            const int next = std::max(item - 1, 0);
            SelectItem(next);
            m_nCurrent = next;
            m_pCurrent = m_list.BufferAt(next);
        }
        // A failed check belonged to the state before the deletion; left at FALSE it would keep
        // Insert disabled and the selection locked.
        m_bLastCheck = TRUE;
    }
    UpdateToolButtons();
    // The buffer the sheet was given earlier may be deleted by now, so it gets the new one, or
    // null for an empty list.
    if (m_pSheet) m_pSheet->SetTrendBuffer(m_pCurrent);
    m_list.SetFocus();
    m_bBusy = false;
}

BOOL CTrendBufConfigDlg::RenameBuffer(int item, const std::string& text) {
    CTrendBufferData* buffer = m_list.BufferAt(item);
    // Refuses an empty name, one of spaces only, and one that another row already has.
    if (!buffer || TrimmedRight(text).empty() || m_list.FindName(text, item) >= 0) return FALSE;
    const CPageVector* pages = model::CurrentTouchHost().GetPages();
    if (pages && buffer->FindUsingWindow(*pages, nullptr)) {
        char title[256] = {};
        AfxLoadString(AFX_IDS_APP_TITLE, title, sizeof title);
        const int answer = trends::ShowOwnMessage(this, trends::OwnStringWith(IDS_TB_RENAME_USED, title),
                                                  MB_YESNOCANCEL | MB_ICONQUESTION);
        // Yes renames the buffer and the curves that use it, No the buffer alone.
        if (answer == IDYES) {
            buffer->SetName(text);
            buffer->RenameCurves(*pages);
        } else if (answer == IDNO) {
            buffer->SetName(text);
        }
        return TRUE;
    }
    buffer->SetName(text);
    return TRUE;
}

// Leaving a buffer applies and checks it; one that fails keeps the selection.
void CTrendBufConfigDlg::OnItemChanged(NMHDR* header, LRESULT* result) {
    *result = 0;
    // Selections made by the dialog's own code must not start another apply and check.
    if (m_bBusy) return;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if ((change->uChanged & LVIF_STATE) == 0) return;
    const bool deselected = (change->uOldState & LVIS_SELECTED) && !(change->uNewState & LVIS_SELECTED);
    const bool selected = (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED);
    // Changing rows sends two notifications, first for the row left, then for the row chosen. From
    // row 0 to row 2, the first applies and checks buffer 0; if that passes, the second makes 2
    // current. If it fails, row 0 is selected again and the second notification is turned back
    // below.
    if (deselected && change->iItem == m_nCurrent) {
        // A failed apply skips the check, so CheckCurrentBuffer adds no message of its own.
        m_bLastCheck = ApplyCurrentBuffer() && CheckCurrentBuffer(true);
        if (!m_bLastCheck) SelectItem(m_nCurrent);
        m_list.SetFocus();
        UpdateToolButtons();
        return;
    }
    if (!selected || change->iItem == m_nCurrent) return;
    // The buffer left has failed, so the selection returns to it instead of moving on.
    if (!m_bLastCheck && m_pCurrent) {
        SelectItem(m_nCurrent);
        return;
    }
    MakeCurrent(change->iItem);
}

void CTrendBufConfigDlg::OnListClick(NMHDR* header, LRESULT* result) {
    *result = 0;
    const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
    // A click beside the rows reports item -1, which also differs from the current index and so
    // leads to a check. Once MakeCurrent has run for the clicked row, both are equal and nothing
    // is checked.
    if (click->iItem != m_nCurrent && m_pCurrent) m_bLastCheck = CheckCurrentBuffer(true);
}

void CTrendBufConfigDlg::OnBindingChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    // The image depends on the buffer's page and comes by callback, so redrawing this one row is
    // enough.
    if (m_nCurrent >= 0) m_list.SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(m_nCurrent), m_nCurrent);
}

void CTrendBufConfigDlg::OnSampledValueChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    UpdateMemoryUsage();
}

void CTrendBufConfigDlg::OnOK() {
    // The dialog stays open when applying or checking fails; the check has then shown its message.
    if (ApplyCurrentBuffer() && CheckCurrentBuffer(true)) EndDialog(IDOK);
}

void CTrendBufConfigDlg::OnHelp() {
    if (CWnd* main = AfxGetMainWnd()) main->WinHelp(kHelpTopic, kHelpCommand);
}

LRESULT CTrendBufConfigDlg::OnCommandHelp(WPARAM, LPARAM) {
    // The help key shares the button's handler. A nonzero result tells the framework that the
    // request was handled.
    OnHelp();
    return TRUE;
}

void CTrendBufConfigDlg::OnClose() {
    // Closing does not apply the pages' pending edits. The sheet goes while the dialog window
    // still exists, and the destructor's later call then finds nothing to do.
    DestroySheet();
    CDialog::OnCancel();
}
