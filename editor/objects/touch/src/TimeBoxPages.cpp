// The trend time field's General and Layout pages and its sheet.
// The model's touch headers come before the window layer, whose Qt headers
// define "slots".
#include "model/touch/InternalVarList.h"
#include "model/touch/TimeBoxData.h"

#include "touchobjects/TimeBoxPages.h"

#include <array>
#include <string>
#include <vector>

#include "TouchModule.h"
#include "model/fields/NumericFields.h"
#include "modelservices/TouchHost.h"
#include "objbase/ObAttribPpg.h"
#include "kernel/objects/PanelWindow.h"
#include "touchobjects/resource.h"
#include "touchobjects/TCPageIds.h"
#include "touchobjects/TimeBoxOb.h"

namespace {

// Each box and the item it shows.
struct ItemBox {
    UINT id;
    WORD bit;
};
// OnInitDialog, UpdateOkButton and OnItemClicked all walk this table, so a box left out of it is
// neither shown ticked, counted for the OK button nor stored.
constexpr std::array<ItemBox, 7> kItemBoxes{{{IDC_TC_TIMEBOX_SECONDS, TIMEBOX_SECONDS},
                                             {IDC_TC_TIMEBOX_MINUTES, TIMEBOX_MINUTES},
                                             {IDC_TC_TIMEBOX_HOURS, TIMEBOX_HOURS},
                                             {IDC_TC_TIMEBOX_DAYS, TIMEBOX_DAY},
                                             {IDC_TC_TIMEBOX_MONTHS, TIMEBOX_MONTH},
                                             {IDC_TC_TIMEBOX_YEARS, TIMEBOX_YEAR},
                                             {IDC_TC_TIMEBOX_AMPM, TIMEBOX_12_HOUR}}};

// OnApply cuts a longer name to this length instead of refusing it.
constexpr std::size_t kLongestVariableName = 260;

const std::vector<std::string> kArrangements{"Date - Time;0", "Time - Date;1", "Date / Time;2", "Time / Date;3"};

}  // namespace

BEGIN_MESSAGE_MAP(CTimeBoxGenPpg, CTCGenPpg)
    ON_COMMAND_RANGE(IDC_TC_TIMEBOX_SECONDS, IDC_TC_TIMEBOX_MONTHS, OnItemClicked)
    ON_COMMAND_RANGE(IDC_TC_TIMEBOX_AMPM, IDC_TC_TIMEBOX_AMPM, OnItemClicked)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_TC_STYLE_LIST, OnArrangementChanged)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CTimeBoxGenPpg::CTimeBoxGenPpg(CTimeBoxData* data)
    : CTCGenPpg(data, IDD_TC_TIMEBOX_GENERAL, IDB_TC_STYLES_TIMEBOX, kArrangements), m_pTimeBox(data) {}

// The record's placement doubles as the style number, and the argument is ignored.
// OnArrangementChanged is the counterpart that writes the same field.
int CTimeBoxGenPpg::ShownStyle(int) const { return static_cast<int>(m_pTimeBox->GetTimeBoxRecord().placement); }

BOOL CTimeBoxGenPpg::OnInitDialog() {
    CTCGenPpg::OnInitDialog();
    const WORD items = m_pTimeBox->GetTimeBoxRecord().items;
    for (const ItemBox& box : kItemBoxes) CheckDlgButton(box.id, (items & box.bit) ? BST_CHECKED : BST_UNCHECKED);
    m_variables.Attach(::GetDlgItem(GetSafeHwnd(), IDC_TC_TIMEBOX_VARIABLE));
    FillVariableCombo(IDC_TC_TIMEBOX_VARIABLE, m_pTimeBox->GetVariableName());
    // Set last, because OnCommand and OnArrangementChanged ignore what arrives while the controls
    // are still being filled. Set earlier, a selection made during the setup could overwrite the
    // record's placement.
    m_bInitialised = true;
    return TRUE;
}

// OK stays enabled only while at least one box of the table is ticked, so the field can't be
// accepted with no item to show.
void CTimeBoxGenPpg::UpdateOkButton() {
    bool ticked = false;
    for (const ItemBox& box : kItemBoxes) ticked = ticked || IsDlgButtonChecked(box.id) == BST_CHECKED;
    // The OK button belongs to the sheet, not to this page, so it is reached through the sheet.
    // Without a sheet or a button nothing happens.
    if (CPropertySheet* sheet = GetSheet())
        if (HWND ok = ::GetDlgItem(sheet->GetSafeHwnd(), IDOK)) ::EnableWindow(ok, ticked ? TRUE : FALSE);
}

