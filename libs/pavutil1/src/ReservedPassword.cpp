#include "ReservedPassword.h"

#include <array>
#include <utility>

#include "win32/ini.h"

namespace pavutil1 {
namespace {

std::string& settingsFile() {
    static std::string file = "Pavimo32.ini";
    return file;
}

}  // namespace

std::string reservedPanelPassword() {
    std::array<char, 16> value{};
    GetPrivateProfileString("Pavimo", "ReservedPassword", "9264", value.data(), value.size(), settingsFile().c_str());
    return value.data();
}

void setReservedPasswordFile(std::string fileName) { settingsFile() = std::move(fileName); }

}  // namespace pavutil1
