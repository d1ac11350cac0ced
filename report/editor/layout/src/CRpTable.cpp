/*
 * Lays out, measures and draws report tables: cells hold text or a picture, row heights and column
 * widths are kept in millimetres, and each cell gets a pixel rectangle through the report device
 * mapping. A caller creates a grid, fills cells and column widths, lets the rows be measured
 * against a device context, then draws ranges of rows page by page. Layout turns heights and
 * widths into cell positions and applies the merged blocks again afterwards, because positioning
 * resets the cells. Measuring and drawing share the line breaking and a one-line flag, so
 * measuring should come first. The mapping, the drawing project and the template version are
 * shared by the whole program.
 */
#include "reportlayout/CRpTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "reportlayout/CLine.h"
#include "reportlayout/ImageBMP.h"
#include "reportshell/CFontContainer.h"
#include "reportshell/CStoredSetting.h"
#include "reportshell/DeviceMapping.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"

IMPLEMENT_DYNCREATE(CRpTable, CObject)

namespace {

// Borrowed pointer that nothing here deletes. It may be null: measuring panel text then assumes 8
// pixels, and drawing panel text does nothing.
CProject* drawingProject = nullptr;
// CRpTable::Serialize reads this while loading, so it has to be set before an older template is
// read. The initial 1000 makes it expect the newest field layout.
int templateVersion = 1000;

// The styles tables draw with: the current container, or the defaults.
CFontContainer& reportStyles() {
    // Both FitRowHeights and DrawRows fetch the container once and call ReleaseStyle on that same
    // object, so a selection is never released on a different container.
    if (CFontContainer* current = GetFontContainer()) return *current;
    static CFontContainer defaults;
    return defaults;
}

// Positions include the mapping offset, lengths (lengthX, lengthY) do not; mixing them up would
// shift margins by the page offset. At 254 dpi, 1000 hundredths are 10 mm, or 100 pixels, plus the
// offset. Fractions are cut off, not rounded.
int toPixelsX(int hundredths) {
    const CReportDeviceMapping& m = GetReportDeviceMapping();
    return static_cast<int>(static_cast<float>(hundredths) / 100.0f * m.horizontalDpi / 25.4f) + m.offsetX;
}

int toPixelsY(int hundredths) {
    const CReportDeviceMapping& m = GetReportDeviceMapping();
    return static_cast<int>(static_cast<float>(hundredths) / 100.0f * m.verticalDpi / 25.4f) + m.offsetY;
}

int lengthX(int hundredths) {
    return static_cast<int>(static_cast<float>(hundredths) / 100.0f * GetReportDeviceMapping().horizontalDpi / 25.4f);
}

int lengthY(int hundredths) {
    return static_cast<int>(static_cast<float>(hundredths) / 100.0f * GetReportDeviceMapping().verticalDpi / 25.4f);
}

float pixelsPerMmY() { return GetReportDeviceMapping().verticalDpi / 25.4f; }

// Missing settings, a failed read and a stored zero all count as off.
bool usePanelFont() {
    int value = 0;
    return g_pStoredSetting && g_pStoredSetting->GetUsePanelFont(value) && value != 0;
}

bool isBreak(char c) { return c == ' ' || c == ',' || c == '.'; }

// Lines of text that fit `width` pixels with the character widths of a style:
// a line breaks at the last space, comma or full stop at or before the
// character that overflowed (a comma or full stop stays on its line, a space
// is dropped); without one the rest of the text is one line.
struct Line {
    // Byte offset and byte count into the text given to breakLines; a Line holds no characters
    // itself, so that text must outlive it.
    std::size_t start, length;
};
// With every character 10 pixels wide and a width of 30, "ab cd" overflows at 'c', goes back to
// the space and yields "ab" and "cd". "abc,d" overflows at the comma, which is itself a break, so
// the first line is "abc," and runs 10 pixels over the width.
std::vector<Line> breakLines(const std::string& text, const int* widths, int width) {
    std::vector<Line> lines;
    auto charWidth = [&](unsigned char c) {
        // Control characters and bytes above 128 are counted as wide as 'W', which keeps the index
        // into the width table between 0 and 96.
        const unsigned char code = (c < 32 || c > 128) ? 'W' : c;
        return widths[code - 32];
    };
    std::size_t start = 0;
    while (start < text.size()) {
        long sum = 0;
        std::size_t i = start;
        while (i < text.size() && sum + charWidth(static_cast<unsigned char>(text[i])) <= width) {
            sum += charWidth(static_cast<unsigned char>(text[i]));
            ++i;
        }
        if (i >= text.size()) {
            lines.push_back({start, text.size() - start});
            break;
        }
        // The search begins at the overflowing character, not before it, so a space just past the
        // edge still ends a line that fits exactly.
        std::size_t at = i;
        while (at > start && !isBreak(text[at])) --at;
        if (!isBreak(text[at])) {
            lines.push_back({start, text.size() - start});
            break;
        }
        lines.push_back({start, text[at] == ' ' ? at - start : at - start + 1});
        // Going past the break character guarantees progress even when the break is the first
        // character of the line, as with a leading space in a very narrow cell.
        start = at + 1;
    }
    // Empty text still counts as one line, so a text cell without characters gets the height of
    // one line.
    if (lines.empty()) lines.push_back({0, 0});
    return lines;
}

}  // namespace

CProject* GetDrawingProject() { return drawingProject; }
void SetDrawingProject(CProject* project) { drawingProject = project; }
int GetTemplateFileVersion() { return templateVersion; }
void SetTemplateFileVersion(int version) { templateVersion = version; }

