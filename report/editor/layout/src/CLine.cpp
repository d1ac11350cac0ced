/*
 * Draws straight lines with a GDI pen and reads and writes their style. CILine takes ends in
 * millimetres and converts them to pixels whenever the ends or the mapping change, so the two may
 * be set in either order. CRectangle keeps one style per side and applies it to the lines that
 * DrawRectSides hands back.
 */
#include "reportlayout/CLine.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CLine, CObject)
IMPLEMENT_DYNCREATE(CILine, CLine)

void CLine::SetEnds(int startX, int startY, int endX, int endY) {
    m_nStartX = startX;
    m_nStartY = startY;
    m_nEndX = endX;
    m_nEndY = endY;
}

void CLine::SetStyle(int width, int style, COLORREF colour, int endCap) {
    m_nWidth = width;
    m_nStyle = style;
    m_colour = colour;
    m_nEndCap = endCap;
}

void CLine::SetStyleFromDescriptor(const CSideDescriptor& side) {
    m_nWidth = side.width;
    m_nStyle = side.style;
    m_colour = side.colour;
}

// Unpacks a side from one byte: the low five bits are the width (0 to 31), the top three the style
// (0 to 7). 0x43 gives width 3 and style 2. The end cap stays as it was.
void CLine::SetStyleFromByte(BYTE side) {
    m_nWidth = side & 0x1F;
    m_nStyle = side >> 5;
    m_colour = 0;
}

void CLine::GetStyle(int& width, int& style, COLORREF& colour, int& endCap) const {
    width = m_nWidth;
    style = m_nStyle;
    colour = m_colour;
    endCap = m_nEndCap;
}

void CLine::Draw(HDC dc) {
    // The mask removes end cap bits, so a style that carries a cap still compares equal to
    // kNoLine.
    if ((m_nStyle & PS_STYLE_MASK) == kNoLine) return;
    m_hDC = dc;
    const LOGBRUSH brush{BS_SOLID, m_colour, 0};
    // A style read from a template may carry the end cap already; adding it
    // again leaves the pen as it was.
    const DWORD style = PS_GEOMETRIC | static_cast<DWORD>(m_nStyle) | static_cast<DWORD>(m_nEndCap);
    const HPEN pen = ExtCreatePen(style, static_cast<DWORD>(std::max(m_nWidth, 1)), &brush, 0, nullptr);
    if (pen) {
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
        MoveToEx(dc, m_nStartX, m_nStartY, nullptr);
        LineTo(dc, m_nEndX, m_nEndY);
        // The pen must leave the device context first, because GDI does not delete a selected
        // object.
        SelectObject(dc, old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
    }
    m_hDC = nullptr;
}

void CLine::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nWidth) << static_cast<LONG>(m_nStyle) << static_cast<LONG>(m_nEndCap);
        ar.Write(&m_colour, sizeof m_colour);
        return;
    }
    // Reading into locals leaves the line unchanged when the archive ends early. The ends are not
    // part of the record.
    LONG width = 0, style = 0, cap = 0;
    DWORD colour = 0;
    ar >> width >> style >> cap;
    if (ar.Read(&colour, sizeof colour) != sizeof colour) AfxThrowArchiveException(CArchiveException::endOfFile);
    m_nWidth = width;
    m_nStyle = style;
    m_nEndCap = cap;
    m_colour = colour;
}

void CILine::SetMapping(const CMappingRecord& mapping) {
    m_fScaleX = mapping.horizontalDpi / 25.4f;
    m_fScaleY = mapping.verticalDpi / 25.4f;
    m_fZoom = static_cast<float>(mapping.zoom) / 100.0f;
    m_nOriginX = mapping.originX;
    m_nOriginY = mapping.originY;
    recompute();
}

void CILine::SetLogicalEnds(float startX, float startY, float endX, float endY) {
    m_fStartX = startX;
    m_fStartY = startY;
    m_fEndX = endX;
    m_fEndY = endY;
    recompute();
}

// Each product is cut to a whole pixel before the unzoomed origin is added: 10 mm at 254 dpi and
// zoom 50 is 50, plus an origin of 20 gives 70.
void CILine::recompute() {
    SetEnds(static_cast<int>(m_fStartX * m_fScaleX * m_fZoom) + m_nOriginX,
            static_cast<int>(m_fZoom * m_fStartY * m_fScaleY) + m_nOriginY,
            static_cast<int>(m_fEndX * m_fScaleX * m_fZoom) + m_nOriginX,
            static_cast<int>(m_fZoom * m_fEndY * m_fScaleY) + m_nOriginY);
}

void CRectangle::SetSide(int side, int width, int style, COLORREF colour) {
    const CSideDescriptor value{width, style, colour};
    // Any other index outside 0 to 3 is ignored.
    if (side == kAllSides) {
        for (CSideDescriptor& each : m_sides) each = value;
    } else if (side >= 0 && side < 4) {
        m_sides[side] = value;
    }
}

void CRectangle::DrawSides(HDC dc) const {
    DrawRectSides(dc, *this, m_nSideMask, [&](CLine& line, int side) { line.SetStyleFromDescriptor(m_sides[side]); });
}
