// The meter instrument's geometry and drawing, its placement limit and its
// description.
// The model's touch headers come before the window layer, whose Qt headers
// define "slots".
#include "model/touch/MeterInstrumentData.h"

#include "touchobjects/MeterInstrumentOb.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "LookPaint.h"
#include "TouchModule.h"
#include "draw/DibDrawing.h"
#include "drawcore/PanelColours.h"
#include "model/chunks/LanguageFont.h"
#include "model/pages/PageData.h"
#include "pageview/commands/PageEditHost.h"
#include "pageview/views/PageViewBase.h"
#include "touchobjects/resource.h"
#include "touchobjects/TCGenPages.h"

namespace touch {

namespace {

constexpr long double kPi = 3.14159265359L;
constexpr float kPercent = 0.01f;

// Truncation towards zero, as the panel computes its angles; values beyond
// an int (an arc end far outside a narrow scale) are held to its range.
int Truncated(long double value) {
    // Converting a floating value that does not fit an int is undefined behaviour, so the clamp
    // has to come before the cast.
    constexpr long double kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, kLow, kHigh));
}

// The range of the scale: maximum - minimum in 64 bits (a 32-bit
// difference wraps for wide signed ranges), 1 when it is empty.
long long ScaleSpan(const sMETERREC& meter) {
    // Negative when displayMax is below displayMin. Only zero is replaced, because MeterAngleOf
    // divides by the result.
    const long long span = static_cast<long long>(meter.displayMax) - meter.displayMin;
    return span == 0 ? 1 : span;
}

}  // namespace

// These three caps hold the record's counts to the fixed limits: DrawArcs and DrawTitles index
// arrays with the last two, and the decimals bound the divisor and the format in MeterLabels.
int MeterDecimals(const sMETERREC& meter) { return std::min<int>(meter.labelDecimals, kMeterMaxDecimals); }
int MeterArcCount(const sMETERREC& meter) { return std::min<int>(meter.arcCount, METER_ARCS); }
int MeterTitleCount(const sMETERREC& meter) { return std::min<int>(meter.captionCount, METER_CAPTIONS); }

// gaugeSize is the diameter in percent of the shorter side, hence the division by 200; gaugeX and
// gaugeY place the centre in percent of width and height. A 200 x 100 rectangle at 0,0 with size
// 80 and position 50, 50 gives radius 100 * 80 / 200 = 40 and, through the + 0.5 and ceil, the
// centre 101, 51.
MeterFrame MeterFrameIn(const sMETERREC& meter, const model::Rect& r) {
    const int w = r.Width(), h = r.Height();
    MeterFrame frame;
    frame.radius = std::min(w, h) * meter.gaugeSize / 200;
    frame.cx = r.left + Truncated(std::ceil(static_cast<long double>(w) * meter.gaugeX * kPercent + 0.5L));
    frame.cy = r.top + Truncated(std::ceil(static_cast<long double>(h) * meter.gaugeY * kPercent + 0.5L));
    return frame;
}

// In degrees, with 0 pointing right. MeterPoint adds the sine to y, so where y grows downwards -90
// points straight up and rising angles turn clockwise.
int MeterOriginOffset(const sMETERREC& meter) {
    switch (meter.origin) {
    case 1: return -90;
    case 2: return -180;
    case 3: return -270;
    default: return 0;
    }
}

int MeterDirectionSign(const sMETERREC& meter) { return meter.direction == 1 ? -1 : 1; }

// The turn from the origin is cut to whole degrees before sign and offset are applied. For a scale
// 0 to 100, start angle 0, range 200 and origin 1, the value 50 turns 2 * 50 = 100 degrees and
// lands at -90 + 100 = 10, or at -190 with direction 1. The value is not held to the scale here;
// DrawArcs passes its arcs through MeterArcSpan first.
long double MeterAngleOf(const sMETERREC& meter, long double value) {
    const long double perUnit = static_cast<long double>(meter.angleRange) / ScaleSpan(meter);
    const int turned = Truncated(meter.startAngle + perUnit * (value - meter.displayMin));
    return MeterOriginOffset(meter) + MeterDirectionSign(meter) * turned;
}

long double MeterStartAngle(const sMETERREC& meter) {
    return MeterOriginOffset(meter) + MeterDirectionSign(meter) * meter.startAngle;
}

