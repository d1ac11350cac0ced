// Fields bound to tags of the tag database (the internal controller's
// exports): whether a tag's address fits a field, the field taking the
// tag's, and the native-size code a bound field keeps in address byte 14,
// named by the tag's data format.
#include <cstring>
#include <string>

#include "CodesysV2Family.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/ReferencePage.h"

using namespace plc;
using namespace plc::codesys2;

namespace {

// Native-size codes: 1 BIT, 2 one byte, 3 two bytes, 5 four bytes, 6 ASCII.
struct SizeName {
    const char* name;
    BYTE code;
};
constexpr SizeName kSizeNames[] = {
    {"BIT", 1},        {"BYTE(Bin)", 2},  {"BYTE(BCD)", 2},       {"WORD(Bin)", 3},       {"WORD(BCD)", 3},
    {"WORD INV (Bin)", 3}, {"DWORD(Bin)", 5}, {"DWORD(BCD)", 5}, {"DWORD INV (Bin)", 5}, {"FLOAT", 5},
    {"FLOAT INV", 5},  {"ASCII", 6},
};


// The tag's address read into a copy of the field's; a fixed segment is the area's.
bool parseTag(const char* text, const uPLCSETUP* setup, const uPLCADR& field, uPLCADR& tag) {
    tag = field;
    if (text == nullptr || !ParseCodesysV2Address(text, setup, &tag, 1, 0)) return false;
    const WORD model = ModelOrDefault(setup), area = AddressArea(tag);
    if (GetAreaPouRefMin(model, area) == GetAreaPouRefMax(model, area)) SetSegment(tag, GetAreaPouRefMin(model, area));
    return true;
}

}  // namespace

BOOL ExpIsCompatibleTag(char* text, WORD format, uPLCSETUP* setup, uPLCADR* address) {
    uPLCADR tag{};
    if (address == nullptr || !parseTag(text, setup, *address, tag)) return FALSE;
    if (AddressArea(tag) != AddressArea(*address) || AddressOffset(tag) != AddressOffset(*address) ||
        Segment(tag) != Segment(*address))
        return FALSE;
    if (format == kBit && AddressBitField(tag) != AddressBitField(*address)) return FALSE;
    const WORD fieldFormat = AddressFormat(*address);
    if (format == kAscii || fieldFormat == kAscii) return TRUE;
    return GetFormatProjectCode(format) >= GetFormatProjectCode(fieldFormat) ? TRUE : FALSE;
}

BOOL ExpUpdateFieldFromTagDb(char* text, WORD format, uPLCSETUP* setup, uPLCADR* address) {
    uPLCADR tag{};
    if (address == nullptr || !parseTag(text, setup, *address, tag)) return FALSE;
    SetAddressOffset(*address, AddressOffset(tag));
    if (format == kBit) SetAddressBitField(*address, AddressBitField(tag));
    if (GetFormatProjectCode(format) < GetFormatProjectCode(AddressFormat(*address))) SetAddressFormat(*address, format);
    SetSegment(*address, Segment(tag));
    return TRUE;
}

void ExpInitFieldControls1(HWND page, _tagDEFIELD* context, WORD change, char*, char* formatName) {
    if (context == nullptr) return;
    tagFIELDREC* field = FieldOf(*context);
    if (field != nullptr && formatName != nullptr)
        for (const SizeName& s : kSizeNames)
            if (std::strcmp(formatName, s.name) == 0) field->address.bytes[kNativeSizeByte] = s.code;
    if (page != nullptr) FillLocalDBControls(page, *context, change);
}

void ExpResetNativeDataFormat(_tagDEFIELD* context) {
    if (context == nullptr) return;
    if (tagFIELDREC* field = FieldOf(*context)) field->address.bytes[kNativeSizeByte] = 0;
}
