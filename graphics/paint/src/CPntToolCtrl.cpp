/*
 * Runs the paint tool bar: it builds the buttons, places width lists and colour pickers among
 * them, and connects both to the canvas in m_pPaintCtrl. The position of an entry in m_Commands
 * sets its button, its image and its tooltip, while m_Controls pairs each embedded control with
 * the command whose separator it covers. Button commands arrive through OnCmdMsg and selections in
 * the embedded controls through OnNotify; both end in calls on the canvas. State flows back in
 * OnUpdateCmdUI and OnUpdateButtons, which read the canvas again. Create must run before the
 * controls have windows, so layout code skips those without one.
 */
#include "paint/CPntToolCtrl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "afxui/CCmdUI.h"
#include "afxui/ResourceChain.h"
#include "paint/CPntCtrl.h"
#include "paint/resource.h"

IMPLEMENT_DYNAMIC(CPntToolCtrl, CToolBarEx)

namespace {

// TooltipOfCommand subtracts this from a command to find its table entry, so it must stay equal to
// the first command in m_StdCommands.
constexpr UINT kFirstCommand = 52768;
constexpr UINT kLastCommand = 52797;
constexpr COLORREF kCellTransparent = RGB(192, 192, 192);
constexpr COLORREF kPickerTransparent = PALETTERGB(255, 0, 0);
constexpr COLORREF kNoColour = 0xFFFFFFFF;
// The size of szText in the tooltip structures, including the terminating null.
constexpr int kTooltipLength = 80;
// The frame-painting message, for window layers that send it.
constexpr UINT kNcPaint = 0x0085;

// The canvas tool each mode button chooses.
struct ModeButton {
    UINT command;
    int mode;
};
constexpr ModeButton kModeButtons[] = {
    {ID_PNT_MAGNIFY, CPntCtrl::modeMagnify},
    {ID_PNT_SELECT_AREA, CPntCtrl::modeSelectArea},
    {ID_PNT_SELECT_COLOR, CPntCtrl::modeSelectColor},
    {ID_PNT_SELECT_TRANSPARENT, CPntCtrl::modeSelectTransparentColor},
    {ID_PNT_FLOOD_FILL, CPntCtrl::modeFloodFill},
    {ID_PNT_ADD_TEXT, CPntCtrl::modeAddText},
    {ID_PNT_AIR_BRUSH, CPntCtrl::modeAirBrush},
    {ID_PNT_FREEHAND_ERASE, CPntCtrl::modeFreehandErase},
    {ID_PNT_FREEHAND_DRAW, CPntCtrl::modeFreehandDraw},
    {ID_PNT_LINE, CPntCtrl::modeLine},
    {ID_PNT_RECTANGLE, CPntCtrl::modeRectangle},
    {ID_PNT_ROUND_RECTANGLE, CPntCtrl::modeRoundRectangle},
    {ID_PNT_ELLIPSE, CPntCtrl::modeEllipse},
    {ID_PNT_FILLED_RECTANGLE, CPntCtrl::modeFilledRectangle},
    {ID_PNT_FILLED_ROUND_RECTANGLE, CPntCtrl::modeFilledRoundRectangle},
    {ID_PNT_FILLED_ELLIPSE, CPntCtrl::modeFilledEllipse},
};

// Returns -1 for a command that chooses no tool. Callers test for a negative result, so the modes
// in the table must not be negative.
int modeOfCommand(UINT command) {
    for (const ModeButton& button : kModeButtons)
        if (button.command == command) return button.mode;
    return -1;
}

// Named entries "R %d G %d B %d" for a list of colours.
std::vector<ColourTableEntry> namedColours(const COLORREF* colours, int count) {
    std::vector<ColourTableEntry> table;
    // A null list or a count of 0 or less gives an empty table. A colour of RGB(255,128,0) gets
    // the name "R 255 G 128 B 0".
    for (int i = 0; colours && i < count; ++i) {
        ColourTableEntry entry{colours[i], {}};
        std::snprintf(entry.szName, sizeof(entry.szName), "R %d G %d B %d", GetRValue(colours[i]),
                      GetGValue(colours[i]), GetBValue(colours[i]));
        table.push_back(entry);
    }
    return table;
}

std::vector<ColourTableEntry> standardColours(int count) {
    std::vector<ColourTableEntry> table;
    for (int i = 0; i < count && i < 16; ++i) {
        ColourTableEntry entry{CPntCtrl::ms_StdColours[i].colour, {}};
        // Copies the full size of the destination, so the names in ms_StdColours must be at least
        // that large.
        std::memcpy(entry.szName, CPntCtrl::ms_StdColours[i].name, sizeof(entry.szName));
        table.push_back(entry);
    }
    return table;
}

// Offers `colours` with `extra` when there are extra colours; without them
// the extra name list is emptied unless `keepNames`.
void offer(CColourPicker& picker, const std::vector<ColourTableEntry>& colours,
           const std::vector<ColourTableEntry>& extra, BOOL keepNames) {
    if (!extra.empty()) {
        picker.SetExtColorTable(colours.data(), static_cast<int>(colours.size()), extra.data(),
                                static_cast<int>(extra.size()));
        return;
    }
    picker.SetColours(colours.data(), static_cast<int>(colours.size()));
    if (!keepNames) picker.m_ExtraNames.RemoveAll();
}

// A 3-D frame: light top and left edges, dark bottom and right ones.
void draw3dRect(CDC& dc, const CRect& r, COLORREF light, COLORREF dark) {
    // The light edges stop one pixel short, so the top right and bottom left corners belong to the
    // dark edges.
    const CRect top(r.left, r.top, r.right - 1, r.top + 1), left(r.left, r.top, r.left + 1, r.bottom - 1);
    const CRect bottom(r.left, r.bottom - 1, r.right, r.bottom), right(r.right - 1, r.top, r.right, r.bottom);
    dc.FillSolidRect(&top, light);
    dc.FillSolidRect(&left, light);
    dc.FillSolidRect(&bottom, dark);
    dc.FillSolidRect(&right, dark);
}

CString loadString(UINT id) {
    // Starts as an empty string, which is what the caller gets if nothing is loaded.
    char text[256] = "";
    AfxLoadString(id, text, sizeof(text));
    return CString(text);
}

}  // namespace

