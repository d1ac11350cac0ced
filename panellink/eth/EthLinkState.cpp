#include "panellink/EthLinkState.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "win32/thread.h"

namespace {
BYTE identificationCache[panellink::kIdentificationSize];
std::atomic<LONG> status{0};
std::mutex addressMutex;
}  // namespace

extern "C" {
__attribute__((visibility("default"))) BYTE* ethpanlink_sysid_cacheptr = identificationCache;
__attribute__((visibility("default"))) WORD ethpanlink_sysid_res = 2;
}

namespace panellink {

HANDLE statusEvent() {
    static HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    return event;
}

LONG statusFlag() { return status.load(); }
void setStatusFlag(LONG value) { status = value; }

static std::string& broadcastSetting() {
    static std::string address = [] {
        const char* configured = std::getenv("PAVIMO_PANEL_BROADCAST");
        return std::string(configured && *configured ? configured : "255.255.255.255");
    }();
    return address;
}

std::string broadcastAddress() {
    std::lock_guard lock(addressMutex);
    return broadcastSetting();
}

void setBroadcastAddress(const std::string& address) {
    std::lock_guard lock(addressMutex);
    broadcastSetting() = address;
}

}  // namespace panellink
