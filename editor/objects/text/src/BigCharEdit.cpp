/*
 * Keeps the text twice: m_raw as it is stored, and m_display with the breaks of the wrapping
 * added. Selection, caret and anchor index m_display, while edits are made in m_raw through
 * DisplayToTextIndex, and TextToDisplayIndex finds the caret again after the rewrap. After an edit
 * CheckFit tells whether the text still fits; a size-to-content editor resizes itself there, the
 * other kind grows in GrowToFit when an insertion overflows. Sizes are held in unzoomed panel
 * pixels and scaled by Zoom() / 100 where they meet the window. Create comes first, then
 * SetPanelFont, then SetText, as each works from the width, cells or columns set before it.
 */
#include "textobjects/BigCharEdit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "afxui/COleDropTarget.h"
#include "afxui/CCmdUI.h"
#include "drawcore/PanelColours.h"
#include "drawcore/PanelText.h"
#include "draw/PanelTextDrawing.h"
#include "model/chunks/ObDataChunk.h"
#include "modelservices/PanelPalette.h"
#include "modelservices/PanelTextHost.h"
#include "model/panel/PanelDisplayData.h"
#include "pageview/views/PageViewBase.h"
#include "pageview/views/PageViewFrameLink.h"
#include "kernel/objects/PanelWindow.h"
#include "textobjects/TextBaseOb.h"
#include "win32/codepage.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32ui/clipboard.h"
#include "win32ui/gdi.h"
#include "win32ui/windows.h"

namespace {

// Bits of m_nDrawFlags. They are the editor's own and do not reach the drawing routine as they
// are: OnPaint maps centre, right and opaque to the draw::kPanelText flags.
constexpr UINT kDrawCentre = 0x0001;
constexpr UINT kDrawRight = 0x0002;
constexpr UINT kDrawWordBreak = 0x0010;
constexpr UINT kDrawEditControl = 0x2000;
constexpr UINT kDrawOpaque = 0x100000;
// The caret is drawn this wide in window pixels, so it does not thicken with the zoom. SetSel also
// takes it off the unzoomed width to hold a caret inside the right edge.
constexpr int kCaretWidth = 2;
// Passed as the line limit when the true number of wrapped lines is wanted, as in Fits and
// SizeToContent.
constexpr int kUnboundedLines = 0x7FFF;

// The last position a mouse drag reached; one drag runs at a time.
int g_lastDragPosition = -1;

char LineBreak() { return draw::PanelLineBreak(); }

// With no current panel the answer is false, so Shown then passes colours through unchanged.
bool HighColour() {
    const auto* panel = model::CurrentPanelModel();
    return panel && panel->highColourDisplay;
}

// The editor has to show a colour as the panel will: on a high-colour display it is rounded to 16
// bits first, so that the text does not change its shade when the edit ends.
COLORREF Shown(COLORREF colour) {
    return HighColour() ? static_cast<COLORREF>(model::RoundColorTo16Bit(static_cast<LONG>(colour))) : colour;
}

// Never less than 1, because cell sizes built from these two are used as divisors throughout the
// editor.
int PanelCharWidth() { return std::max<int>(1, PanelWindow().display.charWidth); }
int PanelCharHeight() { return std::max<int>(1, PanelWindow().display.charHeight); }

// The page the editor may grow over: the view's, else the panel's grid.
model::Rect PageOf(CPageViewBase* view) {
    // Everything that limits growth compares against this rectangle in unzoomed panel pixels.
    // Without a view the grid is columns by rows of unmagnified character cells, starting at 0, 0.
    if (view) return view->GetPageRectPanel();
    const sDISPLAYREC& display = PanelWindow().display;
    return {0, 0, display.columns * PanelCharWidth(), display.rows * PanelCharHeight()};
}

// Panels without this capability hold text to whole character columns, so PointFromPosition and
// PositionFromPoint snap a centred line to one.
bool PixelPanel() { return (PanelWindow().display.capabilities & DISPLAY_CAP_PIXEL_ZORDER) != 0; }

// The clipboard's text of a format, up to its terminating zero.
std::string ClipboardText(UINT format) {
    // The caller must have the clipboard open. The block stays the clipboard's property, so it is
    // unlocked here but not freed.
    const HGLOBAL block = GetClipboardData(format);
    if (!block) return {};
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    if (!bytes) return {};
    const std::size_t size = GlobalSize(block);
    // The search stops at the size of the block, so a text without a terminating zero is taken
    // whole instead of being read past its end.
    const std::string text(bytes, std::find(bytes, bytes + size, '\0'));
    GlobalUnlock(block);
    return text;
}

// OEM text in the ANSI code page the texts keep.
std::string OemToAnsi(const std::string& oem) {
    if (oem.empty()) return oem;
    // Windows converts only through UTF-16, so this goes OEM to wide to ANSI, each step asking for
    // the length first. When a length comes back as zero or less the OEM bytes are returned
    // unconverted, so the paste still has a text.
    const int wide = MultiByteToWideChar(CP_OEMCP, 0, oem.data(), static_cast<int>(oem.size()), nullptr, 0);
    if (wide <= 0) return oem;
    std::vector<WCHAR> buffer(static_cast<std::size_t>(wide));
    MultiByteToWideChar(CP_OEMCP, 0, oem.data(), static_cast<int>(oem.size()), buffer.data(), wide);
    const int narrow = WideCharToMultiByte(CP_ACP, 0, buffer.data(), wide, nullptr, 0, nullptr, nullptr);
    if (narrow <= 0) return oem;
    std::string ansi(static_cast<std::size_t>(narrow), '\0');
    WideCharToMultiByte(CP_ACP, 0, buffer.data(), wide, ansi.data(), narrow, nullptr, nullptr);
    return ansi;
}

// Typed, picked and pasted text goes through here before InsertText. SetText does not, so a text
// loaded into the editor is not translated a second time.
std::string TranslatedFromKeyboard(std::string text) {
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    return host.KeyboardTranslationOn() ? host.TranslateKbdText(0, text) : text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CBigCharEdit, CWnd)
    ON_MESSAGE(WM_PAINT, OnPaint)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
    ON_MESSAGE(WM_KEYDOWN, OnKeyDown)
    ON_MESSAGE(WM_CHAR, OnChar)
    ON_MESSAGE(WM_SETFOCUS, OnSetFocus)
    ON_MESSAGE(WM_KILLFOCUS, OnKillFocus)
    ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
    ON_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
    ON_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
END_MESSAGE_MAP()

CBigCharEdit::~CBigCharEdit() {
    // Destroyed here, while the object is still a CBigCharEdit, because messages sent during the
    // destruction, such as the loss of focus, are still handled by this class.
    if (m_hWnd) DestroyWindow();
}

// The zoom is a percentage: 200 shows one panel pixel as two. It is at least 1 because mouse
// positions and the rectangle in Create are divided by it.
int CBigCharEdit::Zoom() const { return std::max(1, PanelWindow().zoom); }

// Sets the mode and the geometry before the window exists, so that messages sent during its
// creation find usable sizes. The cells are those of the unmagnified font; calling SetPanelFont
// before this would lose its magnified cell size.
BOOL CBigCharEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    m_bMultiLine = (style & kBigEditMultiLine) != 0;
    m_bSizeToContent = (style & kBigEditSizeToContent) != 0;
    // These flags are assigned, not added, so they start afresh; the alignment bits are or-ed in
    // afterwards. An opaque editor fills with its own background colour, any other with the
    // display colour OnPaint looks up.
    if (style & kBigEditOpaque) m_nDrawFlags = kDrawOpaque;
    else m_nDrawFlags = m_bMultiLine ? kDrawWordBreak : 0;
    if (style & ES_RIGHT) m_nDrawFlags |= kDrawEditControl | kDrawRight;
    else if (style & ES_CENTER) m_nDrawFlags |= kDrawEditControl | kDrawCentre;
    else m_nDrawFlags |= kDrawEditControl;
    m_nCellWidth = PanelCharWidth();
    m_nCellHeight = PanelCharHeight();
    // To the nearest pixel: at an odd zoom a truncation would lose a cell.
    m_nWidth = ((rect.right - rect.left) * 100 + Zoom() / 2) / Zoom();
    // Example at zoom 133 with cells 8 wide: five cells are 40 panel pixels and 53 on screen.
    // (5300 + 66) / 133 gives 40 and five columns again; 5300 / 133 would give 39 and only four.
    m_nHeight = ((rect.bottom - rect.top) * 100 + Zoom() / 2) / Zoom();
    m_nColumns = std::max(1, m_nWidth / m_nCellWidth);
    m_nRows = std::max(1, m_nHeight / m_nCellHeight);
    // The size is cut back to whole cells. A rectangle smaller than one cell still gets one column
    // and one row, so the size is never zero.
    m_nWidth = m_nColumns * m_nCellWidth;
    m_nHeight = m_nRows * m_nCellHeight;
    // Remembered as the lower limit: a size-to-content editor that has grown shrinks back to this
    // size at most.
    m_nInitialWidth = m_nWidth;
    m_nInitialHeight = m_nHeight;
    // The private bits share their values with real window styles such as WS_MAXIMIZE and
    // WS_CLIPCHILDREN, so they have to be masked out before Windows sees the style.
    return CWnd::Create("AfxFrameOrView", "", style & ~kBigEditPrivateBits, rect, parent, id);
}

