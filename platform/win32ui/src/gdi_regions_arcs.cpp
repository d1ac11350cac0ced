// Clip regions, and the arc, pie and chord shapes, which Polyline and the
// fill of Polygon draw from the points of their arc.
#include <QPolygon>
#include <cmath>
#include <vector>

#include "device_context.h"
#include "dib_section.h"
#include "win32ui/gdi_paths.h"

namespace win32::ui {

// Keeps clip regions and coordinate mapping for a DC, and turns arcs into point lists. Region
// handles come from addRegion, which wraps a QRegion in a GDI object, and are later looked up,
// combined, boxed or selected as the clip. The mapping setters change the DC's mapping and then
// call applyMapping, which gives an active painter the matrix of mappingTransform and notes in
// mappingApplied whether a mapping is in force. Clip selection reads that flag to bring device
// pixels into logical units, while LPtoDP and DPtoLP use the same matrix or its inverse. Pie, Arc
// and Chord get their outline from arcPoints and leave the drawing to Polygon or Polyline.
int selectClipRegion(DeviceContext& context, HRGN region) {
    beginPictureDrawing(context);
    QPainter* painter = context.painter && context.painter->isActive() ? context.painter : nullptr;
    if (!region) {
        if (painter) painter->setClipping(false);
        return NULLREGION;
    }
    const GdiObject* object = findGdiObject(reinterpret_cast<HGDIOBJ>(region), OBJ_REGION);
    if (!object) return RGN_ERROR;
    // The region is in device pixels; the painter clips in logical units.
    if (painter)
        painter->setClipRegion(context.mappingApplied ? mappingTransform(context).inverted().map(object->region)
                                                      : object->region,
                               Qt::ReplaceClip);
    if (object->region.isEmpty()) return NULLREGION;
    return object->region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

namespace {

HRGN addRegion(QRegion region) {
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_REGION;
    object->region = std::move(region);
    return reinterpret_cast<HRGN>(addGdiObject(std::move(object)));
}

// Takes corners in any order. QRect's two-point constructor includes both corners, so the
// exclusive right and bottom lose one: 10 to 20 becomes 10 to 19, ten pixels. Equal edges give a
// width or height of zero and so an empty region.
QRect normalizedRect(int left, int top, int right, int bottom) {
    return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                 QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
}

// The outline of the arc from the radial towards (x1, y1) counter-clockwise
// to the radial towards (x2, y2), on the ellipse that a shape with a pen
// covers (its right and bottom edges left out, as Ellipse does). A radial
// meets the ellipse where the ellipse's own angle t has
// tan t = (a / b) tan(radial angle); equal radials give the whole ellipse.
std::vector<POINT> arcPoints(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    // The last pixel is right - 1, so a box from 0 to 101 has its centre at 50 and a half axis of
    // 50.
    const long double l = std::min(left, right), r = std::max(left, right) - 1;
    const long double t = std::min(top, bottom), b = std::max(top, bottom) - 1;
    const long double cx = (l + r) / 2, cy = (t + b) / 2;
    const long double a = (r - l) / 2, c = (b - t) / 2;
    // y grows downwards, so it is negated to make angles run counter-clockwise. Multiplying by the
    // opposite half axes gives the ellipse's own angle without a division, so a radial straight up
    // or down needs no special case.
    const auto parametric = [&](int x, int y) { return std::atan2(-(y - cy) * a, (x - cx) * c); };
    constexpr long double kTwoPi = 6.283185307179586476925286766559L;
    const long double start = parametric(x1, y1);
    // The sweep must end up above 0 and at most one turn. From a quarter turn (up) to 0 (right)
    // the difference is minus a quarter, which becomes three quarters; equal radials give 0, which
    // becomes the full turn.
    long double sweep = parametric(x2, y2) - start;
    while (sweep <= 0) sweep += kTwoPi;
    // One point for every pixel or so of the arc keeps the outline smooth.
    const int steps = std::max(4, static_cast<int>(std::ceil(sweep * std::max(a, c))) + 1);
    std::vector<POINT> points;
    // The loop below adds steps + 1 points, both ends included; the one spare place is for the
    // centre that Pie appends.
    points.reserve(static_cast<std::size_t>(steps) + 2);
    for (int i = 0; i <= steps; ++i) {
        const long double angle = start + sweep * i / steps;
        // The sine is subtracted because y grows downwards, undoing the negation made when the
        // angles were taken.
        points.push_back(POINT{static_cast<LONG>(std::lround(cx + a * std::cos(angle))),
                               static_cast<LONG>(std::lround(cy - c * std::sin(angle)))});
    }
    return points;
}

}  // namespace
}  // namespace win32::ui

using namespace win32::ui;

extern "C" HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return addRegion(QRegion(normalizedRect(left, top, right, bottom)));
}