// Entry i belongs to command 52768 + i. The entry with command 0 becomes a separator but must
// stay, because it keeps the later entries in step: 52789 has to be at index 21.
const CPntToolCtrl::CommandEntry CPntToolCtrl::m_StdCommands[29] = {
    {52768, 28185}, {52769, 28186}, {52770, 28187}, {52771, 28188}, {52772, 28189}, {52773, 28190},
    {52774, 28191}, {52775, 28192}, {52776, 28193}, {52777, 28194}, {52778, 28195}, {52779, 28214},
    {52780, 28196}, {52781, 28197}, {52782, 28198}, {52783, 28199}, {52784, 28200}, {52785, 28201},
    {52786, 28202}, {52787, 28203}, {0, 28204},     {52789, 28205}, {52790, 28206}, {52791, 28207},
    {52792, 28208}, {52793, 28209}, {52794, 28210}, {52795, 28211}, {52796, 28212},
};
const int CPntToolCtrl::m_nPenWidths[5] = {1, 2, 3, 4, 5};
const int CPntToolCtrl::m_nEraserWidths[4] = {4, 6, 8, 10};
// Row counts of a floating bar at which CalcDynamicLayout adds the height of one more button.
const int CPntToolCtrl::m_nStdPaddingRows[4] = {6, 7, 10, 11};

CPntToolCtrl::CPntToolCtrl() { SetPaddingRows(); }

// The embedded controls are members of this object, so their windows are destroyed first, while
// the bar that is their parent still exists.
CPntToolCtrl::~CPntToolCtrl() {
    for (auto& [command, control] : m_Controls)
        if (control->m_hWnd) control->DestroyWindow();
    if (m_hWnd) DestroyWindow();
}

BOOL CPntToolCtrl::SetPaddingRows() {
    m_PaddingRows.assign(std::begin(m_nStdPaddingRows), std::end(m_nStdPaddingRows));
    return TRUE;
}

