// Address texts of the menu-addressed drives: the framework's syntax, with
// one addition. A menu without parameter numbers is addressed by its prefix
// alone, and a number typed straight after that prefix is a bit text, as if
// the separator (a blank) stood before it.
#include <cctype>
#include <cstring>
#include <string>

#include "MenuDrive.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/TypedAddress.h"

namespace plc::menudrive {

BOOL ParseMenuAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (text == nullptr || address == nullptr) return FALSE;
    if (ParsePlcAddress(text, setup, *address, width, blockForm)) return TRUE;
    const std::string input(text, strnlen(text, kMaxAddressInputText));
    const std::size_t first = input.find_first_not_of(' ');
    if (first == std::string::npos) return FALSE;
    const std::string work = UpperCaseText(input.substr(first));
    const WORD model = ModelOf(setup);
    for (WORD area = 1; area <= ThisMember().areaCount; ++area) {
        if (!IsAreaAvailable(model, area) || GetAreaMinOffset(model, area) != GetAreaMaxOffset(model, area)) continue;
        const std::string prefix = UpperCaseText(GetAreaPrefixText(model, area, AddressFormat(*address), false));
        const bool digitFollows = work.size() > prefix.size() && work.starts_with(prefix) &&
                                  std::isxdigit(static_cast<unsigned char>(work[prefix.size()]));
        if (!digitFollows || GetBitSeparatorChar(model) != ' ') continue;
        const std::string separated = prefix + ' ' + work.substr(prefix.size());
        return ParsePlcAddress(separated.c_str(), setup, *address, width, blockForm) ? TRUE : FALSE;
    }
    return FALSE;
}

}  // namespace plc::menudrive
