// Lines, shapes, fills and block transfers. Shapes cover their rectangle
// without its right and bottom edges, as GDI's do, and are drawn without
// antialiasing.
#include <QPainterPath>
#include <cstring>
#include <map>
#include <vector>

#include "device_context.h"
#include "dib_section.h"
#include "win32ui/gdi_paths.h"

namespace win32::ui {
namespace {

// Turns GDI drawing calls into QPainter operations on the DC's painter. Functions that draw fetch
// the DC through drawable; the shapes then set the painter from the selected pen and brush. Block
// transfers meet in blit, which sends operations without a source picture to patternBlit. The DIB
// calls build a temporary bitmap and go through StretchBlt. MoveToEx and LineTo add to a path
// while BeginPath has one open, and StrokePath draws it after EndPath.
QPainter::CompositionMode penMode(int rop2) {
    switch (rop2) {
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// Returns false when there is nothing to stroke with, for a null pen or an unknown handle. The
// painter then has no pen, so shapes can still be filled, while LineTo and StrokePath stop. On
// true the painter also carries the DC's raster mode, which would stay for later drawing, so a
// caller sets SourceOver again afterwards.
bool preparePen(DeviceContext& context) {
    const GdiObject* pen = findGdiObject(reinterpret_cast<HGDIOBJ>(context.pen), OBJ_PEN);
    QPainter& painter = *context.painter;
    if (!pen || pen->style == PS_NULL) {
        painter.setPen(Qt::NoPen);
        return false;
    }
    QPen qpen(qcolor(pen->color));
    qpen.setWidth(pen->width);
    switch (pen->style) {
    case PS_DASH: qpen.setStyle(Qt::DashLine); break;
    case PS_DOT: qpen.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: qpen.setStyle(Qt::DashDotLine); break;
    case PS_DASHDOTDOT: qpen.setStyle(Qt::DashDotDotLine); break;
    // Styles without a case keep QPen's solid line, PS_INSIDEFRAME among them; Rectangle places
    // that pen itself.
    default: break;
    }
    switch (pen->endCap) {
    case PS_ENDCAP_ROUND: qpen.setCapStyle(Qt::RoundCap); break;
    case PS_ENDCAP_SQUARE: qpen.setCapStyle(Qt::SquareCap); break;
    case PS_ENDCAP_FLAT: qpen.setCapStyle(Qt::FlatCap); break;
    default: break;
    }
    painter.setPen(qpen);
    painter.setCompositionMode(penMode(context.rop2));
    return true;
}

void prepareBrush(DeviceContext& context) {
    QColor color;
    if (QBrush pattern; patternBrushFor(context, context.brush, pattern)) {
        context.painter->setBrush(pattern);
        return;
    }
    const GdiObject* brush = findGdiObject(reinterpret_cast<HGDIOBJ>(context.brush), OBJ_BRUSH);
    // Without a colour the shape keeps its outline and is not filled.
    if (!brushColor(context.brush, color)) {
        context.painter->setBrush(Qt::NoBrush);
        return;
    }
    Qt::BrushStyle style = Qt::SolidPattern;
    if (brush && brush->style == BS_HATCHED) {
        constexpr Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                              Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        // The hatch number is the index. Clamping keeps it inside the six entries, so 9 would use
        // the last one.
        style = hatches[std::clamp(brush->hatch, 0, 5)];
    }
    context.painter->setBrush(QBrush(color, style));
}

// Way in for the functions that draw: beginPictureDrawing gets the DC ready, and null comes back
// when the handle is unknown or there is still no active painter, as in a memory DC without a
// bitmap. Functions that read a pixel or note a position use findDC and skip this work.
DeviceContext* drawable(HDC dc) {
    DeviceContext* context = findDC(dc);
    if (!context) return nullptr;
    beginPictureDrawing(*context);
    return context->painter && context->painter->isActive() ? context : nullptr;
}

// A RECT ends one past its last pixel, so its width is plainly right - left. QRect's two-corner
// constructor would count the right and bottom edges in.
QRect rectOf(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

// A shape's outline sits on its rectangle's inside, one pen width from the right and bottom edges.
QRect outlineRect(const DeviceContext& context, int left, int top, int right, int bottom) {
    // Qt draws a thin outline one pixel beyond a rectangle's width and height. For 0, 0, 10, 10
    // the size becomes 9 x 9 and the lines fall on pixels 0 and 9; without a pen the fill covers
    // the full 10 x 10. The pen is read from the painter, so preparePen must run first.
    const int inset = context.painter->pen().style() == Qt::NoPen ? 0 : 1;
    return QRect(left, top, std::max(right - left - inset, 0), std::max(bottom - top - inset, 0));
}

// The image is borrowed and lasts while the source DC keeps its surface. Null for an unknown DC or
// one without a surface, such as a DC that paints a widget directly.
const QImage* sourceImage(HDC source) {
    DeviceContext* context = findDC(source);
    if (context) refreshSourcePicture(*context);
    return context && context->surface ? context->surface.get() : nullptr;
}

// Translates the raster operations that take a source picture. For the others ok is false, and
// blit turns to patternBlit.
QPainter::CompositionMode blitMode(DWORD rop, bool& usesSource, bool& ok) {
    usesSource = true;
    ok = true;
    switch (rop) {
    case SRCCOPY: return QPainter::CompositionMode_Source;
    case SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    case NOTSRCCOPY: return QPainter::RasterOp_NotSource;
    case MERGEPAINT: return QPainter::RasterOp_NotSourceOrDestination;
    default: usesSource = false; ok = false; return QPainter::CompositionMode_Source;
    }
}

// False means that the operation is not known here. A pattern operation whose brush gives neither
// a pattern nor a colour draws nothing and still succeeds.
bool patternBlit(DeviceContext& context, const QRect& target, DWORD rop) {
    QPainter& painter = *context.painter;
    // Both ways out, the default case included, call restore, so the composition mode set below
    // does not outlast the call.
    painter.save();
    QColor color;
    switch (rop) {
    case BLACKNESS: painter.fillRect(target, Qt::black); break;
    case WHITENESS: painter.fillRect(target, Qt::white); break;
    case DSTINVERT:
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        // The mode inverts what is there and ignores the white; fillRect just needs some colour.
        painter.fillRect(target, Qt::white);
        break;
    case PATCOPY:
    case PATINVERT:
        if (QBrush pattern; patternBrushFor(context, context.brush, pattern)) {
            if (rop == PATINVERT) painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.fillRect(target, pattern);
        } else if (brushColor(context.brush, color)) {
            if (rop == PATINVERT) painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.fillRect(target, color);
        }
        break;
    // A pattern merged into what is there: the pattern ANDed with the
    // destination, which tints it.
    case MERGECOPY:
        if (QBrush pattern; patternBrushFor(context, context.brush, pattern)) {
            painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            painter.fillRect(target, pattern);
        } else if (brushColor(context.brush, color)) {
            painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            painter.fillRect(target, color);
        }
        break;
    default: painter.restore(); return false;
    }
    painter.restore();
    return true;
}

// The average colour of a block of source pixels, each channel rounded.
QRgb averageOf(const QImage& source, qint64 left, qint64 top, qint64 right, qint64 bottom) {
    qint64 red = 0, green = 0, blue = 0;
    for (qint64 sy = top; sy < bottom; ++sy) {
        // The cast relies on 32-bit pixels, which combineShrunk provides by converting to
        // Format_RGB32 first.
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(static_cast<int>(sy)));
        for (qint64 sx = left; sx < right; ++sx) {
            red += qRed(row[sx]);
            green += qGreen(row[sx]);
            blue += qBlue(row[sx]);
        }
    }
    // Never zero, because combineShrunk makes each block at least one pixel wide and high. Adding
    // n / 2 before dividing rounds to the nearest value: 0 and 255 average to (255 + 1) / 2 = 128.
    const qint64 n = (right - left) * (bottom - top);
    return qRgb(static_cast<int>((red + n / 2) / n), static_cast<int>((green + n / 2) / n),
                static_cast<int>((blue + n / 2) / n));
}

// A picture shrunk the way BLACKONWHITE, WHITEONBLACK and HALFTONE stretching
// shrinks it: every target pixel combines the source pixels it covers, ANDed
// (dark pixels survive), ORed (light pixels survive) or averaged (a thin line
// stays as a lighter one). Enlarged axes repeat pixels. Null for the other
// modes, which take the nearest pixel.
QImage combineShrunk(const QImage& picture, QSize size, int mode) {
    if (mode != BLACKONWHITE && mode != WHITEONBLACK && mode != HALFTONE) return {};
    // At least one axis must shrink; otherwise there is nothing to combine, and drawImage does any
    // scaling.
    if (size.width() >= picture.width() && size.height() >= picture.height()) return {};
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    QImage out(size, QImage::Format_RGB32);
    if (out.isNull() || source.isNull()) return {};
    const qint64 sw = source.width(), sh = source.height(), dw = size.width(), dh = size.height();
    for (int y = 0; y < dh; ++y) {
        // When shrinking, blocks share their borders, so no source row is lost or counted twice: 5
        // rows into 2 give 0 to 2 and 2 to 5, ends excluded. On an enlarged axis a block could
        // come out empty, and max keeps one row in it: 2 rows into 4 give rows 0, 0, 1, 1.
        const qint64 top = y * sh / dh, bottom = std::max(top + 1, (y + 1) * sh / dh);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < dw; ++x) {
            const qint64 left = x * sw / dw, right = std::max(left + 1, (x + 1) * sw / dw);
            if (mode == HALFTONE) {
                line[x] = averageOf(source, left, top, right, bottom);
                continue;
            }
            // Start values that leave the first pixel's colour unchanged: all ones for AND, black
            // for OR.
            QRgb combined = mode == BLACKONWHITE ? 0xFFFFFFFFu : 0xFF000000u;
            for (qint64 sy = top; sy < bottom; ++sy) {
                const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(static_cast<int>(sy)));
                for (qint64 sx = left; sx < right; ++sx)
                    combined = mode == BLACKONWHITE ? combined & row[sx] : combined | row[sx];
            }
            line[x] = combined | 0xFF000000u;
        }
    }
    return out;
}

// Common path of the block transfers. The piece is cut out, given the monochrome rules and shrunk
// by the target DC's stretch mode, in that order, and then drawn. A size difference that is still
// left is scaled by drawImage.
bool blit(HDC dc, const QRect& target, HDC source, const QRect& from, DWORD rop) {
    DeviceContext* context = drawable(dc);
    if (!context) return FALSE;
    bool usesSource = false;
    bool known = false;
    const QPainter::CompositionMode mode = blitMode(rop, usesSource, known);
    // The source DC is not looked at for these operations, so it may be null for BLACKNESS or
    // PATCOPY.
    if (!known) return patternBlit(*context, target, rop);
    const QImage* image = sourceImage(source);
    if (!image) return false;
    // Copy first when source and target are the same picture.
    QImage piece = applyMonochromeRules(image->copy(from), findDC(source), *context);
    if (QImage shrunk = combineShrunk(piece, target.size(), context->stretchMode); !shrunk.isNull())
        piece = std::move(shrunk);
    QPainter& painter = *context->painter;
    painter.save();
    painter.setCompositionMode(mode);
    painter.drawImage(target, piece);
    painter.restore();
    return true;
}

// The path of a DC while its bracket is open or until it is stroked. The
// DC's object is remembered with its handle, so a handle given out again
// never inherits a path.
struct DcPath {
    const DeviceContext* owner = nullptr;
    // True between BeginPath and EndPath. MoveToEx and LineTo record while it is set, and
    // StrokePath works once it is clear.
    bool open = false;
    QPainterPath path;
};
std::map<HDC, DcPath>& dcPaths() {
    static std::map<HDC, DcPath> paths;
    return paths;
}
DcPath* pathOf(HDC dc, const DeviceContext* context) {
    auto found = dcPaths().find(dc);
    if (found == dcPaths().end()) return nullptr;
    // The handle now stands for another context or for none, so the old path is dropped here.
    if (found->second.owner != context) {
        dcPaths().erase(found);
        return nullptr;
    }
    return &found->second;
}
// The point goes into the open path of the DC; false when none is open.
bool recordedInPath(HDC dc, const DeviceContext* context, QPoint point, bool line) {
    // Points go in as the caller gave them; the painter's transform applies when StrokePath draws
    // the figure.
    DcPath* path = pathOf(dc, context);
    if (!path || !path->open) return false;
    if (line) path->path.lineTo(point);
    else path->path.moveTo(point);
    return true;
}

}  // namespace
}  // namespace win32::ui