BOOL CPntToolCtrl::SetupButtonInfo() {
    m_Commands.assign(std::begin(m_StdCommands), std::end(m_StdCommands));
    return TRUE;
}

// The steps depend on each other: the commands must be known before the buttons are set, the
// buttons before their size is measured, and that size before the embedded controls are fitted. A
// failure in any of them returns FALSE at once.
BOOL CPntToolCtrl::Create(CWnd* parent, CPntCtrl* canvas, UINT id, DWORD style, BOOL gripper) {
    if (!CToolBar::Create(parent, style, id)) return FALSE;
    SetWindowText("Tools");
    m_pPaintCtrl = canvas;
    m_bGripper = gripper;
    // The grip bars lie beside the buttons: left of them on a bar docked at
    // the top or bottom, above them otherwise.
    if (gripper) {
        // The 16 pixels hold what DrawGripper paints: an inset of 4 and two bars of 3 with a gap
        // of 3 between them, ending at 13.
        if (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) m_rectMargins.left = 16;
        else m_rectMargins.top = 16;
    }
    if (!SetupButtonInfo()) return FALSE;
    const int count = static_cast<int>(m_Commands.size());
    if (!SetButtons(nullptr, count) || !LoadBitmap(id)) return FALSE;
    for (int i = 0; i < count; ++i) {
        const CommandEntry& entry = m_Commands[static_cast<std::size_t>(i)];
        // A button uses its own index as image number. For a separator the last argument is a
        // width instead, here 8 pixels.
        SetButtonInfo(i, entry.nCommand, entry.nCommand ? TBBS_BUTTON : TBBS_SEPARATOR,
                      entry.nCommand ? i : 8);
    }
    CRect first;
    GetItemRect(0, &first);
    m_nButtonWidth = first.Width();
    m_nButtonHeight = first.Height();
    if (!SetupToolbarControls(id)) return FALSE;
    SendMessage(TB_SETROWS, MAKEWPARAM(m_nToolRows, TRUE), 0);
    // Names the bar itself as the window that receives the toolbar control's notifications.
    SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(m_hWnd), 0);
    if (m_bNoMagnificationButtons) RemoveMagnificationControls();
    // SetupToolbarControls leaves the embedded controls non-flat. Passing the current value
    // applies it to them and then returns early, without repainting the bar.
    SetFlatLook(m_bFlatLook);
    return TRUE;
}

BOOL CPntToolCtrl::SetupToolbarControls(UINT bitmapId) {
    m_nPenWidthCount = 5;
    m_nEraserWidthCount = 4;
    // The order matters: the loop below gives even positions `wide` and odd ones `narrow`, so each
    // list and each picker is paired with its neighbour.
    m_Controls = {{52786, &m_EraserWidthList},
                  {52787, &m_PenWidthList},
                  {52795, &m_ForegroundPicker},
                  {52796, &m_TransparencyPicker}};
    // Together the two widths make exactly three buttons, whatever the rounding: for a button 23
    // wide, 69 / 2 = 34 and 69 - 34 = 35.
    const int wide = (3 * m_nButtonWidth) / 2, narrow = 3 * m_nButtonWidth - wide;
    for (std::size_t i = 0; i < m_Controls.size(); ++i) {
        const UINT command = m_Controls[i].first;
        const int index = CommandToIndex(command);
        // A separator's image argument is its width, so this reserves the gap in the row that the
        // control then fills.
        SetButtonInfo(index, command, TBBS_SEPARATOR, i % 2 == 0 ? wide : narrow);
        CRect item;
        GetItemRect(index, &item);
        auto* control = static_cast<CCoolCtrlBase*>(m_Controls[i].second);
        // The command doubles as the control's child id. It comes back as idFrom in OnNotify, and
        // OnSelectOK and OnSelectDefault switch on it.
        if (!control->Create("", WS_CHILD | WS_VISIBLE, item, this, command)) return FALSE;
        // Widening a separator can shift the items around it, so the controls created so far are
        // put back over theirs.
        RepositionControls();
    }
    // The image numbers 18, 19, 27 and 28 used here and below are the positions of the four
    // commands in m_StdCommands, such as 52786 - 52768 = 18.
    m_EraserWidthList.SetImageFromBitmap(bitmapId, 16, 18, kCellTransparent);
    m_EraserWidthList.m_strTitle = loadString(IDS_PNT_ERASER_WIDTH);
    m_EraserWidthList.SetFlatMode(FALSE);
    m_EraserWidthList.m_nCells = m_nEraserWidthCount;
    m_PenWidthList.SetImageFromBitmap(bitmapId, 16, 19, kCellTransparent);
    m_PenWidthList.m_strTitle = loadString(IDS_PNT_LINE_WIDTH);
    m_PenWidthList.SetFlatMode(FALSE);
    m_PenWidthList.m_nCells = m_nPenWidthCount;
    m_ForegroundPicker.SetImageFromBitmap(bitmapId, 16, 27, kPickerTransparent);
    m_ForegroundPicker.m_strTitle = loadString(IDS_PNT_FOREGROUND_COLOR);
    m_ForegroundPicker.SetFlatMode(FALSE);
    m_ForegroundPicker.m_strDefaultText.Empty();
    m_TransparencyPicker.SetImageFromBitmap(bitmapId, 16, 28, kPickerTransparent);
    m_TransparencyPicker.m_strTitle = loadString(IDS_PNT_TRANSPARENCY_COLOR);
    m_TransparencyPicker.SetFlatMode(FALSE);
    m_TransparencyPicker.m_strDefaultText = loadString(IDS_PNT_NONE);
    if (m_pPaintCtrl) GivePickerTheirTables();
    SetToolbarDropDownBitmaps(IDB_PNT_PEN_WIDTHS, 32, IDB_PNT_ERASER_WIDTHS, 16);
    return TRUE;
}

