// The column list page of both tag wizards.
#include <algorithm>

#include "tagbench/resource.h"
#include "tagbench/TagBench.h"
#include "tagbench/TagWizards.h"

namespace {

constexpr UINT kFirstColumnName = IDS_COLUMN_GROUP;

CString itemText(HWND list, LRESULT index) {
    const LRESULT length = ::SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR) return CString();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    ::SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return CString(text.c_str());
}

}  // namespace

CString ColumnName(int code) {
    if (code < kTagGroup || code > kTagSkip) return CString();
    return tagbench::loadText(kFirstColumnName + static_cast<UINT>(code));
}

int ColumnCodeOfName(const CString& name) {
    for (int code = kTagGroup; code <= kTagSkip; ++code)
        if (ColumnName(code).Compare(name) == 0) return code;
    return kNoColumn;
}

CColumnListPage::CColumnListPage(UINT templateId, const ColumnPageIds& ids, bool withSkip, UINT headerTitleId,
                                 UINT headerSubTitleId)
    : CPropertyPage(templateId, 0, headerTitleId, headerSubTitleId), m_ids(ids), m_bWithSkip(withSkip) {}

BOOL CColumnListPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    const HWND source = ::GetDlgItem(m_hWnd, static_cast<int>(m_ids.source));
    const int last = m_bWithSkip ? kTagSkip : kTagComment;
    for (int code = kTagGroup; code <= last; ++code)
        ::SendMessage(source, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ColumnName(code).GetString()));
    enableMoves(false);
    return TRUE;
}

void CColumnListPage::FillTarget(const ColumnList& columns) {
    const HWND target = ::GetDlgItem(m_hWnd, static_cast<int>(m_ids.target));
    ::SendMessage(target, LB_RESETCONTENT, 0, 0);
    for (int n = 0; n < UsedColumnCount(columns); ++n)
        ::SendMessage(target, LB_ADDSTRING, 0,
                      reinterpret_cast<LPARAM>(ColumnName(columns[static_cast<std::size_t>(n)]).GetString()));
}

std::vector<CString> CColumnListPage::TargetNames() const {
    const HWND target = ::GetDlgItem(m_hWnd, static_cast<int>(m_ids.target));
    std::vector<CString> names;
    const LRESULT count = ::SendMessage(target, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) names.push_back(itemText(target, i));
    return names;
}

void CColumnListPage::enableMoves(bool enable) {
    for (UINT id : {m_ids.up, m_ids.down, m_ids.remove}) ::EnableWindow(::GetDlgItem(m_hWnd, static_cast<int>(id)), enable);
}

void CColumnListPage::addSelected() {
    const HWND source = ::GetDlgItem(m_hWnd, static_cast<int>(m_ids.source));
    const HWND target = ::GetDlgItem(m_hWnd, static_cast<int>(m_ids.target));
    const CString skip = ColumnName(kTagSkip);
    const LRESULT count = ::SendMessage(source, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        if (::SendMessage(source, LB_GETSEL, static_cast<WPARAM>(i), 0) <= 0) continue;
        const CString name = itemText(source, i);
        const std::vector<CString> present = TargetNames();
        const bool already = std::any_of(present.begin(), present.end(), [&](const CString& entry) {
            return entry.Left(name.GetLength()).Compare(name) == 0;
        });
        if (already && name.Compare(skip) != 0) continue;
        if (static_cast<int>(present.size()) >= kColumnSlots) break;
        ::SendMessage(target, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
    }
}

void CColumnListPage::moveSelected(int step) {
    const HWND target = ::GetDlgItem(m_hWnd, static_cast<int>(m_ids.target));
    const LRESULT selected = ::SendMessage(target, LB_GETCURSEL, 0, 0);
    const LRESULT count = ::SendMessage(target, LB_GETCOUNT, 0, 0);
    const LRESULT other = selected + step;
    if (selected == LB_ERR || other < 0 || other >= count) return;
    const CString text = itemText(target, selected);
    ::SendMessage(target, LB_DELETESTRING, static_cast<WPARAM>(selected), 0);
    ::SendMessage(target, LB_INSERTSTRING, static_cast<WPARAM>(other), reinterpret_cast<LPARAM>(text.GetString()));
    ::SendMessage(target, LB_SETCURSEL, static_cast<WPARAM>(other), 0);
}

void CColumnListPage::removeSelected() {
    const HWND target = ::GetDlgItem(m_hWnd, static_cast<int>(m_ids.target));
    const LRESULT selected = ::SendMessage(target, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR) return;
    ::SendMessage(target, LB_DELETESTRING, static_cast<WPARAM>(selected), 0);
    const LRESULT count = ::SendMessage(target, LB_GETCOUNT, 0, 0);
    if (count > 0) ::SendMessage(target, LB_SETCURSEL, static_cast<WPARAM>(std::min(selected, count - 1)), 0);
}

BOOL CColumnListPage::PreTranslateMessage(MSG* message) {
    const bool deleteKey = message->message == WM_KEYDOWN && message->wParam == VK_DELETE;
    if (deleteKey && message->hwnd == ::GetDlgItem(m_hWnd, static_cast<int>(m_ids.target))) {
        removeSelected();
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(message);
}

BOOL CColumnListPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == BN_CLICKED && id == m_ids.add) {
        addSelected();
    } else if (code == BN_CLICKED && (id == m_ids.up || id == m_ids.down)) {
        moveSelected(id == m_ids.up ? -1 : 1);
    } else if (code == BN_CLICKED && id == m_ids.remove) {
        removeSelected();
    } else if (code == LBN_SELCHANGE && id == m_ids.source) {
        enableMoves(false);
    } else if (code == LBN_SELCHANGE && id == m_ids.target) {
        enableMoves(::SendDlgItemMessage(m_hWnd, static_cast<int>(m_ids.target), LB_GETCURSEL, 0, 0) != LB_ERR);
    } else {
        return CPropertyPage::OnCommand(wParam, lParam);
    }
    return TRUE;
}

bool CColumnListPage::ReadColumns(ColumnList& columns) {
    const std::vector<CString> names = TargetNames();
    if (names.empty()) {
        tagbench::showMessage(tagbench::loadText(IDS_NO_COLUMNS), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    columns = EmptyColumnList();
    for (std::size_t n = 0; n < names.size() && n < columns.size(); ++n) columns[n] = ColumnCodeOfName(names[n]);
    return true;
}