using namespace win32::ui;

// Moving draws nothing, so no painter is needed. The old position is reported before it is
// replaced, and in an open path the move starts a new subpath.
extern "C" BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
    DeviceContext* context = findDC(dc);
    if (!context) return FALSE;
    if (previous) *previous = POINT{context->position.x(), context->position.y()};
    context->position = QPoint(x, y);
    recordedInPath(dc, context, context->position, false);
    return TRUE;
}

extern "C" BOOL LineTo(HDC dc, int x, int y) {
    DeviceContext* context = drawable(dc);
    if (!context) return FALSE;
    QPoint end(x, y);
    const QPoint start = context->position;
    // The position takes the full end point before anything can return early, so a null pen or an
    // open path still advances it. The step back below changes the drawn end alone: from (0, 0) to
    // (10, 0) pixels 0 to 9 are drawn, the position is 10, and the next line starts on pixel 10.
    context->position = end;
    if (recordedInPath(dc, context, end, true)) return TRUE;
    if (!preparePen(*context)) return TRUE;
    // GDI leaves the end point out; for straight lines step back one pixel.
    if (start.y() == end.y() && start.x() != end.x()) end.rx() += start.x() < end.x() ? -1 : 1;
    else if (start.x() == end.x() && start.y() != end.y()) end.ry() += start.y() < end.y() ? -1 : 1;
    else if (start == end) return TRUE;
    context->painter->drawLine(start, end);
    context->painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

// A wide PS_INSIDEFRAME pen draws its whole width inside the rectangle.
bool insideFrameWidth(const DeviceContext& context, int& width) {
    const GdiObject* pen = findGdiObject(reinterpret_cast<HGDIOBJ>(context.pen), OBJ_PEN);
    // Pens of width 0 or 1 are left to outlineRect, which already keeps a single-pixel line
    // inside.
    if (!pen || pen->style != PS_INSIDEFRAME || pen->width <= 1) return false;
    width = pen->width;
    return true;
}

extern "C" BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext* context = drawable(dc);
    if (!context) return FALSE;
    preparePen(*context);
    prepareBrush(*context);
    if (int width = 0; insideFrameWidth(*context, width)) {
        // Qt centres a stroke on the outline, so the outline moves in by half the width on each
        // side. For 0, 0, 10, 10 and a width of 4 it runs from 2 to 8, and the stroke covers 0 to
        // 10. A rectangle smaller than the pen gets size 0 instead of a negative one.
        const double half = width / 2.0;
        context->painter->drawRect(QRectF(left + half, top + half, std::max(right - left - width, 0),
                                          std::max(bottom - top - width, 0)));
        context->painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return TRUE;
    }
    context->painter->drawRect(outlineRect(*context, left, top, right, bottom));
    context->painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

extern "C" BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext* context = drawable(dc);
    if (!context) return FALSE;
    preparePen(*context);
    prepareBrush(*context);
    context->painter->drawEllipse(outlineRect(*context, left, top, right, bottom));
    context->painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

// Shared by Polygon and Polyline. A null array or fewer than two points fail before the pen is
// touched. The brush is set for the closed shape alone, and drawPolygon joins the last point to
// the first by itself. The DC's current position is neither used nor moved.
static BOOL drawPoints(HDC dc, const POINT* points, int count, bool closed) {
    DeviceContext* context = drawable(dc);
    if (!context || !points || count < 2) return FALSE;
    QPolygon polygon;
    for (int i = 0; i < count; ++i) polygon << QPoint(points[i].x, points[i].y);
    preparePen(*context);
    if (closed) {
        prepareBrush(*context);
        context->painter->drawPolygon(polygon);
    } else {
        context->painter->drawPolyline(polygon);
    }
    context->painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

extern "C" BOOL Polygon(HDC dc, const POINT* points, int count) { return drawPoints(dc, points, count, true); }
extern "C" BOOL Polyline(HDC dc, const POINT* points, int count) { return drawPoints(dc, points, count, false); }

// Uses the brush passed in, not the one selected into the DC, and draws no outline.
extern "C" int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    DeviceContext* context = drawable(dc);
    QColor color;
    // The order inside the condition matters: patternBrushFor receives *context, so the null tests
    // must come before it.
    if (QBrush pattern; context && rect && patternBrushFor(*context, brush, pattern)) {
        context->painter->fillRect(rectOf(rect->left, rect->top, rect->right, rect->bottom), pattern);
        return 1;
    }
    // Reached for plain colours and for bad arguments alike, hence the null tests once more.
    if (!context || !rect || !brushColor(brush, color)) return 0;
    context->painter->fillRect(rectOf(rect->left, rect->top, rect->right, rect->bottom), color);
    return 1;
}

// Draws four strips, one pixel thick, on the rectangle's inside. QRect's bottom() and right() are
// the last row and column inside, so a rectangle from 0 to 10 has its far strips at 9.
extern "C" int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    DeviceContext* context = drawable(dc);
    QColor color;
    if (!context || !rect || !brushColor(brush, color)) return 0;
    const QRect r = rectOf(rect->left, rect->top, rect->right, rect->bottom);
    // An empty rectangle counts as done. Its right() or bottom() would lie before its left or top,
    // and the strips would land outside it.
    if (r.isEmpty()) return 1;
    QPainter& p = *context->painter;
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), color);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), color);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), color);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), color);
    return 1;
}