// The offset is truncated, not the sum, so points lie evenly about the centre: radius 10 gives +7
// at 45 degrees and -7 at 225.
std::pair<int, int> MeterPoint(int cx, int cy, long double degrees, long double radius) {
    const long double radians = degrees * kPi * (1.0L / 180);
    return {cx + Truncated(radius * std::cos(radians)), cy + Truncated(radius * std::sin(radians))};
}

// Fits the arc a..b to the scale m..M, or returns nothing when no part is to be drawn. On a scale
// 0..100, -10..30 becomes 0..30, 80..120 becomes 80..100, and 120..130 gives nullopt. The third
// test also passes a reversed arc such as 60..20 unchanged, so the caller has to order the two
// ends itself.
std::optional<std::pair<LONG, LONG>> MeterArcSpan(LONG a, LONG b, LONG m, LONG M) {
    if (a < m && m < b) return std::pair{m, b};
    if (a < M && M < b && m < M) return std::pair{a, M};
    if (a >= m && a <= M && b >= m && b <= M) return std::pair{a, b};
    return std::nullopt;
}

// Style 2 centres the tick on the circle, style 1 points it outwards and any other style inwards.
// For d = 100 and z = 10 that is 95 to 105, 100 to 110 and 100 to 90.
std::pair<int, int> MeterTickRadii(int d, int z, LONG style) {
    int r1 = d, r2 = d - z;
    if (style == 2) {
        r1 = d - z / 2;
        r2 = d + z / 2;
    } else if (style == 1) {
        r2 = d + z;
    }
    // At least 1, so a tick longer than the radius cannot turn through the centre, and
    // DrawRadialBand has a positive radius to divide by.
    return {std::max(r1, 1), std::max(r2, 1)};
}

// Gives each label its text and its angle; a labelCount or labelSize of 0 gives none, which also
// keeps zero out of the divisions by labelCount below.
std::vector<MeterLabel> MeterLabels(const sMETERREC& meter) {
    std::vector<MeterLabel> labels;
    if (meter.labelCount == 0 || meter.labelSize == 0) return labels;
    const int decimals = MeterDecimals(meter);
    long long divisor = 1;
    for (int i = 0; i < decimals; ++i) divisor *= 10;
    // Whole-number division, so the last label can fall short of the maximum: 0 to 100 in 3 parts
    // steps by 33 and ends at 99. The subtraction is done in 64 bits, as in ScaleSpan.
    const long long step = (static_cast<long long>(meter.displayMax) - meter.displayMin) / meter.labelCount;
    // On a full circle the last label would land on the first, so it is left out: 4 parts give
    // labels at 0, 90, 180 and 270 degrees from the start.
    const int last = meter.angleRange == 360 ? meter.labelCount - 1 : meter.labelCount;
    char format[16];
    // Builds the format for the values: 1 decimal gives "%.1lf", and with the divisor 10 a raw 33
    // is then shown as 3.3.
    std::snprintf(format, sizeof format, "%%.%dlf", decimals);
    const long double start = MeterStartAngle(meter);
    const int sign = MeterDirectionSign(meter);
    for (int i = 0; i <= last; ++i) {
        const double value = static_cast<double>(meter.displayMin) / static_cast<double>(divisor) +
                             static_cast<double>(i * step) / static_cast<double>(divisor);
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        // Label angles keep their fraction, unlike those of MeterAngleOf: 4 parts over 270 degrees
        // put the second label 67.5 degrees from the start.
        labels.push_back({text, start + static_cast<long double>(i) * sign * meter.angleRange / meter.labelCount});
    }
    return labels;
}

}  // namespace touch

using namespace touch;

