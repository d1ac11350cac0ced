// P32MPLC055 "Simatic S7 MPI": the S7 family over MPI, nine models.
#include <algorithm>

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

// PLC string, DB offsets, highest DB, I/Q, M, SM, PI, PQ, T/C, HC, offered areas.
constexpr s7::ModelRow kModels[] = {
    {"S7-300.", 8191, 511, 127, 1024, 127, 767, 767, 127, 0, kOffered},
    {"S7-314.", 8191, 511, 127, 2047, 255, 767, 767, 255, 0, kOffered},
    {"S7-412.", 8191, 4095, 4097, 8191, 255, 767, 767, 255, 0, kOffered},
    {"S7-413.", 8191, 8191, 2047, 511, 255, 767, 767, 255, 0, kOffered},
    {"S7-414.", 8191, 4095, 8191, 8191, 255, 767, 767, 255, 0, kOffered},
    {"S7-416.", 8191, 4095, 16383, 16383, 255, 767, 767, 511, 0, kOffered},
    {"S7-315-2.", 8191, 1023, 127, 16383, 255, 767, 767, 255, 0, kOffered},
    {"S7-318-2.", 8191, 2047, 2047, 8191, 255, 767, 767, 511, 0, kOffered},
    {"S7-417.", 8191, 8191, 16383, 16383, 255, 767, 767, 511, 0, kOffered},
};


// One datagram per key: a request of at most 200 bytes (24 plus 5 and the
// length of each item), a reply of 36 plus 12 for each item, 58 data bytes.
constexpr DatagramRules kDatagrams = {
    .marker = 12,
    .positionAt = 4,
    .sizeWidth = 1,
    .blockAt = 2,
    .maxItems = 20,
    .maxItemBytes = 20,
    .mergeSpan = 20,
    .dataRule = false,
    .dataBytesCap = 58,
    .onePerKey = true,
    .request = {.start = 24, .perItem = 5, .perValueByte = 1, .limit = 200},
    .answer = {.start = 36, .perItem = 12, .limit = 200},
};

// Setup bytes 3-4: access the controller by its MPI address; 5 the panel's
// MPI address (1 to 126); 6 the highest MPI address on the bus (15 to 126).
constexpr std::size_t kAccessByMpi = 3, kPanelMpi = 5, kHighestMpi = 6;

// The bus knows 15, 31, 63 and 126 as its highest address.
BYTE roundedHighest(BYTE highest) { return highest <= 15 ? 15 : highest <= 31 ? 31 : highest <= 63 ? 63 : 126; }

void modelDefaults(uPLCSETUP& setup) {
    setup.bytes[kAccessByMpi] = setup.bytes[kAccessByMpi + 1] = 0;
    setup.bytes[kPanelMpi] = 1;
    setup.bytes[kHighestMpi] = 15;
}
void packProtocolParams(const uPLCSETUP& setup, BYTE* record) {
    record[0] = setup.bytes[kAccessByMpi] || setup.bytes[kAccessByMpi + 1] ? 1 : 0;
    record[1] = s7::Clamped(setup.bytes[kPanelMpi], 1, 126);
    record[2] = roundedHighest(setup.bytes[kHighestMpi]);
}
void unpackProtocolParams(const BYTE* record, uPLCSETUP& setup) {
    setup.bytes[kAccessByMpi] = record[0] ? 1 : 0;
    setup.bytes[kAccessByMpi + 1] = 0;
    setup.bytes[kPanelMpi] = s7::Clamped(record[1], 1, 126);
    setup.bytes[kHighestMpi] = roundedHighest(record[2]);
}


enum : int { kAccessBox = 520, kPanelEdit = 534, kHighestEdit = 536 };

void showSetup(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = plc::RecordSetup(record);
    setup.bytes[kPanelMpi] = s7::Clamped(setup.bytes[kPanelMpi], 1, 126);
    setup.bytes[kHighestMpi] = s7::Clamped(setup.bytes[kHighestMpi], 15, 126);
    s7::ShowDialogNumber(dialog, kPanelEdit, setup.bytes[kPanelMpi]);
    s7::ShowDialogNumber(dialog, kHighestEdit, setup.bytes[kHighestMpi]);
    const bool byMpi = setup.bytes[kAccessByMpi] || setup.bytes[kAccessByMpi + 1];
    CheckDlgButton(dialog, kAccessBox, byMpi ? BST_CHECKED : BST_UNCHECKED);
    const bool locked = plc::CommunicationLocked(record);
    for (const int id : {kPanelEdit, kHighestEdit, kAccessBox}) EnableWindow(GetDlgItem(dialog, id), !locked);
    // Several controllers are reached only by their MPI addresses.
    const bool several = byMpi && (record.flags & plc::kSetupHideMultiple) == 0;
    EnableWindow(GetDlgItem(dialog, plc::kSetupMultiple), several ? TRUE : FALSE);
}
void applySetup(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = plc::RecordSetup(record);
    setup.bytes[kPanelMpi] = s7::Clamped(s7::DialogNumber(dialog, kPanelEdit), 1, 126);
    setup.bytes[kHighestMpi] = s7::Clamped(s7::DialogNumber(dialog, kHighestEdit), 15, 126);
    setup.bytes[kAccessByMpi] = IsDlgButtonChecked(dialog, kAccessBox) ? 1 : 0;
    setup.bytes[kAccessByMpi + 1] = 0;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = s7::S7Description({
        .protocol = 73,
        .seriesText = "Simatic S7 MPI",
        .models = kModels,
        .realOnBargraphs = true,
        .datagrams = kDatagrams,
        .modelDefaults = modelDefaults,
        .packProtocolParams = packProtocolParams,
        .unpackProtocolParams = unpackProtocolParams,
        .setupDialog = {.show = showSetup, .apply = applySetup},
    });
    return description;
}

}  // namespace plc
