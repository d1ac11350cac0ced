/*
 * Integer geometry for the about box and splash text: ratios are multiplied out before dividing,
 * so each result is cut toward zero, and all functions return new boxes without touching shared
 * state.
 */
#include "AboutLayout.h"

#include <cstdint>

namespace pavabout {
namespace {

constexpr int kDesignResolution = 96;
constexpr int kSplashRightMargin = 15;
constexpr int kSplashLineGap = 10;

int scaled(int value, int numerator, int denominator) {
    // The product is formed in 64 bits so it cannot overflow int before the division; 62 * 96 /
    // 120 gives 49, not 49.6.
    return static_cast<int>(static_cast<std::int64_t>(value) * numerator / denominator);
}

}  // namespace

Box scaleToResolution(const Box& box, int dotsPerInch) {
    if (dotsPerInch <= 0 || dotsPerInch == kDesignResolution) return box;
    return Box{scaled(box.left, kDesignResolution, dotsPerInch), scaled(box.top, kDesignResolution, dotsPerInch),
               scaled(box.width, kDesignResolution, dotsPerInch), scaled(box.height, kDesignResolution, dotsPerInch)};
}

AboutBoxLayout layoutAroundVersionLine(const Box& v) {
    AboutBoxLayout layout;
    layout.notice = Box{v.left, scaled(v.top, 21, 31), scaled(v.width, 155, 132), v.height};
    layout.version = Box{v.left, scaled(v.top, 30, 31), v.width, v.height};
    layout.okButton = Box{scaled(v.left, 187, 16), scaled(v.top, 112, 31), scaled(v.width, 65, 132),
                          scaled(v.height, 16, 11)};
    return layout;
}

SplashLines splashTextLines(int clientWidth, int clientHeight, int lineHeight) {
    const int right = clientWidth - kSplashRightMargin;
    const int versionBottom = clientHeight - kSplashLineGap;
    const int noticeBottom = versionBottom - lineHeight - kSplashLineGap;
    SplashLines lines;
    lines.version = Box{0, versionBottom - lineHeight, right, lineHeight};
    lines.notice = Box{0, noticeBottom - lineHeight, right, lineHeight};
    return lines;
}

}  // namespace pavabout
