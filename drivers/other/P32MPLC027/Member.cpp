// P32MPLC027 "VT100": the panel as a VT100 terminal on its serial line. The
// S5 family's tables and conversions, two models whose serial defaults are
// eight data bits without parity, node 10, and a setup dialog that only
// chooses the serial settings and whether the configuration file is read.
#include <array>

#include "S5Family.h"
#include "Vt100.h"
#include "plcframework/DriverTables.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc {
namespace {

using namespace vt100;

constexpr int kUseFileBox = 544;
constexpr BYTE kFirstNode = 2;

ModelEntry terminalModel(const char* plcString, BYTE parity) {
    ModelEntry m;
    m.plcString = plcString;
    m.baudRate = 6;
    m.parity = parity;
    m.dataBits = 1;
    m.minNode = kFirstNode;
    m.maxNode = 255;
    m.defaultNode = static_cast<BYTE>(kDefaultNode);
    m.defaultArea = m.rdaArea = s5::kDataBlock;
    m.defaultBlock = s5::kDefaultDataBlock;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    return m;
}

// The model is the one the terminal was set up with: the list shows it, disabled.
void showSetup(HWND dialog, PlcSetupDlgRecord& record) {
    if (HWND model = GetDlgItem(dialog, kSetupModel)) EnableWindow(model, FALSE);
    CheckDlgButton(dialog, kUseFileBox, (RecordSetup(record).bytes[kOptionsAt] & kUsesFile) ? BST_CHECKED : BST_UNCHECKED);
}

// The dialog has no node field: the terminal always answers as node 10.
void applySetup(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    setup.common.nodeId = kDefaultNode;
    setup.common.flags |= kPlcSetupNodeIdSet;
    if (IsDlgButtonChecked(dialog, kUseFileBox)) setup.bytes[kOptionsAt] |= kUsesFile;
    else setup.bytes[kOptionsAt] &= static_cast<BYTE>(~kUsesFile);
}

void modelDefaults(uPLCSETUP& setup) {
    setup.common.nodeId = kDefaultNode;
    setup.common.flags |= kPlcSetupNodeIdSet;
}

void adjust(DriverDescription& d) {
    static const std::array<ModelEntry, s5::kModelCount + 1> models = {
        terminalModel("", 2), terminalModel("AG90", 0), terminalModel("CPU 945", 0)};
    d.models = models;
    d.defaultModel = 1;
    d.defaultPlcString = "AG90";
    d.familyText = "VT100";
    d.hooks.modelDefaults = modelDefaults;
    d.setupDialog.show = showSetup;
    d.setupDialog.apply = applySetup;
    d.variants.setup.highestBaudIndex = 8;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = s5::S5Description({
        .protocol = 45,
        .formatCount = 15,
        .statusAreas = true,
        .readWriteDataBlockOnly = false,
        .signedUnsigned = true,
        .datagramLimit = 60,
        .seriesText = "VT100",
        .capability = 0,
        .adjust = adjust,
    });
    return description;
}

}  // namespace plc
