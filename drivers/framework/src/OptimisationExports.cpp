// Read optimisation and datagrams: which fields may join an optimised read
// message, how long one message may be, how neutral addresses compare and
// where they lie, merged writes, and the read datagrams of the families that
// build them (DatagramList.cpp).
#include <algorithm>
#include <cstring>

#include "plcframework/AddressLayout.h"
#include "plcframework/DatagramList.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

using namespace plc;

namespace {

constexpr WORD kOrdinaryField = 2, kAttributeField = 3;
constexpr BYTE kDynamicAttribute = 0x80;
// Written by SetMaxOptMsgLen and read by ExpNumBytesForOptimization and StoredMessageLength. It is
// one value for the whole plug-in, not one per controller.
WORD g_maxMessageLength = 0;  // 0 until a host sets it

bool isShort() { return driverDescription().addressLayout.shortPanelAddress; }
// The short form wins when a layout sets both flags, so the two tests are never true together.
bool isWide() { return !isShort() && driverDescription().addressLayout.widePanelAddress; }
constexpr WORD kLastSearchedArea = 4;

BYTE valueSize(const uPLCADR& address, BYTE asciiLength) {
    const WORD format = AddressFormat(address);
    if (format == FormatAscii()) return asciiLength;
    const BYTE size = GetFormatByteSize(format);
    // A format whose byte size is 0 still counts as one byte, so a field accepted for optimisation
    // is not reported as empty because of its format.
    return size ? size : 1;
}

// Both write exports get their answer here, so they agree on a field. 0 means that writes to this
// address are not merged; an invalid model or area ends here before the area tables are asked.
DWORD writeBlockSize(const uPLCSETUP* setup, WORD area, WORD format) {
    const WORD model = ModelOf(setup);
    if (!IsValidModel(model) || !IsValidArea(area)) return 0;
    if (driverDescription().variants.address.writeFormatsAsReads && !IsFormatOptimizable(model, format, area)) return 0;
    // Access is tested at the area's lowest valid offset for an ordinary numeric field, so the
    // answer holds for the area and does not depend on the address asked about.
    if (driverDescription().variants.address.writeNeedsAccess &&
        !IsAreaAccessValid(model, kDisplayNumeric, area, GetAreaValidMinOffset(model, area), kFieldClassOrdinary))
        return 0;
    return GetAreaWriteBlockSize(model, area);
}

}  // namespace

PLC_OVERRIDABLE DWORD ExpOptimizationSupported(uPLCSETUP* setup, tagFIELDREC* field, BYTE* count) {
    // Cleared before the first test, so a refusal leaves the host a count of 0 and not an old one.
    if (count) *count = 0;
    if (field == nullptr) return 0;
    // An attribute field joins only with its dynamic bit set; a static one is refused like the
    // other field classes.
    const bool dynamicAttribute = field->fieldClass == kAttributeField && (field->attribute & kDynamicAttribute);
    if (field->fieldClass != kOrdinaryField && !dynamicAttribute) return 0;
    const uPLCADR& address = field->address;
    if (!IsFormatOptimizable(ModelOf(setup), AddressFormat(address), AddressArea(address))) return 0;
    if (count) *count = valueSize(address, field->width);
    return 1;
}

PLC_OVERRIDABLE DWORD ExpNumBytesForOptimization(uPLCSETUP* setup, uPLCADR* address) {
    if (address == nullptr) return 0;
    const WORD model = ModelOf(setup), area = AddressArea(*address);
    if (g_maxMessageLength == 0) return GetAreaReadSpan(model, area);
    // A host limit can shorten the message but not stretch it beyond the area: a limit of 100 with
    // a span of 240 gives 100, a limit of 500 gives 240.
    return std::min<DWORD>(g_maxMessageLength, GetAreaMaxReadSpan(model, area));
}

// Storing 0 takes the limit away again, and ExpNumBytesForOptimization goes back to the area's own
// read span.
PLC_OVERRIDABLE WORD SetMaxOptMsgLen(WORD length) { return g_maxMessageLength = length; }

WORD plc::StoredMessageLength() { return g_maxMessageLength; }

PLC_OVERRIDABLE DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    // Two addresses may share a message when byte 0 and the area byte agree; the offset plays no
    // part. The short form has its area byte at 3, the other forms at 1.
    const int areaByte = isShort() ? 3 : 1;
    return first[0] == second[0] && first[areaByte] == second[areaByte] ? 1 : 0;
}

