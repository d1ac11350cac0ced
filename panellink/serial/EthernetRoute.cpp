// The Ethernet route of the request layer: the serial request travels
// unchanged through EthPanLink's data link.
#include <algorithm>

#include "LinkState.h"
#include "panellink/EthPanLink.h"

namespace panellink {

int ethernetExchange(BYTE command, std::span<const BYTE> request, std::size_t capacity, std::vector<BYTE>& reply) {
    LinkState& link = linkState();
    link.answered = 0;
    EthSetTimeout(link.requestTimeout);
    std::vector<BYTE> buffer(capacity);
    DWORD length = static_cast<DWORD>(capacity);
    if (EthDataLink(command, static_cast<DWORD>(request.size()), request.data(), &length, buffer.data()) == 0) {
        link.answered = 1;
        buffer.resize(std::min<std::size_t>(length, capacity));
        reply = std::move(buffer);
    }
    return link.answered ? 0 : 1;
}

}  // namespace panellink