// Recomputes cells, columns and rows from the width and height already set, and leaves those two
// alone. Example: an 80 by 16 editor with 8 by 8 characters and multipliers 2 and 2 gets 16 by 16
// cells, so 5 columns and 1 row. The display text is not rewrapped here, so the text has to be set
// afterwards.
void CBigCharEdit::SetPanelFont(int sizeCode, int fontIndex) {
    m_nSizeCode = sizeCode;
    m_nFontIndex = fontIndex;
    const model::Size multipliers = CObDataChunk::GetCharCellSize(sizeCode);
    m_nMulX = std::max<int>(1, multipliers.cx);
    m_nMulY = std::max<int>(1, multipliers.cy);
    m_nCellWidth = PanelCharWidth() * m_nMulX;
    m_nCellHeight = PanelCharHeight() * m_nMulY;
    m_nColumns = std::max(1, m_nWidth / m_nCellWidth);
    m_nRows = std::max(1, m_nHeight / m_nCellHeight);
}

// Wraps m_raw without changing the editor, so it can also be used just to count lines. The column
// count is raised to 1 if it is lower.
std::string CBigCharEdit::Wrap(int columns, int maxLines, int* lines) const {
    const draw::WrappedText wrapped = draw::WrapPanelText(m_raw, std::max(1, columns), maxLines, LineBreak(), 0);
    if (lines) *lines = wrapped.lines;
    return wrapped.text;
}

void CBigCharEdit::SetText(const std::string& text) {
    m_raw = text;
    if (m_bMultiLine) {
        // One line more than the rows is asked for, so that a caret which has moved onto the first
        // line below the box still has a position. Fits looks for exactly that.
        m_display = Wrap(m_nColumns, m_nRows + 1);
    } else {
        // Without wrapping the columns follow the length of the text. They are only ever raised
        // here, so a short text does not make the editor narrower.
        m_nColumns = std::max<int>(m_nColumns, static_cast<int>(m_raw.size()));
        m_display = m_raw;
    }
    // The old selection is only cut to the new length. Neither the caret point nor the anchor is
    // recomputed, so a caller that wants the caret in a definite place calls SetSel next, as
    // InsertText does.
    m_nSelStart = std::min<int>(m_nSelStart, static_cast<int>(m_display.size()));
    m_nSelEnd = std::min<int>(m_nSelEnd, static_cast<int>(m_display.size()));
    if (m_hWnd) Invalidate(TRUE);
}

// ---- positions ---------------------------------------------------------

int CBigCharEdit::DisplayToTextIndex(int position) const {
    // Walks both texts side by side, d through the display and r through the raw one. Raw "ab", CR
    // LF, "cd" shows as two lines, and display position 3 gives raw index 4. Raw "abcd" wrapped at
    // two columns also shows as two lines, but there position 3 gives raw index 2, as the break
    // between them stands for nothing.
    const int rawLength = static_cast<int>(m_raw.size());
    const int end = std::min<int>(position, static_cast<int>(m_display.size()));
    int r = 0;
    for (int d = 0; d < end; ++d) {
        if (m_display[static_cast<std::size_t>(d)] == LineBreak()) {
            // CR LF is tested before the single break, because one break in the display stands for
            // both characters and neither may be left behind.
            if (r + 1 < rawLength && m_raw[static_cast<std::size_t>(r)] == '\r' && m_raw[static_cast<std::size_t>(r) + 1] == '\n')
                r += 2;
            else if (r < rawLength && m_raw[static_cast<std::size_t>(r)] == LineBreak())
                ++r;
            // Otherwise a break of the wrapping: nothing of the raw text.
        } else if (r < rawLength) {
            ++r;
        }
    }
    return std::min(r, rawLength);
}

