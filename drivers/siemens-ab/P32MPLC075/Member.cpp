// P32MPLC075 "Profibus DP S7": the S7 family over Profibus DP, ten models.
#include <algorithm>

#include "S7Family.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"

namespace plc {
namespace {

using s7::areaBit;
using enum s7::Area;
// Timers, counters and the peripheral areas have no bit here, so the T/C, PI and PQ limits in the
// rows below belong to areas no model offers.
constexpr WORD kBlocksOnly = areaBit(kDataBlock) | areaBit(kInput) | areaBit(kOutput) | areaBit(kMemory);

// PLC string, DB offsets, highest DB, I/Q, M, SM, PI, PQ, T/C, HC, offered areas.
constexpr s7::ModelRow kModels[] = {
    {"S7-300.", 16383, 511, 127, 127, 127, 767, 767, 127, 0, kBlocksOnly},
    {"S7-313/314/315.", 16383, 511, 127, 2047, 255, 767, 767, 255, 0, kBlocksOnly},
    {"S7-412.", 65535, 4095, 4095, 4095, 255, 767, 767, 2047, 0, kBlocksOnly},
    {"S7-413.", 65535, 8191, 2047, 511, 255, 767, 767, 255, 0, kBlocksOnly},
    {"S7-414.", 65535, 4095, 8191, 8191, 255, 767, 767, 2047, 0, kBlocksOnly},
    {"S7-416.", 65535, 4095, 16383, 16383, 255, 767, 767, 2047, 0, kBlocksOnly},
    {"S7-315-2.", 16383, 1023, 127, 2047, 255, 767, 767, 255, 0, kBlocksOnly},
    {"S7-318-2.", 65535, 2047, 2047, 8191, 255, 767, 767, 2047, 0, kBlocksOnly},
    {"S7-417.", 65535, 8191, 16383, 16383, 255, 767, 767, 2047, 0, kBlocksOnly},
    {"S7-319-3PN.", 65535, 4095, 2047, 8191, 255, 767, 767, 2047, 0, kBlocksOnly},
};

// Setup byte 5: the panel's node on the bus (3 to 127); 6 a second node
// value (1 to 127).
constexpr std::size_t kPanelNode = 5, kSecondNode = 6;

void modelDefaults(uPLCSETUP& setup) {
    setup.bytes[kPanelNode] = 3;
    setup.bytes[kSecondNode] = 1;
}
void packProtocolParams(const uPLCSETUP& setup, BYTE* record) {
    // Clamping on the way out and again in unpackProtocolParams keeps the node in range whatever
    // the setup holds: a byte of 0 goes out as 3, one of 200 as 127.
    record[0] = s7::Clamped(setup.bytes[kPanelNode], 3, 127);
    // Only the low four bits leave, so 0x7A is packed as 0x0A. This record byte is not read back
    // on unpacking.
    record[1] = setup.bytes[0] & 0x0F;  // the baud-rate index
    record[2] = s7::Clamped(setup.bytes[kSecondNode], 1, 127);
}
// The serial settings stay as the setup has them.
void unpackProtocolParams(const BYTE* record, uPLCSETUP& setup) {
    setup.bytes[kPanelNode] = s7::Clamped(record[0], 3, 127);
    // Index 2, not 1: the byte between the two nodes is the baud-rate index.
    setup.bytes[kSecondNode] = s7::Clamped(record[2], 1, 127);
}


enum : int { kPanelEdit = 534 };

void showSetup(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = plc::RecordSetup(record);
    // Both nodes are corrected in the record itself, so merely showing the dialog can change the
    // setup.
    setup.bytes[kPanelNode] = s7::Clamped(setup.bytes[kPanelNode], 3, 127);
    setup.bytes[kSecondNode] = s7::Clamped(setup.bytes[kSecondNode], 1, 127);
    s7::ShowDialogNumber(dialog, kPanelEdit, setup.bytes[kPanelNode]);
    // A locked edit still displays its number, and applySetup reads that number back from it.
    EnableWindow(GetDlgItem(dialog, kPanelEdit), plc::CommunicationLocked(record) ? FALSE : TRUE);
}
void applySetup(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = plc::RecordSetup(record);
    setup.bytes[kPanelNode] = s7::Clamped(s7::DialogNumber(dialog, kPanelEdit), 3, 127);
    // The second node has no control in this dialog, so the stored value is kept and only brought
    // into range.
    setup.bytes[kSecondNode] = s7::Clamped(setup.bytes[kSecondNode], 1, 127);
}

}  // namespace

const DriverDescription& driverDescription() {
    // Built on the first call and kept for the life of the module, so the returned reference stays
    // valid.
    static const DriverDescription description = s7::S7Description({
        .protocol = 93,
        .seriesText = "SINEC L2-DP S7",
        .models = kModels,
        .baudRate = 10,
        .readSpan = 20,
        .writeOptimisation = false,
        .modelDefaults = modelDefaults,
        .packProtocolParams = packProtocolParams,
        .unpackProtocolParams = unpackProtocolParams,
        .setupDialog = {.show = showSetup, .apply = applySetup},
    });
    return description;
}

}  // namespace plc
