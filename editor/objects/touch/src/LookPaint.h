// What the look objects read of the current panel, and the few GDI shapes
// they draw, each with a pen and brush of its own that are gone again when
// the shape is drawn.
#pragma once

#include "modelservices/Geometry.h"
#include "win32ui/gdi.h"

namespace touch {

// The current panel as the looks see it.
bool ColourPanel();
bool GraphicPanel();
bool HighColourPanel();
// The panel model's "Disable2DTCBmpOpt".
bool TwoColourPicturesDisabled();
model::Size CharCell();
HFONT PanelCharFont();
int EditorLanguage();
// A colour as the panel shows it: rounded to 5-6-5 on high-colour panels.
DWORD Rounded(DWORD colour);
// Whether a colour value is black (the palette-relative byte aside).
inline bool IsZeroColour(DWORD colour) { return (colour & 0xFFFFFF) == 0; }

// A null colour leaves the pen or the brush out (PS_NULL, NULL_BRUSH).
inline constexpr DWORD kNone = 0xFFFFFFFF;

class Paint {
public:
    explicit Paint(HDC dc) : dc_(dc) {}
    HDC dc() const { return dc_; }
    void Fill(const RECT& r, DWORD colour) const;
    void Ellipse(const RECT& r, DWORD pen, DWORD brush) const;
    void Rectangle(const RECT& r, DWORD pen, DWORD brush) const;
    void Polygon(const POINT* points, int count, DWORD pen, DWORD brush) const;
    void Pie(const RECT& r, POINT from, POINT to, DWORD pen, DWORD brush) const;
    void Chord(const RECT& r, POINT from, POINT to, DWORD pen, DWORD brush) const;
    void Line(POINT from, POINT to, DWORD pen, int width = 1) const;
    // Drawing clipped to the ellipse or rectangle, in device units.
    void ClipEllipse(const RECT& r) const;
    void ClipRect(const RECT& r) const;
    void Unclip() const { SelectClipRgn(dc_, nullptr); }

private:
    template <class Draw>
    void With(DWORD pen, DWORD brush, int width, Draw&& draw) const;
    HDC dc_;
};

// The font, colours and background mode of a text selected into a DC for
// as long as the object lives.
class TextSetup {
public:
    TextSetup(HDC dc, HFONT font, bool transparent, DWORD text, DWORD back);
    ~TextSetup();
    TextSetup(const TextSetup&) = delete;
    TextSetup& operator=(const TextSetup&) = delete;
    // The height of a line: the given cell height, else the font's.
    int LineHeight(int cellHeight) const;
    // An opaque text fills its rows with its background first.
    void FillRows(const RECT& rows) const;

private:
    HDC dc_;
    HGDIOBJ oldFont_;
    int oldMode_;
    COLORREF oldText_, oldBack_;
    bool transparent_;
};

inline RECT ToRECT(const model::Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
inline void Deflate(RECT& r, int by) { r.left += by; r.top += by; r.right -= by; r.bottom -= by; }
inline void Offset(RECT& r, int dx, int dy) { r.left += dx; r.right += dx; r.top += dy; r.bottom += dy; }
inline bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace touch
