/*
 * Draws a button that shows a colour, and drops down a grid of named colours with optional boxes
 * for the automatic and a custom colour. A click makes the picker open the popup, which takes the
 * focus and the mouse capture and sends each highlighted colour to the picker's window, then one
 * closing message with the result. The picker turns these into its own colour and passes them on
 * to its parent with its control ID. The popup works on item numbers: 0 and up for table cells,
 * special values for the two boxes and for no item.
 */
#include "reportshell/CColourPicker.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "reportshell/ReportText.h"
#include "reporteditor/resource.h"
#include "win32ui/application.h"
#include "win32ui/colourdialog.h"

namespace reportshell {

IMPLEMENT_DYNAMIC(CColourPicker, CButton)

namespace {

struct TableEntry {
    COLORREF colour;
    const char* name;
};

// The index in this table is also the cell's item number, filled row by row from the top left, so
// reordering entries moves the cells on screen. Drawing, tooltips, keyboard moves and the lookup
// of the opening colour share these indices.
const TableEntry kColours[] = {
    {RGB(0, 0, 0), "Black"},
    {RGB(165, 42, 0), "Brown"},
    {RGB(0, 64, 64), "Dark Olive Green"},
    {RGB(0, 85, 0), "Dark Green"},
    {RGB(0, 0, 94), "Dark Teal"},
    {RGB(0, 0, 139), "Dark blue"},
    {RGB(75, 0, 130), "Indigo"},
    {RGB(40, 40, 40), "Dark grey"},
    {RGB(139, 0, 0), "Dark red"},
    {RGB(255, 104, 32), "Orange"},
    {RGB(139, 139, 0), "Dark yellow"},
    {RGB(0, 147, 0), "Green"},
    {RGB(56, 142, 142), "Teal"},
    {RGB(0, 0, 255), "Blue"},
    {RGB(123, 123, 192), "Blue-grey"},
    {RGB(102, 102, 102), "Grey - 40"},
    {RGB(255, 0, 0), "Red"},
    {RGB(255, 173, 91), "Light orange"},
    {RGB(50, 205, 50), "Lime"},
    {RGB(60, 179, 113), "Sea green"},
    {RGB(127, 255, 212), "Aqua"},
    {RGB(125, 158, 192), "Light blue"},
    {RGB(128, 0, 128), "Violet"},
    {RGB(127, 127, 127), "Grey - 50"},
    {RGB(255, 192, 203), "Pink"},
    {RGB(255, 215, 0), "Gold"},
    {RGB(255, 255, 0), "Yellow"},
    {RGB(0, 255, 0), "Bright green"},
    {RGB(64, 224, 208), "Turquoise"},
    {RGB(192, 255, 255), "Skyblue"},
    {RGB(72, 0, 72), "Plum"},
    {RGB(192, 192, 192), "Light grey"},
    {RGB(255, 228, 225), "Rose"},
    {RGB(210, 180, 140), "Tan"},
    {RGB(255, 255, 224), "Light yellow"},
    {RGB(152, 251, 152), "Pale green "},
    {RGB(175, 238, 238), "Pale turquoise"},
    {RGB(104, 131, 139), "Pale blue"},
    {RGB(230, 230, 250), "Lavender"},
    {RGB(255, 255, 255), "White"},
};
// The popup's loops and range checks run to kColourCount, so adding or dropping a row without
// changing that constant must not build. The table has 40 rows, giving items 0 to 39.
static_assert(std::size(kColours) == CColourPopup::kColourCount);

constexpr const char* kPopupClass = "PavColourPopup";
constexpr WORD kPaletteVersion = 0x300;

void fill(HDC dc, const RECT& rect, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

// The drop-down arrow: a small triangle pointing down in the arrow square.
void drawArrow(HDC dc, const CRect& area, bool pushed, bool disabled) {
    // The face is filled first because DrawEdge with BF_RECT paints just the border and leaves the
    // middle as it was.
    fill(dc, area, GetSysColor(COLOR_3DFACE));
    CRect frame = area;
    DrawEdge(dc, &frame, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    const int shift = pushed ? 1 : 0;
    // For a square 17 pixels wide, half is max(2, 17 / 4) = 4: the triangle's top runs from cx - 4
    // to cx + 4 at cy - 2, and its tip is at cy + 3. The minimum of 2 keeps a tiny arrow visible,
    // and a pushed button moves the triangle one pixel right and down.
    const int half = std::max(2, area.Width() / 4);
    const int cx = area.left + area.Width() / 2 + shift, cy = area.top + area.Height() / 2 + shift;
    const POINT points[] = {{cx - half, cy - half / 2}, {cx + half, cy - half / 2}, {cx, cy + half / 2 + 1}};
    const COLORREF colour = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    const HBRUSH brush = CreateSolidBrush(colour);
    const HPEN pen = CreatePen(PS_SOLID, 1, colour);
    const HGDIOBJ oldBrush = SelectObject(dc, reinterpret_cast<HGDIOBJ>(brush));
    const HGDIOBJ oldPen = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
    Polygon(dc, points, 3);
    // The old pen and brush go back into the context before the new ones are deleted, as a GDI
    // object must not be deleted while it is selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

// The area is a copy, since DrawText takes a writable rectangle. DT_NOPREFIX prints an ampersand
// in the text as it is instead of underlining the next letter. The caller sets the background mode
// and the font.
void drawCentred(HDC dc, const CString& text, CRect area, COLORREF colour) {
    SetTextColor(dc, colour);
    DrawText(dc, text, text.GetLength(), &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

CColourPicker::CColourPicker()
    : m_backgroundColour(GetSysColor(COLOR_3DFACE)),
      m_textColour(GetSysColor(COLOR_BTNTEXT)),
      m_strDefaultText(LoadReportText(IDS_COLOUR_AUTOMATIC)),
      m_strCustomText(LoadReportText(IDS_COLOUR_MORE)) {}

// Destroys an open popup directly instead of through end, so no closing message is sent to a
// picker that is going away. The pointer is usable here because onPopupEnd clears it as soon as a
// popup closes.
CColourPicker::~CColourPicker() {
    if (m_pPopup && m_pPopup->m_hWnd) m_pPopup->DestroyWindow();
}

// Colours may be set before the control has a window; they are then just stored and show at the
// first drawing.
void CColourPicker::redraw() {
    if (m_hWnd) InvalidateRect(nullptr);
}

// The mode decides which of the two colours the picker edits; the other one stays as it is. The
// popup's results and the dialog data exchange both come in through here.
void CColourPicker::SetColour(COLORREF colour) {
    if (m_nMode == kTextColourMode) m_textColour = colour;
    else m_backgroundColour = colour;
    redraw();
}

void CColourPicker::SetBackgroundColour(COLORREF colour) {
    m_backgroundColour = colour;
    redraw();
}

void CColourPicker::SetTextColour(COLORREF colour) {
    m_textColour = colour;
    redraw();
}

void CColourPicker::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    // Owner drawing makes Windows send WM_DRAWITEM for the button, which OnChildNotify hands to
    // DrawItem.
    ModifyStyle(0, BS_OWNERDRAW);
    const int edgeX = GetSystemMetrics(SM_CXEDGE), edgeY = GetSystemMetrics(SM_CYEDGE);
    const int arrowWidth = std::max(GetSystemMetrics(SM_CXHTHUMB), 5 * edgeX);
    const int arrowHeight = std::max(GetSystemMetrics(SM_CYVTHUMB), 5 * edgeY);
    // The arrow area is a square, as wide as the larger of the two scroll bar thumb sizes and at
    // least five edges. With edges of 2 and thumbs of 17, side is 17, so the control is grown to
    // at least 2 * 2 + 2 * 17 = 38 wide and 17 + 2 * 2 = 21 high.
    const int side = std::max(arrowWidth, arrowHeight);
    CRect client;
    GetClientRect(&client);
    const int width = std::max(client.Width(), 2 * edgeX + 2 * side);
    const int height = std::max(client.Height(), side + 2 * edgeY);
    if (width != client.Width() || height != client.Height())
        SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Centres the square vertically and puts it just inside the right edge. At 100 by 21 with
    // edges of 2 and a side of 17, it spans 81 to 98 across and 2 to 19 down. The rectangle is
    // computed just here, so a later resize of the control does not move the arrow.
    const int top = (height - side) / 2;
    m_arrowRect = CRect(width - edgeX - side, top, width - edgeX, top + side);
}

// Handles messages that Windows sends to the parent about this button and that are reflected back
// to it. TRUE reports them as dealt with; other notifications go to the base class.
BOOL CColourPicker::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM && lParam != 0) {
        DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        *result = TRUE;
        return TRUE;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        OnClicked();
        *result = 0;
        return TRUE;
    }
    return CButton::OnChildNotify(message, wParam, lParam, result);
}

// Receives what the popup sends to its owner. The colour travels in wParam, and both closing
// messages share one handler that tells them apart.
LRESULT CColourPicker::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case CPN_SELENDOK:
    case CPN_SELENDCANCEL: onPopupEnd(message, static_cast<COLORREF>(wParam)); return 0;
    case CPN_SELCHANGE: onSelectionChange(static_cast<COLORREF>(wParam)); return 0;
    default: return CButton::WindowProc(message, wParam, lParam);
    }
}

// Sends rather than posts, so the parent has finished its handling when this returns. The control
// ID in lParam lets one parent tell several pickers apart.
void CColourPicker::notifyParent(UINT message, COLORREF colour) {
    if (const HWND parent = ::GetParent(m_hWnd))
        ::SendMessage(parent, message, static_cast<WPARAM>(colour), static_cast<LPARAM>(GetDlgCtrlID()));
}

void CColourPicker::OnClicked() {
    if (m_bActive) return;
    // Set before the popup opens, so a click arriving meanwhile cannot open a second one. It also
    // keeps the button drawn as pushed until onPopupEnd clears it, and is taken back below if
    // opening fails.
    m_bActive = TRUE;
    CRect button;
    GetWindowRect(&button);
    // Kept so that a cancel can undo the colours which tracking has already put into the picker.
    m_initialColour = GetColour();
    // The popup's top left starts at the button's bottom left, in screen coordinates. The button's
    // rectangle goes along so that the popup can move above it when there is no room below.
    m_pPopup = CColourPopup::Open(CPoint(button.left, button.bottom), button, GetColour(), this, m_strDefaultText,
                                  m_strCustomText);
    if (!m_pPopup) {
        m_bActive = FALSE;
        return;
    }
    redraw();
    notifyParent(CPN_DROPDOWN, GetColour());
}

// The state is reset and the final colour stored before the parent hears of it, so a handler that
// reads the picker or opens it again finds it closed and up to date. The parent gets CPN_CLOSEUP
// first, then whether the choice was accepted or cancelled.
void CColourPicker::onPopupEnd(UINT message, COLORREF colour) {
    m_bActive = FALSE;
    m_pPopup = nullptr;
    SetColour(message == CPN_SELENDOK ? colour : m_initialColour);
    notifyParent(CPN_CLOSEUP, GetColour());
    notifyParent(message, GetColour());
}

// Without tracking, the picker keeps its colour while the highlight moves, but the parent is still
// told the highlighted one and can show a preview itself.
void CColourPicker::onSelectionChange(COLORREF colour) {
    if (m_bTrackSelection) SetColour(colour);
    notifyParent(CPN_SELCHANGE, colour);
}

void CColourPicker::DrawItem(const DRAWITEMSTRUCT* item) {
    const HDC dc = item->hDC;
    const CRect rect(item->rcItem);
    const bool disabled = (item->itemState & ODS_DISABLED) != 0;
    const bool pushed = (item->itemState & ODS_SELECTED) != 0 || m_bActive;
    drawArrow(dc, m_arrowRect, pushed, disabled);
    CRect edge = rect;
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);

