// Device contexts: painting a window (through WM_PAINT, or outside it through
// GetDC on the picture of a window that paints itself), memory DCs with a
// selected bitmap, and the drawing attributes.
#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <map>
#include <mutex>

#include "device_context.h"
#include "dib_section.h"
#include "native_event.h"
#include "system_procedures.h"
#include "win32ui/application.h"

namespace win32::ui {
namespace {

// Hands out HDC handles for DeviceContext records kept in one mutex-guarded table, and lets
// callers look them up, change their attributes and give them back. GetDC and BeginPaint try the
// window's own picture first, then the widget Qt is painting, and end with a throwaway image.
// Memory DCs start without a painter and get their surface when a bitmap is selected. ReleaseDC
// ends the painter, shows what was drawn outside a paint event, then drops the record, while
// DeleteDC first detaches the bitmap. Pointers from findDC last until their handle is removed.
struct DCTable {
    std::mutex mutex;
    std::map<ULONG_PTR, std::unique_ptr<DeviceContext>> contexts;
    ULONG_PTR next = 0x400000;
};

// The table is allocated once and never destroyed, so a DC released while static objects are being
// torn down still finds it.
DCTable& contexts() {
    static auto* table = new DCTable;
    return *table;
}

// Takes ownership of the context, fills in the stock font, pen and brush where the caller set
// none, and files it under a new handle. The counter goes up by four before use, so the first
// handle is 0x400004 and the next 0x400008.
HDC addDC(std::unique_ptr<DeviceContext> context) {
    if (!context->font) context->font = reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (!context->pen) context->pen = reinterpret_cast<HPEN>(GetStockObject(BLACK_PEN));
    if (!context->brush) context->brush = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    if (context->painter) context->painter->setRenderHint(QPainter::Antialiasing, false);
    DCTable& t = contexts();
    std::lock_guard lock(t.mutex);
    const ULONG_PTR handle = (t.next += 4);
    t.contexts.emplace(handle, std::move(context));
    return reinterpret_cast<HDC>(handle);
}

void removeDC(HDC dc) {
    // Declared before the lock so that it is destroyed after it: the context, with its painter and
    // perhaps the last reference to its image, is torn down once the mutex is free.
    std::unique_ptr<DeviceContext> removed;
    DCTable& t = contexts();
    std::lock_guard lock(t.mutex);
    const auto found = t.contexts.find(reinterpret_cast<ULONG_PTR>(dc));
    if (found == t.contexts.end()) return;
    removed = std::move(found->second);
    t.contexts.erase(found);
}

// A DC on a scratch image the size of the window, whose drawing is not kept:
// for measuring text, for the screen, for a control that Qt draws itself and
// for a window whose picture another DC holds.
HDC scratchDC(HWND window) {
    auto context = std::make_unique<DeviceContext>();
    context->window = window;
    QSize size(1, 1);
    // Without a widget the image stays 1 x 1, and a zero width or height is raised to one pixel,
    // because a QPainter cannot open on an empty image.
    if (QWidget* widget = win32::widgetOfWindow(window)) size = widget->size().expandedTo(QSize(1, 1));
    context->surface = std::make_shared<QImage>(size, QImage::Format_RGB32);
    context->surface->fill(Qt::white);
    context->ownPainter = std::make_unique<QPainter>(context->surface.get());
    context->painter = context->ownPainter.get();
    return addDC(std::move(context));
}

// Takes painter, surface and bitmap away from a context. A context without a bitmap may come here
// too, since selectBitmap calls this before the first selection.
void detachBitmap(DeviceContext& context) {
    // The painter ends before the surface goes, since a QPainter must not outlive the image it is
    // open on.
    if (context.ownPainter) context.ownPainter->end();
    context.ownPainter.reset();
    context.painter = nullptr;
    context.surface.reset();
    if (GdiObject* bitmap = findGdiObject(reinterpret_cast<HGDIOBJ>(context.bitmap), OBJ_BITMAP)) {
        dibDeselected(*bitmap);
        // Clearing the mark lets another DC select the bitmap, which selectBitmap refuses while it
        // is set.
        bitmap->selectedInto = nullptr;
    }
    context.bitmap = nullptr;
}

// Only a memory DC takes a bitmap, and a bitmap sits in one DC at a time; otherwise the result is
// null and nothing changes. Selecting the bitmap that is already in this DC is allowed: it is
// detached, attached again and returned as the previous one.
HGDIOBJ selectBitmap(HDC dc, DeviceContext& context, HGDIOBJ handle, GdiObject& bitmap) {
    if (!context.memory || (bitmap.selectedInto && bitmap.selectedInto != dc)) return nullptr;
    const HGDIOBJ previous = reinterpret_cast<HGDIOBJ>(context.bitmap);
    detachBitmap(context);
    context.bitmap = reinterpret_cast<HBITMAP>(handle);
    bitmap.selectedInto = dc;
    dibSelected(bitmap);
    // Shares the bitmap's image instead of copying it, so drawing through the DC changes the
    // bitmap itself.
    context.surface = bitmap.image;
    // A DIB section gets its painter when drawing starts: painting it pixel
    // by pixel selects it into a new DC for every pixel.
    if (bitmap.dib) return previous;
    context.ownPainter = std::make_unique<QPainter>(bitmap.image.get());
    context.painter = context.ownPainter.get();
    context.painter->setRenderHint(QPainter::Antialiasing, false);
    // The new painter starts with an identity transform, so the flag is cleared before
    // applyMapping puts the DC's mapping on it.
    context.mappingApplied = false;
    applyMapping(context);
    return previous;
}

// Builds the context without filing it, so callers can still set the clip, the font or the child
// areas before addDC takes it. The shared pointer keeps the image alive as long as the DC holds
// it.
std::unique_ptr<DeviceContext> surfaceContext(HWND window, const std::shared_ptr<QImage>& image) {
    auto context = std::make_unique<DeviceContext>();
    context->window = window;
    context->surface = image;
    context->ownPainter = std::make_unique<QPainter>(image.get());
    context->painter = context->ownPainter.get();
    return context;
}

// GetDC on a window that paints itself draws on its picture, brought up to
// date first, so the drawing stays until the area is painted again.
HDC surfaceDC(HWND window) {
    if (!window || !isGuiThread()) return nullptr;
    bringSurfaceUpToDate(window);
    WindowSurface* surface = surfaceOfWindow(window);
    QWidget* widget = win32::widgetOfWindow(window);
    if (!surface || !widget || surface->busy()) return nullptr;
    const std::shared_ptr<QImage> image = surface->imageFor(widget->size());
    auto context = surfaceContext(window, image);
    context->presentOnRelease = true;
    // Taken before the caller draws; presentDrawing hands it back together with the finished
    // image.
    context->childAreas = snapshotChildAreas(window, *image);
    return addDC(std::move(context));
}

// BeginPaint of a window that paints itself: inside its paint event the DC
// draws the area being painted; outside it (a WM_PAINT sent by hand) it takes
// the invalid area, as BeginPaint validates the update region. Null when there
// is nothing to paint or the picture is in use.
HDC surfacePaintDC(HWND window, WindowSurface& surface, PAINTSTRUCT& paint) {
    QWidget* widget = win32::widgetOfWindow(window);
    if (!widget || surface.busy()) return nullptr;
    // An empty paint region is how a call outside the paint event is recognised.
    QRegion region = surface.paintRegion();
    const bool outsidePaintEvent = region.isEmpty();
    if (outsidePaintEvent) {
        surface.imageFor(widget->size());
        if (!surface.hasInvalid()) return nullptr;
        region = surface.takeInvalid();
        eraseSurfaceArea(*widget, surface, region);
    }
    auto context = surfaceContext(window, surface.image());
    context->painter->setClipRegion(region);
    context->presentOnRelease = outsidePaintEvent;
    if (const Window* w = peekWindow(window); w && w->font) context->font = w->font;
    const QRect r = region.boundingRect();
    // QRect's right() and bottom() name the last pixel inside, while a RECT ends one past it. A
    // region of 30 x 40 at (10, 20) has right() 39 and bottom() 59 and gives {10, 20, 40, 60}.
    paint.rcPaint = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    return addDC(std::move(context));
}

// BeginPaint of a control that Qt draws: the DC paints the widget itself.
HDC widgetPaintDC(HWND window, const Window& object, QWidget& widget) {
    auto context = std::make_unique<DeviceContext>();
    context->window = window;
    QWidget* surface = &widget;
    // A scroll area shows its contents in its viewport, so the painter opens on that widget.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&widget)) surface = area->viewport();
    context->ownPainter = std::make_unique<QPainter>(surface);
    context->painter = context->ownPainter.get();
    context->font = object.font;
    return addDC(std::move(context));
}

// GetDC of a control that Qt draws, while the control handles WM_PAINT (after
// its own painting, say): the DC draws over the picture, in the control's
// client coordinates, which include a scroll area's header.
HDC paintingControlDC(HWND window) {
    Window* object = findWindow(window);
    // Qt lets a painter open on a widget during its paint event, so without a pending one the
    // answer is null and GetDC goes on to a scratch DC.
    if (!object || !object->widget || surfaceOfWindow(window) || !pendingPaintEvent(window)) return nullptr;
    QWidget* surface = object->widget;
    QPoint offset;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(surface)) {
        surface = area->viewport();
        offset = surface->geometry().topLeft();
    }
    auto context = std::make_unique<DeviceContext>();
    context->window = window;
    context->ownPainter = std::make_unique<QPainter>(surface);
    // Client coordinates count from the control's corner, the painter's from the viewport's. With
    // a header 20 pixels high the viewport starts at (0, 20), and client point (5, 25) lands on
    // its pixel (5, 5).
    context->ownPainter->translate(-offset);
    context->painter = context->ownPainter.get();
    context->font = object->font;
    return addDC(std::move(context));
}

// Shows what a DC drew on a window's picture outside its paint event.
void presentDrawing(DeviceContext& context) {
    if (context.surface) applyChildAreaChanges(context.window, context.childAreas, *context.surface);
    if (QWidget* widget = win32::widgetOfWindow(context.window)) widget->update();
}

}  // namespace

