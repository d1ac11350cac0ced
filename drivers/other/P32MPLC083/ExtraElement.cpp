// The S-Bus member's repair of a field's clock element, which the host calls
// for every field of a project it reads: a "Time & Date" field names
// element 1 when its element is out of use, any other field none.
#include <cstring>

#include "SaiaFamily.h"
#include "tagFIELDREC.h"
#include "uPLCSETUP.h"
#include "win32/exports.h"

namespace {

constexpr std::size_t kFieldFormat = 64;
constexpr std::size_t kFieldClockElement = 63 + plc::saia::kClockElementByte;
static_assert(kFieldClockElement == 75);
static_assert(sizeof(tagFIELDREC) > kFieldClockElement);

}  // namespace

// 1: the element was 0 or 1 and is kept; 0: it was set right.
WIN32_EXPORT int ExpFixExtraAddrElem2(uPLCSETUP*, tagFIELDREC* field) {
    if (field == nullptr) return 0;
    auto* bytes = reinterpret_cast<BYTE*>(field);
    BYTE& element = bytes[kFieldClockElement];
    if (element == 0 || element == 1) return 1;
    WORD format = 0;
    std::memcpy(&format, bytes + kFieldFormat, sizeof format);
    element = format == plc::saia::kTimeDate ? 1 : 0;
    return 0;
}
