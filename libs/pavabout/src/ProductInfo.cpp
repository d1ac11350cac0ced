// The fixed answers of this product build.
#include "PavAbout.h"
#include "win32/exports.h"

namespace {

// Every feature of the panel setup and the network command is offered; the
// side programs keep their own about boxes, and the internal controller runs
// through its own driver.
constexpr int kFeatureMask = PAV_FEATURE_SCHEDULER | PAV_FEATURE_NETWORK_SETUP | PAV_FEATURE_EXTERNAL_DEVICES |
                             PAV_FEATURE_PANEL_IO | PAV_FEATURE_TRANSFER_COMPATIBILITY;
static_assert(kFeatureMask == 31);

constexpr int kDemoAnswer = 48;

}  // namespace

WIN32_EXPORT int GetPavFeatureFlag() { return kFeatureMask; }

WIN32_EXPORT int GetPanelKeysMap() { return PAV_PANEL_KEYS_STANDARD; }

WIN32_EXPORT int GetDemoDLL() { return kDemoAnswer; }
