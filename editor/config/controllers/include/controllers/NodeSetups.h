// The controller setup of one node of a controller setup's node list: for a
// node code, a field record, a controller address or a driver's field page.
// A code the list does not hold falls back to the list's first node, whose
// code the record then takes.
#pragma once

#include "pavimocontrollers_export.h"
#include "_tagDEFIELD.h"
#include "controllers/DriverPreparation.h"
#include "tagFIELDREC.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"

namespace controllers {

// Bit 0 of byte 44 set, a list handle and a non-zero count.
PAVIMOCONTROLLERS_EXPORT bool SetupHasNodes(const uPLCSETUP& setup);
// The node of that code (its driver's project code taken from the parent),
// or the whole setup when it has no nodes; false when the list lacks it.
PAVIMOCONTROLLERS_EXPORT bool GetNodeSetup(const uPLCSETUP& setup, WORD code, uPLCSETUP& out);
PAVIMOCONTROLLERS_EXPORT bool GetFieldNodeSetup(const uPLCSETUP& setup, tagFIELDREC& field, uPLCSETUP& out);
PAVIMOCONTROLLERS_EXPORT bool GetAddressNodeSetup(const uPLCSETUP& setup, uPLCADR& address, uPLCSETUP& out);
// A driver's field page: the context's node setup copy receives the node of
// the code in the context's controller setup.
PAVIMOCONTROLLERS_EXPORT bool GetFieldPageNodeSetup(_tagDEFIELD* context, WORD code);
// Makes the node code of the default field record name an existing node of
// the controller setup that serves its protocol code.
PAVIMOCONTROLLERS_EXPORT void UpdateDefaultFieldNode(DriverProject& project, tagFIELDREC& field);

}  // namespace controllers
