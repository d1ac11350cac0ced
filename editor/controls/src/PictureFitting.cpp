#include "controls/PictureFitting.h"

namespace controls {

// The width decides first: a picture narrower than the container keeps its
// width, a wider one takes the container's width and its height shrinks with
// it. When the height then still does not fit, the height decides and the
// width is taken again from the unscaled picture.
RECT FitPicture(SIZE picture, const RECT& container) {
    const LONG width = container.right - container.left, height = container.bottom - container.top;
    RECT placed{};
    LONG scaledHeight = picture.cy;
    if (picture.cx < width) {
        placed.left = container.left + (width - picture.cx) / 2;
        placed.right = placed.left + picture.cx;
    } else {
        placed.left = container.left;
        placed.right = container.left + width;
        if (picture.cx > 0) scaledHeight = ::MulDiv(picture.cy, width, picture.cx);
    }
    if (scaledHeight < height) {
        placed.top = container.top + (height - scaledHeight) / 2;
        placed.bottom = placed.top + scaledHeight;
        return placed;
    }
    const LONG scaledWidth = picture.cy > 0 ? ::MulDiv(picture.cx, height, picture.cy) : picture.cx;
    placed.left = container.left + (width - scaledWidth) / 2;
    placed.right = placed.left + scaledWidth;
    placed.top = container.top;
    placed.bottom = container.top + height;
    return placed;
}

}  // namespace controls
