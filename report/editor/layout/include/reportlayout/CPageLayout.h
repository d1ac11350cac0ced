// One printed page as the layout view shows it: the page at a zoom and an
// origin, its shadow, and the guides of the margins and bands. Guides are
// printer pixels; the body that tables fill is read back in millimetres.
#pragma once

#include "reportlayout_export.h"
#include "afxui/afxwin.h"

class REPORTLAYOUT_EXPORT CPageLayout {
public:
    static constexpr int kGuides = 16;
    static constexpr int kUnset = -100;

    CPageLayout();
    virtual ~CPageLayout();
    CPageLayout(const CPageLayout&) = delete;
    CPageLayout& operator=(const CPageLayout&) = delete;

    void SetOrigin(int x, int y);
    void SetPageSize(int width, int height);
    void SetZoom(int percent);
    void SetResolution(float horizontal, float vertical);
    void SetVerticalGuide(int index, double value, BOOL inch);
    void SetHorizontalGuide(int index, double value, BOOL inch);
    float GetVerticalGuide(int index, BOOL inch) const;
    float GetHorizontalGuide(int index, BOOL inch) const;
    float GetBodyHeight(BOOL inch) const;
    float GetBodyWidth(BOOL inch) const;
    CPoint GetGuideCorner(int horizontalGuide) const;
    CPoint GetOrigin() const { return m_origin; }
    CSize GetZoomedPageSize() const;
    CRect GetTotalRect() const;
    const CRect& GetPageRect() const { return m_pageRect; }
    void SetShowGuides(BYTE show) { m_bShowGuides = show; }
    void DrawPage(HDC dc) const;
    void DrawGuides(HDC dc) const;

private:
    void recompute();
    static float toUnit(int pixels, float dpi, BOOL inch);

    int m_nZoom = 100;
    CPoint m_origin;
    CSize m_pageSize{100, 100};
    CRect m_pageRect;
    CRect m_extentRect;
    float m_fResX = 96.0f, m_fResY = 96.0f;
    int m_vertical[kGuides];
    int m_horizontal[kGuides];
    HPEN m_outlinePen;
    HBRUSH m_pageBrush;
    HBRUSH m_shadowBrush;
    HPEN m_guidePen;
    BYTE m_bShowGuides = 0;
};
