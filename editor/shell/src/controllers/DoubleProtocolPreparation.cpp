#include "shell/controllers/DoubleProtocolPreparation.h"

#include "controllers/KeptProtocolModule.h"
#include "mec/CPlcInfo.h"
#include "mec/CPlcInfoList.h"
#include "mec/MECPlcDriver.h"
#include "model/panel/SecProtocolData.h"
#include "shell/app/Managers.h"
#include "transfer/DoubleProtocolFiles.h"
#include "win32/memory.h"

namespace {

// The driver manager's driver object as the preparation sees it.
class MecAdditionalFileDriver : public transfer::AdditionalFileDriver {
public:
    explicit MecAdditionalFileDriver(MECPlcDriver& driver) : driver_(driver) {}
    bool IsDprotoAddFileSupported() override { return driver_.IsDprotoAddFileSupported(); }
    bool BeforePrjSaveAndDownload(sPROJECT& project, WORD mode) override {
        return driver_.BeforePrjSaveAndDownload(&project, mode);
    }

private:
    MECPlcDriver& driver_;
};

// The second protocol as the project being encoded holds it (the document's
// commit stores it there), so that its plug-in serves that very project.
const sSECPROTOCOL* enabledSecondProtocol(const sPROJECT& project) {
    const auto* record = win32::resolveAs<sSECPROTOCOL>(project.secondProtocol);
    return record != nullptr && record->used != 0 ? record : nullptr;
}

// The installed plug-in of a project code, into `driver`.
bool loadInstalled(MECPlcDriver& driver, WORD projectCode) {
    if (g_pControllerMgr == nullptr || projectCode == 0 || projectCode > 0xFF) return false;
    CPlcInfo* info = g_pControllerMgr->GetPlcInfoList().FindVersion(static_cast<unsigned char>(projectCode));
    return info != nullptr && driver.LoadDriver(info) != FALSE && driver.IsValid();
}

}  // namespace

void PrepareDoubleProtocolFiles(sPROJECT& project) {
    // The kept module is borrowed: this driver object never frees it.
    const HMODULE kept = controllers::KeptFirstProtocolModule().Get();
    MECPlcDriver firstDriver(kept);
    MecAdditionalFileDriver first(firstDriver);

    const sSECPROTOCOL* secondProtocol = enabledSecondProtocol(project);
    MECPlcDriver secondDriver;
    MecAdditionalFileDriver second(secondDriver);
    const bool secondLoaded = secondProtocol != nullptr && loadInstalled(secondDriver, secondProtocol->controllerType);
    if (secondLoaded) {
        const uPLCSETUP setup = secondProtocol->setup;
        secondDriver.SetPlcSetup(&setup);
    }

    transfer::DoubleProtocolDrivers drivers;
    drivers.first = kept != nullptr ? &first : nullptr;
    drivers.second = secondLoaded ? &second : nullptr;
    drivers.secondEnabled = secondProtocol != nullptr;
    transfer::PrepareDoubleProtocolFiles(project, drivers);
    secondDriver.FreeDrivers();
}
