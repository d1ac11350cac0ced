// The family's reference page: the framework's page with the segment
// (POURef) in edit 406 and its spin, the byte-boolean flag kept in the
// hidden edit 484, and no bit list for PLC Parameters, whose bit the
// address text carries. A PLC Retain address always names the setup's
// retain segment, whatever the edit held.
//
// A member whose fields bind to tags of the tag database (native-size code
// in address byte 14: 0 none, 1 BIT, 2/3/5 one, two, four bytes, 6 ASCII;
// the tag's bytes are the code less one) lets the page follow the tag: its
// bits, byte selectors and formats, with segment and offset left as the tag
// set them. Byte 15 then holds the byte the bit lies in.
#include "CodesysV2Family.h"
#include <string>

#include "plcframework/DriverTables.h"
#include "plcframework/PageControls.h"
#include "plcframework/ReferencePage.h"

namespace plc::codesys2 {
namespace {

constexpr WORD kParameterArea = 6;
constexpr BYTE kBitCode = 1, kTextCode = 6;
constexpr std::size_t kBytePositionByte = kNativeSizeByte + 1;
// Word 22 of the address: its bit 15 tells the host the page refreshed.
constexpr std::size_t kRefreshWordHigh = 23;
constexpr BYTE kRefreshBit = 0x80;

void showRetainSegment(HWND page, _tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr || AddressArea(field->address) != kRetainArea) return;
    const BYTE segment = RetainSegment(&context.nodeSetup);
    SetSegment(field->address, segment);
    SetPageTextIfDifferent(page, kPageSegment, std::to_string(segment));
}

BYTE nativeSizeCode(const uPLCADR& address) { return address.bytes[kNativeSizeByte]; }

BoundValue boundValue(const uPLCADR& address) {
    const BYTE code = nativeSizeCode(address);
    return {code != 0, static_cast<BYTE>(code ? code - 1 : 0), code == kTextCode};
}

// The byte selectors always carry the mark, the format and bit controls of a
// field bound to a BIT tag too.
void markAtStart(HWND page, _tagDEFIELD& context) {
    const tagFIELDREC* field = FieldOf(context);
    MarkPageControls(page, {494, 495, 496, 497, 493, 490}, true);
    if (field != nullptr && nativeSizeCode(field->address) == kBitCode)
        MarkPageControls(page, {kPageBitList, kPageBitLabel, kPageFormatList}, true);
}

void refreshBound(HWND page, _tagDEFIELD& context) {
    showRetainSegment(page, context);
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    uPLCADR& address = field->address;
    RefreshBoundMarks(page, nativeSizeCode(address) == kBitCode);
    const WORD bit = AddressBitField(address);
    address.bytes[kBytePositionByte] = nativeSizeCode(address) != 0 && bit != 0
                                           ? static_cast<BYTE>((bit - 1) / 8)
                                           : AddressByteIndex(address);
    address.bytes[kRefreshWordHigh] |= kRefreshBit;
}

std::int64_t heldOffset(const _tagDEFIELD& context, const tagFIELDREC& field, std::int64_t offset, int step) {
    const uPLCADR& address = field.address;
    const int flags = (FieldUsageMask(context) & 0x1E) | 2;
    return HoldAreaOffset64(ModelOf(&context.nodeSetup), offset, AddressFormat(address), AddressArea(address),
                            field.width, flags, step);
}

}  // namespace

void SetCodesysV2Page(DriverDescription& description, const Member& member) {
    description.variants.page.byteBooleanHidden = true;
    description.variants.page.noBitListArea = kParameterArea;
    description.variants.page.maxBitItems = 32;
    description.pageHooks.refresh = showRetainSegment;
    if (member.offsetSpinHolds) description.pageHooks.offset = heldOffset;
    if (!member.nativeSizeCode) return;
    // A bound field's native-size code and byte position lie behind the member.
    description.variants.page.keptAddressBytes = kBytePositionByte + 1;
    description.variants.page.boundLeavesNumbers = true;
    description.pageHooks.boundValue = boundValue;
    description.pageHooks.started = markAtStart;
    description.pageHooks.refresh = refreshBound;
}

}  // namespace plc::codesys2
