// The report settings block of a project file (block 20) and the report
// image it becomes in memory (sREPORTIMAGE at root +834): the paper and
// port, the printer definition with its name and 21 escape sequences, the
// triggers, and the reports with their header and footer fields and print
// records. Runs of zero bytes are written as zeros and skipped when read.
#pragma once

#include <span>

#include "Allocations.h"
#include "BodyStreams.h"
#include "sREPORTIMAGE.h"

namespace mprj {

// A new image from the stored block at the cursor; every record comes from
// `blocks`. Throws BodyFault when the block runs past the body.
VADDR ReadReportImage(BodyCursor& in, Allocations& blocks);
// The image of the default settings (no printer name, sequences, triggers or
// reports).
VADDR DefaultReportImage(Allocations& blocks);
// The stored block of an image; the default settings when `image` names no
// image. Lists are written as far as their counts and links agree.
void WriteReportImage(BodyOutput& out, VADDR image);

}  // namespace mprj
