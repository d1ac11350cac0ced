// The canvas's view: image, logical and device coordinates, magnification,
// scrolling, off-screen painting with the selection frames, the pixel grid
// and printing.
#include <algorithm>
#include <cmath>

#include "afxui/CPrintDialog.h"
#include "afxui/ResourceChain.h"
#include "paint/CPntCtrl.h"
#include "paint/CPntRectTracker.h"

namespace {

// Stands for "no transparent colour set"; OnDraw then paints the image opaque.
constexpr COLORREF kNoColour = 0xFFFFFFFF;

// Cuts towards zero, so 3.9 gives 3; the conversions and the grid share this rounding and so land
// on the same pixels.
int toInt(double value) { return static_cast<int>(value); }

// Puts the smaller coordinates first. A selection dragged up or to the left can have its corners
// swapped, and the frames need an upright rectangle.
CRect normalised(const RECT& r) {
    return CRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom));
}

CRect clientOf(HWND window) {
    CRect client;
    ::GetClientRect(window, &client);
    return client;
}

// Set while scroll bars are being set up, for every canvas.
bool resettingScrollBars = false;

}  // namespace

// In rising order, which GetNextMagLevel relies on: it takes the first match from either end.
const UINT CPntCtrl::MagnificationLevels[8] = {10, 50, 100, 200, 300, 400, 500, 600};

// ---- Conversions -------------------------------------------------------------

void CPntCtrl::IPtoLP(POINT& point) const {
    // The origin is in image pixels and is scaled, while the image offset is in logical units and
    // added afterwards. Pixel 10 with origin 0, magnification 2 and offset 4 lands at 24.
    point.x = toInt((m_ptOrigin.x + point.x) * m_dMagnification) + m_ptImageOffset.x;
    point.y = toInt((m_ptOrigin.y + point.y) * m_dMagnification) + m_ptImageOffset.y;
}

// A size has no position, so neither origin nor offset enters.
void CPntCtrl::IPtoLP(SIZE& size) const {
    size.cx = toInt(size.cx * m_dMagnification);
    size.cy = toInt(size.cy * m_dMagnification);
}

void CPntCtrl::IPtoLP(RECT& rect) const {
    POINT a{rect.left, rect.top}, b{rect.right, rect.bottom};
    IPtoLP(a);
    IPtoLP(b);
    rect = RECT{a.x, a.y, b.x, b.y};
}

void CPntCtrl::LPtoIP(POINT& point) const {
    // Nothing can be divided by a magnification of 0, so the answer is the zero point.
    if (m_dMagnification <= 0) {
        point = POINT{0, 0};
        return;
    }
    // The steps of IPtoLP in reverse. At magnification 4 and offset 4, logical positions 12 to 15
    // all give pixel 2, so any spot in an enlarged pixel finds that pixel.
    point.x = toInt((point.x - m_ptImageOffset.x) / m_dMagnification) - m_ptOrigin.x;
    point.y = toInt((point.y - m_ptImageOffset.y) / m_dMagnification) - m_ptOrigin.y;
}

void CPntCtrl::LPtoIP(SIZE& size) const {
    if (m_dMagnification <= 0) {
        size = SIZE{0, 0};
        return;
    }
    size.cx = toInt(size.cx / m_dMagnification);
    size.cy = toInt(size.cy / m_dMagnification);
}

void CPntCtrl::LPtoIP(RECT& rect) const {
    POINT a{rect.left, rect.top}, b{rect.right, rect.bottom};
    LPtoIP(a);
    LPtoIP(b);
    rect = RECT{a.x, a.y, b.x, b.y};
}

void CPntCtrl::LPtoDP(POINT& point) const {
    // The scroll position counts only while that bar has a range; a range of 0 means the image
    // fits and is not shifted.
    if (m_nHorzRange >= 1) point.x -= m_nHorzPos;
    if (m_nVertRange >= 1) point.y -= m_nVertPos;
}

void CPntCtrl::LPtoDP(RECT& rect) const {
    POINT a{rect.left, rect.top}, b{rect.right, rect.bottom};
    LPtoDP(a);
    LPtoDP(b);
    rect = RECT{a.x, a.y, b.x, b.y};
}

