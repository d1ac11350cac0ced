// The neutral address pair and the local protocol parameters: the
// framework's skeleton over the family's tables and address layout. The
// other neutral forms are in NeutralForms.cpp.
#include <cstdint>
#include <cstring>
#include <optional>

#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

using namespace plc;

namespace {

// The node a panel address takes when its controller has no node set: the
// station byte of the last local protocol conversion that had a context.
BYTE g_defaultNode = 0;

constexpr std::size_t kContextStationByte = 83;
constexpr std::size_t kRecordModel = 10, kRecordNode = 11;
constexpr WORD kRecordNodeSet = 0x8000;

bool holdsByteAddresses() { return driverDescription().addressLayout.wordAreasHoldByteAddresses; }
bool isShort() { return driverDescription().addressLayout.shortPanelAddress; }
bool isWide() { return !isShort() && driverDescription().addressLayout.widePanelAddress; }

int valueSizeOf(WORD format, int length) { return format == FormatAscii() ? length : GetFormatByteSize(format); }

}  // namespace

namespace plc {

DWORD MirrorPanelPosition(DWORD position, int valueSize, int wordSize) {
    if (wordSize == 2 && valueSize <= 1) return position ^ 1u;
    if (wordSize == 4 && valueSize <= 1) return (position & ~3u) | (3u - (position & 3u));
    if (wordSize == 4 && valueSize == 2) return position ^ 2u;
    return position;
}

int PanelValueSizeOfForm(const BYTE* dataForm) {
    const BYTE formClass = dataForm[0] & 0x3F;
    return formClass == 0 ? 0 : formClass == 3 ? 4 : formClass == 2 ? 2 : 1;
}

BYTE DefaultPanelNode() { return g_defaultNode; }

DWORD PanelPosition(const BYTE* panel) {
    return DWORD{panel[2]} | DWORD{panel[3]} << 8 | DWORD{panel[4]} << 16 | DWORD{panel[5]} << 24;
}

DWORD ConvertAddressToPanel(BYTE* panel, const uPLCADR& address, const uPLCSETUP* setup, BYTE* bitOut, int raw,
                            int length) {
    const WORD model = ModelOf(setup);
    const WORD area = AddressArea(address);
    const WORD format = AddressFormat(address);
    const LONG bias = GetAreaOffsetBias(model, area);
    const int elementSize = GetAreaElementSize(model, area);
    const int wordSize = GetAreaWordSize(model, area);
    const int valueSize = valueSizeOf(format, length);
    const WORD bitField = AddressBitField(address);
    const DWORD stored = AddressOffset(address);
    DWORD position = 0;
    BYTE bit = 0;
    if (elementSize == 0) {
        const DWORD bitPosition = static_cast<DWORD>(bias + static_cast<LONG>(stored));
        bit = static_cast<BYTE>(bitPosition % 8);
        position = isWide() ? bitPosition : bitPosition / 8;
    } else {
        // A family whose word areas hold byte addresses already stores the byte.
        position = holdsByteAddresses() && elementSize == 2
                       ? static_cast<DWORD>(elementSize * bias + static_cast<LONG>(stored))
                       : static_cast<DWORD>(elementSize * (bias + static_cast<LONG>(stored)));
        if (!raw && format == FormatBit() && bitField != 0) {
            position += (bitField - 1u) / 8u;
            bit = static_cast<BYTE>((bitField - 1u) % 8u);
        }
        if (!raw && valueSize < wordSize) position += AddressByteIndex(address);
    }
    if (!raw && IsAreaByteSwapped(model, area))
        position = MirrorPanelPosition(position, format == FormatBit() ? 0 : valueSize, wordSize);
    const BYTE code = static_cast<BYTE>(GetAreaProjectCode(model, area));
    const bool nodeSet = setup && (setup->common.flags & kPlcSetupNodeIdSet);
    const BYTE node = nodeSet ? static_cast<BYTE>(setup->common.nodeId) : g_defaultNode;
    if (isShort()) {
        panel[0] = address.bytes[0];
        panel[1] = static_cast<BYTE>(position);
        panel[2] = static_cast<BYTE>(position >> 8);
        panel[3] = code;
    } else {
        panel[0] = node;
        panel[1] = code;
        panel[2] = static_cast<BYTE>(position);
        panel[3] = static_cast<BYTE>(position >> 8);
        if (isWide()) {
            panel[4] = static_cast<BYTE>(position >> 16);
            panel[5] = static_cast<BYTE>(position >> 24);
        } else {
            panel[4] = 0;
        }
    }
    if (bitOut) *bitOut = bit;
    return 1;
}

DWORD ConvertAddressFromPanel(uPLCADR& address, const BYTE* panel, const uPLCSETUP* setup, const BYTE* dataForm,
                              int panelLength) {
    const WORD model = ModelOf(setup);
    const bool bitClass = dataForm && (dataForm[0] & 0x3F) == 0;
    const BYTE bit = bitClass ? dataForm[1] : 0;
    const BYTE code = isShort() ? (panelLength > 3 ? panel[3] : 0) : panel[1];
    const DWORD rawPosition = isShort()  ? DWORD{panel[1]} | DWORD{panel[2]} << 8
                              : isWide() ? PanelPosition(panel)
                                         : DWORD{panel[2]} | DWORD{panel[3]} << 8;
    const BYTE node = panel[0];
    struct Found { WORD area; std::int64_t offset; WORD bitField; BYTE byteIndex; };
    std::optional<Found> taken, lastMatch;
    for (WORD area = 1; area <= driverDescription().areaCount && !taken; ++area) {
        if (GetAreaProjectCode(model, area) != code) continue;
        if (!IsAreaAvailable(model, area) && !IsAreaAvailableSpecial(model, area)) continue;
        const int elementSize = GetAreaElementSize(model, area);
        const LONG bias = GetAreaOffsetBias(model, area);
        DWORD position = rawPosition;
        if (dataForm && IsAreaByteSwapped(model, area))
            position = MirrorPanelPosition(position, PanelValueSizeOfForm(dataForm), GetAreaWordSize(model, area));
        Found found{area, 0, 0, 0};
        if (elementSize == 0) {
            // The wide form's position already counts bits.
            found.offset = isWide() ? std::int64_t{position} - bias : std::int64_t{position} * 8 + bit - bias;
        } else if (holdsByteAddresses() && elementSize == 2) {
            found.offset = std::int64_t{position} - std::int64_t{elementSize} * bias;
            found.bitField = bitClass ? static_cast<WORD>(bit + 1) : 0;
        } else {
            found.offset = std::int64_t{position / elementSize} - bias;
            const BYTE rest = static_cast<BYTE>(position % elementSize);
            // Without a data form the remainder says nothing: bit and byte stay 0.
            if (bitClass) found.bitField = static_cast<WORD>(bit + rest * 8 + 1);
            else if (dataForm) found.byteIndex = rest;
        }
        const bool inRange = found.offset >= 0 && found.offset <= std::int64_t{LargestStoredOffset()};
        uPLCADR probe = address;
        SetAddressArea(probe, area);
        SetAddressOffset(probe, static_cast<DWORD>(inRange ? found.offset : 0));
        const DWORD element = AddressElementOffset(model, probe);
        const LONG checked = SpinAreaOffset(model, static_cast<LONG>(element), FormatBit(), area, 0, 0, 2);
        if (inRange && static_cast<DWORD>(checked) == element) taken = found;
        else lastMatch = Found{area, StoredOffsetOfElement(model, area, static_cast<DWORD>(checked)), 0, 0};
    }
    if (!taken) {
        const WORD area = GetModelDefaultArea(model);
        taken = lastMatch ? *lastMatch
                          : Found{area, StoredOffsetOfElement(model, area, GetAreaMinOffset(model, area)), 0, 0};
    }
    SetAddressArea(address, taken->area);
    SetAddressOffset(address, static_cast<DWORD>(taken->offset));
    SetAddressBitField(address, taken->bitField);
    SetAddressByteIndex(address, taken->byteIndex);
    if (!isShort()) SetAddressNode(address, dataForm ? 255 : node);
    else address.bytes[0] = node;
    if (setup && (setup->common.flags & kPlcSetupNodeIdSet)) address.record.nodeKey = node;
    return 1;
}

}  // namespace plc

