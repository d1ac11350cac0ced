// What the second-protocol chunk and the controller node list ask of the
// controller driver manager and the controller configuration: controller
// plug-ins loaded by controller type, by file name or for the first
// protocol, and the installed driver list. The editor installs a host bound
// to its driver wrapper; without one no driver can be loaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pavimoservices_export.h"
#include "sSPROTINFO.h"
#include "tagFIELDREC.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

namespace model {

// One controller plug-in loaded for a task; released when dropped. The
// setup-dependent answers are given for the setup passed in.
class ProtocolDriver {
public:
    virtual ~ProtocolDriver() = default;

    // The panel-side driver image (whole 16 KB banks) and the protocol
    // identification it carries; empty when the plug-in carries none.
    virtual std::vector<BYTE> GetPanelDriverImage(sSPROTINFO& info) = 0;
    virtual BYTE GetPlcType() = 0;
    // The plug-in's file name ("P32MPLC014.DLL").
    virtual std::string GetFileName() = 0;
    // Fills a controller setup with the plug-in's defaults (the field record
    // is a scratch one of kind 0).
    virtual void InitPlcDefaults(uPLCSETUP& setup, tagFIELDREC& scratch) = 0;

    // What the controller node list shows of the controller.
    virtual std::string GetDescription() { return {}; }
    virtual std::string GetModelName(const uPLCSETUP& setup) { return {}; }
    virtual int GetModelNumber(const uPLCSETUP& setup) { return 0; }
    // The controller node as an IP address text; empty when the plug-in
    // gives none.
    virtual std::string GetAddressText(const uPLCSETUP& setup) { return {}; }
    virtual bool IsRDAPermitted(const uPLCSETUP& setup) { return true; }
    virtual bool IsInternalDriver() { return false; }
    virtual bool IsCoDeSysDriver() { return false; }
    // Plug-ins that take data from the tag dictionary into their setup.
    virtual bool IsQEMQMOVEDriver() { return false; }
    virtual bool IsPLCParamDataDriver() { return false; }
    virtual void SetQEMCheckSum(uPLCSETUP& setup, DWORD checksum, bool isNew) {}
    virtual void SetPLCParamData(uPLCSETUP& setup, const std::string& data) {}
};

class ProtocolHost {
public:
    virtual ~ProtocolHost() = default;

    // The module the controller manager keeps loaded for the first protocol.
    virtual std::unique_ptr<ProtocolDriver> LoadFirstProtocolDriver() { return nullptr; }
    virtual std::unique_ptr<ProtocolDriver> LoadDriverByType(WORD controllerType) { return nullptr; }
    virtual std::unique_ptr<ProtocolDriver> LoadDriverFile(const std::string& fileName) { return nullptr; }
    // The driver of the panel's internal controller.
    virtual std::unique_ptr<ProtocolDriver> LoadInternalControllerDriver() { return nullptr; }
    // The installed driver list: whether a controller type has a plug-in,
    // and its file name part and description for the missing-driver text.
    virtual bool IsDriverInstalled(WORD controllerType) { return false; }
    virtual std::string GetDriverFilePart(WORD controllerType) { return {}; }
    virtual std::string GetDriverDescription(WORD controllerType) { return {}; }
    // The first firmware type of the current panel model.
    virtual int GetFirstFirmwareType() { return 0; }
};

// The installed host, or a built-in one that loads nothing.
PAVIMOSERVICES_EXPORT ProtocolHost& CurrentProtocolHost();
// Installs a host (null restores the built-in one); the caller keeps it alive.
PAVIMOSERVICES_EXPORT void SetCurrentProtocolHost(ProtocolHost* host);

}  // namespace model
