/*
 * Gives callers a built-in host until one is installed; passing null brings the built-in host
 * back.
 */
#include "interface/InterfaceHost.h"

namespace panelif {

namespace {
InterfaceHost builtInHost;
InterfaceHost* installedHost = nullptr;
}  // namespace

InterfaceHost& CurrentInterfaceHost() { return installedHost ? *installedHost : builtInHost; }
void SetCurrentInterfaceHost(InterfaceHost* host) { installedHost = host; }

}  // namespace panelif
