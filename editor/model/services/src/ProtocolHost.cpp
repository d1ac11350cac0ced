/*
 * Hands out the installed protocol host, or the built-in one while the pointer is null.
 */
#include "modelservices/ProtocolHost.h"

namespace model {
namespace {
ProtocolHost builtInHost;
ProtocolHost* installedHost = nullptr;
}  // namespace

ProtocolHost& CurrentProtocolHost() { return installedHost ? *installedHost : builtInHost; }
void SetCurrentProtocolHost(ProtocolHost* host) { installedHost = host; }

}  // namespace model