void CPntCtrl::DPtoLP(POINT& point) const {
    if (m_nHorzRange >= 1) point.x += m_nHorzPos;
    if (m_nVertRange >= 1) point.y += m_nVertPos;
}

void CPntCtrl::DPtoLP(RECT& rect) const {
    POINT a{rect.left, rect.top}, b{rect.right, rect.bottom};
    DPtoLP(a);
    DPtoLP(b);
    rect = RECT{a.x, a.y, b.x, b.y};
}

// The room the image takes on screen, with the margin on both sides: 100 pixels at magnification 2
// with a margin of 4 need 208. Centring and scroll ranges are both worked out from it.
CSize CPntCtrl::ImageDisplaySize() const {
    return CSize(toInt((m_ptOrigin.x + m_Image.GetWidth()) * m_dMagnification) + 2 * m_ptMargin.x,
                 toInt((m_ptOrigin.y + m_Image.GetHeight()) * m_dMagnification) + 2 * m_ptMargin.y);
}

// ---- Magnification -----------------------------------------------------------

UINT CPntCtrl::GetMagnification() const { return static_cast<UINT>(toInt(m_dMagnification * 100)); }

// Finds the nearest fixed level strictly above or below, starting from the current one when
// `percent` is negative. From 75 it goes up to 100 or down to 50; -1 means there is no further
// level.
int CPntCtrl::GetNextMagLevel(int percent, BOOL up) const {
    const int current = percent < 0 ? static_cast<int>(GetMagnification()) : percent;
    if (up) {
        for (const UINT level : MagnificationLevels)
            if (static_cast<int>(level) > current) return static_cast<int>(level);
        return -1;
    }
    for (int i = 7; i >= 0; --i)
        if (static_cast<int>(MagnificationLevels[i]) < current) return static_cast<int>(MagnificationLevels[i]);
    return -1;
}

void CPntCtrl::SetMagnification(UINT percent) {
    m_dMagnification = percent * 0.01;
    CentreImage(m_bCentred);
    ResetScrollBars();
    OnMagnificationChanged();
    if (m_hWnd) Invalidate();
}

BOOL CPntCtrl::SetMagnificationToFillWindow() {
    if (!m_hWnd) return FALSE;
    Invalidate();
    CRect client = clientOf(m_hWnd);
    // A bar that is present takes room from the client area. It is added back, since the image
    // will fit and need no bars.
    if (m_nVertRange >= 1) client.right += GetSystemMetrics(SM_CXVSCROLL);
    if (m_nHorzRange >= 1) client.bottom += GetSystemMetrics(SM_CYHSCROLL);
    const double fx = double(client.Width() - 2 * m_ptMargin.x - 1) / double(m_ptOrigin.x + m_Image.GetWidth());
    const double fy = double(client.Height() - 2 * m_ptMargin.y - 1) / double(m_ptOrigin.y + m_Image.GetHeight());
    // The smaller factor makes both directions fit. A client area of 401 x 201 without margins and
    // an image of 100 x 100 give 4 and 2, so 2 is used.
    m_dMagnification = std::min(fx, fy);
    ResetScrollBars();
    CentreImage(m_bCentred);
    OnMagnificationChanged();
    return TRUE;
}

void CPntCtrl::CentreImage(BOOL centre) {
    // Without a window there is no client area to centre in, and the wish is not stored either.
    if (!m_hWnd) return;
    m_bCentred = centre;
    if (centre) {
        const CSize display = ImageDisplaySize();
        const CRect client = clientOf(m_hWnd);
        // Half the free room, never below 0, plus the margin: 500 wide with a display width of 208
        // gives 146 + 4 = 150. Without the lower limit a large image would start left of the
        // window, where scrolling cannot reach.
        m_ptImageOffset.x = std::max<LONG>((client.Width() - display.cx) / 2, 0) + m_ptMargin.x;
        m_ptImageOffset.y = std::max<LONG>((client.Height() - display.cy) / 2, 0) + m_ptMargin.y;
    } else {
        m_ptImageOffset = m_ptMargin;
    }
    Invalidate();
}