extern "C" BOOL InvertRect(HDC dc, const RECT* rect) {
    DeviceContext* context = drawable(dc);
    if (!context || !rect) return FALSE;
    // Inverting the same rectangle again brings the picture back, and the DC's brush plays no
    // part.
    return patternBlit(*context, rectOf(rect->left, rect->top, rect->right, rect->bottom), DSTINVERT);
}

extern "C" BOOL DrawFocusRect(HDC dc, const RECT* rect) {
    DeviceContext* context = drawable(dc);
    if (!context || !rect) return FALSE;
    // A dotted frame drawn by inverting, so drawing it twice removes it.
    QPainter& p = *context->painter;
    p.save();
    // White XORed onto a colour inverts it.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(Qt::white);
    const int right = rect->right - 1;
    const int bottom = rect->bottom - 1;
    // A pixel visited twice would be inverted back. So the far row and column are skipped when
    // they coincide with the near ones, and the vertical loop starts at top + 2 and stops before
    // the bottom. For 0, 0, 5, 5 the rows 0 and 4 get x = 0, 2, 4, and the columns 0 and 4 get y =
    // 2.
    for (int x = rect->left; x <= right; x += 2) {
        p.drawPoint(x, rect->top);
        if (bottom != rect->top) p.drawPoint(x, bottom);
    }
    for (int y = rect->top + 2; y < bottom; y += 2) {
        p.drawPoint(rect->left, y);
        if (right != rect->left) p.drawPoint(right, y);
    }
    p.restore();
    return TRUE;
}

