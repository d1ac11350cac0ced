/*
 * Keeps the picture of a self-painted window and fills it through WM_PAINT. Invalid areas gather
 * in the surface; a Qt paint event, or bringSurfaceUpToDate before one comes, takes them, erases
 * them and sends WM_PAINT, and the picture is then shown. imageFor must run first, since it makes
 * the image the other steps draw on. Drawing over children takes a second path: snapshotChildAreas
 * before the drawing and applyChildAreaChanges after it, with the difference collected in the XOR
 * mask that ChildOverlay paints. Invalidating an area clears that part of the mask.
 */
#include "window_surface.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "native_event.h"
#include "win32ui/application.h"
#include "window_object.h"

namespace win32::ui {

// Lies over all children of its window and applies the XOR mask of drawings
// made over them; takes no input and no focus.
class ChildOverlay : public QWidget {
public:
    // Holds the surface's childMask_ by reference, so a mask replaced or redrawn later is painted
    // without telling the overlay. It must therefore not outlive the surface, whose destructor
    // deletes it; the QPointer there turns null if the owner widget, its Qt parent, is destroyed
    // first.
    ChildOverlay(QWidget& owner, const QImage& mask) : QWidget(&owner), mask_(mask) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.drawImage(event->rect().topLeft(), mask_, event->rect());
    }

private:
    const QImage& mask_;
};

WindowSurface::WindowSurface() = default;

WindowSurface::~WindowSurface() { delete overlay_.data(); }

const std::shared_ptr<QImage>& WindowSurface::imageFor(QSize size) {
    // A QImage without width or height is null and cannot be painted on, so an empty widget gets a
    // 1 x 1 picture.
    size = size.expandedTo(QSize(1, 1));
    if (image_ && size == size_) return image_;
    size_ = size;
    image_ = std::make_shared<QImage>(size, QImage::Format_RGB32);
    image_->fill(Qt::white);
    invalidateAll();
    return image_;
}

void WindowSurface::invalidate(const QRegion& region) {
    invalid_ += region & QRect(QPoint(0, 0), size_);
    clearChildMask(region);
}

void WindowSurface::invalidateAll() {
    invalid_ = QRect(QPoint(0, 0), size_);
    childMask_ = QImage();
    if (overlay_) overlay_->hide();
}

QRegion WindowSurface::takeInvalid() {
    return std::exchange(invalid_, QRegion());
}

QImage* WindowSurface::childMask(QWidget& owner) {
    if (childMask_.size() != size_) {
        childMask_ = QImage(size_, QImage::Format_RGB32);
        childMask_.fill(0);
    }
    if (!overlay_) overlay_ = new ChildOverlay(owner, childMask_);
    return &childMask_;
}

void WindowSurface::clearChildMask(const QRegion& region) {
    if (childMask_.isNull()) return;
    QPainter painter(&childMask_);
    painter.setClipRegion(region);
    painter.fillRect(childMask_.rect(), QColor(0, 0, 0));
    painter.end();
    if (overlay_) overlay_->update(region);
}

void WindowSurface::showChildMask(QWidget& owner) {
    if (!overlay_) return;
    overlay_->setGeometry(QRect(QPoint(0, 0), owner.size()));
    overlay_->raise();
    overlay_->show();
    overlay_->update();
}

namespace {

QWidget* widgetPaintingItself(HWND window, WindowSurface*& surface) {
    surface = surfaceOfWindow(window);
    return surface ? win32::widgetOfWindow(window) : nullptr;
}

void redrawInvalid(QWidget& widget, HWND window, WindowSurface& surface, QPaintEvent* event) {
    // Empties the region before the painting starts, so an area invalidated during WM_PAINT is
    // kept for the next round instead of being lost.
    const QRegion region = surface.takeInvalid();
    eraseSurfaceArea(widget, surface, region);
    surface.setPaintRegion(region);
    routeThroughProcedure(window, WM_PAINT, 0, 0, event);
    surface.setPaintRegion(QRegion());
}

}  // namespace

void eraseSurfaceArea(QWidget& widget, WindowSurface& surface, const QRegion& region) {
    QImage& image = *surface.image();
    QPainter painter(&image);
    painter.setClipRegion(region);
    painter.fillRect(image.rect(), widget.palette().brush(widget.backgroundRole()));
}

