// The driver of a protocol number, for plug-ins that load another protocol's
// plug-in.
#include "plcframework/ProtocolNumbers.h"

#include <array>

namespace plc {
namespace {

constexpr WORD kFirstFixedProtocol = 20;
constexpr WORD kFirstOffsetProtocol = 34;
constexpr WORD kProtocolOffset = 18;
constexpr WORD kNetworkClientProtocol = 2;
constexpr WORD kNetworkClientDriver = 0;
// Drivers of the protocols 20 to 33.
constexpr std::array<WORD, 14> kFixedDrivers = {2, 3, 5, 4, 8, 6, 7, 9, 15, 10, 14, 11, 12, 13};

}  // namespace

WORD DriverNumberFromProtocol(WORD protocol) {
    if (protocol >= kFirstOffsetProtocol) return protocol - kProtocolOffset;
    if (protocol >= kFirstFixedProtocol) return kFixedDrivers[protocol - kFirstFixedProtocol];
    if (protocol == kNetworkClientProtocol) return kNetworkClientDriver;
    return kNoDriver;
}

}  // namespace plc
