// The window-style looks: the bevelled button, with an indicator lamp, and
// the button without graphics.
#include <algorithm>

#include "DibFunctions.h"
#include "LookPaint.h"
#include "afxui/Gdi.h"
#include "draw/DibConversion.h"
#include "draw/DibDrawing.h"
#include "drawcore/PanelColours.h"
#include "modelservices/PanelTextHost.h"
#include "model/touch/TouchCellData.h"
#include "pageview/views/PanelDisplayGdi.h"
#include "kernel/objects/PanelWindow.h"
#include "touchobjects/BtnBaseOb.h"
#include "win32/memory.h"

using namespace touch;

namespace touch {

namespace {
// Returns 0 for a null handle, a block too small for the header or a failed lock. The size is
// checked before the header is read, and the unlock is reached only after a successful lock.
int DibBitCount(HGLOBAL dib) {
    const SIZE_T size = dib ? GlobalSize(dib) : 0;
    const auto* header = size >= sizeof(BITMAPINFOHEADER) ? static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib)) : 0;
    if (!header) return 0;
    const int bits = header->biBitCount;
    GlobalUnlock(dib);
    return bits;
}
}  // namespace

// The result is a new block which the caller must free, and the source picture is not freed here.
// A null picture or an empty size gives 0.
HGLOBAL ScaleCustomPicture(HGLOBAL picture, model::Size size, bool highColour) {
    if (!picture || size.cx <= 0 || size.cy <= 0) return 0;
    // The cell's pictures are resampled when they are 16-bit ones.
    HGLOBAL scaled = DibBitCount(picture) == 16 ? draw::ResizeDib(picture, size, false)
                                                : draw::StretchDibToPanel(picture, size, false);
    if (!scaled || !highColour || !HighColourPanel()) return scaled;
    const int bits = DibBitCount(scaled);
    // Only 4- and 8-bit results are converted for a high-colour panel, and they go through 32 bits
    // on the way to 16. Other depths are returned as they are.
    if (bits != 4 && bits != 8) return scaled;
    HGLOBAL deep = draw::ConvertDibTo32Bit(scaled);
    HGLOBAL converted = deep ? TransformTrueColorTo16Bpp(deep, 16, 3) : 0;
    if (deep) GlobalFree(deep);
    // The scaled copy is freed whether or not the conversion worked, so a failure returns 0 and
    // leaks nothing.
    GlobalFree(scaled);
    return converted;
}

}  // namespace touch

// Only the scaled copy belongs to the look. m_hPicture is borrowed from the cell and must not be
// freed here.
CWinBtnOb::~CWinBtnOb() {
    if (m_hScaled) GlobalFree(m_hScaled);
}

// The cell's picture is looked up afresh: the one seen last may have been
// replaced (and freed) since.
void CWinBtnOb::RebuildScaledPicture() {
    if (m_hScaled) GlobalFree(m_hScaled);
    // Cleared at once, because a style without a picture or a failed lookup leaves the function
    // without a new handle, and the destructor would then free the old one twice.
    m_hScaled = 0;
    m_bPictureFace = Style() == kStyleWindowsCustom;
    m_hPicture = m_bPictureFace ? CustomPicture(TouchData(), 0) : 0;
    if (m_hPicture) m_hScaled = ScaleCustomPicture(m_hPicture, {m_rect.Width(), m_rect.Height()}, true);
}

void CWinBtnOb::AttachData(CObDataChunk* chunk) {
    CBtnBaseOb::AttachData(chunk);
    m_b3D = TRUE;
    m_nBevel = 2;
    // Comes last because it reads the style and the cell that the base class has just taken over.
    RebuildScaledPicture();
}

void CWinBtnOb::UpdateFromData() {
    CBtnBaseOb::UpdateFromData();
    AttachData(m_pChunk);
}

// The cached picture is scaled to the rectangle's size, so it has to be made again when the
// rectangle is read anew.
void CWinBtnOb::RectFromData() {
    CBtnBaseOb::RectFromData();
    RebuildScaledPicture();
}

