// The network dialogs on the working data of a small project: drivers 14
// ("Alpha") and 20 ("Beta") are installed.
#pragma once

#include "../../tests/NetworkFixture.h"
#include "networkdialogs/NetCfgDlg.h"
#include "win32ui/testing.h"

namespace ids {
// The numbers address the controls in the scripts. 1277 occurs in both groups, which is possible
// because a control id has to be unique only within its own dialog.
constexpr int kEnable = 1248, kClock = 1250, kMaxNode = 700, kMaxSpin = 1092, kNodes = 1101, kAdd = 720,
              kProperties = 722, kDelete = 721, kComm = 725, kExport = 726, kImport = 727, kPortLabel = 1369,
              kPort = 2108, kRefuseClients = 1277;
constexpr int kNodeNumber = 705, kPrinterPort = 711, kPlcPort = 712, kIp = 1370, kPrintout = 706, kRetries = 716,
              kTimeout = 717, kDoro = 1277, kMemoryBuffer = 1278, kFirstName = 43829, kDouble = 43835,
              kSecondName = 43830;
}  // namespace ids

// Codes outside this table give no name, which is how a driver that is not installed looks to the
// dialogs.
inline std::optional<std::string> InstalledName(WORD code) {
    if (code == 14) return std::string("Alpha");
    if (code == 20) return std::string("Beta");
    if (code == 107) return std::string("dORO");
    return std::nullopt;
}

class DialogFixture : public NetworkFixture {
protected:
    // Builds services that answer without further dialogs. The controller choice captures the
    // fixture, so the services must not outlive it.
    NetworkDialogServices Services() {
        NetworkDialogServices services;
        services.drivers = [](const sSETUPNETINFO& record) -> std::optional<network::DriverNames> {
            if (auto name = InstalledName(record.projectCodeLow)) return network::DriverNames{*name, *name + " model"};
            return std::nullopt;
        };
        services.node.driverName = InstalledName;
        services.node.doubleProtocolCapable = [](WORD) { return true; };
        services.node.doubleProtocolPanel = true;
        services.node.internalControllerOption = true;
        services.node.chooseController = [this](HWND, sSETUPNETINFO& record, sTARGSETUP&, bool second) {
            // The first controller gets chosenCode_ and the second gets 20, so a double node ends
            // up with drivers 14 and 20 by default.
            record.projectCode = record.projectCodeLow = second ? 20 : chosenCode_;
            return true;
        };
        return services;
    }
    // Read at the moment of choosing, so a test may change it after Services() has been called.
    WORD chosenCode_ = 14;
};
