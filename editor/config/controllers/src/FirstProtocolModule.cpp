#include "controllers/FirstProtocolModule.h"

#include <filesystem>

#include "controllers/KeptProtocolModule.h"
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

}  // namespace controllers
