#include "AddressDriver.h"

#include "interface/InterfaceHost.h"
#include "win32/module.h"

namespace panelif {

bool LoadDriverForNode(WORD protocolCode, WORD nodeCode, ScopedDriver& driver) {
    InterfaceHost& host = CurrentInterfaceHost();
    if (!host.LoadDriverForProtocol(protocolCode, driver.Get()) || !driver->IsValid()) return false;
    uPLCSETUP setup{};
    if (host.GetNodeSetup(nodeCode, setup)) driver->SetPlcSetup(&setup);
    return true;
}

bool LoadDriverForAddress(const uPLCADR& address, ScopedDriver& driver) {
    return LoadDriverForNode(address.record.protocolCode, address.record.nodeKey, driver);
}

bool SetModelUpdateAreas(ScopedDriver& driver, uPLCADR& address, sTARGSETUP& target, WORD code) {
    using Export = DWORD (*)(uPLCADR*, sTARGSETUP*, uPLCSETUP*, WORD);
    const HMODULE module = driver.Module();
    auto place = module ? reinterpret_cast<Export>(GetProcAddress(module, MAKEINTRESOURCE(67))) : nullptr;
    if (place == nullptr) return false;
    place(&address, &target, driver->GetPlcSetupPtr(), code);
    return true;
}

long MoveProjectAddress(ScopedDriver& driver, uPLCADR& address, uPLCSETUP& setup, long offset) {
    using Export = LONG (*)(uPLCADR*, uPLCSETUP*, int, int, LONG, int);
    const HMODULE module = driver.Module();
    auto move = module ? reinterpret_cast<Export>(GetProcAddress(module, MAKEINTRESOURCE(68))) : nullptr;
    if (move == nullptr) return -1;
    return move(&address, &setup, 1, 1, offset, 1);
}

}  // namespace panelif
