// Fields bound to tags of the tag database: whether a tag's variable fits a
// field (same place, native format and byte order), and the field taking the
// tag's place and native format in the setup's byte order.
#include "CodesysV2Family.h"
#include "EthFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"

using namespace plc;
using namespace plc::codesys2eth;

namespace {

bool motorola(const uPLCSETUP* setup) { return setup && setup->bytes[kSetupMotorola] != 0; }

// A format as the other byte order writes it (0: it has no other form).
WORD swappedForm(WORD format) {
    switch (format) {
    case kWord: return kWordInv;
    case kDword: return kDwordInv;
    case kTime: return kTimeInv;
    case kFloat: return kFloatInv;
    case kWordInv: return kWord;
    case kDwordInv: return kDword;
    case kTimeInv: return kTime;
    case kFloatInv: return kFloat;
    default: return 0;
    }
}
bool isSwappedForm(WORD format) {
    return format == kWordInv || format == kDwordInv || format == kTimeInv || format == kFloatInv;
}
// Whether a format reads in the setup's byte order.
bool inOrder(WORD format, const uPLCSETUP* setup) {
    if (swappedForm(format) == 0) return true;
    return motorola(setup) == isSwappedForm(format);
}
WORD inOrderForm(WORD format, const uPLCSETUP* setup) { return inOrder(format, setup) ? format : swappedForm(format); }

WORD segmentOf(const uPLCADR& a, WORD model) {
    const WORD area = AddressArea(a);
    return GetAreaMinSegment(model, area) == GetAreaMaxSegment(model, area) ? GetAreaMinSegment(model, area) : Segment(a);
}

bool parseTag(const char* text, const uPLCSETUP* setup, const uPLCADR& field, uPLCADR& tag) {
    tag = field;
    return text != nullptr && ParseEthAddress(text, setup, &tag, 1, 0);
}

}  // namespace

BOOL ExpIsCompatibleTag(char* text, WORD format, uPLCSETUP* setup, uPLCADR* address) {
    uPLCADR tag{};
    if (address == nullptr || !parseTag(text, setup, *address, tag)) return FALSE;
    const uPLCADR& field = *address;
    const WORD model = codesys2::ModelOrDefault(setup), fieldFormat = AddressFormat(field), native = NativeFormat(field);
    const bool bitAddressed = BitAddressed(field);
    if (BitAddressed(tag) != bitAddressed || AddressArea(tag) != AddressArea(field) || native != format ||
        AddressOffset(tag) != AddressOffset(field) || segmentOf(tag, model) != segmentOf(field, model))
        return FALSE;
    if (format == kBit && AddressBitField(tag) != AddressBitField(field)) return FALSE;
    if (!bitAddressed && GetFormatProjectCode(format) < GetFormatProjectCode(fieldFormat)) return FALSE;
    if (fieldFormat == kBit && !bitAddressed && AddressBitField(field) > NativeBits(format)) return FALSE;
    if (AddressByteIndex(tag) != AddressByteIndex(field) || native == 0) return FALSE;
    if (format == kAscii || fieldFormat == kAscii) return TRUE;
    return inOrder(native, setup) && inOrder(fieldFormat, setup) ? TRUE : FALSE;
}

BOOL ExpUpdateFieldFromTagDb(char* text, WORD format, uPLCSETUP* setup, uPLCADR* address) {
    uPLCADR tag{};
    if (address == nullptr || !parseTag(text, setup, *address, tag)) return FALSE;
    uPLCADR& field = *address;
    SetAddressOffset(field, AddressOffset(tag));
    if (format == kBit) SetAddressBitField(field, AddressBitField(tag));
    SetAddressFieldValue(field, AddressField::NativeFormat, format);
    const WORD fieldFormat = AddressFormat(field);
    if (GetFormatProjectCode(format) < GetFormatProjectCode(fieldFormat)) SetAddressFormat(field, format);
    if (fieldFormat == kBit && !BitAddressed(tag) && AddressBitField(field) > NativeBits(format)) {
        SetAddressFormat(field, format);
        SetAddressBitField(field, 0);
    }
    // Segment and the marks of byte 12 come with the tag's address.
    SetAddressFieldValue(field, AddressField::Flags, AddressFieldValue(tag, AddressField::Flags));
    SetAddressByteIndex(field, AddressByteIndex(tag));
    SetAddressFieldValue(field, AddressField::ElementIndex, AddressByteIndex(tag));
    SetAddressFieldValue(field, AddressField::NativeFormat, inOrderForm(format, setup));
    SetAddressFormat(field, inOrderForm(AddressFormat(field), setup));
    return TRUE;
}
