// What the touch-object drawers share: the colour lookup, pens and brushes
// that undo their selection, and the drawers of the instrument kinds.
#pragma once

#include <vector>

#include "rpproject/COOTCObject.h"
#include "rpproject/PackedImageView.h"
#include "win32ui/gdi.h"

namespace touchdraw {

// A panel colour index as the panel shows it: the 16-colour table on a
// colour panel; display colour 0 for index 0 and display colour 2 for the
// others on a monochrome panel.
COLORREF panelColour(const TouchDrawContext& context, int index);
COLORREF displayColour(const TouchDrawContext& context, int kind);

// A GDI object selected into a DC for the scope: the previous one comes back
// and the made one is deleted at the end.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ made) : dc_(dc), made_(made), previous_(made ? SelectObject(dc, made) : nullptr) {}
    ~Selection() {
        if (previous_) SelectObject(dc_, previous_);
        if (made_) DeleteObject(made_);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ made_;
    HGDIOBJ previous_;
};

inline HGDIOBJ solidPen(COLORREF colour, int width = 1) {
    return reinterpret_cast<HGDIOBJ>(CreatePen(PS_SOLID, width, colour));
}
inline HGDIOBJ solidBrush(COLORREF colour) { return reinterpret_cast<HGDIOBJ>(CreateSolidBrush(colour)); }

// A pen and a brush for one shape; no brush leaves the DC's current one.
struct PenAndBrush {
    PenAndBrush(HDC dc, COLORREF pen, COLORREF brush, int width = 1)
        : penSelection(dc, solidPen(pen, width)), brushSelection(dc, solidBrush(brush)) {}
    Selection penSelection;
    Selection brushSelection;
};

void fillColour(HDC dc, const RECT& rect, COLORREF colour);
void line(HDC dc, int x0, int y0, int x1, int y1);

// The record of the object being drawn.
rpproject::BlockView recordOf(const TouchDrawContext& context);
// A text of the record (a pointer to a zero-terminated text) in the
// drawing's language.
CString recordText(const TouchDrawContext& context, std::size_t offset);
// A font made from a LOGFONT in the record; null when it does not fit.
HGDIOBJ recordFont(const TouchDrawContext& context, std::size_t offset);

// The custom bitmap of the first state over the object rectangle (label at
// the top unless it goes inside).
void drawCustomBitmap(TouchDrawContext& context);

void drawTrendWindow(TouchDrawContext& context);
void drawMeter(TouchDrawContext& context);
void drawTextBox(TouchDrawContext& context);
void drawTimeBox(TouchDrawContext& context);
// The lines of a time box for its flags and placement (empty: nothing shown).
std::vector<CString> timeBoxLines(WORD shown, DWORD placement);

constexpr double kPi = 3.1415926535;

}  // namespace touchdraw
