// System identification (full and quick) and the application resource.
#include <cstring>

#include "Checksum.h"
#include "LinkState.h"
#include "panellink/EthLinkState.h"
#include "panellink/P32PANLINK.h"
#include "win32/exports.h"

using namespace panellink;

namespace {

constexpr BYTE kIdentify = 64;
constexpr BYTE kApplicationResource = 65;
constexpr std::size_t kRecordSize = 65;

DWORD readRecord(BYTE command, DWORD timeout, BYTE* record) {
    CommandSettings settings(timeout, 2);
    std::vector<BYTE> request(17, 0);
    appendChecksum(request);
    std::vector<BYTE> reply;
    if (panelRequest(command, request, kRecordSize + 1, reply) != 0) return 1;
    // Quick or not, a reply is taken only when it is whole and intact.
    if (!hasChecksummedSize(reply, kRecordSize + 1)) return 2;
    if (record) std::memcpy(record, reply.data(), kRecordSize);
    return 0;
}

// Older firmware leaves bytes 60-61 undefined; 0x7FFF at 26 means 0x8000.
void fixUpIdentification(BYTE* record) {
    if (record[1] < 4 || (record[1] == 4 && record[2] < 30)) record[60] = record[61] = 0;
    if (record[26] == 0xFF && record[27] == 0x7F) {
        record[26] = 0x00;
        record[27] = 0x80;
    }
}

// The Ethernet link chooses its waits from the panel model in this cache.
void fillEthernetCache(const BYTE* record) {
    if (record == nullptr || ethpanlink_sysid_cacheptr == nullptr) return;
    std::memcpy(ethpanlink_sysid_cacheptr, record, kRecordSize);
    ethpanlink_sysid_res = 0;
}

}  // namespace

WIN32_EXPORT DWORD GetSystemIdentification(BYTE* record) {
    DWORD result = readRecord(kIdentify, linkState().identTimeout, record);
    if (result == 0 && record) fixUpIdentification(record);
    fillEthernetCache(record);
    return result;
}

WIN32_EXPORT DWORD GetSystemIdentificationQuickly(BYTE* record) {
    LinkState& link = linkState();
    link.readTimeout = 100;
    link.retryPause = 1;
    link.identTimeout = 1;
    link.byteWait = 10;
    link.quick = true;
    DWORD result = GetSystemIdentification(record);
    // A panel that did not answer leaves no lasting mark: later
    // identifications check their replies as usual.
    link.quick = false;
    link.readTimeout = 500;
    link.byteWait = 500;
    link.identTimeout = 7000;
    link.retryPause = 500;
    return result;
}

WIN32_EXPORT DWORD GetApplicationResource(BYTE* record) { return readRecord(kApplicationResource, 30000, record); }
