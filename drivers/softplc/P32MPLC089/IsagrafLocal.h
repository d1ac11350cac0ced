// This plug-in's own bodies of the exports it may forward: the build renames
// the framework's definitions of those names to plcLocal_<name>, and the
// plug-in's own bodies take the same names (ForwardedExports.def).
#pragma once

#include "win32/types.h"

#define ISAGRAF_LOCAL(name) plcLocal_##name

namespace plc::isagraf {

// The export of that name in the driver that calls go to; null when calls
// stay here or that driver lacks it.
FARPROC ResolveForwarded(const char* name);
bool ForwardingOn();
// Finds this module's folder, its INI file and the CoDeSys driver beside it,
// and takes the stored choice.
void StartForwarding(HINSTANCE instance);

}  // namespace plc::isagraf
