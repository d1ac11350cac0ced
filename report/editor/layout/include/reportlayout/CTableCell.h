// The frame cell of a free page item: a rectangle placed in millimetres with
// four styled sides, margins, a background, and a text (in a named style or
// its own font) or a lent bitmap. It carries its own device mapping, so an
// item draws alike at any zoom and on the printer.
#pragma once

#include "reportlayout_export.h"
#include "afx/CString.h"
#include "reportlayout/CLine.h"

class REPORTLAYOUT_EXPORT CTableCell : public CObject, public CRectangle {
public:
    // Contents.
    static constexpr int kText = 1, kBitmap = 2;
    // Bitmap placement.
    static constexpr int kStretched = 1, kNaturalSize = 2;
    // Background modes.
    static constexpr int kSolid = 0, kHatched = 1, kNoBackground = 2;

    CTableCell();

    void SetMapping(const CMappingRecord& mapping);
    void SetPosition(float left, float top, float right, float bottom, int unit);
    void GetPosition(float& left, float& top, float& right, float& bottom) const;
    void SetMargins(float left, float top, float right, float bottom, int unit);
    void GetMargins(float& left, float& top, float& right, float& bottom) const;
    void SetSize(float width, float height);
    // Lent for the next drawing only; the cell never deletes it.
    void SetBitmap(CBitmap* bitmap, int placement, int format);
    void SetStyleNumber(int number) { m_nStyleNumber = number; }
    int GetStyleNumber() const { return m_nStyleNumber; }
    void SetUseStyle(BYTE use) { m_bUseStyle = use; }
    BYTE GetUseStyle() const { return m_bUseStyle; }
    void FitText(HDC dc, float maxWidth);
    // The stored part of the cell; a bitmap cell has no text, text colour
    // or font. The device rectangles are written as laid out last and
    // recomputed, not taken, on reading.
    void SerializeStored(CArchive& ar, bool withText);
    void Draw(HDC dc);

    void SetText(const CString& text) { m_strText = text; }
    const CString& GetText() const { return m_strText; }
    void SetFormat(int format) { m_nFormat = format; }
    int GetFormat() const { return m_nFormat; }
    void SetContents(int contents) { m_nContents = contents; }
    int GetContents() const { return m_nContents; }
    void SetTextColour(COLORREF colour) { m_textColour = colour; }
    COLORREF GetTextColour() const { return m_textColour; }
    void SetFont(const LOGFONT& font);
    const LOGFONT& GetFont() const { return m_font; }
    void SetBackground(int mode, COLORREF colour, int hatch);
    COLORREF GetBackgroundColour() const { return m_backgroundColour; }
    void SetKeepProportions(int keep) { m_nKeepProportions = keep; }
    void SetMergeState(int state) { m_nMergeState = state; }
    void SetHideGuide(int hide) { m_nHideGuide = hide; }
    int GetHideGuide() const { return m_nHideGuide; }
    CRectangle& GetOuterFrame() { return *this; }
    const CRectangle& GetInnerFrame() const { return m_inner; }

private:
    void recompute();
    // The style's font when the cell uses a valid one, else the cell's own
    // font at the zoom, selected for as long as it lives.
    struct TextFont;
    void drawText(HDC dc);
    void drawBitmap(HDC dc);

    int m_nKeepProportions = 0;
    int m_nMergeState = 0;
    int m_nContents = kText;
    // 0: a dotted guide frames the inner rectangle (the internal margins shown).
    int m_nHideGuide = 1;
    CRectangle m_inner;
    CString m_strText;
    int m_nOriginX = 0, m_nOriginY = 0;
    float m_fZoom = 1.0f;
    float m_fScaleX = 0.0f, m_fScaleY = 0.0f;
    float m_fLeft = 0, m_fTop = 0, m_fRight = 0, m_fBottom = 0;
    float m_fMarginLeft = 0.25f, m_fMarginRight = 0.25f, m_fMarginTop = 0.25f, m_fMarginBottom = 0.25f;
    int m_nFormat = 0;
    COLORREF m_textColour = 0;
    LOGFONT m_font{};
    CRectangle m_background;
    COLORREF m_backgroundColour = 0;
    int m_nBackgroundMode = kNoBackground;
    int m_nHatchStyle = HS_BDIAGONAL;
    CBitmap* m_pBitmap = nullptr;
    int m_nBitmapPresent = 0;
    int m_nPlacement = kNaturalSize;
    int m_nStyleNumber = 0;
    BYTE m_bUseStyle = 0;
};
