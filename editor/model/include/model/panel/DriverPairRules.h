// Whether two controller plug-ins' panel-side drivers can run side by side
// on the current panel: as a double protocol, or one of them beside the
// panel network. Every panel-side driver declares the panel resources it
// takes in its pair flag byte (byte 15 of the driver image, DRIVER_PAIR_*);
// these rules weigh two such bytes against what the panel offers. The one
// place the rules live: the second-protocol chunk and the controller
// manager's checks both come here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win32/types.h"
#include "pavimomodel_export.h"

namespace model {

// What the panel model brings to a driver pair.
struct PairPanel {
    int firmwareType = 0;        // first firmware type of the panel model
    bool tca11 = false;          // display record capabilities bit 13
    bool combinedBoard = false;  // display record byte 118 bit 0: TCM and Ethernet on one board
};

// The current panel model's values.
PAVIMOMODEL_EXPORT PairPanel CurrentPairPanel();

// The panel network kinds the network pair check knows; others pass.
inline constexpr int kPairNetworkRs485 = 3;
inline constexpr int kPairNetworkUdp = 4;

// The pair flag byte of a panel-side driver image; none when the image is
// too short to hold it.
PAVIMOMODEL_EXPORT std::optional<BYTE> DriverPairFlags(const std::vector<BYTE>& image);

// A TCA11 panel of firmware types 60 to 79 takes any pair: the drivers
// need not even be looked at.
PAVIMOMODEL_EXPORT bool PanelTakesAnyPair(const PairPanel& panel);

// Two drivers as first and second protocol; false with the reason.
PAVIMOMODEL_EXPORT bool CheckDoubleProtocolFlags(BYTE first, BYTE second, const PairPanel& panel, std::string& message);

// Two drivers beside a panel network of `networkKind` (kPairNetwork*),
// `order` 1 or 2 the controller that comes first. The double-protocol
// rules go first.
PAVIMOMODEL_EXPORT bool CheckNetworkPairFlags(BYTE first, BYTE second, const PairPanel& panel, int networkKind,
                                              int order, std::string& message);

// Whether a network node can take both protocols of the project: a TCM
// board user needs a panel that shares the board, and with the serial port
// checked two RS485 users cannot share it.
PAVIMOMODEL_EXPORT bool CheckNetworkControllerFlags(BYTE first, BYTE second, const PairPanel& panel,
                                                    bool checkSerialPort);

}  // namespace model
