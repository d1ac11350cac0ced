// What the tag checks of fields and the controller node list use of the
// tag database, the project tag list, the tag validation report and the
// controller and project managers. The editor binds these to the tag
// database library and its own managers; without a host nothing has tags.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modelservices/RefFieldHost.h"
#include "uPLCADR.h"
#include "win32/types.h"
// The model library, above this folder, defines the marked names here: they
// carry this library's export macro, the only one these headers can see.
#include "pavimoservices_export.h"

class CFieldRec;
class CPlcAddress;

namespace model {

// A dictionary of the tag database: its driver and model texts.
struct TagDictionaryItem {
    std::string driver;
    std::string model;
};

// A tag of a dictionary: its address text and data format name.
struct TagItem {
    std::string name;
    std::string address;
    std::string dataFormat;
    std::string comment;
};

// The tag database: the dictionaries and whether one is open.
class TagDatabase {
public:
    virtual ~TagDatabase() = default;
    virtual bool IsValidDatabase() const = 0;
    // Opens the database file; false when it is no valid tag database.
    virtual bool Init(const std::string& path) = 0;
    virtual void RefreshDatabase() = 0;
    virtual bool IsDictionaryExists(const std::string& name) const = 0;
    virtual std::optional<TagDictionaryItem> GetDicItem(const std::string& name) const = 0;
};

// The groups and tags of one dictionary.
class TagManager {
public:
    virtual ~TagManager() = default;
    virtual std::string GetDictionary() const = 0;
    virtual bool GetGroupId(const std::string& group, long& id) const = 0;
    virtual std::optional<TagItem> GetTagItem(long groupId, const std::string& tag) const = 0;
};

}  // namespace model

// The project's tag list: tags by name and network node, numbered from 1.
class CTagVector {
public:
    struct Tag {
        std::string name;
        uPLCADR address{};
        WORD kind = 0;
        BYTE flag = 0;
    };

    virtual ~CTagVector() = default;
    // The 1-based index of the tag with that name and node, added when
    // missing; 0 for an empty name.
    virtual int FindOrAddTag(const std::string& name, WORD protocolCode, WORD nodeCode, const uPLCADR& address,
                             BYTE flag) = 0;
    virtual std::string GetItemName(int index) const = 0;
    virtual void DeleteAll() = 0;
    // Adds a tag when none of that name is present; its 1-based position.
    virtual int AddTag(const std::string& name, const uPLCADR& address, WORD kind, BYTE flag) = 0;
    virtual int GetCount() const = 0;
    // Tag `index` (1-based); none out of range.
    virtual std::optional<Tag> GetTag(int index) const = 0;
};

namespace model {

// One entry of the tag validation report: an address whose tag binding no
// longer agrees with the tag database.
class TagChangeRecord : public TagBinding {
public:
    CFieldRec* field = nullptr;           // the field, for a field's addresses
    const CPlcAddress* address = nullptr; // the address, for other addresses
    int usage = 0;
    std::string pageText;
    std::string rowText;
    std::string columnText;
    std::string addressText;
    std::string dataFormatText;
    std::string dictionary;
    std::optional<TagItem> tag;           // none when the tag does not exist
    bool asciiAgrees = false;
    int extraIndex = 0;
    // The full name of the address's tag in the project's tag list.
    std::string tagName;
    // False when the controller driver validates its tags itself: the
    // database is then not written from this address.
    bool databaseUpdateAllowed = true;
    // The user's choices in the validation sheet: the address takes the
    // database's values, or the database the address's; taken over: another
    // row's choice writes this row's tag into the database.
    bool updateField = false;
    bool updateDatabase = false;
    bool takenOver = false;
};
using TagChangeList = std::vector<std::unique_ptr<TagBinding>>;

// Usage codes of the report for the addresses of a field.
inline constexpr int kUsageFieldData = 0;
inline constexpr int kUsageAlarms = 17;
inline constexpr int kUsageA1 = 21;
inline constexpr int kUsageA2 = 22;
inline constexpr int kUsageB = 23;
inline constexpr int kUsageMinimum = 24;
inline constexpr int kUsageMaximum = 25;
inline constexpr int kUsageIndex = 26;

// The result of the tag database connection dialog.
struct TagDbConnection {
    std::string path;
    bool replaceTags = false;
};

// What the controller manager and the project manager offer the tag code.
class TagHost {
public:
    virtual ~TagHost() = default;

    // The project manager's tag database; null without one.
    virtual TagDatabase* GetTagDatabase() { return nullptr; }
    // The tag dictionary of a controller; null without one.
    virtual TagManager* GetNodeTagMgr(WORD protocolCode, WORD nodeCode) { return nullptr; }
    // "group.tag" of the database tag with the address and data format of
    // the address part; empty when none has them.
    virtual std::string FindTagNameForAddress(const uPLCADR& address) { return {}; }

    virtual bool IsTagDatabaseActive() const { return false; }
    virtual void SetTagDatabaseActive(bool active) {}
    // Opens the tag manager of a dictionary name (null when it cannot).
    virtual TagManager* OpenTagManager(const std::string& dictionary) { return nullptr; }
    // Drops the open tag managers whose names are not among these.
    virtual void DropStaleTagManagers(const std::vector<std::string>& names) {}
    // Binds the project's tags to the database again.
    virtual void RebindProjectTags() {}
    // The controller manager asks for the internal controller's default
    // setup to be written into the project.
    virtual bool MayWriteInternalDefaults() const { return false; }

    // The connection dialog with the path, the rebuild flag and the option;
    // none when cancelled.
    virtual std::optional<TagDbConnection> RunConnectDialog(const std::string& path, bool rebuild, int option) {
        return std::nullopt;
    }
    virtual void SetDocumentModified() {}
    // The document is opening a file of its second file type.
    virtual bool OpeningSecondFileType() const { return false; }
    // Every page, object folder and field list of the document, then the
    // controller manager, adds the tags it uses.
    virtual void CollectProjectTags(CTagVector& tags) {}
    // A fresh, empty tag list of the project's kind.
    virtual std::unique_ptr<CTagVector> NewTagVector() { return nullptr; }
    // Shows a message to the user.
    virtual void ShowMessage(const std::string& text) {}
};

// The installed host, or a built-in one without tags.
PAVIMOSERVICES_EXPORT TagHost& CurrentTagHost();
PAVIMOSERVICES_EXPORT void SetCurrentTagHost(TagHost* host);

// Binds the field subsystem's reference fields to the page objects'
// embedded references (the editor installs it at start-up).
PAVIMOSERVICES_EXPORT RefFieldFactory& FieldRefFieldFactory();

}  // namespace model