extern "C" HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    return addRegion(QRegion(normalizedRect(left, top, right, bottom), QRegion::Ellipse));
}

// Stores the combination of two regions in an existing destination and returns the kind of the
// result. The destination may also be one of the operands, because the result is built apart and
// moved in at the end.
extern "C" int CombineRgn(HRGN destination, HRGN first, HRGN second, int mode) {
    const auto region = [](HRGN handle) {
        return findGdiObject(reinterpret_cast<HGDIOBJ>(handle), OBJ_REGION);
    };
    GdiObject* target = region(destination);
    const GdiObject* a = region(first);
    // RGN_COPY has no use for the second handle, so the first stands in for it and a null second
    // passes the check below.
    const GdiObject* b = mode == RGN_COPY ? a : region(second);
    if (!target || !a || !b) return RGN_ERROR;
    QRegion result;
    switch (mode) {
        case RGN_AND: result = a->region.intersected(b->region); break;
        case RGN_OR: result = a->region.united(b->region); break;
        case RGN_XOR: result = a->region.xored(b->region); break;
        case RGN_DIFF: result = a->region.subtracted(b->region); break;
        case RGN_COPY: result = a->region; break;
        // An unknown mode leaves before the destination is written, so its old region stays.
        default: return RGN_ERROR;
    }
    target->region = std::move(result);
    if (target->region.isEmpty()) return NULLREGION;
    return target->region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Builds the matrix from logical to device units. Each QTransform call acts on a point before the
// calls made earlier, so the steps read backwards: subtract the window origin, scale, add the
// viewport origin. With window origin 10, window extent 100, viewport extent 200 and viewport
// origin 5, logical 60 becomes 50, then 100, then 105.
QTransform win32::ui::mappingTransform(const DeviceContext& context) {
    const DeviceContext::Mapping& m = context.mapping;
    QTransform transform;
    transform.translate(m.viewportOrg.x(), m.viewportOrg.y());
    // Extents count only in this mode; MM_TEXT uses the origins alone. The window extent is a
    // divisor and must not be zero, which SetWindowExtEx sees to.
    if (m.mode == MM_ANISOTROPIC)
        transform.scale(static_cast<qreal>(m.viewportExt.width()) / m.windowExt.width(),
                        static_cast<qreal>(m.viewportExt.height()) / m.windowExt.height());
    transform.translate(-m.windowOrg.x(), -m.windowOrg.y());
    return transform;
}

bool win32::ui::isMapped(const DeviceContext& context) { return !mappingTransform(context).isIdentity(); }

void win32::ui::applyMapping(DeviceContext& context) {
    QPainter* painter = context.painter && context.painter->isActive() ? context.painter : nullptr;
    const bool mapped = isMapped(context);
    // An identity mapping is still sent when an earlier one was applied, or the painter would keep
    // the old transform. When neither holds, the painter's transform is left alone.
    if (painter && (mapped || context.mappingApplied)) painter->setWorldTransform(mappingTransform(context));
    // Stays false without an active painter, even if the DC is mapped, since nothing has been
    // transformed yet.
    context.mappingApplied = painter && mapped;
}

namespace {

// Changes one part of the DC's mapping and hands the painter the result.
template <typename Change>
BOOL changeMapping(HDC dc, Change change) {
    DeviceContext* context = findDC(dc);
    if (!context) return FALSE;
    // A change that returns false must not have touched the mapping, because applyMapping is then
    // skipped and the painter would no longer agree with the DC.
    if (!change(context->mapping)) return FALSE;
    applyMapping(*context);
    return TRUE;
}

// Converts the points in place. A failure is found before the first point is written, so the array
// is then unchanged; a null array is accepted only with a count of 0.
BOOL mapPoints(HDC dc, LPPOINT points, int count, bool toDevice) {
    const DeviceContext* context = findDC(dc);
    if (!context || count < 0 || (!points && count != 0)) return FALSE;
    bool invertible = true;
    const QTransform transform = toDevice ? mappingTransform(*context) : mappingTransform(*context).inverted(&invertible);
    if (!invertible) return FALSE;
    for (int i = 0; i < count; ++i) {
        const QPointF mapped = transform.map(QPointF(points[i].x, points[i].y));
        // lround takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
        points[i] = POINT{static_cast<LONG>(std::lround(mapped.x())), static_cast<LONG>(std::lround(mapped.y()))};
    }
    return TRUE;
}

}  // namespace

// Returns the previous mode, or 0 for an unknown DC or a mode other than the two handled here; the
// mapping is then unchanged.
extern "C" int SetMapMode(HDC dc, int mode) {
    DeviceContext* context = findDC(dc);
    if (!context || (mode != MM_TEXT && mode != MM_ANISOTROPIC)) return 0;
    const int previous = context->mapping.mode;
    context->mapping.mode = mode;
    applyMapping(*context);
    return previous;
}

extern "C" int GetMapMode(HDC dc) {
    const DeviceContext* context = findDC(dc);
    return context ? context->mapping.mode : 0;
}

extern "C" BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE previous) {
    return changeMapping(dc, [&](DeviceContext::Mapping& m) {
        // A zero extent is refused before anything is written: it would be a divisor in
        // mappingTransform. Negative extents pass and flip the axis.
        if (x == 0 || y == 0) return false;
        if (previous) *previous = SIZE{m.windowExt.width(), m.windowExt.height()};
        m.windowExt = QSize(x, y);
        return true;
    });
}

