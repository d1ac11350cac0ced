/*
 * Implements the editor's page objects: their link to a data chunk, their rectangle, hit testing,
 * drag constraints and drawing. AttachData copies order and rectangle out of the chunk, and the
 * geometry methods then work on that copy. Draw is the step each kind supplies; DrawShaded and
 * RenderToDib call it and process its result. CTouchOb and CGenericPavOb change only sizes,
 * commands, drawing or text, and rely on the base for the rest.
 */
#include "kernel/objects/PavOb.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "DibFunctions.h"
#include "afxui/Gdi.h"
#include "afxui/ResourceChain.h"
#include "draw/DibConversion.h"
#include "draw/DibDrawing.h"
#include "drawcore/PanelColours.h"
#include "draw/PanelPalettes.h"
#include "modelservices/PanelDescription.h"
#include "kernel/objects/PanelWindow.h"
#include "win32/memory.h"
#include "win32ui/gdi_dib.h"
#include "win32ui/window.h"

namespace {

// Ids are handed out from 100 on; the tooltip and the group lookups tell
// objects apart by them.
DWORD NextId() {
    static DWORD counter = 100;
    return counter++;
}

const model::PanelDescription& Panel() { return model::CurrentPanelDescription(); }

// At least one pixel each way, so sizes built from cells never become zero.
model::Size CellSize() { return {std::max(1, Panel().CharWidth()), std::max(1, Panel().CharHeight())}; }

COLORREF CropMarkColour() {
    const auto& c = PanelWindow().colours[PANEL_GRID];
    return RGB(c[0], c[1], c[2]);
}

// Fill modes of the object header.
constexpr BYTE kNoFill = 1;

}  // namespace

CPavOb::CPavOb(CObDataChunk* chunk)
    : m_nCropMarks((PanelWindow().editOptions & EDIT_SHOW_CROP_MARKS) ? 1 : 0),
      m_nLanguage(static_cast<SHORT>(PanelWindow().editLanguage)),
      m_nId(NextId()) {
    // An object may exist without a chunk; the methods that read m_pChunk therefore test it first.
    if (chunk) AttachData(chunk);
}

// Swaps reversed edges, which SetSizePos does not do: a negative cx there leaves right below left.
void CPavOb::SetRect(const model::Rect& rect) { m_rect = rect.Normalized(); }

model::Rect* CPavOb::GetRect(model::Rect* out) const {
    if (out) *out = m_rect;
    return out;
}

WORD CPavOb::GetOverlapMask() const { return m_pChunk ? static_cast<WORD>(m_pChunk->GetOverlapMask()) : 0; }

model::Size CPavOb::GetDefaultSize() const {
    const model::Size cell = CellSize();
    return {4 * cell.cx, cell.cy};
}

// Order and rectangle are copies, so a later change to the chunk's position needs RectFromData to
// be seen here. Attaching null drops the link but keeps the last order and rectangle.
void CPavOb::AttachData(CObDataChunk* chunk) {
    m_pChunk = chunk;
    if (!m_pChunk) return;
    m_nOrder = m_pChunk->GetZOrder();
    RectFromData();
}

void CPavOb::SetSizePos(int cx, int cy, int x, int y) { m_rect = {x, y, x + cx, y + cy}; }

void CPavOb::RectFromData() {
    if (!m_pChunk) return;
    const model::Point position = m_pChunk->GetPosition();
    const model::Size size = m_pChunk->GetSize();
    SetRawRect({position.x, position.y, position.x + size.cx, position.y + size.cy});
}

BOOL CPavOb::GetOutlineRgn(CDC* dc, model::Region* out) const {
    if (!out) return FALSE;
    out->SetRect(m_rect.Normalized());
    return TRUE;
}

