// The drawing frame of the oval, square and switch looks.
#include "LookPaint.h"
#include "afxui/Gdi.h"
#include "drawcore/PanelColours.h"
#include "model/touch/TouchCellData.h"
#include "touchobjects/BtnBaseOb.h"

using namespace touch;

// Paints the parts that the flat and three-dimensional looks share. DrawBackgroundAndTopLegend
// fills the cell and returns the rectangle left below the legend, which is the room for the body
// and for DrawCentreLegend. With flags set on a colour panel, flat looks are painted in black and
// white mask colours instead of their own, so the choices in the background, body and legend code
// have to stay matched.
HFONT CBtnBaseOb::LegendFont(int flags) {
    if (m_bFixedFont) return PanelCharFont();
    // The handle belongs to the look and lasts only until the next rebuild, so the caller must
    // neither keep nor delete it.
    RebuildLegendFont(!ColourPanel() || flags != 0);
    return m_legendFont;
}

RECT CBtnBaseOb::DrawBackgroundAndTopLegend(CDC* cdc, RECT R, int flags, bool threeD, bool switchLook) {
    const HDC dc = cdc->GetSafeHdc();
    const Paint paint(dc);
    const bool colour = ColourPanel();
    const LONG transparent = TransparentColour();
    // A transparent object without a transparent colour has nothing to show
    // through: it takes its background as an opaque one does.
    if (IsTransparentObject() && transparent != model::kNoColour) {
        // With flags at 0 nothing is painted, so what lies beneath the object shows through.
        if (flags) paint.Fill(R, static_cast<DWORD>(transparent));
    } else if (switchLook) {
        paint.Fill(R, !threeD && colour && flags ? kMaskBlack : Rounded(Background()));
    } else {
        DWORD fill;
        if (!threeD && colour && flags) fill = kMaskBlack;
        else if (threeD || colour) fill = Rounded(Background());
        else if (IsLight() && flags)
            fill = draw::GetDrawColor(TwoColourPicturesDisabled() && IsZeroColour(StateColour()) ? 1 : 0, PaletteMode());
        else fill = draw::GetContrastingMonoColor(StateColour());
        paint.Fill(R, fill);
    }
    if (!(m_nLegendWord & (kTopLegend | kFixedFontLegend))) return R;

    paint.ClipRect(R);
    int height = 0;
    if (m_bFixedFont && flags == 0) {
        // The panel font's cells are drawn on a copy, of which only the
        // legend's rows come back.
        const int width = R.right - R.left, full = R.bottom - R.top;
        if (width > 0 && full > 0) {
            const HDC memory = CreateCompatibleDC(dc);
            const HBITMAP bitmap = CreateCompatibleBitmap(dc, width, full);
            const HGDIOBJ old = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
            // The background just painted is copied in first, so a transparent legend stands on it
            // and not on an undefined bitmap.
            BitBlt(memory, 0, 0, width, full, dc, R.left, R.top, SRCCOPY);
            CDC memoryDc;
            memoryDc.Attach(memory);
            const model::Rect area{0, 0, width, full};
            height = DrawLegend(&memoryDc, &area, 0);
            // The memory context is detached because it is deleted by hand below.
            memoryDc.Detach();
            // The height can exceed the cell when the text wraps often, so the copy stops at the
            // cell's last row.
            if (height > 0) BitBlt(dc, R.left, R.top, width, std::min(height, full), memory, 0, 0, SRCCOPY);
            // The bitmap has to be out of the context before it can be deleted.
            SelectObject(memory, old);
            DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
            DeleteDC(memory);
        }
    } else {
        const model::Rect area{R.left, R.top, R.right, R.bottom};
        height = DrawLegend(cdc, &area, flags);
    }
    paint.Unclip();
    // The top can pass the bottom here; DrawCentreLegend tests for that with IsEmpty.
    R.top += height;
    return R;
}

void CBtnBaseOb::DrawCentreLegend(CDC* cdc, RECT R, int flags, bool oval) {
    if (!(m_nLegendWord & kCentreLegend) || IsEmpty(R)) return;
    const Paint paint(cdc->GetSafeHdc());
    if (oval) {
        paint.ClipEllipse(R);
    } else {
        // The clip is one pixel smaller than the body, which keeps the text off its outline. The
        // legend is still centred on the whole of R.
        RECT inside = R;
        Deflate(inside, 1);
        paint.ClipRect(inside);
    }
    const model::Rect area{R.left, R.top, R.right, R.bottom};
    DrawLegend(cdc, &area, flags);
    paint.Unclip();
}

void CBtnBaseOb::DrawSimpleBody(HDC dc, const RECT& R, int flags, bool oval) const {
    const bool colour = ColourPanel();
    DWORD pen, brush;
    if (colour && flags) {
        brush = kMaskWhite;
        // The face is white, so a white pen leaves no visible outline; only a centred legend
        // brings a black one.
        pen = (m_nLegendWord & kCentreLegend) ? kMaskBlack : kMaskWhite;
    } else if (!colour && flags && IsLight()) {
        // The face and the background of a flat light always differ.
        const int v = TwoColourPicturesDisabled() && IsZeroColour(StateColour()) ? 0 : 1;
        brush = draw::GetDrawColor(v, PaletteMode());
        pen = draw::GetDrawColor(1 - v, PaletteMode());
    } else {
        brush = Rounded(StateColour());
        pen = colour ? Rounded(Background()) : draw::GetContrastingMonoColor(StateColour());
    }
    const Paint paint(dc);
    if (oval) paint.Ellipse(R, pen, brush);
    else paint.Rectangle(R, pen, brush);
}
