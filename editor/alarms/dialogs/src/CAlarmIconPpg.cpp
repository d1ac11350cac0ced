/*
 * Shows the alarm set's icons in a list and lets the user edit one, replace it from an image file
 * or bring back the defaults. The message map sends list, tool bar and button events to handlers
 * that change the alarm set and then refill the list from it. A refill ends in ShowIconInfo, which
 * updates the picture details and the tool bar buttons, so the display follows the set and not the
 * other way round.
 */
#include "afxui/CCmdUI.h"
#include "alarmdlg/CAlarmPropertySheet.h"
#include "model/alarms/AlarmData.h"
#include "modelservices/PanelDescription.h"
#include "replace/PanelImageAdaptation.h"
#include "replace/PictureEditing.h"
#include "alarmdlg/resource.h"

namespace {

// The tool bar of the image replacement, without its "Replace All images".
constexpr UINT kImageToolBar = 497;
constexpr UINT kEditImage = 33174;
constexpr UINT kReplaceImage = 33175;
constexpr UINT kReplaceAllImages = 33176;

CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CAlarmIconPpg, CPropertyPageExt)
    ON_LBN_SELCHANGE(IDC_ALARM_ICON_LIST, OnSelChange)
    ON_CONTROL(LBN_DBLCLK, IDC_ALARM_ICON_LIST, OnReplaceImage)
    ON_COMMAND(kEditImage, OnEditImage)
    ON_COMMAND(kReplaceImage, OnReplaceImage)
    ON_BN_CLICKED(IDC_ALARM_DEFAULT_ICONS, OnDefaultIcons)
    ON_UPDATE_COMMAND_UI(kEditImage, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(kReplaceImage, OnUpdateNeedsSelection)
    ON_MESSAGE(CDlgToolBar::kIdleUpdateMessage, OnIdleUpdate)
END_MESSAGE_MAP()

CAlarmIconPpg::CAlarmIconPpg(CAlarmData* alarms) : CPropertyPageExt(IDD_ALARM_ICONS, 0), m_pAlarms(alarms) {}

// The list must be subclassed and given its display depth before FillList puts icons into it. A
// set without icons gets the defaults first, so the page has something to list.
BOOL CAlarmIconPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    m_toolBar.CreateOver(this, IDC_ALARM_ICON_TOOLBAR_PLACE, kImageToolBar);
    m_toolBar.HideButton(kReplaceAllImages, TRUE);
    m_list.SubclassImageListBox(IDC_ALARM_ICON_LIST, this);
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    const SIZE none{0, 0};
    m_list.SetDisplayInfo(none, replace::PanelImageDepth(panel), none, nullptr);
    if (m_pAlarms && m_pAlarms->GetIconCount() == 0) m_pAlarms->CreateDefaultIcons();
    FillList(0);
    return TRUE;
}

// Returns -1 when the list window does not exist, nothing is selected or there is no alarm set.
// Callers test for a negative index before they use m_pAlarms.
int CAlarmIconPpg::SelectedIcon() const {
    const int index = m_list.GetSafeHwnd() ? m_list.GetCurSel() : -1;
    return m_pAlarms && index >= 0 && index < m_pAlarms->GetIconCount() ? index : -1;
}

// The list shows the icons themselves; they stay the alarm set's.
void CAlarmIconPpg::FillList(int select) {
    while (m_list.GetCount() > 0) m_list.DeleteItem(0);
    for (int i = 0; m_pAlarms && i < m_pAlarms->GetIconCount(); ++i)
        if (const CBitmapData* icon = m_pAlarms->GetIcon(i))
            m_list.InsertItem(i, icon->GetBitmapName().c_str(), icon->GetDibHandle());
    // The wanted row is capped at the last one: row 5 in a list of 3 becomes row 2. An empty list
    // gets no selection.
    if (m_list.GetCount() > 0) m_list.SetCurSel(std::min(select, m_list.GetCount() - 1));
    ShowIconInfo();
}

void CAlarmIconPpg::ShowIconInfo() {
    const int index = SelectedIcon();
    const CBitmapData* icon = index >= 0 ? m_pAlarms->GetIcon(index) : nullptr;
    replace::ShowPictureInfo(*this, icon ? icon->GetBitmapName() : std::string(), icon ? icon->GetDibHandle() : HGLOBAL{});
    // The buttons depend on SelectedIcon through OnUpdateNeedsSelection, so they are refreshed
    // together with the details of the selection.
    if (m_toolBar.GetSafeHwnd()) m_toolBar.UpdateButtons(FALSE);
}

void CAlarmIconPpg::TakeIcon(int index, HGLOBAL picture) {
    // A refused picture leaves the list and its selection as they are.
    if (!m_pAlarms->ReplaceIcon(index, picture)) return;
    FillList(index);
}

void CAlarmIconPpg::OnSelChange() { ShowIconInfo(); }

void CAlarmIconPpg::OnEditImage() {
    const int index = SelectedIcon();
    if (index < 0) return;
    if (const HGLOBAL edited = replace::EditPictureInEditor(this, m_pAlarms->GetIcon(index)->GetDibHandle()))
        TakeIcon(index, edited);
}

// An icon file, brought to the panel's colours and scaled to the icon size.
void CAlarmIconPpg::OnReplaceImage() {
    const int index = SelectedIcon();
    if (index < 0) return;
    if (const HGLOBAL image = replace::PictureFromImageFile(this, LoadText(IDS_ICON_FILE_FILTER), LoadText(IDS_ICON_FILE_TITLE)))
        TakeIcon(index, image);
}

void CAlarmIconPpg::OnDefaultIcons() {
    if (!m_pAlarms) return;
    m_pAlarms->CreateDefaultIcons();
    m_pAlarms->iconsChanged = TRUE;
    FillList(0);
}

void CAlarmIconPpg::OnUpdateNeedsSelection(CCmdUI* ui) { ui->Enable(SelectedIcon() >= 0); }

LRESULT CAlarmIconPpg::OnIdleUpdate(WPARAM wParam, LPARAM) {
    if (m_toolBar.GetSafeHwnd()) m_toolBar.UpdateButtons(static_cast<BOOL>(wParam));
    return 0;
}
