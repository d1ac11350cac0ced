// The plug-in that serves a controller address, loaded for one step with
// the setup of the address's node, and the plug-in exports the pages call by
// ordinal.
#pragma once

#include "mec/MECPlcDriver.h"
#include "sTARGSETUP.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"

namespace panelif {

// A driver object that frees what it loaded when it goes.
class ScopedDriver {
public:
    ScopedDriver() = default;
    ScopedDriver(const ScopedDriver&) = delete;
    ScopedDriver& operator=(const ScopedDriver&) = delete;
    ~ScopedDriver() { driver_.FreeDrivers(); }

    MECPlcDriver& Get() { return driver_; }
    MECPlcDriver* operator->() { return &driver_; }
    HMODULE Module() const { return driver_.GetHandle(); }

private:
    MECPlcDriver driver_;
};

// Loads the plug-in of the protocol code and hands it the setup of the
// node (the protocol's own setup stays when the node is not listed);
// false when no plug-in serves the code.
bool LoadDriverForNode(WORD protocolCode, WORD nodeCode, ScopedDriver& driver);
// The same for an address's protocol and node codes.
bool LoadDriverForAddress(const uPLCADR& address, ScopedDriver& driver);

// Export 67: places the key, panel and PLC areas inside the target setup
// from the lead address; false without the export.
inline constexpr WORD kAreasContinuous = 2, kAreaKeys = 14, kAreaPanel = 22, kAreaPlc = 38;
bool SetModelUpdateAreas(ScopedDriver& driver, uPLCADR& address, sTARGSETUP& target, WORD code);
// Export 68: moves the address forward by `offset` bytes in its area; the
// plug-in's answer (0 success), -1 without the export.
long MoveProjectAddress(ScopedDriver& driver, uPLCADR& address, uPLCSETUP& setup, long offset);

}  // namespace panelif
