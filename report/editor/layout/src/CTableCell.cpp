/*
 * Keeps a cell's geometry in millimetres, turns it into device pixels, and paints the background,
 * the sides and then text or a bitmap. The setters for mapping, position, margins and size end in
 * recompute(), so the outer, background and inner rectangles follow them. Measuring and drawing of
 * text both go through TextFont and so see the same font. FitText works the other way, from
 * measured pixels back to millimetres, and hands the result to SetSize.
 */
#include "reportlayout/CTableCell.h"

#include <cstring>

#include "reportlayout/ImageBMP.h"
#include "reportshell/CDeviceInfo.h"
#include "reportshell/CFontContainer.h"

namespace {

constexpr BYTE kDevicePrecision = 5;

int rounded(float value) { return static_cast<int>(value + 0.5f); }

}  // namespace

CTableCell::CTableCell() {
    SetSideMask(kLeft | kRight | kTop | kBottom);
    m_font.lfHeight = -12;
    m_font.lfWeight = FW_NORMAL;
    m_font.lfOutPrecision = kDevicePrecision;
    m_font.lfPitchAndFamily = FF_ROMAN;
    std::strncpy(m_font.lfFaceName, "Helvetica", LF_FACESIZE - 1);
}

void CTableCell::SetMapping(const CMappingRecord& mapping) {
    m_fZoom = static_cast<float>(mapping.zoom) / 100.0f;
    // Pixels per millimetre: 96 dpi gives about 3.78.
    m_fScaleX = mapping.horizontalDpi / 25.4f;
    m_fScaleY = mapping.verticalDpi / 25.4f;
    m_nOriginX = mapping.originX;
    m_nOriginY = mapping.originY;
    recompute();
}

void CTableCell::SetPosition(float left, float top, float right, float bottom, int unit) {
    // Unit 1 means inches, so 2 becomes 50.8; other units are taken as millimetres already.
    const float factor = unit == 1 ? 25.4f : 1.0f;
    m_fLeft = left * factor;
    m_fTop = top * factor;
    m_fRight = right * factor;
    m_fBottom = bottom * factor;
    recompute();
}

void CTableCell::GetPosition(float& left, float& top, float& right, float& bottom) const {
    left = m_fLeft;
    top = m_fTop;
    right = m_fRight;
    bottom = m_fBottom;
}

void CTableCell::SetMargins(float left, float top, float right, float bottom, int unit) {
    const float factor = unit == 1 ? 25.4f : 1.0f;
    m_fMarginLeft = left * factor;
    m_fMarginTop = top * factor;
    m_fMarginRight = right * factor;
    m_fMarginBottom = bottom * factor;
    recompute();
}

void CTableCell::GetMargins(float& left, float& top, float& right, float& bottom) const {
    left = m_fMarginLeft;
    top = m_fMarginTop;
    right = m_fMarginRight;
    bottom = m_fMarginBottom;
}

void CTableCell::SetSize(float width, float height) {
    // The size is that of the contents, and the margins are added to it: a width of 50 with side
    // margins of 2 puts the right edge at left + 54.
    m_fRight = m_fLeft + width + m_fMarginLeft + m_fMarginRight;
    m_fBottom = m_fTop + height + m_fMarginTop + m_fMarginBottom;
    recompute();
}

void CTableCell::SetBitmap(CBitmap* bitmap, int placement, int format) {
    // The pointer is borrowed for one drawing, since drawBitmap clears it. The bitmap must live
    // until then and be set again before the next drawing.
    m_pBitmap = bitmap;
    m_nBitmapPresent = bitmap ? 1 : 0;
    m_nPlacement = placement;
    m_nFormat = format;
    m_nContents = kBitmap;
}

void CTableCell::SetFont(const LOGFONT& font) {
    m_font = font;
    m_font.lfFaceName[LF_FACESIZE - 1] = '\0';
}

void CTableCell::SetBackground(int mode, COLORREF colour, int hatch) {
    m_nBackgroundMode = mode;
    m_backgroundColour = colour;
    m_nHatchStyle = hatch;
}

void CTableCell::recompute() {
    // Edges are rounded from their absolute positions, not from a width, so neighbours that share
    // an edge in millimetres share its pixel too.
    const CRect outer(rounded(m_fLeft * m_fScaleX * m_fZoom) + m_nOriginX, rounded(m_fTop * m_fScaleY * m_fZoom) + m_nOriginY,
                      rounded(m_fRight * m_fScaleX * m_fZoom) + m_nOriginX,
                      rounded(m_fBottom * m_fScaleY * m_fZoom) + m_nOriginY);
    SetRectangle(outer);
    m_background.SetRectangle(outer);
    // Margins are cut, not rounded: 1 mm at 96 dpi and zoom 1 takes 3 pixels.
    m_inner.SetRectangle(CRect(outer.left + static_cast<int>(m_fMarginLeft * m_fScaleX * m_fZoom),
                               outer.top + static_cast<int>(m_fMarginTop * m_fScaleY * m_fZoom),
                               outer.right - static_cast<int>(m_fMarginRight * m_fScaleX * m_fZoom),
                               outer.bottom - static_cast<int>(m_fMarginBottom * m_fScaleY * m_fZoom)));
}