    const int edgeX = GetSystemMetrics(SM_CXEDGE), edgeY = GetSystemMetrics(SM_CYEDGE);
    // The area left of the arrow and inside the sunken border; the colour, the text and the focus
    // frame are all kept to it.
    const CRect face(rect.left + edgeX, rect.top + edgeY, m_arrowRect.left, rect.bottom - edgeY);
    const bool automaticBackground = m_backgroundColour == CLR_AUTOMATIC;
    // CLR_AUTOMATIC is a marker and not a colour to paint with, so the button face colour stands
    // in for it. A disabled picker hides its colour the same way.
    fill(dc, face, disabled || automaticBackground ? GetSysColor(COLOR_3DFACE) : m_backgroundColour);

    CString text;
    GetWindowText(text);
    if (!text.IsEmpty()) {
        SetBkMode(dc, TRANSPARENT);
        if (disabled) {
            // Disabled text looks engraved: a light copy one pixel down and right, then the
            // shadow-coloured text over it. The other order would let the light copy cover the
            // dark one.
            CRect raised = face;
            raised.OffsetRect(1, 1);
            drawCentred(dc, text, raised, GetSysColor(COLOR_3DHIGHLIGHT));
            drawCentred(dc, text, face, GetSysColor(COLOR_3DSHADOW));
        } else {
            drawCentred(dc, text, face, m_textColour == CLR_AUTOMATIC ? RGB(0, 0, 0) : m_textColour);
        }
    }
    if (item->itemState & ODS_FOCUS) {
        CRect focus = face;
        focus.DeflateRect(1, 1);
        DrawFocusRect(dc, &focus);
    }
}

}  // namespace reportshell