// Packs a border into one byte, style in the top three bits and width in the low five: style 2
// with width 3 becomes 0x43. Larger values lose their high bits, so width 32 is stored as 0.
void CSimpleRectangle::SetSide(int side, int style, int width) {
    m_sides[side & 3] = static_cast<BYTE>(((style & 7) << 5) | (width & 0x1F));
}

CSimpleTableCell::~CSimpleTableCell() { ClearContents(); }

// Deletes the GDI object only when the cell was told to; the CBitmap itself and a DIB handle are
// merely forgotten. The deletion must come first, since it depends on fields that the following
// lines reset.
void CSimpleTableCell::ClearContents() {
    if (m_contents == kBitmap && m_deleteBitmapObject && m_pBitmap) m_pBitmap->DeleteObject();
    m_text.clear();
    m_font.reset();
    m_pBitmap = nullptr;
    m_hDib = 0;
    m_deleteBitmapObject = false;
    m_bitmapPresence = 0;
    m_contents = kNone;
}

// Clearing also drops the cell's own font, so a font has to be set after the text, not before it.
void CSimpleTableCell::SetText(const std::string& text) {
    ClearContents();
    m_text = text;
    m_contents = kText;
}

// Takes hundredths of a millimetre and keeps 24 bits of each, so the largest coordinate is
// 16777215.
void CSimpleTableCell::SetPosition(int left, int top, int right, int bottom) {
    m_left = left & 0xFFFFFF;
    m_top = top & 0xFFFFFF;
    m_right = right & 0xFFFFFF;
    m_bottom = bottom & 0xFFFFFF;
    RecalcRects();
}

void CSimpleTableCell::SetMargins(int left, int top, int right, int bottom) {
    m_marginLeft = std::clamp(left, 0, kMaxMargin);
    m_marginTop = std::clamp(top, 0, kMaxMargin);
    m_marginRight = std::clamp(right, 0, kMaxMargin);
    m_marginBottom = std::clamp(bottom, 0, kMaxMargin);
    RecalcRects();
}

// Depends on the mapping at the moment of the call: after its offset or resolution changes, the
// pixel rectangles stay stale until the cell is positioned again. BeginRows and EndRows lay out
// rows for that reason.
void CSimpleTableCell::RecalcRects() {
    SetRect(toPixelsX(m_left), toPixelsY(m_top), toPixelsX(m_right), toPixelsY(m_bottom));
    m_inner = CRect(left + lengthX(m_marginLeft), top + lengthY(m_marginTop), right - lengthX(m_marginRight),
                    bottom - lengthY(m_marginBottom));
}

// A leading tab is a marker that asks for the panel font, not text. It is removed even when the
// panel font setting is off.
std::string CSimpleTableCell::visibleText() const {
    return !m_text.empty() && m_text[0] == '\t' ? m_text.substr(1) : m_text;
}

bool CSimpleTableCell::panelText() const { return !m_text.empty() && m_text[0] == '\t' && usePanelFont(); }

// Returns millimetres, or -1 to tell FitRowHeights that the row must keep its present height. It
// also stores in m_oneLine how DrawContents is to draw the text. The result depends on the inner
// width, so the columns must already be laid out.
float CSimpleTableCell::MeasureHeight(HDC dc, CFontContainer& styles) {
    if (!m_autoHeight) return -1.0f;
    const float margins = static_cast<float>(m_marginTop + m_marginBottom) / 100.0f;
    // A picture does not ask for room of its own: it reports the height its cell was last laid out
    // with, which is in whole millimetres.
    if (m_contents == kBitmap) return static_cast<float>(m_bottom - m_top) / 100.0f;
    if (m_contents == kNone || m_merge == kCovered) return margins;
    if (panelText()) {
        const int pixels = GetDrawingProject() ? GetDrawingProject()->GetCharHeight(-1) : 8;
        // Panel text is measured once. From then on the cell returns -1, so later fits keep the
        // row's height until SetAutoHeight turns measuring on again.
        m_autoHeight = false;
        return std::max(static_cast<float>(pixels) / pixelsPerMmY() + margins, 6.0f);
    }
    const std::string text = visibleText();
    const int* widths = styles.SelectStyle(dc, m_style, 1);
    if (!widths) return margins;
    const int width = m_inner.Width();
    float height = 0.0f;
    // A cheap estimate avoids breaking short text: with 500 pixels and an average character of 10,
    // up to 39 characters count as one line, while 40 go on to be measured exactly.
    if (static_cast<float>(width) * 0.8f > static_cast<float>(text.size()) * static_cast<float>(styles.GetAverageCharWidth())) {
        m_oneLine = true;
        height = styles.GetLinesHeightMm(m_style, 0, 1);
    } else if (m_font) {
        m_oneLine = false;
        const HFONT font = CreateFontIndirect(m_font.get());
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
        CRect box(0, 0, width, 0);
        // DT_CALCRECT only grows the box and draws nothing. The wrapping flags match those in
        // DrawContents, so the measured height belongs to the same line breaks.
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), box, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(font));
        height = static_cast<float>(box.Height()) / pixelsPerMmY();
    } else {
        // The lines drawing will make, so that the row holds all of them.
        const int lines = static_cast<int>(breakLines(text, widths, width).size());
        m_oneLine = lines == 1;
        height = styles.GetLinesHeightMm(m_style, 0, lines);
    }
    return height + margins;
}

