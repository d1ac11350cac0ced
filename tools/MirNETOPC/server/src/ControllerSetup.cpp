// The controller setup dialog of a device's plug-in, run through the driver
// manager on the module the device's driver object owns. The manager hands
// the plug-in a copy of the setup with a node table of its own, so the
// device's table stays intact when the user cancels.
#include <opccore/DeviceDriver.h>

#include <afxui/CWinApp.h>
#include <afxui/CWnd.h>
#include <mec/MECPlcDriver.h>
#include <sTARGSETUP.h>

#include <memory>

namespace {

BOOL runControllerSetupDialog(CDeviceDriver& driver)
{
    // The server has no target setup: the plug-in sees an empty one.
    auto target = std::make_unique<sTARGSETUP>();
    MECPlcDriver manager(driver.m_Module);
    CWnd* main = AfxGetMainWnd();
    return manager.DoPlc(main ? main->GetSafeHwnd() : nullptr, 0, target.get(), &driver.m_Setup, nullptr, 0, 0);
}

struct ControllerSetupRegistration {
    ControllerSetupRegistration() { SetControllerSetupDialog(&runControllerSetupDialog); }
} g_registration;

}  // namespace
