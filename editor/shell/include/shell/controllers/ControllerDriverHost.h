// The data model's way to the controller plug-ins while a project is open:
// the driver wrapper of the driver manager loads them by controller type,
// by file name or as the panel's internal controller, the kept module of
// the first protocol serves that protocol, and the installed-driver list
// answers which plug-ins exist.
#pragma once

#include "modelservices/ProtocolHost.h"

class CControllerDriverHost : public model::ProtocolHost {
public:
    std::unique_ptr<model::ProtocolDriver> LoadFirstProtocolDriver() override;
    std::unique_ptr<model::ProtocolDriver> LoadDriverByType(WORD controllerType) override;
    std::unique_ptr<model::ProtocolDriver> LoadDriverFile(const std::string& fileName) override;
    std::unique_ptr<model::ProtocolDriver> LoadInternalControllerDriver() override;
    bool IsDriverInstalled(WORD controllerType) override;
    std::string GetDriverFilePart(WORD controllerType) override;
    std::string GetDriverDescription(WORD controllerType) override;
    // The first firmware type of the document's panel model; 0 without one.
    int GetFirstFirmwareType() override;
};
