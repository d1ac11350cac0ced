// The shapes of the test metafiles (platform/imaging/tests/write_metafiles.py
// writes them: a red rectangle, a blue ellipse, a green triangle and a line
// of black text on a 200 x 150 canvas), drawn by Qt at any size as the
// reference a loaded metafile is compared with.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <array>
#include <string>

namespace testsupport {

// The folder the build writes the test metafiles into.
inline std::string metafileFolder() { return PAV_TEST_METAFILES; }

inline QImage drawMetafileShapes(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(size.width() / 200.0, size.height() / 150.0);
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRectF(10, 10, 80, 50), QColor(255, 0, 0));
    painter.setBrush(QColor(0, 0, 255));
    painter.drawEllipse(QRectF(110, 10, 80, 60));
    painter.setBrush(QColor(0, 128, 0));
    painter.drawPolygon(QPolygonF({QPointF(20, 80), QPointF(90, 80), QPointF(55, 140)}));
    return image;
}

// Which of the shapes' colours a pixel shows: 0 white, 1 red, 2 blue, 3
// green, 4 black (the text), by the nearest colour.
inline int shapeColour(QRgb pixel) {
    static constexpr std::array<std::array<int, 3>, 5> colours{{{255, 255, 255}, {255, 0, 0}, {0, 0, 255}, {0, 128, 0}, {0, 0, 0}}};
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < int(colours.size()); ++i) {
        const int r = qRed(pixel) - colours[i][0], g = qGreen(pixel) - colours[i][1], b = qBlue(pixel) - colours[i][2];
        const int distance = r * r + g * g + b * b;
        if (distance < bestDistance) best = i, bestDistance = distance;
    }
    return best;
}

// Of the pixels where either picture shows a filled shape (red, blue or
// green), the share where both show the same one; 0 for pictures of
// different sizes.
inline double filledAreaAgreement(const QImage& drawn, const QImage& reference) {
    if (drawn.size() != reference.size()) return 0;
    long filled = 0, agreeing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const int a = shapeColour(drawn.pixel(x, y)), b = shapeColour(reference.pixel(x, y));
            const bool shapeA = a >= 1 && a <= 3, shapeB = b >= 1 && b <= 3;
            if (!shapeA && !shapeB) continue;
            ++filled;
            if (a == b) ++agreeing;
        }
    return filled ? double(agreeing) / double(filled) : 0;
}

// The text's ink: black pixels in the part of the canvas where the line of
// text stands (x 100 to 200, y 90 to 140 of the canvas).
inline long textInk(const QImage& drawn) {
    long ink = 0;
    const int left = drawn.width() * 100 / 200, top = drawn.height() * 90 / 150, bottom = drawn.height() * 140 / 150;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < drawn.width(); ++x) ink += shapeColour(drawn.pixel(x, y)) == 4;
    return ink;
}

}  // namespace testsupport
