// Lines of report pages: a line between device points with its own pen,
// a line placed in millimetres, and a rectangle whose four sides are each
// styled on their own.
#pragma once

#include "reportlayout_export.h"
#include "afx/CArchive.h"
#include "afxui/afxwin.h"
#include "reportshell/DeviceMapping.h"

// One side of a framed rectangle.
struct CSideDescriptor {
    int width = 1;
    int style = 5;  // no line
    COLORREF colour = 0;
};

class REPORTLAYOUT_EXPORT CLine : public CObject {
    DECLARE_DYNCREATE(CLine)

public:
    // Pen styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none.
    static constexpr int kNoLine = 5;

    CLine() = default;

    void SetEnds(int startX, int startY, int endX, int endY);
    void SetStyle(int width, int style, COLORREF colour, int endCap);
    void SetStyleFromDescriptor(const CSideDescriptor& side);
    // A table cell's side byte: width in bits 0-4, style in bits 5-7.
    void SetStyleFromByte(BYTE side);
    void GetStyle(int& width, int& style, COLORREF& colour, int& endCap) const;
    void Draw(HDC dc);

    int GetStartX() const { return m_nStartX; }
    int GetStartY() const { return m_nStartY; }
    int GetEndX() const { return m_nEndX; }
    int GetEndY() const { return m_nEndY; }

    // Width, style and end cap as 32-bit values, then the colour's 4 bytes.
    // A style read with end-cap bits in it is kept as read.
    void Serialize(CArchive& ar) override;

protected:
    HDC m_hDC = nullptr;
    int m_nStartX = 0, m_nStartY = 0, m_nEndX = 0, m_nEndY = 0;
    int m_nWidth = 1;
    int m_nStyle = 0;
    int m_nEndCap = 0;  // 0 round, 256 square, 512 flat
    COLORREF m_colour = 0;
};

// A line whose ends are millimetres on the page.
class REPORTLAYOUT_EXPORT CILine : public CLine {
    DECLARE_DYNCREATE(CILine)

public:
    CILine() = default;

    void SetMapping(const CMappingRecord& mapping);
    void SetLogicalEnds(float startX, float startY, float endX, float endY);

private:
    void recompute();

    int m_nOriginY = 0, m_nOriginX = 0;
    float m_fScaleY = 100.0f, m_fScaleX = 100.0f;
    float m_fZoom = 1.0f;
    float m_fStartX = 0, m_fStartY = 0, m_fEndX = 0, m_fEndY = 0;
};

// Draws the sides of a rectangle that the mask names (1 left, 2 right, 4 top,
// 8 bottom), each a line that `style` sets up for its side number (0 top,
// 1 bottom, 2 left, 3 right): left and right from the top down, top and
// bottom from the left across.
template <typename Style>
void DrawRectSides(HDC dc, const RECT& r, int mask, Style style) {
    struct Side {
        int mask, side;
        POINT from, to;
    };
    const Side sides[] = {{1, 2, {r.left, r.top}, {r.left, r.bottom}},
                          {2, 3, {r.right, r.top}, {r.right, r.bottom}},
                          {4, 0, {r.left, r.top}, {r.right, r.top}},
                          {8, 1, {r.left, r.bottom}, {r.right, r.bottom}}};
    for (const Side& side : sides) {
        if (!(mask & side.mask)) continue;
        CLine line;
        style(line, side.side);
        line.SetEnds(side.from.x, side.from.y, side.to.x, side.to.y);
        line.Draw(dc);
    }
}

class REPORTLAYOUT_EXPORT CRectangle : public CRect {
public:
    // Side mask bits.
    static constexpr int kLeft = 1, kRight = 2, kTop = 4, kBottom = 8;
    // Side numbers of SetSide: top, bottom, left, right, 4 for all.
    static constexpr int kAllSides = 4;

    CRectangle() = default;

    void SetSide(int side, int width, int style, COLORREF colour);
    const CSideDescriptor& GetSide(int side) const { return m_sides[side & 3]; }
    void SetSideMask(int mask) { m_nSideMask = mask; }
    int GetSideMask() const { return m_nSideMask; }
    void SetRectangle(const RECT& rect) { static_cast<RECT&>(*this) = rect; }
    void DrawSides(HDC dc) const;

private:
    CSideDescriptor m_sides[4];  // top, bottom, left, right
    int m_nSideMask = 0;
};
