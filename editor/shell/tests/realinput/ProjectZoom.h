// The page of the started editor as the screen shows it, for the tests that
// zoom it from the tool bar.
#pragma once

#include <QImage>
#include <QRect>
#include <filesystem>
#include <string>

#include "PavimoSession.h"
#include "testsupport/RealInput.h"

namespace pavimoinput {

// The primary tool bar's Zoom Out button, in screen coordinates on a 1280
// by 1024 screen.
constexpr int kZoomOutX = 480, kZoomOutY = 50;

// Where the screenshot shows the page; empty when it shows none.
inline QRect shownPage(const std::filesystem::path& shot) {
    return shownPage(QImage(QString::fromStdString(shot.string())));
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
