// What the EasyIP plug-in adds to the family: its Ethernet setup.
#pragma once

#include "plcframework/DriverDescription.h"

namespace plc {

// The image area code of the string area: the read optimisation counts its
// strings in steps of 55 bytes.
inline constexpr WORD kEasyIpStringCode = 11;
inline constexpr DWORD kEasyIpStringStep = 55;

// Setup bytes of the controller's address beside the framework's.
namespace easyip {
inline constexpr std::size_t kIp = 3, kTimeout = 7, kPort = 8;
inline constexpr WORD kDefaultPort = 995;
inline constexpr BYTE kDefaultTimeout = 20;  // in 100 ms
}  // namespace easyip

// The setup defaults, dialog, protocol parameters and page start of the member.
void EasyIpSetup(DriverDescription& d);

}  // namespace plc
