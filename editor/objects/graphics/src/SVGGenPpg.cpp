/*
 * Runs the General page shared by the shape kinds: line and fill colour, transparency, weight and
 * line style. Each handler writes its change straight into the data chunk and then notifies the
 * sheet. OnInitDialog prepares the controls but leaves the style list empty; the derived pages
 * fill it through FillStyles afterwards. Two flags, m_bEditReady and m_bListReady, keep the page's
 * own updates of the weight field and the list from being taken for the user's.
 */
#include "graphics/SVGGenPpg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "controls/ListFromCombo.h"
#include "drawcore/PanelColours.h"
#include "model/pages/ShapeData.h"
#include "modelservices/PanelDescription.h"
#include "objbase/ObPps.h"

namespace {

// Values of the record's draw mode: this one ticks the Transparent box, and the next is stored
// when the box is cleared.
constexpr BYTE kNoFill = 1;
constexpr BYTE kFilled = 2;
// The shape type of a vector line (record byte 1).
constexpr BYTE kLineShape = 4;
}  // namespace

BEGIN_MESSAGE_MAP(CSVGGenPpg, CPropertyPageExt)
    ON_NOTIFY(CPN_SELECTED, IDC_SVG_LINE_COLOUR, OnLineColour)
    ON_NOTIFY(CPN_SELECTED, IDC_SVG_FILL_COLOUR, OnFillColour)
    ON_BN_CLICKED(IDC_SVG_TRANSPARENT, OnTransparent)
    ON_EN_CHANGE(IDC_SVG_WEIGHT, OnWeightChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_SVG_LINE_STYLES, OnStyleChanged)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CSVGGenPpg::CSVGGenPpg(CSVGDataChunk* data, UINT templateId) : CPropertyPageExt(templateId, 0), m_pData(data) {}

const std::vector<const char*>& CSVGGenPpg::SolidLineStyles() {
    static const std::vector<const char*> styles{"Solid Line;0"};
    return styles;
}

const std::vector<const char*>& CSVGGenPpg::CharacterLineStyles() {
    // Each entry is a name and a style number separated by a semicolon; FillStyles shows the first
    // and keeps the second as the row's data.
    static const std::vector<const char*> styles{
        "Single Line Box;128", "Double Line Box;129", "Thick;130",         "Thicker;131",      "Dotted;132",
        "Dashed;133",          "Chain;134",           "Light Pattern;135", "Medium Pattern;136", "Dark Pattern;137",
        "Crosses;138",         "Sharps;139",          "Stars;140"};
    return styles;
}

const std::vector<const char*>& CSVGGenPpg::AllLineStyles() {
    static const std::vector<const char*> styles = [] {
        std::vector<const char*> all = SolidLineStyles();
        for (const char* style : CharacterLineStyles()) all.push_back(style);
        return all;
    }();
    return styles;
}

BOOL CSVGGenPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    sOBHDR& head = *m_pData->GetRecord();
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    m_colours = PanelPickerColours(head.paletteKind);
    if (!PlaceColourPicker(this, m_lineColour, IDC_SVG_LINE_COLOUR, m_colours)) return FALSE;
    m_lineColour.SetColour(draw::GetPanelColorRGB(head.colour1, head.paletteKind) & 0xFFFFFFu);

    // A vector line has no inside, so it gets neither fill picker nor transparency setting. A line
    // in character mode does.
    const bool line = head.subKind == kLineShape && !m_pData->IsCharacterMode();
    const bool transparent = head.drawMode == kNoFill;
    if (!line) {
        if (!PlaceFillPicker()) return FALSE;
        CheckDlgButton(IDC_SVG_TRANSPARENT, transparent ? BST_CHECKED : BST_UNCHECKED);
        if (panel.HasColour()) {
            m_fillColour.EnableWindow(!transparent);
        } else {
            // Without colour the pickers show palette entries 0 and 1 and are locked. Only the
            // display changes; the colours in the record stay as they are.
            m_lineColour.SetColour(draw::GetPaletteColor(0, draw::kMode16Colours) & 0xFFFFFFu);
            m_fillColour.SetColour(draw::GetPaletteColor(1, draw::kMode16Colours) & 0xFFFFFFu);
            EnableDlgItem(IDC_SVG_TRANSPARENT, FALSE);
            m_lineColour.EnableWindow(FALSE);
            m_fillColour.EnableWindow(FALSE);
        }
    }

    m_weight.SubclassDlgItem(IDC_SVG_WEIGHT, this);
    SetDlgItemInt(IDC_SVG_WEIGHT, head.gridCode, FALSE);
    SendDlgItemMessage(IDC_SVG_WEIGHT_SPIN, UDM_SETRANGE32, kMinLineWeight, kMaxLineWeight);
    // Raised after the first number is in, because setting the text sends EN_CHANGE, which
    // OnWeightChanged acts on only while this flag is set.
    m_bEditReady = 1;
    m_styles.SubclassDlgItem(IDC_SVG_LINE_STYLES, this);
    return TRUE;
}