// Moves the colour between a dialog's variable and the picker, in the direction the exchange asks
// for. The control must already be attached to a picker object; otherwise the cast gives null and
// the variable is left unchanged.
void DDX_ColourPicker(CDataExchange* exchange, int id, COLORREF& colour) {
    const HWND control = exchange->PrepareCtrl(id);
    auto* picker = dynamic_cast<CColourPicker*>(CWnd::FromHandlePermanent(control));
    if (!picker) return;
    if (exchange->m_bSaveAndValidate) colour = picker->GetColour();
    else picker->SetColour(colour);
}

namespace reportshell {

COLORREF CColourPopup::TableColour(int index) {
    return index >= 0 && index < kColourCount ? kColours[index].colour : CLR_AUTOMATIC;
}

LPCSTR CColourPopup::TableName(int index) { return index >= 0 && index < kColourCount ? kColours[index].name : ""; }

CColourPopup::CColourPopup(COLORREF colour, CColourPicker* owner, LPCSTR automaticText, LPCSTR customText)
    : m_nMargin(GetSystemMetrics(SM_CXEDGE)),
      m_strAutomaticText(automaticText ? automaticText : ""),
      m_strCustomText(customText ? customText : ""),
      m_initialColour(colour),
      m_selectedColour(colour),
      m_pOwner(owner) {
    // LOGPALETTE already contains one entry, so room for 39 more is added to hold the 40 colours.
    std::vector<BYTE> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * (kColourCount - 1));
    auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
    palette->palVersion = kPaletteVersion;
    palette->palNumEntries = kColourCount;
    for (int i = 0; i < kColourCount; ++i)
        palette->palPalEntry[i] = {GetRValue(kColours[i].colour), GetGValue(kColours[i].colour),
                                   GetBValue(kColours[i].colour), 0};
    m_palette.CreatePalette(palette);
}

