// P32MPLC054 "Simatic S7 PPI": the S7-200 over PPI, seven models, on the framework's address text.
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
constexpr WORD kAll = 0x1FFE;
constexpr WORD kNoAnalogOutput = kAll & ~areaBit(kPeripheralOutput);
constexpr WORD kNoAnalog = kNoAnalogOutput & ~areaBit(kPeripheralInput);

// PLC string, DB offsets, highest DB, I/Q, M, SM, PI, PQ, T/C, HC, offered areas.
constexpr s7::ModelRow kModels[] = {
    {"S7-212.", 1023, 0, 7, 15, 45, 31, 31, 63, 0, kAll},
    {"S7-214.", 4095, 0, 7, 31, 85, 31, 31, 127, 2, kAll},
    {"S7-215/216.", 5119, 0, 7, 31, 199, 31, 31, 255, 2, kAll},
    {"S7-221.", 2047, 0, 15, 31, 179, 0, 0, 255, 5, kNoAnalog},
    {"S7-222.", 2047, 0, 15, 31, 179, 31, 0, 255, 5, kNoAnalogOutput},
    {"S7-224/226", 5119, 0, 15, 31, 179, 63, 0, 255, 5, kNoAnalogOutput},
    {"S7-226XM", 10239, 0, 15, 31, 179, 63, 0, 255, 5, kNoAnalogOutput},
};


// One datagram per key, items without a data block; the request and reply
// estimates as the MPI member's within 120 bytes for the S7-212, 230 for the
// others.
constexpr DatagramRules kDatagrams = {
    .marker = 128,
    .positionAt = 2,
    .sizeWidth = 1,
    .maxItems = 255,
    .maxItemBytes = 20,
    .mergeSpan = 20,
    .dataRule = false,
    .dataBytesCap = 58,
    .onePerKey = true,
    .request = {.start = 24, .perItem = 5, .perValueByte = 1, .limit = 230},
    .answer = {.start = 36, .perItem = 12, .limit = 230},
};

void datagramLimits(WORD model, DatagramRules& rules) { rules.request.limit = rules.answer.limit = model == 1 ? 120 : 230; }

// Setup byte 3: the panel's ID (1 to 126); 4 PPI (0) or PPI+ (1); 5 the
// highest ID on the bus (1 to 126).
constexpr std::size_t kPanelId = 3, kPpiMode = 4, kMaximumId = 5;

void modelDefaults(uPLCSETUP& setup) {
    setup.bytes[kPanelId] = 1;
    setup.bytes[kPpiMode] = 0;
    setup.bytes[kMaximumId] = 1;
}
void packProtocolParams(const uPLCSETUP& setup, BYTE* record) {
    record[0] = s7::Clamped(setup.bytes[kPanelId], 1, 126);
    record[1] = setup.bytes[kPpiMode] ? 1 : 0;
    record[2] = s7::Clamped(setup.bytes[kMaximumId], 1, 126);
}
void unpackProtocolParams(const BYTE* record, uPLCSETUP& setup) {
    setup.bytes[kPanelId] = s7::Clamped(record[0], 1, 126);
    setup.bytes[kPpiMode] = record[1] ? 1 : 0;
    setup.bytes[kMaximumId] = s7::Clamped(record[2], 1, 126);
}


enum : int { kPpiButton = 523, kPpiPlusButton = 524, kPanelEdit = 534, kMaximumEdit = 536 };

// The highest ID counts only on a PPI+ bus, and only the panel's own dialog sets it.
void enableMaximum(HWND dialog, const PlcSetupDlgRecord& record, bool ppiPlus) {
    EnableWindow(GetDlgItem(dialog, kMaximumEdit), ppiPlus && !plc::CommunicationLocked(record) ? TRUE : FALSE);
}

void showSetup(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = plc::RecordSetup(record);
    setup.bytes[kPanelId] = s7::Clamped(setup.bytes[kPanelId], 1, 126);
    setup.bytes[kMaximumId] = s7::Clamped(setup.bytes[kMaximumId], 1, 126);
    CheckRadioButton(dialog, kPpiButton, kPpiPlusButton, setup.bytes[kPpiMode] ? kPpiPlusButton : kPpiButton);
    s7::ShowDialogNumber(dialog, kPanelEdit, setup.bytes[kPanelId]);
    s7::ShowDialogNumber(dialog, kMaximumEdit, setup.bytes[kMaximumId]);
    enableMaximum(dialog, record, setup.bytes[kPpiMode] != 0);
}
void applySetup(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = plc::RecordSetup(record);
    setup.bytes[kPpiMode] = IsDlgButtonChecked(dialog, kPpiPlusButton) ? 1 : 0;
    setup.bytes[kPanelId] = s7::Clamped(s7::DialogNumber(dialog, kPanelEdit), 1, 126);
    setup.bytes[kMaximumId] = s7::Clamped(s7::DialogNumber(dialog, kMaximumEdit), 1, 126);
}
// Edits that read the dialog and show it again as they lose the focus (the
// ids of every layout of the member's template).
bool readsOnLeave(int id) { return id == 533 || id == 534 || id == 536 || (id >= 541 && id <= 546) || (id >= 557 && id <= 561); }

bool setupCommand(HWND dialog, PlcSetupDlgRecord& record, int id, int code) {
    if (code == EN_KILLFOCUS && readsOnLeave(id)) {
        // Focus also leaves an edit while the ended dialog is taken down:
        // its controls then hold nothing to read.
        if (GetDlgItem(dialog, kPanelEdit) == nullptr) return true;
        applySetup(dialog, record);
        showSetup(dialog, record);
        return true;
    }
    if (id != kPpiButton && id != kPpiPlusButton) return false;
    enableMaximum(dialog, record, IsDlgButtonChecked(dialog, kPpiPlusButton) != 0);
    return true;
}

}  // namespace

const DriverDescription& driverDescription() {
    // Not const: placing a datagram item sets the model's limits in it.
    static DriverDescription description = s7::S7Description({
        .protocol = 72,
        .seriesText = "Simatic S7 PPI",
        .models = kModels,
        .dataBlocks = false,
        .s7200Formats = true,
        .specialMemoryReadFrom = 30,
        .datagrams = kDatagrams,
        .datagramLimits = datagramLimits,
        .costlyCounterItems = true,
        .modelDefaults = modelDefaults,
        .packProtocolParams = packProtocolParams,
        .unpackProtocolParams = unpackProtocolParams,
        .setupDialog = {.show = showSetup, .apply = applySetup, .command = setupCommand},
        // PPI mode, panel ID and highest ID are the panel's, the same for every controller on the bus.
        .panelBytes = 1u << kPanelId | 1u << kPpiMode | 1u << kMaximumId,
    });
    return description;
}

}  // namespace plc
