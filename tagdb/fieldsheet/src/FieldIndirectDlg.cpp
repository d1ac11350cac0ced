/*
 * Runs the modal editor of an indirect field: a selector record whose range of values picks one of
 * a list of entry records. On opening it copies the selector and its list into blocks of its own
 * and shows them as a tree; the record selected there is attached to the one property sheet the
 * dialog hosts. Min and Count are no state of their own: an edit changes the selector's minimum
 * and maximum, and SyncRange then resizes the list and refreshes both boxes. The entry blocks,
 * their registered tag names and their tree items are parallel lists and must grow and shrink
 * together. OK writes the copies back into the caller's record, while Cancel attaches that record
 * again and frees the entries.
 */
#include "fieldsheet/FieldIndirectDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FieldSheetModule.h"
#include "fieldsheet/FieldNetNodePpg.h"
#include "fieldsheet/PavMsg.h"
#include "fieldsheet/TagDriverPpg.h"
#include "mec/MECPlcDriver.h"
#include "fieldsheet/resource.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

IMPLEMENT_DYNAMIC(CFieldIndirectDlg, CDialog)

namespace {

// Also the stride of an extra-record list, whose records lie one after another in a single heap
// block.
constexpr std::size_t kRecordSize = sizeof(tagFIELDREC);
constexpr BYTE kEntryShownAsIndex = 0x01;
constexpr BYTE kEntryOfIndirect = 0x02;
constexpr DWORD kSelectorOptionFlag = 1u << 21;
constexpr DWORD kRemoteNodeFlag = 1u << 23;
// Page types the dialog switches: 0, 4, 7 and 8 are the caller's pages.
constexpr unsigned long kCallerPage0 = 0, kCallerPage4 = 4, kCallerPage7 = 7, kCallerPage8 = 8;
// The tree bitmap is a strip cut into images of this width; imageOf returns positions in it.
constexpr int kImageWidth = 20;
constexpr COLORREF kMaskWhite = 0xFFFFFF;
constexpr int kLayoutMargin = 15;
constexpr int kAddressTextSize = 255;
// The context's changed flag.
constexpr std::size_t kContextChanged = 164;
constexpr int kSpinMaximum = 255;

// Null when the handle does not resolve to a whole record, so a result is checked before use
// wherever the block may be missing.
tagFIELDREC* recordOf(HGLOBAL block) { return win32::resolveAs<tagFIELDREC>(block); }

// GHND gives zeroed, movable memory: a new record starts without an extra list, and its handle
// must go through recordOf to get a pointer.
HGLOBAL newRecordBlock() { return GlobalAlloc(GHND, kRecordSize); }

// The extra records a record names, as far as its block really holds them.
std::span<BYTE> extraBytes(const tagFIELDREC& record) {
    if (record.extraCount == 0 || record.extraRecords == 0) return {};
    // The whole list is asked for at once: an extraCount of 3 needs three record sizes behind the
    // address. Callers take an empty span as no list.
    return win32::resolve(record.extraRecords, std::size_t{record.extraCount} * kRecordSize);
}

// The selector's images are 1 to 3; image 0 is left to the entries, see insertEntryItem.
int imageOf(const tagFIELDREC& selector) {
    switch (selector.display.displayType) {
    case 1: return 3;
    case 3:
    case 4: return 2;
    default: return 1;
    }
}

void setItemText(HWND tree, HTREEITEM item, const CString& text) {
    TVITEM tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = const_cast<LPSTR>(text.GetString());
    ::SendMessage(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&tv));
}

// Gives 0 for the selector and index + 1 for an entry. The structure starts zeroed, so a failed
// read also comes back as the selector.
LPARAM itemValue(HWND tree, HTREEITEM item) {
    TVITEM tv{};
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    ::SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&tv));
    return tv.lParam;
}

// Reads leading digits and ignores what follows: "12ab" gives 12. Without any digits it returns
// false and leaves 0 in value, which onCountLeft relies on for an empty box.
bool readNumber(HWND dialog, int id, long long& value) {
    char text[32] = {};
    ::GetDlgItemText(dialog, id, text, sizeof text);
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end != text;
}

}  // namespace

CFieldIndirectDlg::CFieldIndirectDlg(_tagDEFIELD* context, MECPlcDriver* driver, CFieldPropertySheet* sheet,
                                     CWnd* parent, FieldRecordFollower* refField)
    : CDialog(IDD_FIELD_INDIRECT, parent), m_pContext(context), m_pDriver(driver), m_pSheet(sheet), m_pRefField(refField) {}

