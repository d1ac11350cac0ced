// The password the panel family keeps for itself: no user password may equal
// it. It is a setting, "ReservedPassword" in section "Pavimo" of Pavimo32.ini,
// whose default is the panel's "9264"; read by the password dialog and by the
// editor's password checks alike. It is never logged.
#pragma once

#include <string>

#include "p32pavutil1_export.h"

namespace pavutil1 {

P32PAVUTIL1_EXPORT std::string reservedPanelPassword();

// The settings file it is read from, "Pavimo32.ini" (in the program folder)
// unless a test points it at a file of its own, so that tests running side by
// side never share the program's settings.
P32PAVUTIL1_EXPORT void setReservedPasswordFile(std::string fileName);

}  // namespace pavutil1
