// The editor's preparation of the controller plug-ins' additional files
// before a project is encoded for the panel: the kept first-protocol module
// and, while the project's second protocol is on, that protocol's installed
// plug-in, loaded for the call.
#pragma once

#include "sPROJECT.h"

void PrepareDoubleProtocolFiles(sPROJECT& project);
