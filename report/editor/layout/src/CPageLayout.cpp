/*
 * Keeps the geometry of a page on screen and draws the sheet, its shadow and its guide lines.
 * Origin, page size and zoom feed recompute, which derives the page and extent rectangles again
 * after each change. Guides are stored as unzoomed pixels, converted from inches or millimetres
 * with the resolution; zoom and origin are applied to them only when they are drawn.
 */
#include "reportlayout/CPageLayout.h"

#include <algorithm>

CPageLayout::CPageLayout()
    : m_outlinePen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0))),
      m_pageBrush(CreateSolidBrush(RGB(255, 255, 255))),
      m_shadowBrush(CreateSolidBrush(RGB(0, 0, 0))),
      m_guidePen(CreatePen(PS_DOT, 1, RGB(255, 0, 0))) {
    std::fill(std::begin(m_vertical), std::end(m_vertical), kUnset);
    std::fill(std::begin(m_horizontal), std::end(m_horizontal), kUnset);
    recompute();
}

// The object owns the pens and brushes its constructor made. Both drawing methods select the
// previous objects back, so they leave none of these in a device context.
CPageLayout::~CPageLayout() {
    for (HGDIOBJ object : {reinterpret_cast<HGDIOBJ>(m_outlinePen), reinterpret_cast<HGDIOBJ>(m_pageBrush),
                           reinterpret_cast<HGDIOBJ>(m_shadowBrush), reinterpret_cast<HGDIOBJ>(m_guidePen)})
        DeleteObject(object);
}

// Zoom scales the size but not the origin: origin 10, width 800 and zoom 50 put the right edge at
// 410. Multiplying before dividing keeps the integer percentage from collapsing to 0.
void CPageLayout::recompute() {
    m_pageRect = CRect(m_origin.x, m_origin.y, m_origin.x + m_pageSize.cx * m_nZoom / 100,
                       m_origin.y + m_pageSize.cy * m_nZoom / 100);
    m_extentRect = m_pageRect;
    // The shift is a fixed 10 pixels left and down at any zoom; GetTotalRect takes its left and
    // bottom edges from here.
    m_extentRect.OffsetRect(-10, 10);
}

void CPageLayout::SetOrigin(int x, int y) {
    m_origin = CPoint(x, y);
    recompute();
}

void CPageLayout::SetPageSize(int width, int height) {
    m_pageSize = CSize(width, height);
    recompute();
}

void CPageLayout::SetZoom(int percent) {
    m_nZoom = percent;
    recompute();
}

// Guides already stored keep their pixel values, so set the resolution before the guides.
void CPageLayout::SetResolution(float horizontal, float vertical) {
    m_fResX = horizontal;
    m_fResY = vertical;
}

void CPageLayout::SetVerticalGuide(int index, double value, BOOL inch) {
    if (index < 0 || index >= kGuides) return;
    // The fraction is dropped: 10 mm at 96 dpi is stored as 37 and reads back as about 9.79 mm.
    m_vertical[index] = static_cast<int>(inch ? value * m_fResX : value * m_fResX / 25.4);
}

void CPageLayout::SetHorizontalGuide(int index, double value, BOOL inch) {
    if (index < 0 || index >= kGuides) return;
    m_horizontal[index] = static_cast<int>(inch ? value * m_fResY : value * m_fResY / 25.4);
}

float CPageLayout::toUnit(int pixels, float dpi, BOOL inch) {
    // A resolution of 0 yields a length of 0 instead of a division by zero.
    if (dpi == 0.0f) return 0.0f;
    const float inches = static_cast<float>(pixels) / dpi;
    return inch ? inches : inches * 25.4f;
}

float CPageLayout::GetVerticalGuide(int index, BOOL inch) const {
    return index >= 0 && index < kGuides ? toUnit(m_vertical[index], m_fResX, inch) : 0.0f;
}

float CPageLayout::GetHorizontalGuide(int index, BOOL inch) const {
    return index >= 0 && index < kGuides ? toUnit(m_horizontal[index], m_fResY, inch) : 0.0f;
}

// The body lies between horizontal guides 2 and 3, and between vertical guides 0 and 1.
float CPageLayout::GetBodyHeight(BOOL inch) const { return toUnit(m_horizontal[3] - m_horizontal[2], m_fResY, inch); }

float CPageLayout::GetBodyWidth(BOOL inch) const { return toUnit(m_vertical[1] - m_vertical[0], m_fResX, inch); }

// The result is zoomed but does not include the origin. An index outside 0 to 4 is moved to the
// nearer limit.
CPoint CPageLayout::GetGuideCorner(int horizontalGuide) const {
    const int k = std::clamp(horizontalGuide, 0, 4);
    return CPoint(m_vertical[0] * m_nZoom / 100, m_horizontal[k] * m_nZoom / 100);
}

CSize CPageLayout::GetZoomedPageSize() const {
    return CSize(m_pageRect.Width() * m_nZoom / 100, m_pageRect.Height() * m_nZoom / 100);
}

CRect CPageLayout::GetTotalRect() const {
    return CRect(m_extentRect.left, m_pageRect.top, m_pageRect.right, m_extentRect.bottom);
}

// The shadow is two strips drawn before the sheet, which then covers their inner halves. For a
// zoomed width of 500, shadow is 10 and half is 5, so 5 pixels show at the right and bottom.
void CPageLayout::DrawPage(HDC dc) const {
    const int shadow = m_pageRect.Width() * 2 / 100;
    const int half = shadow / 2;
    const CRect& page = m_pageRect;
    const HGDIOBJ oldPen = SelectObject(dc, reinterpret_cast<HGDIOBJ>(m_outlinePen));
    const HGDIOBJ oldBrush = SelectObject(dc, reinterpret_cast<HGDIOBJ>(m_shadowBrush));
    Rectangle(dc, page.right - half, page.top + half, page.right + half, page.bottom + half);
    Rectangle(dc, page.left + half, page.bottom - half, page.right + half, page.bottom + half);
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(m_pageBrush));
    Rectangle(dc, page.left, page.top, page.right, page.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void CPageLayout::DrawGuides(HDC dc) const {
    if (!m_bShowGuides) return;
    const HGDIOBJ oldPen = SelectObject(dc, reinterpret_cast<HGDIOBJ>(m_guidePen));
    for (int i = 0; i < kGuides; ++i) {
        // A guide at 0 or below is not drawn.
        if (m_vertical[i] > 0) {
            const int x = m_vertical[i] * m_nZoom / 100 + m_origin.x;
            MoveToEx(dc, x, m_origin.y, nullptr);
            LineTo(dc, x, m_pageSize.cy * m_nZoom / 100 + m_origin.y);
        }
        if (m_horizontal[i] > 0) {
            const int y = m_horizontal[i] * m_nZoom / 100 + m_origin.y;
            MoveToEx(dc, m_origin.x, y, nullptr);
            LineTo(dc, m_pageSize.cx * m_nZoom / 100 + m_origin.x, y);
        }
    }
    SelectObject(dc, oldPen);
}
