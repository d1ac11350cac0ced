#include <cstring>

#include "mec/MECPlcDriver.h"
#include "modelservices/FieldHost.h"
#include "sTARGSETUP.h"
#include "shell/app/Managers.h"
#include "shell/project/TagValMgr.h"

extern CControllerMgr* g_pControllerMgr;

namespace {

// The plug-in is told to lay out the areas of every kind.
constexpr WORD kAllUpdateAreas = 2;

}  // namespace

const uPLCADR* ModelUpdateArea(const sTARGSETUP& target) {
    if (target.keepRdaContinuous == 0) return nullptr;
    const struct {
        const sRDAADDRESS* area;
        WORD updateWord;
    } candidates[] = {{&target.keysArea, target.keysAreaOff},
                      {&target.panelArea, target.panelAreaOff},
                      {&target.controllerArea, target.controllerAreaOff}};
    static_assert(sizeof(sRDAADDRESS) == sizeof(uPLCADR));
    for (const auto& candidate : candidates)
        if (candidate.updateWord == 0) return reinterpret_cast<const uPLCADR*>(candidate.area);
    return nullptr;
}

void ApplyModelUpdateAreas(sTARGSETUP& target) {
    const uPLCADR* area = ModelUpdateArea(target);
    if (area == nullptr || g_pControllerMgr == nullptr) return;
    // The area lies unaligned in the packed setup: the plug-in gets a copy.
    uPLCADR address{};
    std::memcpy(&address, area, sizeof address);
    MECPlcDriver driver;
    if (g_pControllerMgr->LoadDriverForProtocol(nullptr, address.record.protocolCode, driver) != 0) {
        uPLCSETUP setup{};
        if (model::CurrentFieldHost().GetNodeSetup(address.record.protocolCode, address.record.nodeKey, setup))
            driver.SetPlcSetup(&setup);
        driver.SetModelUpdateAreas(&address, &target, driver.GetPlcSetupPtr(), kAllUpdateAreas);
    }
    driver.FreeDrivers();
}
