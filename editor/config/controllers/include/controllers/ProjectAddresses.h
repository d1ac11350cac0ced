// The controller-address records a project keeps outside its fields and
// outside the panel setup's reserved areas: the interlock mailbox, the
// sources and destinations of the controller-to-controller transfer jobs
// and the alarm blocks. Each record is 32 bytes inside its block and may lie
// unaligned; callers copy it before reading its words.
#pragma once

#include <vector>

#include "sPROJECT.h"
#include "uPLCADR.h"

namespace controllers {

// The records in the order the tag connection walks them. Counts are
// checked against their blocks: a count past its block gives the records
// that fit.
std::vector<uPLCADR*> ProjectAddressRecords(sPROJECT& project);

}  // namespace controllers
