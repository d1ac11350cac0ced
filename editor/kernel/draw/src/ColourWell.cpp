/*
 * Builds the cells of a colour popup and connects them with the button that opens it. A popup
 * holds its colours in a palette, and cell numbers are palette indexes. A click makes the button
 * rebuild the cells before the base class handles the message; a chosen cell goes from
 * ChoosePopupEntry through ChooseCell back to the button's Choose, which stores the colour and
 * tells the parent window. CPanelColorPopup replaces the layout and the colours with those of the
 * panel.
 */
#include "draw/ColourWell.h"

#include <vector>

#include "drawcore/PanelColours.h"
#include "win32ui/gdi_dib.h"

namespace {

using draw::ColourTable;

// A palette of the colours, with room for one more entry behind them; the
// entry at `cleared` is black when it lies among them.
bool AttachPalette(CPalette& palette, const ColourTable& colours, int cleared) {
    const std::size_t count = colours.size();
    std::vector<BYTE> block(offsetof(LOGPALETTE, palPalEntry) + (count + 1) * sizeof(PALETTEENTRY));
    auto* record = reinterpret_cast<LOGPALETTE*>(block.data());
    record->palVersion = 0x300;
    record->palNumEntries = static_cast<WORD>(count);
    for (std::size_t i = 0; i < count; ++i)
        record->palPalEntry[i] = {static_cast<BYTE>(colours[i]), static_cast<BYTE>(colours[i] >> 8),
                                  static_cast<BYTE>(colours[i] >> 16), 0};
    // An index equal to the count falls into the spare slot: with 16 colours and index 16 the
    // write stays inside the block, while the palette still has 16 entries.
    if (cleared >= 0 && static_cast<std::size_t>(cleared) <= count) record->palPalEntry[cleared] = {0, 0, 0, 0};
    // The cells are built again at each opening, so the palette of the last time is deleted before
    // a new one is attached.
    palette.DeleteObject();
    return palette.CreatePalette(record) != FALSE;
}

}  // namespace

void SECColorWell::BuildCells() {
    SetLayout();
    CreatePaletteColors();
}

int SECColorWell::GetCellCount() const { return m_palette.GetEntryCount(); }

// CLR_NONE stands for a cell that does not exist, and ChooseCell relies on it to refuse such an
// index.
COLORREF SECColorWell::GetCellColour(int index) const {
    PALETTEENTRY entry{};
    if (index < 0 || m_palette.GetPaletteEntries(static_cast<UINT>(index), 1, &entry) != 1) return CLR_NONE;
    return RGB(entry.peRed, entry.peGreen, entry.peBlue);
}

void SECColorWell::CreatePaletteColors() {
    m_nExtraIndex = 16;
    m_bPaletteBuilt = AttachPalette(m_palette, draw::WindowsOrder16Colours(), m_nExtraIndex) ? TRUE : FALSE;
}

void SECColorWell::SetLayout() {
    m_nCols = 8;
    m_nRows = 2;
}

bool SECPopupColorWell::ChooseCell(int index) {
    const COLORREF colour = GetCellColour(index);
    if (colour == CLR_NONE) return false;
    if (m_pButton) m_pButton->Choose(colour);
    return true;
}

// The button owns the popup, and the popup keeps a pointer back to the button for reporting its
// choice.
void SECColorWellButton::SetPopup(std::unique_ptr<SECPopupColorWell> popup) {
    m_popup = std::move(popup);
    if (m_popup) m_popup->SetOwnerButton(this);
}

// A default popup is made only when none was set before. The returned pointer stays the button's
// property.
SECPopupColorWell* SECColorWellButton::PreparePopup() {
    if (!m_popup) SetPopup(std::make_unique<SECPopupColorWell>());
    m_popup->BuildCells();
    return m_popup.get();
}

void SECColorWellButton::SetColour(COLORREF colour) {
    m_colour = colour;
    // The colour may be set before the window exists; there is nothing to repaint then.
    if (m_hWnd != nullptr) Invalidate();
}

void SECColorWellButton::Choose(COLORREF colour) {
    // The colour is stored before the message is sent, so a parent that asks the button while
    // handling it sees the new colour. The message carries the control's id and the colour.
    SetColour(colour);
    if (CWnd* parent = GetParent())
        parent->SendMessage(kColourWellChosen, static_cast<WPARAM>(GetDlgCtrlID()), static_cast<LPARAM>(colour));
}

// The cells follow the panel's colours of the moment the well opens.
LRESULT SECColorWellButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Cells of an open popup are not rebuilt under the user's click.
    if (message == WM_LBUTTONDOWN && !IsPopupOpen()) PreparePopup();
    return CCoolCtrlBase::WindowProc(message, wParam, lParam);
}

void SECColorWellButton::OnPaintFace(HDC dc, const RECT& client) {
    CCoolCtrlBase::OnPaintFace(dc, client);
    // The right side leaves 14 pixels free, the others 4: a 60 x 20 client gives a well from (4,
    // 4) to (46, 16). A client too small for that shows no well.
    RECT well = {client.left + 4, client.top + 4, client.right - 14, client.bottom - 4};
    if (well.right <= well.left || well.bottom <= well.top) return;
    const HBRUSH brush = ::CreateSolidBrush(m_colour);
    ::FillRect(dc, &well, brush);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    ::FrameRect(dc, &well, reinterpret_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

int SECColorWellButton::PopupEntryCount() const { return m_popup ? m_popup->GetCellCount() : 0; }

int SECColorWellButton::PopupColumns() const { return m_popup ? m_popup->GetColumns() : 1; }

BOOL SECColorWellButton::PopupEntryMarked(int index) const {
    // The mark goes by colour, not by index, so cells of equal colour are marked together.
    return m_popup && m_popup->GetCellColour(index) == m_colour ? TRUE : FALSE;
}

void SECColorWellButton::PaintPopupEntry(HDC dc, int index, const RECT& cell) {
    if (!m_popup) return;
    RECT inner = {cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2};
    const HBRUSH brush = ::CreateSolidBrush(m_popup->GetCellColour(index));
    ::FillRect(dc, &inner, brush);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    ::FrameRect(dc, &inner, reinterpret_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

BOOL SECColorWellButton::ChoosePopupEntry(int index) {
    return m_popup && m_popup->ChooseCell(index) ? TRUE : FALSE;
}

void CPanelColorPopup::SetLayout() {
    if (!draw::PanelHasColour()) {
        m_nCols = 2;
        m_nRows = 1;
    } else {
        m_nCols = 8;
        // Grey panels get one row of 8 cells, other colour panels two rows.
        m_nRows = draw::PanelColourBits() == draw::kGreyBits ? 1 : 2;
    }
    m_nMargin = 0;
    m_nSpacing = 0;
}

void CPanelColorPopup::CreatePaletteColors() {
    ColourTable colours;
    if (!draw::PanelHasColour()) {
        const auto pair = draw::MonochromePair();
        colours = {pair[0], pair[1]};
    } else if (draw::PanelColourBits() == draw::kGreyBits) {
        SetLayout();
        colours = draw::GreyLevels();
    } else {
        colours = draw::PanelOrder16Colours();
    }
    // The index just behind the colours: AttachPalette clears its spare slot and no visible cell
    // turns black.
    m_nExtraIndex = static_cast<int>(colours.size());
    m_bPaletteBuilt = AttachPalette(m_palette, colours, m_nExtraIndex) ? TRUE : FALSE;
}