void CWinBtnOb::Draw(CDC* cdc, const model::Rect* target, int flags) {
    if (!cdc || !TouchData()) return;
    // The place on the outer context is kept here, because R is moved and shrunk below and the
    // final copy still needs it.
    const RECT first = ToRECT(DrawRect(target));
    RECT R = first;
    const HDC outer = cdc->GetSafeHdc();
    HDC dc = outer;
    // The panel image is drawn apart and copied in whole, so that nothing
    // of the bevel reaches past the rectangle.
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    CDC memoryDc;
    if (flags) {
        memory = CreateCompatibleDC(dc);
        // At least one pixel each way, so that an empty rectangle still gets a usable bitmap.
        bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(R.right - R.left, 1), std::max<LONG>(R.bottom - R.top, 1));
        oldBitmap = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
        // The memory bitmap starts at its own origin: a button at 100, 20 to 140, 44 is drawn at
        // 0, 0 to 40, 24.
        Offset(R, -R.left, -R.top);
        memoryDc.Attach(memory);
        cdc = &memoryDc;
        dc = memory;
    }
    const Paint paint(dc);
    const bool colour = ColourPanel();

    const LONG transparent = TransparentColour();
    // On the screen a transparent button fills nothing, so what lies beneath shows through. The
    // panel image can't do that and is filled with the transparent colour instead. If no such
    // colour is set, the background is painted in both cases.
    if (IsTransparentObject() && transparent != model::kNoColour) {
        if (flags) paint.Fill(R, static_cast<DWORD>(transparent));
    } else {
        paint.Fill(R, Background());
    }
    if (m_nLegendWord & (kTopLegend | kFixedFontLegend)) {
        const model::Rect area{R.left, R.top, R.right, R.bottom};
        // The top legend takes its height away from the button. With a legend of 12 rows, a 40-row
        // rectangle leaves rows 12 to 39 for the bevel and the face.
        R.top += DrawLegend(cdc, &area, flags);
    }

    // With a lamp the face keeps the background colour, as the lamp shows the state.
    const DWORD face = m_bIndicator ? Background() : StateColour();
    HBRUSH faceBrush = nullptr;
    // Only the solid brush is created here. The pattern and halftone brushes are shared and must
    // outlive this call.
    bool ownFaceBrush = false;
    if (colour) {
        faceBrush = CreateSolidBrush(face & 0xFFFFFF);
        ownFaceBrush = true;
    } else {
        faceBrush = PanelGdi().patternBrushes[1] ? PanelGdi().patternBrushes[1] : *CDC::GetHalftoneBrush();
    }
    const DWORD outline = colour ? LineColour() : draw::GetContrastingMonoColor(draw::DisplayColour(4));
    const int oldMode = SetBkMode(dc, colour ? OPAQUE : TRANSPARENT);
    const bool bright = draw::IsBrightDisplay();
    const DWORD light = draw::GetPanelWhite(), dark = draw::GetPanelDarkGray();
    // Light falls from the top left. On a bright display the two tones change places.
    const DWORD topLeft = bright ? dark : light, bottomRight = bright ? light : dark;

    const auto fillFace = [&](const RECT& area) {
        if (IsEmpty(area)) return;
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(faceBrush));
        // A pattern brush takes its colours from the device context, so the back colour is set for
        // the fill and put back afterwards. A colour panel skips this, as does a view zoomed below
        // 100 unless a transfer or a panel image is under way.
        const bool plain = colour || (PanelWindow().zoom < 100 && !model::CurrentPanelTextHost().TransferRunning() &&
                                      !model::CurrentPanelTextHost().BuildingPanelImage());
        COLORREF oldBack = 0;
        if (!plain) oldBack = SetBkColor(dc, (bright ? draw::GetPanelBlack() : 0xFFFFFF) & 0xFFFFFF);
        PatBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, PATCOPY);
        if (!plain) SetBkColor(dc, oldBack);
        SelectObject(dc, old);
    };

    const RECT O = R;
    // O keeps the full rectangle, while R ends on the last pixel, since the polygon corners are
    // drawn inclusively.
    R.right -= 1, R.bottom -= 1;
    const int b = m_nBevel;
    if (!m_bPressed) {
        RECT I = R;
        Deflate(I, b);
        const POINT top[] = {{I.left, I.top}, {R.left, R.top}, {R.right, R.top}, {I.right, I.top}};
        const POINT right[] = {{I.right, I.top + 1}, {R.right, R.top + 1}, {R.right, R.bottom}, {I.right, I.bottom}};
        const POINT bottom[] = {{I.left + 1, I.bottom}, {I.right, I.bottom}, {R.right, R.bottom}, {R.left, R.bottom}};
        const POINT left[] = {{I.left, I.top}, {R.left, R.top}, {R.left, R.bottom}, {I.left, I.bottom}};
        paint.Polygon(top, 4, topLeft, topLeft);
        paint.Polygon(right, 4, bottomRight, bottomRight);
        paint.Polygon(bottom, 4, bottomRight, bottomRight);
        paint.Polygon(left, 4, topLeft, topLeft);
        if (!m_bPictureFace) fillFace(RECT{I.left + 1, I.top + 1, I.right, I.bottom});
        paint.Rectangle(O, outline, kNone);
    } else {
        paint.Rectangle(O, bottomRight, kNone);
        // Pressed, the raised bevel gives way to a shadow five pixels wide along the left and top,
        // and the face begins after it.
        paint.Rectangle(RECT{R.left, R.top, R.left + 5, R.bottom}, bottomRight, bottomRight);
        paint.Rectangle(RECT{R.left, R.top, R.right, R.top + 5}, bottomRight, bottomRight);
        if (m_bPictureFace) {
            paint.Line({R.left, R.top}, {R.right + 1, R.top}, outline);
            paint.Line({R.left + 1, R.top + 1}, {R.right + 1, R.top + 1}, outline);
            paint.Line({R.left, R.top}, {R.left, R.bottom + 1}, outline);
            paint.Line({R.left + 1, R.top + 1}, {R.left + 1, R.bottom + 1}, outline);
        } else if (flags) {
            paint.Rectangle(O, outline, kNone);
        }
        R.left += 5, R.top += 5;
        if (!m_bPictureFace) fillFace(flags ? RECT{R.left, R.top, R.right - 1, R.bottom - 1} : R);
    }
    // Both branches have finished with fillFace here, so nothing uses the brush any more.
    if (ownFaceBrush) DeleteObject(reinterpret_cast<HGDIOBJ>(faceBrush));

    // The content area inside the bevel: shaded-inside buttons clip to it
    // and keep the whole face for the picture.
    const RECT inside = m_bPressed ? RECT{O.left + b + 3, O.top + b + 3, O.right - 1, O.bottom - 1}
                                   : RECT{O.left + b + 1, O.top + b + 1, O.right - b - 1, O.bottom - b - 1};
    RECT C = inside;
    if (ButtonShadeInside()) {
        C = O;
        if (m_bPressed) Offset(C, 1, 1);
        paint.ClipRect(inside);
    }
    const model::Rect content{C.left, C.top, C.right, C.bottom};
    if (m_bPictureFace && m_hPicture) {
        // The panel image gets its own copy in the content's size, freed below. The screen uses
        // the cached copy, which must survive this call.
        HGLOBAL scaled = flags ? ScaleCustomPicture(m_hPicture, {C.right - C.left, C.bottom - C.top}, false) : m_hScaled;
        if (scaled) {
            if (!flags && GraphicPanel() && IsTransparentObject() && transparent != model::kNoColour)
                draw::DrawDibTransparent(dc, scaled, C.left, C.top, C.right, C.bottom,
                                         static_cast<COLORREF>(transparent) & 0xFFFFFF);
            else
                DrawDibImage(cdc, scaled, &content);
            if (m_nLegendWord & kCentreLegend) DrawLegend(cdc, &content, flags ? 1 : 0);
        }
        if (flags && scaled) GlobalFree(scaled);
    } else if (m_nLegendWord & kCentreLegend) {
        const model::Rect outer{O.left, O.top, O.right, O.bottom};
        DrawLegend(cdc, &outer, flags);
    }
    // The lamp is drawn after the picture and legend so that it lies on top, and before the clip
    // is lifted so that it stays inside the bevel.
    if (m_bIndicator) DrawIndicatorLamp(cdc, &content);
    paint.Unclip();
    SetBkMode(dc, oldMode);

    if (memory) {
        // Detached first, so that memoryDc no longer holds the context deleted below. The old
        // bitmap is selected back because a bitmap can't be deleted while it is selected.
        memoryDc.Detach();
        StretchBlt(outer, first.left, first.top, first.right - first.left, first.bottom - first.top, memory, 0, 0,
                   first.right - first.left, first.bottom - first.top, SRCCOPY);
        SelectObject(memory, oldBitmap);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        DeleteDC(memory);
    }
}

