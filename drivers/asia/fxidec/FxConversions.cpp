// The FX panel form of an address and the read blocks that share it. The
// bit inside the addressed byte travels beside the record.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Fx.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::asia;

namespace {

std::size_t codeBytes() { return ThisMember().panelCodeBytes == 1 ? 1 : 2; }
std::size_t cpuBytes() { return ThisMember().panelCpuByte ? 1 : 0; }
WORD codeOf(const BYTE* panel) { return codeBytes() == 1 ? panel[1] : static_cast<WORD>(panel[1] | panel[2] << 8); }
// The area of a panel form: its code and, where addresses name a CPU, the CPU id.
DWORD areaKeyOf(const BYTE* panel) { return codeOf(panel) | (cpuBytes() ? DWORD{panel[1 + codeBytes()]} << 16 : 0); }
const BYTE* byteAddressAt(const BYTE* panel) { return panel + 1 + codeBytes() + cpuBytes(); }

bool nodeSet(const uPLCSETUP* setup) { return setup && (setup->common.flags & kPlcSetupNodeIdSet); }

WORD get16(const BYTE* at) { return static_cast<WORD>(at[0] | at[1] << 8); }
void put16(BYTE* at, WORD value) {
    at[0] = static_cast<BYTE>(value);
    at[1] = static_cast<BYTE>(value >> 8);
}

DWORD mirrored(DWORD position, WORD format, int wordSize) {
    const bool bitOrByte = format == kBit || GetFormatByteSize(format) == 1;
    return wordSize == 2 && bitOrByte ? position ^ 1u : position;
}

void toPanel(BYTE* panel, const uPLCADR& address, const uPLCSETUP* setup, BYTE* bitOut, int raw) {
    const WORD model = ModelOf(setup);
    const WORD area = AddressArea(address);
    const WORD format = AddressFormat(address);
    const std::int64_t element = std::int64_t{AddressOffset(address)} + GetAreaOffsetBias(model, area);
    const int size = GetAreaElementSize(model, area);
    const WORD bitField = AddressBitField(address);
    std::int64_t position = 0;
    BYTE bit = 0;
    if (size == 0) {
        // A negative element (an offset below the bias) has no byte; it
        // stays at the area's first rather than wrapping to the far end.
        position = element < 0 ? 0 : element / 8;
        bit = element < 0 ? 0 : static_cast<BYTE>(element % 8);
    } else {
        position = element < 0 ? 0 : element * size;
        if (format == kBit && bitField != 0 && !raw) {
            position += (bitField - 1) / 8;
            bit = static_cast<BYTE>((bitField - 1) % 8);
        }
    }
    if (!raw) {
        const int word = GetAreaWordSize(model, area);
        const int valueSize = GetFormatByteSize(format);
        if ((valueSize == 1 && word > 1) || (valueSize == 2 && word == 4)) position += AddressByteIndex(address);
        if (IsAreaByteSwapped(model, area)) position = mirrored(static_cast<DWORD>(position), format, word);
    }
    panel[0] = nodeSet(setup) ? static_cast<BYTE>(setup->common.nodeId) : DefaultPanelNode();
    const WORD code = static_cast<WORD>(GetAreaProjectCode(model, area));
    if (codeBytes() == 1) panel[1] = static_cast<BYTE>(code);
    else put16(panel + 1, code);
    if (cpuBytes()) panel[1 + codeBytes()] = static_cast<BYTE>(AddressBlock(address));
    put16(panel + 1 + codeBytes() + cpuBytes(), static_cast<WORD>(position));
    if (bitOut) *bitOut = bit;
}

// An uploaded image may hold any code and byte address: it becomes a field
// address only inside an available area of that code.
void fromPanel(uPLCADR& address, const BYTE* panel, const uPLCSETUP* setup, const BYTE* dataForm) {
    const WORD model = ModelOf(setup);
    const bool bitForm = dataForm && (dataForm[0] & 0x3F) == 0;
    const std::int64_t bitNumber = bitForm ? dataForm[1] : 0;
    const WORD code = codeOf(panel);
    const WORD fallback = GetModelDefaultArea(model);
    WORD area = fallback;
    std::int64_t offset = GetAreaMinOffset(model, fallback);
    WORD bit = 1;
    BYTE position = 0;
    for (WORD i = 1; i <= driverDescription().areaCount; ++i) {
        if (GetAreaProjectCode(model, i) != code) continue;
        if (!IsAreaAvailable(model, i) && !IsAreaAvailableSpecial(model, i)) continue;
        DWORD x = get16(byteAddressAt(panel));
        if (dataForm && IsAreaByteSwapped(model, i))
            x = mirrored(x, bitForm ? WORD{kBit} : (dataForm[0] & 0x3F) == 1 ? WORD{kByte} : WORD{kWord},
                         GetAreaWordSize(model, i));
        const int size = GetAreaElementSize(model, i);
        const LONG bias = GetAreaOffsetBias(model, i);
        std::int64_t found = 0;
        area = i;
        if (size > 0) {
            found = std::int64_t{x / static_cast<DWORD>(size)} - bias;
            bit = 0;
            position = 0;
            if (bitForm) bit = static_cast<WORD>(bitNumber + 8 * (x % static_cast<DWORD>(size)) + 1);
            else if (dataForm) position = static_cast<BYTE>(x % static_cast<DWORD>(size));
        } else {
            found = 8 * std::int64_t{x} - bias + bitNumber;
            bit = 0;
            position = 0;
        }
        // A byte address no offset of the area reaches still leaves an
        // offset inside the area, never one kept from another area.
        const LONG probe = static_cast<LONG>(std::clamp<std::int64_t>(found, 0, 0xFFFF));
        offset = SpinAreaOffset(model, probe, kBit, i, 0, 0, 2);
        if (offset == found) break;
    }
    SetAddressArea(address, area);
    SetAddressOffset(address, static_cast<DWORD>(offset));
    SetAddressBitField(address, bit);
    SetAddressByteIndex(address, position);
    if (cpuBytes()) SetAddressBlock(address, panel[1 + codeBytes()]);
    SetAddressNode(address, dataForm ? 0xFF : panel[0]);
    if (nodeSet(setup)) address.record.nodeKey = panel[0];
}

}  // namespace

namespace plc::asia {
std::size_t FxPanelSize() { return 3 + codeBytes() + cpuBytes(); }
}  // namespace plc::asia

DWORD ExpGetGALength() { return static_cast<DWORD>(FxPanelSize()); }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int) {
    if (panel == nullptr || address == nullptr) return 0;
    toPanel(panel, *address, setup, bit, raw);
    return 1;
}

// A caller that names the record's length gets no read past it.
DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int,
                                   int panelLength) {
    if (address == nullptr || panel == nullptr) return 0;
    if (panelLength > 0 && static_cast<std::size_t>(panelLength) < FxPanelSize()) return 0;
    fromPanel(*address, panel, setup, dataForm);
    return 1;
}

// Two addresses may share a read when they reach the same node, area and CPU.
DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    return first[0] == second[0] && areaKeyOf(first) == areaKeyOf(second) ? 1 : 0;
}

DWORD ExpGetByteOffsetAndLengthForOpt(BYTE* panel, uPLCSETUP*, DWORD length, DWORD, DWORD* lengthOut) {
    if (lengthOut) *lengthOut = length;
    return panel == nullptr ? 0 : get16(byteAddressAt(panel));
}

DWORD ExpSetPLCAddressForOpt(BYTE* out, BYTE* in, uPLCSETUP*) {
    if (out == nullptr || in == nullptr) return 0;
    std::memcpy(out, in, FxPanelSize());
    return 1;
}