// Takes the first display position whose raw index has reached the wanted one. With raw "abcd"
// shown as "ab" and "cd", raw index 2 is first met at position 2, on the break, and the second
// loop moves it to 3, before the "c". An index past the text ends at the length of the display.
int CBigCharEdit::TextToDisplayIndex(int index) const {
    const int length = static_cast<int>(m_display.size());
    int d = 0;
    while (d < length && DisplayToTextIndex(d) < index) ++d;
    // The caret goes past a break of the wrapping to the next line's start.
    while (d < length && IsWrapBreak(d)) ++d;
    return d;
}

bool CBigCharEdit::IsWrapBreak(int position) const {
    if (position < 0 || position >= static_cast<int>(m_display.size())) return false;
    // A break of the wrapping uses up no raw character, so the positions before and after it have
    // the same raw index. A break that was typed moves the index on by one or two.
    return m_display[static_cast<std::size_t>(position)] == LineBreak() &&
           DisplayToTextIndex(position) == DisplayToTextIndex(position + 1);
}

int CBigCharEdit::LineFromPosition(int position) const {
    // A negative position stands for the start of the selection. One past the end is cut to the
    // end, which gives the last line.
    if (position < 0) position = m_nSelStart;
    const int end = std::min<int>(position, static_cast<int>(m_display.size()));
    return static_cast<int>(std::count(m_display.begin(), m_display.begin() + end, LineBreak()));
}

// A line number past the last one gives the start of the last line, not an error. Clicks below the
// text and the down key depend on this.
int CBigCharEdit::LineIndex(int line) const {
    int start = 0;
    for (int i = 0; i < line; ++i) {
        const std::size_t next = m_display.find(LineBreak(), static_cast<std::size_t>(start));
        if (next == std::string::npos) break;
        start = static_cast<int>(next) + 1;
    }
    return start;
}

// The length leaves out the break that ends the line. Any position inside a line will do; a
// negative one is taken as 0, unlike in LineFromPosition.
int CBigCharEdit::LineLength(int position) const {
    const int start = LineIndex(LineFromPosition(std::max(0, position)));
    const std::size_t next = m_display.find(LineBreak(), static_cast<std::size_t>(start));
    return (next == std::string::npos ? static_cast<int>(m_display.size()) : static_cast<int>(next)) - start;
}

// An empty text counts as one line, and a break at the very end opens one more.
int CBigCharEdit::GetLineCount() const {
    return static_cast<int>(std::count(m_display.begin(), m_display.end(), LineBreak())) + 1;
}

// Gives the left edge of the cell at the position, in unzoomed pixels. Example with width 80,
// cells 8 wide and a line of three characters: right-aligned it runs from x 56 to 80; centred it
// starts at 40 - 12 = 28, which is moved back to 24 where text keeps to 8-pixel columns.
POINT CBigCharEdit::PointFromPosition(int position) const {
    const int line = LineFromPosition(position);
    const int start = LineIndex(line);
    const int length = LineLength(start);
    int x = 0;
    if (m_nDrawFlags & kDrawRight) {
        x = m_nWidth + (position - length - start) * m_nCellWidth;
    } else if (m_nDrawFlags & kDrawCentre) {
        x = (position - start) * m_nCellWidth + m_nWidth / 2 - length * m_nCellWidth / 2;
        if (!PixelPanel()) x -= x % PanelCharWidth();
    } else {
        x = (position - start) * m_nCellWidth;
    }
    return {x, line * m_nCellHeight};
}

// The reverse of PointFromPosition, so its line origins have to be worked out the same way or
// clicks would land beside the character shown. A y below the last line finds the last line.
DWORD CBigCharEdit::PositionFromPoint(int x, int y) const {
    const int line = std::max(0, y) / m_nCellHeight;
    const int start = LineIndex(line);
    const int length = LineLength(start);
    int origin = 0;
    if (m_nDrawFlags & kDrawRight) origin = m_nWidth - length * m_nCellWidth;
    else if (m_nDrawFlags & kDrawCentre) {
        origin = m_nWidth / 2 - length * m_nCellWidth / 2;
        if (!PixelPanel()) origin -= origin % PanelCharWidth();
    }
    // Half a cell is added so that the nearer side of a character wins: with cells 8 wide and a
    // left-aligned line, x 11 gives column 1 and x 12 gives column 2.
    const int offset = m_nCellWidth / 2 + x - origin;
    // Division rounds towards zero, so a point left of the line is given -1 explicitly. The clamp
    // below then brings it to the first position.
    const int column = offset < 0 ? -1 : offset / m_nCellWidth;
    int position = start + std::clamp(column, 0, length);
    if ((m_nDrawFlags & kDrawRight) && column <= 0) position = start;
    return MAKELONG(static_cast<WORD>(position), static_cast<WORD>(LineFromPosition(start)));
}

// ---- selection and caret -----------------------------------------------

void CBigCharEdit::SetSel(int start, int end, bool keepAnchor) {
    const int length = static_cast<int>(m_display.size());
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    const int caretAt = end;
    if (start != m_nSelStart || end != m_nSelEnd) {
        // Both the old and the new range are marked, since the highlight has to go from one and
        // appear in the other.
        InvalidateRange(m_nSelStart, m_nSelEnd);
        m_nSelStart = std::min(start, end);
        m_nSelEnd = std::max(start, end);
        InvalidateRange(m_nSelStart, m_nSelEnd);
    }
    // A selection being extended by shift or by dragging passes keepAnchor, so the end it started
    // from stays put.
    if (!keepAnchor) m_nAnchor = caretAt;
    POINT at = PointFromPosition(caretAt);
    // A caret behind the last cell of a full line would fall outside the window. At width 80 it is
    // drawn at 78 instead.
    if (at.x >= m_nWidth) at.x = m_nWidth - kCaretWidth;
    if (m_hWnd) {
        const POINT old = m_caret;
        // m_caret is in window pixels once there is a window, as OnPaint draws it after the
        // scaling. Without a window it stays in panel pixels.
        m_caret = {at.x * Zoom() / 100, at.y * Zoom() / 100};
        const int height = m_nCellHeight * Zoom() / 100;
        // The caret is painted by OnPaint and is not a system caret, so its old place has to be
        // repainted as well as its new one.
        RECT before{old.x, old.y, old.x + kCaretWidth + 1, old.y + height};
        RECT after{m_caret.x, m_caret.y, m_caret.x + kCaretWidth + 1, m_caret.y + height};
        InvalidateRect(&before, FALSE);
        InvalidateRect(&after, FALSE);
    } else {
        m_caret = at;
    }
}

