#include "panellink/LinkMessages.h"

#include <mutex>
#include <utility>

#include "LinkState.h"

namespace panellink {

namespace {

std::mutex sinkMutex;
MessageSink& installedSink() {
    static MessageSink sink;
    return sink;
}

void deliver(LinkMessage message) {
    MessageSink sink;
    {
        std::lock_guard lock(sinkMutex);
        sink = installedSink();
    }
    if (sink) sink(message);
}

// Without the window layer, any window handle given by the caller counts as
// live.
bool windowIsLive(HWND window) { return window != nullptr; }

}  // namespace

MessageSink setMessageSink(MessageSink sink) {
    std::lock_guard lock(sinkMutex);
    return std::exchange(installedSink(), std::move(sink));
}

std::string statusString(LPARAM id) {
    switch (id) {
        case 1510: return "Time out error - Transfer aborted";
        case 1511: return "Packet rejected - waiting Timeout period";
        case 1512: return "Attempting to retransmit packet";
        case 1517: return "Transfer in progress";
        case 1518: return "Aborted at user request";
        case 1519: return "Initialising Modem";
        case 1520: return "Waiting to connect to remote Modem";
        case 1522: return "Bad checksum in packet - retrying";
        case 1523: return "Error";
        default: return {};
    }
}

void postStatus(LPARAM stringId) {
    HWND window = linkState().window;
    if (!windowIsLive(window)) return;
    deliver({window, kLinkStatusMessage, kStatusStringKind, stringId, {}, false});
}

void sendStatusUnchecked(LPARAM stringId) {
    deliver({linkState().window, kLinkStatusMessage, kStatusStringKind, stringId, {}, true});
}

void sendText(const std::string& text, bool checkWindow) {
    HWND window = linkState().window;
    if (checkWindow && !windowIsLive(window)) return;
    deliver({window, kLinkStatusMessage, kStatusTextKind, reinterpret_cast<LPARAM>(text.c_str()), text, true});
}

void sendProgress(WPARAM kind, LPARAM value) {
    deliver({linkState().window, kLinkStatusMessage, kind, value, {}, true});
}

}  // namespace panellink