extern "C" BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
    DeviceContext* context = drawable(dc);
    if (!context || !rect) return FALSE;
    QPainter& p = *context->painter;
    // Draws one ring of the edge: ring 0 on the rectangle itself, ring 1 a pixel further in.
    // Bottom and right are filled last, so their colour wins in the corners they share with top
    // and left. A ring that has shrunk to nothing is skipped.
    auto line = [&](int ring, COLORREF topLeft, COLORREF bottomRight) {
        const QRect r = rectOf(rect->left + ring, rect->top + ring, rect->right - ring, rect->bottom - ring);
        if (r.width() <= 0 || r.height() <= 0) return;
        if (flags & BF_TOP) p.fillRect(QRect(r.left(), r.top(), r.width(), 1), qcolor(topLeft));
        if (flags & BF_LEFT) p.fillRect(QRect(r.left(), r.top(), 1, r.height()), qcolor(topLeft));
        if (flags & BF_BOTTOM) p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), qcolor(bottomRight));
        if (flags & BF_RIGHT) p.fillRect(QRect(r.right(), r.top(), 1, r.height()), qcolor(bottomRight));
    };
    const COLORREF light = GetSysColor(COLOR_3DLIGHT), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
    // Outer and inner flags are tested one by one, so they combine freely: BDR_RAISEDOUTER with
    // BDR_RAISEDINNER gives a raised edge two pixels thick.
    if (edge & BDR_RAISEDOUTER) line(0, light, dark);
    if (edge & BDR_SUNKENOUTER) line(0, shadow, highlight);
    if (edge & BDR_RAISEDINNER) line(1, highlight, shadow);
    if (edge & BDR_SUNKENINNER) line(1, dark, light);
    return TRUE;
}