// The outline is shaded by merging a 50 % grey pattern into what was drawn:
// each pixel of the checkerboard keeps the object's colour ANDed with grey.
void CPavOb::DrawShaded(CDC* dc, const model::Rect* target) {
    Draw(dc, target, 0);
    if (!dc) return;
    model::Region outline;
    if (!GetOutlineRgn(dc, &outline)) return;
    const COLORREF shade = RGB(180, 180, 180);
    for (const model::Rect& r : outline.Rects()) {
        // Even rows start at the left edge or every second pixel from it, odd rows one pixel
        // further, which gives the checkerboard.
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left + ((y & 1) ? 1 : 0); x < r.right; x += 2) {
                // GetPixel fails outside the clipping region, and such pixels are left alone.
                const COLORREF here = ::GetPixel(*dc, x, y);
                if (here == CLR_INVALID) continue;
                ::SetPixel(*dc, x, y, here & shade);
            }
    }
}

// Squares the rectangle only while Shift is held: GetKeyState is negative for a pressed key.
// Dragging the middle handle moves rather than resizes, so it is left out.
int CPavOb::AdjustTrackRect(int handle, model::Rect* r) {
    if (!r || GetKeyState(VK_SHIFT) >= 0 || handle == kHandleMiddle) return 0;
    return ConstrainSquare(handle, r);
}

// Makes both sides as long as the longer one; the result is 1 when the rectangle changed. Dragging
// the top left of {10, 10, 30, 50} has width 20 and height 40, so left becomes 30 - 40 = -10.
int CPavOb::ConstrainSquare(int handle, model::Rect* r) {
    if (!r || handle < 0 || handle > kHandleLeft) return 0;
    const model::Rect before = *r;
    const LONG h = std::abs(r->bottom - r->top), w = std::abs(r->right - r->left);
    // The signs keep the direction of a drag that has crossed over the opposite edge.
    const LONG sx = r->right > r->left ? 1 : -1, sy = r->bottom > r->top ? 1 : -1;
    const bool tall = h >= w;
    switch (handle) {
    // For a corner handle the opposite corner stays fixed and the shorter side is moved on the
    // dragged corner's side.
    case kHandleTopLeft:
        if (tall) r->left = r->right - sx * h;
        else r->top = r->bottom - sy * w;
        break;
    case kHandleTopRight:
        if (tall) r->right = r->left + sx * h;
        else r->top = r->bottom - sy * w;
        break;
    case kHandleBottomRight:
        if (tall) r->right = r->left + sx * h;
        else r->bottom = r->top + sy * w;
        break;
    case kHandleBottomLeft:
        if (tall) r->left = r->right - sx * h;
        else r->bottom = r->top + sy * w;
        break;
    case kHandleTop:
    // A top or bottom drag sets the height, and the width follows it from the left edge.
    case kHandleBottom: r->right = r->left + h; break;
    // The remaining handles set the width, and the height follows it from the top edge.
    default: r->bottom = r->top + w; break;
    }
    return std::memcmp(&before, r, sizeof before) != 0 ? 1 : 0;
}

BOOL CPavOb::CanApplyCommand(UINT command) const {
    switch (command) {
    case ID_OB_LINE_COLOUR:
    case ID_OB_BACKGROUND_COLOUR: return TRUE;
    // A fill colour needs an attached record whose mode does fill.
    case ID_OB_FILL_COLOUR: {
        const sOBHDR* record = m_pChunk ? m_pChunk->GetRecord() : nullptr;
        return record && record->drawMode != kNoFill;
    }
    default: return FALSE;
    }
}

BOOL CPavOb::HitTest(model::Point panelPoint) const {
    // A line or an empty object still takes clicks on its one-pixel extent.
    const model::Rect r = m_rect.Normalized();
    const model::Rect area{r.left, r.top, std::max(r.right, r.left + 1), std::max(r.bottom, r.top + 1)};
    return area.Contains(panelPoint);
}

