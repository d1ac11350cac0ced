/*
 * Holds the link choice that all managers and threads share, and connects the library to its
 * string table and to the transfer windows. The flag is atomic and the address text has a mutex,
 * so worker threads can read them while settings change. useRoute updates these values and the
 * link together. Progress from the link passes through one sink, which sends or posts it to the
 * window named in the message.
 */
#include "SendDlgState.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "PanelBaudCode.h"
#include "afxui/ResourceChain.h"
#include "panellink/LinkMessages.h"
#include "panellink/EthPanLink.h"
#include "panellink/LinkTiming.h"
#include "panellink/P32PANLINK.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace senddlg {

namespace {

// Only its address matters: it lies inside this module, which is how the module's own resources
// are found rather than the host's.
const int kModuleAnchor = 0;

// The library's dialogs and strings are found through the host, as those of
// any extension module.
CDynLinkLibrary extensionModule(&kModuleAnchor);

std::atomic<bool> ethernet{false};
std::mutex addressMutex;
std::string& addressText() {
    static std::string text;
    return text;
}

}  // namespace

bool ethernetChosen() { return ethernet.load(); }
void setEthernetChosen(bool on) { ethernet = on; }

std::string ipAddressText() {
    std::lock_guard lock(addressMutex);
    return addressText();
}

void setIpAddressText(const BYTE address[4]) {
    char buffer[20];
    std::snprintf(buffer, sizeof buffer, "%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
    std::lock_guard lock(addressMutex);
    addressText() = buffer;
}

// The parameter hides the atomic flag of the same name, so the flag is set through
// setEthernetChosen.
void useRoute(bool ethernet, const BYTE address[4]) {
    setEthernetChosen(ethernet);
    if (ethernet) {
        setIpAddressText(address);
        SetEthAccess(1);
        EthSetIPAddress(ipAddressText().c_str());
    } else {
        SetEthAccess(0);
    }
}

const char* baudName(int index) {
    // The link runs at 38,400 baud at the most: codes above show no rate.
    return index >= 0 && index <= 8 ? kPanelBaudNames[index] : "-";
}

// The buffer starts zeroed, so an id that cannot be loaded gives an empty text.
CString text(UINT id) {
    char buffer[512] = {};
    LoadString(win32::moduleOfAddress(&kModuleAnchor), id, buffer, sizeof buffer);
    return CString(buffer);
}

CString formatText(UINT id, ...) {
    CString format = text(id);
    va_list args;
    va_start(args, id);
    CString result;
    result.FormatV(format, args);
    va_end(args);
    return result;
}

int showMessage(const CString& message, UINT type) { return ::MessageBox(nullptr, message, "", type); }

void pause(DWORD milliseconds) { panellink::pause(milliseconds); }

void routeLinkMessagesToWindows() {
    static std::once_flag once;
    std::call_once(once, [] {
        panellink::setMessageSink([](const panellink::LinkMessage& message) {
            // A window can close while the link is still working; its late messages are dropped
            // here.
            if (message.window == nullptr || !::IsWindow(message.window)) return;
            if (message.sent) ::SendMessage(message.window, message.message, message.kind, message.value);
            else ::PostMessage(message.window, message.message, message.kind, message.value);
        });
    });
}

}  // namespace senddlg