CFieldIndirectDlg::~CFieldIndirectDlg() {
    freeEntries();
    if (m_workingSelector != 0) {
        // The working copy owns its own copy of the extra list. After a successful OK that pointer
        // is already 0, so the list is not freed twice.
        if (tagFIELDREC* working = recordOf(m_workingSelector)) win32::heapFree(working->extraRecords);
        GlobalFree(m_workingSelector);
    }
    if (m_hImages != nullptr) ImageList_Destroy(m_hImages);
    for (auto& [code, driver] : m_drivers) driver->FreeDrivers();
}

// An index out of range gives null, so callers may pass one they have not checked.
tagFIELDREC* CFieldIndirectDlg::GetEntry(int index) const {
    return index >= 0 && index < GetEntryCount() ? recordOf(m_entries[static_cast<std::size_t>(index)]) : nullptr;
}

tagFIELDREC* CFieldIndirectDlg::GetWorkingSelector() const { return recordOf(m_workingSelector); }

// Deep copy: the target gets a heap block of its own for the extra records. A list the target
// already holds is not freed, so it should come in without one.
void CFieldIndirectDlg::CopyRecord(tagFIELDREC& target, const tagFIELDREC& source) {
    const std::span<BYTE> extras = extraBytes(source);
    std::memcpy(&target, &source, kRecordSize);
    // The plain copy above also took over the source's list pointer. It is cleared before
    // allocating, so a failed allocation leaves a record without a list and not two records
    // sharing one.
    target.extraCount = 0;
    target.extraRecords = 0;
    if (extras.empty()) return;
    const VADDR copy = win32::heapAlloc(extras.size());
    const std::span<BYTE> bytes = win32::resolve(copy, extras.size());
    if (bytes.empty()) return;
    std::memcpy(bytes.data(), extras.data(), extras.size());
    target.extraRecords = copy;
    target.extraCount = source.extraCount;
}

// Loads one driver per protocol code and keeps it in m_drivers, which owns it. A failed load is
// remembered as null and not tried again while the dialog exists, so callers must test the result.
MECPlcDriver* CFieldIndirectDlg::driverFor(WORD protocolCode) {
    auto found = m_drivers.find(protocolCode);
    if (found == m_drivers.end()) {
        auto driver = std::make_unique<MECPlcDriver>();
        if (!m_pSheet->Services().LoadDriverForProtocol(*driver, protocolCode) || !driver->IsValid()) driver.reset();
        found = m_drivers.emplace(protocolCode, std::move(driver)).first;
    }
    return found->second.get();
}

void CFieldIndirectDlg::defaultLimits(tagFIELDREC& record) {
    DWORD maximum = 0, minimum = 0;
    const BYTE format = record.display.displayType;
    // Only display types 0, 3 and 4 take limits from the driver of the record's own protocol.
    // Other types, and records whose driver cannot be had, end up with 0 and 0.
    if (format == 0 || format == 3 || format == 4)
        if (MECPlcDriver* driver = driverFor(record.address.record.protocolCode))
            driver->ValidateMaxMin(&record.display, &maximum, &minimum, &record.address, 1, 1);
    record.display.maximum = maximum;
    record.display.minimum = minimum;
}

// Builds a new entry from a selector: same address and display settings, but limits of its own,
// since the selector's limits are the index range and not a range for the entry's value. Returns 0
// without memory; the caller owns the block.
HGLOBAL CFieldIndirectDlg::makeEntry(const tagFIELDREC& selector) {
    const HGLOBAL block = newRecordBlock();
    tagFIELDREC* entry = recordOf(block);
    if (entry == nullptr) return 0;
    std::memcpy(entry, &selector, kRecordSize);
    defaultLimits(*entry);
    entry->indexFlags = static_cast<BYTE>((entry->indexFlags & ~kEntryShownAsIndex) | kEntryOfIndirect);
    // The copied pointer still names the selector's list, which the entry must not carry along.
    entry->extraCount = 0;
    entry->extraRecords = 0;
    // Tag numbers start at 1, so 0 means no tag and the entry is titled by its address.
    entry->address.record.tagListIndex = 0;
    return block;
}