BOOL CTimeBoxGenPpg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // This runs for each command the page gets, not just for the boxes, and reads the boxes as
    // they stand at that moment.
    if (m_bInitialised) UpdateOkButton();
    return CTCGenPpg::OnCommand(wParam, lParam);
}

// The bit is set from the box's present state rather than flipped, so the record can't drift away
// from what the page shows. The change goes into the record at once, without waiting for OnApply.
void CTimeBoxGenPpg::OnItemClicked(UINT id) {
    sTIMEBOXREC& record = m_pTimeBox->GetTimeBoxRecord();
    for (const ItemBox& box : kItemBoxes) {
        if (box.id != id) continue;
        if (IsDlgButtonChecked(id) == BST_CHECKED) record.items |= box.bit;
        else record.items &= static_cast<WORD>(~box.bit);
    }
    // The size is fitted after the record has changed, so that it is worked out for the new set of
    // items.
    m_pTimeBox->FitSizeToText();
    NotifyChanged();
}

void CTimeBoxGenPpg::OnArrangementChanged(NMHDR* header, LRESULT* result) {
    if (result) *result = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // The list also reports the item that loses the selection. Going from the first item to the
    // third gives a notice for each, and just the one whose new state includes LVIS_SELECTED may
    // set the placement.
    if (!m_bInitialised || !change || !(change->uNewState & LVIS_SELECTED)) return;
    // The value comes from the item's data, not from its row, so it doesn't depend on the order of
    // the list.
    m_pTimeBox->GetTimeBoxRecord().placement = static_cast<LONG>(StyleList().GetItemData(change->iItem));
    m_pTimeBox->FitSizeToText();
    NotifyChanged();
}

// The variable name is stored only here, whereas the items and the arrangement are already in the
// record by now. An empty name ends the call before the base class applies anything.
BOOL CTimeBoxGenPpg::OnApply() {
    CString name;
    GetDlgItemText(IDC_TC_TIMEBOX_VARIABLE, name);
    if (name.IsEmpty()) {
        // Page 0 is this page, because EditProperties adds it first. It is brought to the front so
        // that the user sees the box the message is about.
        if (CPropertySheet* sheet = GetSheet()) sheet->SetActivePage(0);
        return Refuse(IDS_TC_ENTER_REFERENCE, IDC_TC_TIMEBOX_VARIABLE);
    }
    m_pTimeBox->SetVariableName(std::string(name.GetString()).substr(0, kLongestVariableName));
    return CTCGenPpg::OnApply();
}

// ---- Layout -----------------------------------------------------------------------------

CTimeBoxLayPpg::CTimeBoxLayPpg(CTimeBoxData* data) : CTTFTextLayout(data, IDD_TC_TIMEBOX_LAYOUT), m_pTimeBox(data) {}

bool CTimeBoxLayPpg::OffersTrueTypeFont() const { return model::TrueTypeFieldsInUse(); }

void CTimeBoxLayPpg::FitToPanelFont() { m_pTimeBox->FitSizeToText(); }

// A change of font kind alters the text's extent just as a change of panel font does, so both
// hooks refit the field.
void CTimeBoxLayPpg::FollowFontKind() { m_pTimeBox->FitSizeToText(); }

// ---- the sheet --------------------------------------------------------------------------

int CTimeBoxOb::EditProperties(CWnd* parent, CObDataChunk* copy) {
    auto* data = dynamic_cast<CTimeBoxData*>(copy);
    // A null chunk or one of another kind ends as a cancelled dialog.
    if (!data) return IDCANCEL;
    // The preview and the pages work on the same copy, and the pages write to it while the sheet
    // is open. After IDCANCEL the copy may therefore already hold changes.
    CTimeBoxOb preview(copy);
    CTCPps sheet(&preview, copy, parent);
    CTimeBoxGenPpg general(data);
    CTimeBoxLayPpg layout(data);
    CObAttribPpg attributes(copy, (PanelWindow().display.capabilities & DISPLAY_CAP_PIXEL_ZORDER) ? TRUE : FALSE);
    // The general page has to stay first, since its OnApply activates page 0. The pages are locals
    // and live until DoModal has returned.
    sheet.AddPage(&general);
    sheet.AddPage(&layout);
    sheet.AddPage(&attributes);
    return sheet.DoModal() == IDOK ? IDOK : IDCANCEL;
}
