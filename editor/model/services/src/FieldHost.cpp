/*
 * Field code gets the installed host, which is borrowed and not owned, or the built-in one after
 * null.
 */
#include "modelservices/FieldHost.h"

namespace model {

namespace {
FieldHost builtInHost;
FieldHost* installedHost = nullptr;
}  // namespace

FieldHost& CurrentFieldHost() { return installedHost ? *installedHost : builtInHost; }
void SetCurrentFieldHost(FieldHost* host) { installedHost = host; }

}  // namespace model
