// A test host for the transfer manager: its own registry key, application
// name and folder, a pump for the window thread, and a simulated panel on
// COM2 (a pseudo-terminal) and on its own loopback address.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "simpanel/SimPanel.h"
#include "testsupport/TempFolder.h"
#include "win32/types.h"

class TestHost {
public:
    TestHost();
    ~TestHost();

    static constexpr const char* kRegistryKey = "Quen\\";
    static constexpr const char* kAppName = "KeypadTest";
    std::string optionsKey() const { return std::string("Software\\") + kRegistryKey + kAppName + "\\Options"; }
    std::string folder() const { return folder_.path().string() + "/"; }

    // Registry values under the Options key.
    void setNumber(const char* name, DWORD value) const;
    void setText(const char* name, const std::string& value) const;

    // Handles the window thread's messages until `condition` holds; false
    // when it still does not after the patience of the simulated panel.
    static bool pumpUntil(const std::function<bool()>& condition);

    // Whether the link's route is Ethernet (StartComm opens no port then).
    static bool ethernetRouteChosen();

    // The simulated panel, reached as COM2 and over UDP.
    simpanel::SimPanel& panel();
    void startPanelUdp();

private:
    testsupport::TempFolder folder_;
    simpanel::SimPanel* panel_ = nullptr;
};