extern "C" BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE previous) {
    return changeMapping(dc, [&](DeviceContext::Mapping& m) {
        // A zero viewport extent would flatten an axis, and the matrix would have no inverse for
        // DPtoLP or for clip selection.
        if (x == 0 || y == 0) return false;
        if (previous) *previous = SIZE{m.viewportExt.width(), m.viewportExt.height()};
        m.viewportExt = QSize(x, y);
        return true;
    });
}

extern "C" BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous) {
    return changeMapping(dc, [&](DeviceContext::Mapping& m) {
        // The old origin is handed back before it is overwritten; previous may be null.
        if (previous) *previous = POINT{m.windowOrg.x(), m.windowOrg.y()};
        m.windowOrg = QPoint(x, y);
        return true;
    });
}

extern "C" BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
    return changeMapping(dc, [&](DeviceContext::Mapping& m) {
        if (previous) *previous = POINT{m.viewportOrg.x(), m.viewportOrg.y()};
        m.viewportOrg = QPoint(x, y);
        return true;
    });
}

extern "C" BOOL LPtoDP(HDC dc, LPPOINT points, int count) { return mapPoints(dc, points, count, true); }
extern "C" BOOL DPtoLP(HDC dc, LPPOINT points, int count) { return mapPoints(dc, points, count, false); }

extern "C" BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2) {
    // A width of 2 gives arcPoints a half axis of 0.5; a width of 1 would give 0 and no ellipse to
    // follow.
    if (right - left < 2 || bottom - top < 2) return FALSE;
    std::vector<POINT> points = arcPoints(left, top, right, bottom, xr1, yr1, xr2, yr2);
    // The centre comes last, so the polygon's closing edge runs from it back to the start of the
    // arc and forms the second radial. A box from 0 to 100 has it at (0 + 100 - 1) / 2 = 49.
    points.push_back(POINT{(std::min(left, right) + std::max(left, right) - 1) / 2,
                           (std::min(top, bottom) + std::max(top, bottom) - 1) / 2});
    return Polygon(dc, points.data(), static_cast<int>(points.size()));
}

extern "C" BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2) {
    if (right - left < 2 || bottom - top < 2) return FALSE;
    const std::vector<POINT> points = arcPoints(left, top, right, bottom, xr1, yr1, xr2, yr2);
    // Polyline leaves the outline open and unfilled, unlike Pie and Chord.
    return Polyline(dc, points.data(), static_cast<int>(points.size()));
}

extern "C" BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2) {
    if (right - left < 2 || bottom - top < 2) return FALSE;
    const std::vector<POINT> points = arcPoints(left, top, right, bottom, xr1, yr1, xr2, yr2);
    // No centre is added, so Polygon's closing edge is the straight line between the arc's ends.
    return Polygon(dc, points.data(), static_cast<int>(points.size()));
}

extern "C" HRGN CreatePolygonRgn(const POINT* points, int count, int mode) {
    // Too few points still yield a valid handle, to an empty region, and not null.
    if (!points || count < 3) return addRegion(QRegion());
    QPolygon polygon;
    for (int i = 0; i < count; ++i) polygon << QPoint(points[i].x, points[i].y);
    return addRegion(QRegion(polygon, mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

extern "C" int GetRgnBox(HRGN region, LPRECT box) {
    const GdiObject* object = findGdiObject(reinterpret_cast<HGDIOBJ>(region), OBJ_REGION);
    if (!object || !box) return RGN_ERROR;
    // QRect's right and bottom are the last pixels inside, so one is added to each for a RECT:
    // pixels 10 to 19 are reported as 10 to 20. An empty region gives an all-zero box.
    const QRect bounds = object->region.boundingRect();
    *box = bounds.isEmpty() ? RECT{} : RECT{bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1};
    if (object->region.isEmpty()) return NULLREGION;
    return object->region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
