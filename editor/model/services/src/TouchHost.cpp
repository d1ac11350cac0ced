/*
 * Selects the touch host in use and gives the built-in one its warning box.
 */
#include "modelservices/TouchHost.h"

#include "win32/messagebox.h"

namespace model {
namespace {

TouchHost& BuiltInHost() {
    static TouchHost host;
    return host;
}

TouchHost* current = nullptr;

}  // namespace

// The box is modal, so the caller waits here until the user closes it.
void TouchHost::ReportUnsupportedObject(const std::string& message) {
    MessageBox(nullptr, message.c_str(), nullptr, MB_OK | MB_ICONWARNING);
}

TouchHost& CurrentTouchHost() { return current ? *current : BuiltInHost(); }
void SetCurrentTouchHost(TouchHost* host) { current = host; }

}  // namespace model
