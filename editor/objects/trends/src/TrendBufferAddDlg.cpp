// The choice of a trend buffer for a new curve of a trend window.
// The model's headers come before the window layer, whose Qt headers
// define "slots".
#include "model/touch/TrendBufferVector.h"
#include "model/touch/TrendWndData.h"

#include "trends/TrendBufConfigDlg.h"

#include "TrendsModule.h"
#include "trends/TrendIds.h"
#include "win32ui/commctrl.h"

namespace {

constexpr int kBufferWidth = 100, kAxisWidth = 75;

std::vector<std::string> Parts(const CString& text) {
    std::vector<std::string> parts;
    std::string rest = text.GetString();
    for (std::size_t at; (at = rest.find(';')) != std::string::npos; rest = rest.substr(at + 1))
        parts.push_back(rest.substr(0, at));
    parts.push_back(rest);
    return parts;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTrendBufferAddDlg, CDialog)
    ON_NOTIFY(NM_DBLCLK, IDC_TB_ADD_LIST, OnDoubleClick)
END_MESSAGE_MAP()

CTrendBufferAddDlg::CTrendBufferAddDlg(CWnd* parent) : CDialog(IDD_TREND_BUF_ADD, parent) {}

void CTrendBufferAddDlg::Setup(const CTrendBufferVector* buffers, int filter, const CTrendWndData* window,
                               int currentPage) {
    m_pBuffers = buffers;
    m_nFilter = filter;
    m_pWindow = window;
    m_nCurrentPage = currentPage;
}

bool CTrendBufferAddDlg::IsUsedByWindow(const CTrendWndData* window, LONG id) {
    if (!window) return false;
    for (int i = 0; i < window->GetCurveCount(); ++i)
        if (window->GetCurve(i)->GetBufferId() == static_cast<WORD>(id)) return true;
    return false;
}

bool CTrendBufferAddDlg::IsOffered(const CTrendBufferData& buffer, int filter, const CTrendWndData* window,
                                   int currentPage) {
    if (IsUsedByWindow(window, buffer.GetId())) return false;
    if (buffer.GetPage() != 0 && buffer.GetPage() != currentPage) return false;
    const int mode = buffer.GetSamplingMode();
    if (filter == kEventOrPlc) return mode == TRENDBUF_MODE_EVENT || mode == TRENDBUF_MODE_ON_PLC;
    if (filter == kCyclic) return mode == 0;
    return true;
}

BOOL CTrendBufferAddDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_TB_ADD_LIST, this);
    const std::vector<std::string> columns = Parts(trends::OwnString(IDS_TB_ADD_COLUMNS));
    const std::vector<std::string> kinds = Parts(trends::OwnString(IDS_TB_ADD_X_KINDS));
    m_list.InsertColumn(0, columns[0].c_str(), LVCFMT_LEFT, kBufferWidth);
    m_list.InsertColumn(1, columns.size() > 1 ? columns[1].c_str() : "", LVCFMT_LEFT, kAxisWidth);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    if (m_pBuffers) {
        for (CTrendBufferData* buffer : m_pBuffers->Buffers()) {
            if (!buffer || !IsOffered(*buffer, m_nFilter, m_pWindow, m_nCurrentPage)) continue;
            const int item = m_list.InsertItem(m_list.GetItemCount(), BufferNameText(*buffer).c_str());
            const auto kind = static_cast<std::size_t>(buffer->GetSamplingMode());
            LVITEM axis{};
            axis.iSubItem = 1;
            axis.pszText = const_cast<LPSTR>(kind < kinds.size() ? kinds[kind].c_str() : "");
            m_list.SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&axis));
            m_list.SetItemData(item, reinterpret_cast<DWORD_PTR>(buffer));
        }
    }
    if (m_list.GetItemCount() > 0) {
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_pChosen = reinterpret_cast<CTrendBufferData*>(m_list.GetItemData(0));
    }
    return TRUE;
}

void CTrendBufferAddDlg::OnOK() {
    const int item = m_list.GetNextItem(-1, LVNI_SELECTED);
    m_pChosen = item >= 0 ? reinterpret_cast<CTrendBufferData*>(m_list.GetItemData(item)) : nullptr;
    CDialog::OnOK();
}

void CTrendBufferAddDlg::OnDoubleClick(NMHDR*, LRESULT* result) {
    *result = 0;
    OnOK();
}