WindowSurface* surfaceOfWindow(HWND window) {
    auto* owner = dynamic_cast<SurfaceOwner*>(win32::widgetOfWindow(window));
    return owner ? owner->windowSurface() : nullptr;
}

bool windowPaintsItself(HWND window) {
    const Window* found = peekWindow(window);
    return found && (found->kind == Kind::Generic || found->kind == Kind::Dialog);
}

void paintWidgetFromSurface(QWidget& widget, HWND window, WindowSurface& surface, QPaintEvent* event) {
    // A copy of the pointer, not a reference: if WM_PAINT resizes the window and the surface makes
    // a new image, the old one stays alive for the drawing below.
    const std::shared_ptr<QImage> image = surface.imageFor(widget.size());
    // While a DC draws on the image, no second painter may start on it; the invalid area stays
    // marked and waits.
    if (surface.hasInvalid() && !surface.busy()) redrawInvalid(widget, window, surface, event);
    QPainter screen(&widget);
    screen.drawImage(event->rect().topLeft(), *image, event->rect());
}

void bringSurfaceUpToDate(HWND window) {
    WindowSurface* surface = nullptr;
    QWidget* widget = widgetPaintingItself(window, surface);
    if (!widget || !widget->isVisible() || isPainting(window)) return;
    surface->imageFor(widget->size());
    if (!surface->hasInvalid() || surface->busy()) return;
    QPaintEvent event(QRect(QPoint(0, 0), widget->size()));
    redrawInvalid(*widget, window, *surface, &event);
    // WM_PAINT may have destroyed the window, so the widget is looked up again before it is
    // touched.
    if (QWidget* still = win32::widgetOfWindow(window)) still->update();
}

void invalidateWindowSurface(HWND window, const RECT* rect) {
    WindowSurface* surface = surfaceOfWindow(window);
    if (!surface) return;
    if (rect) surface->invalidate(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    else surface->invalidate(QRect(QPoint(0, 0), QSize(1 << 20, 1 << 20)));
}

ChildAreaSnapshot snapshotChildAreas(HWND window, const QImage& image) {
    ChildAreaSnapshot snapshot;
    const Window* parent = peekWindow(window);
    if (!parent || (parent->style & WS_CLIPCHILDREN)) return snapshot;
    for (HWND child : parent->children) {
        const Window* found = peekWindow(child);
        if (found && found->isChild() && found->widget && found->widget->isVisibleTo(parent->widget))
            snapshot.area += found->widget->geometry();
    }
    snapshot.area &= image.rect();
    if (!snapshot.area.isEmpty()) snapshot.before = image.copy(snapshot.area.boundingRect());
    return snapshot;
}

void applyChildAreaChanges(HWND window, const ChildAreaSnapshot& snapshot, const QImage& image) {
    WindowSurface* surface = nullptr;
    QWidget* widget = widgetPaintingItself(window, surface);
    // A picture replaced by a resize since the snapshot no longer matches it, so nothing is
    // compared then.
    if (!widget || snapshot.area.isEmpty() || surface->image().get() != &image) return;
    const QPoint origin = snapshot.area.boundingRect().topLeft();
    QImage* mask = nullptr;
    for (const QRect& rect : snapshot.area) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const auto* after = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            // The saved copy starts at the bounding rectangle's corner: with origin (10, 10),
            // picture row 15 is row 5 there.
            const auto* before = reinterpret_cast<const QRgb*>(snapshot.before.constScanLine(y - origin.y()));
            for (int x = rect.left(); x <= rect.right(); ++x) {
                // Example: 0x112233 inverted to 0xEEDDCC gives the change 0xFFFFFF; inverting it
                // back gives 0xFFFFFF again, and the mask returns to 0. The top byte, which RGB32
                // does not use for colour, is left out.
                const QRgb change = (after[x] ^ before[x - origin.x()]) & 0xFFFFFF;
                if (!change) continue;
                if (!mask) mask = surface->childMask(*widget);
                reinterpret_cast<QRgb*>(mask->scanLine(y))[x] ^= change;
            }
        }
    }
    if (mask) surface->showChildMask(*widget);
}

}  // namespace win32::ui
