/*
 * Holds a tag file as a tree of dictionaries, groups and tags, filled from an archive or by a
 * registered database reader, and searches it by name. Serialize runs down the tree, each level
 * handling its own fields and then its children. Loading follows the storing order field for
 * field, so a change on one side needs the same on the other. Parents own their children through
 * unique_ptr.
 */
#include "opccore/Pav32TagFile.h"

#include <afx/CArchive.h>

IMPLEMENT_SERIAL(CP32Tag, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CP32Group, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CP32Dict, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CPav32TagFile, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Objects are read one by one and each takes bytes of the archive, so a
// count larger than the file ends at its end instead of allocating ahead.
template <typename T>
void storeItems(CArchive& ar, std::vector<std::unique_ptr<T>>& items)
{
    // Only the count and the items' own bytes are written, without class information, so the
    // reader must already know the type.
    ar << static_cast<DWORD>(items.size());
    for (auto& item : items)
        item->Serialize(ar);
}

template <typename T>
void loadItems(CArchive& ar, std::vector<std::unique_ptr<T>>& items)
{
    DWORD count = 0;
    ar >> count;
    // Collected aside: if an item throws, items keeps what it held before.
    std::vector<std::unique_ptr<T>> loaded;
    for (DWORD k = 0; k < count; ++k) {
        auto item = std::make_unique<T>();
        item->Serialize(ar);
        loaded.push_back(std::move(item));
    }
    items = std::move(loaded);
}

// Shared by all CPav32TagFile objects. LoadFromDatabase fails as long as no reader is set.
TagDatabaseReader g_databaseReader = nullptr;

}  // namespace

void SetTagDatabaseReader(TagDatabaseReader reader) { g_databaseReader = reader; }

bool CPav32TagFile::LoadFromDatabase(const CString& path)
{
    // The reader fills a separate list, so a failed load changes nothing but m_LoadFailed.
    TagDictionaries loaded;
    if (!g_databaseReader || !g_databaseReader(path, loaded)) {
        m_LoadFailed = TRUE;
        return false;
    }
    m_Path = path;
    RemoveAll();
    m_Dictionaries = std::move(loaded);
    m_LoadFailed = FALSE;
    return true;
}

void CP32Tag::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_GroupId << m_Comment << m_Data_Format << m_Extra << m_Logical_address << m_Tag;
    else
        ar >> m_GroupId >> m_Comment >> m_Data_Format >> m_Extra >> m_Logical_address >> m_Tag;
}

void CP32Group::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_GroupId << m_Dictionary << m_Group;
        storeItems(ar, m_Tags);
    } else {
        ar >> m_GroupId >> m_Dictionary >> m_Group;
        loadItems(ar, m_Tags);
    }
}

void CP32Dict::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_Model << m_Driver << m_DllName << m_Dictionary << m_ModelNumber;
        storeItems(ar, m_Groups);
    } else {
        ar >> m_Model >> m_Driver >> m_DllName >> m_Dictionary >> m_ModelNumber;
        loadItems(ar, m_Groups);
    }
}

void CPav32TagFile::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_Path;
        storeItems(ar, m_Dictionaries);
    } else {
        // A copy that cannot be read whole leaves the one held before.
        CString path;
        ar >> path;
        loadItems(ar, m_Dictionaries);
        m_Path = path;
    }
}

const CP32Tag* CPav32TagFile::FindTag(const CString& dictionary, const CString& group, const CString& tag,
                                      long* ordinal) const
{
    // Counts every tag passed, from one and across all groups: after a first group of three tags,
    // the second tag of the next group gets 5. The first full match wins when names repeat, and
    // ordinal is left untouched if there is none.
    long counter = 0;
    for (const auto& dict : m_Dictionaries)
        for (const auto& grp : dict->m_Groups)
            for (const auto& item : grp->m_Tags) {
                ++counter;
                if (dict->m_Dictionary == dictionary && grp->m_Group == group && item->m_Tag == tag) {
                    if (ordinal)
                        *ordinal = counter;
                    // The tree still owns the tag, so the pointer must not be used after the
                    // dictionaries are replaced.
                    return item.get();
                }
            }
    return nullptr;
}
