/*
 * Sizes the view to the smaller of zoomed page and client area, then centres it in the frame.
 */
#include "pageview/views/ViewPlacement.h"

#include <algorithm>

model::Rect CalcViewPlacement(model::Size zoomedPage, model::Size frameClient, model::Size scrollBars) {
    LONG width = std::min(zoomedPage.cx, frameClient.cx);
    LONG height = std::min(zoomedPage.cy, frameClient.cy);
    // Bars 10 thick: a 200x50 page in a 100x100 frame is cut in width, so height grows to 60 for
    // the bar, and top becomes 20.
    if (width < zoomedPage.cx) height = std::min(height + scrollBars.cy, frameClient.cy);
    if (height < zoomedPage.cy) width = std::min(width + scrollBars.cx, frameClient.cx);
    const LONG left = std::max<LONG>(0, (frameClient.cx - width) / 2);
    const LONG top = std::max<LONG>(0, (frameClient.cy - height) / 2);
    return {left, top, left + width, top + height};
}
