#include "LinkState.h"

namespace panellink {

int panelRequest(BYTE command, std::span<const BYTE> request, std::size_t capacity, std::vector<BYTE>& reply) {
    LinkState& link = linkState();
    if (link.abort.load() != 0) return 1;
    return link.ethernetRoute != 0 ? ethernetExchange(command, request, capacity, reply)
                                   : serialExchange(command, request, capacity, reply);
}

}  // namespace panellink
