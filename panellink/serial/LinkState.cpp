#include "LinkState.h"

#include "panellink/LinkTiming.h"

namespace panellink {

LinkState& linkState() {
    static LinkState state;
    return state;
}

void applyReadTimeout() {
    LinkState& link = linkState();
    if (link.port == INVALID_HANDLE_VALUE) return;
    COMMTIMEOUTS timeouts{0, 0, scaledWait(link.readTimeout), 0, 0};
    SetCommTimeouts(link.port, &timeouts);
}

CommandSettings::CommandSettings(DWORD requestTimeout, LONG retryCount)
    : savedTimeout_(linkState().requestTimeout), savedRetries_(linkState().retryCount) {
    linkState().requestTimeout = requestTimeout;
    linkState().retryCount = retryCount;
    applyReadTimeout();
}

CommandSettings::CommandSettings()
    : savedTimeout_(linkState().requestTimeout), savedRetries_(linkState().retryCount) {
    applyReadTimeout();
}

CommandSettings::~CommandSettings() {
    linkState().requestTimeout = savedTimeout_;
    linkState().retryCount = savedRetries_;
    applyReadTimeout();
}

}  // namespace panellink
