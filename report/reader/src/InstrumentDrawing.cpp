// Drawing the instruments: meters, trend windows, text boxes and time boxes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "TouchDrawers.h"
#include "TouchRecordReaderForm.h"
#include "rpproject/CProject.h"
#include "rpproject/CRPFont.h"
#include "rpproject/CTouchDesc.h"

namespace tr = touchreader;
using rpproject::BlockView;

namespace touchdraw {

namespace {

double radians(double degrees) { return degrees * kPi / 180.0; }

// Degrees grow clockwise on a device whose y runs downwards: 0 points right, 90 down, -90 up. The
// casts cut both coordinates towards zero instead of rounding them.
POINT polar(double cx, double cy, double degrees, double radius) {
    return POINT{static_cast<LONG>(cx + std::cos(radians(degrees)) * radius),
                 static_cast<LONG>(cy + std::sin(radians(degrees)) * radius)};
}

void radial(HDC dc, double cx, double cy, double degrees, double from, double to) {
    const POINT a = polar(cx, cy, degrees, from), b = polar(cx, cy, degrees, to);
    line(dc, a.x, a.y, b.x, b.y);
}

// The two radii of a band or tick of width w by the record's radius type.
void bandRadii(DWORD type, int r, int w, int& first, int& second) {
    // With r = 50 and w = 5, type 2 gives 48 to 52, as w / 2 is cut to 2; type 1 gives 50 to 55
    // and the other types 50 to 45. The second radius is therefore the inner one for an inward
    // band, and falls to zero or below when w reaches r.
    if (type == 2) first = r - w / 2, second = r + w / 2;
    else if (type == 1) first = r, second = r + w;
    else first = r, second = r - w;
}

// Radial lines close enough to fill the band between two angles.
void fillBand(HDC dc, double cx, double cy, double from, double to, int r1, int r2) {
    // The step below divides by r2, so a band whose second radius is zero or negative is not
    // drawn.
    if (r2 <= 0) return;
    // The loop only counts upwards. A band recorded backwards, or a negative sweep, arrives with
    // its angles reversed, and the cut to one turn below also needs them in order.
    if (from > to) std::swap(from, to);
    // More than a turn shows as a whole turn, and no band takes more than
    // 65,536 lines, whatever its record says.
    to = std::min(to, from + 360.0);
    // Half a pixel of arc at radius r2, in degrees: for r2 = 90 that is about 0.32. The lower
    // bound of 360 / 65536 takes over once r2 passes about 5,215.
    const double step = std::max((0.5 / r2) * 180.0 / kPi, 360.0 / 65536);
    for (double t = from; t <= to; t += step) radial(dc, cx, cy, t, r1, r2);
}

// Maps a scale value to a dial angle in degrees. The orientation's base is added to start, and
// sweep is the signed span from minimum to maximum.
struct MeterScale {
    double base = 0;
    double start = 0, sweep = 0;
    double minimum = 0, maximum = 0;
    double angle(double value) const {
        // An empty range would divide by zero below, so each value then lands on the base angle,
        // without start.
        if (minimum == maximum) return base;
        // Without a sweep a unit of value is one degree, counted backwards from start: with start
        // 90 and minimum 0, the value 30 gives 60 plus the base.
        if (sweep == 0) return base + std::trunc(start - (value - minimum));
        // Whole degrees only: with start 0, sweep 270 and a range of 0 to 100, the value 33 gives
        // 89.1, cut to 89 before the base is added. The ticks and numbers step through untruncated
        // angles instead.
        return base + std::trunc(start + sweep * (value - minimum) / (maximum - minimum));
    }
};

// Quarter turns anticlockwise on screen; an unknown code leaves the dial unturned.
double orientationAngle(DWORD orientation) {
    switch (orientation) {
    case 1: return -90;
    case 2: return -180;
    case 3: return -270;
    default: return 0;
    }
}

// One line of text in a font of the record, in a colour, by DrawText flags.
void recordTextLine(TouchDrawContext& c, std::size_t fontAt, COLORREF colour, const CString& text, RECT box,
                    UINT flags) {
    if (text.IsEmpty()) return;
    // DT_VCENTER takes effect only together with DT_SINGLELINE, which is why that flag is added
    // for all callers. DT_NOCLIP lets a text run past its box, so a caller may pass a small box
    // just to mark a position. The background mode is left to the caller.
    Selection font(c.dc, recordFont(c, fontAt));
    const COLORREF old = SetTextColor(c.dc, colour);
    DrawText(c.dc, text, text.GetLength(), &box, flags | DT_SINGLELINE | DT_NOCLIP);
    SetTextColor(c.dc, old);
}

// x is the needle's angle in degrees, already including the orientation. The front and back
// lengths are percentages of the dial radius r, measured from the centre in opposite directions.
void drawNeedle(TouchDrawContext& c, const BlockView& m, double cx, double cy, int r, double x) {
    const int front = static_cast<int>(std::trunc(r * m.byte(tr::meter::kNeedleFront) / 100.0));
    const int back = static_cast<int>(std::trunc(r * m.byte(tr::meter::kNeedleBack) / 100.0));
    const COLORREF colour = panelColour(c, m.byte(tr::meter::kNeedleColour));
    const DWORD type = m.dword(tr::meter::kNeedleType);
    const int width = m.word(tr::meter::kNeedleWidth);
    const POINT tip = polar(cx, cy, x, front);
    if (type == 0) {
        PenAndBrush needle(c.dc, colour, colour, std::max(width, 1));
        const POINT tail = polar(cx, cy, x + 180, back);
        line(c.dc, tip.x, tip.y, tail.x, tail.y);
        return;
    }
    // For the triangular needles the width is the angle at the tip in degrees, not a pen width as
    // above. Dividing by the cosine puts the base at the back length behind the centre: front 80,
    // back 20 and width 10 give sides of 100 / cos 5°, cut to 100.
    const double half = width / 2.0;
    const double side = std::trunc((front + back) / std::cos(radians(half)));
    const auto corner = [&](double angle) {
        return POINT{static_cast<LONG>(tip.x + side * std::cos(radians(angle))),
                     static_cast<LONG>(tip.y + side * std::sin(radians(angle)))};
    };
    // The tip is repeated because Polyline does not close a figure. Polygon closes it by itself
    // and takes just the first three points.
    const POINT points[4] = {tip, corner(x + 180 + half), corner(x + 180 - half), tip};
    PenAndBrush needle(c.dc, colour, colour);
    if (type == 2) Polygon(c.dc, points, 3);
    else Polyline(c.dc, points, 4);
}

void drawScaleNumbers(TouchDrawContext& c, const BlockView& m, const MeterScale& scale, double cx, double cy, int r) {
    const int count = m.byte(tr::meter::kNumberCount);
    const int percent = m.byte(tr::meter::kNumberRadius);
    // A count of zero must stop here, since the steps at the end of the loop divide by it.
    if (count == 0 || percent == 0) return;
    const int rn = static_cast<int>(std::trunc(r * percent / 100.0));
    // An open scale has a number at both ends: count 5 over 0 to 100 gives six, from 0 to 100 in
    // steps of 20. On a full turn of 360 the last would fall on the first, so it is dropped.
    const int labels = count + (scale.sweep != 360 ? 1 : 0);
    const std::string format = "%." + std::to_string(m.byte(tr::meter::kDecimals)) + "lf";
    const int W = c.rect.right - c.rect.left, H = c.rect.bottom - c.rect.top;
    double t = scale.base + scale.start;
    double value = scale.minimum;
    for (int i = 0; i < labels; ++i) {
        const POINT at{static_cast<LONG>(cx + std::trunc(std::cos(radians(t)) * rn)),
                       static_cast<LONG>(cy + std::trunc(std::sin(radians(t)) * rn))};
        CString text;
        text.Format(format.c_str(), value);
        // The box has the size of the whole object but is centred on the number's point, so
        // centring the text in it centres it on that point. Adding W after subtracting W / 2 keeps
        // the full width when W is odd.
        recordTextLine(c, tr::meter::kNumberFont, panelColour(c, m.byte(tr::meter::kNumberColour)), text,
                       RECT{at.x - W / 2, at.y - H / 2, at.x - W / 2 + W, at.y - H / 2 + H}, DT_CENTER | DT_VCENTER);
        t += scale.sweep / count;
        value += (scale.maximum - scale.minimum) / count;
    }
}

void drawTicks(TouchDrawContext& c, const BlockView& m, const MeterScale& scale, double cx, double cy, int r) {
    const int n = m.byte(tr::meter::kMajorTicks);
    if (n == 0) return;
    const COLORREF colour = panelColour(c, m.byte(tr::meter::kTickColour));
    PenAndBrush ticks(c.dc, colour, colour, std::max<int>(m.byte(tr::meter::kPenWidth), 1));
    const DWORD type = m.dword(tr::meter::kRadiusType);
    const int w = m.byte(tr::meter::kBandWidth);
    int major1 = 0, major2 = 0, minor1 = 0, minor2 = 0;
    // Ticks use the same radius type and width as the coloured bands, so a major tick spans
    // exactly the band's depth and a minor one is computed from half that width.
    bandRadii(type, r, w, major1, major2);
    bandRadii(type, r, w >> 1, minor1, minor2);
    const int minors = m.byte(tr::meter::kMinorTicks);
    // n counts the divisions, not the ticks. With sweep 270, n = 5 and 4 minor ticks, majors are
    // 54 degrees apart and each step is 10.8.
    const double step = (scale.sweep / n) / (minors + 1);
    double t = scale.base + scale.start;
    for (int i = 0; i <= n; ++i) {
        radial(c.dc, cx, cy, t, major1, major2);
        // The last major tick closes the scale; going on would add minor ticks beyond its end.
        if (i == n) break;
        for (int j = 0; j < minors; ++j) {
            t += step;
            radial(c.dc, cx, cy, t, minor1, minor2);
        }
        t += step;
    }
}

}  // namespace

// Paints from back to front: frame, custom bitmap, bands, texts, arc, ticks, numbers, needle, hub.
// Each step covers what came before, so the order is part of the result.
void drawMeter(TouchDrawContext& c) {
    std::vector<BYTE>& record = c.object->descriptor->Record();
    // This writes into the descriptor's own record, not a copy, so the direction stays 1 after
    // drawing. A record too short to hold the four bytes is left as it is.
    if (record.size() >= tr::meter::kDirection + 4) {
        const DWORD rising = 1;
        std::memcpy(record.data() + tr::meter::kDirection, &rising, sizeof rising);
    }
    const BlockView m = recordOf(c);
    const int oldMode = SetBkMode(c.dc, TRANSPARENT);
    {
        PenAndBrush frame(c.dc, panelColour(c, m.byte(tr::meter::kFrameColour)), panelColour(c, c.object->colour[0]),
                          std::max<int>(m.byte(tr::meter::kPenWidth), 1));
        // A background byte of 1 leaves the rectangle out, so whatever was drawn there before
        // stays visible around the dial.
        if (m.byte(tr::common::kBackground) != 1) Rectangle(c.dc, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
    }
    if (c.object->style == 5 || (c.project && c.project->AreObjectsPresent())) drawCustomBitmap(c);

    const RECT& o = c.rect;
    const int W = o.right - o.left, H = o.bottom - o.top;
    // The dial's diameter is a percentage of the shorter side: 80 on a 200 by 100 object gives 80
    // and a radius of 40. The centre is placed separately, by percentages of the full width and
    // height.
    const int S = static_cast<int>(std::trunc(std::min(W, H) * m.byte(tr::meter::kDialSize) / 100.0));
    const int r = S / 2;
    const double cx = o.left + std::trunc(W * m.byte(tr::meter::kCentreX) / 100.0);
    const double cy = o.top + std::trunc(H * m.byte(tr::meter::kCentreY) / 100.0);
    MeterScale scale;
    scale.base = orientationAngle(m.dword(tr::meter::kOrientation));
    // The angles are signed 16-bit values: the word 0xFFA6 means -90, and would turn into 65446
    // without the cast. Minimum and maximum are signed in the same way, so a scale may start below
    // zero.
    scale.start = static_cast<SHORT>(m.word(tr::meter::kStartAngle));
    scale.sweep = static_cast<SHORT>(m.word(tr::meter::kSweep));
    scale.minimum = static_cast<LONG>(m.dword(tr::meter::kMinimum));
    scale.maximum = static_cast<LONG>(m.dword(tr::meter::kMaximum));

    const DWORD type = m.dword(tr::meter::kRadiusType);
    // The count comes from the record, while the starts, ends and colours are arrays of kMaxBands
    // entries. The cap keeps the offsets from running into the fields that follow; the texts below
    // are capped likewise.
    const int bands = std::min<int>(m.byte(tr::meter::kBandCount), tr::meter::kMaxBands);
    for (int i = 0; i < bands; ++i) {
        const double from = scale.angle(static_cast<LONG>(m.dword(tr::meter::kBandStarts + 4 * i)));
        const double to = scale.angle(static_cast<LONG>(m.dword(tr::meter::kBandEnds + 4 * i)));
        int r1 = 0, r2 = 0;
        bandRadii(type, r, m.byte(tr::meter::kBandWidth), r1, r2);
        const COLORREF colour = panelColour(c, m.byte(tr::meter::kBandColours + i));
        PenAndBrush band(c.dc, colour, colour, 2);
        fillBand(c.dc, cx, cy, from, to, r1, r2);
    }
    const int texts = std::min<int>(m.byte(tr::meter::kTextCount), tr::meter::kMaxTexts);
    for (int i = 0; i < texts; ++i) {
        const int x = o.left + static_cast<int>(std::trunc(W * m.byte(tr::meter::kTextX + i) / 100.0));
        const int y = o.top + static_cast<int>(std::trunc(H * m.byte(tr::meter::kTextY + i) / 100.0));
        // The 40 by 40 box only marks the centre point; a longer text spills over it evenly on
        // both sides.
        recordTextLine(c, tr::meter::kTextFonts + tr::kLogFontSize * i,
                       panelColour(c, m.byte(tr::meter::kTextColours + i)), recordText(c, tr::meter::kTexts + 4 * i),
                       RECT{x - 20, y - 20, x + 20, y + 20}, DT_CENTER | DT_VCENTER);
    }
    if (m.dword(tr::meter::kArc) != 0) {
        const COLORREF colour = panelColour(c, m.byte(tr::meter::kTickColour));
        PenAndBrush arc(c.dc, colour, colour);
        // A thin arc just outside radius r, along the whole sweep. A negative sweep works too,
        // because fillBand puts the angles in order.
        fillBand(c.dc, cx, cy, scale.base + scale.start, scale.base + scale.start + scale.sweep, r + 1, r + 2);
    }
    drawTicks(c, m, scale, cx, cy, r);
    drawScaleNumbers(c, m, scale, cx, cy, r);
    // The needle rests at the start of the scale, where the first tick and the minimum's number
    // are; no measured value enters this drawing.
    drawNeedle(c, m, cx, cy, r, scale.base + scale.start);
    // The hub comes last so that it covers the needle where it crosses the centre. A radius of
    // zero means no hub.
    if (const int hub = m.byte(tr::meter::kHubRadius)) {
        const int rh = static_cast<int>(std::trunc(r * hub / 100.0));
        const COLORREF colour = panelColour(c, m.byte(tr::meter::kHubColour));
        PenAndBrush centre(c.dc, colour, colour);
        Ellipse(c.dc, static_cast<int>(cx) - rh, static_cast<int>(cy) - rh, static_cast<int>(cx) + rh,
                static_cast<int>(cy) + rh);
    }
    SetBkMode(c.dc, oldMode);
}

namespace {

// A frame as four lines along the rectangle's inside edges.
void outline(HDC dc, const RECT& r) {
    // Rectangle leaves out the right and bottom edges, hence the - 1 to match it. LineTo omits its
    // end pixel, but the next line starts there, so the corners are closed. Unlike Rectangle, this
    // leaves the inside untouched.
    MoveToEx(dc, r.left, r.top, nullptr);
    LineTo(dc, r.right - 1, r.top);
    LineTo(dc, r.right - 1, r.bottom - 1);
    LineTo(dc, r.left, r.bottom - 1);
    LineTo(dc, r.left, r.top);
}

UINT horizontalFlags(BYTE alignment) { return alignment == 1 ? DT_LEFT : alignment == 3 ? DT_RIGHT : DT_CENTER; }

}  // namespace

void drawTrendWindow(TouchDrawContext& c) {
    const BlockView w = recordOf(c);
    const RECT& o = c.rect;
    const int W = o.right - o.left, H = o.bottom - o.top;
    const int b = w.byte(tr::trendWindow::kBorderWidth);
    // A wide pen is centred on the edge it draws, so about half the border lies inside the object.
    // The captions keep clear of that half: a border of 6 moves them in by 3.
    const RECT text{o.left + b / 2, o.top + b / 2, o.right - b / 2, o.bottom - b / 2};
    const bool outlines = w.byte(tr::common::kBackground) == 1;
    {
        const COLORREF fill = panelColour(c, w.byte(tr::trendWindow::kFillColour));
        // With no border the pen takes the fill colour at width 1, so the rectangle's edge merges
        // into its fill.
        PenAndBrush border(c.dc, b ? panelColour(c, w.byte(tr::trendWindow::kBorderColour)) : fill, fill, b ? b : 1);
        if (outlines) outline(c.dc, o);
        else Rectangle(c.dc, o.left, o.top, o.right, o.bottom);
    }
    // The percentages are signed and the result is cut towards zero: 25 percent of 310 is 77.5 and
    // gives 77.
    const auto percent = [&](std::size_t at, int of) {
        return static_cast<int>(std::trunc(of * static_cast<double>(static_cast<LONG>(w.dword(at))) / 100.0));
    };
    const int x0 = o.left + percent(tr::trendWindow::kPlotX, W), y0 = o.top + percent(tr::trendWindow::kPlotY, H);
    const int x1 = x0 + percent(tr::trendWindow::kPlotWidth, W), y1 = y0 + percent(tr::trendWindow::kPlotHeight, H);
    const int pfw = w.byte(tr::trendWindow::kPlotFrameWidth);
    {
        PenAndBrush plot(c.dc, panelColour(c, w.byte(tr::trendWindow::kPlotFrameColour)),
                         panelColour(c, w.byte(tr::trendWindow::kPlotFillColour)), std::max(pfw, 1));
        if (outlines) outline(c.dc, RECT{x0, y0, x1, y1});
        else Rectangle(c.dc, x0, y0, x1, y1);
    }
    if (w.dword(tr::trendWindow::kVerticalGrid) != 0) {
        const int nv = w.byte(tr::trendWindow::kVerticalGridLines);
        Selection pen(c.dc, solidPen(panelColour(c, w.byte(tr::trendWindow::kVerticalGridColour))));
        // The nv lines cut the plot into nv + 1 equal parts and skip its edges: 3 lines in a width
        // of 200 stand at 50, 100 and 150.
        for (int i = 1; i <= nv; ++i) {
            const int x = x0 + static_cast<int>(std::trunc(i * static_cast<double>(x1 - x0) / (nv + 1)));
            line(c.dc, x, y0, x, y1);
        }
    }
    // Horizontal grid lines belong to the curves, but only one set is drawn: that of the first
    // curve that is in use and has any. The search also ends at an empty record, even if the count
    // promises more.
    const BlockView curves = w.follow(tr::trendWindow::kCurves);
    for (int i = 0; i < w.byte(tr::trendWindow::kCurveCount); ++i) {
        const BlockView curve = curves.record(static_cast<std::size_t>(i), tr::curve::kSize);
        if (curve.empty()) break;
        const int nh = curve.byte(tr::curve::kGridLines);
        if (nh == 0 || curve.dword(tr::curve::kInUse) == 0) continue;
        Selection pen(c.dc, solidPen(panelColour(c, curve.byte(tr::curve::kGridColour))));
        for (int j = 1; j <= nh; ++j) {
            const int y = y0 + static_cast<int>(std::trunc(j * static_cast<double>(y1 - y0) / (nh + 1)));
            line(c.dc, x0, y, x1, y);
        }
        break;
    }
    const int oldMode = SetBkMode(c.dc, TRANSPARENT);
    // Title and captions fill the margins around the plot: the title above it, the x caption
    // below, the y caption to its left. Each box stops half the frame's width short of the plot,
    // so the text does not touch the frame.
    recordTextLine(c, tr::trendWindow::kTitleFont, panelColour(c, w.byte(tr::trendWindow::kTitleColour)),
                   recordText(c, tr::trendWindow::kTitle), RECT{text.left, text.top, text.right, y0 - pfw / 2},
                   horizontalFlags(w.byte(tr::trendWindow::kTitleAlignment)) | DT_VCENTER);
    const COLORREF caption = panelColour(c, w.byte(tr::trendWindow::kCaptionColour));
    recordTextLine(c, tr::trendWindow::kCaptionFont, caption, recordText(c, tr::trendWindow::kXCaption),
                   RECT{x0, y1 + pfw / 2, x1, text.bottom},
                   horizontalFlags(w.byte(tr::trendWindow::kXCaptionAlignment)) | DT_TOP);
    // The y caption is not rotated. It sits right-aligned against the plot, and its alignment byte
    // picks the vertical position: 1 top, 3 bottom, anything else the middle.
    const BYTE yAlign = w.byte(tr::trendWindow::kYCaptionAlignment);
    recordTextLine(c, tr::trendWindow::kCaptionFont, caption, recordText(c, tr::trendWindow::kYCaption),
                   RECT{text.left, y0, x0 - pfw / 2, y1},
                   DT_RIGHT | (yAlign == 1 ? DT_TOP : yAlign == 3 ? DT_BOTTOM : DT_VCENTER));
    SetBkMode(c.dc, oldMode);
}

namespace {

// Lines of panel-font text from the top of the object, in the size its
// style byte gives.
void drawPanelLines(TouchDrawContext& c, const std::vector<CString>& lines, int flags) {
    if (!c.panelFont) return;
    int factor = 1;
    CRPFont::eSIZE size = CRPFont::eNORMAL;
    switch (c.object->style) {
    case 2: factor = 2, size = CRPFont::eDOUBLE; break;
    case 3: factor = 4, size = CRPFont::eFOURFOLD; break;
    case 4: factor = 8, size = CRPFont::eEIGHTFOLD; break;
    default: break;
    }
    const WORD alignment = c.object->alignment;
    flags |= alignment == 2 ? 1 : alignment == 3 ? 2 : 0;
    // The line height grows with the font: a cell height of 16 in style 3 gives 64, so the second
    // line covers 64 to 128 below the object's top.
    const int step = c.cellHeight * factor;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const RECT box{c.rect.left, c.rect.top + static_cast<int>(i) * step, c.rect.right,
                       c.rect.top + static_cast<int>(i + 1) * step};
        c.panelFont->DrawTextA(c.dc, box, lines[i], size, c.text, c.textBack, flags);
    }
}

bool panelFontPlacement(const TouchDrawContext& c) {
    return c.object->placement == tr::common::kPanelFontPlacement;
}

}  // namespace

void drawTextBox(TouchDrawContext& c) {
    if (!panelFontPlacement(c)) return;
    std::vector<CString> lines;
    for (int i = 0; i < tr::textBox::kMaxLines; ++i) {
        const CString raw = c.object->descriptor->GetLabel(i);
        const CString text = c.project ? c.project->GetLangString(raw, c.language) : raw;
        // The first line that is empty after translation ends the text, so lines after a gap are
        // not shown.
        if (text.IsEmpty()) break;
        lines.push_back(text);
    }
    drawPanelLines(c, lines, 0);
}

// Builds placeholder text such as "hh:mm", not the current time. With shown = 0x7F, placement 0
// gives the single line "dd/mm/yy hh:mm:ss AM", and placement 3 gives the time and then the date
// on separate lines.
std::vector<CString> timeBoxLines(WORD shown, DWORD placement) {
    const auto join = [](std::initializer_list<std::pair<bool, const char*>> parts, const char* separator) {
        std::string out;
        for (const auto& [on, text] : parts) {
            // Parts switched off take their separator with them: hours and seconds without minutes
            // give "hh:ss".
            if (!on) continue;
            if (!out.empty()) out += separator;
            out += text;
        }
        return out;
    };
    std::string time = join({{(shown & 4) != 0, "hh"}, {(shown & 2) != 0, "mm"}, {(shown & 1) != 0, "ss"}}, ":");
    // Bit 0x40 counts only beside a time part; alone, or with just a date, it adds nothing.
    if (!time.empty() && (shown & 0x40)) time += " AM";
    const std::string date = join({{(shown & 8) != 0, "dd"}, {(shown & 16) != 0, "mm"}, {(shown & 32) != 0, "yy"}}, "/");
    if (time.empty() && date.empty()) return {};
    const auto oneLine = [](const std::string& first, const std::string& second) {
        if (first.empty()) return second;
        if (second.empty()) return first;
        return first + " " + second;
    };
    std::vector<std::string> lines;
    switch (placement) {
    case 0: lines = {oneLine(date, time)}; break;
    case 1: lines = {oneLine(time, date)}; break;
    case 2: lines = {date, time}; break;
    case 3: lines = {time, date}; break;
    default: return {};
    }
    std::vector<CString> result;
    // In placements 2 and 3 a missing date or time leaves an empty string; dropping it moves the
    // other up to the first line.
    for (const std::string& l : lines)
        if (!l.empty()) result.emplace_back(l.c_str());
    return result;
}

void drawTimeBox(TouchDrawContext& c) {
    if (!panelFontPlacement(c)) return;
    const BlockView t = recordOf(c);
    // The bits of 0x24 do not overlap the values 1 and 2 that drawPanelLines adds for the
    // alignment.
    drawPanelLines(c, timeBoxLines(t.word(tr::timeBox::kShown), t.dword(tr::timeBox::kPlacement)), 0x24);
}

}  // namespace touchdraw