void CPntToolCtrl::GivePickerTheirTables() {
    // Without colours from the caller, the foreground picker gets the sixteen standard ones. That
    // vector is a temporary, so its pointer is valid only during the call.
    if (!m_PopupColours.empty()) offer(m_ForegroundPicker, m_PopupColours, m_ExtraColours, m_bHighColorMode);
    else m_ForegroundPicker.SetColours(standardColours(16).data(), 16);
    // The transparency picker prefers its own colours and otherwise shares the foreground list
    // with its extras.
    if (!m_TransPopupColours.empty()) offer(m_TransparencyPicker, m_TransPopupColours, m_TransExtraColours, FALSE);
    else offer(m_TransparencyPicker, m_PopupColours, m_ExtraColours, m_bHighColorMode);
}

void CPntToolCtrl::SetToolbarDropDownBitmaps(UINT penBitmap, int penCellWidth, UINT eraserBitmap,
                                             int eraserCellWidth) {
    m_PenWidthList.SetCellImages(penBitmap, penCellWidth, kCellTransparent);
    m_EraserWidthList.SetCellImages(eraserBitmap, eraserCellWidth, kCellTransparent);
}

// Only stores the colours. The pickers receive them when the controls are set up, or the main list
// later, when OnUpdateCmdUI sees a new colour count. If `extra` is given it must point to 256
// colours; null keeps the earlier extras, while a count of 0 or less empties the main list.
void CPntToolCtrl::SetPopupColors(const COLORREF* colours, int count, const COLORREF* extra) {
    m_PopupColours = count > 0 ? namedColours(colours, count) : std::vector<ColourTableEntry>{};
    if (extra) m_ExtraColours = namedColours(extra, 256);
}

void CPntToolCtrl::SetTransPopupColors(const COLORREF* colours, int count, const COLORREF* extra) {
    m_TransPopupColours = count > 0 ? namedColours(colours, count) : std::vector<ColourTableEntry>{};
    if (extra) m_TransExtraColours = namedColours(extra, 256);
}

// The bar's own flag also tells GivePickerTheirTables to keep the extra names when there are no
// extra colours.
void CPntToolCtrl::SetHighColorMode() {
    m_bHighColorMode = TRUE;
    m_ForegroundPicker.m_bHighColour = TRUE;
    m_TransparencyPicker.m_bHighColour = TRUE;
}