namespace {

DWORD Shown(int index, int paletteMode) { return Rounded(draw::GetDrawColor(index, paletteMode) & 0xFFFFFF); }

// Radial lines between two radii from one angle to another (degrees), close
// enough at the outer radius to close into a band.
// More than a full turn draws nothing more: the band is cut to one turn, so
// a value range far beyond the scale does not keep the drawing busy.
void DrawRadialBand(HDC dc, int cx, int cy, int r1, int r2, long double from, long double to) {
    if (from > to || r2 <= 0) return;
    to = std::min(to, from + 360);
    constexpr long double kDegrees = 180 / 3.14159265359L;
    // Half a unit of arc at radius r2, turned into degrees: r2 = 100 gives 0.005 radian, about
    // 0.286 degrees. The test for r2 <= 0 above keeps this division valid and the step positive,
    // so the loop ends.
    const long double step = 0.5L / r2 * kDegrees;
    for (long double angle = from; angle <= to; angle += step) {
        const auto [x1, y1] = MeterPoint(cx, cy, angle, r1);
        const auto [x2, y2] = MeterPoint(cx, cy, angle, r2);
        MoveToEx(dc, x1, y1, nullptr);
        LineTo(dc, x2, y2);
    }
}

// The caller owns the font and has to delete it. The bytes are copied into a real LOGFONT, no more
// than either side holds, and the face name is ended by hand because the stored bytes need not
// contain a terminator.
HFONT FontOf(const BYTE (&bytes)[METER_LOGFONT_SIZE]) {
    LOGFONT font{};
    std::memcpy(&font, bytes, std::min(sizeof font, sizeof bytes));
    font.lfFaceName[sizeof font.lfFaceName - 1] = 0;
    return CreateFontIndirect(&font);
}

// A title font as the language shows it: a meter that takes its fonts from
// the project's font table draws each language in that language's face.
HFONT TitleFontOf(const BYTE (&bytes)[METER_LOGFONT_SIZE], SHORT fontKind, int language) {
    model::LogFontBytes font{};
    std::memcpy(font.data(), bytes, std::min(font.size(), sizeof bytes));
    font = model::LanguageLogFont(font, fontKind, language);
    BYTE shown[METER_LOGFONT_SIZE];
    // Copies METER_LOGFONT_SIZE bytes out of font, so LogFontBytes must be at least that long.
    std::memcpy(shown, font.data(), sizeof shown);
    return FontOf(shown);
}

// A pen selected for as long as it lives.
class SelectedPen {
public:
    SelectedPen(HDC dc, int style, int width, DWORD colour)
        : dc_(dc), pen_(CreatePen(style, width, colour)), old_(SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen_))) {}
    ~SelectedPen() {
        // The old pen goes back before the delete, as a selected pen must not be deleted.
        SelectObject(dc_, old_);
        DeleteObject(reinterpret_cast<HGDIOBJ>(pen_));
    }
    // A copy would restore the DC and delete the same pen a second time.
    SelectedPen(const SelectedPen&) = delete;
    SelectedPen& operator=(const SelectedPen&) = delete;

private:
    HDC dc_;
    // Must stay declared before old_: members are initialised in this order, and old_'s
    // initialiser selects this pen.
    HPEN pen_;
    HGDIOBJ old_;
};

}  // namespace

// The chunk is attached in the body, not by the base constructor, because AttachData fills
// m_title, which exists only by then.
CMeterInstrumentOb::CMeterInstrumentOb(CObDataChunk* chunk) : CTouchOb(nullptr) {
    if (chunk) AttachData(chunk);
}

// Null when there is no chunk or when it is of another kind, so callers have to test the result.
const sMETERREC* CMeterInstrumentOb::Meter() const {
    const auto* meter = dynamic_cast<const CMeterInstrumentData*>(m_pChunk);
    return meter ? &meter->GetMeterRecord() : nullptr;
}

void CMeterInstrumentOb::AttachData(CObDataChunk* chunk) {
    CPavOb::AttachData(chunk);
    // Another kind of chunk still goes to the base, but m_title keeps its former text.
    const auto* meter = dynamic_cast<const CMeterInstrumentData*>(chunk);
    if (!meter) return;
    // The base took the size and position from the chunk.
    m_title.PutNormalized(CString(meter->GetCaption(0).c_str()));
}