void CPntCtrl::SetOrigin(POINT origin) {
    m_ptOrigin = origin;
    ResetScrollBars();
    if (m_hWnd) Invalidate();
}

void CPntCtrl::SetShowGrid(BOOL show, UINT minimumPercent) {
    m_bShowGrid = show;
    m_nGridMinimum = minimumPercent;
    if (m_hWnd) Invalidate();
}

// ---- Scrolling ---------------------------------------------------------------
// The window layer draws no scroll bars of its own; the canvas keeps each
// bar's range, page and position and scrolls by them.

void CPntCtrl::ResetScrollBars() {
    // Only one canvas at a time gets past this, and a call that arrives while the work is under
    // way returns at once, which stops recursion.
    if (resettingScrollBars || !m_hWnd) return;
    resettingScrollBars = true;
    CRect client = clientOf(m_hWnd);
    m_nHorzPage = client.Width();
    m_nVertPage = client.Height();
    if (!m_Image.IsValid()) {
        m_nHorzRange = m_nVertRange = 0;
    } else {
        const CSize display = ImageDisplaySize();
        // The test starts from the client area as it would be with no bars, so bars from the last
        // round do not keep themselves alive.
        if (m_nHorzRange > 0) client.bottom += GetSystemMetrics(SM_CYHSCROLL);
        if (m_nVertRange > 0) client.right += GetSystemMetrics(SM_CXVSCROLL);
        m_nHorzRange = m_nVertRange = 0;
        if (client.Height() <= display.cy) {
            m_nVertRange = display.cy;
            client.right -= GetSystemMetrics(SM_CXVSCROLL);
        }
        if (client.Width() <= display.cx) {
            m_nHorzRange = display.cx;
            // A new horizontal bar lowers the height, so the vertical test is repeated. With 17
            // pixel bars, a 300 x 200 window and a 300 x 190 display, the height fits at first;
            // the width does not, 183 are left, and the vertical bar is needed too.
            if (m_nVertRange == 0) {
                client.bottom -= GetSystemMetrics(SM_CYHSCROLL);
                if (client.Height() <= display.cy) m_nVertRange = display.cy;
            }
        }
    }
    // A smaller image or a larger window can leave the old position past the end, so it is pulled
    // back to the same limit OnScroll uses.
    m_nHorzPos = std::clamp(m_nHorzPos, 0, std::max(m_nHorzRange - m_nHorzPage + 1, 0));
    m_nVertPos = std::clamp(m_nVertPos, 0, std::max(m_nVertRange - m_nVertPage + 1, 0));
    resettingScrollBars = false;
}

void CPntCtrl::OnScroll(int bar, UINT request, int thumb) {
    const CRect client = clientOf(m_hWnd);
    const int extent = bar == SB_HORZ ? client.Width() : client.Height();
    if (extent <= 0) return;
    // A reference, so the cases below write straight to the canvas's own position.
    int& position = bar == SB_HORZ ? m_nHorzPos : m_nVertPos;
    const int range = bar == SB_HORZ ? m_nHorzRange : m_nVertRange;
    const int page = bar == SB_HORZ ? m_nHorzPage : m_nVertPage;
    // As a scroll bar does, the position stops where the last page begins.
    const int maximum = std::max(range - std::max(page, 1) + 1, 0);
    const int before = position;
    bool line = false;
    switch (request) {
    case SB_LINEUP:
        // A line is a tenth of the visible extent, and the result stops at 0: from position 5 with
        // an extent of 200, 5 - 20 becomes 0.
        if (position >= 1) position = std::max(position - extent / 10, 0), line = true;
        break;
    case SB_LINEDOWN:
        if (position < range) position = std::min(position + extent / 10, maximum), line = true;
        break;
    case SB_PAGEUP:
        if (position >= 1) position = std::max(position - extent, 0);
        break;
    case SB_PAGEDOWN:
        if (position < range) position = std::min(std::min(position + extent, range), maximum);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = std::clamp(thumb, 0, maximum); break;
    case SB_TOP:
        if (position >= 1) position = 0;
        break;
    case SB_BOTTOM:
        if (position < range) position = maximum;
        break;
    default: return;
    }
    if (line) {
        // Scrolling down raises the position, so this is negative and the picture moves up.
        // ScrollWindow shifts what is already shown and just the uncovered strip is painted;
        // larger jumps repaint everything.
        const int moved = before - position;
        ::ScrollWindow(m_hWnd, bar == SB_HORZ ? moved : 0, bar == SB_VERT ? moved : 0, nullptr, nullptr);
        UpdateWindow();
    } else {
        Invalidate();
    }
}