// The mutex guards the lookup, not the use. The pointer is borrowed and dies with removeDC, so
// callers must not keep it past the release of the handle. Null for an unknown handle.
DeviceContext* findDC(HDC handle) {
    DCTable& t = contexts();
    std::lock_guard lock(t.mutex);
    const auto found = t.contexts.find(reinterpret_cast<ULONG_PTR>(handle));
    return found == t.contexts.end() ? nullptr : found->second.get();
}

// Wraps a painter that belongs to the caller. ownPainter stays empty, which tells ReleaseDC not to
// end the painter.
HDC createPainterDC(QPainter* painter, HWND window) {
    auto context = std::make_unique<DeviceContext>();
    context->window = window;
    context->painter = painter;
    if (const Window* w = peekWindow(window); w && w->font) context->font = w->font;
    return addDC(std::move(context));
}

void releasePainterDC(HDC dc) {
    // The painter is its owner's again: without the DC's mapping.
    if (DeviceContext* context = findDC(dc); context && context->mappingApplied && context->painter)
        context->painter->setWorldTransform(QTransform());
    removeDC(dc);
}

}  // namespace win32::ui

using namespace win32::ui;

// For a known window this falls back to a scratch DC when there is nothing to paint on. paint is
// cleared first: a window with a picture but no area to paint keeps an empty rcPaint, while a
// control gets its event's rectangle or, outside a paint event, its whole area.
extern "C" HDC BeginPaint(HWND handle, LPPAINTSTRUCT paint) {
    Window* window = findWindow(handle);
    if (!window || !paint) return nullptr;
    *paint = PAINTSTRUCT{};
    HDC dc = nullptr;
    QWidget* widget = window->widget;
    auto* paintEvent = static_cast<QPaintEvent*>(pendingPaintEvent(handle));
    if (WindowSurface* surface = surfaceOfWindow(handle)) {
        dc = surfacePaintDC(handle, *surface, *paint);
    } else if (paintEvent && widget) {
        dc = widgetPaintDC(handle, *window, *widget);
        const QRect r = paintEvent->rect();
        paint->rcPaint = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    }
    if (!dc) {
        dc = scratchDC(handle);
        if (widget && !surfaceOfWindow(handle)) paint->rcPaint = RECT{0, 0, widget->width(), widget->height()};
    }
    paint->hdc = dc;
    paint->fErase = FALSE;
    return dc;
}