void CBigCharEdit::InvalidateRange(int a, int b) {
    // An empty range has no highlight to repaint; the caret is handled by SetSel itself.
    if (a == b || !m_hWnd) return;
    if (a > b) std::swap(a, b);
    const int first = LineFromPosition(a), last = LineFromPosition(b);
    const int zoom = Zoom();
    for (int line = first; line <= last; ++line) {
        RECT r{0, line * m_nCellHeight, m_nWidth, (line + 1) * m_nCellHeight};
        if (line == first) r.left = std::max<LONG>(0, PointFromPosition(a).x - 2);
        if (line == last) r.right = std::min<LONG>(m_nWidth, PointFromPosition(b).x + m_nCellWidth + 2);
        // The extra pixel to the right and below makes up for the division, which rounds down;
        // without it a strip of old highlight could stay at some zooms.
        RECT zoomed{r.left * zoom / 100, r.top * zoom / 100, r.right * zoom / 100 + 1, r.bottom * zoom / 100 + 1};
        InvalidateRect(&zoomed, FALSE);
    }
}

// A negative first line means from the top and a negative last one to the bottom, so (-1, -1)
// covers the whole client area. Edits use an open end because a rewrap can move every line that
// follows.
void CBigCharEdit::InvalidateLines(int first, int last) {
    if (!m_hWnd) return;
    if (last >= 0 && last < first) std::swap(first, last);
    RECT client{};
    GetClientRect(&client);
    const int zoom = Zoom();
    RECT r{client.left, first < 0 ? client.top : first * m_nCellHeight * zoom / 100, client.right,
           last < 0 ? client.bottom : (last + 1) * m_nCellHeight * zoom / 100 + 1};
    InvalidateRect(&r, FALSE);
}

// Inverts the cells of the selection in the unzoomed bitmap, after the text has been drawn there.
// OnPaint redraws the bitmap from nothing each time, so the inversion never meets an earlier one.
void CBigCharEdit::DrawSelection(HDC dc) const {
    if (m_nSelStart == m_nSelEnd) return;
    const int first = LineFromPosition(m_nSelStart);
    // The end of the selection is exclusive, hence the - 1: a selection that ends just behind a
    // break stays on the line of that break and does not touch the next one.
    const int last = LineFromPosition(m_nSelEnd - 1);
    for (int line = first; line <= last; ++line) {
        const int start = LineIndex(line);
        const int length = LineLength(start);
        int origin = 0;
        if (m_nDrawFlags & kDrawRight) origin = std::max(0, m_nWidth - length * m_nCellWidth);
        else if (m_nDrawFlags & kDrawCentre) origin = m_nWidth / 2 - length * m_nCellWidth / 2;
        const int from = line == first ? m_nSelStart - start : 0;
        const int to = line == last ? m_nSelEnd - 1 - start + 1 : length;
        if (to <= from) continue;
        PatBlt(dc, origin + from * m_nCellWidth, line * m_nCellHeight, (to - from) * m_nCellWidth, m_nCellHeight,
               DSTINVERT);
    }
}

// ---- editing -----------------------------------------------------------

void CBigCharEdit::ReplaceSel(const std::string& text) {
    // Both raw indices have to be read before m_raw changes, because the mapping compares the two
    // texts. The selection is not updated here; InsertText places the caret afterwards.
    const int from = DisplayToTextIndex(m_nSelStart);
    const int to = DisplayToTextIndex(m_nSelEnd);
    m_raw = m_raw.substr(0, static_cast<std::size_t>(from)) + text + m_raw.substr(static_cast<std::size_t>(to));
    if (m_bMultiLine) {
        m_display = Wrap(m_nColumns, m_nRows + 1);
    } else {
        m_nColumns = static_cast<int>(m_raw.size());
        m_display = m_raw;
    }
}

// Applies the insertion first and then sees whether it fits, so everything needed to undo it is
// saved up front: the raw text and the selection. Refused text is put back with a beep.
BOOL CBigCharEdit::InsertText(const std::string& text) {
    const int oldStart = m_nSelStart, oldEnd = m_nSelEnd;
    const int oldLine = LineFromPosition(m_nSelStart);
    const std::string kept = m_raw;
    // The caret's goal is kept as a raw index, since display positions shift when the text is
    // wrapped again. It is taken before ReplaceSel, while the old selection still matches the
    // display.
    const int caretRaw = DisplayToTextIndex(m_nSelStart) + static_cast<int>(text.size());
    InvalidateRange(m_nSelStart, m_nSelEnd);
    ReplaceSel(text);
    int caret = TextToDisplayIndex(caretRaw);
    // Fits also looks at the line the caret stands on, so the caret has to be moved before the
    // check. A size-to-content editor waits, as its width may be about to change.
    if (!m_bSizeToContent) SetSel(caret, caret);
    if (CheckFit()) {
        // Mapped again, because the check may have resized the editor.
        caret = TextToDisplayIndex(caretRaw);
        SetSel(caret, caret);
        // Repainting starts one line above the old caret, because an insertion can make the
        // wrapping move a word to or from the line before.
        if (m_bMultiLine) InvalidateLines(std::min(std::max(0, oldLine - 1), LineFromPosition(caret)), -1);
        else InvalidateLines(oldLine, LineFromPosition(caret));
        return TRUE;
    }
    if (m_bSizeToContent || !GrowToFit(text)) {
        MessageBeep(static_cast<UINT>(-1));
        SetText(kept);
        SetSel(oldStart, oldEnd);
        return FALSE;
    }
    caret = TextToDisplayIndex(caretRaw);
    SetSel(caret, caret);
    InvalidateLines(-1, -1);
    return TRUE;
}

void CBigCharEdit::InsertChar(UINT code) {
    // The Enter key arrives as a carriage return, while the raw text uses the panel's own break
    // character.
    const char character = code == '\r' ? LineBreak() : static_cast<char>(code);
    InsertText(TranslatedFromKeyboard(std::string(1, character)));
}

void CBigCharEdit::InsertCharacters(const std::string& text) {
    InvalidateRange(m_nSelStart, m_nSelEnd);
    // The cast to unsigned char keeps characters above 127 from turning into huge codes when
    // widened to UINT.
    if (text.size() == 1) InsertChar(static_cast<unsigned char>(text[0]));
    else if (!text.empty()) InsertText(TranslatedFromKeyboard(text));
}