PLC_OVERRIDABLE DWORD ExpGetByteOffsetAndLengthForOpt(BYTE* panel, uPLCSETUP*, DWORD length, DWORD, DWORD* lengthOut) {
    if (lengthOut) *lengthOut = length;
    if (panel == nullptr) return 0;
    // A layout that places the position itself goes before the three built-in forms. The bytes are
    // stored low byte first and read from the highest down: 34 12 gives 0x1234.
    if (const AddressFieldPlace held = driverDescription().addressLayout.neutralPosition; held.width != 0) {
        DWORD position = 0;
        for (int i = held.width - 1; i >= 0; --i) position = position << 8 | panel[held.at + i];
        return position;
    }
    if (isWide()) return PanelPosition(panel);
    const int at = isShort() ? 1 : 2;
    // Low byte first, so the bytes 05 01 give 0x105, which is 261.
    return static_cast<DWORD>(panel[at] | panel[at + 1] << 8);
}

// The wide form's bit areas count bits: a message over bits starts on a byte.
PLC_OVERRIDABLE DWORD ExpSetPLCAddressForOpt(BYTE* out, BYTE* in, uPLCSETUP* setup) {
    if (out == nullptr || in == nullptr) return 0;
    // The whole address is copied first, so the output is complete also when nothing is rounded
    // below.
    std::memcpy(out, in, ExpGetGALength());
    if (!isWide()) return 1;
    const WORD model = ModelOf(setup);
    // This area stands if no candidate has the project code found in the address.
    WORD area = GetModelDefaultArea(model);
    for (WORD candidate = 1; candidate <= kLastSearchedArea; ++candidate) {
        if (GetAreaProjectCode(model, candidate) == in[1] && IsAreaAvailable(model, candidate)) {
            area = candidate;
            break;
        }
    }
    if (GetAreaElementSize(model, area) == 0) {
        // Clearing the low three bits rounds down to a byte boundary: bit 13 becomes bit 8. The
        // result goes back into bytes 2 to 5, low byte first; the input address stays as it was.
        const DWORD position = PanelPosition(in) & ~7u;
        for (int i = 0; i < 4; ++i) out[2 + i] = static_cast<BYTE>(position >> (8 * i));
    }
    return 1;
}

// Families without datagrams keep the plain answers: no datagram, nothing
// placed or found, the image unchanged.
PLC_OVERRIDABLE DWORD ExpCreateNewDataGram(BYTE* message, BYTE* lengthByte, WORD* messageCount, WORD* totalCount,
                                           DWORD key, uPLCSETUP* setup, DWORD flag, BYTE*, BYTE* address) {
    if (flag != 0) return 0;
    // The node comes from the address if there is one, else from the message, else it is 0.
    const BYTE node = address ? address[0] : message ? message[0] : 0;
    return datagrams::Create(message, lengthByte, messageCount, totalCount, key, node, setup, address);
}
PLC_OVERRIDABLE DWORD ExpPlaceDataItemInDataGram(DWORD valueBytes, BYTE* address, BYTE* message, BYTE* lengthByte,
                                                 WORD* messageCount, WORD* totalCount, DWORD key, DWORD,
                                                 uPLCSETUP* setup) {
    return datagrams::Place(valueBytes, address, message, lengthByte, messageCount, totalCount, key, setup);
}
PLC_OVERRIDABLE DWORD ExpPlaceDataGramsInProjectFile(BYTE* image, DWORD position) {
    return datagrams::Write(image, position);
}
PLC_OVERRIDABLE void ExpAlignPointersToDataGrams(LONG shift) { datagrams::Align(shift); }
PLC_OVERRIDABLE DWORD ExpDataItemInDataGram(BYTE* message, DWORD, BYTE* image, uPLCSETUP* setup, BYTE* address,
                                            DWORD* offset) {
    return datagrams::Locate(message, image, address, setup, offset);
}
PLC_OVERRIDABLE DWORD ExpPutSpecialFile(void*, void*, DWORD) { return 0; }
PLC_OVERRIDABLE DWORD ExpGetSlaveIDFromGA(BYTE*, uPLCSETUP*, WORD*) { return 0; }
PLC_OVERRIDABLE DWORD ExpGetSetGATagIndex(BYTE*, int, DWORD, DWORD) { return 0; }

PLC_OVERRIDABLE DWORD ExpIsWriteOptimizationSupported(uPLCSETUP* setup, tagFIELDREC* field, BYTE* count) {
    if (count) *count = 0;
    if (field == nullptr) return 0;
    // The block size is both the answer and the condition for the count: a field that cannot be
    // merged keeps the count of 0.
    const DWORD block = writeBlockSize(setup, AddressArea(field->address), AddressFormat(field->address));
    if (block != 0 && count) *count = valueSize(field->address, field->width);
    return block;
}

PLC_OVERRIDABLE DWORD ExpNumBytesForWriteOptimization(uPLCSETUP* setup, uPLCADR* address) {
    return address ? writeBlockSize(setup, AddressArea(*address), AddressFormat(*address)) : 0;
}