// Borders come before the test for covered cells, because the covered cells of a merged block
// carry parts of its outline. The text branch follows m_oneLine as the last measurement left it.
void CSimpleTableCell::DrawContents(HDC dc, CFontContainer& styles) {
    DrawRectSides(dc, *this, m_sideMask, [&](CLine& line, int side) { line.SetStyleFromByte(m_sides[side]); });
    if (m_merge == kCovered || m_contents == kNone) return;
    SetBkMode(dc, TRANSPARENT);
    if (m_contents == kText) {
        const std::string text = visibleText();
        if (m_oneLine && panelText()) {
            drawPanelText(dc, text);
        } else if (m_oneLine) {
            // The callers' centre and right bits place the line. Its cell's
            // edges fall on whole millimetres, up to one below the measured
            // height, and a line is taller than its style's height: it may
            // reach into the margins, equally above and below, rather than
            // lose its lower part.
            const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (m_format & (DT_CENTER | DT_RIGHT));
            CRect box = m_inner;
            // The smaller of the two margins is used on both sides, so the line stays centred:
            // margins of 3 and 5 pixels give a reach of 3. The master of a block spanning several
            // rows has an inner box that ends below its own cell, which makes the difference
            // negative; the lower limit of zero keeps the box from shrinking.
            const int reach = std::max(0, std::min(box.top - top, bottom - box.bottom));
            box.top -= reach;
            box.bottom += reach;
            if (m_font) {
                const HFONT font = CreateFontIndirect(m_font.get());
                const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
                DrawText(dc, text.c_str(), static_cast<int>(text.size()), box, format);
                SelectObject(dc, old);
                DeleteObject(reinterpret_cast<HGDIOBJ>(font));
            } else if (styles.SelectStyle(dc, m_style, 1)) {
                DrawText(dc, text.c_str(), static_cast<int>(text.size()), box, format);
            }
        } else if (m_font) {
            const HFONT font = CreateFontIndirect(m_font.get());
            const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
            CRect box = m_inner;
            DrawText(dc, text.c_str(), static_cast<int>(text.size()), box, DT_WORDBREAK | DT_NOPREFIX);
            SelectObject(dc, old);
            DeleteObject(reinterpret_cast<HGDIOBJ>(font));
        } else {
            drawLines(dc, styles, text);
        }
    }
    if (m_bitmapPresence) drawBitmap(dc, styles);
}

// Breaks the text again with the same widths that measuring used, so a change of column width
// between the two can give more lines than the row has room for.
void CSimpleTableCell::drawLines(HDC dc, CFontContainer& styles, const std::string& text) {
    const int* widths = styles.SelectStyle(dc, m_style, 1);
    if (!widths) return;
    int n = 0;
    for (const Line& line : breakLines(text, widths, m_inner.Width())) {
        const int y = m_inner.top + styles.GetLineTop(m_style, n);
        // A line is left out only when its top lies at or below the inner box; one that begins
        // inside it is still drawn in full.
        if (y >= m_inner.bottom) break;
        TextOut(dc, m_inner.left, y, text.c_str() + line.start, static_cast<int>(line.length));
        ++n;
    }
}

// Draws the text into a memory bitmap and then stretches that into the cell, inset by 2 pixels
// left and right, 3 above and 1 below. The size test keeps the reduced width and height above
// zero.
void CSimpleTableCell::drawPanelText(HDC dc, const std::string& text) {
    CProject* project = GetDrawingProject();
    if (!project || m_inner.Width() <= 4 || m_inner.Height() <= 4) return;
    const HDC memory = CreateCompatibleDC(dc);
    const HBITMAP picture = CreateCompatibleBitmap(dc, m_inner.Width(), m_inner.Height());
    const HGDIOBJ oldPicture = SelectObject(memory, reinterpret_cast<HGDIOBJ>(picture));
    const RECT all{0, 0, m_inner.Width(), m_inner.Height()};
    FillRect(memory, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The panel's own font face is not available here: the cell font, or
    // a plain face at the panel's character height.
    LOGFONT font{};
    // A negative lfHeight asks GDI for a character height instead of a cell height, and the
    // minimum of 1 avoids 0, which would mean a default size.
    if (m_font) font = *m_font;
    else font.lfHeight = -std::max(project->GetCharHeight(-1), 1);
    const HFONT handle = CreateFontIndirect(&font);
    const HGDIOBJ oldFont = SelectObject(memory, reinterpret_cast<HGDIOBJ>(handle));
    SetBkMode(memory, TRANSPARENT);
    TextOut(memory, 0, 0, text.c_str(), static_cast<int>(text.size()));
    SelectObject(memory, oldFont);
    DeleteObject(reinterpret_cast<HGDIOBJ>(handle));
    // The picture has to leave the memory context before it is used elsewhere, since GDI lets a
    // bitmap be selected into one context at a time.
    SelectObject(memory, oldPicture);
    DeleteDC(memory);
    {
        const CImageBMP image(picture);
        image.DrawStretched(dc, m_inner.left + 2, m_inner.top + 3, m_inner.Width() - 4, m_inner.Height() - 4);
    }
    DeleteObject(reinterpret_cast<HGDIOBJ>(picture));
    // With the null brush Rectangle draws only the frame; any other brush would paint over the
    // picture just placed.
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, m_inner.left, m_inner.top, m_inner.right, m_inner.bottom);
    SelectObject(dc, oldBrush);
}

// A CBitmap takes precedence over a DIB. A DIB is converted for every drawing, and only that
// temporary bitmap is deleted at the end.
void CSimpleTableCell::drawBitmap(HDC dc, CFontContainer& styles) {
    HBITMAP made = nullptr;
    HBITMAP bitmap = m_pBitmap ? static_cast<HBITMAP>(*m_pBitmap) : nullptr;
    if (!bitmap && m_hDib) bitmap = made = BitmapFromDib(dc, m_hDib);
    if (!bitmap) return;
    const CImageBMP image(bitmap);
    if (image.GetBits()) {
        CRect box = m_inner;
        if (m_placement == kLineHigh) {
            const int line = std::max(styles.GetLineTop(m_style, 1), 0);
            // Centres a band one text line high in the cell: in an inner box of 100 pixels a line
            // of 20 starts 40 below the top. If the line is taller than the box, the band starts
            // at the top and not above it.
            const int y = std::max(m_inner.top, m_inner.top + (m_inner.Height() - line) / 2);
            box = CRect(m_inner.left, y, m_inner.right, y + line);
        }
        const bool stretch = m_placement != kNaturalSize;
        // A stretched picture moves only when its proportions are kept.
        const UINT format = stretch && !m_keepProportions ? 0 : m_format;
        const CRect at = PlacePicture(box, image.GetWidth(), image.GetHeight(), stretch, m_keepProportions, format);
        if (stretch) image.DrawStretched(dc, at.left, at.top, at.Width(), at.Height());
        else image.DrawAt(dc, at.left, at.top);
    }
    if (made) DeleteObject(reinterpret_cast<HGDIOBJ>(made));
}

