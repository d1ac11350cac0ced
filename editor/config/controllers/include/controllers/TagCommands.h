// The tag commands of the controller manager over the project: the refresh
// of the tag managers after the dictionaries changed, the validation of the
// project's fields against their tags, and when the commands are offered.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pavimocontrollers_export.h"
#include "controllers/TagDictionaries.h"
#include "sTARGSETUP.h"
#include "uPLCADR.h"
#include "win32/types.h"

class CTagVector;
class MDCDbMgr;
class MDCNetNodeItem;

namespace controllers {

// The tag validation of the project's fields: the comparison of every
// field's address with its tag, the options dialog and the report sheet.
class TagValidation {
public:
    virtual ~TagValidation() = default;
    // Collects the fields whose addresses carry tags.
    virtual void BuildFieldList() = 0;
    // True when every field's address agrees with its tag.
    virtual bool Compare() = 0;
    struct Options {
        bool autoUpdate = false;
    };
    // The validation options; none when cancelled.
    virtual std::optional<Options> RunOptionDialog() = 0;
    // Applies the two mismatch lists to the fields; false when a field
    // cannot take its tag's data format.
    virtual bool ApplyMismatches() = 0;
    // The "TagValidation" sheet over the main window.
    virtual void RunReportSheet() = 0;
};

// What the tag commands read and change of the open project.
class TagProject {
public:
    virtual ~TagProject() = default;
    virtual bool IsOpen() const = 0;
    virtual MDCDbMgr* Database() = 0;
    // The items of the network node list; an item with its dictionary flag
    // set uses the dictionary it names.
    virtual std::vector<MDCNetNodeItem*> NodeItems() = 0;
    virtual std::string TagDatabasePath() const = 0;
    virtual int ProjectTagCount() const = 0;
    // The project code of the kept first-protocol driver.
    virtual WORD KeptDriverProjectCode() const = 0;
    virtual TagValidation& Validation() = 0;
    virtual void ClearDefaultFieldTagIndex() = 0;
    // The node list updates what it derives from its items.
    virtual void UpdateDerivedData() = 0;
    virtual void SetModified() = 0;
    virtual void ShowMessage(const std::string& text) = 0;
};

// The project code of the driver whose projects never validate their tags.
inline constexpr WORD kNoTagValidationDriver = 177;

// Opens the managers of the dictionaries in use and drops the others, then
// validates the fields (not with the driver above); 1.
PAVIMOCONTROLLERS_EXPORT int RefreshTagDictionaries(TagDictionaries& dictionaries, TagProject& project,
                                                    bool showAllMatch);
// The fields against their tags; true when they agree or were brought in
// line.
PAVIMOCONTROLLERS_EXPORT bool RunTagValidation(TagValidation& validation, TagProject& project, bool showAllMatch);

// Gives the controller addresses of the reserved data areas (keys, panel,
// controller and next area, then panel input and output) and then `others`
// (the interlock mailbox, the transfer jobs' sources and destinations, the
// alarm blocks) the index of the project tag that `findName`
// names for them, the tag added when missing. Addresses without a tag name
// keep their index.
using TagNameOf = std::function<std::string(const uPLCADR& address)>;
PAVIMOCONTROLLERS_EXPORT void ConnectReservedAreaTags(sTARGSETUP& setup, const std::vector<uPLCADR*>& others,
                                                      const TagNameOf& findName, CTagVector& tags);

// "Tag &Validation": tags in the project, dictionaries configured and one
// open.
PAVIMOCONTROLLERS_EXPORT bool CanValidateTags(const TagDictionaries& dictionaries, const TagProject& project,
                                              bool configured);
// "Connect to Tags": a project open and not yet connected to a dictionary.
PAVIMOCONTROLLERS_EXPORT bool CanConnectToTags(const TagDictionaries& dictionaries, const TagProject& project,
                                               bool configured);

}  // namespace controllers
