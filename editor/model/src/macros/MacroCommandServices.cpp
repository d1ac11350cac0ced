/*
 * Holds the process-wide hosts and dialogs that macro commands use. The command host falls back to
 * a built-in one, while the dialog getters return null until something is set. Only pointers are
 * stored, so an installed object must outlive its use or be reset.
 */
#include "modelservices/MacroCommandHost.h"
#include "modelservices/MacroParamDialogs.h"

namespace model {
namespace {

MacroCommandHost builtInHost;
MacroCommandHost* installedHost = nullptr;
MacroParamDialogs* installedDialogs = nullptr;
ObjectSelectDialogs* installedObjectDialogs = nullptr;

}  // namespace

MacroCommandHost& CurrentMacroCommandHost() { return installedHost ? *installedHost : builtInHost; }
void SetCurrentMacroCommandHost(MacroCommandHost* host) { installedHost = host; }

MacroParamDialogs* CurrentMacroParamDialogs() { return installedDialogs; }
void SetCurrentMacroParamDialogs(MacroParamDialogs* dialogs) { installedDialogs = dialogs; }

ObjectSelectDialogs* CurrentObjectSelectDialogs() { return installedObjectDialogs; }
void SetCurrentObjectSelectDialogs(ObjectSelectDialogs* dialogs) { installedObjectDialogs = dialogs; }

}  // namespace model