CBitmap* CLoadedBitmapDescArray::Find(UINT id) {
    for (const auto& item : m_items)
        if (item->m_nId == id) return item->m_bitmap.get();
    return nullptr;
}

// Each resource is loaded once and shared by all cells that ask for it. The array owns the bitmaps
// on the heap, so returned pointers stay valid while it grows and end with Clear. A failed load
// adds nothing and is tried again next time.
CBitmap* CLoadedBitmapDescArray::Load(UINT id) {
    if (CBitmap* found = Find(id)) return found;
    auto item = std::make_unique<CLoadedBitmapDesc>();
    item->m_bitmap = std::make_unique<CBitmap>();
    if (!item->m_bitmap->LoadBitmap(id)) return nullptr;
    item->m_nId = id;
    m_items.push_back(std::move(item));
    return m_items.back()->m_bitmap.get();
}

CRpTable::CRpTable() = default;

CRpTable::~CRpTable() { freeGrid(); }

// Leaves m_nRows and m_nColumns as they are, so a caller that goes on using the table must set
// them itself. Cells may still point at cached bitmaps that are already gone when they are
// destroyed; their destructor touches a bitmap only if m_deleteBitmapObject is set, and
// SetCellBitmapId leaves that false.
void CRpTable::freeGrid() {
    m_rowHeights.clear();
    m_columnWidths.clear();
    m_keepWithNext.clear();
    m_merges.clear();
    m_loadedBitmaps.Clear();
    m_cells.clear();
}

// The fields are read in exactly the order they are written, and a new one can only go at the end
// behind a version test.
void CRpTable::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nAlignment) << static_cast<LONG>(m_nFullPageWidth)
           << static_cast<LONG>(m_nPageBreakAfter) << static_cast<LONG>(m_nLineSpacing)
           << static_cast<LONG>(m_nWidthPercent);
        return;
    }
    LONG alignment = 0, full = 0, pageBreak = 0, spacing = 0, percent = 100;
    ar >> alignment >> full >> pageBreak >> spacing;
    // Templates up to version 43 have no percentage; reading it there would consume the data that
    // follows. They keep 100.
    if (GetTemplateFileVersion() > 43) ar >> percent;
    m_nAlignment = alignment;
    m_nFullPageWidth = full;
    m_nPageBreakAfter = pageBreak;
    m_nLineSpacing = spacing;
    m_nWidthPercent = percent;
    m_bOwnSettings = 1;
}

// Supplies defaults for a kind of table once: settings loaded from a template, or an earlier call,
// win over it.
void CRpTable::SetKindSettings(int alignment, int fullPageWidth, int pageBreakAfter) {
    if (m_bOwnSettings) return;
    SetAlignment(alignment).SetFullPageWidth(fullPageWidth).SetPageBreakAfter(pageBreakAfter);
    m_bOwnSettings = 1;
}

void CRpTable::FillFromProject(CProject*) {}

BOOL CRpTable::CheckEmpty(CProject*) {
    m_bEmpty = 0;
    return FALSE;
}

// Discards all old contents, so cell pointers obtained earlier become invalid. Negative counts
// become 0, and all heights and widths start at 0 until they are set.
void CRpTable::CreateGrid(int rows, int columns) {
    freeGrid();
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    for (long i = 0; i < static_cast<long>(rows) * columns; ++i) m_cells.emplace_back();
    m_rowHeights.assign(static_cast<std::size_t>(rows), 0.0f);
    m_keepWithNext.assign(static_cast<std::size_t>(rows), 0);
    m_columnWidths.assign(static_cast<std::size_t>(columns), 0.0f);
    m_nRows = rows;
    m_nColumns = columns;
    m_bNoGrid = 0;
    m_nFirstAppendedRow = 0;
}

// Returns the index of the first new row, which is the old row count. The same number comes back
// when nothing was added, so it does not tell success from failure.
int CRpTable::AppendRows(int count, int height) {
    const int old = m_nRows;
    if (m_bNoGrid || count <= 0) return old;
    // Without a positive height the new rows take that of the last row, cut to whole millimetres:
    // 7.6 becomes 7.
    const float rowHeight = height > 0 ? static_cast<float>(height)
                                       : (m_nRows > 0 ? std::trunc(m_rowHeights.back()) : 0.0f);
    const std::size_t cellsBefore = m_cells.size();
    try {
        const std::size_t added = static_cast<std::size_t>(count) * static_cast<std::size_t>(m_nColumns);
        for (std::size_t i = 0; i < added; ++i) m_cells.emplace_back();
        m_rowHeights.resize(static_cast<std::size_t>(old + count), rowHeight);
        m_keepWithNext.resize(static_cast<std::size_t>(old + count), 0);
    } catch (const std::bad_alloc&) {
        // Rows and cells stay in step: the table keeps what it had.
        while (m_cells.size() > cellsBefore) m_cells.pop_back();
        m_rowHeights.resize(static_cast<std::size_t>(old));
        m_keepWithNext.resize(static_cast<std::size_t>(old));
        char text[256] = {};
        AfxLoadString(IDS_CANNOT_ALLOCATE_TABLE, text, sizeof text);
        MessageBox(nullptr, text, "", MB_OK);
        return old;
    }
    // The count rises only after every container has grown, so GetCell never admits a row whose
    // cells do not exist yet.
    m_nRows = old + count;
    m_nFirstAppendedRow = old;
    RecalcLayout();
    return old;
}

