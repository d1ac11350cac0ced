// The page view's arithmetic: panel units against client pixels at a zoom
// and scroll position, the snap grid, the scroll bars a page needs, the zoom
// steps, and the rectangles of the align and make-same-size commands.
#pragma once

#include <vector>

#include "pavimopageview_export.h"
#include "modelservices/Geometry.h"
#include "pageview/commands/ObjectCmds.h"

inline constexpr int kMinZoom = 50;
inline constexpr int kMaxZoom = 800;
// The highest zoom the zoom-in commands step to.
inline constexpr int kTopZoomStep = 600;

// Where the view looks: the scroll position in panel units and the zoom in
// percent.
struct PAVIMOPAGEVIEW_EXPORT ViewMapping {
    model::Point scroll;
    int zoom = 100;

    int Zoom(int value) const;
    int Unzoom(int value) const;
    model::Point ClientToPanel(model::Point client) const;
    model::Point PanelToClient(model::Point panel) const;
    model::Rect ClientToPanel(const model::Rect& client) const;
    model::Rect PanelToClient(const model::Rect& panel) const;
};

// step × ((value + step / 2) / step), truncating toward zero; the value
// itself for a step of 0.
PAVIMOPAGEVIEW_EXPORT int RoundToGrid(int value, int step);
model::Point SnapPointToGrid(model::Point point, int stepX, int stepY);
PAVIMOPAGEVIEW_EXPORT model::Rect SnapRectToGrid(const model::Rect& rect, int stepX, int stepY);

// The scroll bars of a page in a window (client pixels) at a zoom: which are
// needed, their ranges and the scroll position that centres the caret.
struct ScrollBarLayout {
    bool vertical = false;
    bool horizontal = false;
    int rangeX = 0;
    int rangeY = 0;
    model::Point scroll;
};
PAVIMOPAGEVIEW_EXPORT ScrollBarLayout LayoutScrollBars(model::Size page, model::Size client, int zoom,
                                                       model::Point caret);

// The zoom after zoom in and zoom out, through the steps 50 ... 600.
PAVIMOPAGEVIEW_EXPORT int ZoomInStep(int zoom);
PAVIMOPAGEVIEW_EXPORT int ZoomOutStep(int zoom);

// The align and make-same-size commands.
enum class ArrangeKind { Left, HorizCenter, Right, Top, VertCenter, Bottom, SameWidth, SameHeight, SameSize };

// The rectangle an object takes when arranged against the reference.
PAVIMOPAGEVIEW_EXPORT model::Rect ArrangedRect(ArrangeKind kind, const model::Rect& object,
                                               const model::Rect& reference);
// The edge offsets that take a rectangle to another.
EdgeOffsets OffsetsBetween(const model::Rect& from, const model::Rect& to);

// Zoom in is offered below 600 % (both of its commands stop there), zoom out
// above 50 %.
inline bool IsZoomInEnabled(int zoom) { return zoom < kTopZoomStep; }
inline bool IsZoomOutEnabled(int zoom) { return zoom > kMinZoom; }
