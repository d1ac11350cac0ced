#include "model/panel/DriverPairRules.h"

#include "model/ProtocolRecipeResource.h"
#include "model/project/ModelStrings.h"
#include "model/panel/PanelDisplayData.h"
#include "model/panel/SecProtocolData.h"
#include "modelservices/ProtocolHost.h"
#include "sDISPLAYREC.h"

namespace model {

namespace {

// Byte 15 of the driver image.
constexpr std::size_t kPairFlagsAt = 15;
// The panel's TCM and Ethernet parts on one board.
constexpr WORD kCombinedBoard = 0x0001;

bool InRange70(const PairPanel& p) { return p.firmwareType >= 70 && p.firmwareType <= 79; }
bool InRange60(const PairPanel& p) { return p.firmwareType >= 60 && p.firmwareType <= 69; }
bool InRange54(const PairPanel& p) { return p.firmwareType >= 54 && p.firmwareType <= 56; }

// A panel on which a TCM board user can run beside another driver.
bool SharesTcmBoard(const PairPanel& p) {
    return (InRange70(p) && (p.combinedBoard || p.tca11)) || (InRange60(p) && p.tca11) ||
           (InRange54(p) && p.combinedBoard);
}

bool Fail(std::string& message, UINT id) {
    message = LoadModelString(id);
    return false;
}

}  // namespace

PairPanel CurrentPairPanel() {
    const sDISPLAYREC& record = CurrentDisplayRecord();
    PairPanel panel;
    panel.firmwareType = CurrentProtocolHost().GetFirstFirmwareType();
    panel.tca11 = (record.capabilities & DISPLAY_CAP_TCA11) != 0;
    panel.combinedBoard = (record.hardwareFlags & kCombinedBoard) != 0;
    return panel;
}

std::optional<BYTE> DriverPairFlags(const std::vector<BYTE>& image) {
    if (image.size() <= kPairFlagsAt) return std::nullopt;
    return image[kPairFlagsAt];
}

bool PanelTakesAnyPair(const PairPanel& panel) { return panel.tca11 && (InRange70(panel) || InRange60(panel)); }

bool CheckDoubleProtocolFlags(BYTE f1, BYTE f2, const PairPanel& panel, std::string& message) {
    if (PanelTakesAnyPair(panel)) return true;
    auto either = [f1, f2](BYTE bit) { return ((f1 | f2) & bit) != 0; };
    auto both = [f1, f2](BYTE bit) { return (f1 & bit) != 0 && (f2 & bit) != 0; };

    bool ok = true;
    if (!both(DRIVER_PAIR_DPROTO_READY))
        ok = Fail(message, IDS_DPROTO_NOT_READY);
    else if (either(DRIVER_PAIR_SECOND_UART))
        ok = Fail(message, IDS_DPROTO_SECOND_UART);
    else if (either(DRIVER_PAIR_TIMERS))
        ok = Fail(message, IDS_DPROTO_TIMERS);
    else if (both(DRIVER_PAIR_XDATA))
        ok = Fail(message, IDS_DPROTO_XDATA);
    else if (both(DRIVER_PAIR_TCM))
        ok = Fail(message, IDS_DPROTO_TCM_BOARD);

    // A TCM board user beside an Ethernet user needs the combined board of
    // the panels that have one.
    const bool tcmWithEthernet = ((f1 & DRIVER_PAIR_TCM) && (f2 & DRIVER_PAIR_ETHERNET)) ||
                                 ((f2 & DRIVER_PAIR_TCM) && (f1 & DRIVER_PAIR_ETHERNET));
    if (tcmWithEthernet && !(panel.combinedBoard && (InRange70(panel) || InRange54(panel))))
        ok = Fail(message, IDS_DPROTO_TCM_BOARD);
    return ok;
}

bool CheckNetworkPairFlags(BYTE f1, BYTE f2, const PairPanel& panel, int networkKind, int order,
                           std::string& message) {
    if (!CheckDoubleProtocolFlags(f1, f2, panel, message)) return false;
    if (panel.firmwareType == 70 && panel.tca11 && panel.combinedBoard) return true;
    if (networkKind == kPairNetworkRs485) {
        const bool r1 = (f1 & DRIVER_PAIR_RS485_RESTRICTED) != 0, r2 = (f2 & DRIVER_PAIR_RS485_RESTRICTED) != 0;
        if (r1 && r2) return Fail(message, IDS_DPROTO_RS485_PAIR);
        if ((r1 && order == 2) || (r2 && order == 1)) return Fail(message, IDS_DPROTO_RS485_ORDER);
        return true;
    }
    if (networkKind == kPairNetworkUdp) {
        const bool t1 = (f1 & DRIVER_PAIR_TCM) != 0, t2 = (f2 & DRIVER_PAIR_TCM) != 0;
        // The panel network's Ethernet is shared by a second driver that
        // talks Ethernet itself; the message tells the user all the same.
        const bool secondOnEthernet = (f2 & DRIVER_PAIR_ETHERNET) != 0;
        if (t1 && t2) {
            message = LoadModelString(IDS_DPROTO_UDP_PAIR);
            return secondOnEthernet;
        }
        if ((t1 || t2) && !SharesTcmBoard(panel)) {
            message = LoadModelString(IDS_DPROTO_TCM_BOARD);
            return secondOnEthernet;
        }
    }
    return true;
}

bool CheckNetworkControllerFlags(BYTE f1, BYTE f2, const PairPanel& panel, bool checkSerialPort) {
    bool ok = true;
    if (((f1 | f2) & DRIVER_PAIR_TCM) != 0) ok = SharesTcmBoard(panel);
    if (checkSerialPort && (f1 & DRIVER_PAIR_RS485_RESTRICTED) && (f2 & DRIVER_PAIR_RS485_RESTRICTED)) ok = false;
    return ok;
}

}  // namespace model
