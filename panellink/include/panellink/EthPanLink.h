// Exports of the Ethernet panel link library. Hosts bind them by ordinal
// (see the ordinal table in the library); results: 0 success, 1 socket not
// ready, 2 send error, 4 wrong reply type or no mode confirmation, 5 no valid
// reply, 6 aborted.
#pragma once

#include "ethpanlink_export.h"
#include "panellink/EthLinkState.h"
#include "win32/types.h"

extern "C" {
ETHPANLINK_EXPORT int EthSetIPAddress(LPCSTR address);
ETHPANLINK_EXPORT DWORD EthSetTimeout(DWORD milliseconds);
ETHPANLINK_EXPORT LPCSTR EthGetLastError();
ETHPANLINK_EXPORT int EthDataLink(BYTE command, DWORD requestLength, const BYTE* request, DWORD* replyLength, BYTE* reply);
ETHPANLINK_EXPORT int EthGetMode(BYTE* mode);
ETHPANLINK_EXPORT int EthSetOper();
ETHPANLINK_EXPORT int EthSetConfig();
ETHPANLINK_EXPORT int EthSelectMirakNode(LPSTR address);
ETHPANLINK_EXPORT int EthSelectMACAndIP(BYTE* mac, LPSTR address);
ETHPANLINK_EXPORT int EthGetIPOfMAC(const BYTE* mac, LPSTR ip, LPSTR subnet, LPSTR gateway);
ETHPANLINK_EXPORT int EthSetIPOfMAC(const BYTE* mac, LPCSTR ip, LPCSTR subnet, LPCSTR gateway);
ETHPANLINK_EXPORT void EthClose();
ETHPANLINK_EXPORT int EthGetCurIPAddress(LPSTR address);
ETHPANLINK_EXPORT int EthGetMACofIP(BYTE* mac, LPCSTR address, DWORD unused1, DWORD unused2);
ETHPANLINK_EXPORT int EthSetCommStatus(LONG status);
ETHPANLINK_EXPORT int EthSetPortNumber(DWORD port);
ETHPANLINK_EXPORT int EthGetPortNumber(DWORD* port);
}