extern "C" BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* context = drawable(dc);
    if (!context) return FALSE;
    return patternBlit(*context, QRect(x, y, width, height).normalized(), rop);
}

// Source and target have the same size, so combineShrunk finds nothing to shrink.
extern "C" BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    return blit(dc, QRect(x, y, width, height), source, QRect(sx, sy, width, height), rop);
}

extern "C" BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                           DWORD rop) {
    return blit(dc, QRect(x, y, width, height).normalized(), source, QRect(sx, sy, sw, sh).normalized(), rop);
}

namespace {

// A logical point of the DC in device pixels, for the paths that address
// the picture's pixels themselves.
QPoint devicePoint(const DeviceContext& context, int x, int y) {
    if (!isMapped(context)) return QPoint(x, y);
    const QPointF mapped = mappingTransform(context).map(QPointF(x, y));
    // Rounded to the nearest pixel, since a mapping can give fractions: 7.6 becomes 8, where a
    // plain cast would give 7.
    return QPoint(static_cast<int>(std::lround(mapped.x())), static_cast<int>(std::lround(mapped.y())));
}

}  // namespace

extern "C" COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    // With a mapping the point is turned into device pixels once, and both ways of setting it,
    // through the section's bits and through the painter, then use those numbers.
    if (const DeviceContext* known = findDC(dc); known && isMapped(*known)) {
        const QPoint device = devicePoint(*known, x, y);
        x = device.x();
        y = device.y();
        // The painter would map the point again.
        DeviceContext* context = drawable(dc);
        if (!context) return CLR_INVALID;
        if (dibSetPixel(*context, x, y, color)) return color;
        // The restore below brings back the mapping and the pen together.
        context->painter->save();
        // Only the DC's mapping goes: a printer's origin stays at its printable corner.
        context->painter->setWorldTransform(QTransform());
        context->painter->setPen(qcolor(color));
        context->painter->drawPoint(x, y);
        context->painter->restore();
        return color;
    }
    // A section's bits are tried before drawable is called, so setting single pixels does not have
    // to open a painter.
    if (DeviceContext* section = findDC(dc); section && dibSetPixel(*section, x, y, color)) return color;
    DeviceContext* context = drawable(dc);
    if (!context) return CLR_INVALID;
    context->painter->setPen(qcolor(color));
    context->painter->drawPoint(x, y);
    return color;
}

