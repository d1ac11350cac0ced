#include "controllers/TagDictionaries.h"

#include <cstdio>

#include "afx/CString.h"
#include "mdb/MDCDbMgr.h"
#include "mdb/MDCGroupItem.h"
#include "mdb/MDCNetNodeItem.h"
#include "mdb/MDCTagItem.h"
#include "mdb/MDCTagMgr.h"
#include "win32/messagebox.h"

namespace controllers {

namespace {

constexpr const char* kDictionaryGone = "The Dictionary %s doesn't exist in the database";

}  // namespace

TagDictionaries::TagDictionaries() = default;

TagDictionaries::~TagDictionaries() { ReleaseTagMgrs(); }

MDCTagMgr* TagDictionaries::FindTagMgr(const std::string& name) const {
    const auto it = managers_.find(name);
    return it != managers_.end() ? it->second.get() : nullptr;
}

namespace {

// The tag of "group.tag" in a dictionary, split at the first ".".
const MDCTagItem* FindInDictionary(MDCTagMgr& manager, const std::string& name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) return nullptr;
    LONG groupId = 0;
    if (!manager.GetGroupId(CString(name.substr(0, dot).c_str()), groupId)) return nullptr;
    return manager.GetTagItem(groupId, CString(name.substr(dot + 1).c_str()));
}

}  // namespace

const MDCTagItem* TagDictionaries::FindTagItem(MDCTagMgr& nodeManager, const std::string& fullName) const {
    const std::size_t dot = fullName.find('.');
    if (dot == std::string::npos) return nullptr;
    const std::string first = fullName.substr(0, dot);
    LONG groupId = 0;
    if (nodeManager.GetGroupId(CString(first.c_str()), groupId)) return FindInDictionary(nodeManager, fullName);
    MDCTagMgr* other = FindTagMgr(first);
    return other ? FindInDictionary(*other, fullName.substr(dot + 1)) : nullptr;
}

MDCTagMgr* TagDictionaries::AddTagMgr(MDCDbMgr* database, const std::string& name) {
    if (MDCTagMgr* open = FindTagMgr(name)) return open;
    auto manager = std::make_unique<MDCTagMgr>(CString(""));
    manager->InitDictionary(database, CString(name.c_str()));
    MDCTagMgr* added = manager.get();
    managers_.emplace(name, std::move(manager));
    return added;
}

void TagDictionaries::RemoveTagMgr(const std::string& name) { managers_.erase(name); }

void TagDictionaries::ReleaseTagMgrs() { managers_.clear(); }

std::vector<std::string> TagDictionaries::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, manager] : managers_) names.push_back(name);
    return names;
}

void TagDictionaries::RemoveUnusedTagMgrs(const std::vector<MDCNetNodeItem*>& items) {
    for (auto it = managers_.begin(); it != managers_.end();) {
        bool used = false;
        for (const MDCNetNodeItem* item : items)
            if (item != nullptr && item->m_bDictionarySet && it->first == item->m_strDictionary.GetString()) used = true;
        it = used ? std::next(it) : managers_.erase(it);
    }
}

bool TagDictionaries::ReloadTagMgr(MDCDbMgr* database, MDCTagMgr* manager) {
    if (manager == nullptr) return false;
    const CString name = manager->GetDictionary();
    if (database != nullptr && database->IsDictionaryExists(name)) {
        manager->ReInitTagVectors();
        return true;
    }
    std::vector<char> text(std::string(kDictionaryGone).size() + name.GetLength() + 1);
    std::snprintf(text.data(), text.size(), kDictionaryGone, name.GetString());
    // The name is the manager's: copy it before the manager goes.
    RemoveTagMgr(name.GetString());
    MessageBox(nullptr, text.data(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

std::string FindTagName(MDCTagMgr& manager, const std::string& address, WORD format, const DataFormatIdOf& formatIdOf) {
    std::string found;
    for (const MDCGroupItem* group : manager.GetGroupVector()) {
        if (group == nullptr) continue;
        const MDCTagVector* tags = manager.GetTagVector(group->m_lGroupId);
        if (tags == nullptr) continue;
        for (const MDCTagItem* tag : *tags) {
            if (tag == nullptr || address != tag->m_strLogicalAddress.GetString()) continue;
            const std::optional<WORD> id = formatIdOf(tag->m_strDataFormat);
            if (!id || *id != format) continue;
            found = std::string(group->m_strGroup.GetString()) + "." + tag->m_strTag.GetString();
            break;
        }
    }
    return found;
}

}  // namespace controllers