// Paints from back to front: box, picture, arcs, titles, scale, labels, then needle and hub, so
// ticks lie over the coloured arcs. A nonzero flags leaves out the needle, the hub and the crop
// marks.
void CMeterInstrumentOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    const sMETERREC* meter = Meter();
    if (!dc || !meter) return;
    const model::Rect r = DrawRect(target);
    const HDC hdc = dc->GetSafeHdc();
    const int palette = meter->touch.head.paletteKind;
    const bool transparent = meter->touch.head.drawMode == 1;
    const DWORD frameColour = Shown(meter->frameColour, palette);
    const DWORD background = Shown(meter->touch.head.colour2, palette);
    // Titles and labels are drawn in this mode, so that they do not paint a background box over
    // the gauge.
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF oldBack = SetBkColor(hdc, background);
    const Paint paint(hdc);
    paint.ClipRect(ToRECT(r));
    const RECT box = ToRECT(r);
    if (!transparent) {
        SelectedPen pen(hdc, PS_SOLID, std::max<int>(meter->lineWidth, 1), frameColour);
        HBRUSH brush = CreateSolidBrush(background);
        HGDIOBJ oldBrush = SelectObject(hdc, reinterpret_cast<HGDIOBJ>(brush));
        ::Rectangle(hdc, box.left, box.top, box.right, box.bottom);
        SelectObject(hdc, oldBrush);
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    } else if (flags) {
        // A transparent meter gets a box only when flags is set, filled and outlined in the cell's
        // colour 5; otherwise what is already in the DC shows through.
        const auto* cell = dynamic_cast<const CTouchCellData*>(m_pChunk);
        const DWORD clear = static_cast<DWORD>(cell ? cell->GetColour5() : 0) & 0xFFFFFF;
        paint.Rectangle(box, clear, clear);
    }
    if (const HGLOBAL picture = meter->pictures[0]) {
        const auto* cell = dynamic_cast<const CTouchCellData*>(m_pChunk);
        const LONG clear = cell ? cell->GetColour5() : model::kNoColour;
        // Colour 5 is left out of the picture only when all four conditions hold; otherwise the
        // picture is drawn whole.
        if (!flags && GraphicPanel() && transparent && clear != model::kNoColour)
            draw::DrawDibTransparent(hdc, picture, box.left, box.top, box.right, box.bottom,
                                     static_cast<COLORREF>(clear) & 0xFFFFFF);
        else
            DrawDibImage(dc, picture, &r);
    }
    const MeterFrame frame = MeterFrameIn(*meter, r);
    DrawArcs(*dc, *meter, frame);
    DrawTitles(*dc, *meter, r);
    DrawScale(*dc, *meter, frame);
    DrawLabels(*dc, *meter, frame);
    if (!flags) {
        DrawNeedleAndHub(*dc, *meter, frame);
        if (GetCropMarks()) DrawCropMarks(dc, target);
    }
    // Removes the clip region altogether, so the DC is left without one even if the caller had
    // selected its own.
    paint.Unclip();
    SetBkColor(hdc, oldBack);
    SetBkMode(hdc, oldMode);
}

void CMeterInstrumentOb::DrawArcs(CDC& dc, const sMETERREC& meter, const MeterFrame& frame) const {
    // The same radii as the major ticks, so a coloured band is as deep as a tick is long.
    const auto [r1, r2] = MeterTickRadii(frame.radius, meter.tickSize, meter.tickStyle);
    for (int i = 0; i < MeterArcCount(meter); ++i) {
        const auto span = MeterArcSpan(meter.arcStarts[i], meter.arcEnds[i], meter.displayMin, meter.displayMax);
        if (!span) continue;
        const long double a = MeterAngleOf(meter, span->first), b = MeterAngleOf(meter, span->second);
        SelectedPen pen(dc.GetSafeHdc(), PS_SOLID, 2, Shown(meter.arcColours[i], meter.touch.head.paletteKind));
        // Direction 1 makes angles fall as values rise, and DrawRadialBand draws nothing when from
        // is above to, hence min and max.
        DrawRadialBand(dc.GetSafeHdc(), frame.cx, frame.cy, r1, r2, std::min(a, b), std::max(a, b));
    }
}

