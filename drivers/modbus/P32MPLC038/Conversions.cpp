// The panel address record of P32MPLC038 (node, area code, 16-bit offset,
// the bit beside it): bit areas count bits in it, so the output and internal
// coils share one coil space, and the registers are swapped in byte pairs.
#include <cstring>
#include <optional>

#include "Memobus.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::memobus;

namespace {

constexpr std::size_t kRecordBytes = 4;

bool isBitCode(BYTE code) { return code == kInputCode || code == kCoilCode; }
WORD positionOf(const BYTE* panel) { return static_cast<WORD>(panel[2] | panel[3] << 8); }

}  // namespace

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bitOut, int raw, int) {
    if (panel == nullptr || address == nullptr) return 0;
    const WORD model = ModelOf(setup);
    const WORD area = AddressArea(*address);
    const LONG element = static_cast<LONG>(AddressOffset(*address)) + GetAreaOffsetBias(model, area);
    DWORD position = 0;
    BYTE bit = 0;
    if (GetAreaElementSize(model, area) == 0) {
        position = static_cast<DWORD>(element);
        bit = static_cast<BYTE>(position % 8);
    } else {
        position = static_cast<DWORD>(element) * 2;
        const WORD bitField = AddressBitField(*address);
        const bool isBit = AddressFormat(*address) == FormatBit();
        if (!raw && isBit && bitField != 0) {
            position += (bitField - 1u) / 8u;
            bit = static_cast<BYTE>((bitField - 1u) % 8u);
        }
        if (!raw && IsAreaByteSwapped(model, area) && (isBit || GetFormatByteSize(AddressFormat(*address)) == 1))
            position ^= 1u;
    }
    const bool nodeSet = setup && (setup->common.flags & kPlcSetupNodeIdSet);
    panel[0] = nodeSet ? static_cast<BYTE>(setup->common.nodeId) : DefaultPanelNode();
    panel[1] = static_cast<BYTE>(GetAreaProjectCode(model, area));
    panel[2] = static_cast<BYTE>(position);
    panel[3] = static_cast<BYTE>(position >> 8);
    panel[4] = 0;
    if (bitOut) *bitOut = bit;
    return 1;
}

// The first offered area with the record's code whose range holds the
// offset: O before N, so coils 0 to 511 are outputs and 512 up internal.
DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int, int) {
    if (address == nullptr || panel == nullptr) return 0;
    const WORD model = ModelOf(setup);
    const bool bitClass = dataForm && (dataForm[0] & 0x3F) == 0;
    const BYTE bit = bitClass ? dataForm[1] : 0;
    const BYTE code = panel[1];
    struct Found { WORD area; LONG offset; WORD bitField; BYTE byteIndex; };
    std::optional<Found> taken;
    for (WORD area = 1; area <= driverDescription().areaCount && !taken; ++area) {
        if (GetAreaProjectCode(model, area) != code || !IsAreaAvailable(model, area)) continue;
        DWORD position = positionOf(panel);
        Found found{area, 0, 0, 0};
        if (GetAreaElementSize(model, area) == 0) {
            found.offset = static_cast<LONG>(position) - GetAreaOffsetBias(model, area);
        } else {
            if (dataForm && IsAreaByteSwapped(model, area) && (bitClass || (dataForm[0] & 0x3F) == 1)) position ^= 1u;
            found.offset = static_cast<LONG>(position / 2) - GetAreaOffsetBias(model, area);
            const BYTE rest = static_cast<BYTE>(position % 2);
            if (bitClass) found.bitField = static_cast<WORD>(bit + rest * 8 + 1);
            else found.byteIndex = rest;
        }
        if (found.offset >= static_cast<LONG>(GetAreaMinOffset(model, area)) &&
            found.offset <= static_cast<LONG>(GetAreaMaxOffset(model, area)))
            taken = found;
    }
    if (!taken) {
        const WORD area = GetModelDefaultArea(model);
        taken = Found{area, static_cast<LONG>(GetAreaMinOffset(model, area)), 0, 0};
    }
    SetAddressArea(*address, taken->area);
    SetAddressOffset(*address, static_cast<DWORD>(taken->offset));
    SetAddressBitField(*address, taken->bitField);
    SetAddressByteIndex(*address, taken->byteIndex);
    SetAddressNode(*address, dataForm ? 255 : panel[0]);
    if (setup && (setup->common.flags & kPlcSetupNodeIdSet)) address->record.nodeKey = panel[0];
    return 1;
}

// A read item's byte in its block: bit areas count bits in the record.
DWORD ExpGetByteOffsetAndLengthForOpt(BYTE* panel, uPLCSETUP*, DWORD length, DWORD, DWORD* lengthOut) {
    if (lengthOut) *lengthOut = length;
    if (panel == nullptr) return 0;
    const WORD position = positionOf(panel);
    return isBitCode(panel[1]) ? position / 8u : position;
}

// A block over bits starts on a byte.
DWORD ExpSetPLCAddressForOpt(BYTE* out, BYTE* in, uPLCSETUP*) {
    if (out == nullptr || in == nullptr) return 0;
    std::memcpy(out, in, kRecordBytes);
    if (isBitCode(in[1])) {
        const WORD position = static_cast<WORD>(positionOf(in) & ~7u);
        out[2] = static_cast<BYTE>(position);
        out[3] = static_cast<BYTE>(position >> 8);
    }
    return 1;
}