// The first index value, read as signed: a stored 0xFFFFFFFE gives -2. Entry i is shown as
// minimum() + i.
int CFieldIndirectDlg::minimum() const {
    const tagFIELDREC* working = GetWorkingSelector();
    return working != nullptr ? static_cast<int>(static_cast<LONG>(working->display.minimum)) : 0;
}

// Destroys the sheet's window once the modal loop is over, but not the sheet object. OK becomes 1
// and Cancel 0; other end codes, such as the delete code from OnCommand, reach the caller
// unchanged.
INT_PTR CFieldIndirectDlg::DoModal() {
    const INT_PTR result = CDialog::DoModal();
    if (m_pSheet != nullptr && m_pSheet->m_hWnd != nullptr) m_pSheet->DestroyWindow();
    if (result == IDOK) return 1;
    if (result == IDCANCEL) return 0;
    return result;
}

// Fits the dialog to the real height of the sheet, so the sheet window must exist first. With a
// frame of 400 and a sheet of 350 the amount is 65: frame, tree and dialog become 65 shorter and
// the lower controls move up by 65. A negative amount enlarges the dialog in the same way.
void CFieldIndirectDlg::fitLayout() {
    CRect frame, sheet;
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_INDIRECT_FRAME), &frame);
    m_pSheet->GetWindowRect(&sheet);
    const int amount = frame.Height() - sheet.Height() + kLayoutMargin;
    if (amount == 0) return;
    for (int id : {IDC_INDIRECT_FRAME, IDC_INDIRECT_TREE}) {
        HWND control = ::GetDlgItem(m_hWnd, id);
        CRect rect;
        ::GetWindowRect(control, &rect);
        ::SetWindowPos(control, nullptr, 0, 0, rect.Width(), std::max(0, rect.Height() - amount), SWP_NOMOVE | SWP_NOZORDER);
    }
    for (int id : {IDOK, IDCANCEL, IDC_INDIRECT_HELP, IDC_INDIRECT_MIN_LABEL, IDC_INDIRECT_MIN, IDC_INDIRECT_COUNT_LABEL,
                   IDC_INDIRECT_COUNT, IDC_INDIRECT_SPIN}) {
        HWND control = ::GetDlgItem(m_hWnd, id);
        CRect rect;
        ::GetWindowRect(control, &rect);
        // GetWindowRect gives screen coordinates, while a child window is positioned in its
        // parent's client coordinates.
        ScreenToClient(&rect);
        ::SetWindowPos(control, nullptr, rect.left, rect.top - amount, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - amount, SWP_NOMOVE | SWP_NOZORDER);
}

BOOL CFieldIndirectDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Holds back onMinChanged, onCountLeft and ShowEntry while the controls are being filled;
    // setting texts and the tree selection raises the same notices as the user does.
    m_bInitialising = true;
    CRect place;
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_INDIRECT_SHEET), &place);
    ScreenToClient(&place);
    if (m_pSheet == nullptr || m_pContext == nullptr || !m_pSheet->Create(this, WS_CHILD | WS_VISIBLE, WS_EX_CONTROLPARENT)) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_pSheet->SetWindowPos(nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_INDIRECT_HELP), SW_SHOW);
    fitLayout();

    // Remembers the caller's record. It serves as the pattern for added entries and is what OnOK
    // writes to.
    m_initialSelector = m_pContext->field;
    const tagFIELDREC* initial = win32::resolveAs<tagFIELDREC>(m_initialSelector);
    m_workingSelector = newRecordBlock();
    tagFIELDREC* working = GetWorkingSelector();
    if (initial == nullptr || working == nullptr) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    CopyRecord(*working, *initial);

    const std::span<BYTE> extras = extraBytes(*working);
    // Each record of the list moves into a block of its own, so entries can be attached, added and
    // removed one by one. A remainder shorter than a record is left out.
    for (std::size_t offset = 0; offset + kRecordSize <= extras.size(); offset += kRecordSize) {
        const HGLOBAL block = newRecordBlock();
        if (tagFIELDREC* entry = recordOf(block)) {
            std::memcpy(entry, extras.data() + offset, kRecordSize);
            m_entries.push_back(block);
        }
    }
    // A selector that brings no list starts with one entry derived from itself.
    if (m_entries.empty())
        if (const HGLOBAL block = makeEntry(*working)) m_entries.push_back(block);
    m_entryTagNames.assign(m_entries.size(), CString());

    m_hImages = ImageList_LoadBitmap(AfxFindResourceHandle(MAKEINTRESOURCE(IDB_FIELD_INDIRECT_TREE), RT_BITMAP),
                                     MAKEINTRESOURCE(IDB_FIELD_INDIRECT_TREE), kImageWidth, 0, kMaskWhite);
    ::SendMessage(GetTree(), TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(m_hImages));
    BuildTree();

    m_pSheet->AttachRecord(working);
    // Starting values for the comparison in ShowEntry, which updates the node page only when the
    // controller differs from the last one shown.
    m_wLastProtocol = working->address.record.protocolCode;
    m_wLastNode = working->address.record.nodeKey;
    SetDlgItemText(IDC_INDIRECT_MIN, "0");
    SetDlgItemText(IDC_INDIRECT_COUNT, "0");
    ::SendDlgItemMessage(m_hWnd, IDC_INDIRECT_SPIN, UDM_SETRANGE, 0, MAKELPARAM(kSpinMaximum, 1));
    // Needs the tree, because added entries are inserted below the selector item. With a range of
    // 0 to 3 and one stored entry, three more are made here.
    SyncRange();
    ::SendMessage(GetTree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(m_hSelectorItem));
    ::SendMessage(GetTree(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(m_hSelectorItem));
    // The selection notice above already passed through OnNotify, but ShowEntry returned at once
    // during initialising; pages are therefore set by hand on the next line.
    m_hSelectedItem = m_hSelectorItem;
    setPages(true);
    m_bInitialising = false;
    return TRUE;
}

