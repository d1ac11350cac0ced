#include "ReservedPassword.h"

#include <array>

#include "win32/ini.h"

namespace pavutil1 {

std::string reservedPanelPassword() {
    std::array<char, 16> value{};
    GetPrivateProfileString("Pavimo", "ReservedPassword", "9264", value.data(), value.size(), "Pavimo32.ini");
    return value.data();
}

}  // namespace pavutil1