// Reads the section's bits if the DC can offer them, else the surface. A DC without a surface, or
// a point outside it, gives CLR_INVALID. Nothing is drawn, so drawable is not called.
extern "C" COLORREF GetPixel(HDC dc, int x, int y) {
    if (const DeviceContext* known = findDC(dc)) {
        const QPoint device = devicePoint(*known, x, y);
        x = device.x();
        y = device.y();
    }
    if (COLORREF colour = 0; findDC(dc) && dibGetPixel(*findDC(dc), x, y, colour)) return colour;
    const DeviceContext* context = findDC(dc);
    if (!context || !context->surface || !context->surface->valid(x, y)) return CLR_INVALID;
    const QRgb pixel = context->surface->pixel(x, y);
    return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

extern "C" int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext* context = drawable(dc);
    if (!context) return 0;
    // IntersectClip narrows the clip that is already there, so the region set by BeginPaint still
    // holds.
    context->painter->setClipRect(rectOf(left, top, right, bottom), Qt::IntersectClip);
    return 2;  // SIMPLEREGION
}

extern "C" BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
    DeviceContext* context = drawable(dc);
    if (!context) return FALSE;
    preparePen(*context);
    prepareBrush(*context);
    // GDI passes the full width and height of the corner ellipse, while Qt takes its radii: 20
    // becomes 10.
    context->painter->drawRoundedRect(outlineRect(*context, left, top, right, bottom), width / 2.0, height / 2.0);
    context->painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

