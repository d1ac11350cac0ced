// The tag dictionaries a project's controllers use: one open tag manager per
// dictionary name, and the search of a dictionary for the tag that has a
// controller address.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pavimocontrollers_export.h"
#include "win32/types.h"

class CString;
class MDCDbMgr;
class MDCNetNodeItem;
class MDCTagItem;
class MDCTagMgr;

namespace controllers {

class PAVIMOCONTROLLERS_EXPORT TagDictionaries {
public:
    TagDictionaries();
    ~TagDictionaries();
    TagDictionaries(const TagDictionaries&) = delete;
    TagDictionaries& operator=(const TagDictionaries&) = delete;

    MDCTagMgr* FindTagMgr(const std::string& name) const;
    // Opens the dictionary's manager on the database unless one is open.
    MDCTagMgr* AddTagMgr(MDCDbMgr* database, const std::string& name);
    void RemoveTagMgr(const std::string& name);
    void ReleaseTagMgrs();
    // Closes the managers whose dictionary no item that uses a dictionary
    // names.
    void RemoveUnusedTagMgrs(const std::vector<MDCNetNodeItem*>& items);
    // Reads the manager's tags again; a dictionary gone from the database
    // closes its manager with "The Dictionary %s doesn't exist in the
    // database" and gives false.
    bool ReloadTagMgr(MDCDbMgr* database, MDCTagMgr* manager);
    // The tag a full name names for a node whose dictionary is `nodeManager`:
    // "group.tag" in that dictionary, or "dictionary.group.tag" in another
    // open dictionary when the first part is no group of the node's. Null
    // when the name resolves to no tag.
    const MDCTagItem* FindTagItem(MDCTagMgr& nodeManager, const std::string& fullName) const;
    std::size_t Count() const { return managers_.size(); }
    // The dictionaries whose managers are open, in their order.
    std::vector<std::string> Names() const;

private:
    // Ordered as the byte strings compare.
    std::map<std::string, std::unique_ptr<MDCTagMgr>> managers_;
};

// How the controller's plug-in numbers a data-format name; none for a name
// it does not know.
using DataFormatIdOf = std::function<std::optional<WORD>(const CString& name)>;

// "group.tag" of the dictionary's tag with that address text and a data
// format the plug-in numbers `format`: the first such tag of a group, a
// later group's replacing an earlier one's. Empty when no tag has them.
PAVIMOCONTROLLERS_EXPORT std::string FindTagName(MDCTagMgr& manager, const std::string& address, WORD format,
                                                 const DataFormatIdOf& formatIdOf);

}  // namespace controllers