BOOL CBigCharEdit::PasteData(COleDataObject* data) {
    if (!data) return FALSE;
    std::string text;
    // ANSI text is preferred, and OEM text is converted only when there is no other. Data that
    // offers neither is refused with FALSE and leaves the text as it was.
    if (data->IsDataAvailable(CF_TEXT)) {
        if (data->HasText()) {
            text = data->Text();
        } else {
            const auto& bytes = data->Formats().at(CF_TEXT);
            text.assign(bytes.begin(), std::find(bytes.begin(), bytes.end(), BYTE{0}));
        }
    } else if (data->IsDataAvailable(CF_OEMTEXT)) {
        const auto& bytes = data->Formats().at(CF_OEMTEXT);
        text = OemToAnsi(std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), BYTE{0})));
    } else {
        return FALSE;
    }
    return InsertText(TranslatedFromKeyboard(text));
}

void CBigCharEdit::DeleteRaw(int from, int to) {
    if (to <= from) return;
    m_raw.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    if (m_bMultiLine) {
        m_display = Wrap(m_nColumns, m_nRows + 1);
    } else {
        m_display = m_raw;
    }
    // The old positions may lie beyond the shortened display text. They are reset first so that
    // SetSel does not work out a repaint range from them.
    m_nSelStart = m_nSelEnd = 0;
    const int caret = TextToDisplayIndex(from);
    SetSel(caret, caret);
}

// Without a selection this deletes the character behind the caret, as the Delete key does. At the
// end of the text nothing is removed. The fit is checked in each case, so a size-to-content object
// can shrink.
BOOL CBigCharEdit::DeleteSelection() {
    const int line = LineFromPosition(m_nSelStart);
    if (m_nSelStart != m_nSelEnd) {
        InvalidateLines(line, -1);
        DeleteRaw(DisplayToTextIndex(m_nSelStart), DisplayToTextIndex(m_nSelEnd));
    } else if (m_nSelEnd < static_cast<int>(m_display.size())) {
        int at = m_nSelEnd;
        // A break of the wrapping has no raw character to delete, so it is stepped over and the
        // first character of the next line goes.
        if (IsWrapBreak(at)) ++at;
        InvalidateLines(line, -1);
        DeleteRaw(DisplayToTextIndex(at), DisplayToTextIndex(at + 1));
    }
    return CheckFit();
}

BOOL CBigCharEdit::Copy() {
    if (m_raw.empty() || m_nSelStart == m_nSelEnd) return FALSE;
    const int from = DisplayToTextIndex(m_nSelStart), to = DisplayToTextIndex(m_nSelEnd);
    // The text is cut from m_raw, so breaks that only come from the wrapping never reach the
    // clipboard, and the panel's own breaks are converted for other programs.
    const std::string text = draw::FromPanelLineBreaks(m_raw.substr(static_cast<std::size_t>(from),
                                                                     static_cast<std::size_t>(to - from)));
    std::vector<BYTE> bytes(text.begin(), text.end());
    bytes.push_back(0);
    if (!OpenClipboard(m_hWnd)) return FALSE;
    EmptyClipboard();
    const HGLOBAL block = win32::globalCopy(bytes);
    const bool put = block && SetClipboardData(CF_TEXT, block) != 0;
    // Once SetClipboardData succeeds the block belongs to the system and must not be freed here;
    // after a failure it is still ours.
    if (block && !put) GlobalFree(block);
    CloseClipboard();
    return put;
}

BOOL CBigCharEdit::Cut() {
    // Nothing is deleted unless the copy reached the clipboard, so a clipboard held by another
    // program cannot cost the user the text.
    if (!Copy()) return FALSE;
    DeleteSelection();
    return TRUE;
}

BOOL CBigCharEdit::Paste() {
    if (!OpenClipboard(m_hWnd)) return FALSE;
    std::string text;
    bool offered = true;
    if (IsClipboardFormatAvailable(CF_TEXT)) text = ClipboardText(CF_TEXT);
    else if (IsClipboardFormatAvailable(CF_OEMTEXT)) text = OemToAnsi(ClipboardText(CF_OEMTEXT));
    else offered = false;
    // Closed before the insertion, which may scroll the view and resize the object, so that other
    // programs are not kept waiting for the clipboard.
    CloseClipboard();
    return offered && InsertText(TranslatedFromKeyboard(text));
}

// ---- growth ------------------------------------------------------------

CPageViewBase* CBigCharEdit::View() const {
    // Null before the window exists and when the parent is not a page view. Callers then go on
    // without scrolling or placement checks.
    return m_hWnd ? dynamic_cast<CPageViewBase*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))) : nullptr;
}

// The lines are counted afresh without a limit, since m_display is wrapped for one line past the
// rows only. The caret counts too: it may not stand on a line below the box.
bool CBigCharEdit::Fits() const {
    if (!m_bMultiLine) return static_cast<int>(m_raw.size()) <= m_nColumns;
    int lines = 0;
    Wrap(m_nColumns, kUnboundedLines, &lines);
    return lines <= m_nRows && LineFromPosition(m_nSelEnd) < m_nRows;
}

// For a size-to-content editor this is more than a question: it resizes the editor and tells the
// object. For the other kind nothing is changed, and InsertText tries GrowToFit after a FALSE.
BOOL CBigCharEdit::CheckFit() {
    if (m_bSizeToContent) {
        BOOL resized = FALSE;
        const BOOL result = SizeToContent(&resized);
        if (resized) NotifyObjectChanged();
        return result;
    }
    return Fits() ? TRUE : FALSE;
}

