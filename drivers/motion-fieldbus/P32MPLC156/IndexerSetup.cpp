// The setup's part (the axis number in hexadecimal, 0 to F, and the axes in
// the node lists), the address of a new field (no record, its own axis),
// and the neutral form: node, record code, byte address, the record's type
// word with the field's sign, the index and the send mode.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Indexer.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"
#include "plcframework/SetupDialog.h"
#include "tagFIELDREC.h"
#include "win32ui/dialog.h"

namespace plc::indexer {
namespace {

constexpr int kAxisEdit = 517;
constexpr WORD kHighestAxis = 0xF;
constexpr std::size_t kNeutralSize = 8, kTypeWordAt = 4, kIndexAt = 6, kSendModeAt = 7;
constexpr WORD kSignBit = 1u << 14;

void showAxis(HWND dialog, PlcSetupDlgRecord& record) {
    char text[8] = {};
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(RecordSetup(record).common.nodeId));
    SetDlgItemText(dialog, kAxisEdit, text);
}

// A text that is no axis number 0 to F gives axis 0.
void applyAxis(HWND dialog, PlcSetupDlgRecord& record) {
    char text[16] = {};
    GetDlgItemText(dialog, kAxisEdit, text, sizeof text);
    char* end = nullptr;
    const unsigned long axis = std::strtoul(text, &end, 16);
    const bool number = end != text && *end == '\0';
    RecordSetup(record).common.nodeId = number && axis <= kHighestAxis ? static_cast<WORD>(axis) : WORD{0};
}

void axisText(const uPLCSETUP& node, char* text, std::size_t size) {
    std::snprintf(text, size, "%02X", static_cast<unsigned>(node.common.nodeId));
}

void newField(tagFIELDREC& field, const uPLCSETUP*) { field.address.bytes[kSendModeByte] = kNodeOnly; }

}  // namespace

void SetIndexerSetup(DriverDescription& d) {
    d.setupDialog.show = showAxis;
    d.setupDialog.apply = applyAxis;
    d.setupDialog.nodeListHead = axisText;
    d.setupDialog.nodeText = axisText;
    d.hooks.fieldAddressDefaults = newField;
}

// The record's type word: the value type, then its element size, whether it
// has an index, offsets, is a command, and for a text its two sign bits.
WORD TypeWordOf(const Record& r) {
    BYTE high = ElementSizeOf(r.type) & 0x07;
    if (r.indexed) high |= 0x08;
    if (HasOffsetRange(r)) high |= 0x10;
    if (r.flags & COMMAND) high |= 0x20;
    if (r.type == TEXT) high |= (r.flags & TEXT_SIGN) ? 0xC0 : 0x80;
    return static_cast<WORD>(r.type | high << 8);
}

}  // namespace plc::indexer

using namespace plc;
using namespace plc::indexer;

namespace {

WORD get16(const BYTE* at) { return static_cast<WORD>(at[0] | at[1] << 8); }
void put16(BYTE* at, WORD value) {
    at[0] = static_cast<BYTE>(value);
    at[1] = static_cast<BYTE>(value >> 8);
}
BYTE sendModeOf(BYTE mode) { return mode == kBroadcast ? kBroadcast : kNodeOnly; }

}  // namespace

DWORD ExpGetGALength() { return kNeutralSize; }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bitOut, int raw, int) {
    if (panel == nullptr || address == nullptr) return 0;
    std::memset(panel, 0, kNeutralSize);
    const WORD id = AddressArea(*address);
    const Record* r = RecordOf(id);
    if (r == nullptr) return 0;
    const BYTE element = ElementSizeOf(r->type);
    DWORD position = AddressOffset(*address) * element;
    BYTE bit = 0;
    const WORD bitField = AddressBitField(*address);
    if (!raw && AddressFormat(*address) == BIT && bitField != 0) {
        position += (bitField - 1u) / 8u;
        bit = static_cast<BYTE>((bitField - 1u) % 8u);
    } else if (!raw && GetFormatByteSize(AddressFormat(*address)) < element) {
        position += AddressByteIndex(*address);
    }
    const bool nodeSet = setup && (setup->common.flags & kPlcSetupNodeIdSet);
    panel[0] = nodeSet ? static_cast<BYTE>(setup->common.nodeId) : DefaultPanelNode();
    panel[1] = static_cast<BYTE>(GetAreaProjectCode(ModelOf(setup), id));
    put16(panel + 2, static_cast<WORD>(position));
    WORD type = static_cast<WORD>(TypeWordOf(*r) & ~kSignBit);
    if (address->bytes[kSignedByte]) type |= kSignBit;
    put16(panel + kTypeWordAt, type);
    panel[kIndexAt] = address->bytes[kIndexByte];
    panel[kSendModeAt] = sendModeOf(address->bytes[kSendModeByte]);
    if (bitOut) *bitOut = bit;
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int,
                                   int panelLength) {
    if (address == nullptr || panel == nullptr) return 0;
    if (panelLength > 0 && panelLength < static_cast<int>(kNeutralSize)) return 0;
    const WORD model = ModelOf(setup);
    const DWORD position = get16(panel + 2);
    const bool bitClass = dataForm && (dataForm[0] & 0x3F) == 0;
    for (WORD id = 1; id <= kRecordCount; ++id) {
        const Record* r = RecordOf(id);
        if (GetAreaProjectCode(model, id) != panel[1]) continue;
        if (!IsAreaAvailable(model, id) && !IsAreaAvailableSpecial(model, id)) continue;
        const BYTE element = ElementSizeOf(r->type);
        const DWORD offset = element ? position / element : position;
        if (offset < r->firstOffset || offset > r->lastOffset) continue;
        const BYTE rest = element ? static_cast<BYTE>(position % element) : 0;
        SetAddressArea(*address, id);
        SetAddressOffset(*address, offset);
        SetAddressBitField(*address, bitClass ? static_cast<WORD>(dataForm[1] + 8 * rest + 1) : WORD{0});
        SetAddressByteIndex(*address, bitClass || !dataForm ? 0 : rest);
        address->bytes[kIndexByte] = panel[kIndexAt];
        address->bytes[kSendModeByte] = sendModeOf(panel[kSendModeAt]);
        SetAddressNode(*address, dataForm ? 255 : panel[0]);
        return 1;
    }
    return 0;
}

// Two fields share a target when node, record, index and send mode agree
// and neither writes to every axis.
DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    if (first[kSendModeAt] == kBroadcast || second[kSendModeAt] == kBroadcast) return 0;
    return first[0] == second[0] && first[1] == second[1] && first[kIndexAt] == second[kIndexAt] &&
                   first[kSendModeAt] == second[kSendModeAt]
               ? 1
               : 0;
}
