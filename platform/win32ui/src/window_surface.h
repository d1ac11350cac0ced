// The picture a self-painted window shows (a window of a registered class or a
// dialog's own background). WM_PAINT draws into it and the Qt paint event puts
// it on screen, so drawing through GetDC outside WM_PAINT stays on the window
// until the area is invalidated and painted again, as it does on Windows.
// XOR drawing (focus frames, rubber bands) works on it like on the screen:
// drawn twice, it leaves the pixels as they were.
//
// Only the areas invalidated through InvalidateRect, a resize or a show are
// painted again through WM_PAINT; any other Qt paint event (an update after a
// GetDC, an exposure, a grab) shows the picture as it is.
//
// The parent's picture lies under its children, which Qt draws on top, so a
// parent's drawing is hidden where a child covers it, as WS_CLIPCHILDREN has
// it. A parent without WS_CLIPCHILDREN draws over its children on Windows;
// for that, what a GetDC drawing changed over a child is kept as an XOR mask
// that a layer above the children applies (exact for XOR drawing; a copy over
// a child shows its change as an inversion).
#pragma once

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <memory>

#include "win32ui/window.h"

class QPaintEvent;
class QWidget;

namespace win32::ui {

class ChildOverlay;

class WindowSurface {
public:
    WindowSurface();
    ~WindowSurface();
    WindowSurface(const WindowSurface&) = delete;
    WindowSurface& operator=(const WindowSurface&) = delete;

    // The image, made (all of it invalid) when the size differs from the last one.
    const std::shared_ptr<QImage>& imageFor(QSize size);
    const std::shared_ptr<QImage>& image() const { return image_; }

    void invalidate(const QRegion& region);
    void invalidateAll();
    bool hasInvalid() const { return !invalid_.isEmpty(); }
    QRegion takeInvalid();

    // True while another painter draws on the image (a DC from GetDC or BeginPaint).
    bool busy() const { return image_ && image_->paintingActive(); }

    // The area a WM_PAINT under way may draw on; empty when none is.
    const QRegion& paintRegion() const { return paintRegion_; }
    void setPaintRegion(const QRegion& region) { paintRegion_ = region; }

    // The XOR mask over the children (see above); null until something was drawn over one.
    QImage* childMask(QWidget& owner);
    void clearChildMask(const QRegion& region);
    void showChildMask(QWidget& owner);

private:
    std::shared_ptr<QImage> image_;
    QSize size_;
    QRegion invalid_;
    QRegion paintRegion_;
    QImage childMask_;
    QPointer<ChildOverlay> overlay_;
};

// Implemented by the widgets of the layer; null for a widget that Qt draws itself.
class SurfaceOwner {
public:
    virtual ~SurfaceOwner() = default;
    virtual WindowSurface* windowSurface() = 0;
};

// The surface of a window that paints itself, null for a Qt-drawn control.
WindowSurface* surfaceOfWindow(HWND window);
bool windowPaintsItself(HWND window);

// Fills the area with the window's background (its class brush), as erasing
// does before WM_PAINT.
void eraseSurfaceArea(QWidget& widget, WindowSurface& surface, const QRegion& region);

// The paint event of a self-painted widget: the invalid areas are drawn through
// WM_PAINT, then the picture is shown.
void paintWidgetFromSurface(QWidget& widget, HWND window, WindowSurface& surface, QPaintEvent* event);

// Draws the invalid areas through WM_PAINT now, when the window is visible and
// nothing draws on its picture: a GetDC drawing is then made on an up-to-date
// picture, so a later paint does not undo half of an XOR pair.
void bringSurfaceUpToDate(HWND window);

// InvalidateRect's part: the area (all when null) is painted again next time.
void invalidateWindowSurface(HWND window, const RECT* rect);

// A GetDC drawing on a window with children and without WS_CLIPCHILDREN: what
// it changed over the children becomes part of the mask above them.
struct ChildAreaSnapshot {
    QRegion area;      // the children's rectangles, in the window's coordinates
    QImage before;     // the picture there before the drawing
};
ChildAreaSnapshot snapshotChildAreas(HWND window, const QImage& image);
void applyChildAreaChanges(HWND window, const ChildAreaSnapshot& snapshot, const QImage& image);

}  // namespace win32::ui
