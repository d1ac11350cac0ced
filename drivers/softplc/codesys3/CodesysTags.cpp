// How a field binds to an imported symbol tag: the tag's address copied into
// the field, the field checked against and refreshed from the tag's text, and
// the tag's own data format kept as the field's native format.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "CodesysFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverData.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"

namespace plc::codesys3 {

WORD FormatOfName(const char* name) {
    if (name == nullptr || name[0] == '\0') return 0;
    for (WORD format = 1; format <= kFormatCount; ++format)
        if (LoadDriverString(150u + format) == name) return format;
    return 0;
}

std::string LoadDriverFormatName(WORD format) {
    return format == 0 || format > kFormatCount ? std::string() : LoadDriverString(150u + format);
}

namespace {

// The field's symbol address read again from a tag's text, starting from the
// field's own area and format; false when the text names no address.
bool parsedCopy(const char* text, const uPLCSETUP* setup, const uPLCADR& field, uPLCADR& parsed) {
    parsed = field;
    return ParseCodesysAddress(text, setup, &parsed, 1, 0) != FALSE;
}

// The native format of a field bound to a tag of this format.
WORD nativeOfTagFormat(WORD tagFormat) {
    return FormatOfName(LoadDriverFormatName(tagFormat).c_str());
}

}  // namespace
}  // namespace plc::codesys3

using namespace plc;
using namespace plc::codesys3;

void SetToTagAddress(uPLCADR* field, const uPLCADR* tag, uPLCSETUP*) {
    if (field == nullptr || tag == nullptr) return;
    const uPLCADR before = *field;
    std::memcpy(field->bytes, tag->bytes, AddressMemberSize());
    field->record.nodeKey = tag->record.nodeKey;
    SetAddressOffset(*field, AddressOffset(before));
    if (AddressArea(before) == AddressArea(*tag)) {
        SetAddressFormat(*field, AddressFormat(before));
        SetAddressBitField(*field, AddressBitField(before));
        SetAddressByteIndex(*field, AddressByteIndex(before));
    }
}

BOOL TagCheckFunction(uPLCADR* first, uPLCADR* second, LONG) {
    if (first == nullptr || second == nullptr) return FALSE;
    return first->record.nodeKey == second->record.nodeKey ? TRUE : FALSE;
}

BOOL ExpIsCompatibleTag(char* text, WORD format, uPLCSETUP* setup, uPLCADR* address) {
    if (address == nullptr) return FALSE;
    uPLCADR parsed;
    // A tag text that names no address is no match for any field.
    if (!parsedCopy(text, setup, *address, parsed)) return FALSE;
    if (AddressArea(parsed) != AddressArea(*address) || AddressOffset(parsed) != AddressOffset(*address))
        return FALSE;
    if (format == kBit && AddressBitField(parsed) != AddressBitField(*address)) return FALSE;
    if (format == kAscii || AddressFormat(*address) == kAscii) return TRUE;
    if (GetFormatProjectCode(AddressFormat(*address)) > GetFormatProjectCode(format)) return FALSE;
    if (AddressByteIndex(parsed) != AddressByteIndex(*address) || AddressFormat(parsed) != AddressFormat(*address))
        return FALSE;
    return NativeFormat(*address) != 0 ? TRUE : FALSE;
}

BOOL ExpUpdateFieldFromTagDb(char* text, WORD format, uPLCSETUP* setup, uPLCADR* address) {
    if (address == nullptr) return FALSE;
    uPLCADR parsed;
    if (!parsedCopy(text, setup, *address, parsed)) return FALSE;
    SetAddressArea(*address, AddressArea(parsed));
    SetAddressOffset(*address, AddressOffset(parsed));
    if (format == kBit) SetAddressBitField(*address, AddressBitField(parsed));
    WORD taken = AddressFormat(parsed);
    if (GetFormatProjectCode(taken) > GetFormatProjectCode(format)) taken = format;
    SetAddressFormat(*address, taken);
    SetAddressByteIndex(*address, AddressByteIndex(parsed));
    if (NativeFormat(*address) == 0) SetNativeFormat(*address, nativeOfTagFormat(format));
    return TRUE;
}

void ExpInitFieldControls1(HWND page, _tagDEFIELD* context, WORD mode, char*, char* formatName) {
    if (context == nullptr) return;
    if (tagFIELDREC* field = FieldOf(*context)) {
        SetNativeFormat(field->address, 0);
        SetNativeFormat(field->address, FormatOfName(formatName));
    }
    ExpInitFieldControls(page, context, mode);
}

_tagDEFIELD* ExpResetNativeDataFormat(_tagDEFIELD* context) {
    if (context == nullptr) return nullptr;
    if (tagFIELDREC* field = FieldOf(*context)) SetNativeFormat(field->address, 0);
    return context;
}

BOOL ExpUseTagforAllFormats() { return FALSE; }

BOOL ExpUseCustomTagValidation() { return TRUE; }

// The controller's address for the host's lists: its IP address, each byte
// three characters wide, and the runtime's port.
int ExpGetPLCNodeStringAsIP(uPLCSETUP* setup, char* text) {
    constexpr int kPortText = 10;  // " Port 1740"
    if (text == nullptr) return kPortText;
    text[0] = '\0';
    if (setup == nullptr) return kPortText;
    const BYTE* ip = setup->bytes + 3;
    std::snprintf(text, 26, "%3u.%3u.%3u.%3u Port %d", ip[0], ip[1], ip[2], ip[3], 1740);
    return kPortText;
}

namespace {

// The driver data a project brought, kept unchanged until the next save; a
// project that brought none gets zeros.
std::array<BYTE, 40> g_driverData{};

}  // namespace

bool ExpAfterPrjLoadAndUpload(sPROJECT* project, WORD protocolFlags) {
    if (project == nullptr) return true;
    if (DriverDataSlotOf(protocolFlags) != DriverDataSlot::None) LoadDriverData(*project, protocolFlags, g_driverData);
    return true;
}

bool ExpBeforePrjSaveAndDownload(sPROJECT* project, WORD protocolFlags) {
    if (project == nullptr || DriverDataSlotOf(protocolFlags) == DriverDataSlot::None) return true;
    return SaveDriverData(*project, protocolFlags, g_driverData);
}
