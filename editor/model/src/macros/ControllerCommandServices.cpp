#include "modelservices/ControllerCommandHost.h"

namespace model {
namespace {

ControllerCommandHost builtInHost;
ControllerCommandHost* installedHost = nullptr;
ControllerMacroDialogs* installedDialogs = nullptr;

}  // namespace

ControllerCommandHost& CurrentControllerCommandHost() { return installedHost ? *installedHost : builtInHost; }
void SetCurrentControllerCommandHost(ControllerCommandHost* host) { installedHost = host; }

ControllerMacroDialogs* CurrentControllerMacroDialogs() { return installedDialogs; }
void SetCurrentControllerMacroDialogs(ControllerMacroDialogs* dialogs) { installedDialogs = dialogs; }

}  // namespace model
