/*
 * Exports the project's tags to a tag database, one dictionary at a time. TagsOfProject splits
 * each name into its parts and asks the controller driver for the address and format texts;
 * ExportProjectTags then collects the tags by dictionary, adds dictionaries that do not exist yet
 * and imports the groups. The result is -1 when the database cannot be opened, otherwise the sum
 * of the import counts. That sum can be lower than the number of tags, since unusable names and
 * failed dictionaries are skipped.
 */
#include "shell/ProjectTagExport.h"

#include <map>
#include <memory>
#include <vector>

#include "mdb/MDCDbMgr.h"
#include "mdb/MDCDicItem.h"
#include "mdb/MDCGroupMgr.h"
#include "mdb/MDCTagItem.h"
#include "mec/MECPlcDriver.h"
#include "model/network/NetNodeImp.h"
#include "shell/DocumentChunks.h"
#include "shell/Managers.h"

namespace {

constexpr int kAddressTextSize = 260;

struct ExportedTag {
    std::string dictionary;
    std::string group;
    std::string tag;
    std::string address;
    std::string format;
};

// The address and data format texts of a controller address, as the node's driver writes them.
void DriverTexts(const uPLCADR& reference, ExportedTag& out) {
    // Without a manager or a driver both texts stay empty, and the tag is still exported.
    if (!g_pControllerMgr) return;
    MECPlcDriver driver;
    // The driver takes a non-const pointer, so it works on a copy and the tag's own address stays
    // unchanged.
    uPLCADR address = reference;
    if (g_pControllerMgr->LoadDriverForProtocol(nullptr, address.record.protocolCode, driver) != 0) {
        char text[kAddressTextSize] = {};
        if (driver.GetLogicalAddress(text, driver.GetPlcSetupPtr(), &address)) out.address = text;
        unsigned short format = 0;
        CString name;
        if (driver.GetDataFormat(format, &address) && driver.GetDataFormatStringFromId(format, name))
            out.format = name.GetString();
    }
    driver.FreeDrivers();
}

// "group.tag" in the node's dictionary; "dictionary.group.tag" in another.
bool SplitName(const std::string& name, const std::string& nodeDictionary, ExportedTag& out) {
    // In node dictionary "PLC1", "Pump.Speed" gives PLC1, Pump and Speed. "Lib.Pump.Speed.Max"
    // gives Lib, Pump and "Speed.Max", as later dots stay in the tag.
    const std::size_t first = name.find('.');
    if (first == std::string::npos) return false;
    const std::size_t second = name.find('.', first + 1);
    if (second == std::string::npos) {
        out.dictionary = nodeDictionary;
        out.group = name.substr(0, first);
        out.tag = name.substr(first + 1);
    } else {
        out.dictionary = name.substr(0, first);
        out.group = name.substr(first + 1, second - first - 1);
        out.tag = name.substr(second + 1);
    }
    // An empty part, as in "Pump.", makes the name unusable.
    return !out.dictionary.empty() && !out.group.empty() && !out.tag.empty();
}

std::vector<ExportedTag> TagsOfProject(CDocumentChunks& chunks, MDCDbMgr& database) {
    std::vector<ExportedTag> tags;
    CTagVector& list = *chunks.GetTagVector();
    const std::string fallback = database.GetDefaultDictionaryName().GetString();
    // Tag numbers start at 1, and numbers without a tag are passed over.
    for (int index = 1; index <= list.GetCount(); ++index) {
        const auto entry = list.GetTag(index);
        if (!entry) continue;
        std::string dictionary =
            chunks.netNodes->GetEntryName(entry->address.record.protocolCode, entry->address.record.nodeKey);
        // Tags whose node has no name go to the database's default dictionary.
        if (dictionary.empty()) dictionary = fallback;
        ExportedTag tag;
        if (!SplitName(entry->name, dictionary, tag)) continue;
        DriverTexts(entry->address, tag);
        tags.push_back(std::move(tag));
    }
    return tags;
}

}  // namespace

int ExportProjectTags(const std::string& databasePath, CDocumentChunks& chunks) {
    MDCDbMgr database;
    if (!database.Init(CString(databasePath.c_str()))) return -1;
    std::map<std::string, std::vector<std::unique_ptr<MDCTagItem>>> byDictionary;
    for (const ExportedTag& tag : TagsOfProject(chunks, database))
        byDictionary[tag.dictionary].push_back(std::make_unique<MDCTagItem>(
            CString(tag.tag.c_str()), CString(tag.address.c_str()), CString(""), CString(tag.format.c_str()),
            CString(tag.group.c_str())));
    int written = 0;
    for (auto& [name, items] : byDictionary) {
        const CString dictionary(name.c_str());
        if (!database.IsDictionaryExists(dictionary)) {
            auto item = std::make_unique<MDCDicItem>(dictionary, CString(""), CString(""), CString(""), 0);
            // If adding fails, the unique_ptr still owns the item and frees it, and this
            // dictionary's tags are left out.
            if (!database.OnAddDictionarySet(item.get())) continue;
            item.release();  // the database's list took it
        }
        MDCGroupMgr groups(dictionary);
        if (!groups.InitDictionary(&database, dictionary)) continue;
        MDCTagVector pointers;
        // These are borrowed pointers; byDictionary owns the items until the function returns.
        for (const auto& item : items) pointers.push_back(item.get());
        // A negative result counts as 0, so one failed import does not lower the total.
        written += std::max(groups.ImportTags(pointers, &database, 0), 0);
    }
    return written;
}