PLC_OVERRIDABLE DWORD ExpGetGALength() { return isShort() ? 4 : isWide() ? 6 : 5; }

PLC_OVERRIDABLE DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit,
                                                   int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    return ConvertAddressToPanel(panel, *address, setup, bit, raw, length);
}

PLC_OVERRIDABLE DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm,
                                                   int length, int panelLength) {
    if (address == nullptr || panel == nullptr) return 0;
    return ConvertAddressFromPanel(*address, panel, setup, dataForm, panelLength);
}

PLC_OVERRIDABLE DWORD ExpConvertLocalProtocParamProject2PLC(BYTE* record, uPLCSETUP* setup, BYTE* context) {
    if (context) g_defaultNode = context[kContextStationByte];
    if (record == nullptr || setup == nullptr) return 0;
    std::memset(record, 0, kLocalProtocolRecordSize);
    if (const auto pack = driverDescription().hooks.packProtocolParams) pack(*setup, record);
    record[kRecordModel] = static_cast<BYTE>(setup->common.model);
    WORD node = setup->common.nodeId & 0x7FFF;
    if (setup->common.flags & kPlcSetupNodeIdSet) node |= kRecordNodeSet;
    record[kRecordNode] = static_cast<BYTE>(node);
    record[kRecordNode + 1] = static_cast<BYTE>(node >> 8);
    return 1;
}

PLC_OVERRIDABLE DWORD ExpConvertLocalProtocParamPLC2Project(BYTE* record, uPLCSETUP* setup, void*) {
    if (record == nullptr || setup == nullptr) return 0;
    if (const auto unpack = driverDescription().hooks.unpackProtocolParams) unpack(record, *setup);
    setup->common.model = record[kRecordModel];
    const WORD node = static_cast<WORD>(record[kRecordNode] | record[kRecordNode + 1] << 8);
    setup->common.nodeId = node & 0x7FFF;
    if (node & kRecordNodeSet) setup->common.flags |= kPlcSetupNodeIdSet;
    else setup->common.flags &= static_cast<BYTE>(~kPlcSetupNodeIdSet);
    return 1;
}