// The kinds' strings live in the libraries of the kinds, which join the
// resource chain.
void CPavOb::GetDescription(CString& text) const {
    text.Empty();
    const UINT id = GetKind();
    char buffer[256] = {};
    // A kind of 0 or a string that is not found leaves the text empty.
    if (id == 0 || !AfxLoadString(id, buffer, sizeof buffer)) return;
    text = buffer;
    // Only the part after the first line break is kept, so "A\nB" gives "B"; a string without a
    // break is used whole.
    const int newline = text.Find('\n');
    if (newline >= 0) text = text.Mid(newline + 1);
}

BOOL CPavOb::IntersectsRect(const model::Rect& panelRect) const { return m_rect.Intersects(panelRect); }

void CPavOb::DrawCropMarks(CDC* dc, const model::Rect* target) {
    if (!dc) return;
    const sOBHDR* record = m_pChunk ? m_pChunk->GetRecord() : nullptr;
    // Members of a group get no marks of their own.
    if (record && record->ownerGroup != 0) return;
    const model::Rect r = DrawRect(target);
    HPEN pen = CreatePen(PS_SOLID, 0, CropMarkColour());
    HGDIOBJ previous = dc->SelectObject(reinterpret_cast<HGDIOBJ>(pen));
    const int a = kCropMarkArm;
    // Each bracket is one line of three points: the end of an arm, the corner, the end of the
    // other arm.
    const POINT brackets[4][3] = {
        {{r.left, r.top + a}, {r.left, r.top}, {r.left + a, r.top}},
        {{r.right - a, r.top}, {r.right, r.top}, {r.right, r.top + a}},
        {{r.right, r.bottom - a}, {r.right, r.bottom}, {r.right - a, r.bottom}},
        {{r.left + a, r.bottom}, {r.left, r.bottom}, {r.left, r.bottom - a}},
    };
    for (const auto& bracket : brackets) ::Polyline(*dc, bracket, 3);
    // The pen must be out of the device context before it is deleted.
    dc->SelectObject(previous);
    DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
}

void CPavOb::DrawDottedFrame(CDC* dc, const model::Rect* target) {
    if (!dc) return;
    const model::Rect r = DrawRect(target);
    // Width 0 is needed for the dots, as GDI draws wider pens of this style solid.
    HPEN pen = CreatePen(PS_DOT, 0, RGB(0, 0, 200));
    HGDIOBJ previousPen = dc->SelectObject(reinterpret_cast<HGDIOBJ>(pen));
    // The null brush leaves the object inside the frame visible, and the transparent mode does the
    // same for the gaps between dots.
    HGDIOBJ previousBrush = dc->SelectObject(GetStockObject(NULL_BRUSH));
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    ::Rectangle(*dc, r.left, r.top, r.right, r.bottom);
    dc->SetBkMode(previousMode);
    dc->SelectObject(previousBrush);
    dc->SelectObject(previousPen);
    DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
}

void CPavOb::DrawDibImage(CDC* dc, HGLOBAL dib, const model::Rect* target) const {
    if (!dc || !dib) return;
    const LPVOID header = GlobalLock(dib);
    if (!header) return;
    // Reduces the depth to two cases: 3 for a picture with more than four colours or more than two
    // bits a pixel, otherwise 1. The bit count covers true-colour pictures, which may have no
    // colour table to count.
    const WORD bits = DIBNumColors(header) > 4 || static_cast<const BITMAPINFOHEADER*>(header)->biBitCount > 2 ? 3 : 1;
    const RECT source{0, 0, static_cast<LONG>(DIBWidth(header)), static_cast<LONG>(DIBHeight(header))};
    // The header is needed only for depth and size, so the lock ends before the handle goes to
    // DrawDib.
    GlobalUnlock(dib);
    const model::Rect r = DrawRect(target);
    const RECT destination{r.left, r.top, r.right, r.bottom};
    const bool deep = bits > 2 && draw::PanelHasColour();
    // COLORONCOLOR drops surplus lines when shrinking; WHITEONBLACK merges them with OR so that
    // thin white lines survive.
    draw::DrawDib(*dc, destination, dib, &source, deep ? COLORONCOLOR : WHITEONBLACK, !deep);
}

