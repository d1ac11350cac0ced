// The grid editors join the resource chain while they are loaded, so their
// dialogs are found through the host as the host's own are.
#include "GridText.h"

#include <array>

#include "afxui/ResourceChain.h"
#include "alarmgrids/GridEditorHost.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace {

const int kModuleAnchor = 0;
CDynLinkLibrary extensionModule(&kModuleAnchor);

alarms::GridEditorHost& builtInHost() {
    static alarms::GridEditorHost host;
    return host;
}

alarms::GridEditorHost* g_host = nullptr;

}  // namespace

namespace alarms {

CString LoadText(UINT id) {
    std::array<char, 1024> buffer{};
    const int length = ::LoadString(ResourceModule(), id, buffer.data(), buffer.size());
    return CString(buffer.data(), length);
}

HINSTANCE ResourceModule() { return win32::moduleOfAddress(&kModuleAnchor); }

GridEditorHost& CurrentGridEditorHost() { return g_host != nullptr ? *g_host : builtInHost(); }

void SetCurrentGridEditorHost(GridEditorHost* host) { g_host = host; }

int TextPanelMessageLength(int panelColumns) { return panelColumns == 20 ? 40 : panelColumns; }

}  // namespace alarms
