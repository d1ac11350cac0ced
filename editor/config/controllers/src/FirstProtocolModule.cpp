#include "controllers/FirstProtocolModule.h"

#include <filesystem>

#include "NetworkFolder.h"
#include "controllers/DriverPreparation.h"
#include "controllers/KeptProtocolModule.h"
#include "mec/CPlcInfo.h"
#include "mec/MECPlcDriver.h"
#include "model/fields/FieldDefaults.h"
#include "tagFIELDREC.h"
#include "uPLCSETUP.h"
#include "win32/module.h"

namespace controllers {

namespace {

// The request that fills the target setup, the first protocol's setup and
// the default field record.
constexpr unsigned short kFirstProtocolDefaults = 4;
constexpr BYTE kLedBytesWithout64Leds = 4;
// The internal controller's plug-in, the name its project keeps, and the
// request that gives a new controller setup its defaults.
constexpr unsigned short kInternalControllerDll = 89;
constexpr const char* kInternalControllerFile = "P32MPLC089.dll";
constexpr unsigned short kNewSetupDefaults = 0;
constexpr WORD kInternalControllerCode = 0x8000;
constexpr DWORD kModulePathSize = 1024;

}  // namespace

bool LoadFirstProtocolModule(const std::string& fileName, sTARGSETUP& workingCopy, sTARGSETUP* currentProject) {
    HMODULE module = LoadLibrary(fileName.c_str());
    if (module == nullptr) return false;
    MECPlcDriver driver(module);
    tagFIELDREC record{};
    model::GetDefaultFieldRecord(record);
    auto* setup = reinterpret_cast<uPLCSETUP*>(workingCopy.plcSetup);
    // Without the export the record goes back unchanged.
    driver.InitPlcDefaults(&workingCopy, setup, setup, &record, kFirstProtocolDefaults);
    model::SetDefaultFieldRecord(record);
    KeptFirstProtocolModule().Keep(module);
    KeptFirstProtocolModule().SetFileName(std::filesystem::path(fileName).filename().string());
    if (currentProject != nullptr && !driver.Is64LEDUsed() && currentProject->controllerAreaLeds > kLedBytesWithout64Leds)
        currentProject->controllerAreaLeds = kLedBytesWithout64Leds;
    return true;
}

bool UseInternalDriverAsFirst(sTARGSETUP& workingCopy, const sPROJECT* project) {
    MECPlcDriver probe;
    if (!probe.LoadDriverByDllCode(kInternalControllerDll)) return false;
    CPlcInfo info;
    info.CreateIndirect(probe.GetHandle());
    char path[kModulePathSize] = {};
    const DWORD length = GetModuleFileName(probe.GetHandle(), path, kModulePathSize);
    // The kept module holds a reference of its own: the probe's goes with it.
    HMODULE module = info.GetProjectCode() != workingCopy.protocolVersionMinor && length > 0 && length < kModulePathSize
                         ? LoadLibrary(path)
                         : nullptr;
    probe.FreeDrivers();
    if (module == nullptr) return false;
    KeptFirstProtocolModule().Keep(module);
    auto* setup = reinterpret_cast<uPLCSETUP*>(workingCopy.plcSetup);
    ExpDeleteNetworkFolder(reinterpret_cast<sNETNODEREC*>(setup));
    MECPlcDriver driver(module);
    tagFIELDREC record{};
    model::GetDefaultFieldRecord(record);
    driver.InitPlcDefaults(&workingCopy, setup, setup, &record, kNewSetupDefaults);
    record.address.record.protocolCode = kInternalControllerCode;
    if (project != nullptr) SetInternalControllerSetup(*project, *setup);
    model::SetDefaultFieldRecord(record);
    KeptFirstProtocolModule().SetFileName(kInternalControllerFile);
    return true;
}

}  // namespace controllers