// The object drawn alone into a packed DIB of its own size at the depth the
// panel image keeps it in. 16-bit panels draw at 24 bits and convert, since
// the drawing surface has no 5-6-5 form.
HGLOBAL CPavOb::RenderToDib(int state, int language, int flags) {
    if (!m_pChunk) return 0;
    const model::Size cell = CellSize();
    const LONG width = m_rect.Width();
    // Reserved rows are not part of the picture: a height of 40 with one reserved row of 8 gives
    // 32. Nothing is rendered if no height remains.
    const LONG height = m_rect.Height() - static_cast<LONG>(m_pChunk->GetReservedRows()) * cell.cy;
    if (width <= 0 || height <= 0) return 0;
    const int panelDepth = draw::PanelColourBits();
    const int depth = m_pChunk->GetColorDepth(state);

    HGLOBAL dib = CreateDIB(width, height, static_cast<WORD>(depth == 16 ? 24 : depth));
    if (!dib) return 0;
    // Eight grey levels are drawn into a 4-bit picture whose first eight
    // entries are the levels; the rest stay white.
    const WORD tableBits = static_cast<WORD>(depth == 3 ? 4 : depth);
    const int sectionEntries = depth <= 8 ? (1 << tableBits) : 0;
    const int entries = depth <= 8 ? (1 << depth) : 0;

    BITMAPINFOHEADER info{};
    info.biSize = sizeof(BITMAPINFOHEADER);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = depth == 16 ? 24 : tableBits;
    // Room for at least one table entry is kept even at depths without a table.
    std::vector<BYTE> infoBytes(sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * std::max(sectionEntries, 1));
    std::memcpy(infoBytes.data(), &info, sizeof info);
    auto* table = reinterpret_cast<RGBQUAD*>(infoBytes.data() + sizeof info);
    const draw::ColourTable colours =
        depth == 1 ? draw::ColourTable{0x02000000u, 0x02FFFFFFu} : draw::GetPaletteTable(depth, 0);
    for (int i = 0; i < sectionEntries; ++i) {
        const DWORD c =
            i < entries && i < static_cast<int>(colours.size()) ? colours[static_cast<std::size_t>(i)] : 0xFFFFFFu;
        // The colours hold red in the low byte while RGBQUAD starts with blue, so 0x020000FF
        // becomes {0, 0, 255, 0}. The top byte is a flag and is dropped.
        table[i] = RGBQUAD{static_cast<BYTE>((c >> 16) & 0xFF), static_cast<BYTE>((c >> 8) & 0xFF),
                           static_cast<BYTE>(c & 0xFF), 0};
    }

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* pixels = nullptr;
    HBITMAP section = CreateDIBSection(memory, reinterpret_cast<BITMAPINFO*>(infoBytes.data()), DIB_RGB_COLORS,
                                       &pixels, nullptr, 0);
    // Everything acquired so far is released here, the result block included.
    if (!section || !pixels) {
        if (section) DeleteObject(reinterpret_cast<HGDIOBJ>(section));
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        GlobalFree(dib);
        return 0;
    }
    HGDIOBJ previousBitmap = SelectObject(memory, reinterpret_cast<HGDIOBJ>(section));
    // State and language are set on the object itself and are not set back after the rendering.
    SetState(state);
    SetLanguage(language);
    // Pixels the object does not draw stay white.
    PatBlt(memory, 0, 0, width, height, WHITENESS);
    {
        CDC dc;
        dc.Attach(memory);
        const model::Rect target{0, 0, width, height};
        Draw(&dc, &target, flags);
        // The wrapper gives up the handle before it is destroyed, because the code below still
        // uses and deletes the device context.
        dc.Detach();
    }
    // GDI may queue drawing calls, so they must finish before the pixels are read directly.
    GdiFlush();

    auto* header = static_cast<BYTE*>(GlobalLock(dib));
    const SIZE_T blockSize = GlobalSize(dib);
    const std::size_t tableBytes = sizeof(RGBQUAD) * static_cast<std::size_t>(entries);
    // Rows are padded to four bytes: 10 pixels at 24 bits are 240 bits, and (240 + 31) / 32 * 4
    // gives 32 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(info.biBitCount) * width + 31) / 32) * 4;
    const std::size_t imageBytes = stride * static_cast<std::size_t>(height);
    const std::size_t headerAndTable = sizeof(BITMAPINFOHEADER) + tableBytes;
    if (header && blockSize >= headerAndTable + imageBytes) {
        auto* target = reinterpret_cast<BITMAPINFOHEADER*>(header);
        target->biBitCount = info.biBitCount;
        target->biSizeImage = static_cast<DWORD>(imageBytes);
        target->biClrUsed = 0;
        if (entries) std::memcpy(header + sizeof(BITMAPINFOHEADER), table, tableBytes);
        std::memcpy(header + headerAndTable, pixels, imageBytes);
    }
    if (header) GlobalUnlock(dib);

    // The section can be deleted only once the old bitmap is selected back, and its pixels are
    // gone after that, so the copy comes first.
    SelectObject(memory, previousBitmap);
    DeleteObject(reinterpret_cast<HGDIOBJ>(section));
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    // The converted block replaces the 24-bit one, which is freed here. Either way the caller
    // receives the handle and no copy is kept.
    if (depth == 16 && panelDepth == 16) {
        HGLOBAL converted = TransformTrueColorTo16Bpp(dib, 16, BI_BITFIELDS);
        GlobalFree(dib);
        return converted;
    }
    return dib;
}

