// What the macro commands on a controller location ask of the editor beyond
// the data model: the field address dialog (the field property sheet with
// the controller plug-in's reference page), a plug-in loaded for the value
// conversions of a field, the plug-ins' capability records, and the tag
// list operations. The editor installs its own; the built-in host runs no
// dialog (every address edit counts as cancelled), loads no plug-in and
// knows no tags.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "_tagDEFIELD.h"
#include "modelservices/RefFieldHost.h"
#include "sDISPFORMAT.h"
#include "tagFIELDREC.h"
#include "uPLCADR.h"
// The model library, above this folder, defines the marked names here: they
// carry this library's export macro, the only one these headers can see.
#include "pavimoservices_export.h"

class CTagVector;

namespace model {

// The first words of a plug-in's capability record (zero when the plug-in
// lacks the export).
using DriverCapability = std::array<DWORD, 5>;

// One controller plug-in loaded for a command; released when dropped.
class CommandDriver {
public:
    virtual ~CommandDriver() = default;

    // The value as text in the field's format; empty when the plug-in
    // lacks the conversion.
    virtual std::string ValueToText(sDISPFORMAT& display, DWORD value, uPLCADR& address) = 0;
    // Parses the text into the value; the value stays as it was when the
    // plug-in lacks the conversion. The plug-in reports no errors.
    virtual void TextToValue(sDISPFORMAT& display, DWORD& value, const std::string& text, uPLCADR& address) = 0;
    // The full range of the field's data format.
    virtual void FullRange(sDISPFORMAT& display, DWORD& maximum, DWORD& minimum, uPLCADR& address) = 0;
    // A string of the plug-in module's string table; empty when missing.
    virtual std::string LoadText(UINT id) = 0;
};

class ControllerCommandHost {
public:
    virtual ~ControllerCommandHost() = default;

    // Runs the field dialog on the record with the prepared block (the host
    // completes it); true when the user confirmed.
    virtual bool RunFieldAddressDialog(tagFIELDREC& record, _tagDEFIELD& block, HWND parent) { return false; }
    // The plug-in of the field's controller; null when it cannot be loaded.
    virtual std::unique_ptr<CommandDriver> LoadDriverForField(const tagFIELDREC& record) { return nullptr; }
    // The capability record of the project's first-protocol plug-in.
    virtual DriverCapability FirstProtocolCapability() { return {}; }
    // The driver number of the second protocol while one is in use.
    virtual std::optional<WORD> SecondProtocolDriver() const { return std::nullopt; }
    // The capability record of the plug-in with that driver number.
    virtual DriverCapability DriverCapabilityOf(WORD driverNumber) { return {}; }

    // The tag dictionary's check of the record's tag; null when nothing
    // changes.
    virtual std::unique_ptr<TagBinding> CheckTagBinding(tagFIELDREC& record, int usageCode, const std::string& label) {
        return nullptr;
    }
    // The 1-based index of the tag in the list, added when missing; 0 when
    // the list takes none.
    virtual int FindOrAddTag(CTagVector* tags, const std::string& name, WORD protocolCode, WORD nodeKey,
                             const uPLCADR& address) {
        return 0;
    }
    // "group.tag" of the project tag whose address and data format match;
    // empty when none does.
    virtual std::string FindTagNameForAddress(const uPLCADR& address) { return {}; }
};

PAVIMOSERVICES_EXPORT ControllerCommandHost& CurrentControllerCommandHost();
// Installs a host (null restores the built-in one); the caller keeps it alive.
PAVIMOSERVICES_EXPORT void SetCurrentControllerCommandHost(ControllerCommandHost* host);

// The values the step dialog edits (the controller step commands and the
// data-entry step command).
struct StepParameters {
    int opcode = 0;
    int options = 0;
    DWORD limit = 0;
    DWORD stepSize = 0;
    int eventType = 0;
    // 1 while the command is being inserted: the limit box then starts at
    // the format's maximum or minimum instead of the stored limit.
    bool isNew = false;
    // The stepped location; null for the data-entry step command.
    tagFIELDREC* field = nullptr;
};

// The parameter dialogs of the controller commands; each is modal and
// answers true on OK with the values replaced, false on Cancel.
class ControllerMacroDialogs {
public:
    virtual ~ControllerMacroDialogs() = default;

    // The value to write, as text.
    virtual bool EditWriteValue(HWND parent, int opcode, std::string& text) = 0;
    // Step size, direction and limit.
    virtual bool EditStep(HWND parent, StepParameters& parameters) = 0;
    // The command string of a send command.
    virtual bool EditControllerCommand(HWND parent, int opcode, std::string& text) = 0;
    // The two addresses of a generic toggle relay; each of its buttons runs
    // the field dialog with a copy of the block.
    virtual bool EditGenericToggleRelay(HWND parent, tagFIELDREC& source, tagFIELDREC& target,
                                        const _tagDEFIELD& block) = 0;
};

ControllerMacroDialogs* CurrentControllerMacroDialogs();
PAVIMOSERVICES_EXPORT void SetCurrentControllerMacroDialogs(ControllerMacroDialogs* dialogs);

}  // namespace model
