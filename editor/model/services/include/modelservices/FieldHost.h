// What the field classes ask of the project document and the controller
// configuration beyond PavimoDocServices: the project's tag list, the
// two-protocol and panel-network settings and the controller driver that
// writes an address as text. The editor installs its own; without one the
// answers are those of a single-protocol project without tags or network,
// and no driver can be loaded.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pavimoservices_export.h"
#include "sDISPFORMAT.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"

namespace model {

// One controller plug-in loaded for a task; released when dropped.
class FieldDriver {
public:
    virtual ~FieldDriver() = default;

    virtual void SetPlcSetup(const uPLCSETUP& setup) = 0;
    // The address in the plug-in's syntax: plain (setup and address only) or
    // through the full writer with its three options.
    virtual std::string GetLogicalAddress(uPLCADR& address) = 0;
    virtual std::string GetLogicalAddressFull(uPLCADR& address, BYTE option, int option2, int option3) = 0;
    // The data format id of the address and its name; empty for an unknown id.
    virtual WORD GetDataFormat(uPLCADR& address) = 0;
    virtual std::string GetDataFormatName(WORD format) = 0;
    virtual bool IsInternalDriver() = 0;
    virtual BYTE GetPlcType() = 0;
    // Fills a field record with the plug-in's field defaults.
    virtual void InitPlcDefaults(sTARGSETUP& target, tagFIELDREC& field) = 0;
    // Sets minimum and maximum to the full range of the address's data format.
    virtual void SetFullRange(sDISPFORMAT& format, uPLCADR& address) = 0;
    virtual void FixNumericBase(tagFIELDREC& field) = 0;
    // The plug-in's preferred data format for an address, setting it, and
    // its check of a field's address with a data format (the field-dialog
    // parameters are the adapter's to fill).
    virtual WORD GetPreferredDataFormat(uPLCADR& address) = 0;
    virtual void SetDataFormat(uPLCADR& address, WORD format) = 0;
    virtual bool IsValidAddressAndDataFormat(tagFIELDREC& field, WORD format) = 0;
    // A value of the field's display format and address as the plug-in
    // writes it, the text parsed back (false when it is no value of the
    // format), and the range the format allows.
    virtual std::string ConvertMaxMin2String(const tagFIELDREC& field, DWORD value) {
        return std::to_string(static_cast<LONG>(value));
    }
    virtual bool ConvertString2MaxMin(const tagFIELDREC& field, const std::string& text, DWORD& value) {
        return false;
    }
    virtual void ValidateMaxMin(const tagFIELDREC& field, int& lower, int& upper) {}
    // What the tag checks ask: the id of a data format name, whether a tag
    // fits every format, whether the plug-in checks tags itself and its
    // answer, and whether a format is ASCII.
    virtual WORD GetDataFormatIdFromString(const std::string& name) { return 0; }
    virtual bool UseTagforAllFormats() { return false; }
    virtual bool UseCustomTagValidation() { return false; }
    virtual bool IsCompatibleTag(const std::string& tagAddress, WORD format, uPLCADR& address) { return true; }
    virtual bool IsASCIIDataFormat(WORD format) { return false; }
    // Page-number bookkeeping of a panel variable, and whether the time
    // scheduler uses it; drivers without panel variables do nothing.
    virtual void SetFieldVarPageNum(uPLCADR& address, int value1, int value2) {}
    virtual bool IsTimeSchedulerFieldUsed(uPLCADR& address, int value) { return false; }
};

class FieldHost {
public:
    virtual ~FieldHost() = default;

    // The plug-in for a protocol code of the current project; null when it
    // cannot be loaded.
    virtual std::unique_ptr<FieldDriver> LoadDriverForProtocol(WORD protocolCode) { return nullptr; }
    // The controller setup of a panel-network node, when the network has
    // one for the protocol and node codes.
    virtual bool GetNodeSetup(WORD protocolCode, WORD nodeCode, uPLCSETUP& setup) { return false; }
    // The protocol's plug-in above, set to the setup of the node when the
    // panel network has one for it; null when it cannot be loaded.
    std::unique_ptr<FieldDriver> LoadNodeDriver(WORD protocolCode, WORD nodeCode) {
        auto driver = LoadDriverForProtocol(protocolCode);
        uPLCSETUP setup{};
        if (driver && GetNodeSetup(protocolCode, nodeCode, setup)) driver->SetPlcSetup(setup);
        return driver;
    }
    // The plug-in that writes an address as its text when the caller brings
    // none, set to the setup of the address's node. Only the address texts
    // ask it, so a host can load plug-ins for what is shown without running
    // them where fields are made, defaulted or saved. By default the node's
    // plug-in above.
    virtual std::unique_ptr<FieldDriver> LoadAddressTextDriver(const uPLCADR& address) {
        return LoadNodeDriver(address.record.protocolCode, address.record.nodeKey);
    }

    // Tags are shown in place of addresses (the controller manager's setting).
    virtual bool TagsInUse() const { return false; }
    // Name of tag `number` (1-based) of the project tag list; empty when out
    // of range.
    virtual std::string TagName(int number) const { return {}; }
    // The controller of the protocol and node codes has a tag dictionary.
    virtual bool HasTagDictionary(WORD protocolCode, WORD nodeCode) const { return false; }

    // The panel supports two protocols and the project has the second on.
    virtual bool SecondProtocolOn() const { return false; }

    // Panel network.
    virtual bool HasNetworkNodes() const { return false; }
    // The IP address text of the network node with these codes; empty when
    // there is none.
    virtual std::string NodeIpAddress(WORD protocolCode, WORD nodeCode) const { return {}; }
    // The node's (or, without nodes, the protocol's) controller setup
    // describes a controller network.
    virtual bool DescribesControllerNetwork(WORD protocolCode) const { return false; }
    // The (protocol, node) pairs of the panel-network node list, in order.
    virtual std::vector<std::pair<WORD, WORD>> NetworkNodes() const { return {}; }

    // The document's count of uses of each panel variable by name.
    virtual void AddVariableUse(const std::string& name) {}
    virtual void ReleaseVariableUse(const std::string& name) {}
    virtual void ReplaceVariableUse(const std::string& previous, const std::string& current) {}
};

// The installed host, or a built-in one with the answers above.
PAVIMOSERVICES_EXPORT FieldHost& CurrentFieldHost();
// Installs a host (null restores the built-in one); the caller keeps it alive.
PAVIMOSERVICES_EXPORT void SetCurrentFieldHost(FieldHost* host);

}  // namespace model