extern "C" BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (!paint) return FALSE;
    // ReleaseDC ignores the window, and its result is dropped, so a handle that is already gone
    // still gives TRUE.
    ReleaseDC(nullptr, paint->hdc);
    return TRUE;
}

// Each helper returns null when its case does not apply, so the order ranks them: a drawing that
// lasts, one on the control being painted, and one that is thrown away. A handle that is not null
// must name a known window.
extern "C" HDC GetDC(HWND handle) {
    if (handle && !findWindow(handle)) return nullptr;
    if (HDC dc = surfaceDC(handle)) return dc;
    if (HDC dc = paintingControlDC(handle)) return dc;
    return scratchDC(handle);
}

extern "C" HDC GetWindowDC(HWND handle) { return GetDC(handle); }

extern "C" int ReleaseDC(HWND, HDC dc) {
    DeviceContext* context = findDC(dc);
    // A memory DC is refused here and stays valid; DeleteDC is the call for it.
    if (!context || context->memory) return 0;
    // A painter the DC borrowed goes back without the DC's mapping.
    if (!context->ownPainter && context->mappingApplied && context->painter)
        context->painter->setWorldTransform(QTransform());
    // Ended before presentDrawing works on the same image, so this painter is no longer open on
    // it.
    if (context->ownPainter) context->ownPainter->end();
    if (context->presentOnRelease) presentDrawing(*context);
    removeDC(dc);
    return 1;
}

