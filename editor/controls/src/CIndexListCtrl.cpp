#include "controls/CIndexListCtrl.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "model/services/PanelTextHost.h"
#include "win32/memory.h"
#include "win32ui/clipboard.h"

namespace {

constexpr int kValueColumn = 0;
constexpr int kTextColumn = 1;
constexpr int kMaxCopiedColumns = 16;

// Splits a text at CR LF (a lone LF ends a line too); a last empty line
// after the final break is no line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::size_t cut = end;
        if (cut > start && text[cut - 1] == '\r') --cut;
        lines.push_back(text.substr(start, cut - start));
        start = end + 1;
    }
    return lines;
}

// The clipboard's text, bounded by its block.
std::string ClipboardText(HWND owner) {
    std::string text;
    if (!OpenClipboard(owner)) return text;
    HGLOBAL block = GetClipboardData(CF_TEXT);
    if (!block) block = GetClipboardData(CF_OEMTEXT);
    if (block) {
        if (const auto* chars = static_cast<const char*>(GlobalLock(block))) {
            text.assign(chars, strnlen(chars, GlobalSize(block)));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return text;
}

}  // namespace

CIndexListCtrl::~CIndexListCtrl() {
    if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->DestroyWindow();
}

void CIndexListCtrl::SetupColumns() {
    while (GetColumnWidth(0) > 0 && DeleteColumn(0)) {
    }
    RECT client{};
    GetClientRect(&client);
    InsertColumn(kValueColumn, m_strValueTitle.GetString(), LVCFMT_LEFT, 50);
    InsertColumn(kTextColumn, m_strTextTitle.GetString(), LVCFMT_LEFT, std::max<LONG>(client.right - 50, 50));
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

void CIndexListCtrl::SetTextLimit(int limit) {
    m_nTextLimit = std::max(limit, 0);
    if (HWND edit = GetInPlaceEdit()) ::SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(m_nTextLimit), 0);
}

void CIndexListCtrl::SetIndexRange(int first, int last) {
    m_nFirst = first;
    const int count = std::max(last - first + 1, 0);
    while (GetItemCount() > count) DeleteItem(GetItemCount() - 1);
    while (GetItemCount() < count) {
        const int item = InsertItem(GetItemCount(), "");
        SetItemText(item, kTextColumn, "");
    }
    for (int i = 0; i < count; ++i) {
        CString number;
        number.Format("%d", first + i);
        SetItemText(i, kValueColumn, number.GetString());
    }
    if (GetSafeHwnd()) {
        SendMessage(LVM_SETCOLUMNWIDTH, kValueColumn, LVSCW_AUTOSIZE);
        RECT client{};
        GetClientRect(&client);
        SendMessage(LVM_SETCOLUMNWIDTH, kTextColumn,
                    std::max<LONG>(client.right - GetColumnWidth(kValueColumn), 20));
    }
}

CString CIndexListCtrl::Limited(const CString& text) const {
    return text.GetLength() > m_nTextLimit ? text.Left(m_nTextLimit) : text;
}

void CIndexListCtrl::SetText(int item, const CString& text) { SetItemText(item, kTextColumn, text.GetString()); }

HWND CIndexListCtrl::BeginInPlaceEdit(int item) {
    EndInPlaceEdit(true);
    if (item < 0 || item >= GetItemCount()) return nullptr;
    RECT cell{};
    cell.left = LVIR_BOUNDS;
    SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&cell));
    cell.left += GetColumnWidth(kValueColumn);
    const HWND edit = ::CreateWindowEx(0, "EDIT", GetText(item).GetString(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                                       cell.left, cell.top, std::max<LONG>(cell.right - cell.left, 40),
                                       std::max<LONG>(cell.bottom - cell.top, 14), m_hWnd, nullptr, nullptr, nullptr);
    if (!edit) return nullptr;
    m_pEdit = std::make_unique<CDropEdit>();
    m_pEdit->SubclassWindow(edit);
    m_pEdit->SetKeyTranslation(m_bTranslateKeys);
    ::SendMessage(edit, WM_SETFONT, SendMessage(WM_GETFONT), TRUE);
    ::SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(m_nTextLimit), 0);
    m_nEditItem = item;
    ::SetFocus(edit);
    return edit;
}

void CIndexListCtrl::EndInPlaceEdit(bool commit) {
    const HWND edit = GetInPlaceEdit();
    if (!edit) return;
    std::unique_ptr<CDropEdit> closing = std::move(m_pEdit);
    if (commit && m_nEditItem >= 0 && m_nEditItem < GetItemCount()) {
        char text[1024] = {};
        ::GetWindowText(edit, text, sizeof text);
        SetText(m_nEditItem, Limited(CString(text)));
    }
    m_nEditItem = -1;
    closing->DestroyWindow();
}

int CIndexListCtrl::PasteLines() {
    std::string text = ClipboardText(m_hWnd);
    if (text.empty()) return 0;
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    if (host.KeyboardTranslationOn()) text = host.TranslateKbdText(0, text);
    const std::vector<std::string> lines = SplitLines(text);
    std::vector<int> targets;
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED)) targets.push_back(i);
    if (targets.size() == 1)
        for (int i = targets.front() + 1; i < GetItemCount(); ++i) targets.push_back(i);
    const std::size_t count = std::min(targets.size(), lines.size());
    for (std::size_t i = 0; i < count; ++i) SetText(targets[i], Limited(CString(lines[i].c_str())));
    return static_cast<int>(count);
}

BOOL CopyListCtrlToClipboard(CListCtrl& list) {
    int columns = 1;
    while (columns < kMaxCopiedColumns && list.GetColumnWidth(columns) > 0) ++columns;
    std::string text;
    for (int item = 0; item < list.GetItemCount(); ++item) {
        for (int column = 0; column < columns; ++column) {
            if (column > 0) text += '\t';
            text += list.GetItemText(item, column).GetString();
        }
        text += "\r\n";
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block) return FALSE;
    if (char* bytes = static_cast<char*>(GlobalLock(block))) {
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
    }
    if (!OpenClipboard(list.GetSafeHwnd())) {
        GlobalFree(block);
        return FALSE;
    }
    EmptyClipboard();
    const bool taken = SetClipboardData(CF_TEXT, block) != 0;
    CloseClipboard();
    if (!taken) GlobalFree(block);
    return taken ? TRUE : FALSE;
}

int GetFirstSelectedListItem(CListCtrl& list) { return list.GetNextItem(-1, LVNI_SELECTED); }

void SetListCtrlFont(CListCtrl& list, HFONT font, BOOL redraw) {
    list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
    if (const HWND header = list.GetHeaderCtrlHandle())
        ::SendMessage(header, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

void CIndexListCtrl::InsertCharacters(const std::string& text) {
    if (m_pEdit && m_pEdit->GetSafeHwnd()) {
        m_pEdit->InsertCharacters(text);
        return;
    }
    const int item = GetNextItem(-1, LVNI_SELECTED);
    if (item < 0) return;
    SetText(item, Limited(GetText(item) + CString(text.c_str())));
}
