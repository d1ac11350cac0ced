/*
 * Puts the options page and the icons page into one sheet on the same alarm set and enables or
 * disables the icon tab as the set's font kind changes.
 */
#include "alarmdlg/CAlarmPropertySheet.h"

#include "model/alarms/AlarmData.h"

namespace {

// Follows from the order of the AddPage calls: options 0, icons 1.
constexpr int kIconTab = 1;

}  // namespace

CAlarmPropertySheet::CAlarmPropertySheet(UINT captionId, CAlarmData* alarms, AlarmSheetContext context, CWnd* parent,
                                         UINT firstPage)
    : CPropertySheetExt(captionId, parent, firstPage), m_pAlarms(alarms), m_context(std::move(context)) {
    // The page keeps a reference to m_context, which is declared before the pages and so is
    // destroyed after them.
    m_pOptions = std::make_unique<CAlarmPropertyPpg>(alarms, m_context);
    m_pIcons = std::make_unique<CAlarmIconPpg>(alarms);
    AddPage(m_pOptions.get());
    AddPage(m_pIcons.get());
}

CAlarmPropertySheet::~CAlarmPropertySheet() = default;

BOOL CAlarmPropertySheet::OnInitDialog() {
    const BOOL result = CPropertySheetExt::OnInitDialog();
    m_pTabs = std::make_unique<CTabCtrlEx>();
    m_pTabs->SubclassDlgItem(AFX_IDC_TAB_CONTROL, this);
    EnableIconTab();
    return result;
}

BOOL CAlarmPropertySheet::PreTranslateMessage(MSG* message) {
    if (m_pTabs && m_pTabs->GetSafeHwnd() && m_pTabs->TranslatePropSheetMsg(message)) return TRUE;
    return CPropertySheetExt::PreTranslateMessage(message);
}

void CAlarmPropertySheet::EnableIconTab() {
    if (!m_pTabs || !m_pTabs->GetSafeHwnd() || !m_pAlarms) return;
    m_pTabs->EnableTab(kIconTab, m_pAlarms->GetFontKind() != CHUNK_FONT_PANEL ? TRUE : FALSE);
    m_pTabs->Invalidate();
}

BOOL CAlarmPropertySheet::IsIconTabEnabled() const {
    // Until the tab control is subclassed no tab has been disabled, so the answer is TRUE.
    return m_pTabs && m_pTabs->GetSafeHwnd() ? m_pTabs->IsTabEnabled(kIconTab) : TRUE;
}
