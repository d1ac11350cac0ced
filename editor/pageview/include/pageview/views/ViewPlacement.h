// Where the page view stands in its frame: as large as the zoomed page,
// limited to the frame's client area and centred in it. A limited width
// leaves room for the horizontal scroll bar below, a limited height for the
// vertical one beside.
#pragma once

#include "pavimopageview_export.h"
#include "modelservices/Geometry.h"

inline constexpr int kScrollBarWidth = 16;
inline constexpr int kScrollBarHeight = 16;

PAVIMOPAGEVIEW_EXPORT model::Rect CalcViewPlacement(model::Size zoomedPage, model::Size frameClient,
                                                    model::Size scrollBars);
