/*
 * Gives a test a known state for settings that the whole process shares: the host identity, the
 * link's waits and route, and the Options key. The constructor sets them and the destructor puts
 * them back, so only one host's settings are in force at a time. Registry values must be set
 * before a manager that should read them is constructed. The simulated panel starts on first use
 * and is reached through an environment variable that names its device as COM2.
 */
#include "TestHost.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "panellink/EthPanLink.h"
#include "panellink/LinkTiming.h"
#include "panellink/P32PANLINK.h"
#include "senddlg/SendDlgHost.h"
#include "win32/registry.h"
#include "win32ui/messages.h"

namespace {

// Halves the link's and the sequences' pauses; the panel still meets the
// waits it must answer within (see the link tests).
constexpr DWORD kWaitDivisor = 2;

// Opens the key, or creates it when it is missing. The handle stays null on failure, and the
// caller closes it.
HKEY createOptions(const std::string& key) {
    HKEY handle = nullptr;
    RegCreateKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                   &handle, nullptr);
    return handle;
}

}  // namespace

TestHost::TestHost() {
    senddlg::setHostIdentity(senddlg::HostIdentity{kRegistryKey, kAppName, folder()});
    panellink::setWaitDivisor(kWaitDivisor);
    SetEthAccess(0);
    RegDeleteTree(HKEY_CURRENT_USER, optionsKey().c_str());
}

TestHost::~TestHost() {
    // The port is closed before the panel that holds its other end is deleted.
    EndComm();
    SetEthAccess(0);
    delete panel_;
    senddlg::setHostIdentity(std::nullopt);
    senddlg::setClock({});
    panellink::setWaitDivisor(1);
    RegDeleteTree(HKEY_CURRENT_USER, optionsKey().c_str());
    unsetenv("PAVIMO_COM2");
    unsetenv("PAVIMO_COM3");
}

void TestHost::setNumber(const char* name, DWORD value) const {
    HKEY key = createOptions(optionsKey());
    ASSERT_NE(key, nullptr);
    RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

void TestHost::setText(const char* name, const std::string& value) const {
    HKEY key = createOptions(optionsKey());
    ASSERT_NE(key, nullptr);
    RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                  static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

bool TestHost::pumpUntil(const std::function<bool()>& condition) {
    const auto limit = std::chrono::steady_clock::now() + simpanel::SimPanel::kPatience;
    for (;;) {
        MSG message;
        // Waiting messages are handled before the condition is tested, so it sees their effects.
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool TestHost::ethernetRouteChosen() {
    // COM41 names no device: only the Ethernet route "opens" it.
    BYTE settings = 0x06;
    bool ethernet = StartComm(40, 1, 100, nullptr, &settings) == 0;
    EndComm();
    return ethernet;
}

simpanel::SimPanel& TestHost::panel() {
    if (panel_ == nullptr) {
        panel_ = new simpanel::SimPanel;
        EXPECT_TRUE(panel_->startSerial());
        setenv("PAVIMO_COM2", panel_->serialDevice().c_str(), 1);
    }
    return *panel_;
}

void TestHost::startPanelUdp() { EXPECT_TRUE(panel().startUdp()); }