// Eight cells by four, so cells of 8 by 16 pixels give 64 by 64.
model::Size CTouchOb::GetDefaultSize() const {
    const model::Size cell = CellSize();
    return {8 * cell.cx, 4 * cell.cy};
}

// Any result of the properties dialog other than 1 counts as failure for the new object.
BOOL CTouchOb::InitNew(CPageViewBase* view) {
    return EditProperties(reinterpret_cast<CWnd*>(view), m_pChunk) == 1 ? TRUE : FALSE;
}

// Style 5 is the custom look, whose colours come from its pictures.
BOOL CTouchOb::CanApplyCommand(UINT command) const {
    constexpr BYTE kCustomStyle = 5;
    const sOBHDR* record = m_pChunk ? m_pChunk->GetRecord() : nullptr;
    // Without a record the style counts as 0, so line and background colours are allowed but a
    // fill colour is not.
    const BYTE style = record ? record->subKind : 0;
    switch (command) {
    case ID_OB_LINE_COLOUR:
    case ID_OB_BACKGROUND_COLOUR: return style != kCustomStyle;
    case ID_OB_FILL_COLOUR: return style != kCustomStyle && record && record->drawMode != kNoFill;
    case ID_OB_TEXT_COLOUR: return TRUE;
    default: return CPavOb::CanApplyCommand(command);
    }
}

// Stands in for a kind without its own drawing: an unfilled frame with the kind's name in it.
void CGenericPavOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    const model::Rect r = DrawRect(target);
    if (!dc || r.IsEmpty()) return;
    HGDIOBJ previous = dc->SelectObject(GetStockObject(NULL_BRUSH));
    ::Rectangle(*dc, r.left, r.top, r.right, r.bottom);
    // One pixel in on each side keeps the text off the frame.
    RECT text{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(m_kindName.c_str(), -1, &text, DT_LEFT | DT_TOP | DT_SINGLELINE);
    dc->SelectObject(previous);
}

// The number is 0 when no chunk is attached.
void CGenericPavOb::GetDescription(CString& text) const {
    text.Format("%s %u", m_kindName.c_str(), m_pChunk ? static_cast<unsigned>(m_pChunk->GetNumber()) : 0u);
}
