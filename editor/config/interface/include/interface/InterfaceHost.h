// What the panel/controller interface sheet and the transfer job dialogs ask
// of the editor: the plug-in and controller setup that serve an address, the
// project's controllers, the field address dialog, the plug-ins' address
// texts, the document's changed mark, the feature mask and the transfer job
// list. The editor installs its host; the built-in one loads no plug-in, so
// reference texts stay blank and no area is placed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pavimopanelinterface_export.h"
#include "tagFIELDREC.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

class MECPlcDriver;
class CTransferPlcData;
struct sPROJECT;

namespace panelif {

// One controller of the project's controller list.
struct NetworkController {
    WORD protocolCode = 0;
    WORD nodeCode = 0;
    bool allowsReservedAreas = false;
};

class InterfaceHost {
public:
    virtual ~InterfaceHost() = default;

    // The plug-in of the first protocol that the editor keeps loaded.
    virtual HMODULE KeptModule() { return nullptr; }
    // Points `driver` at the plug-in that serves the protocol code (with
    // its controller setup); false when none does.
    virtual bool LoadDriverForProtocol(WORD code, MECPlcDriver& driver) { return false; }
    // The controller setup of a node of the first protocol's node list;
    // false when the list lacks it.
    virtual bool GetNodeSetup(WORD node, uPLCSETUP& out) { return false; }
    // The same for an address: a node that is not found takes the first
    // node, whose code the address then gets.
    virtual bool GetAddressNodeSetup(uPLCADR& address, uPLCSETUP& out) { return false; }
    // The project's controllers in list order.
    virtual std::vector<NetworkController> NetworkControllers() { return {}; }
    // The network is enabled and has nodes.
    virtual bool HasNetworkNodes() { return false; }
    // The second protocol's plug-in number while the panel allows two
    // protocols and the second is in use.
    virtual std::optional<WORD> SecondProtocolDriver() { return std::nullopt; }

    // The field address dialog on a copy of the address (`areaSize` bytes
    // with option bit 0x400000); on OK the copy comes back and the answer is
    // true.
    virtual bool EditFieldDefinition(HWND parent, uPLCADR& address, DWORD options, int areaSize, BOOL areaOff) {
        return false;
    }
    // The plug-in's address text of `address` (`toText`) or its decoding of
    // the text into it; the edit, when given, shows the text or gives it.
    // The plug-in's answer (1 success); 0 without plug-in or export.
    virtual BOOL ConvertLogicalAddressString(uPLCADR& address, int optionA, BOOL toText, HWND edit, char* text,
                                             BYTE optionB) {
        return FALSE;
    }
    // The address as the editor shows it: its tag name or the plug-in's text.
    virtual std::string AddressText(const uPLCADR& address) { return {}; }
    // The driver flags of the address from the controller of its node.
    virtual void UpdateAddressDriverFlags(uPLCADR& address) {}
    // Drops one reference of a string folder entry of the project.
    virtual void RemoveString(sPROJECT* project, WORD index) {}
    // The current document's binary data changed.
    virtual void SetDataChanged() {}
    virtual DWORD FeatureFlags() { return 31; }
    // The current document's transfer jobs; null without a document.
    virtual CTransferPlcData* TransferJobs() { return nullptr; }
    // The first protocol's default field record, whose address new
    // transfer jobs start from; null while there is none.
    virtual const tagFIELDREC* DefaultFieldRecord() { return nullptr; }
    // The panel model's number of cyclic transfer jobs.
    virtual int MaxCyclicTransfers() { return 32; }
    // Opens the program's help on a context.
    virtual void ShowHelp(DWORD context) {}
};

PAVIMOPANELINTERFACE_EXPORT InterfaceHost& CurrentInterfaceHost();
// Installs a host (null restores the built-in one); the caller keeps it alive.
PAVIMOPANELINTERFACE_EXPORT void SetCurrentInterfaceHost(InterfaceHost* host);

}  // namespace panelif
