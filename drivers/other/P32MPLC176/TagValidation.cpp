// The Ethernet member's own test of a tag against a field, and the field
// taking over a tag's address: both read the tag's address text onto a copy
// of the field's address.
#include "SaiaFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"
#include "win32/exports.h"

using namespace plc;
using namespace plc::saia;

namespace {

bool readTag(const char* text, WORD fieldFormat, uPLCSETUP* setup, const uPLCADR& field, uPLCADR& tag) {
    tag = field;
    SetAddressFormat(tag, fieldFormat);
    return text != nullptr && ParseSaiaAddress(text, setup, &tag, 0, 0) != FALSE;
}

int bitsOf(WORD format) { return format == kBit ? 1 : 8 * GetFormatByteSize(format); }

}  // namespace

WIN32_EXPORT BOOL ExpIsCompatibleTag(char* text, WORD tagFormat, uPLCSETUP* setup, uPLCADR* address) {
    if (address == nullptr) return FALSE;
    const WORD fieldFormat = AddressFormat(*address);
    uPLCADR tag{};
    if (!readTag(text, fieldFormat, setup, *address, tag)) return FALSE;
    if (AddressArea(tag) != AddressArea(*address) || AddressOffset(tag) != AddressOffset(*address)) return FALSE;
    if (tagFormat == kBit) return AddressBitField(tag) == AddressBitField(*address) ? TRUE : FALSE;
    if (tagFormat == kAscii || fieldFormat == kAscii) return TRUE;
    return GetFormatProjectCode(tagFormat) >= GetFormatProjectCode(fieldFormat) &&
                   AddressByteIndex(tag) == AddressByteIndex(*address) && AddressBlock(tag) == AddressBlock(*address)
               ? TRUE
               : FALSE;
}

// Answers bytes 8 to 11 of the tag's address as read, as the host has
// always received them (no status).
WIN32_EXPORT BOOL ExpUpdateFieldFromTagDb(char* text, WORD tagFormat, uPLCSETUP* setup, uPLCADR* address) {
    if (address == nullptr) return FALSE;
    const WORD fieldFormat = AddressFormat(*address);
    uPLCADR tag{};
    readTag(text, fieldFormat, setup, *address, tag);
    SetAddressOffset(*address, AddressOffset(tag));
    if (tagFormat == kBit) SetAddressBitField(*address, AddressBitField(tag));
    if (IsValidFormat(tagFormat) && GetFormatProjectCode(tagFormat) < GetFormatProjectCode(fieldFormat))
        SetAddressFormat(*address, tagFormat);
    if (fieldFormat == kBit && IsValidFormat(tagFormat) && bitsOf(tagFormat) < AddressBitField(*address)) {
        SetAddressFormat(*address, tagFormat);
        SetAddressBitField(*address, 0);
    }
    SetAddressBlock(*address, AddressBlock(tag));
    SetAddressByteIndex(*address, AddressByteIndex(tag));
    return static_cast<BOOL>(tag.bytes[8] | tag.bytes[9] << 8 | tag.bytes[10] << 16 | tag.bytes[11] << 24);
}

WIN32_EXPORT BOOL ExpUseCustomTagValidation() { return TRUE; }
WIN32_EXPORT BOOL ExpUseTagforAllFormats() { return FALSE; }
