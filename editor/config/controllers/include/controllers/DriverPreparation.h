// Which controller plug-in, with which controller setup, serves a protocol
// code of the open project: the Forth program, the panel's internal memory,
// the internal controller, a node of the panel network, the second protocol
// or the kept module of the first protocol. A preparation fills a driver
// object that the caller owns and answers whether it now points at a loaded
// driver; it never shows a message.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "pavimocontrollers_export.h"
#include "sNETNODEREC.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

namespace controllers {

// Project codes of the drivers that preparation tells apart.
inline constexpr WORD kNetworkClientCode = 2;

// The driver object a preparation fills (the editor's is MECPlcDriver).
class PreparedDriver {
public:
    virtual ~PreparedDriver() = default;
    virtual bool LoadForthDriver() = 0;
    virtual bool LoadInternalMemoryBufferDriver() = 0;
    virtual bool LoadInternalDriver() = 0;
    // The installed plug-in of a project code.
    virtual bool LoadInstalledDriver(WORD projectCode) = 0;
    // Lends a module the driver object does not free (null: none).
    virtual void SetDriver(HMODULE module) = 0;
    virtual void SetPlcSetup(const uPLCSETUP& setup) = 0;
    // The loaded plug-in fills a controller setup with its defaults.
    virtual void InitPlcDefaults(uPLCSETUP& setup) = 0;
    virtual void SetPanelInternalMemorySize(DWORD size) = 0;
    virtual void InitForth(const std::string& programFile) = 0;
    virtual bool IsInternalOrForthDriver() = 0;
};

// The second protocol as the document holds it.
struct SecondProtocolSetup {
    bool enabled = false;  // the panel has two protocols and the second is on
    WORD projectCode = 0;
    uPLCSETUP setup{};
};

// What preparation reads of the open project.
class DriverProject {
public:
    virtual ~DriverProject() = default;
    virtual const sTARGSETUP& TargetSetup() = 0;
    virtual bool HasNetworkNodes() = 0;
    // The node of the project network that a code names.
    virtual std::optional<sNETNODEREC> NetworkNode(WORD code) = 0;
    // The code of the first node that serves controllers; 0 without one.
    virtual WORD FindProtocolNetNode() = 0;
    // The Forth program file while the project transfers one.
    virtual std::optional<std::string> ForthProgram() = 0;
    virtual DWORD InternalMemorySize() = 0;
    // The setup of the project's internal controller record; null without one.
    virtual const uPLCSETUP* InternalControllerSetup() = 0;
    virtual SecondProtocolSetup SecondProtocol() = 0;
};

// The dispatcher and its three branches over one project, the kept module
// of the first protocol and the buffer that receives the node record of the
// last network-node preparation.
class PAVIMOCONTROLLERS_EXPORT DriverPreparation {
public:
    DriverPreparation(DriverProject& project, HMODULE keptModule, uPLCSETUP& nodeSetup)
        : project_(project), kept_(keptModule), nodeSetup_(nodeSetup) {}

    bool LoadDriverForProtocol(PreparedDriver& driver, WORD code);
    bool LoadSpecialDriver(PreparedDriver& driver, WORD code);
    bool LoadNetworkNodeDriver(PreparedDriver& driver, WORD code);
    bool LoadProtocolDriver(PreparedDriver& driver, WORD code);
    // The address of a field object: in a project with network nodes a code
    // that names no node (low 12 bits 0) takes the first controller node and
    // keeps it. When no driver serves the code, `updateFlags` derives the
    // address's driver flags from its node's controller (which may rewrite
    // the code) and the code is tried once more.
    bool LoadDriverForFieldAddress(PreparedDriver& driver, uPLCADR& address,
                                   const std::function<void(uPLCADR&)>& updateFlags);

    // The internal controller, a Forth program or the internal memory is in
    // use.
    bool SpecialControllersInUse();
    // A network node that runs on the panel's internal controller.
    bool IsSpecialNode(WORD code);

private:
    DriverProject& project_;
    HMODULE kept_;
    uPLCSETUP& nodeSetup_;
};

// Bits 1 and 2 of target setup byte 405.
PAVIMOCONTROLLERS_EXPORT int InternalControllerKind(const sTARGSETUP& setup);
// The 64-byte setup of the project's internal controller record (the record
// that setup block byte 20 points at: size, controller choice, setup); none
// when the image holds no such record.
PAVIMOCONTROLLERS_EXPORT std::optional<uPLCSETUP> InternalControllerSetup(const sPROJECT& project);
// Writes the setup into the project's internal controller record; false
// when the project has none.
bool SetInternalControllerSetup(const sPROJECT& project, const uPLCSETUP& setup);

}  // namespace controllers
