// Hosts bind the library's exports by these numbers; they are fixed.
#include "win32/exports.h"

// The numbers run from 2 to 20 without a gap. A new export takes the next one, 21; renumbering an
// entry would make a host that binds by number reach another function.
WIN32_ORDINAL_TABLE(
    {2, "EthSetIPAddress"},
    {3, "EthSetTimeout"},
    {4, "EthGetLastError"},
    {5, "EthDataLink"},
    {6, "EthGetMode"},
    {7, "EthSetOper"},
    {8, "EthSetConfig"},
    {9, "EthSelectMirakNode"},
    {10, "EthSelectMACAndIP"},
    {11, "EthGetIPOfMAC"},
    {12, "EthSetIPOfMAC"},
    {13, "EthClose"},
    {14, "EthGetCurIPAddress"},
    {15, "EthGetMACofIP"},
    {16, "EthSetCommStatus"},
    {17, "EthSetPortNumber"},
    {18, "EthGetPortNumber"},
    {19, "ethpanlink_sysid_cacheptr"},
    {20, "ethpanlink_sysid_res"})