// ---- Painting ----------------------------------------------------------------

BOOL CPntCtrl::OnEraseBkgnd(HDC dc) {
    const CRect clip = clientOf(m_hWnd);
    const HBRUSH workspace = GetSysColorBrush(COLOR_APPWORKSPACE);
    if (!m_Image.IsValid()) {
        FillRect(dc, &clip, workspace);
        return TRUE;
    }
    const CRect image = ImageDeviceRect();
    // Four bands around the image, above, left, right and below, limited by the client area. The
    // image's own area is left out because OnPaint covers it, and filling it first would flicker.
    // Bands without area are skipped in the loop.
    const RECT bands[4] = {{clip.left, clip.top, clip.right, std::min(image.top, clip.bottom)},
                           {clip.left, image.top, std::min(image.left, clip.right), image.bottom},
                           {std::max(image.right, clip.left), image.top, clip.right, image.bottom},
                           {clip.left, std::max(image.bottom, clip.top), clip.right, clip.bottom}};
    for (const RECT& band : bands)
        if (band.right > band.left && band.bottom > band.top) FillRect(dc, &band, workspace);
    return TRUE;
}

void CPntCtrl::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC screen = BeginPaint(m_hWnd, &paint);
    if (!screen) return;
    const CRect clip(paint.rcPaint);
    if (m_Image.IsValid() && clip.Width() > 0 && clip.Height() > 0) {
        const HDC memory = CreateCompatibleDC(screen);
        // Made from the screen and not from the memory context, which starts with a monochrome
        // bitmap and would give a monochrome picture.
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, clip.Width(), clip.Height());
        const HGDIOBJ oldBitmap = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
        // The off-screen picture starts at the clip box's corner.
        m_ptPaintOrigin = clip.TopLeft();
        const RECT whole{0, 0, clip.Width(), clip.Height()};
        FillRect(memory, &whole, GetSysColorBrush(COLOR_APPWORKSPACE));
        CDC dc;
        dc.Attach(memory);
        OnDraw(&dc);
        // Conversions give client coordinates, while the off-screen bitmap starts at the clip
        // corner, so both frames are shifted by this.
        const POINT shift{-clip.left, -clip.top};
        if (m_nToolMode != modeSelectArea && m_nToolMode != modeAddText) {
            CRectTracker frame;
            frame.m_rect = normalised(ImageDeviceRect());
            frame.m_rect.OffsetRect(shift.x, shift.y);
            frame.m_nStyle = 0;
            frame.Draw(&dc);
        }
        if (m_bShowSelectionRect) {
            CPntRectTracker selection(this, CPoint(0, 0));
            // The selection is kept in image coordinates and converted at each paint, so it
            // follows magnification and scrolling. The copy leaves the stored rectangle untouched.
            RECT rect = m_rectSelection;
            IPtoLP(rect);
            LPtoDP(rect);
            selection.m_rect = normalised(rect);
            selection.m_rect.OffsetRect(shift.x, shift.y);
            selection.Draw(&dc);
        }
        // The wrapper gives the handle back, because the blit and the DeleteDC below still use it.
        dc.Detach();
        // Must return to zero, since OnDraw also serves Print, where nothing is drawn relative to
        // a clip corner.
        m_ptPaintOrigin = POINT{0, 0};
        HPALETTE displaced = nullptr;
        // The screen needs the image's palette while the finished picture is copied; the one it
        // displaced goes back afterwards.
        if (CDIBSection::UsesPalette(screen) && m_Image.GetPalette()->GetSafeHandle()) {
            displaced = SelectPalette(screen, *m_Image.GetPalette(), FALSE);
            RealizePalette(screen);
        }
        BitBlt(screen, clip.left, clip.top, clip.Width(), clip.Height(), memory, 0, 0, SRCCOPY);
        if (displaced) SelectPalette(screen, displaced, FALSE);
        SelectObject(memory, oldBitmap);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        DeleteDC(memory);
    }
    // Reached also when there was nothing to draw; without EndPaint the window would not be marked
    // as painted and would go on getting paint messages.
    EndPaint(m_hWnd, &paint);
}

