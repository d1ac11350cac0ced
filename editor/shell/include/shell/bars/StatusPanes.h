// The texts of the status bar's project panes, from what the frame gathers
// about the open project and the active page view. Each function is the
// pane's whole rule, so the frame's update handlers only collect values.
#pragma once

#include "pavimoshell_export.h"
#include "afx/CString.h"
#include "win32/types.h"
#include "win32ui/geometry.h"

// The project panes, in the order the bar shows them.
#define ID_PANE_PAGE 6000
#define ID_PANE_POSITION 6001
#define ID_PANE_DRIVER 6002
#define ID_PANE_SIZE 6003
#define ID_PANE_OBJECT 6004
#define ID_PANE_LANGUAGE 6005

namespace statuspanes {

// What the page view is doing with the mouse (the tracking modes it reports).
inline constexpr int kNotTracking = 0;

PAVIMOSHELL_EXPORT CString PageText(int page, int pageCount);

// A point in panel pixels: "X: .. Y: .." on a graphic panel, else the
// character cell it lies in, counted from 1.
PAVIMOSHELL_EXPORT CString PositionText(bool graphicPanel, POINT pixels);

struct DriverFacts {
    CString driverName;
    // The project is a panel-network project and the word of its own node.
    bool panelNetwork = false;
    WORD nodeWord = 0;
    // The panel can run a second protocol, and the project switched it on.
    bool panelAllowsTwoProtocols = false;
    bool secondProtocolOn = false;
};
PAVIMOSHELL_EXPORT CString DriverText(const DriverFacts& facts);

struct SizeFacts {
    // The display model's current rectangle.
    LONG currentWidth = 0, currentHeight = 0;
    // The last selected object's size, when the page view has one.
    bool hasSelection = false;
    LONG selectedWidth = 0, selectedHeight = 0;
    // What the page view tracks, in screen pixels, and the zoom in percent.
    int trackingMode = kNotTracking;
    RECT tracking{};
    int zoom = 100;
};
SIZE PaneSize(const SizeFacts& facts);
PAVIMOSHELL_EXPORT CString SizeText(const SizeFacts& facts);

// The kind string of the selected object (its second line when it has two)
// and, for an object with a data chunk, its number.
PAVIMOSHELL_EXPORT CString ObjectText(const CString& kindString, bool hasChunk, DWORD objectNumber);

}  // namespace statuspanes