BOOL CBigCharEdit::SizeToContent(BOOL* resized) {
    *resized = FALSE;
    int longest = 0;
    {
        int lines = 0;
        const std::string wrapped = m_bMultiLine ? Wrap(m_nColumns, kUnboundedLines, &lines) : m_raw;
        std::size_t start = 0;
        while (true) {
            const std::size_t next = wrapped.find(LineBreak(), start);
            const std::size_t end = next == std::string::npos ? wrapped.size() : next;
            longest = std::max<int>(longest, static_cast<int>(end - start));
            if (next == std::string::npos) break;
            start = next + 1;
        }
    }
    // An empty text still takes one cell each way.
    const int extentWidth = std::max(1, longest) * m_nCellWidth;
    const int lowestLine = std::max(LineFromPosition(m_nSelEnd), LineFromPosition(static_cast<int>(m_display.size())));
    const int extentHeight = lowestLine * m_nCellHeight + m_nCellHeight;
    // Grows to the extent at once, but shrinks only what had grown before. With an initial width
    // of 40: 80 with an extent of 56 becomes 56, 80 with an extent of 24 stops at 40, and 40 with
    // an extent of 24 stays 40.
    auto fitted = [](int now, int extent, int initial) {
        if (extent > now) return extent;
        if (now > extent && now > initial) return std::max(extent, initial);
        return now;
    };
    const int width = fitted(m_nWidth, extentWidth, m_nInitialWidth);
    const int height = fitted(m_nHeight, extentHeight, m_nInitialHeight);
    if (width == m_nWidth && height == m_nHeight) return TRUE;

    model::Point origin{0, 0};
    if (m_pOwner) origin = m_pOwner->GetRect().Normalized().TopLeft();
    CPageViewBase* view = View();
    const model::Rect page = PageOf(view);
    // Tested before anything is scrolled, so a text that would run off the page is refused without
    // moving the view.
    if (origin.x + width > page.right + 1 || origin.y + height > page.bottom + 1) return FALSE;
    AutoScrollView(width, height);
    if (m_pOwner && view && m_pOwner->GetChunk() &&
        !view->ValidateObjectPlacement(*m_pOwner->GetChunk(), model::Rect::FromPointSize(origin, {width, height}), true))
        return FALSE;
    // The new size is stored only after the page and the placement have both been accepted. A
    // refusal leaves the geometry alone, and InsertText has only the text to put back.
    m_nWidth = width;
    m_nHeight = height;
    m_nColumns = std::max(m_nColumns, width / m_nCellWidth);
    m_nRows = std::max(1, height / m_nCellHeight);
    ResizeWindow(width, height);
    *resized = TRUE;
    return TRUE;
}

void CBigCharEdit::ResizeWindow(int width, int height) {
    if (!m_hWnd) return;
    const int extra = m_pOwner ? 1 : 0;
    // The position is left alone; moving the editor with its object is the task of AutoScrollView.
    SetWindowPos(nullptr, 0, 0, width * Zoom() / 100 + extra, height * Zoom() / 100, SWP_NOMOVE | SWP_NOZORDER);
    Invalidate(TRUE);
}

void CBigCharEdit::AutoScrollView(int width, int height) {
    CPageViewBase* view = View();
    if (!view || !m_pOwner || !m_hWnd) return;
    const model::Point origin = m_pOwner->GetRect().Normalized().TopLeft();
    const model::Point corner{origin.x + width, origin.y + height};
    const model::Rect page = view->GetPageRectPanel();
    // A size the page cannot hold is not worth scrolling for, as no scrolling would bring its
    // corner into view.
    if (corner.x > page.right + 1 || corner.y > page.bottom + 1) return;
    // Line steps until the corner shows or the view can go no further.
    for (int step = 0; step < page.Width() && corner.x > view->GetVisibleRect().right; ++step) {
        const LONG before = view->GetVisibleRect().right;
        view->OnHScrollAt(SB_LINERIGHT, 0);
        if (view->GetVisibleRect().right == before) break;
    }
    for (int step = 0; step < page.Height() && corner.y > view->GetVisibleRect().bottom; ++step) {
        const LONG before = view->GetVisibleRect().bottom;
        view->OnVScrollAt(SB_LINEDOWN, 0);
        if (view->GetVisibleRect().bottom == before) break;
    }
    // The editor stays over its object wherever the view went.
    const model::Point at = view->GetMapping().PanelToClient(origin);
    SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// Changes the editor only. The object is not told here, so GrowToFit can try many sizes and report
// the last one once.
BOOL CBigCharEdit::TryResize(int width, int height) {
    AutoScrollView(width, height);
    CPageViewBase* view = View();
    if (m_pOwner && view && m_pOwner->GetChunk()) {
        const model::Point origin = m_pOwner->GetRect().Normalized().TopLeft();
        if (!view->ValidateObjectPlacement(*m_pOwner->GetChunk(), model::Rect::FromPointSize(origin, {width, height}),
                                           false))
            return FALSE;
    }
    m_nWidth = width;
    m_nHeight = height;
    m_nColumns = std::max(1, width / m_nCellWidth);
    m_nRows = std::max(1, height / m_nCellHeight);
    ResizeWindow(width, height);
    return TRUE;
}

BOOL CBigCharEdit::GrowToFit(const std::string& text) {
    const std::string keptDisplay = m_display;
    const int keptWidth = m_nWidth, keptHeight = m_nHeight;
    CPageViewBase* view = View();
    const model::Rect page = PageOf(view);
    const model::Point origin = m_pOwner ? m_pOwner->GetRect().Normalized().TopLeft() : model::Point{0, 0};
    // A wider box changes where lines break, so the display has to be wrapped again after each
    // step, before Fits looks at the caret's line.
    auto rewrap = [this] {
        if (m_bMultiLine) m_display = Wrap(m_nColumns, m_nRows + 1);
    };
    // A typed line break needs another row, and more columns would not help, so the width is left
    // alone. Any other text first widens the box cell by cell up to the page edge and then adds
    // rows.
    const bool lineBreakOnly = text.size() == 1 && text[0] == LineBreak();
    if (!lineBreakOnly)
        while (!Fits() && origin.x + m_nWidth < page.right) {
            if (!TryResize(m_nWidth + m_nCellWidth, m_nHeight)) break;
            rewrap();
        }
    while (!Fits() && origin.y + m_nHeight < page.bottom) {
        if (!TryResize(m_nWidth, m_nHeight + m_nCellHeight)) break;
        rewrap();
    }
    // All steps are taken back together. The display text is restored here and the raw text by
    // InsertText, which still holds the old one.
    if (!Fits()) {
        m_nWidth = keptWidth;
        m_nHeight = keptHeight;
        m_nColumns = std::max(1, m_nWidth / m_nCellWidth);
        m_nRows = std::max(1, m_nHeight / m_nCellHeight);
        ResizeWindow(m_nWidth, m_nHeight);
        m_display = keptDisplay;
        return FALSE;
    }
    NotifyObjectChanged();
    return TRUE;
}

void CBigCharEdit::NotifyObjectChanged() {
    if (!m_pOwner) return;
    const model::Point origin = m_pOwner->GetRect().Normalized().TopLeft();
    // The top left corner stays where it is and only the size changes. The rectangle is normalized
    // first, because an object drawn backwards may have its corners swapped.
    m_pOwner->SetRect(model::Rect::FromPointSize(origin, {m_nWidth, m_nHeight}));
    if (CPageViewBase* view = View()) view->OnEditingObjectResized(m_pOwner);
}

// ---- messages ----------------------------------------------------------

LRESULT CBigCharEdit::OnEraseBkgnd(WPARAM w, LPARAM) {
    RECT client{};
    GetClientRect(&client);
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(draw::DisplayColour(4)) & 0xFFFFFF);
    FillRect(reinterpret_cast<HDC>(w), &client, brush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    // A nonzero answer tells Windows that the background is done.
    return 1;
}

LRESULT CBigCharEdit::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    // Called before any test, and matched by EndPaint even when nothing is drawn; without the pair
    // the region stays invalid and WM_PAINT keeps coming.
    HDC hdc = BeginPaint(m_hWnd, &paint);
    if (hdc && m_nWidth > 0 && m_nHeight > 0) {
        // The cells are drawn at the panel's own size and shown at the zoom.
        HDC memory = CreateCompatibleDC(hdc);
        HBITMAP bitmap = CreateCompatibleBitmap(hdc, m_nWidth, m_nHeight);
        HGDIOBJ oldBitmap = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
        const RECT area{0, 0, m_nWidth, m_nHeight};
        const COLORREF text = Shown(m_crText), background = Shown(m_crBackground);
        const COLORREF fill = (m_nDrawFlags & kDrawOpaque) ? background
                                                            : (static_cast<COLORREF>(draw::DisplayColour(4)) & 0xFFFFFF);
        HBRUSH brush = CreateSolidBrush(fill);
        FillRect(memory, &area, brush);
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
        HGDIOBJ oldFont = draw::SelectPanelFont(memory, m_nSizeCode, m_nFontIndex);
        SetTextColor(memory, text);
        SetBkColor(memory, background);
        SetBkMode(memory, (m_nDrawFlags & kDrawOpaque) ? OPAQUE : TRANSPARENT);
        UINT flags = DT_NOPREFIX;
        if (m_nDrawFlags & kDrawCentre) flags |= draw::kPanelTextCentre;
        if (m_nDrawFlags & kDrawRight) flags |= draw::kPanelTextRight;
        if (m_nDrawFlags & kDrawOpaque) flags |= draw::kPanelTextOpaque;
        // Draws m_display, whose breaks are already in place, so the lines on screen are the same
        // ones the position methods count.
        draw::DrawPanelText(memory, m_display, area, flags, SIZE{m_nMulX, m_nMulY}, 0);
        DrawSelection(memory);
        if (oldFont) SelectObject(memory, oldFont);
        StretchBlt(hdc, 0, 0, m_nWidth * Zoom() / 100, m_nHeight * Zoom() / 100, memory, 0, 0, m_nWidth, m_nHeight,
                   SRCCOPY);
        // The bitmap has to be out of the device context before it is deleted, since GDI does not
        // delete an object that is still selected.
        SelectObject(memory, oldBitmap);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        DeleteDC(memory);
        // Drawn on the window after the scaling, so its width does not change with the zoom. It
        // inverts what lies below and stays visible on any colour that has a clear inverse.
        if (m_bCaretShown) PatBlt(hdc, m_caret.x, m_caret.y, kCaretWidth, m_nCellHeight * Zoom() / 100, DSTINVERT);
    }
    EndPaint(m_hWnd, &paint);
    return 0;
}

