#include "PanelLinkCalls.h"

#include <mutex>

#include "panellink/LinkMessages.h"
#include "win32/module.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace {

template <typename Function>
bool bind(HMODULE library, int ordinal, Function& function) {
    function = reinterpret_cast<Function>(GetProcAddress(library, MAKEINTRESOURCE(ordinal)));
    return function != nullptr;
}

}  // namespace

bool BindPanelLink(PanelLinkCalls& calls) {
    HMODULE library = LoadLibrary("P32PANLINK.dll");
    if (library == nullptr) return false;
    bool bound = bind(library, 2, calls.StartComm);
    bound = bind(library, 3, calls.EndComm) && bound;
    bound = bind(library, 4, calls.BreakComm) && bound;
    bound = bind(library, 22, calls.BankTransferAll) && bound;
    bound = bind(library, 23, calls.SetProtocolParameters) && bound;
    bound = bind(library, 48, calls.SetFontSubtype) && bound;
    bound = bind(library, 50, calls.GetSystemIdentificationQuickly) && bound;
    return bound;
}

void RouteLinkMessagesToWindows() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Posted, never sent: the workers that cause them never wait for the
        // window, so the window may wait for a worker.
        panellink::setMessageSink([](const panellink::LinkMessage& message) {
            if (message.window == nullptr || !::IsWindow(message.window)) return;
            if (message.kind == panellink::kStatusTextKind) return;  // its text would not outlive the post
            ::PostMessage(message.window, message.message, message.kind, message.value);
        });
    });
}
