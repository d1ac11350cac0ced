// ScrollWindow: the window's picture moves by the scroll amount and the band
// it uncovers is invalidated, so that only that band is painted again.
#include <QPainter>
#include <QWidget>

#include "gui_thread.h"
#include "window_scrollbars.h"
#include "window_surface.h"
#include "win32ui/application.h"

extern "C" BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* rect, const RECT* clip) {
    return win32::ui::onGuiThread([&]() -> BOOL {
        QWidget* widget = win32::widgetOfWindow(window);
        if (!widget) return FALSE;
        auto qrect = [](const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); };
        // Without a rectangle the client area scrolls: not the window's own scroll bars.
        const win32::ui::Window* object = win32::ui::findWindow(window);
        QRect area = rect ? qrect(*rect) : QRect(QPoint(0, 0), object ? win32::ui::clientSizeOf(*object) : widget->size());
        if (clip) area &= qrect(*clip);
        win32::ui::WindowSurface* surface = win32::ui::surfaceOfWindow(window);
        if (!surface || !surface->image() || surface->busy()) {
            // A window that Qt draws (or one being drawn on) is painted again whole.
            InvalidateRect(window, rect, TRUE);
            return TRUE;
        }
        QImage& image = *surface->image();
        area &= image.rect();
        if (area.isEmpty()) return TRUE;
        const QImage before = image.copy(area);
        {
            QPainter painter(&image);
            painter.setClipRect(area);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(area.topLeft() + QPoint(dx, dy), before);
        }
        const QRegion uncovered = QRegion(area) - QRegion(area.translated(dx, dy));
        for (const QRect& band : uncovered) {
            const RECT invalid{band.left(), band.top(), band.left() + band.width(), band.top() + band.height()};
            InvalidateRect(window, &invalid, TRUE);
        }
        widget->update(area);
        return TRUE;
    });
}