void CWinIndBtnOb::AttachData(CObDataChunk* chunk) {
    CWinBtnOb::AttachData(chunk);
    m_bIndicator = CellHasIndicator(TouchData());
}

BOOL CWinIndBtnOb::OnRButtonDown(UINT, int, int) {
    const CTouchCellData* cell = TouchData();
    // Adding 2 changes the lamp and keeps the pressed half of the state: 0 goes to 2, and 1 to 3.
    // Anything past 3 starts again at 0, so 2 gives 4 and then 0. A cell without four states
    // always returns to 0.
    m_nState = cell && cell->GetStateCount() == 4 ? m_nState + 2 : 0;
    if (m_nState > 3) m_nState = 0;
    return TRUE;
}

// The flags and the state are ignored, so the screen and the panel image get the same dotted
// frame.
void CClearBtnOb::Draw(CDC* cdc, const model::Rect* target, int) {
    if (!cdc) return;
    const RECT r = ToRECT(DrawRect(target));
    const COLORREF colour = ColourPanel() || !draw::IsBrightDisplay() ? 0xC80000 : 0;
    const HDC dc = cdc->GetSafeHdc();
    const HPEN pen = CreatePen(PS_DOT, 1, colour);
    const HGDIOBJ oldPen = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
    // The null brush leaves the inside untouched, where Rectangle would otherwise fill it.
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
}
