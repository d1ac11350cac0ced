/*
 * Shows a box filled with one palette colour and supplies the General page that edits it. The
 * colour is kept in the data chunk's record as a palette index, and drawing, the description and
 * the page's picker turn it into RGB through the record's palette kind. A pick on the page goes
 * the other way, from RGB to an index written straight into the chunk, after which the sheet is
 * told.
 */
#include "graphics/ColorBoxOb.h"

#include <algorithm>

#include "GraphicsModule.h"
#include "ObjectSheet.h"
#include "afxui/Gdi.h"
#include "drawcore/PanelColours.h"
#include "model/pages/CharShapeData.h"
#include "modelservices/PanelDescription.h"
#include "objbase/ObPps.h"
#include "pageview/views/PanelDisplayGdi.h"
#include "graphics/resource.h"

namespace {

// The pattern monochrome faces are filled with: the panel display's 50 %
// checkerboard, or, on panels that build none, one of our own.
HBRUSH MonochromeFacePattern() {
    if (HBRUSH panel = PanelGdi().patternBrushes[1]) return panel;
    // Made on the first call that needs it and kept from then on. A failed creation is kept too,
    // as a null brush, and DrawShaded then draws nothing.
    static const HBRUSH own = [] {
        BYTE rows[16] = {};  // 8 rows of 16 bits
        // 0xAA is 10101010 and 0x55 is 01010101, so neighbouring rows are shifted by one pixel.
        // CreateBitmap wants rows aligned to 16 bits, hence the step of two bytes with the second
        // left at zero.
        for (int row = 0; row < 8; ++row) rows[row * 2] = (row & 1) ? 0x55 : 0xAA;
        HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, rows);
        HBRUSH brush = bitmap ? CreatePatternBrush(bitmap) : nullptr;
        // The brush keeps its own copy of the pattern, so the bitmap can go at once.
        if (bitmap) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        return brush;
    }();
    return own;
}

model::Size Cell() {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    // Held to at least one pixel each way, so a default size built from it is never empty.
    return {std::max(1, panel.CharWidth()), std::max(1, panel.CharHeight())};
}

}  // namespace

CColorBoxData* CColorBoxOb::GetData() const { return dynamic_cast<CColorBoxData*>(m_pChunk); }

// Eight cells wide and four high: a character cell of 8 by 16 pixels gives 64 by 64.
model::Size CColorBoxOb::GetDefaultSize() const { return {8 * Cell().cx, 4 * Cell().cy}; }

DWORD CColorBoxOb::GetBoxColour() const {
    CColorBoxData* data = GetData();
    if (!data) return 0;
    const sOBHDR& head = *data->GetRecord();
    // The mask clears the top byte, leaving red in the lowest byte, then green, then blue.
    return static_cast<DWORD>(draw::GetPaletteColor(head.colour1, head.paletteKind)) & 0xFFFFFFu;
}

void CColorBoxOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    if (!dc || !GetData()) return;
    const model::Rect r = DrawRect(target).Normalized();
    // FillSolidRect changes the DC's background colour, so the caller's is saved here and put back
    // after the fill.
    const COLORREF background = ::GetBkColor(*dc);
    const RECT area{r.left, r.top, r.right, r.bottom};
    dc->FillSolidRect(&area, graphics::ShownRgb(GetBoxColour()));
    dc->SetBkColor(background);
    if (flags == 0 && GetCropMarks()) DrawCropMarks(dc, target);
}

// The pattern ANDed with what is there: its clear bits take the box colour
// (the text colour), its set bits the DC's background colour.
void CColorBoxOb::DrawShaded(CDC* dc, const model::Rect*) {
    const HBRUSH pattern = MonochromeFacePattern();
    if (!dc || !GetData() || !pattern) return;
    const model::Rect r = m_rect.Normalized();
    const HGDIOBJ previousBrush = dc->SelectObject(reinterpret_cast<HGDIOBJ>(pattern));
    const COLORREF previousText = dc->SetTextColor(graphics::ShownRgb(GetBoxColour()));
    dc->PatBlt(r.left, r.top, r.Width(), r.Height(), MERGECOPY);
    dc->SetTextColor(previousText);
    dc->SelectObject(previousBrush);
}

int CColorBoxOb::EditProperties(CWnd* parent, CObDataChunk* copy) {
    return graphics::RunObjectSheetWithAttributes<CColorBoxOb, CColorBoxData, CColorBoxGenPpg>(parent, copy);
}

// A colour box has nothing but its face to colour: line and text colours are refused, fill and
// background both accepted, and other commands are left to the base class.
BOOL CColorBoxOb::CanApplyCommand(UINT command) const {
    switch (command) {
    case ID_OB_LINE_COLOUR:
    case ID_OB_TEXT_COLOUR: return FALSE;
    case ID_OB_FILL_COLOUR:
    case ID_OB_BACKGROUND_COLOUR: return TRUE;
    default: return CPavOb::CanApplyCommand(command);
    }
}

void CColorBoxOb::GetDescription(CString& text) const {
    const DWORD colour = GetBoxColour();
    // For a colour of 0x0080FF this gives R 255, G 128, B 0, since red is the lowest byte.
    text.Format(" %s R %d  G %d  B %d", graphics::OwnString(IDS_COLOR_BOX).GetString(), static_cast<int>(colour & 0xFF),
                static_cast<int>((colour >> 8) & 0xFF), static_cast<int>((colour >> 16) & 0xFF));
}

// ---- the General page ---------------------------------------------------------

BEGIN_MESSAGE_MAP(CColorBoxGenPpg, CPropertyPageExt)
    ON_NOTIFY(CPN_SELECTED, IDC_COLOR_BOX_COLOUR, OnColour)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CColorBoxGenPpg::CColorBoxGenPpg(CColorBoxData* data) : CPropertyPageExt(IDD_COLOR_BOX_GENERAL, 0), m_pData(data) {}

BOOL CColorBoxGenPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    m_styles.SubclassDlgItem(IDC_COLOR_BOX_STYLES, this);
    m_styles.InsertColumn(0, "", LVCFMT_LEFT, 120);
    // The one style a colour box has.
    const int item = m_styles.InsertItem(0, "Color Box");
    m_styles.SetItemData(item, 0);
    m_styles.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

    const sOBHDR& head = *m_pData->GetRecord();
    m_colours = PanelPickerColours(head.paletteKind);
    if (!PlaceColourPicker(this, m_colour, IDC_COLOR_BOX_COLOUR, m_colours)) return FALSE;
    m_colour.m_strDefaultText.Empty();
    m_colour.SetFlatMode(FALSE);
    m_colour.SetColour(static_cast<DWORD>(draw::GetPaletteColor(head.colour1, head.paletteKind)) & 0xFFFFFFu);
    return TRUE;
}

void CColorBoxGenPpg::OnColour(NMHDR* header, LRESULT* result) {
    const auto* chosen = reinterpret_cast<const NMCOOLSELECT*>(header);
    sOBHDR& head = *m_pData->GetRecord();
    const int index = draw::GetPaletteIndex(chosen->dwValue, head.paletteKind);
    // A negative index means no palette entry was found, so the stored colour stays; the sheet is
    // notified either way.
    if (index >= 0) head.colour1 = static_cast<BYTE>(index);
    NotifyObSheet(this);
    if (result) *result = 0;
}
