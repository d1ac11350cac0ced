#include "mec/CPlcListCtl.h"

#include <strings.h>

#include <algorithm>
#include <vector>

#include "MECModule.h"
#include "mec/CPlcInfoList.h"
#include "mec/resource.h"
#include "win32/module.h"

namespace {

constexpr int kColumnCount = 4;
constexpr int kColumnPercent[kColumnCount] = {35, 15, 35, 15};
// Room around a column title in the header.
constexpr int kTitlePadding = 20;
constexpr int kFeatureHidesIsagraf = 0x100;
constexpr BYTE kNetworkClientCode = 2;
constexpr BYTE kNeverShownCode = 1;
constexpr BYTE kIsagrafCode = 107;

bool isInternalController(BYTE code) { return code == 107 || code == 126 || code == 214 || code == 222; }

// The about-box library's feature mask, as far as the list uses it; 0 when
// the library or its export is missing.
int featureMask() {
    HMODULE about = LoadLibrary("PavAbout.dll");
    if (about == nullptr) return 0;
    using FeatureFlag = int (*)();
    const auto flag = reinterpret_cast<FeatureFlag>(GetProcAddress(about, "GetPavFeatureFlag"));
    const int mask = flag != nullptr ? flag() : 0;
    FreeLibrary(about);
    return mask & kFeatureHidesIsagraf;
}

CString columnText(const CPlcInfo& info, int column) {
    switch (column) {
    case 0: return info.GetName();
    case 1: {
        CString version;
        info.GetVersionStr(&version);
        return version;
    }
    case 2: return info.GetDLLName();
    default: return info.GetDLLVersion();
    }
}

// The column titles, tab-separated in one string.
std::vector<CString> columnTitles() {
    std::vector<CString> titles;
    const std::string all = mec::ownString(IDS_MEC_DRIVER_COLUMNS).GetString();
    std::size_t start = 0;
    while (titles.size() < kColumnCount) {
        const std::size_t tab = all.find('\t', start);
        titles.emplace_back(all.substr(start, tab == std::string::npos ? std::string::npos : tab - start).c_str());
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    while (titles.size() < kColumnCount) titles.emplace_back("");
    return titles;
}

// The width each column needs: its whole title, and once the list holds rows
// the longest of its texts as the list itself fits a column to its contents
// in its own font.
std::vector<int> neededWidths(HWND list, const std::vector<CString>& titles) {
    std::vector<int> needed;
    const HDC dc = ::GetDC(list);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessage(list, WM_GETFONT, 0, 0)));
    for (int column = 0; column < kColumnCount; ++column) {
        const CString& title = titles[static_cast<std::size_t>(column)];
        SIZE extent{};
        ::GetTextExtentPoint32(dc, title.GetString(), title.GetLength(), &extent);
        int width = extent.cx + kTitlePadding;
        if (::SendMessage(list, LVM_GETITEMCOUNT, 0, 0) > 0) {
            ::SendMessage(list, LVM_SETCOLUMNWIDTH, column, LVSCW_AUTOSIZE);
            width = std::max(width, static_cast<int>(::SendMessage(list, LVM_GETCOLUMNWIDTH, column, 0)));
        }
        needed.push_back(width);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(list, dc);
    return needed;
}

// The column widths in per cent of the width the rows show.
std::vector<int> columnWidths(HWND list, const std::vector<CString>& titles) {
    RECT client{};
    ::GetClientRect(list, &client);
    // The columns share the width that rows show: inside the border and beside
    // a vertical scroll bar, so that a long list needs no horizontal one.
    const int shown =
        std::max(0, static_cast<int>(client.right - client.left) - 2 * ::GetSystemMetrics(SM_CXEDGE) - ::GetSystemMetrics(SM_CXVSCROLL));
    std::vector<int> widths;
    for (int column = 0; column < kColumnCount; ++column) widths.push_back(shown * kColumnPercent[column] / 100);
    const std::vector<int> needed = neededWidths(list, titles);
    // A column short of its texts gets the width the other columns have to
    // spare beyond their own texts, from the one with the most first: so a
    // narrow column keeps its title only where that cuts no driver or file
    // name of a wide one.
    for (int column = 0; column < kColumnCount; ++column) {
        int missing = needed[column] - widths[column];
        while (missing > 0) {
            int donor = -1;
            for (int other = 0; other < kColumnCount; ++other)
                if (other != column && widths[other] > needed[other] &&
                    (donor < 0 || widths[other] - needed[other] > widths[donor] - needed[donor]))
                    donor = other;
            if (donor < 0) break;
            const int taken = std::min(missing, widths[donor] - needed[donor]);
            widths[donor] -= taken;
            widths[column] += taken;
            missing -= taken;
        }
    }
    return widths;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPlcListCtl, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnclick)
END_MESSAGE_MAP()

BOOL CPlcListCtl::SubclassDlgItem(UINT id, CWnd* parent) {
    const BOOL subclassed = CListCtrl::SubclassDlgItem(id, parent);
    Init();
    return subclassed;
}

void CPlcListCtl::Init() {
    const std::vector<CString> titles = columnTitles();
    for (int column = 0; column < kColumnCount; ++column)
        InsertColumn(column, titles[static_cast<std::size_t>(column)], LVCFMT_LEFT, 0);
    fitColumns();
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_nSortColumn = 0;
    m_bAscending = TRUE;
}

// The columns are shared out again whenever the rows change, as the texts a
// column needs come with them.
void CPlcListCtl::fitColumns() {
    const std::vector<int> widths = columnWidths(m_hWnd, columnTitles());
    for (int column = 0; column < kColumnCount; ++column)
        SendMessage(LVM_SETCOLUMNWIDTH, column, widths[static_cast<std::size_t>(column)]);
}

bool CPlcListCtl::isShown(const CPlcInfo& info, int mask) const {
    const BYTE code = info.GetProjectCode();
    if (m_bHideInternal && isInternalController(code)) return false;
    if ((mask & kFeatureHidesIsagraf) && code == kIsagrafCode) return false;
    if (m_bHideClients && code == kNetworkClientCode) return false;
    if (m_bDProtoOnly && !info.IsDProto()) return false;
    if (m_bHideNoTags && !info.IsTagSupported()) return false;
    return code != kNeverShownCode;
}

void CPlcListCtl::UpdateDriverList(CPlcInfoList* list) {
    DeleteAllItems();
    if (list == nullptr) return;
    const int mask = featureMask();
    for (POSITION position = list->GetHeadPosition(); position != nullptr;) {
        CPlcInfo* info = list->GetNext(position);
        if (isShown(*info, mask)) InsertDriverItem(GetItemCount(), info);
    }
    m_nSortColumn = 0;
    m_bAscending = TRUE;
    sortList();
    fitColumns();
}

void CPlcListCtl::UpdateUtgDriverList(CPlcInfoList* list) {
    DeleteAllItems();
    if (list == nullptr) return;
    for (POSITION position = list->GetHeadPosition(); position != nullptr;) {
        CPlcInfo* info = list->GetNext(position);
        if (info->IsOldTagSupported()) InsertDriverItem(GetItemCount(), info);
    }
    m_nSortColumn = 0;
    m_bAscending = TRUE;
    sortList();
    fitColumns();
}

void CPlcListCtl::InsertDriverItem(int index, CPlcInfo* info) {
    if (info == nullptr) return;
    const int row = InsertItem(index, info->GetName());
    if (row < 0) return;
    for (int column = 1; column < kColumnCount; ++column) SetItemText(row, column, columnText(*info, column));
    SetItemData(row, reinterpret_cast<DWORD_PTR>(info));
}

void CPlcListCtl::DeleteDriverItem(CPlcInfo* info) {
    if (info == nullptr) return;
    for (int row = 0; row < GetItemCount(); ++row) {
        if (GetItemText(row, 0) == info->GetName()) {
            DeleteItem(row);
            return;
        }
    }
}

CPlcInfo* CPlcListCtl::GetSelectedDriver() {
    const int row = GetNextItem(-1, LVNI_SELECTED);
    return row < 0 ? nullptr : reinterpret_cast<CPlcInfo*>(GetItemData(row));
}

CString CPlcListCtl::GetSelectedDriverDll() {
    const CPlcInfo* info = GetSelectedDriver();
    return info != nullptr ? info->GetDLLName() : CString();
}

bool CPlcListCtl::SetSelectedDriver(CPlcInfo* info) {
    return info != nullptr && SetSelectedDriver(info->GetName());
}

bool CPlcListCtl::SetSelectedDriver(CString name) { return selectRowWhere(0, name, false); }

bool CPlcListCtl::SetSelectedDriverDll(CString dll) { return selectRowWhere(2, dll, true); }

bool CPlcListCtl::selectRowWhere(int column, const CString& text, bool ignoreCase) {
    ClearSelections();
    for (int row = 0; row < GetItemCount(); ++row) {
        const CString shown = GetItemText(row, column);
        const bool same = ignoreCase ? shown.CompareNoCase(text) == 0 : shown == text;
        if (!same) continue;
        SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EnsureVisible(row, FALSE);
        SetFocus();
        return true;
    }
    return false;
}

void CPlcListCtl::ClearSelections() {
    const int row = GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0) SetItemState(row, 0, LVIS_SELECTED);
}

void CPlcListCtl::OnColumnclick(NMHDR* header, LRESULT* result) {
    const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
    if (column == m_nSortColumn) m_bAscending = !m_bAscending;
    m_nSortColumn = column;
    sortList();
    *result = 0;
}

void CPlcListCtl::sortList() { SortItems(&CPlcListCtl::compareRows, reinterpret_cast<DWORD_PTR>(this)); }

// The texts of the sort column, compared ignoring case.
int CALLBACK CPlcListCtl::compareRows(LPARAM first, LPARAM second, LPARAM list) {
    const auto* self = reinterpret_cast<const CPlcListCtl*>(list);
    const auto* a = reinterpret_cast<const CPlcInfo*>(first);
    const auto* b = reinterpret_cast<const CPlcInfo*>(second);
    if (a == nullptr || b == nullptr) return 0;
    const int order = strcasecmp(columnText(*a, self->m_nSortColumn).GetString(),
                                 columnText(*b, self->m_nSortColumn).GetString());
    return self->m_bAscending ? order : -order;
}
