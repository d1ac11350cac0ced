/*
 * Starts the GUI layer, gives the app the arguments after the program name, and returns 1 if
 * start-up fails, else the result of Run.
 */
#include "shell/app/PavimoMain.h"

#include "shell/app/PavimoApp.h"
#include "win32ui/application.h"
#include "win32ui/messages.h"

int PavimoMain(int argc, const char* const* argv, const char* programFolder) {
    win32::ensureGuiApplication();
    CPavimoApp app(programFolder);
    app.SetCommandLine(argc > 0 ? argc - 1 : 0, argc > 0 ? argv + 1 : argv);
    if (!app.InitInstance()) {
        // A failed start does not reach Run, so the window and the instance are taken down here.
        if (app.m_pMainWnd != nullptr) app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        return 1;
    }
    return app.Run();
}