// Scope guard for the text font: the constructor selects a numbered style or the cell's own font,
// and the destructor undoes whichever it was, told apart by m_pStyles. A copy would undo it twice,
// so copying is deleted.
struct CTableCell::TextFont {
    TextFont(const CTableCell& cell, HDC dc) : m_hDC(dc) {
        CFontContainer* styles = GetFontContainer();
        // A missing container, a number out of range or a failed selection falls through to the
        // cell's own font.
        if (cell.m_bUseStyle && styles && cell.m_nStyleNumber >= 0 && cell.m_nStyleNumber < styles->GetCount() &&
            styles->SelectStyle(dc, cell.m_nStyleNumber, 0)) {
            m_pStyles = styles;
            return;
        }
        LOGFONT zoomed = cell.m_font;
        // A height of -12 at zoom 1.5 becomes -18; GDI reads a negative value as character height.
        zoomed.lfHeight = static_cast<LONG>(static_cast<float>(zoomed.lfHeight) * cell.m_fZoom);
        m_hFont = CreateFontIndirect(&zoomed);
        m_hOld = SelectObject(dc, reinterpret_cast<HGDIOBJ>(m_hFont));
        m_oldColour = SetTextColor(dc, cell.m_textColour);
    }
    ~TextFont() {
        if (m_pStyles) {
            m_pStyles->ReleaseStyle();
            return;
        }
        // GDI does not delete a font that is still selected, so the old one goes back first.
        SelectObject(m_hDC, m_hOld);
        SetTextColor(m_hDC, m_oldColour);
        DeleteObject(reinterpret_cast<HGDIOBJ>(m_hFont));
    }
    TextFont(const TextFont&) = delete;
    TextFont& operator=(const TextFont&) = delete;

    HDC m_hDC;
    CFontContainer* m_pStyles = nullptr;
    HFONT m_hFont = nullptr;
    HGDIOBJ m_hOld = nullptr;
    COLORREF m_oldColour = 0;
};

void CTableCell::FitText(HDC dc, float maxWidth) {
    // Both scales and the zoom are divisors below, so zero must not get through.
    if (m_nContents != kText || m_fScaleX <= 0.0f || m_fScaleY <= 0.0f || m_fZoom <= 0.0f) return;
    const CDeviceInfo& device = GetDeviceInfo();
    const int pageWidth = static_cast<int>(device.GetPageWidth() * m_fScaleX * m_fZoom);
    const int pageHeight = static_cast<int>(device.GetPageHeight() * m_fScaleY * m_fZoom);
    const TextFont font(*this, dc);
    CRect measured(0, 0, pageWidth, pageHeight);
    DrawText(dc, m_strText, m_strText.GetLength(), measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // Both sides are zoomed millimetres: with 4 pixels per mm and zoom 2, a limit of 50 mm is
    // passed beyond 400 pixels. The text is then measured again with wrapping.
    if (static_cast<float>(measured.Width()) / m_fScaleX > maxWidth * m_fZoom) {
        measured = CRect(0, 0, static_cast<int>(maxWidth * m_fZoom * m_fScaleX), pageHeight);
        DrawText(dc, m_strText, m_strText.GetLength(), measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    }
    // Back to whole unzoomed pixels, then to millimetres: 301 pixels at zoom 2 and 4 per mm give
    // 150, then 37.5.
    SetSize(static_cast<float>(static_cast<int>(static_cast<float>(measured.Width()) / m_fZoom)) / m_fScaleX,
            static_cast<float>(static_cast<int>(static_cast<float>(measured.Height()) / m_fZoom)) / m_fScaleY);
}

void CTableCell::Draw(HDC dc) {
    // Merge state 2 leaves out fill and contents, but the sides are still drawn.
    if (m_nMergeState != 2 && m_nBackgroundMode != kNoBackground) {
        const HBRUSH brush = m_nBackgroundMode == kSolid ? CreateSolidBrush(m_backgroundColour)
                                                         : CreateHatchBrush(m_nHatchStyle, m_backgroundColour);
        const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        const HGDIOBJ oldBrush = SelectObject(dc, reinterpret_cast<HGDIOBJ>(brush));
        // A null pen leaves the right and bottom edges out; the fill reaches them.
        Rectangle(dc, m_background.left, m_background.top, m_background.right + 1, m_background.bottom + 1);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    }
    // Drawn after the fill, which would paint over them.
    DrawSides(dc);
    if (m_nMergeState == 2) return;
    SetBkMode(dc, TRANSPARENT);
    if (m_nContents == kText) drawText(dc);
    else if (m_nContents == kBitmap) drawBitmap(dc);
}

void CTableCell::drawText(HDC dc) {
    const TextFont font(*this, dc);
    CRect area = m_inner;
    // Two pixels of slack give back some of the width FitText cuts off, so a line that just fitted
    // is less likely to wrap.
    area.right += 2;
    DrawText(dc, m_strText, m_strText.GetLength(), area, static_cast<UINT>(m_nFormat) | DT_WORDBREAK);
}

void CTableCell::drawBitmap(HDC dc) {
    // Cleared ahead of the exits below, so that a borrowed pointer is not used again.
    CBitmap* bitmap = std::exchange(m_pBitmap, nullptr);
    if (!m_nBitmapPresent || !bitmap) return;
    const CImageBMP image(bitmap);
    if (!image.GetBits()) return;
    const bool stretch = m_nPlacement == kStretched;
    const CRect at = PlacePicture(m_inner, image.GetWidth(), image.GetHeight(), stretch, m_nKeepProportions != 0,
                                  static_cast<UINT>(m_nFormat));
    if (stretch) image.DrawStretched(dc, at.left, at.top, at.Width(), at.Height());
    else image.DrawAt(dc, at.left, at.top);
}
