// Where the about box puts its controls and where the splash window writes
// its two lines, as plain geometry so it can be checked without windows.
#pragma once

namespace pavabout {

// A rectangle as left, top, width and height (pixels).
struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Box&) const = default;
};

// Templates are drawn for 96 dots per inch; on other screens each control's
// rectangle is scaled by 96 / dotsPerInch.
Box scaleToResolution(const Box& box, int dotsPerInch);

struct AboutBoxLayout {
    Box notice;
    Box version;
    Box okButton;
};

// The notice line, the version line and the OK button, all placed from the
// version line's rectangle (after scaling) in proportions that fit the
// picture.
AboutBoxLayout layoutAroundVersionLine(const Box& version);

struct SplashLines {
    Box version;  // the lower line
    Box notice;   // the line above it
};

// Right-aligned lines 15 pixels in from the right edge: the version line ends
// 10 pixels above the bottom, the notice line 10 pixels above the version line.
SplashLines splashTextLines(int clientWidth, int clientHeight, int lineHeight);

}  // namespace pavabout