void CPntCtrl::OnDraw(CDC* dc) {
    OnBeginPaint(dc);
    RECT rect{0, 0, m_Image.GetWidth(), m_Image.GetHeight()};
    IPtoLP(rect);
    LPtoDP(rect);
    const POINT at{rect.left - m_ptPaintOrigin.x, rect.top - m_ptPaintOrigin.y};
    const SIZE size{rect.right - rect.left + 1, rect.bottom - rect.top + 1};
    // Transparency is tested first and takes the stretching route at every magnification. The
    // plain Draw is kept for opaque images at 100 percent.
    const bool transparent = m_bTransparent && m_crTransparent != kNoColour;
    if (transparent) m_Image.StretchTransparent(*dc, at, size, m_crTransparent);
    else if (GetMagnification() != 100) m_Image.Stretch(*dc, at, size);
    else m_Image.Draw(*dc, at);
    OnEndPaint(dc);
}

// Runs after the image is drawn, so the grid lies on top of it.
void CPntCtrl::OnEndPaint(CDC* dc) { DrawGrid(dc); }

void CPntCtrl::DrawGrid(CDC* dc) {
    const UINT percent = GetMagnification();
    // Below 200 percent the lines would cover every pixel, so the grid stays off there even if
    // m_nGridMinimum is lower.
    if (!m_bShowGrid || percent < m_nGridMinimum || percent < 200) return;
    // 250 gives 2 * 100 = 200, which differs, so no grid; 300 passes.
    if (m_bGridWholeMultiples && toInt(percent * 0.01) * 100 != static_cast<int>(percent)) return;
    static const WORD checkerboard[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    const HBITMAP pattern = ::CreateBitmap(8, 8, 1, 1, checkerboard);
    const HBRUSH brush = CreatePatternBrush(pattern);
    // A monochrome pattern brush takes its two colours from the context's text and background
    // colours, hence these and not a coloured brush.
    const COLORREF oldText = SetTextColor(*dc, GetSysColor(COLOR_BTNFACE));
    const COLORREF oldBack = SetBkColor(*dc, GetSysColor(COLOR_BTNSHADOW));
    const HGDIOBJ oldBrush = SelectObject(*dc, reinterpret_cast<HGDIOBJ>(brush));
    const double m = percent * 0.01;
    POINT t{0, 0}, b{m_Image.GetWidth(), m_Image.GetHeight()};
    IPtoLP(t);
    LPtoDP(t);
    IPtoLP(b);
    LPtoDP(b);
    t.x -= m_ptPaintOrigin.x, b.x -= m_ptPaintOrigin.x;
    t.y -= m_ptPaintOrigin.y, b.y -= m_ptPaintOrigin.y;
    // Runs up to and including the width, so the last line closes the right edge. Each position is
    // computed from the start and not added up, so rounding does not build up: at 250 percent the
    // lines fall at 0, 2, 5, 7, 10.
    for (int i = 0; i <= m_Image.GetWidth(); ++i) PatBlt(*dc, t.x + toInt(i * m), t.y, 1, b.y - t.y, PATCOPY);
    for (int j = 0; j <= m_Image.GetHeight(); ++j) PatBlt(*dc, t.x, t.y + toInt(j * m), b.x - t.x, 1, PATCOPY);
    // The brush must leave the context before it can be deleted.
    SelectObject(*dc, oldBrush);
    SetTextColor(*dc, oldText);
    SetBkColor(*dc, oldBack);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    DeleteObject(reinterpret_cast<HGDIOBJ>(pattern));
}

// ---- Printing ----------------------------------------------------------------

BOOL CPntCtrl::Print() {
    CPrintDialog dialog(FALSE);
    if (dialog.DoModal() != IDOK) return FALSE;
    CDC printer;
    // Fails when the dialog gave no printer context, before a document is started.
    if (!printer.Attach(dialog.GetPrinterDC())) return FALSE;
    char title[256] = "";
    AfxLoadString(AFX_IDS_APP_TITLE, title, sizeof(title));
    DOCINFO document{};
    document.cbSize = sizeof(DOCINFO);
    document.lpszDocName = title;
    BOOL printed = FALSE;
    if (printer.StartDoc(&document) > 0) {
        printer.StartPage();
        OnDraw(&printer);
        if (printer.EndPage() > 0) {
            printer.EndDoc();
            printed = TRUE;
        } else {
            printer.AbortDoc();
        }
    } else {
        printer.AbortDoc();
    }
    DeleteDC(printer.Detach());
    // A document that had to be aborted is no success.
    return printed;
}

// Draws `image`, or the part given by `sourceOrigin` and `size`, onto `dc`, leaving out pixels of
// the transparent colour. Everything is put together off screen and copied in one go, so no
// half-finished state shows.
BOOL CPntCtrl::DrawImageTransparentlyOnImage(CDC* dc, CDIBSection& image, POINT at, COLORREF transparent,
                                             const POINT* sourceOrigin, const SIZE* size) {
    if (!dc || !image.IsValid()) return FALSE;
    const SIZE part = size ? *size : SIZE{image.GetWidth(), image.GetHeight()};
    const POINT origin = sourceOrigin ? *sourceOrigin : POINT{0, 0};
    const HDC source = image.GetMemoryDC(*dc, FALSE);
    if (!source) return FALSE;
    auto scratch = [&](HBITMAP bitmap) {
        const HDC made = CreateCompatibleDC(*dc);
        SelectObject(made, reinterpret_cast<HGDIOBJ>(bitmap));
        return made;
    };
    // Mask: 1 where the image has the transparent colour.
    const HBITMAP maskBitmap = ::CreateBitmap(part.cx, part.cy, 1, 1, nullptr);
    const HDC mask = scratch(maskBitmap);
    // Copying colour to monochrome sets the pixels that match the source's background colour to 1.
    // The old colour is put back, since the context belongs to the image.
    const COLORREF oldBack = SetBkColor(source, transparent);
    BitBlt(mask, 0, 0, part.cx, part.cy, source, origin.x, origin.y, SRCCOPY);
    SetBkColor(source, oldBack);
    // The image with its transparent pixels black (the image AND NOT mask).
    const HBITMAP imageBitmap = CreateCompatibleBitmap(*dc, part.cx, part.cy);
    const HDC masked = scratch(imageBitmap);
    // Going back to colour, a mask bit of 1 turns white and 0 black, and inverted it is the other
    // way round. The AND on the next line therefore keeps opaque pixels and blackens transparent
    // ones.
    BitBlt(masked, 0, 0, part.cx, part.cy, mask, 0, 0, NOTSRCCOPY);
    BitBlt(masked, 0, 0, part.cx, part.cy, source, origin.x, origin.y, SRCAND);
    // The destination's area kept where the mask is set, the image added.
    const HBITMAP backBitmap = CreateCompatibleBitmap(*dc, part.cx, part.cy);
    const HDC back = scratch(backBitmap);
    BitBlt(back, 0, 0, part.cx, part.cy, *dc, at.x, at.y, SRCCOPY);
    BitBlt(back, 0, 0, part.cx, part.cy, mask, 0, 0, SRCAND);
    // At each pixel one side is black, so XOR simply joins them. A transparent pixel is background
    // XOR 0, the background; an opaque one is 0 XOR image, the image.
    BitBlt(back, 0, 0, part.cx, part.cy, masked, 0, 0, SRCINVERT);
    BitBlt(*dc, at.x, at.y, part.cx, part.cy, back, 0, 0, SRCCOPY);
    image.ReleaseMemoryDC();
    // The contexts go first, because a bitmap cannot be deleted while it is selected into one.
    for (const HDC made : {mask, masked, back}) DeleteDC(made);
    for (const HBITMAP made : {maskBitmap, imageBitmap, backBitmap}) DeleteObject(reinterpret_cast<HGDIOBJ>(made));
    return TRUE;
}