// Span by span, so that a whole picture costs each pixel a few visits.
extern "C" BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type) {
    DeviceContext* context = drawable(dc);
    QColor fill;
    // The fill has to read pixels back, so a DC without a surface is refused, as are a start point
    // outside the picture and a brush without a colour.
    if (!context || !context->surface || !context->surface->valid(x, y) || !brushColor(context->brush, fill)) return FALSE;
    QImage& image = *context->surface;
    // Here and in pixelAt the top byte is forced to FF, so that the comparison sees the colour
    // alone.
    const QRgb key = qcolor(color).rgb() | 0xFF000000u;
    auto pixelAt = [&](int px, int py) { return reinterpret_cast<const QRgb*>(image.constScanLine(py))[px] | 0xFF000000u; };
    const bool surface = type == FLOODFILLSURFACE;
    // With FLOODFILLSURFACE the area is the connected pixels equal to color; otherwise color is
    // the border and the area is what lies within it. A start point that does not belong to the
    // area fails: on a white pixel, color white works for the first kind and is refused for the
    // second.
    if ((pixelAt(x, y) == key) != surface) return FALSE;
    const int w = image.width(), h = image.height();
    // One mark per pixel, set when a span takes it. A marked pixel no longer counts as inside,
    // which is what brings the search to an end.
    std::vector<uint8_t> done(static_cast<std::size_t>(w) * h, 0);
    auto inside = [&](int px, int py) {
        return !done[static_cast<std::size_t>(py) * w + px] && ((pixelAt(px, py) == key) == surface);
    };
    // Filled pixels are collected first and painted at the end, so the test
    // always sees the picture as it was.
    std::vector<QPoint> stack{QPoint(x, y)};
    std::vector<QRect> spans;
    while (!stack.empty()) {
        const QPoint seed = stack.back();
        stack.pop_back();
        // A seed can have been covered by another span after it was pushed.
        if (!inside(seed.x(), seed.y())) continue;
        int from = seed.x(), to = seed.x();
        while (from > 0 && inside(from - 1, seed.y())) --from;
        while (to < w - 1 && inside(to + 1, seed.y())) ++to;
        for (int px = from; px <= to; ++px) done[static_cast<std::size_t>(seed.y()) * w + px] = 1;
        spans.emplace_back(from, seed.y(), to - from + 1, 1);
        for (const int ny : {seed.y() - 1, seed.y() + 1}) {
            if (ny < 0 || ny >= h) continue;
            // One seed for each run in the neighbouring row is enough, as the run is widened when
            // its seed is popped. If pixels 3, 4 and 7 are inside, 3 and 7 are pushed.
            for (int px = from; px <= to; ++px)
                if (inside(px, ny) && (px == from || !inside(px - 1, ny))) stack.emplace_back(px, ny);
        }
    }
    QPainter& painter = *context->painter;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& span : spans) painter.fillRect(span, fill);
    painter.restore();
    return TRUE;
}

// Puts the rows into a temporary bitmap in a memory DC and lets StretchBlt do the transfer, so
// raster operations and stretch modes work as they do there. Returns sh on success and 0 on
// failure.
extern "C" int StretchDIBits(HDC dc, int x, int y, int width, int height, int sx, int sy, int sw, int sh,
                             const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    if (!info || !bits || usage != DIB_RGB_COLORS) return 0;
    const HBITMAP picture = CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, bits, info, usage);
    if (!picture) return 0;
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(picture));
    // DIB rows count from the bottom: the source rectangle's y is measured
    // from the picture's last row.
    const int rows = std::abs(info->bmiHeader.biHeight);
    // In a picture 100 rows high, sy 10 and sh 20 mean rows 10 to 29 from the bottom, which start
    // at row 70 from the top. Top-down rows need no turning.
    const int top = info->bmiHeader.biHeight > 0 ? rows - sy - sh : sy;
    const BOOL drawn = StretchBlt(dc, x, y, width, height, memory, sx, top, sw, sh, rop);
    // The bitmap leaves the DC here or at the latest in DeleteDC, so DeleteObject comes last.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(reinterpret_cast<HGDIOBJ>(picture));
    return drawn ? sh : 0;
}

