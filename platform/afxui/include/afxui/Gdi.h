// Points, sizes and rectangles with MFC's operations, and the GDI object and
// device-context wrappers.
#pragma once

#include "afx/CObject.h"
#include "afxui/ResourceChain.h"
#include "win32ui/windows.h"
#include "platform_afxui_export.h"

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    CPoint(POINT p) : POINT(p) {}
};

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
    CSize(SIZE s) : SIZE(s) {}
};

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
    void SetRectEmpty() { *this = CRect(); }
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void InflateRect(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    BOOL PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool operator==(const RECT& r) const { return left == r.left && top == r.top && right == r.right && bottom == r.bottom; }
    operator LPRECT() { return this; }
    operator const RECT*() const { return this; }
};

// Owns a GDI object handle and deletes it (DeleteObject) when it goes.
class PLATFORM_AFXUI_EXPORT CGdiObject : public CObject {
public:
    CGdiObject() = default;
    ~CGdiObject() override { DeleteObject(); }
    HGDIOBJ m_hObject = nullptr;

    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
};

class PLATFORM_AFXUI_EXPORT CBitmap : public CGdiObject {
public:
    // From a module's RT_BITMAP resource; a null instance reaches the system
    // bitmaps (OBM_SIZE).
    BOOL LoadBitmap(UINT id);
    BOOL LoadOEMBitmap(UINT id);
    operator HBITMAP() const { return reinterpret_cast<HBITMAP>(m_hObject); }
    int GetBitmap(BITMAP* info) const;
};

// Palettes exist for the drawing code that selects them; the display is
// always a true-colour device, so none is ever realised.
class CPalette : public CGdiObject {
public:
    operator HPALETTE() const { return reinterpret_cast<HPALETTE>(m_hObject); }
    BOOL CreatePalette(const LOGPALETTE* palette) { return Attach(reinterpret_cast<HGDIOBJ>(::CreatePalette(palette))); }
    int GetEntryCount() const {
        return m_hObject ? static_cast<int>(::GetPaletteEntries(*this, 0, 0, nullptr)) : 0;
    }
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const {
        return ::GetPaletteEntries(*this, start, count, entries);
    }
};

class CFont : public CGdiObject {
public:
    operator HFONT() const { return reinterpret_cast<HFONT>(m_hObject); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { m_hObject = reinterpret_cast<HGDIOBJ>(CreateSolidBrush(colour)); }
    operator HBRUSH() const { return reinterpret_cast<HBRUSH>(m_hObject); }
};

// A device context handle, owned or attached.
class PLATFORM_AFXUI_EXPORT CDC : public CObject {
public:
    CDC() = default;
    ~CDC() override;
    HDC m_hDC = nullptr;

    static CDC* FromHandle(HDC dc);
    BOOL Attach(HDC dc);
    HDC Detach();
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    // A printer's page or a preview of one, not the screen.
    BOOL IsPrinting() const { return m_bPrinting; }
    BOOL m_bPrinting = FALSE;

    COLORREF SetTextColor(COLORREF colour) { return ::SetTextColor(m_hDC, colour); }
    COLORREF SetBkColor(COLORREF colour) { return ::SetBkColor(m_hDC, colour); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    void FillSolidRect(const RECT* rect, COLORREF colour);
    int DrawText(const char* text, int count, LPRECT rect, UINT format) { return ::DrawText(m_hDC, text, count, rect, format); }
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop) { return ::PatBlt(m_hDC, x, y, width, height, rop); }
    int StartDoc(const DOCINFO* document) { return ::StartDoc(m_hDC, document); }
    int StartPage() { return ::StartPage(m_hDC); }
    int EndPage() { return ::EndPage(m_hDC); }
    int EndDoc() { return ::EndDoc(m_hDC); }
    int AbortDoc() { return ::AbortDoc(m_hDC); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
    // The frame of a rectangle being dragged, `size` thick inside it, drawn
    // by inverting through a brush (the halftone brush when none is given),
    // so drawing it again takes it away. The last frame, when given, is
    // taken away in the same call.
    void DrawDragRect(const RECT* rect, SIZE size, const RECT* lastRect, SIZE lastSize, CBrush* brush = nullptr,
                      CBrush* lastBrush = nullptr);
    // An 8 x 8 checkerboard of the DC's text and background colours; shared.
    static CBrush* GetHalftoneBrush();

private:
    bool owned_ = false;
};
