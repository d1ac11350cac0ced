/*
 * Draws and edits special cells of an alarm grid: text cells with clipboard, drag-and-drop and
 * input-method support, three-bit icon lists, bitmap check boxes and delayed multi-line tips. The
 * grid passes itself into the handlers, which read a cell's CGXStyle and write changes back
 * through the grid, so cell values stay with the grid as text. Text arriving as UTF-16 is
 * converted to the edit's code page before it enters a cell. On a text panel the edit also sends
 * typed characters through the panel's keyboard translation and breaks and draws the lines itself.
 * Handlers and draw methods return FALSE where they leave the work to the caller. The tip code
 * needs its calls in order: a mouse move records the cell and starts a timer, and the timer then
 * builds the window.
 */
#include "alarmgrids/CellControls.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "GridText.h"
#include "afxui/Gdi.h"
#include "modelservices/PanelTextHost.h"
#include "alarmgrids/resource.h"
#include "win32/codepage.h"
#include "win32/memory.h"
#include "win32ui/clipboard.h"
#include "win32ui/imm.h"
#include "win32ui/menus.h"
#include "win32ui/messages.h"

namespace {

constexpr int kTipOffset = 18;
constexpr int kIconStart = 5;
constexpr int kIconStep = 25;
constexpr int kIconSize = 16;

// SetClipboardData requires a movable block, hence GMEM_MOVEABLE. The result is 0 when allocation
// fails, which Copy tests before it offers the block.
HGLOBAL copyToBlock(const void* bytes, std::size_t size) {
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (block == 0) return 0;
    if (void* target = ::GlobalLock(block)) {
        std::memcpy(target, bytes, size);
        ::GlobalUnlock(block);
    }
    return block;
}

// The text of a clipboard block, never past its size.
std::string blockText(HGLOBAL block) {
    const auto* bytes = static_cast<const char*>(::GlobalLock(block));
    if (bytes == nullptr) return {};
    const std::size_t size = ::GlobalSize(block);
    std::string text(bytes, strnlen(bytes, size));
    ::GlobalUnlock(block);
    return text;
}

std::u16string blockWideText(HGLOBAL block) {
    const auto* units = static_cast<const char16_t*>(::GlobalLock(block));
    if (units == nullptr) return {};
    // GlobalSize counts bytes, so it is divided down to whole units; an odd last byte is dropped,
    // as 7 bytes give 3 units. The scan stops there even if the block holds no terminator.
    const std::size_t count = ::GlobalSize(block) / sizeof(char16_t);
    std::size_t length = 0;
    while (length < count && units[length] != 0) ++length;
    std::u16string text(units, length);
    ::GlobalUnlock(block);
    return text;
}

}  // namespace

// ------------------------------------------------------------ message edit