namespace {

// Bytes between a DIB header and its rows: masks and colour table.
std::size_t colourTableBytes(const BITMAPINFOHEADER& header) {
    // Three DWORD masks follow a plain BITMAPINFOHEADER. Longer headers carry the masks inside, so
    // nothing is added for them.
    const std::size_t masks = header.biCompression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER) ? 12 : 0;
    std::size_t colours = 0;
    if (header.biBitCount <= 8) {
        const std::size_t full = std::size_t{1} << header.biBitCount;
        colours = header.biClrUsed && header.biClrUsed < full ? header.biClrUsed : full;
    }
    // An 8-bit picture with biClrUsed 0 has 256 entries of 4 bytes, which makes 1024; a 16-bit one
    // with masks has 12.
    return masks + colours * sizeof(RGBQUAD);
}

}  // namespace

extern "C" int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sx, int sy, UINT startScan,
                                 UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
    if (!info || !bits || lines == 0 || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    const LONG rows = info->bmiHeader.biHeight;
    // Top-down pictures are refused. startScan is tested first, so the subtraction cannot wrap,
    // and the band must lie inside the picture: with 100 rows and startScan 80, lines may be 20 at
    // most.
    if (rows <= 0 || startScan >= static_cast<UINT>(rows) || lines > static_cast<UINT>(rows) - startScan) return 0;
    // Larger values would not fit the int casts below.
    if (width > 0x7FFFFFFF || height > 0x7FFFFFFF) return 0;
    // The band given is a DIB of its own; the source rectangle, counted from
    // the whole picture's bottom, moves down by the rows below the band.
    const std::size_t header = info->bmiHeader.biSize;
    const std::size_t table = colourTableBytes(info->bmiHeader);
    std::vector<BYTE> band(header + table);
    // The caller's header is const and describes the whole picture, so a copy takes the band's
    // height. info must be readable for the header and for the masks and table behind it.
    std::memcpy(band.data(), info, band.size());
    auto* bandInfo = reinterpret_cast<BITMAPINFO*>(band.data());
    bandInfo->bmiHeader.biHeight = static_cast<LONG>(lines);
    // The old value was for the whole picture; 0 is allowed for uncompressed rows.
    bandInfo->bmiHeader.biSizeImage = 0;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // With startScan 20 and sy 25 the source starts at row 5 of the band.
    return StretchDIBits(dc, x, y, w, h, sx, sy - static_cast<int>(startScan), w, h, bits, bandInfo, usage, SRCCOPY) ? static_cast<int>(lines) : 0;
}

extern "C" BOOL BeginPath(HDC dc) {
    const DeviceContext* context = findDC(dc);
    if (!context) return FALSE;
    DcPath& path = dcPaths()[dc];
    // The path starts at the current position, so a LineTo without a MoveToEx before it has its
    // start point. An earlier path of the DC, finished or not, is replaced.
    path = DcPath{context, true, QPainterPath(context->position)};
    return TRUE;
}

// The path stays in the table for StrokePath. A second call fails, as the path is no longer open.
extern "C" BOOL EndPath(HDC dc) {
    DcPath* path = pathOf(dc, findDC(dc));
    if (!path || !path->open) return FALSE;
    path->open = false;
    return TRUE;
}

// Succeeds for a known DC whether or not it has a path.
extern "C" BOOL AbortPath(HDC dc) {
    const DeviceContext* context = findDC(dc);
    if (!context) return FALSE;
    if (pathOf(dc, context)) dcPaths().erase(dc);
    return TRUE;
}

// The figure as GDI strokes it: whole segments, both ends included, the
// pen's caps at the ends.
extern "C" BOOL StrokePath(HDC dc) {
    DeviceContext* context = drawable(dc);
    DcPath* path = context ? pathOf(dc, context) : nullptr;
    if (!path || path->open) return FALSE;
    // Copied out first, since erasing the entry destroys what path points to. The path is used up
    // even when a null pen then draws nothing.
    const QPainterPath figure = path->path;
    dcPaths().erase(dc);
    if (!preparePen(*context)) return TRUE;
    context->painter->save();
    // drawPath fills as well as strokes, so the brush has to go for this call.
    context->painter->setBrush(Qt::NoBrush);
    context->painter->drawPath(figure);
    context->painter->restore();
    // The restore brings back the state saved after preparePen, raster mode included, so the mode
    // is reset after it and not before.
    context->painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}
