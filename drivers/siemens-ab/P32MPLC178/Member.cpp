// P32MPLC178 "Simatic S7 ETH": the S7 family over Ethernet, thirteen models.
#include <algorithm>
#include <cstdio>

#include "S7Family.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "plcframework/DatagramList.h"

namespace plc {
namespace {

using s7::areaBit;
using enum s7::Area;
constexpr WORD kOffered = areaBit(kDataBlock) | areaBit(kInput) | areaBit(kOutput) | areaBit(kMemory) |
                           areaBit(kTimerValue) | areaBit(kCounterValue);
constexpr WORD kBlocksOnly = areaBit(kDataBlock) | areaBit(kInput) | areaBit(kOutput) | areaBit(kMemory);

// PLC string, DB offsets, highest DB, I/Q, M, SM, PI, PQ, T/C, HC, offered areas.
constexpr s7::ModelRow kModels[] = {
    {"S7-300.", 16383, 511, 127, 127, 127, 767, 767, 127, 0, kOffered},
    {"S7-313/314/315.", 16383, 511, 127, 2047, 255, 767, 767, 255, 0, kOffered},
    {"S7-412.", 65535, 4095, 4095, 4095, 255, 767, 767, 2047, 0, kOffered},
    {"S7-413.", 65535, 8191, 2047, 511, 255, 767, 767, 255, 0, kOffered},
    {"S7-414.", 65535, 4095, 8191, 8191, 255, 767, 767, 2047, 0, kOffered},
    {"S7-416.", 65535, 4095, 16383, 16383, 255, 767, 767, 2047, 0, kOffered},
    {"S7-315-2.", 16383, 1023, 127, 2047, 255, 767, 767, 255, 0, kOffered},
    {"S7-318-2.", 65535, 2047, 2047, 8191, 255, 767, 767, 2047, 0, kOffered},
    {"S7-417.", 65535, 8191, 16383, 16383, 255, 767, 767, 2047, 0, kOffered},
    {"S7-319-3PN.", 65535, 4095, 2047, 8191, 255, 767, 767, 2047, 0, kOffered},
    {"S7-1211C.", 16383, 511, 1023, 4095, 255, 0, 0, 0, 0, kBlocksOnly},
    {"S7-1212C.", 16383, 511, 1023, 4095, 255, 0, 0, 0, 0, kBlocksOnly},
    {"S7-1214C.", 16383, 511, 1023, 8191, 255, 0, 0, 0, 0, kBlocksOnly},
};


// A request of at most 222 bytes: 12 plus 5 and the length of each item; the
// reply 24 plus 12 for each item. The data follow the message length up to
// 224 and none is read while the host has set none.
constexpr DatagramRules kDatagrams = {
    .marker = 12,
    .positionAt = 4,
    .sizeWidth = 2,
    .blockAt = 2,
    .maxItems = 20,
    .maxItemBytes = 60,
    .mergeSpan = 60,
    .request = {.start = 12, .perItem = 5, .perValueByte = 1, .limit = 222},
    .answer = {.start = 24, .perItem = 12, .limit = 222},
    .unsetLength = 0,
    .shortLength = 224,
    .longLength = 224,
};

// The smaller CPUs take 14 items; four of them at most 130 data bytes.
void datagramLimits(WORD model, DatagramRules& rules) {
    const bool fewItems = model <= 2 || model == 7 || model == 8 || model == 10 || model == 11 || model == 12;
    rules.maxItems = fewItems ? 14 : 20;
    rules.dataBytesCap = model <= 2 || model == 7 || model == 8 ? 130 : 0;
}

// Setup bytes 3 to 6: the controller's IP address; byte 7 its slot (2 to 255).
constexpr std::size_t kIp = 3, kSlot = 7;

void modelDefaults(uPLCSETUP& setup) { setup.bytes[kSlot] = 2; }
void packProtocolParams(const uPLCSETUP& setup, BYTE* record) {
    std::copy_n(setup.bytes + kIp, 4, record);
    record[4] = s7::Clamped(setup.bytes[kSlot], 2, 255, 2);
}
void unpackProtocolParams(const BYTE* record, uPLCSETUP& setup) {
    std::copy_n(record, 4, setup.bytes + kIp);
    setup.bytes[kSlot] = s7::Clamped(record[4], 2, 255, 2);
}


enum : int { kSlotEdit = 525, kIpEdit = 550 };

void showSetup(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = plc::RecordSetup(record);
    setup.bytes[kSlot] = s7::Clamped(setup.bytes[kSlot], 2, 255, 2);
    s7::ShowDialogNumber(dialog, kSlotEdit, setup.bytes[kSlot]);
    for (int i = 0; i < 4; ++i) s7::ShowDialogNumber(dialog, kIpEdit + i, setup.bytes[kIp + i]);
}
// A controller's line in the list of configured controllers: its address and slot.
void nodeListHead(const uPLCSETUP& node, char* text, std::size_t size) {
    char ip[16] = {};
    ExpGetPLCNodeStringAsIP(const_cast<uPLCSETUP*>(&node), ip);
    std::snprintf(text, size, "%s (%u)", ip, unsigned{node.bytes[kSlot]});
}

void applySetup(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = plc::RecordSetup(record);
    setup.bytes[kSlot] = s7::Clamped(s7::DialogNumber(dialog, kSlotEdit), 2, 255, 2);
    for (int i = 0; i < 4; ++i) setup.bytes[kIp + i] = s7::Clamped(s7::DialogNumber(dialog, kIpEdit + i), 0, 255, 0);
}

}  // namespace

const DriverDescription& driverDescription() {
    // Not const: placing a datagram item sets the model's limits in it.
    static DriverDescription description = s7::S7Description({
        .protocol = 196,
        .seriesText = "Simatic S7 ETH",
        .models = kModels,
        .realOnBargraphs = true,
        .messageReadSpan = 224,
        .datagrams = kDatagrams,
        .datagramLimits = datagramLimits,
        .modelDefaults = modelDefaults,
        .packProtocolParams = packProtocolParams,
        .unpackProtocolParams = unpackProtocolParams,
        .setupDialog = {.show = showSetup, .apply = applySetup, .nodeListHead = nodeListHead},
    });
    return description;
}

}  // namespace plc