// The selector and the entries offer different pages. Selecting an entry does not touch the node
// page, which keeps the state it had.
void CFieldIndirectDlg::setPages(bool selector) {
    if (selector) {
        m_pSheet->EnablePage(kCallerPage0, TRUE);
        m_pSheet->EnablePage(fieldsheet::kNetNodePage, TRUE);
    } else {
        m_pSheet->EnablePage(kCallerPage0, FALSE);
    }
    for (unsigned long type : {kCallerPage4, kCallerPage7, kCallerPage8}) m_pSheet->EnablePage(type, selector ? FALSE : TRUE);
}

// With retitle the name comes live from the tag page, so it is right only for the record now
// attached to the sheet. Without it the name comes from the record's stored tag number, which
// works for any record. Where there is no name, the driver's address text is used.
CString CFieldIndirectDlg::FormatSelectorText(tagFIELDREC& record, bool retitle) {
    fieldsheet::FieldSheetServices& services = m_pSheet->Services();
    char text[kAddressTextSize] = {};
    if (MECPlcDriver* driver = driverFor(record.address.record.protocolCode))
        driver->GetLogicalAddress(text, &m_pContext->nodeSetup, &record.address);
    // The driver writes into a bare buffer, so the end is set here whatever it wrote.
    text[kAddressTextSize - 1] = '\0';
    CString shown(text);
    if (!services.UsesTagDictionaries()) return shown;
    auto* tagPage = dynamic_cast<CTagDriverPpg*>(m_pSheet->GetControllerPage());
    if (!retitle || tagPage == nullptr) {
        const CString name = services.GetTagListName(record.address.record.tagListIndex);
        return name.IsEmpty() ? shown : name;
    }
    if (tagPage->TagsEnabled() && !tagPage->GetTagName().IsEmpty()) return tagPage->GetTagName();
    return shown;
}

// With retitle this does more than format: it also brings the entry's tag number in line with the
// tag page. It must therefore be called that way only for the attached entry.
CString CFieldIndirectDlg::FormatEntryText(int index, bool retitle) {
    tagFIELDREC* entry = GetEntry(index);
    if (entry == nullptr) return CString();
    CString name = FormatSelectorText(*entry, retitle);
    auto* tagPage = dynamic_cast<CTagDriverPpg*>(m_pSheet->GetControllerPage());
    if (retitle && tagPage != nullptr && m_pSheet->Services().UsesTagDictionaries()) {
        CString& registered = m_entryTagNames[static_cast<std::size_t>(index)];
        if (tagPage->TagsEnabled() && !tagPage->GetTagName().IsEmpty()) {
            // A name is registered once per entry.
            if (registered != tagPage->GetTagName()) {
                registered = tagPage->GetTagName();
                entry->address.record.tagListIndex = static_cast<WORD>(m_pSheet->Services().FindOrAddTag(
                    registered, entry->address.record.protocolCode, entry->address.record.nodeKey, entry->address));
            }
        } else {
            // The page now binds by address: the old tag number must go, or the next plain
            // retitling would show the former tag again.
            entry->address.record.tagListIndex = 0;
            registered = CString();
        }
    }
    char text[300] = {};
    // With a minimum of 5, the entry at index 2 reads "7:" followed by its name. Text beyond the
    // buffer is cut off.
    std::snprintf(text, sizeof text, "%d:   %s", minimum() + index, name.GetString());
    return CString(text);
}

