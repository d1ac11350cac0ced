#include "MirLoader.h"

#include <string>
#include <vector>

#include "LoaderDlg.h"
#include "LoaderOptions.h"
#include "PanelLinkCalls.h"
#include "loader/LoaderLock.h"
#include "mirloader/resource.h"
#include "win32/messagebox.h"
#include "win32ui/application.h"

namespace {

CString loaderText(UINT id) {
    char buffer[2048] = {};
    AfxLoadString(id, buffer, sizeof buffer);
    return buffer;
}

}  // namespace

int MirLoaderMain(int argc, const char* const* argv) {
    win32::ensureGuiApplication();
    PanelLinkCalls link;
    if (!BindPanelLink(link)) return 1;  // the loader does nothing without the link
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    const ParsedCommandLine parsed = ParseLoaderCommandLine(arguments);
    for (const UINT message : parsed.messages)
        MessageBox(nullptr, loaderText(message).GetString(), "MirLoader", MB_OK | MB_ICONWARNING);
    if (parsed.options.help) {
        MessageBox(nullptr, loaderText(IDS_HELP).GetString(), "MirLoader", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    // The editor reads the lock to start no second loader for this user.
    const loader::LoaderWindowLock windowOpen;
    CLoaderDlg dialog(parsed.options, link);
    dialog.DoModal();
    return 0;
}