void CMeterInstrumentOb::DrawTitles(CDC& dc, const sMETERREC& meter, const model::Rect& r) const {
    const int w = r.Width(), h = r.Height();
    const int language = GetLanguage() == -1 ? EditorLanguage() : GetLanguage();
    // One text serves all titles; only position, font and colour differ from one to the next.
    const CString title = m_title.GetLanguage(language);
    const CObDataChunk* chunk = m_pChunk;
    const SHORT fontKind = chunk ? chunk->GetFontKind() : CHUNK_FONT_TRUETYPE;
    for (int t = 0; t < MeterTitleCount(meter); ++t) {
        const int x = r.left + static_cast<int>(meter.captionX[t] * kPercent * w);
        const int y = r.top + static_cast<int>(meter.captionY[t] * kPercent * h);
        const HFONT font = TitleFontOf(meter.captionFonts[t], fontKind, language);
        const HGDIOBJ old = SelectObject(dc.GetSafeHdc(), reinterpret_cast<HGDIOBJ>(font));
        const COLORREF oldText = SetTextColor(dc.GetSafeHdc(), Shown(meter.captionColours[t], meter.touch.head.paletteKind));
        // The box only marks the centre: DT_NOCLIP lets longer text run beyond its 40 units, and
        // DT_VCENTER works only together with DT_SINGLELINE.
        RECT box{x - 20, y - 20, x + 20, y + 20};
        dc.DrawText(title.GetString(), -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        SetTextColor(dc.GetSafeHdc(), oldText);
        SelectObject(dc.GetSafeHdc(), old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(font));
    }
}

void CMeterInstrumentOb::DrawScale(CDC& dc, const sMETERREC& meter, const MeterFrame& frame) const {
    const HDC hdc = dc.GetSafeHdc();
    const DWORD scale = Shown(meter.rimColour, meter.touch.head.paletteKind);
    const int sign = MeterDirectionSign(meter);
    const long double start = MeterStartAngle(meter), end = start + sign * meter.angleRange;
    if (meter.scaleLine) {
        SelectedPen pen(hdc, PS_SOLID, 1, scale);
        // The scale line lies just outside the gauge circle, from radius + 1 to radius + 2.
        DrawRadialBand(hdc, frame.cx, frame.cy, frame.radius + 1, frame.radius + 2, std::min(start, end),
                       std::max(start, end));
    }
    // Comes after the scale line, which is drawn even without ticks, and before the division by
    // majorTicks.
    if (meter.majorTicks == 0) return;
    SelectedPen pen(hdc, PS_SOLID, std::max<int>(meter.lineWidth, 1), scale);
    // The angle from one tick to the next, minor ones included. A range of 180 with 4 major parts
    // and 2 minor ticks gives 180 / 4 / 3 = 15 degrees: a major tick at 0, minor ones at 15 and
    // 30, the next major one at 45.
    const double step = static_cast<double>(sign * (static_cast<long double>(meter.angleRange) / meter.majorTicks) /
                                            (meter.minorTicks + 1));
    double angle = static_cast<double>(start);
    // Reads angle by reference, so each call draws at wherever the loop has moved it.
    const auto tick = [&](int size) {
        const auto [r1, r2] = MeterTickRadii(frame.radius, size, meter.tickStyle);
        const auto [x1, y1] = MeterPoint(frame.cx, frame.cy, angle, r1);
        const auto [x2, y2] = MeterPoint(frame.cx, frame.cy, angle, r2);
        MoveToEx(hdc, x1, y1, nullptr);
        LineTo(hdc, x2, y2);
    };
    for (int j = 0; j <= meter.majorTicks; ++j) {
        tick(meter.tickSize);
        // There is one major tick more than there are parts; stopping here keeps minor ticks from
        // running past the end of the scale.
        if (j == meter.majorTicks) break;
        for (int k = 0; k < meter.minorTicks; ++k) {
            angle += step;
            tick(meter.tickSize / 2);
        }
        angle += step;
    }
}

void CMeterInstrumentOb::DrawLabels(CDC& dc, const sMETERREC& meter, const MeterFrame& frame) const {
    const std::vector<MeterLabel> labels = MeterLabels(meter);
    if (labels.empty()) return;
    const HDC hdc = dc.GetSafeHdc();
    const HFONT font = FontOf(meter.labelFont);
    const HGDIOBJ old = SelectObject(hdc, reinterpret_cast<HGDIOBJ>(font));
    const COLORREF oldText = SetTextColor(hdc, Shown(meter.labelColour, meter.touch.head.paletteKind));
    // labelSize sets how far the labels stand from the centre, in percent of the gauge radius; the
    // size of the text comes from labelFont.
    const int radius = static_cast<int>(meter.labelSize * kPercent * frame.radius);
    // Each text box is as large as the object's own rectangle, not the target, and is centred on
    // the label's point. Without DT_NOCLIP the text is cut at the edges of that box.
    const model::Rect own = GetRect();
    const int halfW = static_cast<int>(own.Width() * 0.5), halfH = static_cast<int>(own.Height() * 0.5);
    for (const MeterLabel& label : labels) {
        const auto [x, y] = MeterPoint(frame.cx, frame.cy, label.degrees, radius);
        RECT box{x - halfW, y - halfH, x + halfW, y + halfH};
        dc.DrawText(label.text.c_str(), -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    SetTextColor(hdc, oldText);
    SelectObject(hdc, old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(font));
}

void CMeterInstrumentOb::DrawNeedleAndHub(CDC& dc, const sMETERREC& meter, const MeterFrame& frame) const {
    const HDC hdc = dc.GetSafeHdc();
    const Paint paint(hdc);
    // The needle rests at the start of the scale.
    const long double theta = MeterStartAngle(meter);
    const int length = static_cast<int>(frame.radius * meter.needleLength * kPercent);
    const int tail = static_cast<int>(frame.radius * meter.needleTail * kPercent);
    const DWORD colour = Shown(meter.needleColour, meter.touch.head.paletteKind);
    const auto [px, py] = MeterPoint(frame.cx, frame.cy, theta, length);
    if (meter.needleStyle == 0) {
        // The tail reaches past the centre on the side opposite the tip.
        const auto [tx, ty] = MeterPoint(frame.cx, frame.cy, theta + 180, tail);
        paint.Line({px, py}, {tx, ty}, colour, std::max<int>(meter.needleThickness, 1));
    } else {
        // Here needleThickness is the angle at the tip in degrees. Both sides run back from the
        // tip, half that angle to either side, and dividing by the cosine puts the triangle's base
        // the tail's length behind the centre. Length 80, tail 20 and thickness 60 give k = 100 /
        // cos 30 = 115.
        const long double half = meter.needleThickness * 0.5L;
        const int k = static_cast<int>((tail + length) / std::cos(half * 3.14159265359L / 180));
        const auto [c1x, c1y] = MeterPoint(px, py, theta + half + 180, k);
        const auto [c2x, c2y] = MeterPoint(px, py, theta + 180 - half, k);
        const POINT corners[3] = {{px, py}, {c1x, c1y}, {c2x, c2y}};
        // Only style 2 is filled; the other triangle styles show the outline alone.
        paint.Polygon(corners, 3, colour, meter.needleStyle == 2 ? colour : kNone);
    }
    if (meter.needleCentreSize == 0) return;
    const DWORD hub = Shown(meter.needleCentreColour, meter.touch.head.paletteKind);
    const int rh = static_cast<int>(meter.needleCentreSize * frame.radius * kPercent);
    // Drawn after the needle, so that the hub covers the point where it turns.
    paint.Ellipse(RECT{frame.cx - rh, frame.cy - rh, frame.cx + rh, frame.cy + rh}, hub, hub);
}

BOOL CMeterInstrumentOb::InitNew(CPageViewBase* view) {
    const auto* meter = dynamic_cast<const CMeterInstrumentData*>(m_pChunk);
    PageEditHost* host = view ? view->GetEditHost() : nullptr;
    const CPageData* page = host ? host->FindEntry(view->GetPageShown()) : nullptr;
    // A missing view, host or page still reaches CanPlace, with page null. A refusal returns
    // before the base class sets anything up.
    if (meter && !meter->CanPlace({}, page, true)) return FALSE;
    return CTouchOb::InitNew(view);
}

void CMeterInstrumentOb::GetDescription(CString& text) const {
    auto* meter = dynamic_cast<CMeterInstrumentData*>(m_pChunk);
    if (!meter) return text.Empty();
    CString label, value, node;
    if (meter->UsesVariable()) {
        label = OwnString(IDS_TC_VARIABLE_VALUE);
        value = meter->GetVariableName().c_str();
    } else {
        label = OwnString(IDS_TC_PLC_REF);
        value = ReferenceText(meter->GetReference()).c_str();
        // A node code of 0 leaves node empty, so the description ends without a node part.
        if (const WORD code = meter->GetReference().GetAddress().GetNodeCode())
            node.Format(OwnString(IDS_TC_NODE).GetString(), static_cast<int>(code));
    }
    // The resource string is the format itself, so each translation has to keep two string
    // placeholders, label first and value second.
    text.Format(OwnString(IDS_TC_METER_DESCRIPTION).GetString(), label.GetString(), value.GetString());
    text += node;
}