// Apart from OnInitDialog, the line page calls this later, when a vector line turns into a
// character line. It relies on m_colours having been filled.
bool CSVGGenPpg::PlaceFillPicker() {
    if (!PlaceColourPicker(this, m_fillColour, IDC_SVG_FILL_COLOUR, m_colours)) return false;
    const sOBHDR& head = *m_pData->GetRecord();
    m_fillColour.SetColour(draw::GetPanelColorRGB(m_pData->RecordByte(SVG_FILL_COLOUR_OFFSET), head.paletteKind) &
                           0xFFFFFFu);
    return true;
}

void CSVGGenPpg::FillStyles(std::span<const char* const> entries, int selected) {
    // Selecting a row below sends LVN_ITEMCHANGED, which would otherwise be handled as a choice by
    // the user.
    m_bListReady = 0;
    m_styles.DeleteAllItems();
    // A width of 0 means there is no column yet, so filling the list a second time does not add
    // another.
    if (m_styles.SendMessage(LVM_GETCOLUMNWIDTH, 0) == 0) m_styles.InsertColumn(0, "", LVCFMT_LEFT, 120);
    // A negative argument means the style stored in the data. If no entry carries the number, no
    // row is selected.
    const int style = selected >= 0 ? selected : m_pData->GetStyle();
    int row = 0;
    for (const char* text : entries) {
        const std::optional<ComboEntry> entry = ParseComboEntry(text);
        if (!entry || entry->number < 0) continue;
        // The row number advances only for entries that are kept, so skipped ones leave no gap.
        const int index = m_styles.InsertItem(row++, entry->name.c_str());
        m_styles.SetItemData(index, static_cast<DWORD_PTR>(entry->number));
        if (entry->number == style)
            m_styles.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    m_bListReady = 1;
}

void CSVGGenPpg::OnLineColour(NMHDR* header, LRESULT* result) {
    const auto* chosen = reinterpret_cast<const NMCOOLSELECT*>(header);
    sOBHDR& head = *m_pData->GetRecord();
    head.colour1 = static_cast<BYTE>(draw::GetPaletteIndex(chosen->dwValue, head.paletteKind));
    NotifyObSheet(this);
    if (result) *result = 0;
}

void CSVGGenPpg::OnFillColour(NMHDR* header, LRESULT* result) {
    const auto* chosen = reinterpret_cast<const NMCOOLSELECT*>(header);
    // The fill colour is reached by its byte offset in the record, not through a header field as
    // the line colour is.
    m_pData->SetRecordByte(SVG_FILL_COLOUR_OFFSET, static_cast<BYTE>(draw::GetPaletteIndex(
                                                       chosen->dwValue, m_pData->GetRecord()->paletteKind)));
    NotifyObSheet(this);
    if (result) *result = 0;
}

void CSVGGenPpg::OnTransparent() {
    const bool transparent = IsDlgButtonChecked(IDC_SVG_TRANSPARENT) == BST_CHECKED;
    m_pData->GetRecord()->drawMode = transparent ? kNoFill : kFilled;
    // The picker is missing on a page opened for a vector line.
    if (m_fillColour.GetSafeHwnd()) m_fillColour.EnableWindow(!transparent);
    NotifyObSheet(this);
}

// A weight outside 1 to 8 gives way to the one before.
void CSVGGenPpg::OnWeightChanged() {
    if (!m_bEditReady) return;
    sOBHDR& head = *m_pData->GetRecord();
    CString text;
    GetDlgItemText(IDC_SVG_WEIGHT, text);
    // Empty or non-numeric text reads as 0, which is out of range and so brings the old weight
    // back. As every keystroke is handled, typing 12 over a 5 stores 1 at the first digit, and the
    // 12 is then turned back into 1.
    const long typed = std::strtol(text.GetString(), nullptr, 10);
    const long weight = typed < kMinLineWeight || typed > kMaxLineWeight ? head.gridCode : typed;
    // Rewriting the field sends EN_CHANGE again; with the flag down that nested call returns at
    // once instead of recursing.
    m_bEditReady = 0;
    SetDlgItemInt(IDC_SVG_WEIGHT, static_cast<UINT>(weight), FALSE);
    m_bEditReady = 1;
    head.gridCode = static_cast<BYTE>(weight);
    NotifyObSheet(this);
}

void CSVGGenPpg::OnStyleChanged(NMHDR* header, LRESULT* result) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if (result) *result = 0;
    // Moving the selection sends several notifications, for the row losing it and for focus as
    // well. Only a row going from unselected to selected counts.
    if (!m_bListReady || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    const auto style = static_cast<BYTE>(m_styles.GetItemData(change->iItem));
    // Choosing the style already stored changes nothing, so the sheet is not notified.
    if (style == m_pData->GetStyle()) return;
    model::SetShapeStyle(*m_pData, style);
    // Comes after the style is stored, because the derived pages read it back to decide which
    // controls to show.
    OnStyleSet();
    NotifyObSheet(this);
}

COvalGenPpg::COvalGenPpg(COvalData* data) : CSVGGenPpg(data, IDD_SVG_GENERAL) {}

// An oval is drawn with solid lines only.
BOOL COvalGenPpg::OnInitDialog() {
    if (!CSVGGenPpg::OnInitDialog()) return FALSE;
    // Needs the list control that the base class has just attached.
    FillStyles(SolidLineStyles());
    return TRUE;
}
