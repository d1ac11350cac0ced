// Align and make-same-size for the selection: every object is arranged
// against the last one selected, all or nothing.
#pragma once

#include <memory>

#include "pavimopageview_export.h"
#include "pageview/views/PageViewGeometry.h"
#include "pageview/trackers/PlacementChecks.h"

// The move command for the selection (in selection order), or null when
// fewer than two objects are selected or the placement check refuses one of
// the new rectangles (after its message); objects already in place are left
// out of the command.
PAVIMOPAGEVIEW_EXPORT std::unique_ptr<CMoveObListCmd> ArrangeSelection(PageEditHost* document, int pageNumber,
                                                                       const CObDataChunkVector& selection,
                                                                       ArrangeKind kind, const PlacementPage& page);