LRESULT CBigCharEdit::OnSetFocus(WPARAM, LPARAM) {
    m_bCaretShown = true;
    // Marks the caret's place for painting. The anchor is kept, so a selection can still be
    // extended after the focus returns.
    SetSel(m_nSelStart, m_nSelEnd, true);
    return 0;
}

LRESULT CBigCharEdit::OnKillFocus(WPARAM w, LPARAM) {
    // The special-characters window takes the focus only to hand a
    // character in: the caret stays where it goes.
    if (HWND to = reinterpret_cast<HWND>(w)) {
        HWND top = to;
        // The focus may go to a control inside that window, so the search climbs to the outermost
        // parent before it reads a caption.
        for (HWND up = ::GetParent(top); up; up = ::GetParent(top)) top = up;
        if (HWND owner = ::GetWindow(top, GW_OWNER)) top = owner;
        char caption[64] = {};
        ::GetWindowText(top, caption, sizeof caption);
        if (std::strcmp(caption, kSpecialCharactersCaption) == 0) return 0;
    }
    m_bCaretShown = false;
    if (m_hWnd) Invalidate(FALSE);
    return 0;
}

void CBigCharEdit::ApplyNavigation(int position, bool shift) {
    // Positions outside the text are ignored, so callers need not check the ends themselves.
    if (position < 0 || position > static_cast<int>(m_display.size())) return;
    if (shift) {
        SetSel(m_nAnchor, position, true);
    } else {
        m_nAnchor = position;
        SetSel(position, position);
    }
}

// Keeps the column as seen from the aligned edge. From column 7 of a line of 10 to a line of 5:
// left-aligned it becomes min(7, 5) = 5, right-aligned 5 - (10 - 7) = 2, and centred 7 - 5 + 2 =
// 4.
int CBigCharEdit::VerticalTarget(int targetLine) const {
    const int moving = m_nSelEnd;
    const int line = LineFromPosition(moving);
    const int start = LineIndex(line), length = LineLength(start);
    const int targetStart = LineIndex(targetLine), targetLength = LineLength(targetStart);
    const int column = moving - start;
    if (m_nDrawFlags & kDrawRight) return targetStart + std::max(0, targetLength - (length - column));
    if (m_nDrawFlags & kDrawCentre)
        return targetStart + std::clamp(column - length / 2 + targetLength / 2, 0, targetLength);
    return targetStart + std::min(column, targetLength);
}

