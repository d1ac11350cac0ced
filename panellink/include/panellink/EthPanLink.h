// Exports of the Ethernet panel link library. Hosts bind them by ordinal
// (see the ordinal table in the library); results: 0 success, 1 socket not
// ready, 2 send error, 4 wrong reply type or no mode confirmation, 5 no valid
// reply, 6 aborted.
#pragma once

#include "panellink/EthLinkState.h"
#include "win32/types.h"

extern "C" {
int EthSetIPAddress(LPCSTR address);
DWORD EthSetTimeout(DWORD milliseconds);
LPCSTR EthGetLastError();
int EthDataLink(BYTE command, DWORD requestLength, const BYTE* request, DWORD* replyLength, BYTE* reply);
int EthGetMode(BYTE* mode);
int EthSetOper();
int EthSetConfig();
int EthSelectMirakNode(LPSTR address);
int EthSelectMACAndIP(BYTE* mac, LPSTR address);
int EthGetIPOfMAC(const BYTE* mac, LPSTR ip, LPSTR subnet, LPSTR gateway);
int EthSetIPOfMAC(const BYTE* mac, LPCSTR ip, LPCSTR subnet, LPCSTR gateway);
void EthClose();
int EthGetCurIPAddress(LPSTR address);
int EthGetMACofIP(BYTE* mac, LPCSTR address, DWORD unused1, DWORD unused2);
int EthSetCommStatus(LONG status);
int EthSetPortNumber(DWORD port);
int EthGetPortNumber(DWORD* port);
}