// The embedded controls are updated even if the value is unchanged, which Create relies on; only
// the repainting depends on a real change.
void CPntToolCtrl::SetFlatLook(BOOL flat) {
    for (auto& [command, control] : m_Controls)
        if (control->m_hWnd) static_cast<CCoolCtrlBase*>(control)->SetFlatMode(flat);
    if (flat == m_bFlatLook) return;
    m_bFlatLook = flat;
    if (!m_hWnd) return;
    Invalidate();
    OnNcPaint();
}

CSize CPntToolCtrl::CalcDynamicLayout(int length, DWORD mode) {
    CSize size = CToolBarEx::CalcDynamicLayout(length, mode);
    if (IsFloating()) {
        const int rows = static_cast<int>(SendMessage(TB_GETROWS));
        // With the magnification buttons removed, the bar has one row fewer, so the padding row 6
        // is compared with 5. The row numbers differ from each other, so at most one button height
        // is added.
        for (int padding : m_PaddingRows)
            if (rows == padding - (m_bNoMagnificationButtons ? 1 : 0)) size.cy += m_nButtonHeight;
    } else if (!(mode & LM_HORZ)) {
        // A bar laid out vertically while docked gets the additional height regardless of its row
        // count.
        size.cy += m_nButtonHeight;
    }
    return size;
}

// Only the toolbar's buttons go. m_Commands stays complete, because tooltips are looked up by the
// command's distance from the first one and would otherwise shift.
void CPntToolCtrl::RemoveMagnificationControls() {
    for (UINT command : {52774u, 52775u, 52776u}) {
        // The index is looked up again on each pass, since every deletion moves the buttons after
        // it down by one.
        const int index = CommandToIndex(command);
        if (index >= 0) SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(index));
    }
    SendMessage(TB_SETROWS, MAKEWPARAM(m_nToolRows - 1, TRUE), 0);
    RepositionControls();
}