// Row -1 sets all rows. Unless relayout is 1, cell rectangles stay as they were, which lets a
// caller change many rows and lay out once.
int CRpTable::SetRowHeight(int row, float height, int relayout) {
    if (m_bNoGrid) return kRpNoGrid;
    if (row >= m_nRows || row < -1) return kRpIndexTooLarge;
    if (row == -1) std::fill(m_rowHeights.begin(), m_rowHeights.end(), height);
    else m_rowHeights[static_cast<std::size_t>(row)] = height;
    if (relayout == 1) RecalcLayout();
    return kRpDone;
}

int CRpTable::SetColumnWidth(int column, float width) {
    if (m_bNoGrid) return kRpNoGrid;
    if (column >= m_nColumns || column < -1) return kRpIndexTooLarge;
    if (column == -1) std::fill(m_columnWidths.begin(), m_columnWidths.end(), width);
    else m_columnWidths[static_cast<std::size_t>(column)] = width;
    RecalcLayout();
    return kRpDone;
}

// The 1.0 without a grid and the 2.0 for a row out of range are fixed fallbacks, not measured
// heights.
float CRpTable::GetRowHeight(int row) const {
    if (m_bNoGrid) return 1.0f;
    return row >= 0 && row < m_nRows ? m_rowHeights[static_cast<std::size_t>(row)] : 2.0f;
}

float CRpTable::GetColumnWidth(int column) const {
    if (m_bNoGrid) return 1.0f;
    return column >= 0 && column < m_nColumns ? m_columnWidths[static_cast<std::size_t>(column)] : 2.0f;
}

float CRpTable::GetTableWidth() const {
    float sum = 0.0f;
    for (float width : m_columnWidths) sum += width;
    return sum;
}

void CRpTable::SetOrigin(float x, float y) {
    m_fOriginX = x;
    m_fOriginY = y;
    RecalcLayout();
}

CSimpleTableCell* CRpTable::GetCell(int row, int column) {
    if (m_bNoGrid || row < 0 || row >= m_nRows || column < 0 || column >= m_nColumns) return nullptr;
    // Cells are stored row by row: with 4 columns, row 2 and column 1 is cell 9.
    return &m_cells[static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * static_cast<std::size_t>(m_nColumns)];
}

void CRpTable::RecalcLayout() {
    if (!m_bNoGrid) layoutRows(0, m_nRows - 1);
}

// Positions the given rows and every block found to touch them. The heights of the rows above
// still count, so a partial layout gives the same positions as a full one.
void CRpTable::layoutRows(int first, int last) {
    if (m_bNoGrid || m_nRows == 0) return;
    // A merged block is laid out whole when any of its rows is.
    std::vector<const merge_def*> merges;
    for (const auto& merge : m_merges)
        if (merge->m_nFirstRow <= last && merge->m_nLastRow >= first) {
            // Widens the range to the whole block: rows 5 to 8 with a block over rows 3 to 6
            // become rows 3 to 8.
            merges.push_back(merge.get());
            first = std::min(first, merge->m_nFirstRow);
            last = std::max(last, merge->m_nLastRow);
        }
    first = std::max(first, 0);
    last = std::min(last, m_nRows - 1);
    // Cell edges fall on whole millimetres.
    auto whole = [](float mm) { return static_cast<int>(mm) * 100; };
    float y = m_fOriginY;
    for (int r = 0; r < first; ++r) y += m_rowHeights[static_cast<std::size_t>(r)];
    for (int r = first; r <= last; ++r) {
        float x = m_fOriginX;
        const float height = m_rowHeights[static_cast<std::size_t>(r)];
        for (int c = 0; c < m_nColumns; ++c) {
            const float width = m_columnWidths[static_cast<std::size_t>(c)];
            CSimpleTableCell* cell = GetCell(r, c);
            cell->m_merge = CSimpleTableCell::kNormal;
            cell->SetPosition(whole(x), whole(y), whole(x + width), whole(y + height));
            x += width;
        }
        y += height;
    }
    // This must follow the loop, which has just made every cell normal and given it an inner box
    // of its own size.
    for (const merge_def* merge : merges) mergeBlock(*merge);
}

void CRpTable::ScaleColumns(float factor) {
    for (float& width : m_columnWidths) width *= factor;
    RecalcLayout();
}

// Makes the top left cell the master, whose inner box spans the block while its outer rectangle
// stays that of a single cell. Limits outside the grid are clamped, and a last row or column
// before the first collapses to the first.
void CRpTable::mergeBlock(const merge_def& merge) {
    if (m_bNoGrid || m_nRows == 0 || m_nColumns == 0) return;
    const int r1 = std::clamp(merge.m_nFirstRow, 0, m_nRows - 1), r2 = std::clamp(merge.m_nLastRow, r1, m_nRows - 1);
    const int c1 = std::clamp(merge.m_nFirstColumn, 0, m_nColumns - 1);
    const int c2 = std::clamp(merge.m_nLastColumn, c1, m_nColumns - 1);
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) {
            CSimpleTableCell* cell = GetCell(r, c);
            // The bits are 1 left, 2 right, 4 top and 8 bottom, so only the outline of the block
            // is drawn. Three cells merged in one row get 13, 12 and 14.
            cell->m_sideMask = static_cast<BYTE>((c == c1 ? 1 : 0) | (c == c2 ? 2 : 0) | (r == r1 ? 4 : 0) | (r == r2 ? 8 : 0));
            cell->m_merge = CSimpleTableCell::kCovered;
        }
    CSimpleTableCell* master = GetCell(r1, c1);
    master->m_merge = CSimpleTableCell::kMaster;
    int width = 0, height = 0;
    for (int c = c1; c <= c2; ++c) width += GetCell(r1, c)->Width();
    for (int r = r1; r <= r2; ++r) height += GetCell(r, 0)->Height();
    const int left = master->m_inner.left, top = master->m_inner.top;
    master->m_inner.right = left + width - lengthX(master->m_marginLeft) - lengthX(GetCell(r1, c2)->m_marginRight);
    master->m_inner.bottom = top + height - lengthY(GetCell(r1, 0)->m_marginTop) - lengthY(GetCell(r2, 0)->m_marginBottom);
}

