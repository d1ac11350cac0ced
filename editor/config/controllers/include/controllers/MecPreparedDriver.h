// Driver preparation on the driver manager's driver object: the plug-ins it
// loads are freed with it; the kept module it borrows is not.
#pragma once

#include "pavimocontrollers_export.h"
#include "controllers/DriverPreparation.h"

class CPlcInfoList;
class MECPlcDriver;

namespace controllers {

class PAVIMOCONTROLLERS_EXPORT MecPreparedDriver : public PreparedDriver {
public:
    // `installed` is the driver information list that project codes are
    // looked up in.
    MecPreparedDriver(MECPlcDriver& driver, CPlcInfoList& installed) : driver_(driver), installed_(installed) {}

    bool LoadForthDriver() override;
    bool LoadInternalMemoryBufferDriver() override;
    bool LoadInternalDriver() override;
    bool LoadInstalledDriver(WORD projectCode) override;
    void SetDriver(HMODULE module) override;
    void SetPlcSetup(const uPLCSETUP& setup) override;
    void InitPlcDefaults(uPLCSETUP& setup) override;
    void SetPanelInternalMemorySize(DWORD size) override;
    void InitForth(const std::string& programFile) override;
    bool IsInternalOrForthDriver() override;

private:
    MECPlcDriver& driver_;
    CPlcInfoList& installed_;
};

}  // namespace controllers
