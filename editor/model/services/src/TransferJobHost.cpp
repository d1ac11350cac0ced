/*
 * Picks the host that answers for transfer jobs; the reference should be fetched anew after a
 * change of host.
 */
#include "modelservices/TransferJobHost.h"

namespace model {

namespace {
TransferJobHost builtInHost;
TransferJobHost* installedHost = nullptr;
}  // namespace

TransferJobHost& CurrentTransferJobHost() { return installedHost ? *installedHost : builtInHost; }
void SetCurrentTransferJobHost(TransferJobHost* host) { installedHost = host; }

}  // namespace model
