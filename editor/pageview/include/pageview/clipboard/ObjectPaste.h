// Pasting page objects read from a clipboard or drop archive onto a page:
// the page's limits, the move to the paste point (rescaled when the archive
// comes from the other kind of panel), the fit and placement checks with
// their questions, and one insert command for everything accepted.
#pragma once

#include <span>

#include "pavimopageview_export.h"
#include "pageview/clipboard/ObjectClipboard.h"
#include "pageview/commands/PageEditHost.h"
#include "pageview/trackers/PlacementChecks.h"

// Most vector graphics a page can hold.
inline constexpr int kMaxVectorObjectsPerPage = 1000;

// The page a paste goes to and the view state it needs.
struct PasteTarget {
    PageEditHost* document = nullptr;
    int pageNumber = 0;
    PlacementPage placement;
    model::Size cell;  // character cell in pixels
    model::Size grid;  // grid steps
    bool snapToGrid = false;
    // Data fields, meter instruments, trend windows and dynamic graphics
    // have no place on special pages.
    bool specialPage = false;
    // The marked block; empty when none is marked.
    model::Rect block;
};

// TRUE when an insert command ran. Anything refused leaves the page as it
// was and deletes what was read.
PAVIMOPAGEVIEW_EXPORT BOOL PasteObjectArchive(const PasteTarget& target, std::span<const BYTE> archive,
                                              model::Point point);

// The panel point a paste goes to: snapped down to the grid on graphic
// panels with snap on, to whole character cells on character panels.
PAVIMOPAGEVIEW_EXPORT model::Point PastePoint(const PasteTarget& target, model::Point point);
