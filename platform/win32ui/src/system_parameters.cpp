/*
 * Answers the work-area query from Qt's primary screen; other actions fail.
 */
#include <QGuiApplication>
#include <QScreen>

#include "win32ui/application.h"
#include "win32ui/geometry.h"
#include "win32ui/sysparams.h"

extern "C" BOOL SystemParametersInfo(UINT action, UINT, PVOID value, UINT) {
    if (action != SPI_GETWORKAREA || !value) return FALSE;
    win32::ensureGuiApplication();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return FALSE;
    // QRect::right() is left + width - 1, so RECT's exclusive edge is computed: 0 + 1920 gives
    // 1920, not 1919.
    const QRect area = screen->availableGeometry();
    *static_cast<RECT*>(value) = RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    return TRUE;
}