CColourPopup* CColourPopup::Open(CPoint at, const CRect& button, COLORREF colour, CColourPicker* owner,
                                 LPCSTR automaticText, LPCSTR customText) {
    auto* popup = new CColourPopup(colour, owner, automaticText, customText);
    // Creation can fail before or after a window exists: with a window the popup is ended through
    // DestroyWindow, without one the object is simply deleted. Callers get null either way.
    if (!popup->create(at, button)) {
        if (popup->m_hWnd) popup->DestroyWindow();
        else delete popup;
        return nullptr;
    }
    return popup;
}

// Lays the popup out from the top: margin, automatic box, grid, custom box, margin. A box that is
// not offered gets an empty rectangle and takes no height. It runs before the window exists, so
// the rectangles are in the coming window's client coordinates.
void CColourPopup::measure() {
    const int width = kColumns * kBoxSize + 2 * m_nMargin;
    int height = rows() * kBoxSize + 2 * m_nMargin;
    int textHeight = 0;
    // A memory context is enough to measure text without a window. It uses the same font as
    // drawItem, so the measured height fits what is drawn; both boxes take the taller text's
    // height.
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    for (const CString* text : {&m_strAutomaticText, &m_strCustomText}) {
        SIZE size{};
        if (!text->IsEmpty() && GetTextExtentPoint32(dc, *text, text->GetLength(), &size))
            textHeight = std::max(textHeight, static_cast<int>(size.cy));
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    // With text 13 high and a margin of 2, a box is 13 + 8 + 2 = 23 high, and under an automatic
    // box the grid starts at 2 + 23 = 25.
    const int boxHeight = textHeight + 4 * m_nMargin + 2;
    // A text longer than the grid is wide is cut at the box's edge.
    m_automaticRect = hasAutomatic() ? CRect(m_nMargin, m_nMargin, width - m_nMargin, m_nMargin + boxHeight) : CRect();
    m_nGridTop = m_nMargin + (hasAutomatic() ? boxHeight : 0);
    const int gridBottom = m_nGridTop + rows() * kBoxSize;
    m_customRect = hasCustom() ? CRect(m_nMargin, gridBottom, width - m_nMargin, gridBottom + boxHeight) : CRect();
    if (hasAutomatic()) height += boxHeight;
    if (hasCustom()) height += boxHeight;
    m_windowRect = CRect(0, 0, width, height);
}

BOOL CColourPopup::create(CPoint at, const CRect& button) {
    // The class is registered once, on the first popup; the result is kept, so a failure then
    // makes later calls return FALSE as well.
    static const ATOM registered = [] {
        WNDCLASS windowClass{};
        windowClass.style = CS_SAVEBITS | CS_CLASSDC | CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = &::DefWindowProc;
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        windowClass.lpszClassName = kPopupClass;
        return RegisterClass(&windowClass);
    }();
    if (!registered) return FALSE;
    measure();
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    CRect place(at.x, at.y, at.x + m_windowRect.Width(), at.y + m_windowRect.Height());
    // Slides the popup left when it passes the right side: on a screen 1920 wide, 1850 to 2010
    // becomes 1760 to 1920. The left side is checked afterwards, so a popup too wide for the
    // screen starts at 0. If it passes the bottom, it is moved up until its lower edge meets the
    // button's top.
    if (place.right > screenWidth) place.OffsetRect(screenWidth - place.right, 0);
    if (place.left < 0) place.OffsetRect(-place.left, 0);
    if (place.bottom > screenHeight) place.OffsetRect(0, button.top - place.bottom);
    if (!CreateEx(0, kPopupClass, "", WS_POPUP | WS_VISIBLE, place, m_pOwner, 0)) return FALSE;
    m_windowRect = place;

    // Where the picker's colour lies: automatic, a cell, else custom.
    int initial = kNone;
    if (m_initialColour == CLR_AUTOMATIC && hasAutomatic()) initial = kAutomatic;
    for (int i = 0; i < kColourCount && initial == kNone; ++i)
        if (kColours[i].colour == m_initialColour) initial = i;
    if (initial == kNone && hasCustom()) initial = kCustom;
    // Set directly and not through changeSelection, so opening the popup sends no CPN_SELCHANGE.
    // The chosen item stays marked while the current one follows the mouse and keys.
    m_nCurrentItem = m_nChosenItem = initial;
    // The keys go to the popup while it is open, as to any window just shown on top.
    m_hPreviousFocus = ::SetFocus(m_hWnd);
    // With the capture, button releases outside the popup arrive here too, which is how a click
    // elsewhere cancels it.
    SetCapture(m_hWnd);
    return TRUE;
}

CRect CColourPopup::GetItemRect(int item) const {
    if (item == kAutomatic) return m_automaticRect;
    if (item == kCustom) return m_customRect;
    if (item < 0 || item >= kColourCount) return CRect();
    // The remainder gives the column and the quotient the row. If kColumns were 8, item 10 would
    // be in column 2 of row 1, the third cell of the second row.
    const int left = m_nMargin + (item % kColumns) * kBoxSize, top = m_nGridTop + (item / kColumns) * kBoxSize;
    return CRect(left, top, left + kBoxSize, top + kBoxSize);
}

// Gives kNone over the margins. PtInRect leaves out the right and bottom edges, so a point on the
// border of two cells belongs to just one of them.
int CColourPopup::HitTest(CPoint point) const {
    if (hasAutomatic() && m_automaticRect.PtInRect(point)) return kAutomatic;
    if (hasCustom() && m_customRect.PtInRect(point)) return kCustom;
    for (int i = 0; i < kColourCount; ++i)
        if (GetItemRect(i).PtInRect(point)) return i;
    return kNone;
}

// The custom box has no colour of its own until the dialog is answered, so highlighting it reports
// the colour the popup opened with, as does kNone.
COLORREF CColourPopup::colourOf(int item) const {
    if (item == kAutomatic) return CLR_AUTOMATIC;
    if (item >= 0 && item < kColourCount) return kColours[item].colour;
    return m_initialColour;
}

void CColourPopup::changeSelection(int item) {
    // Mouse moves within one item stop here, so they cause neither repainting nor messages to the
    // owner.
    if (item == m_nCurrentItem) return;
    // Both rectangles are taken before the current item changes, as the old one must be repainted
    // to lose its frame.
    const CRect before = GetItemRect(m_nCurrentItem), after = GetItemRect(item);
    m_nCurrentItem = item;
    InvalidateRect(&before);
    InvalidateRect(&after);
    m_selectedColour = colourOf(item);
    if (m_pOwner && m_pOwner->m_hWnd)
        ::SendMessage(m_pOwner->m_hWnd, CPN_SELCHANGE, static_cast<WPARAM>(m_selectedColour), 0);
}

// Together with aboveFirstRow this closes the keyboard's ring: automatic, grid, custom, and round
// again. With both boxes, going right from cell 39 leads to custom, then automatic, then cell 0;
// with neither, cell 39 leads straight to cell 0.
int CColourPopup::belowLastRow() const { return hasCustom() ? kCustom : hasAutomatic() ? kAutomatic : 0; }

int CColourPopup::aboveFirstRow() const {
    return hasAutomatic() ? kAutomatic : hasCustom() ? kCustom : kColourCount - 1;
}

void CColourPopup::onKey(UINT key) {
    const int last = kColourCount - 1;
    const int current = m_nCurrentItem;
    int next = current;
    // From the automatic box the grid starts at its first cell going
    // forward, and the custom box (or the last cell) lies behind it.
    const int afterAutomatic = 0;
    const int beforeAutomatic = hasCustom() ? kCustom : last;
    const int afterCustom = hasAutomatic() ? kAutomatic : 0;
    switch (key) {
    case VK_DOWN:
        if (current == kAutomatic) next = afterAutomatic;
        else if (current == kCustom) next = afterCustom;
        else if (current == kNone) next = 0;
        else next = current + kColumns <= last ? current + kColumns : belowLastRow();
        break;
    case VK_UP:
        if (current == kAutomatic) next = beforeAutomatic;
        else if (current == kCustom || current == kNone) next = last;
        else next = current - kColumns >= 0 ? current - kColumns : aboveFirstRow();
        break;
    case VK_RIGHT:
        if (current == kAutomatic) next = afterAutomatic;
        else if (current == kCustom) next = afterCustom;
        else if (current == kNone) next = 0;
        else next = current < last ? current + 1 : belowLastRow();
        break;
    case VK_LEFT:
        if (current == kAutomatic) next = beforeAutomatic;
        else if (current == kCustom || current == kNone) next = last;
        else next = current > 0 ? current - 1 : aboveFirstRow();
        break;
    case VK_RETURN:
    // Ending destroys the window, so these keys return at once and never reach changeSelection
    // below.
    case VK_SPACE: end(CPN_SELENDOK); return;
    case VK_ESCAPE: end(CPN_SELENDCANCEL); return;
    default: return;
    }
    changeSelection(next);
}

void CColourPopup::end(UINT message) {
    // Releasing the capture, showing the colour dialog, moving the focus and destroying the window
    // can each bring messages back into this window. The flag makes a nested call, such as one
    // from WM_ACTIVATEAPP while the dialog is open, do nothing.
    if (m_bEnding) return;
    m_bEnding = true;
    ReleaseCapture();
    COLORREF colour = m_initialColour;
    if (message == CPN_SELENDOK) {
        if (m_nCurrentItem == kCustom) {
            CHOOSECOLOR choice{};
            choice.lStructSize = sizeof choice;
            choice.hwndOwner = m_hWnd;
            choice.rgbResult = m_initialColour;
            choice.Flags = CC_FULLOPEN | CC_ANYCOLOR | CC_RGBINIT;
            // Cancelling the dialog leaves the opening colour in place, and the owner still gets
            // CPN_SELENDOK with it.
            if (ChooseColor(&choice)) colour = choice.rgbResult;
        } else if (m_nCurrentItem != kNone) {
            colour = colourOf(m_nCurrentItem);
        }
    }
    // The owner is told while the window still exists, and drops its pointer to the popup in
    // onPopupEnd. Destroying comes last, and nothing of the popup is used after it.
    if (m_pOwner && m_pOwner->m_hWnd) ::SendMessage(m_pOwner->m_hWnd, message, static_cast<WPARAM>(colour), 0);
    if (m_hPreviousFocus && ::IsWindow(m_hPreviousFocus)) ::SetFocus(m_hPreviousFocus);
    DestroyWindow();
}

void CColourPopup::drawItem(HDC dc, int item) {
    CRect rect = GetItemRect(item);
    // Boxes that are not offered have empty rectangles, so paint can ask for both without
    // checking.
    if (rect.IsRectEmpty()) return;
    const bool chosen = item == m_nChosenItem, current = item == m_nCurrentItem;
    const bool box = item == kAutomatic || item == kCustom;
    if (chosen) fill(dc, rect, GetSysColor(box ? COLOR_3DLIGHT : COLOR_HIGHLIGHT));
    else fill(dc, rect, GetSysColor(COLOR_3DFACE));
    if (chosen || current) {
        CRect edge = rect;
        // An item that is both chosen and current is drawn sunken; the raised frame marks a
        // current item other than the chosen one.
        DrawEdge(dc, &edge, chosen ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    }
    if (box) {
        const CString& text = item == kAutomatic ? m_strAutomaticText : m_strCustomText;
        CRect inner = rect;
        inner.DeflateRect(m_nMargin, m_nMargin);
        if (item == kAutomatic) {
            const HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_3DSHADOW));
            FrameRect(dc, &inner, shadow);
            DeleteObject(reinterpret_cast<HGDIOBJ>(shadow));
        }
        SetBkMode(dc, TRANSPARENT);
        const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        drawCentred(dc, text, inner, GetSysColor(COLOR_BTNTEXT));
        SelectObject(dc, old);
        return;
    }
    // The colour square inside the cell, outlined in the shadow colour.
    rect.DeflateRect(m_nMargin + 1, m_nMargin + 1);
    // Just table cells get this far: the two boxes have returned above, and other numbers have an
    // empty rectangle, so the index is within the table.
    const HBRUSH brush = CreateSolidBrush(kColours[item].colour);
    const HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
    const HGDIOBJ oldBrush = SelectObject(dc, reinterpret_cast<HGDIOBJ>(brush));
    const HGDIOBJ oldPen = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

void CColourPopup::paint(HDC dc) {
    CRect client;
    GetClientRect(&client);
    fill(dc, client, GetSysColor(COLOR_3DFACE));
    CRect edge = client;
    DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
    if (hasCustom()) {
        // An etched line above the custom box.
        const int y = m_customRect.top - 1;
        const RECT shadow{m_customRect.left, y - 1, m_customRect.right, y};
        const RECT light{m_customRect.left, y, m_customRect.right, y + 1};
        fill(dc, shadow, GetSysColor(COLOR_3DSHADOW));
        fill(dc, light, GetSysColor(COLOR_3DHIGHLIGHT));
    }
    drawItem(dc, kAutomatic);
    drawItem(dc, kCustom);
    for (int i = 0; i < kColourCount; ++i) drawItem(dc, i);
}

LRESULT CColourPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        const HDC dc = BeginPaint(m_hWnd, &ps);
        paint(dc);
        EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_MOUSEMOVE: {
        // The signed macros matter because the captured mouse gives negative coordinates left of
        // or above the popup.
        const int item = HitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        win32::setWindowToolTip(m_hWnd, item >= 0 ? kColours[item].name : "");
        // Over a margin or outside, the last highlighted item stays current instead of being
        // cleared.
        if (item != kNone) changeSelection(item);
        return 0;
    }
    case WM_LBUTTONUP: {
        CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        ClientToScreen(&point);
        CRect window;
        GetWindowRect(&window);
        // Compared in screen coordinates with the whole window, borders included. A release on a
        // margin therefore accepts the item highlighted last.
        end(window.PtInRect(point) ? CPN_SELENDOK : CPN_SELENDCANCEL);
        return 0;
    }
    case WM_KEYDOWN: onKey(static_cast<UINT>(wParam)); return 0;
    case WM_KILLFOCUS: ReleaseCapture(); return 0;
    case WM_ACTIVATEAPP:
        // wParam is zero when another program becomes active; the popup then closes as cancelled
        // and the picker gets its old colour back.
        if (!wParam) end(CPN_SELENDCANCEL);
        return 0;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
        // A palette change made by this window itself is ignored, since repainting for it could
        // set off another change.
        if (message == WM_QUERYNEWPALETTE || reinterpret_cast<HWND>(wParam) != m_hWnd) InvalidateRect(nullptr);
        return message == WM_QUERYNEWPALETTE;
    default: return CWnd::WindowProc(message, wParam, lParam);
    }
}

}  // namespace reportshell
