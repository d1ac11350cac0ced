/*
 * Adapts the shared shape page to rectangles and lines. Each page lets the base class set up its
 * controls, then fills the style list to suit the panel and the shape's mode, and shows only the
 * controls that apply to the chosen style. After a style change the base class calls OnStyleSet,
 * which works out the visible controls again. The line page also switches between horizontal and
 * vertical, which resizes the line.
 */
#include "graphics/LineRectPpg.h"

#include "model/pages/ShapeData.h"
#include "modelservices/PanelDescription.h"
#include "objbase/ObPps.h"

namespace {

bool GraphicPanel() { return model::CurrentPanelDescription().IsPixelAddressed(); }

model::Size OneCell() {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    return {panel.CharWidth(), panel.CharHeight()};
}

void ShowItem(CWnd* page, int id, bool shown) {
    // A control the template does not have is passed over.
    if (HWND item = ::GetDlgItem(page->GetSafeHwnd(), id)) ::ShowWindow(item, shown ? SW_SHOW : SW_HIDE);
}

}  // namespace

// ---- rectangles -------------------------------------------------------------

CRectGenPpg::CRectGenPpg(CRectData* data) : CSVGGenPpg(data, IDD_SVG_GENERAL) {}

BOOL CRectGenPpg::OnInitDialog() {
    if (!CSVGGenPpg::OnInitDialog()) return FALSE;
    // The base class must have run first, as it attaches the list control being filled here.
    // Panels without pixel addressing get character styles only, character rectangles on pixel
    // panels get both sorts, and vector ones just the solid line.
    if (!GraphicPanel()) FillStyles(CharacterLineStyles());
    else if (m_pData->IsCharacterMode()) FillStyles(AllLineStyles());
    else FillStyles(SolidLineStyles());
    ShowWeight();
    return TRUE;
}

void CRectGenPpg::ShowWeight() {
    // Weight applies to the solid vector style, 0, and only where the panel addresses pixels.
    const bool shown = GraphicPanel() && m_pData->GetStyle() == 0;
    for (int id : {IDC_SVG_WEIGHT, IDC_SVG_WEIGHT_SPIN, IDC_SVG_WEIGHT_LABEL}) ShowItem(this, id, shown);
}

// Called once the new style is in the data, so the test sees the new value.
void CRectGenPpg::OnStyleSet() { ShowWeight(); }

// ---- lines ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLineGenPpg, CSVGGenPpg)
    ON_BN_CLICKED(IDC_LINE_HORIZONTAL, OnHorizontal)
    ON_BN_CLICKED(IDC_LINE_VERTICAL, OnVertical)
END_MESSAGE_MAP()

CLineGenPpg::CLineGenPpg(CLineData* data)
    : CSVGGenPpg(data, IDD_LINE_GENERAL),
      m_pLine(data),
      m_nVertical(data->vertical),
      m_nInitialVertical(data->vertical),
      m_initialSize(data->GetRect().Normalized().GetSize()) {}

const std::vector<const char*>& CLineGenPpg::CharacterLines() {
    // The keys go up in twos because the odd number after each belongs to the same style in the
    // other orientation.
    static const std::vector<const char*> styles{"Single Line;128", "Double Line;130", "Dashed Line;132",
                                                 "Dotted Line;134"};
    return styles;
}

const std::vector<const char*>& CLineGenPpg::VectorAndCharacterLines() {
    static const std::vector<const char*> styles = [] {
        std::vector<const char*> all{"Vector Line;0"};
        for (const char* style : CharacterLines()) all.push_back(style);
        return all;
    }();
    return styles;
}

const std::vector<const char*>& CLineGenPpg::VectorLines() {
    static const std::vector<const char*> styles{"Solid;0"};
    return styles;
}

BOOL CLineGenPpg::OnInitDialog() {
    if (!CSVGGenPpg::OnInitDialog()) return FALSE;
    // Both orientations of a character line share the even key.
    const int selected = m_pLine->GetStyle() & ~1;
    // The lowest bit has been cleared to match the list's keys: a stored style of 129 becomes 128
    // and selects "Single Line". Without that, odd styles would show no selection.
    if (!GraphicPanel()) FillStyles(CharacterLines(), selected);
    else if (m_pLine->IsCharacterMode()) FillStyles(VectorAndCharacterLines(), selected);
    else FillStyles(VectorLines(), selected);
    ShowControls();
    CheckRadioButton(IDC_LINE_HORIZONTAL, IDC_LINE_VERTICAL, m_nVertical ? IDC_LINE_VERTICAL : IDC_LINE_HORIZONTAL);
    return TRUE;
}

// Runs at opening and after every style change, since a new style can move the line between vector
// and character mode. Orientation, transparency and fill belong to character lines, weight to
// vector ones.
void CLineGenPpg::ShowControls() {
    const bool character = m_pLine->IsCharacterMode() != FALSE;
    for (int id : {IDC_SVG_WEIGHT, IDC_SVG_WEIGHT_SPIN, IDC_SVG_WEIGHT_LABEL})
        ShowItem(this, id, GraphicPanel() && m_pLine->GetStyle() == 0);
    for (int id : {IDC_LINE_HORIZONTAL, IDC_LINE_VERTICAL, IDC_LINE_BACK_LABEL, IDC_SVG_TRANSPARENT})
        ShowItem(this, id, character);
    // A line opened as a vector line has no fill picker until it turns
    // into a character line.
    if (character && !m_fillColour.GetSafeHwnd() && PlaceFillPicker())
        CheckDlgButton(IDC_SVG_TRANSPARENT,
                       m_pLine->GetRecord()->drawMode == CHARSHAPE_MODE_OUTLINE ? BST_CHECKED : BST_UNCHECKED);
    // The picker may not exist yet, as on a line that has been a vector line all along.
    if (m_fillColour.GetSafeHwnd()) m_fillColour.ShowWindow(character ? SW_SHOW : SW_HIDE);
}

void CLineGenPpg::OnStyleSet() { ShowControls(); }

void CLineGenPpg::SetOrientation(BYTE vertical) {
    m_nVertical = vertical;
    m_pLine->vertical = vertical;
    // Only a line that was vertical when the page opened gets its length
    // back; anything else starts again from one cell.
    const model::Size size = vertical && m_nInitialVertical ? m_initialSize : OneCell();
    // The top left corner stays put and only the size changes. A line opened vertical at 8 by 96
    // shrinks to one cell on Horizontal and is 8 by 96 again on Vertical; one opened horizontal
    // becomes one cell either way.
    const model::Rect r = m_pLine->GetRect().Normalized();
    m_pLine->SetRectExact(model::Rect::FromPointSize(r.TopLeft(), size));
    NotifyObSheet(this);
}

void CLineGenPpg::OnHorizontal() { SetOrientation(0); }
void CLineGenPpg::OnVertical() { SetOrientation(1); }
