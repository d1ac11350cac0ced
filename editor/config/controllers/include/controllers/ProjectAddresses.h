// The controller-address record of the interlock mailbox, which the project
// image keeps outside the panel setup. The record is 32 bytes inside its
// block and may lie unaligned; callers copy it before reading its words.
#pragma once

#include "pavimocontrollers_export.h"
#include "sPROJECT.h"
#include "uPLCADR.h"

namespace controllers {

// Null when the project has no mailbox or its block is too short for the
// record.
PAVIMOCONTROLLERS_EXPORT uPLCADR* MailboxAddressRecord(sPROJECT& project);

}  // namespace controllers