// The argument is ignored. The DC has no painter or surface until SelectObject puts a bitmap into
// it.
extern "C" HDC CreateCompatibleDC(HDC) {
    auto context = std::make_unique<DeviceContext>();
    context->memory = true;
    return addDC(std::move(context));
}

extern "C" BOOL DeleteDC(HDC dc) {
    DeviceContext* context = findDC(dc);
    if (!context) return FALSE;
    // Without this the bitmap's selectedInto would go on naming a handle that no longer exists,
    // and no other DC could select it.
    detachBitmap(*context);
    removeDC(dc);
    return TRUE;
}

extern "C" int SaveDC(HDC dc) {
    DeviceContext* c = findDC(dc);
    if (!c) return 0;
    // A DIB section's painter is made late. It must exist before the save, or RestoreDC would call
    // restore() on a painter that never had the matching save().
    ensureDibPainter(*c);
    c->saved.push_back({c->pen, c->brush, c->font, c->textColor, c->backColor, c->backMode, c->rop2, c->textAlign, c->position,
                        c->mapping});
    if (c->painter) c->painter->save();
    return static_cast<int>(c->saved.size());
}

extern "C" BOOL RestoreDC(HDC dc, int level) {
    DeviceContext* c = findDC(dc);
    if (!c || c->saved.empty()) return FALSE;
    const int count = static_cast<int>(c->saved.size());
    // Negative levels count back from the newest: with three saved states -1 gives 3 and -2 gives
    // 2. A positive level is taken as it is, and 0 is refused.
    const int target = level < 0 ? count + level + 1 : level;
    if (target < 1 || target > count) return FALSE;
    // States above the target are dropped with one painter restore each, so the two stacks stay in
    // step.
    while (static_cast<int>(c->saved.size()) > target) {
        c->saved.pop_back();
        if (c->painter) c->painter->restore();
    }
    const auto s = c->saved.back();
    c->saved.pop_back();
    if (c->painter) c->painter->restore();
    c->pen = s.pen;
    c->brush = s.brush;
    c->font = s.font;
    c->textColor = s.textColor;
    c->backColor = s.backColor;
    c->backMode = s.backMode;
    c->rop2 = s.rop2;
    c->textAlign = s.textAlign;
    c->position = s.position;
    // The painter's restore brought its transform back; the mapping follows.
    c->mapping = s.mapping;
    c->mappingApplied = c->painter && isMapped(*c);
    return TRUE;
}

