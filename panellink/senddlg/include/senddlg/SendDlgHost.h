// What the transfer dialog library takes from the program it runs in: the
// host's registry key and application name (for the "Options" key) and the
// host's folder (for "compar.cfg"), the clock of the transfer window, and the
// removable volumes the settings dialog lists. Each comes from the host
// program unless set here (a test host, or a host without an application
// object, sets them).
#pragma once
#include "senddlg_export.h"

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace senddlg {

struct HostIdentity {
    std::string registryKey;  // ends with its own backslash when not empty
    std::string appName;
    std::string folder;       // ends with a separator; empty for a bare file name
};

// The application object's registry key and name, and the folder of the
// host executable, unless an identity was set.
SENDDLG_EXPORT HostIdentity hostIdentity();
SENDDLG_EXPORT void setHostIdentity(std::optional<HostIdentity> identity);

// Whole seconds; time(nullptr) unless a clock was set.
std::time_t now();
SENDDLG_EXPORT void setClock(std::function<std::time_t()> clock);

// The roots of the user's mounted removable volumes, each ending in "/":
// the folders under /media/<user> and /run/media/<user>, or the list that
// PAVIMO_REMOVABLE_VOLUMES names (roots separated by ':').
SENDDLG_EXPORT std::vector<std::string> removableVolumes();

}  // namespace senddlg
