#include "controllers/MecPreparedDriver.h"

#include "mec/CPlcInfo.h"
#include "mec/CPlcInfoList.h"
#include "mec/MECPlcDriver.h"

namespace controllers {

bool MecPreparedDriver::LoadForthDriver() { return driver_.LoadForthDriver() != FALSE; }
bool MecPreparedDriver::LoadInternalMemoryBufferDriver() { return driver_.LoadInternalMemoryBufferDriver() != FALSE; }
bool MecPreparedDriver::LoadInternalDriver() { return driver_.LoadInternalDriver() != FALSE; }

bool MecPreparedDriver::LoadInstalledDriver(WORD projectCode) {
    if (projectCode > 0xFF) return false;
    CPlcInfo* info = installed_.FindVersion(static_cast<unsigned char>(projectCode));
    if (info == nullptr) return false;
    return driver_.LoadDriver(info) != FALSE && driver_.IsValid();
}

void MecPreparedDriver::SetDriver(HMODULE module) { driver_.SetDriver(module); }
void MecPreparedDriver::SetPlcSetup(const uPLCSETUP& setup) { driver_.SetPlcSetup(&setup); }
void MecPreparedDriver::InitPlcDefaults(uPLCSETUP& setup) {
    driver_.InitPlcDefaults(nullptr, &setup, &setup, nullptr, 0);
}
void MecPreparedDriver::SetPanelInternalMemorySize(DWORD size) { driver_.SetPanelInternalMemorySize(size); }
void MecPreparedDriver::InitForth(const std::string& programFile) { driver_.InitForth(CString(programFile.c_str())); }
bool MecPreparedDriver::IsInternalOrForthDriver() {
    return driver_.IsInternalDriver() != FALSE || driver_.IsForthDriver() != FALSE;
}

}  // namespace controllers