extern "C" int GetDeviceCaps(HDC dc, int index) {
    const DeviceContext* context = findDC(dc);
    // A null DC asks about the screen, while an unknown handle gets 0.
    if (!context && dc) return 0;
    if (context && context->printJob) return printerDeviceCaps(*context, index);
    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().size() : QSize(1024, 768);
    switch (index) {
    case HORZRES: return screen.width();
    case VERTRES: return screen.height();
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    // GDI's answer for a device with more than 256 colours.
    case NUMCOLORS: return -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case RASTERCAPS: return 0;
    default: return 0;
    }
}

// Pens, brushes and fonts are remembered by handle without touching the painter. A bitmap changes
// the surface and goes through selectBitmap. Null for an unknown object or another type.
extern "C" HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle) {
    DeviceContext* context = findDC(dc);
    GdiObject* object = findGdiObject(handle);
    if (!context || !object) return nullptr;
    HGDIOBJ previous = nullptr;
    switch (object->type) {
    case OBJ_PEN: previous = reinterpret_cast<HGDIOBJ>(context->pen); context->pen = reinterpret_cast<HPEN>(handle); break;
    case OBJ_BRUSH: previous = reinterpret_cast<HGDIOBJ>(context->brush); context->brush = reinterpret_cast<HBRUSH>(handle); break;
    case OBJ_FONT: previous = reinterpret_cast<HGDIOBJ>(context->font); context->font = reinterpret_cast<HFONT>(handle); break;
    case OBJ_BITMAP: previous = selectBitmap(dc, *context, handle, *object); break;
    default: break;
    }
    return previous;
}

extern "C" HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    const DeviceContext* context = findDC(dc);
    if (!context) return nullptr;
    switch (type) {
    case OBJ_PEN: return reinterpret_cast<HGDIOBJ>(context->pen);
    case OBJ_BRUSH: return reinterpret_cast<HGDIOBJ>(context->brush);
    case OBJ_FONT: return reinterpret_cast<HGDIOBJ>(context->font);
    case OBJ_BITMAP: return reinterpret_cast<HGDIOBJ>(context->bitmap);
    default: return nullptr;
    }
}

namespace {
// Puts a value into one field of the DC and returns the old one. The caller names the failure
// value because it varies: CLR_INVALID for colours, 0 for modes, and 0xFFFFFFFF for text
// alignment, where 0 is a valid setting.
template <class T>
T exchange(HDC dc, T DeviceContext::*field, T value, T failure) {
    DeviceContext* context = findDC(dc);
    if (!context) return failure;
    return std::exchange(context->*field, value);
}
}  // namespace

extern "C" COLORREF SetTextColor(HDC dc, COLORREF color) { return exchange(dc, &DeviceContext::textColor, color, CLR_INVALID); }
extern "C" COLORREF GetTextColor(HDC dc) { const auto* c = findDC(dc); return c ? c->textColor : CLR_INVALID; }
extern "C" COLORREF SetBkColor(HDC dc, COLORREF color) { return exchange(dc, &DeviceContext::backColor, color, CLR_INVALID); }
extern "C" COLORREF GetBkColor(HDC dc) { const auto* c = findDC(dc); return c ? c->backColor : CLR_INVALID; }
extern "C" int SetBkMode(HDC dc, int mode) {
    // Other modes leave the DC as it was. 0 is neither of the two, so it can stand for failure.
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return exchange(dc, &DeviceContext::backMode, mode, 0);
}
extern "C" int GetBkMode(HDC dc) { const auto* c = findDC(dc); return c ? c->backMode : 0; }
extern "C" int SetROP2(HDC dc, int mode) { return exchange(dc, &DeviceContext::rop2, mode, 0); }
extern "C" UINT SetTextAlign(HDC dc, UINT align) { return exchange(dc, &DeviceContext::textAlign, align, UINT(0xFFFFFFFF)); }
extern "C" int SetStretchBltMode(HDC dc, int mode) { return exchange(dc, &DeviceContext::stretchMode, mode, 0); }
