#include "controllers/TagCommands.h"

#include <cstring>

#include "mdb/MDCDbMgr.h"
#include "mdb/MDCNetNodeItem.h"
#include "modelservices/TagServices.h"

namespace controllers {

namespace {

constexpr const char* kAllMatch = "All the tags match with the field address values";
constexpr const char* kIncompatible =
    "Can not update some fields. The tag data format is incompatible with field formats\n";

}  // namespace

int RefreshTagDictionaries(TagDictionaries& dictionaries, TagProject& project, bool showAllMatch) {
    MDCDbMgr* database = project.Database();
    if (database != nullptr) database->RefreshDatabase();
    const std::vector<MDCNetNodeItem*> items = project.NodeItems();
    for (const MDCNetNodeItem* item : items)
        if (item != nullptr && item->m_bDictionarySet) dictionaries.AddTagMgr(database, item->m_strDictionary.GetString());
    dictionaries.RemoveUnusedTagMgrs(items);

    if (!project.TagDatabasePath().empty() && project.KeptDriverProjectCode() != kNoTagValidationDriver) {
        TagValidation& validation = project.Validation();
        validation.BuildFieldList();
        if (project.ProjectTagCount() > 0) RunTagValidation(validation, project, showAllMatch);
        project.ClearDefaultFieldTagIndex();
    }
    project.UpdateDerivedData();
    project.SetModified();
    if (database != nullptr) database->UpdateTagFileStatus();
    return 1;
}

bool RunTagValidation(TagValidation& validation, TagProject& project, bool showAllMatch) {
    if (validation.Compare()) {
        if (showAllMatch) project.ShowMessage(kAllMatch);
        return true;
    }
    const std::optional<TagValidation::Options> options = validation.RunOptionDialog();
    if (!options) return false;
    if (options->autoUpdate) {
        if (validation.ApplyMismatches()) return true;
        project.ShowMessage(kIncompatible);
    }
    validation.RunReportSheet();
    return false;
}

void ConnectReservedAreaTags(sTARGSETUP& setup, const std::vector<uPLCADR*>& others, const TagNameOf& findName,
                             CTagVector& tags) {
    static_assert(sizeof(sRDAADDRESS) == sizeof(uPLCADR));
    std::vector<uPLCADR*> addresses;
    for (sRDAADDRESS* area : ReservedAreaRecords(setup)) addresses.push_back(reinterpret_cast<uPLCADR*>(area));
    addresses.insert(addresses.end(), others.begin(), others.end());
    for (uPLCADR* address : addresses) {
        if (address == nullptr) continue;
        // The record may lie unaligned in the setup: work on a copy.
        uPLCADR copy{};
        std::memcpy(&copy, address, sizeof copy);
        const std::string name = findName(copy);
        if (name.empty()) continue;
        const int index = tags.FindOrAddTag(name, copy.record.protocolCode, copy.record.nodeKey, copy, 0);
        copy.record.tagListIndex = static_cast<WORD>(index);
        std::memcpy(address, &copy, sizeof copy);
    }
}

bool CanValidateTags(const TagDictionaries& dictionaries, const TagProject& project, bool configured) {
    return project.ProjectTagCount() > 0 && configured && dictionaries.Count() > 0;
}

bool CanConnectToTags(const TagDictionaries& dictionaries, const TagProject& project, bool configured) {
    return project.IsOpen() && !(configured && dictionaries.Count() > 0);
}

}  // namespace controllers
