#include "shell/panel/PanelIdentification.h"

#include "panellink/P32PANLINK.h"
#include "shell/app/Managers.h"

namespace {

// The retries and request wait of the transfer library's connection.
constexpr LONG kRetries = 5;
constexpr DWORD kRequestTimeout = 1200;

IdentificationResult identify(PanelIdentification& reply) {
    reply.fill(0);
    return (GetSystemIdentification(reply.data()) & 0xFFFF) == 0 ? IdentificationResult::kAnswered
                                                                   : IdentificationResult::kNoAnswer;
}

}  // namespace

PanelLinkSettings CurrentPanelLinkSettings() {
    PanelLinkSettings link;
    if (g_pOptionsMgr == nullptr) return link;
    link.linkKind = g_pOptionsMgr->nTransferPort;
    link.port = g_pOptionsMgr->nCommPort;
    link.lineSettings = *g_pOptionsMgr->GetCommParamByte();
    return link;
}

IdentificationResult AskPanelIdentification(const PanelLinkSettings& link, PanelIdentification& reply) {
    switch (link.linkKind) {
    case kPanelLinkMpi: {
        if (MPI_OpenLink() != 0) return IdentificationResult::kLinkNotOpened;
        const IdentificationResult result = identify(reply);
        MPI_CloseLink();
        return result;
    }
    case kPanelLinkEthernet:
        SetTransferPort(kPanelLinkEthernet);
        return identify(reply);
    default: {
        // The serial line: the route is chosen first, as an earlier Ethernet
        // transfer may have left the link on its own route.
        SetTransferPort(kPanelLinkSerial);
        BYTE settings = link.lineSettings;
        if (StartComm(link.port, kRetries, kRequestTimeout, nullptr, &settings) != 0)
            return IdentificationResult::kLinkNotOpened;
        const IdentificationResult result = identify(reply);
        EndComm();
        return result;
    }
    }
}