// Moves the embedded controls over their separators, keeping size and stacking order. It must
// follow anything that shifts toolbar items, as the control windows do not move with them.
void CPntToolCtrl::RepositionControls() {
    for (auto& [command, control] : m_Controls) {
        if (!control->m_hWnd) continue;
        CRect item;
        GetItemRect(CommandToIndex(command), &item);
        control->SetWindowPos(nullptr, item.left, item.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        control->ShowWindow(SW_SHOW);
    }
}

// Draws nothing on a floating bar or one without a gripper. The DC must cover the whole window,
// because the rectangle is shifted to start at (0,0).
void CPntToolCtrl::DrawGripper(CDC* dc) {
    if (!dc || IsFloating() || !m_bGripper) return;
    CRect window;
    GetWindowRect(&window);
    window.OffsetRect(-window.left, -window.top);
    window.DeflateRect(4, 4);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), dark = ::GetSysColor(COLOR_BTNSHADOW);
    const bool horizontal = (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    for (int bar = 0; bar < 2; ++bar) {
        // After the inset of 4, the bars of a horizontal bar cover x from 4 to 7 and from 10 to
        // 13; a vertical one uses the same numbers for y.
        const CRect grip = horizontal ? CRect(window.left + bar * 6, window.top, window.left + bar * 6 + 3, window.bottom)
                                      : CRect(window.left, window.top + bar * 6, window.right, window.top + bar * 6 + 3);
        draw3dRect(*dc, grip, light, dark);
    }
}

void CPntToolCtrl::OnNcPaint() {
    if (!m_hWnd) return;
    const HDC window = ::GetWindowDC(m_hWnd);
    if (!window) return;
    CRect all;
    GetWindowRect(&all);
    all.OffsetRect(-all.left, -all.top);
    // Only the space around the buttons is the bar's own to paint: the
    // bands outside the rectangle that holds them.
    CRect buttons(all.right, all.bottom, all.left, all.top);
    for (int i = 0; i < GetCount(); ++i) {
        CRect item;
        GetItemRect(i, &item);
        // `buttons` starts inside out, with its left at the far right, so the first item replaces
        // all four edges and later ones only widen it.
        buttons.left = std::min(buttons.left, item.left), buttons.top = std::min(buttons.top, item.top);
        buttons.right = std::max(buttons.right, item.right), buttons.bottom = std::max(buttons.bottom, item.bottom);
    }
    // With no items the rectangle shrinks to the top left corner, and the second band below then
    // covers the entire window.
    if (buttons.IsRectEmpty()) buttons = CRect(all.left, all.top, all.left, all.top);
    const HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
    const RECT bands[] = {{all.left, all.top, all.right, buttons.top},
                          {all.left, buttons.bottom, all.right, all.bottom},
                          {all.left, buttons.top, buttons.left, buttons.bottom},
                          {buttons.right, buttons.top, all.right, buttons.bottom}};
    for (const RECT& band : bands) ::FillRect(window, &band, face);
    CDC dc;
    // The CDC only borrows the handle. It must be detached before ReleaseDC, or its destructor
    // would delete a DC that came from GetWindowDC.
    dc.Attach(window);
    DrawGripper(&dc);
    dc.Detach();
    ::ReleaseDC(m_hWnd, window);
}

// Colours set by the caller win over the standard ones. Without them, a count from 1 to 16 offers
// that many standard colours, and any other count, such as 0 or 256, gives an empty list.
void CPntToolCtrl::GiveForegroundColours(int colourCount) {
    if (!m_PopupColours.empty())
        m_ForegroundPicker.SetColours(m_PopupColours.data(), static_cast<int>(m_PopupColours.size()));
    else if (colourCount >= 1 && colourCount <= 16)
        m_ForegroundPicker.SetColours(standardColours(colourCount).data(), colourCount);
    else
        m_ForegroundPicker.SetColours(nullptr, 0);
    const std::vector<ColourTableEntry>& transparency =
        !m_TransPopupColours.empty() ? m_TransPopupColours : m_PopupColours;
    m_TransparencyPicker.SetColours(transparency.data(), static_cast<int>(transparency.size()));
}

void CPntToolCtrl::OnUpdateCmdUI(CWnd* target, BOOL disableIfNoHandler) {
    CToolBarEx::OnUpdateCmdUI(target, disableIfNoHandler);
    if (!m_pPaintCtrl) return;
    CPntCtrl& canvas = *m_pPaintCtrl;
    const int colours = m_bVGAPalette ? 16 : canvas.GetDIBsection().GetColorTableSize();
    // The tables are handed over again only when the count changes, not on each update; the
    // selected colours below are refreshed every time.
    if (colours != m_nColourCount) {
        m_nColourCount = colours;
        GiveForegroundColours(colours);
    }
    m_ForegroundPicker.SetColour(canvas.GetDrawColor());
    m_TransparencyPicker.SetColour(canvas.GetTransparentColor());
    // Turns a width into its place in the table, or -1 if it is not there: a pen width of 3 gives
    // 2, and a width of 7 gives -1.
    const auto position = [](const int* table, int count, int width) {
        const int* found = std::find(table, table + count, width);
        return found == table + count ? -1 : static_cast<int>(found - table);
    };
    m_PenWidthList.SetSelection(position(m_nPenWidths, 5, canvas.GetPenWidth()));
    m_EraserWidthList.SetSelection(position(m_nEraserWidths, 4, canvas.GetEraserWidth()));
    m_bDisplayOnly = canvas.GetDisplayOnly();
    for (auto& [command, control] : m_Controls) {
        if (!control->m_hWnd) continue;
        BOOL enable = !m_bDisplayOnly;
        // Choosing a transparent colour needs a canvas that uses transparency, besides being
        // editable.
        if (control == &m_TransparencyPicker) enable = enable && canvas.GetTransparent();
        control->EnableWindow(enable);
    }
}

// Sets one button from the canvas state. Without a canvas window the button is disabled; copying,
// fitting to the window, magnifying and selecting an area stay available on a display-only canvas.
void CPntToolCtrl::OnUpdateButtons(CCmdUI* ui) {
    if (!m_pPaintCtrl || !m_pPaintCtrl->m_hWnd) {
        ui->Enable(FALSE);
        return;
    }
    CPntCtrl& canvas = *m_pPaintCtrl;
    const BOOL editable = !canvas.GetDisplayOnly();
    const int mode = canvas.GetToolMode();
    switch (ui->m_nID) {
    case 52768: case 52771: case 52776: ui->Enable(editable); return;
    case 52769: case 52775: ui->Enable(TRUE); return;
    case 52770: ui->Enable(editable && canvas.IsDataAvailable()); return;
    case 52772: ui->Enable(editable && canvas.CanUndo()); return;
    case 52773: ui->Enable(editable && canvas.CanRedo()); return;
    case ID_PNT_MAGNIFY:
        ui->Enable(TRUE);
        ui->SetCheck(mode == CPntCtrl::modeMagnify);
        return;
    case ID_PNT_SELECT_AREA:
        ui->Enable(TRUE);
        // Dragging a selection is a separate mode but belongs to the same tool, so the button
        // stays pressed meanwhile.
        ui->SetCheck(mode == CPntCtrl::modeSelectArea || mode == CPntCtrl::modeDragSelection);
        return;
    case ID_PNT_SELECT_TRANSPARENT:
        ui->Enable(editable && canvas.IsEnableTransColorPicker());
        ui->SetCheck(mode == CPntCtrl::modeSelectTransparentColor);
        return;
    default: break;
    }
    // The remaining tools share one rule: enabled when editable, checked when active. A command
    // without a mode leaves the button as it is.
    const int buttonMode = modeOfCommand(ui->m_nID);
    if (buttonMode < 0) return;
    ui->Enable(editable);
    ui->SetCheck(mode == buttonMode);
}

void CPntToolCtrl::OnCommandLine(UINT id) {
    if (!m_pPaintCtrl) return;
    CPntCtrl& canvas = *m_pPaintCtrl;
    switch (id) {
    case 52768: canvas.Cut(); break;
    case 52769: canvas.Copy(); break;
    case 52770: canvas.Paste(); break;
    case 52771: {
        RECT selection{};
        canvas.GetSelectionRect(selection);
        canvas.ClearRect(&selection, TRUE);
        break;
    }
    case 52772: canvas.Undo(); break;
    case 52773: canvas.Redo(); break;
    case 52775: canvas.SetMagnificationToFillWindow(); break;
    case 52776: canvas.Resize(); break;
    default: {
        const int mode = modeOfCommand(id);
        // An unknown command returns at once and skips the refresh below.
        if (mode < 0) return;
        canvas.SetToolMode(mode);
        break;
    }
    }
    // Brings buttons and pickers in line with the canvas right away, without waiting for the next
    // idle update.
    OnUpdateCmdUI(GetUpdateTarget(), TRUE);
    OnNcPaint();
}

BOOL CPntToolCtrl::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    // A non-null handlerInfo means the framework is only asking who would handle the command, so
    // nothing may be executed and the base class answers.
    if (id >= kFirstCommand && id <= kLastCommand && !handlerInfo) {
        if (code == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
            OnUpdateButtons(static_cast<CCmdUI*>(extra));
            return TRUE;
        }
        if (code == static_cast<int>(CN_COMMAND)) {
            OnCommandLine(id);
            return TRUE;
        }
    }
    return CToolBarEx::OnCmdMsg(id, code, extra, handlerInfo);
}

