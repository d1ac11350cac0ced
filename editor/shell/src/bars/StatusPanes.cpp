/*
 * Builds the status pane texts for page, position, driver, size and object from facts the caller
 * hands in. The patterns come from string resources, SizeText formats what PaneSize works out, and
 * nothing is kept here between calls.
 */
#include "shell/bars/StatusPanes.h"

#include <algorithm>
#include <cstdlib>

#include "model/chunks/ObDataChunk.h"
#include "shell/resource.h"

namespace statuspanes {

namespace {

// The two protocol bits of a node word: either one makes the node run both.
constexpr WORD kDoubleProtocolBits = 0x3000;
// Far beyond any panel; keeps a wild rectangle from overflowing the text.
constexpr long long kLargestSide = 0x7FFFFFFF;

CString format(UINT id, int first, int second) {
    CString pattern, text;
    pattern.LoadString(id);
    text.Format(pattern.GetString(), first, second);
    return text;
}

CString loaded(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

CString PageText(int page, int pageCount) { return format(IDS_PANE_PAGE, page, pageCount); }

CString PositionText(bool graphicPanel, POINT pixels) {
    if (graphicPanel) return format(IDS_PANE_XY, pixels.x, pixels.y);
    const model::Point cells = model::PixelPointToCells(model::Point{pixels.x, pixels.y});
    // Cells count from 0 and the pane from 1, with the row first: cell x 4, y 2 is shown as row 3,
    // column 5.
    return format(IDS_PANE_ROW_COLUMN, cells.y + 1, cells.x + 1);
}

CString DriverText(const DriverFacts& facts) {
    if (facts.panelNetwork) {
        // One bit is enough, so 0x1005 and 0x2005 both give the double-protocol text. The node
        // shown is the low byte, here 5.
        CString text = (facts.nodeWord & kDoubleProtocolBits) != 0 ? loaded(IDS_PANE_DOUBLE_PROTOCOL) : facts.driverName;
        CString pattern, node;
        pattern.LoadString(IDS_PANE_NODE);
        node.Format(pattern.GetString(), facts.nodeWord & 0xFF);
        return text + " " + node;
    }
    if (facts.panelAllowsTwoProtocols && facts.secondProtocolOn) return loaded(IDS_PANE_DOUBLE_PROTOCOL);
    return facts.driverName;
}

SIZE PaneSize(const SizeFacts& facts) {
    long long width = facts.currentWidth, height = facts.currentHeight;
    // The selection steps in when either current side is not positive; a running drag then
    // overrides both sources.
    if ((width <= 0 || height <= 0) && facts.hasSelection) {
        width = facts.selectedWidth;
        height = facts.selectedHeight;
    }
    if (facts.trackingMode != kNotTracking) {
        width = static_cast<long long>(facts.tracking.right) - facts.tracking.left;
        height = static_cast<long long>(facts.tracking.bottom) - facts.tracking.top;
        // What is dragged on the screen, in panel pixels.
        if (facts.zoom != 0) {
            // At zoom 200 a drag of 300 screen pixels is 150 panel pixels. Multiplying before
            // dividing keeps the fraction from being lost early.
            width = width * 100 / facts.zoom;
            height = height * 100 / facts.zoom;
        }
    }
    // A drag to the left or upwards gives negative sides, so the absolute value is shown.
    return SIZE{static_cast<LONG>(std::min(std::llabs(width), kLargestSide)),
                static_cast<LONG>(std::min(std::llabs(height), kLargestSide))};
}

CString SizeText(const SizeFacts& facts) {
    const SIZE size = PaneSize(facts);
    return format(IDS_PANE_SIZE, static_cast<int>(size.cx), static_cast<int>(size.cy));
}

CString ObjectText(const CString& kindString, bool hasChunk, DWORD objectNumber) {
    CString text = kindString;
    const int newline = text.Find('\n');
    // Keeps what follows the first newline; a string without one is used whole.
    if (newline >= 0) text = text.Mid(newline + 1);
    if (hasChunk) {
        CString number;
        number.Format(" - %03u", static_cast<unsigned>(objectNumber));
        text += number;
    }
    return text;
}

}  // namespace statuspanes
