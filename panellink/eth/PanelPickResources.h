// Where the node-selection dialogs find their templates and texts: in the
// resources of the Ethernet panel link library itself.
#pragma once

#include <string>

#include "ethpanlinkui_export.h"
#include "win32/types.h"

namespace panellink {

ETHPANLINKUI_EXPORT HINSTANCE ethPanLinkInstance();
// A text of the library's string table; empty when it has none.
std::string ethPanLinkText(UINT id);

}  // namespace panellink
