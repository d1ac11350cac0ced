// The page of the started editor as the screen shows it, for the tests that
// zoom it from the tool bar.
#pragma once

#include <QImage>
#include <QRect>
#include <filesystem>
#include <string>

#include "testsupport/RealInput.h"

namespace pavimoinput {

// The primary tool bar's Zoom Out button, in screen coordinates on a 1280
// by 1024 screen.
constexpr int kZoomOutX = 480, kZoomOutY = 50;
// The page of the new project's panel in its screen colour, within the
// part of the window the page view takes.
constexpr QRgb kPageColour = 0xFFFFC8;
inline const QRect kViewArea(QPoint(262, 70), QPoint(1250, 960));

// Where the screenshot shows the page: the bounds of its colour; empty
// when there is none.
inline QRect shownPage(const std::filesystem::path& shot) {
    const QImage screen = QImage(QString::fromStdString(shot.string())).convertToFormat(QImage::Format_RGB32);
    QRect page;
    if (screen.isNull()) return page;
    for (int y = kViewArea.top(); y <= kViewArea.bottom(); ++y)
        for (int x = kViewArea.left(); x <= kViewArea.right(); ++x)
            if ((screen.pixel(x, y) & 0xFFFFFF) == kPageColour) page |= QRect(x, y, 1, 1);
    return page;
}

// The screen after the pointer was moved off the page and the program drew
// what it was given.
inline std::filesystem::path settledShot(realinput::Display& display, realinput::Window window, const std::string& name) {
    const realinput::Geometry client = display.geometry(window);
    display.moveTo(window, 5 - client.x, 980 - client.y);
    display.sync();
    return display.screenshot(name);
}

}  // namespace pavimoinput