// Sets each row to its tallest cell, but one cell that reports -1 keeps the whole row unchanged.
// Covered cells count only their margins, so the text of a merged block is measured entirely
// against its first row.
void CRpTable::FitRowHeights(HDC dc) {
    if (m_bNoGrid) return;
    CFontContainer& styles = reportStyles();
    for (int r = 0; r < m_nRows; ++r) {
        float tallest = 0.0f;
        bool keep = false;
        for (int c = 0; c < m_nColumns; ++c) {
            const float height = GetCell(r, c)->MeasureHeight(dc, styles);
            if (height == -1.0f) keep = true;
            tallest = std::max(tallest, height);
        }
        if (!keep) m_rowHeights[static_cast<std::size_t>(r)] = tallest;
    }
    styles.ReleaseStyle();
    RecalcLayout();
}

void CRpTable::BeginRows(int first, float y) { BeginRows(first, m_nRows - 1, y); }

// Moves the device mapping so that the first row lands y millimetres below the table's origin.
// With y at 20 and 150 mm of rows above, the offset moves by -130 mm, which is -1300 pixels at 254
// dpi. Each call needs its EndRows before the next, because only one offset is saved.
void CRpTable::BeginRows(int first, int last, float y) {
    CReportDeviceMapping& mapping = GetReportDeviceMapping();
    m_nSavedOffsetY = mapping.offsetY;
    float above = 0.0f;
    for (int r = 0; r < first && r < m_nRows; ++r) above += m_rowHeights[static_cast<std::size_t>(r)];
    mapping.offsetY = static_cast<int>(static_cast<float>(m_nSavedOffsetY) + (y - above) * mapping.verticalDpi / 25.4f);
    // Only the rows about to be drawn move: a page of a long table does not
    // lay out the whole table.
    m_nBegunFirst = first;
    m_nBegunLast = last < 0 ? m_nRows - 1 : last;
    layoutRows(m_nBegunFirst, m_nBegunLast);
}

void CRpTable::EndRows() {
    GetReportDeviceMapping().offsetY = m_nSavedOffsetY;
    // The offset is restored first, so this puts the same rows back where the unshifted mapping
    // has them.
    layoutRows(m_nBegunFirst, m_nBegunLast);
}

// Kind 1 demands a valid range and otherwise changes nothing; kind 2 runs from the first row to
// the end of the table. For other kinds the last row is merely clamped.
void CRpTable::SetKeepWithNext(int kind, int first, int last, BYTE value) {
    if (m_bNoGrid || first < 0 || first >= m_nRows) return;
    if (kind == 1 && !(first <= last && last < m_nRows)) return;
    if (kind == 2) last = m_nRows - 1;
    last = std::min(last, m_nRows - 1);
    for (int r = first; r <= last; ++r) m_keepWithNext[static_cast<std::size_t>(r)] = value;
}

BYTE CRpTable::GetKeepWithNext(int row) const {
    return row >= 0 && row < static_cast<int>(m_keepWithNext.size()) ? m_keepWithNext[static_cast<std::size_t>(row)] : 0;
}

// Callers test the result as a condition and go on when it is false, which works only while
// kRpDone is zero.
int CRpTable::checkCell(int row, int column) const {
    if (m_bNoGrid) return kRpNoGrid;
    if (row < 0 || row >= m_nRows) return kRpBadRow;
    if (column < 0 || column >= m_nColumns) return kRpBadColumn;
    return kRpDone;
}

// Runs one change over a cell, row, column or the whole table. Only the indices that the scope
// uses are checked, so a row scope accepts any column. The range test relies on kScopeCell being
// the lowest and kScopeAll the highest scope value.
template <typename Apply>
int CRpTable::forScope(int scope, int row, int column, Apply apply) {
    if (m_bNoGrid) return kRpNoGrid;
    if (scope < kScopeCell || scope > kScopeAll) return kRpBadScope;
    if ((scope == kScopeCell || scope == kScopeRow) && (row < 0 || row >= m_nRows)) return kRpBadRow;
    if ((scope == kScopeCell || scope == kScopeColumn) && (column < 0 || column >= m_nColumns)) return kRpBadColumn;
    for (int r = 0; r < m_nRows; ++r) {
        if ((scope == kScopeCell || scope == kScopeRow) && r != row) continue;
        for (int c = 0; c < m_nColumns; ++c) {
            if ((scope == kScopeCell || scope == kScopeColumn) && c != column) continue;
            apply(*GetCell(r, c));
        }
    }
    return kRpDone;
}

int CRpTable::SetCellText(int row, int column, const std::string& text) {
    if (const int result = checkCell(row, column)) return result;
    GetCell(row, column)->SetText(text);
    return kRpDone;
}

int CRpTable::SetCellText(int row, int column, const char* text) {
    return SetCellText(row, column, std::string(text ? text : ""));
}