// The meaning of `value` depends on the control: the width lists send the index of the chosen
// cell, the pickers send the colour itself.
LRESULT CPntToolCtrl::OnSelectOK(UINT controlId, DWORD value) {
    if (!m_pPaintCtrl) return 0;
    CPntCtrl& canvas = *m_pPaintCtrl;
    switch (controlId) {
    case 52786:
        // As `value` is unsigned, an index of -1 is a huge number and fails this test too. Index 2
        // sets the eraser width to 8.
        if (value < 4) canvas.SetEraserWidth(m_nEraserWidths[value]);
        break;
    case 52787:
        if (value < 5) canvas.SetPenWidth(m_nPenWidths[value]);
        break;
    case 52795:
        // One picker serves both outlines and fills, so the two colours are set together.
        canvas.SetDrawColor(value);
        canvas.SetFillColor(value);
        break;
    case 52796: canvas.SetTransparentColor(value); break;
    default: break;
    }
    return 1;
}

LRESULT CPntToolCtrl::OnSelectDefault(UINT controlId) {
    if (!m_pPaintCtrl) return 0;
    CPntCtrl& canvas = *m_pPaintCtrl;
    if (controlId == 52795) {
        // Painting with the transparent colour.
        canvas.SetDrawColor(canvas.GetTransparentColor());
        canvas.SetFillColor(canvas.GetTransparentColor());
    } else if (controlId == 52796) {
        // The default entry of this picker stands for no transparent colour.
        canvas.SetTransparentColor(kNoColour);
    }
    return 1;
}

