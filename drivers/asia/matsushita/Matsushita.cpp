/*
 * Converts the offsets of area 13 to and from five-digit register numbers and leaves other areas
 * to plain decimal or the family's formatter. The address itself stores only the offset, so the
 * 90000 is added when text is made and taken off when it is read. The page hooks and the address
 * formatter do this separately and must agree.
 */
#include "Matsushita.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"

namespace plc::asia {
namespace {

constexpr WORD kSpecialRegisters = 13;
constexpr DWORD kRegisterBase = 90000, kLastRegister = 99999;

void offsetText(const _tagDEFIELD&, const uPLCADR& address, char* text, std::size_t size) {
    const DWORD offset = AddressOffset(address);
    // Three padded digits keep the number five long: offset 5 becomes 90005.
    if (AddressArea(address) == kSpecialRegisters) std::snprintf(text, size, "90%03u", offset);
    else std::snprintf(text, size, "%u", offset);
}

// A register number outside the special registers' numbers names their first.
bool readOffset(const _tagDEFIELD& context, const uPLCADR& address, const char* text, std::int64_t& offset) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long number = std::strtoull(text, &end, 10);
    if (end == text) return false;
    // A number too large for strtoull sets errno, which is why it is cleared before the call;
    // other areas then take the highest offset, 0x7FFFFFFF.
    const bool readable = errno == 0;
    const WORD area = AddressArea(address);
    if (area != kSpecialRegisters) {
        offset = readable ? static_cast<std::int64_t>(std::min<unsigned long long>(number, 0x7FFFFFFF)) : 0x7FFFFFFF;
        return true;
    }
    // 90005 gives offset 5, while 12 gives the area's lowest offset and still returns true.
    const bool inside = readable && number >= kRegisterBase && number <= kLastRegister;
    offset = inside ? static_cast<std::int64_t>(number - kRegisterBase)
                    : GetAreaMinOffset(context.nodeSetup.common.model, area);
    return true;
}

}  // namespace

BOOL FormatMatsushitaAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                             int special) {
    if (address == nullptr || AddressArea(*address) != kSpecialRegisters)
        return FormatAsiaAddress(text, size, setup, address, width, special);
    if (text == nullptr || size == 0) return FALSE;
    char prefix[8] = {};
    if (!GetAreaPrefixText(ModelOf(setup), kSpecialRegisters, 0, 0, prefix, sizeof prefix)) return FALSE;
    std::snprintf(text, size, "%s%03u", prefix, AddressOffset(*address));
    return TRUE;
}

void SetMatsushitaPage(DriverDescription& d) {
    d.pageHooks.offsetText = offsetText;
    d.pageHooks.readOffset = readOffset;
}

}  // namespace plc::asia
