// The system configuration area answers under area code 19 on some panels
// and 3 on others; the link remembers the last code and switches between
// them on failures.
#pragma once

#include "win32/types.h"

namespace panellink {

// The remembered code, -1 standing for 19.
BYTE currentConfigurationArea();
void switchConfigurationArea();

}  // namespace panellink