// Command 52779 gives index 11 and so string 28214. The test against the first command is needed
// because a smaller value wraps around in the subtraction.
CString CPntToolCtrl::TooltipOfCommand(UINT command) const {
    const UINT index = command - kFirstCommand;
    if (command < kFirstCommand || index >= m_Commands.size()) return CString();
    return loadString(m_Commands[index].nString);
}

// Compares in screen coordinates, as both the cursor position and the window rectangles use them.
// Returns 0 if the cursor is over none of the controls, for which TooltipOfCommand gives an empty
// text.
UINT CPntToolCtrl::CommandOfControlUnderCursor() const {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    for (const auto& [command, control] : m_Controls) {
        if (!control->m_hWnd) continue;
        CRect window;
        control->GetWindowRect(&window);
        if (window.PtInRect(cursor)) return command;
    }
    return 0;
}

BOOL CPntToolCtrl::OnNeedTooltipText(NMHDR* header) {
    // The ANSI and wide requests use structures of different layout, so flags and text must be
    // accessed through the matching type.
    const bool wide = header->code == TTN_NEEDTEXTW;
    UINT flags = 0;
    if (wide) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        info->szText[0] = 0;
        flags = info->uFlags;
    } else {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
        info->szText[0] = 0;
        flags = info->uFlags;
    }
    // With TTF_IDISHWND set, idFrom is a window handle and not a command, so the embedded control
    // is found by the cursor position instead.
    const UINT command = (flags & TTF_IDISHWND) ? CommandOfControlUnderCursor() : static_cast<UINT>(header->idFrom);
    const CString text = TooltipOfCommand(command);
    // At most 79 characters are copied, which leaves room for the null.
    const int length = std::min(text.GetLength(), kTooltipLength - 1);
    if (wide) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        // The cast stops sign extension: a byte of 0xE9 becomes 0x00E9, where a signed char would
        // give 0xFFE9.
        for (int i = 0; i < length; ++i) info->szText[i] = static_cast<unsigned char>(text[i]);
        info->szText[length] = 0;
        // The text lies in the structure's own buffer, so it outlives the local string.
        info->lpszText = info->szText;
    } else {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
        std::memcpy(info->szText, text.GetString(), static_cast<std::size_t>(length));
        info->szText[length] = 0;
        info->lpszText = info->szText;
    }
    return TRUE;
}

BOOL CPntToolCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header) return CToolBarEx::OnNotify(wParam, lParam, result);
    switch (header->code) {
    // idFrom carries the command the control was created with, which tells the handlers which list
    // or picker was used.
    case CPN_SELECTED:
        *result = OnSelectOK(static_cast<UINT>(header->idFrom), reinterpret_cast<NMCOOLSELECT*>(header)->dwValue);
        return TRUE;
    case CPN_SELECTDEFAULT:
        *result = OnSelectDefault(static_cast<UINT>(header->idFrom));
        return TRUE;
    case TTN_NEEDTEXTA:
    case TTN_NEEDTEXTW:
        *result = OnNeedTooltipText(header);
        return TRUE;
    default: return CToolBarEx::OnNotify(wParam, lParam, result);
    }
}

LRESULT CPntToolCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_WINDOWPOSCHANGED) {
        const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
        // SWP_NOMOVE is absent when the bar has moved, and only then is it redrawn. The embedded
        // controls are realigned on every position or size change.
        if (position && !(position->flags & SWP_NOMOVE)) Invalidate();
        RepositionControls();
    } else if (message == kNcPaint) {
        // The painting is done entirely here, so the message does not go on to the base class.
        OnNcPaint();
        return 0;
    }
    return CToolBarEx::WindowProc(message, wParam, lParam);
}