HTREEITEM CFieldIndirectDlg::insertEntryItem(int index) {
    const CString text = FormatEntryText(index, false);
    TVINSERTSTRUCT insert{};
    insert.hParent = m_hSelectorItem;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<LPSTR>(text.GetString());
    insert.item.iImage = insert.item.iSelectedImage = 0;
    // Shifted by one because 0 marks the selector item.
    insert.item.lParam = index + 1;
    return reinterpret_cast<HTREEITEM>(::SendMessage(GetTree(), TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
}

// The selector item goes in first, since the entries hang below its handle. Entries are appended
// in index order, which keeps m_entryItems parallel to m_entries.
void CFieldIndirectDlg::BuildTree() {
    tagFIELDREC* working = GetWorkingSelector();
    char text[300] = {};
    std::snprintf(text, sizeof text, "Selector: %s", FormatSelectorText(*working, false).GetString());
    TVINSERTSTRUCT insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = text;
    insert.item.iImage = insert.item.iSelectedImage = imageOf(*working);
    insert.item.lParam = 0;
    m_hSelectorItem =
        reinterpret_cast<HTREEITEM>(::SendMessage(GetTree(), TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
    m_entryItems.clear();
    for (int i = 0; i < GetEntryCount(); ++i) m_entryItems.push_back(insertEntryItem(i));
}

// Brings the selector's limits into a range the list can follow: first through the driver, then by
// the entry limit. The result is stored in the working copy, where entryCountWanted and minimum()
// read it.
void CFieldIndirectDlg::ValidateRange() {
    tagFIELDREC* working = GetWorkingSelector();
    DWORD maximum = working->display.maximum;
    DWORD minimum = working->display.minimum;
    if (m_pDriver != nullptr) m_pDriver->ValidateMaxMin(&working->display, &maximum, &minimum, &working->address, 0, 1);
    const bool isSigned = (working->display.flags & kDispSigned) != 0;
    // Worked out in 64 bits so that the widest ranges do not wrap. The sign flag matters:
    // 0xFFFFFFFE to 1 is a span of 3 when signed, but negative when unsigned. A minimum of 10 with
    // a maximum of 5 becomes 10 to 10.
    const long long span = isSigned ? static_cast<long long>(static_cast<LONG>(maximum)) - static_cast<LONG>(minimum)
                                    : static_cast<long long>(maximum) - minimum;
    // A range below its minimum counts as one entry.
    if (span < 0) maximum = minimum;
    else if (span > fieldsheet::kMaxIndirectEntries - 1) maximum = minimum + (fieldsheet::kMaxIndirectEntries - 1);
    working->display.maximum = maximum;
    working->display.minimum = minimum;
}

int CFieldIndirectDlg::entryCountWanted() const {
    const tagFIELDREC* working = GetWorkingSelector();
    const bool isSigned = (working->display.flags & kDispSigned) != 0;
    const long long span = isSigned ? static_cast<long long>(static_cast<LONG>(working->display.maximum)) -
                                          static_cast<LONG>(working->display.minimum)
                                    : static_cast<long long>(working->display.maximum) - working->display.minimum;
    // Both limits count, hence the added one: 10 to 13 needs four entries. The clamp keeps at
    // least one entry and no more than the limit.
    return static_cast<int>(std::clamp<long long>(span + 1, 1, fieldsheet::kMaxIndirectEntries));
}

// Removes and adds only at the end, so the index stored in each remaining tree item stays right.
// What was entered in a removed entry is lost; raising the count again makes new entries from the
// caller's selector.
void CFieldIndirectDlg::ResizeEntries(int count) {
    while (GetEntryCount() > count) {
        ::SendMessage(GetTree(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(m_entryItems.back()));
        // The tree item goes before its block, so a selection change caused by the deletion still
        // finds the record.
        m_entryItems.pop_back();
        GlobalFree(m_entries.back());
        m_entries.pop_back();
        m_entryTagNames.pop_back();
    }
    const tagFIELDREC* initial = win32::resolveAs<tagFIELDREC>(m_initialSelector);
    while (GetEntryCount() < count && initial != nullptr) {
        const HGLOBAL block = makeEntry(*initial);
        // Out of memory leaves a shorter list; SyncRange then shows the count really reached.
        if (block == 0) break;
        m_entries.push_back(block);
        m_entryTagNames.emplace_back();
        // The block must already be in the list, because the item's text is read from it by index.
        m_entryItems.push_back(insertEntryItem(GetEntryCount() - 1));
    }
}

// The one path by which a changed range takes effect: validate, resize, then show. Call it after
// every change to the working selector's minimum or maximum.
void CFieldIndirectDlg::SyncRange() {
    ValidateRange();
    const int wanted = entryCountWanted();
    if (wanted != GetEntryCount()) ResizeEntries(wanted);
    long long shown = 0;
    // OnInitDialog calls this with the flag already set, so the former value is restored and not
    // simply cleared.
    const bool wasInitialising = m_bInitialising;
    m_bInitialising = true;
    // Compares numbers and not text: a box reading "05" for 5 is left alone, so the caret does not
    // jump while the user types.
    if (!readNumber(m_hWnd, IDC_INDIRECT_MIN, shown) || shown != minimum())
        SetDlgItemText(IDC_INDIRECT_MIN, std::to_string(minimum()).c_str());
    if (!readNumber(m_hWnd, IDC_INDIRECT_COUNT, shown) || shown != GetEntryCount())
        SetDlgItemText(IDC_INDIRECT_COUNT, std::to_string(GetEntryCount()).c_str());
    m_bInitialising = wasInitialising;
}

// Uses the stored tag numbers, since the tag page can speak only for the one attached record.
void CFieldIndirectDlg::retitleEntries() {
    for (int i = 0; i < GetEntryCount() && i < static_cast<int>(m_entryItems.size()); ++i)
        setItemText(GetTree(), m_entryItems[static_cast<std::size_t>(i)], FormatEntryText(i, false));
}

void CFieldIndirectDlg::retitleSelected() {
    if (m_hSelectedItem == nullptr) return;
    const LPARAM value = itemValue(GetTree(), m_hSelectedItem);
    if (value == 0) {
        char text[300] = {};
        std::snprintf(text, sizeof text, "Selector: %s", FormatSelectorText(*GetWorkingSelector(), true).GetString());
        setItemText(GetTree(), m_hSelectedItem, CString(text));
    } else if (value - 1 < GetEntryCount()) {
        setItemText(GetTree(), m_hSelectedItem, FormatEntryText(static_cast<int>(value - 1), true));
    }
}

// Runs on each keystroke in Min and shifts the range without changing its length: 0 to 3 with a
// new minimum of 10 becomes 10 to 13. Text without a number yet, such as a lone minus sign, is
// ignored.
void CFieldIndirectDlg::onMinChanged() {
    long long value = 0;
    if (m_bInitialising || !readNumber(m_hWnd, IDC_INDIRECT_MIN, value) || value == minimum()) return;
    tagFIELDREC* working = GetWorkingSelector();
    const int count = GetEntryCount();
    working->display.minimum = static_cast<DWORD>(value);
    working->display.maximum = static_cast<DWORD>(value + count - 1);
    SyncRange();
    retitleEntries();
}

// Turns the count into a new maximum: a minimum of 5 and a count of 4 give 8. An empty box, zero
// or a negative number counts as 1.
void CFieldIndirectDlg::onCountLeft() {
    long long value = 0;
    if (m_bInitialising) return;
    readNumber(m_hWnd, IDC_INDIRECT_COUNT, value);
    if (value <= 0) {
        SetDlgItemText(IDC_INDIRECT_COUNT, "1");
        value = 1;
    }
    if (value != GetEntryCount()) {
        tagFIELDREC* working = GetWorkingSelector();
        // A huge number is cut before the sum is narrowed to 32 bits. Twice the limit is still too
        // much, so ValidateRange makes the final cut.
        working->display.maximum = static_cast<DWORD>(static_cast<long long>(minimum()) +
                                                      std::min<long long>(value, fieldsheet::kMaxIndirectEntries * 2) - 1);
    }
    SyncRange();
}

// Switches the sheet to the record of a tree item: 0 for the selector, otherwise entry index + 1.
// A value beyond the list falls back to the selector.
void CFieldIndirectDlg::ShowEntry(LPARAM value) {
    if (m_bInitialising) return;
    // Attaching a record can make pages report changes; the flag keeps OnNotify from retitling the
    // item on their account.
    m_bSelecting = true;
    // An open node page applies its choice while the previous record is still attached; after
    // AttachRecord it would go to the wrong one.
    if (auto* nodePage = dynamic_cast<CFieldNetNodePpg*>(m_pSheet->GetActivePage())) nodePage->ApplyNode();
    tagFIELDREC* record = nullptr;
    if (value > 0 && value - 1 < GetEntryCount()) {
        record = GetEntry(static_cast<int>(value - 1));
        m_pSheet->AttachRecord(record);
        setPages(false);
    } else {
        record = GetWorkingSelector();
        m_pSheet->AttachRecord(record);
        setPages(true);
        if (CPropertyPage* active = m_pSheet->GetActivePage()) {
            auto* page = dynamic_cast<CPropertyPageExt*>(active);
            // The page left open by an entry may just have been disabled for the selector, so the
            // sheet moves to the controller page.
            if (page != nullptr && !m_pSheet->IsPageEnabled(page->GetPageType()))
                m_pSheet->ActivatePage(fieldsheet::kControllerPage);
        }
    }
    if (m_pRefField != nullptr) m_pRefField->SetFieldRecord(record);
    const tagFIELDREC* working = GetWorkingSelector();
    m_pContext->kindFlags &= ~kSelectorOptionFlag;
    // This flag follows the selector's access bit even while an entry is shown.
    if ((working->display.access & 1) != 0) m_pContext->kindFlags |= kSelectorOptionFlag;
    fieldsheet::FieldSheetServices& services = m_pSheet->Services();
    // Without network nodes or a driver for the record's protocol, the remote flag keeps its
    // former value.
    if (services.HasNetworkNodes() && driverFor(record->address.record.protocolCode) != nullptr) {
        m_pContext->kindFlags &= ~kRemoteNodeFlag;
        if (services.IsRemoteFieldNode(*m_pContext)) m_pContext->kindFlags |= kRemoteNodeFlag;
    }
    if (record->address.record.protocolCode != m_wLastProtocol || record->address.record.nodeKey != m_wLastNode) {
        m_wLastProtocol = record->address.record.protocolCode;
        m_wLastNode = record->address.record.nodeKey;
        auto* nodePage = dynamic_cast<CFieldNetNodePpg*>(m_pSheet->FindPage(fieldsheet::kNetNodePage));
        if (nodePage != nullptr && nodePage->m_hWnd != nullptr && m_pSheet->IsPageEnabled(fieldsheet::kNetNodePage)) {
            nodePage->SelectFieldNode();
            nodePage->ApplyNode();
        }
    }
    // Comes after the context flags and the node have been brought up to date for the new record.
    m_pSheet->ReattachDriverDialog();
    ::SendMessage(m_hWnd, DM_SETDEFID, IDOK, 0);
    m_bSelecting = false;
}

BOOL CFieldIndirectDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr) return CDialog::OnNotify(wParam, lParam, result);
    if (header->idFrom == IDC_INDIRECT_TREE && header->code == TVN_SELCHANGED) {
        const auto* change = reinterpret_cast<const NMTREEVIEW*>(lParam);
        m_hSelectedItem = change->itemNew.hItem;
        ShowEntry(itemValue(GetTree(), m_hSelectedItem));
        return TRUE;
    }
    if (header->idFrom == IDC_INDIRECT_SPIN && header->code == UDN_DELTAPOS) {
        const auto* step = reinterpret_cast<const NMUPDOWN*>(lParam);
        // The new count is the number of entries plus the step, not the control's position. A step
        // down from 1 gives 0 and is ignored; the result of 1 stops the control from moving by
        // itself.
        const long long count = static_cast<long long>(GetEntryCount()) + step->iDelta;
        if (count > 0) {
            SetDlgItemText(IDC_INDIRECT_COUNT, std::to_string(count).c_str());
            onCountLeft();
        }
        *result = 1;
        return TRUE;
    }
    if (header->code == fieldsheet::kFieldChanged && !m_bSelecting) {
        const auto* block = reinterpret_cast<const CPavMsg::Block*>(lParam);
        const auto* values = static_cast<const DWORD*>(block->data);
        // Only a first value of 1, a changed address or tag, affects the title.
        if (values != nullptr && values[0] == 1) retitleSelected();
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

BOOL CFieldIndirectDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_INDIRECT_MIN && code == EN_CHANGE) {
        onMinChanged();
        return TRUE;
    }
    // Count waits until the focus leaves. Applied per keystroke, typing 12 over 8 would pass
    // through 1 and throw away seven entries.
    if (id == IDC_INDIRECT_COUNT && code == EN_KILLFOCUS) {
        onCountLeft();
        return TRUE;
    }
    if (id == fieldsheet::kDeleteFieldButton) {
        if (const auto* initial = win32::resolveAs<tagFIELDREC>(m_initialSelector))
            m_pSheet->AttachRecord(const_cast<tagFIELDREC*>(initial));
        if (::MessageBox(m_hWnd, fieldsheet::OwnString(IDS_FIELD_DELETE_QUESTION).GetString(), nullptr,
                         MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
            EndDialog(static_cast<int>(fieldsheet::kDeleteField));
        return TRUE;
    }
    if (id == IDC_INDIRECT_HELP) {
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMANDHELP, 0, 0);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CFieldIndirectDlg::PreTranslateMessage(MSG* message) {
    // Enter moves on as Tab does, so typing Min or Count does not end the
    // dialog.
    if (message->message == WM_KEYDOWN && message->wParam == VK_RETURN) {
        if (HWND next = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE)) ::SetFocus(next);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(message);
}

// An entry copied from the selector's list shares what its record points to
// with that list; only the entry's own block is the dialog's.
void CFieldIndirectDlg::freeEntries() {
    for (HGLOBAL block : m_entries) GlobalFree(block);
    m_entries.clear();
    m_entryTagNames.clear();
    m_entryItems.clear();
}

void CFieldIndirectDlg::OnOK() {
    if (auto* nodePage = dynamic_cast<CFieldNetNodePpg*>(m_pSheet->GetActivePage())) {
        // The node page may refuse to be left; the dialog then stays open and nothing has been
        // written.
        if (!nodePage->OnKillActive()) return;
        m_pSheet->ReattachDriverDialog();
    }
    // The pages are told before the record goes, then the sheet and the follower let go of it,
    // because the entry blocks are freed below.
    m_pSheet->SendToDescendants(fieldsheet::kFieldDetaching, 0, 0);
    m_pSheet->DetachRecord();
    if (m_pRefField != nullptr) m_pRefField->SetFieldRecord(nullptr);

    m_pContext->field = m_initialSelector;
    tagFIELDREC* initial = win32::resolveAs<tagFIELDREC>(m_initialSelector);
    tagFIELDREC* working = GetWorkingSelector();
    if (initial != nullptr && working != nullptr) {
        // The entries replace the selector's list; the list they replace,
        // and the working copy's, are freed here: nothing else owns them.
        const VADDR replaced = initial->extraRecords;
        const std::size_t bytes = m_entries.size() * kRecordSize;
        const VADDR list = win32::heapCalloc(bytes);
        const std::span<BYTE> target = win32::resolve(list, bytes);
        // The new list is allocated before the caller's record is touched, so without memory that
        // record and its old list stay as they were and the changed mark is not set.
        if (!target.empty()) {
            std::memcpy(initial, working, kRecordSize);
            for (std::size_t i = 0; i < m_entries.size(); ++i)
                if (const tagFIELDREC* entry = recordOf(m_entries[i]))
                    std::memcpy(target.data() + i * kRecordSize, entry, kRecordSize);
            // Must follow the copy of the working record, which also brought over the working
            // copy's list pointer and count.
            initial->extraRecords = list;
            initial->extraCount = static_cast<WORD>(m_entries.size());
            if (replaced != list) win32::heapFree(replaced);
            win32::heapFree(working->extraRecords);
            // Cleared because the destructor frees whatever list the working copy still names.
            working->extraRecords = 0;
            working->extraCount = 0;
            reinterpret_cast<BYTE*>(m_pContext)[kContextChanged] = 1;
        }
    }
    freeEntries();
    EndDialog(IDOK);
}

void CFieldIndirectDlg::OnCancel() {
    // Puts the caller's record back on the sheet before the entries are freed, since one of them
    // may be the record attached now.
    if (tagFIELDREC* initial = win32::resolveAs<tagFIELDREC>(m_initialSelector)) m_pSheet->AttachRecord(initial);
    freeEntries();
    EndDialog(IDCANCEL);
}