LRESULT CBigCharEdit::OnKeyDown(WPARAM w, LPARAM) {
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    if (m_nAnchor < 0) m_nAnchor = m_nSelStart;
    // With nothing selected the anchor starts over at the caret, so that a shift movement extends
    // from there and not from an older click.
    if (m_nSelStart == m_nSelEnd) m_nAnchor = m_nSelEnd;
    // The moving end is the one that is not the anchor: with a selection from 2 to 5 and the
    // anchor at 5, it is 2, and shift with the left key goes on to 1.
    const int moving = m_nAnchor == m_nSelStart ? m_nSelEnd : m_nSelStart;
    const int length = static_cast<int>(m_display.size());
    switch (w) {
        case VK_LEFT:
            if (moving > 0) ApplyNavigation(moving - 1, shift);
            break;
        case VK_RIGHT:
            if (moving < length) ApplyNavigation(moving + 1, shift);
            break;
        case VK_HOME: ApplyNavigation(LineIndex(LineFromPosition(moving)), shift); break;
        case VK_END: {
            const int start = LineIndex(LineFromPosition(moving));
            ApplyNavigation(start + LineLength(start), shift);
            break;
        }
        case VK_UP: {
            const int line = LineFromPosition(m_nSelStart);
            if (line > 0) ApplyNavigation(VerticalTarget(line - 1), shift);
            break;
        }
        case VK_DOWN: {
            const int line = LineFromPosition(moving);
            // The start of the next line is 0 only when the text has no break at all, so there is
            // no line to go down to.
            if (LineIndex(line + 1) == 0) break;
            ApplyNavigation(VerticalTarget(std::min(line + 1, GetLineCount() - 1)), shift);
            break;
        }
        case VK_BACK: {
            if (m_nSelStart != m_nSelEnd) {
                InvalidateLines(LineFromPosition(m_nSelStart), -1);
                DeleteRaw(DisplayToTextIndex(m_nSelStart), DisplayToTextIndex(m_nSelEnd));
            } else if (m_nSelEnd > 0) {
                int at = m_nSelEnd - 1;
                // The break of a wrapped line cannot be deleted by itself, so backspace at the
                // start of such a line takes the last character of the line above.
                if (IsWrapBreak(at)) --at;
                if (at < 0) break;
                const int oldLine = LineFromPosition(m_nSelEnd);
                DeleteRaw(DisplayToTextIndex(at), DisplayToTextIndex(at + 1));
                if (m_bMultiLine) InvalidateLines(std::min(oldLine, LineFromPosition(m_nSelEnd)), -1);
                else InvalidateLines(oldLine, LineFromPosition(m_nSelEnd));
            }
            // Deleting can let a size-to-content object shrink; for the other kind this changes
            // nothing.
            CheckFit();
            break;
        }
        case VK_DELETE: DeleteSelection(); break;
        case VK_ESCAPE:
            // The view ends the edit and keeps what was typed.
            if (HWND parent = ::GetParent(m_hWnd)) ::PostMessage(parent, WM_KEYDOWN, VK_ESCAPE, 0);
            break;
        default: break;
    }
    return 0;
}

LRESULT CBigCharEdit::OnChar(WPARAM w, LPARAM l) {
    const UINT code = static_cast<UINT>(w);
    // Both keys were already handled in OnKeyDown; taking their characters too would insert
    // control codes into the text.
    if (code == VK_BACK || code == VK_ESCAPE) return 0;
    // The top bit of lParam marks a key being released, and such a line break is not inserted.
    if ((code == '\n' || code == '\r') && (HIWORD(l) & 0x8000)) return 0;
    // In overwrite mode the next character is selected first, so the insertion replaces it. At a
    // break of the wrapping with the caret at 4, the selection becomes 4 to 6, which is still a
    // single raw character.
    if (!CurrentPageViewFrameLink().IsInsertMode() && m_nSelStart == m_nSelEnd &&
        m_nSelEnd < static_cast<int>(m_display.size())) {
        int next = m_nSelEnd;
        if (IsWrapBreak(next)) ++next;
        SetSel(m_nSelStart, std::min<int>(next + 1, static_cast<int>(m_display.size())), true);
    }
    InvalidateRange(m_nSelStart, m_nSelEnd);
    InsertChar(code);
    return 0;
}

LRESULT CBigCharEdit::OnLButtonDown(WPARAM, LPARAM l) {
    // The cast to short keeps coordinates left of or above the window negative. Dividing by the
    // zoom gives panel pixels: at 200, window x 50 becomes 25.
    const int x = static_cast<short>(LOWORD(l)) * 100 / Zoom(), y = static_cast<short>(HIWORD(l)) * 100 / Zoom();
    m_bDragging = true;
    const int position = LOWORD(PositionFromPoint(x, y));
    g_lastDragPosition = position;
    // The point pressed is the fixed end of the selection that a drag then extends in OnMouseMove.
    m_nAnchor = position;
    SetSel(position, position);
    // With the mouse captured the drag goes on outside the window, and the release still arrives
    // here to end it.
    SetFocus();
    ::SetCapture(m_hWnd);
    return 0;
}

LRESULT CBigCharEdit::OnMouseMove(WPARAM, LPARAM l) {
    if (!m_bDragging) return 0;
    const int x = std::max(0, static_cast<int>(static_cast<short>(LOWORD(l)))) * 100 / Zoom();
    const int y = std::max(0, static_cast<int>(static_cast<short>(HIWORD(l)))) * 100 / Zoom();
    const int position = LOWORD(PositionFromPoint(x, y));
    // Mouse messages come far more often than the position changes, so the selection is set again
    // only for a new one.
    if (position != m_nAnchor && position != g_lastDragPosition) {
        g_lastDragPosition = position;
        SetSel(m_nAnchor, position, true);
        // Paints at once, so the highlight keeps up with the mouse instead of waiting until the
        // queue is empty.
        UpdateWindow();
    }
    return 0;
}

LRESULT CBigCharEdit::OnLButtonUp(WPARAM, LPARAM) {
    m_bDragging = false;
    ReleaseCapture();
    return 0;
}

BOOL CBigCharEdit::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    const bool edit = nID == ID_BIGEDIT_CUT || nID == ID_BIGEDIT_COPY || nID == ID_BIGEDIT_PASTE ||
                      nID == ID_BIGEDIT_CLEAR || nID == ID_BIGEDIT_DELETE;
    // Other commands take the usual route of CWnd; only the five edit commands are answered here.
    if (!edit) return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (static_cast<UINT>(nCode) == CN_UPDATE_COMMAND_UI) {
        if (auto* ui = static_cast<CCmdUI*>(pExtra)) {
            // Paste depends on what the clipboard holds, the other commands on a selection. The
            // Delete key still works without one, because OnKeyDown calls DeleteSelection
            // directly.
            if (nID == ID_BIGEDIT_PASTE)
                ui->Enable(IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_OEMTEXT));
            else
                ui->Enable(HasSelection());
        }
        return TRUE;
    }
    // A caller that passes handler info only asks whether the command has a handler, so it gets
    // TRUE and nothing is carried out.
    if (nCode != CN_COMMAND || pHandlerInfo) return pHandlerInfo ? TRUE : FALSE;
    switch (nID) {
        case ID_BIGEDIT_CUT: Cut(); break;
        case ID_BIGEDIT_COPY: Copy(); break;
        case ID_BIGEDIT_PASTE: Paste(); break;
        default: DeleteSelection(); break;
    }
    // The command counts as handled even when it did nothing, for example a Copy that could not
    // open the clipboard, so it is not offered to another target.
    return TRUE;
}