int CRpTable::SetCellTextId(int row, int column, UINT id) {
    // The zeroed buffer yields empty text if the string cannot be loaded; longer strings are cut
    // to 1023 characters.
    char text[1024] = {};
    AfxLoadString(id, text, sizeof text);
    return SetCellText(row, column, std::string(text));
}

int CRpTable::SetCellNumber(int row, int column, int number) {
    return SetCellText(row, column, std::to_string(number));
}

int CRpTable::SetCellFont(int row, int column, const LOGFONT& font) {
    if (const int result = checkCell(row, column)) return result;
    auto copy = std::make_unique<LOGFONT>(font);
    // The height given by the caller is replaced, so cell fonts differ in face and style but not
    // in size. The line below guarantees a terminated face name.
    copy->lfHeight = -14;
    copy->lfFaceName[LF_FACESIZE - 1] = '\0';
    GetCell(row, column)->m_font = std::move(copy);
    return kRpDone;
}

// Keeps six bits. Text drawn on one line uses only the centre and right bits, and wrapped text
// ignores them.
int CRpTable::SetTextAlignment(int scope, int row, int column, int format) {
    return forScope(scope, row, column, [&](CSimpleTableCell& cell) { cell.m_format = static_cast<BYTE>(format & 0x3F); });
}

int CRpTable::SetTextStyle(int scope, int row, int column, int style) {
    return forScope(scope, row, column, [&](CSimpleTableCell& cell) { cell.m_style = style & 7; });
}

int CRpTable::SetAutoHeight(int scope, int row, int column, int flag) {
    return forScope(scope, row, column, [&](CSimpleTableCell& cell) { cell.m_autoHeight = flag != 0; });
}

int CRpTable::SetKeepProportions(int scope, int row, int column, int flag) {
    return forScope(scope, row, column, [&](CSimpleTableCell& cell) { cell.m_keepProportions = flag != 0; });
}

int CRpTable::SetCellShading(int scope, int row, int column, int colour, int mode, int hatch) {
    return forScope(scope, row, column, [&](CSimpleTableCell& cell) {
        cell.m_shadingColour = static_cast<BYTE>(colour & 0x3F);
        cell.m_shadingMode = mode & 3;
        cell.m_hatch = hatch & 7;
    });
}

// Shades every second row or column from the given start: with first 1 and six rows these are 1, 3
// and 5. A start outside the table shades nothing and still reports success.
int CRpTable::SetAlternateShading(int band, int first, int firstColumn, int colour, int mode, int hatch) {
    if (band == 1) {
        for (int r = first; r >= 0 && r < m_nRows; r += 2)
            if (const int result = SetCellShading(kScopeRow, r, 0, colour, mode, hatch)) return result;
        return m_bNoGrid ? kRpNoGrid : kRpDone;
    }
    if (band == 2) {
        for (int c = firstColumn; c >= 0 && c < m_nColumns; c += 2)
            if (const int result = SetCellShading(kScopeColumn, 0, c, colour, mode, hatch)) return result;
        return m_bNoGrid ? kRpNoGrid : kRpDone;
    }
    return kRpBadBand;
}

// Unit 1 means inches, anything else millimetres: 1.9 inches is cut to 1 and stored as 2540
// hundredths. Zero or negative values leave that margin unchanged, while a value between 0 and 1
// sets it to 0. Each cell's inner box is rebuilt on its own, so a merged master spans its block
// again only after the next layout.
int CRpTable::SetCellMargins(int scope, int row, int column, float left, float top, float right, float bottom, int unit) {
    // Whole units only: a millimetre value keeps its whole millimetres.
    auto hundredths = [&](float value) {
        return unit == 1 ? static_cast<int>(std::trunc(value) * 25.4f * 100.0f) : static_cast<int>(std::trunc(value)) * 100;
    };
    return forScope(scope, row, column, [&](CSimpleTableCell& cell) {
        cell.SetMargins(left > 0 ? hundredths(left) : cell.m_marginLeft, top > 0 ? hundredths(top) : cell.m_marginTop,
                        right > 0 ? hundredths(right) : cell.m_marginRight,
                        bottom > 0 ? hundredths(bottom) : cell.m_marginBottom);
    });
}

// Flags 1, 2, 4 and 8 stand for the outer top, bottom, left and right edges, 16 for the lines
// inside. An inner line is set on both cells that share it, so the two agree.
int CRpTable::SetTableBorders(int flags, int style, int width, COLORREF) {
    if (m_bNoGrid) return kRpNoGrid;
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nColumns; ++c) {
            CSimpleTableCell& cell = *GetCell(r, c);
            if ((flags & 1) && r == 0) cell.SetSide(CSimpleRectangle::kTop, style, width);
            if ((flags & 2) && r == m_nRows - 1) cell.SetSide(CSimpleRectangle::kBottom, style, width);
            if ((flags & 4) && c == 0) cell.SetSide(CSimpleRectangle::kLeft, style, width);
            if ((flags & 8) && c == m_nColumns - 1) cell.SetSide(CSimpleRectangle::kRight, style, width);
            if (flags & 16) {
                if (r < m_nRows - 1) cell.SetSide(CSimpleRectangle::kBottom, style, width);
                if (r > 0) cell.SetSide(CSimpleRectangle::kTop, style, width);
                if (c < m_nColumns - 1) cell.SetSide(CSimpleRectangle::kRight, style, width);
                if (c > 0) cell.SetSide(CSimpleRectangle::kLeft, style, width);
            }
        }
    return kRpDone;
}