CString CIMEEdit::FromUnicode(const std::u16string& text) const {
    // Windows reports a zero input length as an error, so empty text returns early.
    if (text.empty()) return {};
    const auto* wide = reinterpret_cast<LPCWSTR>(text.data());
    const int length = static_cast<int>(text.size());
    // The first call only measures and the second fills a buffer of exactly that size. The length
    // is passed explicitly, so no terminator is counted in the result. A failed measurement gives
    // 0 and so an empty string.
    const int bytes = ::WideCharToMultiByte(m_nCodePage, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
    if (bytes > 0) ::WideCharToMultiByte(m_nCodePage, 0, wide, length, out.data(), bytes, nullptr, nullptr);
    return CString(out.c_str(), static_cast<int>(out.size()));
}

// The reverse of FromUnicode, with the same measure-then-fill pair and the same code page, so Copy
// can offer text in both forms.
std::u16string CIMEEdit::ToUnicode(const CString& text) const {
    if (text.IsEmpty()) return {};
    const int units = ::MultiByteToWideChar(m_nCodePage, 0, text.GetString(), text.GetLength(), nullptr, 0);
    std::u16string out(static_cast<std::size_t>(std::max(units, 0)), u'\0');
    if (units > 0)
        ::MultiByteToWideChar(m_nCodePage, 0, text.GetString(), text.GetLength(), reinterpret_cast<LPWSTR>(out.data()),
                              units);
    return out;
}

BOOL CIMEEdit::OnChar(CGXGridWnd* grid, UINT character) {
    // Return is handled before the panel test, so it enters a line break on text panels and
    // elsewhere alike. BreakCellLines later treats this lone "\r" as one break.
    if (character == VK_RETURN) return grid->InsertText("\r");
    const model::PanelTextHost& panel = model::CurrentPanelTextHost();
    // m_textPanel is tested before it is called because it may be unset. The range 0x20 to 0xFF
    // keeps control characters out and lets the cast to one char below lose nothing.
    if (!m_textPanel || !m_textPanel() || !panel.KeyboardTranslationOn() || character < 0x20 || character > 0xFF)
        return FALSE;
    const std::string typed(1, static_cast<char>(character));
    const std::string mapped = panel.TranslateKbdText(0, typed);
    // A character that the translation leaves alone is reported as not handled, so the caller
    // types it in the ordinary way, as OnInputMethod does with TypeChar.
    if (mapped == typed) return FALSE;
    return grid->InsertText(mapped.c_str());
}

BOOL CIMEEdit::RegisterDropTarget(CGXGridWnd* grid) { return grid != nullptr && m_dropTarget.Register(grid); }

BOOL CIMEEdit::DropData(CGXGridWnd* grid, COleDataObject* data) {
    ROWCOL row = 0, col = 0;
    if (grid == nullptr || data == nullptr || !grid->GetCurrentCell(row, col)) return FALSE;
    CString dropped;
    // Unicode is preferred over CF_TEXT. This block is freed here once its text has been copied
    // out, unlike the clipboard's handles in Paste, which remain the clipboard's property.
    if (HGLOBAL wide = data->GetGlobalData(CF_UNICODETEXT)) {
        dropped = FromUnicode(blockWideText(wide));
        ::GlobalFree(wide);
    } else if (data->IsDataAvailable(CF_TEXT)) {
        const model::PanelTextHost& panel = model::CurrentPanelTextHost();
        const bool translate = m_textPanel && m_textPanel() && panel.KeyboardTranslationOn();
        dropped = (translate ? panel.TranslateKbdText(0, data->Text()) : data->Text()).c_str();
    } else {
        return FALSE;
    }
    CGXStyle style;
    grid->GetStyleRowCol(row, col, style);
    // While the cell is being edited its newest text is in the editor and not yet in the style, so
    // the length check must count that one.
    const CString current = grid->IsCurrentCellActive() ? grid->GetCurrentCellText() : style.value;
    // A drop that would pass the limit is refused whole, not cut: with a limit of 10 and 7
    // characters present, 4 more make 11 and nothing is inserted. A maxLength of 0 means no limit.
    if (style.maxLength > 0 && current.GetLength() + dropped.GetLength() > style.maxLength) return FALSE;
    return grid->InsertText(dropped);
}

DROPEFFECT CIMEEditDropTarget::OnDragOver(CWnd* window, COleDataObject* data, DWORD, CPoint) {
    return window != nullptr && data != nullptr && data->IsDataAvailable(CF_TEXT) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

BOOL CIMEEditDropTarget::OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT, CPoint) {
    // A window that is not a CGXGridWnd becomes null in the cast, and DropData answers null with
    // FALSE.
    return m_pEdit->DropData(dynamic_cast<CGXGridWnd*>(window), data);
}

BOOL CIMEEdit::Paste(CGXGridWnd* grid) const {
    if (grid == nullptr || !::OpenClipboard(grid->m_hWnd)) return FALSE;
    CString text;
    BOOL found = TRUE;
    // Formats are tried from Unicode down to OEM text, and the first one present wins. The handles
    // belong to the clipboard: the text is copied before CloseClipboard and the blocks are not
    // freed.
    if (HGLOBAL wide = ::GetClipboardData(CF_UNICODETEXT)) text = FromUnicode(blockWideText(wide));
    else if (HGLOBAL plain = ::GetClipboardData(CF_TEXT)) text = blockText(plain).c_str();
    else if (HGLOBAL oem = ::GetClipboardData(CF_OEMTEXT)) text = blockText(oem).c_str();
    else found = FALSE;
    ::CloseClipboard();
    return found && grid->SetCurrentCellText(text);
}

BOOL CIMEEdit::Copy(CGXGridWnd* grid, const CString& text) const {
    if (grid == nullptr || !::OpenClipboard(grid->m_hWnd)) return FALSE;
    ::EmptyClipboard();
    const std::u16string wide = ToUnicode(text);
    // Both sizes include the terminator, which readers of these formats rely on: "abc" takes 4
    // bytes here and 8 in the wide block. After a successful SetClipboardData the system owns the
    // block, so it must not be freed or changed here.
    HGLOBAL plain = copyToBlock(text.GetString(), static_cast<std::size_t>(text.GetLength()) + 1);
    HGLOBAL unicode = copyToBlock(wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
    const BOOL done = plain != 0 && unicode != 0 && ::SetClipboardData(CF_TEXT, plain) != 0 &&
                      ::SetClipboardData(CF_UNICODETEXT, unicode) != 0;
    ::CloseClipboard();
    return done;
}

// ------------------------------------------------------------ check list

std::vector<UINT> CAlarmCheckListComboBox::IconsFor(ROWCOL col, long mask) {
    static const UINT logIcons[] = {IDI_LOG_ALARM_ON, IDI_LOG_ALARM_OFF, IDI_LOG_ALARM_ACK};
    static const UINT printIcons[] = {IDI_PRINT_ALARM_ON, IDI_PRINT_ALARM_OFF, IDI_PRINT_ALARM_ACK};
    // Column 11 takes the print icons; any other column takes the log icons.
    const UINT* icons = col == 11 ? printIcons : logIcons;
    std::vector<UINT> shown;
    // A clear bit yields 0 instead of being left out, so an icon's index stays its bit number.
    // Mask 5 gives the on icon, 0 and the acknowledge icon.
    for (int bit = 0; bit < 3; ++bit) shown.push_back((mask & (1L << bit)) ? icons[bit] : 0);
    return shown;
}

// The icons stand 5 pixels from the cell's left and top, 25 apart; a row too
// low for that keeps them whole, centred in its height.
BOOL CAlarmCheckListComboBox::Draw(CGXGridWnd*, HDC dc, const CRect& rect, ROWCOL, ROWCOL col, const CGXStyle& style) {
    const std::vector<UINT> icons = IconsFor(col, std::atol(style.value.GetString()));
    // A row 40 high would centre at 12 and is capped at 5; a row 20 high gives 2; a row under 16
    // gives 0, so the icon starts at the row's top.
    const int top = rect.top + std::min(kIconStart, std::max(0, (rect.Height() - kIconSize) / 2));
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // An unset bit leaves its place blank, and the later icons do not move up: the third one
        // stands at 5 + 2 * 25 = 55 whether or not the others show.
        if (icons[i] == 0) continue;
        // Shared icons stay loaded with the module; drawing every cell loads each once.
        const auto icon = static_cast<HICON>(::LoadImage(alarms::ResourceModule(), MAKEINTRESOURCE(icons[i]),
                                                         IMAGE_ICON, kIconSize, kIconSize, LR_SHARED));
        if (icon == nullptr) continue;
        const int left = rect.left + kIconStart + static_cast<int>(i) * kIconStep;
        ::DrawIconEx(dc, left, top, icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
    }
    return TRUE;
}

// The list under the cell: the choice list's lines after its caption, each
// ticked while its bit is set; choosing one turns its bit over.
BOOL CAlarmCheckListComboBox::OnClickedCell(CGXGridWnd* grid, ROWCOL row, ROWCOL col) {
    CGXStyle style;
    grid->GetStyleRowCol(row, col, style);
    const long mask = std::atol(style.value.GetString());
    const std::vector<CString> lines = CMultiLineTooltipsPlugin::Lines(style.choiceList);
    HMENU menu = ::CreatePopupMenu();
    for (std::size_t bit = 0; bit < 3 && bit + 1 < lines.size(); ++bit)
        ::AppendMenu(menu, MF_STRING | ((mask & (1L << bit)) ? MF_CHECKED : 0), kFirstItem + bit, lines[bit + 1].GetString());
    const CRect cell = grid->CalcRectFromRowCol(row, col);
    POINT below{cell.left, cell.bottom};
    ::ClientToScreen(grid->m_hWnd, &below);
    // TPM_RETURNCMD makes the call wait and return the chosen item's identifier, or 0 when the
    // menu is dismissed, so no command message has to be handled.
    const UINT chosen = static_cast<UINT>(
        ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, below.x, below.y, 0, grid->m_hWnd, nullptr));
    ::DestroyMenu(menu);
    // The range is checked before the subtraction below, which would otherwise give a meaningless
    // shift. Without a valid choice the click counts as handled and the value stays as it was.
    if (chosen < kFirstItem || chosen >= kFirstItem + 3) return TRUE;
    CString next;
    // Exclusive-or changes one bit and keeps the rest: mask 5 with the second item chosen gives 5
    // ^ 2 = 7, and choosing it again gives 5.
    next.Format("%ld", mask ^ (1L << (chosen - kFirstItem)));
    return grid->StoreValueRowCol(row, col, next);
}

// ------------------------------------------------------------ check box

COLORREF CGridBmpCheckBox::ShownColour(COLORREF colour, bool printing) {
    // Only pure white is replaced, by the user's window colour on screen; in print it stays white.
    if (colour != RGB(255, 255, 255)) return colour;
    return printing ? colour : ::GetSysColor(COLOR_WINDOW);
}

CGridBmpCheckBox::~CGridBmpCheckBox() {
    // The strip is loaded once by Draw and belongs to this object, so it is released here.
    if (m_hStrip != nullptr) ::DeleteObject(reinterpret_cast<HGDIOBJ>(m_hStrip));
}

int CGridBmpCheckBox::FrameFor(const CGXStyle& style) {
    // Only the exact value "1" counts as ticked; an empty cell shows the clear box. The disabled
    // frames lie kDisabled places after their enabled counterparts.
    const int ticked = style.value == "1" ? kTicked : kClear;
    return style.enabled ? ticked : ticked + kDisabled;
}

// The box is the strip's frame for the cell's state, centred in the cell; its
// white face shows in the colour white stands for here.
BOOL CGridBmpCheckBox::Draw(CGXGridWnd*, HDC dc, const CRect& rect, ROWCOL, ROWCOL, const CGXStyle& style) {
    // Loading waits for the first drawing and the handle is then reused. After a failed load the
    // member stays null, so the next drawing tries again.
    if (m_hStrip == nullptr)
        m_hStrip = ::LoadBitmap(alarms::ResourceModule(), MAKEINTRESOURCE(IDB_GRID_CHECKBOX));
    if (m_hStrip == nullptr) return FALSE;
    const int left = rect.left + (rect.Width() - kBoxSize) / 2, top = rect.top + (rect.Height() - kBoxSize) / 2;
    // Frames are kFrameWidth apart in the strip, while only kBoxSize pixels of one are copied.
    const int frameLeft = FrameFor(style) * kFrameWidth;
    const HDC strip = ::CreateCompatibleDC(dc);
    const HGDIOBJ previous = ::SelectObject(strip, reinterpret_cast<HGDIOBJ>(m_hStrip));
    ::BitBlt(dc, left, top, kBoxSize, kBoxSize, strip, frameLeft, 0, SRCCOPY);
    const COLORREF white = RGB(255, 255, 255), face = ShownColour(white, false);
    // The slow pixel loop runs only when the window colour is not white. It tests the strip's
    // pixels, not the target's, so the decision rests on the bitmap alone.
    if (face != white)
        for (int y = 0; y < kBoxSize; ++y)
            for (int x = 0; x < kBoxSize; ++x)
                if (::GetPixel(strip, frameLeft + x, y) == white) ::SetPixel(dc, left + x, top + y, face);
    ::SelectObject(strip, previous);
    ::DeleteDC(strip);
    return TRUE;
}

BOOL CGridBmpCheckBox::OnClickedCell(CGXGridWnd* grid, ROWCOL row, ROWCOL col) {
    return grid->StoreValueRowCol(row, col, grid->GetValueRowCol(row, col) == "1" ? "0" : "1");
}

// ------------------------------------------------------------ tips

std::vector<CString> CMultiLineTooltipsPlugin::Lines(const CString& text) {
    // Empty lines in the middle are kept, but a final newline adds none: "A\n\nB" gives three
    // lines, "A\n" one and empty text none. The check list's menu relies on this order too.
    std::vector<CString> lines;
    int start = 0;
    while (start <= text.GetLength()) {
        const int end = text.Find('\n', start);
        if (end < 0) {
            if (start < text.GetLength()) lines.push_back(text.Mid(start));
            break;
        }
        lines.push_back(text.Mid(start, end - start));
        start = end + 1;
    }
    return lines;
}

CRect CMultiLineTooltipsPlugin::TipRect(HDC dc, const CString& text, POINT point) {
    // The line height comes from a sample letter, so empty lines take up as much room as full
    // ones.
    SIZE letter{};
    ::GetTextExtentPoint32(dc, "A", 1, &letter);
    int widest = 0;
    const std::vector<CString> lines = Lines(text);
    for (const CString& line : lines) {
        SIZE size{};
        ::GetTextExtentPoint32(dc, line.GetString(), line.GetLength(), &size);
        widest = std::max<int>(widest, size.cx);
    }
    const int top = point.y + kTipOffset;
    return CRect(point.x, top, point.x + widest + 4, top + letter.cy * static_cast<int>(lines.size()) + 4);
}

void CMultiLineTooltipsPlugin::Hide() {
    if (m_hTip != nullptr && ::IsWindow(m_hTip)) ::DestroyWindow(m_hTip);
    m_hTip = nullptr;
}

void CMultiLineTooltipsPlugin::OnMouseMove(CGXGridWnd* grid, POINT point) {
    ROWCOL row = 0, col = 0;
    const bool over = grid->HitTest(point, row, col);
    // A tip already shown for this cell stays put. With no tip up, movement inside a cell goes on
    // and restarts the timer, so the tip comes only after the pointer has rested for m_nDelay.
    if (m_hTip != nullptr && over && row == m_nRow && col == m_nCol) return;
    Hide();
    ::KillTimer(grid->m_hWnd, kShowTimer);
    if (!over) return;
    CGXStyle style;
    grid->GetStyleRowCol(row, col, style);
    if (style.toolTip.IsEmpty()) return;
    // OnTimer has no pointer position of its own and works from the cell and point kept here.
    m_nRow = row;
    m_nCol = col;
    m_point = point;
    ::SetTimer(grid->m_hWnd, kShowTimer, m_nDelay, nullptr);
}

// The tip window: a pop-up as large as its lines, 2 pixels of
// margin, at the pointer and 18 pixels lower.
BOOL CMultiLineTooltipsPlugin::OnTimer(CGXGridWnd* grid, UINT_PTR id) {
    // Other timers of the grid are left to the caller. A Windows timer repeats until killed, so it
    // is stopped next to make the tip a single event.
    if (id != kShowTimer) return FALSE;
    ::KillTimer(grid->m_hWnd, kShowTimer);
    // The style is read afresh because the cell's tip may have changed or been emptied during the
    // delay.
    CGXStyle style;
    grid->GetStyleRowCol(m_nRow, m_nCol, style);
    if (style.toolTip.IsEmpty()) return TRUE;
    POINT screen = m_point;
    ::ClientToScreen(grid->m_hWnd, &screen);
    HDC dc = ::GetDC(grid->m_hWnd);
    // Lines ignores just one final newline, so all trailing ones are removed first; otherwise the
    // window would have blank lines at its foot.
    CString shown = style.toolTip;
    while (shown.GetLength() > 0 && shown[shown.GetLength() - 1] == '\n') shown = shown.Left(shown.GetLength() - 1);
    const CRect rect = TipRect(dc, shown, screen);
    ::ReleaseDC(grid->m_hWnd, dc);
    // Any earlier window must go before m_hTip is overwritten, or its handle would be lost.
    Hide();
    m_hTip = ::CreateWindowEx(0, "STATIC", shown.GetString(), WS_POPUP | WS_VISIBLE, rect.left, rect.top,
                              rect.Width(), rect.Height(), nullptr, nullptr, nullptr, nullptr);
    return TRUE;
}

// ------------------------------------------------ text-panel cell drawing

namespace {

int textWidth(HDC dc, const CString& text) {
    SIZE size{0, 0};
    ::GetTextExtentPoint32(dc, text.GetString(), text.GetLength(), &size);
    return size.cx;
}

// One paragraph's lines: words added while the line still fits.
void breakParagraph(HDC dc, const CString& paragraph, int width, std::vector<CString>& lines) {
    CString line;
    int start = 0;
    const int length = paragraph.GetLength();
    // The body runs at least once, so an empty paragraph still yields one empty line and blank
    // lines in a cell keep their height.
    do {
        int end = start;
        while (end < length && paragraph[end] != ' ') ++end;
        const CString word = paragraph.Mid(start, end - start);
        const CString joined = line.IsEmpty() ? word : line + " " + word;
        // The width is tested only when the line already holds something, so a single word wider
        // than the cell gets a line to itself and is not split.
        if (!line.IsEmpty() && textWidth(dc, joined) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
        start = end + 1;
    } while (start <= length && lines.size() < CIMEEdit::kMaxCellLines);
    // When the loop stopped at the line limit, the words still held in line are dropped.
    if (lines.size() < CIMEEdit::kMaxCellLines) lines.push_back(line);
}

}  // namespace

std::vector<CString> BreakCellLines(HDC dc, const CString& text, int width) {
    std::vector<CString> lines;
    int start = 0;
    const int length = text.GetLength();
    // The limit covers the whole cell, since the paragraphs append to the same vector. Text ending
    // in a break gives a last empty line, because start may equal length.
    while (start <= length && lines.size() < CIMEEdit::kMaxCellLines) {
        int end = start;
        while (end < length && text[end] != '\r' && text[end] != '\n') ++end;
        breakParagraph(dc, text.Mid(start, end - start), width, lines);
        if (end >= length) break;
        // "\r\n" counts as one break: in "a\r\nb" end is 1 and the next paragraph starts at 3. A
        // lone "\r" or "\n" moves on by 1.
        start = end + (text[end] == '\r' && end + 1 < length && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

int CellLineHeight(HDC dc) {
    constexpr int kTallLine = 20;
    TEXTMETRIC metrics{};
    if (!::GetTextMetrics(dc, &metrics)) return 1;
    const int height = metrics.tmHeight + metrics.tmExternalLeading;
    // Heights from 20 up lose one pixel, so 19 and 20 both give 19. The minimum of 1 makes Draw
    // move down with each line.
    return std::max(1, height >= kTallLine ? height - 1 : height);
}

BOOL CIMEEdit::Draw(CGXGridWnd* grid, HDC dc, const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) {
    if (!m_textPanel || !m_textPanel()) return FALSE;  // the grid's own drawing
    ROWCOL currentRow = 0, currentCol = 0;
    if (grid->IsCurrentCellActive() && grid->GetCurrentCell(currentRow, currentCol) && currentRow == row &&
        currentCol == col)
        return FALSE;  // the cell being edited shows its editor's text
    // The font must be selected before the height and line breaks are computed, as both measure
    // with the device context's current font. Without a created font the current one is used.
    const HFONT font = grid->CreateCellFont(dc, style);
    const HGDIOBJ previous = font ? ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(font)) : nullptr;
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);  // a wider line is cut at the cell
    const int lineHeight = CellLineHeight(dc);
    // Only the centre and right bits pass through, so other alignment flags cannot alter how
    // DrawText works; neither bit means left.
    const UINT alignment = style.horizontalAlignment & (DT_CENTER | DT_RIGHT);
    int top = rect.top;
    for (const CString& line : BreakCellLines(dc, style.value, rect.Width())) {
        CRect band(rect.left, top, rect.right, top + lineHeight);
        ::DrawText(dc, line.GetString(), line.GetLength(), &band, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | alignment);
        top += lineHeight;
    }
    ::RestoreDC(dc, saved);
    if (font) {
        ::SelectObject(dc, previous);
        ::DeleteObject(reinterpret_cast<HGDIOBJ>(font));
    }
    return TRUE;
}

// ------------------------------------------------ input-method composition

BOOL CIMEEdit::OnInputMethod(CGXGridWnd* grid, UINT message, LPARAM lParam) {
    const bool textPanel = m_textPanel && m_textPanel();
    switch (message) {
        // Composing is switched on only outside text panels; ending a composition switches it off
        // in both cases. FALSE leaves the message to the caller for further handling.
        case WM_IME_STARTCOMPOSITION: grid->SetComposing(!textPanel); return FALSE;
        case WM_IME_ENDCOMPOSITION: grid->SetComposing(FALSE); return FALSE;
        case WM_IME_COMPOSITION: break;
        default: return FALSE;
    }
    // Interim changes while the user is still composing are passed over; only a finished result
    // string is taken.
    if (!(lParam & GCS_RESULTSTR)) return FALSE;
    const HIMC context = ::ImmGetContext(grid->GetSafeHwnd());
    if (!context) return FALSE;
    std::u16string text(kMaxCompositionBytes / sizeof(char16_t), u'\0');
    const LONG bytes = ::ImmGetCompositionStringW(context, GCS_RESULTSTR, text.data(), kMaxCompositionBytes);
    ::ImmReleaseContext(grid->GetSafeHwnd(), context);
    // The returned length is in bytes, so 10 bytes leave 5 units. Errors are negative and are
    // raised to 0 before the cast, which would otherwise make them huge sizes.
    text.resize(static_cast<std::size_t>(std::max<LONG>(bytes, 0)) / sizeof(char16_t));
    const CString converted = FromUnicode(text);
    // On a text panel the characters are typed, through the panel's keyboard rules.
    if (textPanel) {
        for (int i = 0; i < converted.GetLength(); ++i) {
            // Without the unsigned cast, a byte above 0x7F could turn negative and become a huge
            // UINT, failing the 0xFF test in OnChar.
            const UINT character = static_cast<unsigned char>(converted[i]);
            if (!OnChar(grid, character)) grid->TypeChar(character);
        }
        return TRUE;
    }
    // A cell not yet in editing takes the text in place of its own, as typing does.
    const BOOL placed = grid->IsCurrentCellActive() ? grid->InsertText(converted) : grid->SetCurrentCellText(converted);
    return placed;
}
