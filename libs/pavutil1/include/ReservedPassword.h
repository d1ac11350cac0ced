// The password the panel family keeps for itself: no user password may equal
// it. It is a setting, "ReservedPassword" in section "Pavimo" of Pavimo32.ini,
// whose default is the panel's "9264"; read by the password dialog and by the
// editor's password checks alike. It is never logged.
#pragma once

#include <string>

namespace pavutil1 {

std::string reservedPanelPassword();

}  // namespace pavutil1
