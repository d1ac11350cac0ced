// The data model's view of a controller plug-in loaded through the
// controller manager: the address and data format texts, the format ids of
// names and the plug-in's own tag rules. The field-editing operations the
// model also knows (field defaults, full range) are not asked through it and
// do nothing.
#pragma once

#include <memory>

#include "modelservices/FieldHost.h"
#include "pavimoshell_export.h"
#include "uPLCADR.h"
#include "win32/types.h"

// The project's plug-in for a protocol code; null when no controller manager
// is up or the plug-in cannot be loaded.
PAVIMOSHELL_EXPORT std::unique_ptr<model::FieldDriver> LoadPluginFieldDriver(WORD protocolCode);

// The plug-in that writes `address` as text, set to the setup of the
// address's node when the project has one for it; null as above.
PAVIMOSHELL_EXPORT std::unique_ptr<model::FieldDriver> LoadPluginAddressTextDriver(const uPLCADR& address);