int CRpTable::SetRowBorders(int row, int flags, int style, int width, COLORREF) {
    if (m_bNoGrid) return kRpNoGrid;
    if (row < 0 || row >= m_nRows) return kRpBadRow;
    for (int c = 0; c < m_nColumns; ++c) {
        CSimpleTableCell& cell = *GetCell(row, c);
        if (flags & 1) cell.SetSide(CSimpleRectangle::kTop, style, width);
        if (flags & 2) cell.SetSide(CSimpleRectangle::kBottom, style, width);
        if ((flags & 4) && c == 0) cell.SetSide(CSimpleRectangle::kLeft, style, width);
        if ((flags & 8) && c == m_nColumns - 1) cell.SetSide(CSimpleRectangle::kRight, style, width);
        // The lines between columns are stored only as the left side of the right-hand cell.
        if ((flags & 16) && c >= 1) cell.SetSide(CSimpleRectangle::kLeft, style, width);
    }
    return kRpDone;
}

// Changes this cell alone; the neighbour's copy of a shared edge keeps its own style.
int CRpTable::SetCellBorders(int row, int column, int flags, int style, int width, COLORREF) {
    if (const int result = checkCell(row, column)) return result;
    CSimpleTableCell& cell = *GetCell(row, column);
    if (flags & 1) cell.SetSide(CSimpleRectangle::kTop, style, width);
    if (flags & 2) cell.SetSide(CSimpleRectangle::kBottom, style, width);
    if (flags & 4) cell.SetSide(CSimpleRectangle::kLeft, style, width);
    if (flags & 8) cell.SetSide(CSimpleRectangle::kRight, style, width);
    return kRpDone;
}

int CRpTable::MergeCells(int firstRow, int firstColumn, int lastRow, int lastColumn) {
    if (const int result = checkCell(firstRow, firstColumn)) return result;
    // Only the first corner was checked; the last may lie outside the grid, since mergeBlock
    // clamps it at every layout. The definition takes both rows before both columns, unlike this
    // method's parameters.
    m_merges.push_back(std::make_unique<merge_def>(firstRow, lastRow, firstColumn, lastColumn));
    mergeBlock(*m_merges.back());
    return kRpDone;
}

// Expects indices already checked by the caller, because the cell pointer is used without a test.
// The format replaces any text alignment set earlier.
CSimpleTableCell& CRpTable::placeBitmap(int row, int column, int placement, int format) {
    CSimpleTableCell& cell = *GetCell(row, column);
    cell.ClearContents();
    cell.m_contents = CSimpleTableCell::kBitmap;
    cell.m_bitmapPresence = 2;
    cell.m_placement = placement;
    cell.m_format = static_cast<BYTE>(format & 0x3F);
    return cell;
}

int CRpTable::SetCellBitmapId(int row, int column, UINT id, int placement, int format) {
    if (const int result = checkCell(row, column)) return result;
    // Loading comes before the cell is cleared, so a missing resource leaves the old contents in
    // place.
    CBitmap* bitmap = m_loadedBitmaps.Load(id);
    if (!bitmap) return kRpBitmapNotLoaded;
    placeBitmap(row, column, placement, format).m_pBitmap = bitmap;
    return kRpDone;
}

int CRpTable::SetCellBitmap(int row, int column, CBitmap* bitmap, int placement, int format) {
    if (const int result = checkCell(row, column)) return result;
    if (!bitmap) return kRpNoBitmap;
    CSimpleTableCell& cell = placeBitmap(row, column, placement, format);
    cell.m_pBitmap = bitmap;
    // The cell will delete the GDI object when it is cleared or destroyed, but not the CBitmap,
    // which the caller must keep alive for as long as the cell refers to it.
    cell.m_deleteBitmapObject = true;
    return kRpDone;
}

// Keeps only the handle, which must stay valid for as long as the cell may be drawn; the cell does
// not free it.
int CRpTable::SetCellDib(int row, int column, HGLOBAL dib, int placement, int format) {
    if (const int result = checkCell(row, column)) return result;
    if (!dib) return kRpNoBitmap;
    placeBitmap(row, column, placement, format).m_hDib = dib;
    return kRpDone;
}

// Takes -1 for the first or last row of the table. Cells are drawn at the positions of their
// latest layout, so a page that starts partway down needs BeginRows beforehand.
int CRpTable::DrawRows(HDC dc, int first, int last) {
    if (first == -1) first = 0;
    if (last == -1) last = m_nRows - 1;
    if (first < 0 || first >= m_nRows || last < 0 || last >= m_nRows) return kRpBadRow;
    if (m_bNoGrid) return kRpNoGrid;
    CFontContainer& styles = reportStyles();
    // The background pass paints nothing: cell shading is kept but, as the
    // printed reports always were, not shown.
    for (int r = first; r <= last; ++r)
        for (int c = 0; c < m_nColumns; ++c) GetCell(r, c)->DrawContents(dc, styles);
    styles.ReleaseStyle();
    return kRpDone;
}

// Leaves the counts at 1 although no cells remain, so m_bNoGrid has to be tested before any row or
// column is used. A frozen table keeps its content.
void CRpTable::ReleaseContent() {
    if (m_bFrozen == 1) return;
    freeGrid();
    m_bNoGrid = 1;
    m_nRows = 1;
    m_nColumns = 1;
}

int CRpTable::FillSpacingCombo(CComboBox* combo) const {
    if (!combo) return 0;
    combo->ResetContent();
    char text[256] = {};
    AfxLoadString(IDS_LINE_SPACINGS, text, sizeof text);
    std::string all(text);
    int count = 0;
    // Only entries ended by a semicolon are added: "a;b;" gives two, "a;b" gives one. The stored
    // spacing is used as an index into this list, so the order of the entries in the resource
    // matters.
    for (std::size_t start = 0, end; (end = all.find(';', start)) != std::string::npos; start = end + 1, ++count)
        combo->AddString(all.substr(start, end - start).c_str());
    combo->SetCurSel(m_nLineSpacing);
    return count;
}
