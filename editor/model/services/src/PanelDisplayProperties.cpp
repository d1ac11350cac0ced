/*
 * Shares one display-properties object, built on the first call and changed in place by its users,
 * and separately the macro editor's host, where null brings the built-in one back.
 */
#include "modelservices/PanelDisplayProperties.h"

namespace model {

PanelDisplayProperties& CurrentPanelDisplayProperties() {
    static PanelDisplayProperties properties;
    return properties;
}

}  // namespace model

#include "modelservices/MacroEditorHost.h"

namespace model {
namespace {

MacroEditorHost builtInEditorHost;
MacroEditorHost* installedEditorHost = nullptr;

}  // namespace

MacroEditorHost& CurrentMacroEditorHost() { return installedEditorHost ? *installedEditorHost : builtInEditorHost; }
void SetCurrentMacroEditorHost(MacroEditorHost* host) { installedEditorHost = host; }

}  // namespace model
