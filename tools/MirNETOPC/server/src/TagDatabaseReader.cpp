// The reader through which a device's tag file takes its content from a tag
// database: the tag database library's managers, which keep every value of
// their queries a bound parameter. The windowless core calls it through the
// hook registered here.
#include <opccore/Pav32TagFile.h>

#include <mdb/MDCDbMgr.h>
#include <mdb/MDCGroupItem.h>
#include <mdb/MDCGroupMgr.h>
#include <mdb/MDCTagItem.h>
#include <mdb/MDCTagMgr.h>

namespace {

std::unique_ptr<CP32Tag> copyTag(const MDCTagItem& record)
{
    auto tag = std::make_unique<CP32Tag>();
    tag->m_Tag = record.m_strTag;
    tag->m_Logical_address = record.m_strLogicalAddress;
    tag->m_Comment = record.m_strComment;
    tag->m_GroupId = record.m_lGroupId;
    // The fifth text of a tag record is empty when it comes from a database.
    tag->m_Data_Format = record.m_strDataFormat;
    return tag;
}

std::unique_ptr<CP32Group> copyGroup(const MDCGroupItem& record, MDCTagMgr& tags)
{
    auto group = std::make_unique<CP32Group>();
    group->m_Dictionary = record.m_strDictionary;
    group->m_Group = record.m_strGroup;
    group->m_GroupId = record.m_lGroupId;
    // A group whose tags cannot be read keeps no tags.
    if (const MDCTagVector* list = tags.GetTagVector(record.m_lGroupId))
        for (const MDCTagItem* item : *list)
            if (item)
                group->m_Tags.push_back(copyTag(*item));
    return group;
}

std::unique_ptr<CP32Dict> copyDictionary(MDCDbMgr& database, const MDCDicItem& record)
{
    auto dictionary = std::make_unique<CP32Dict>();
    dictionary->m_Dictionary = record.m_strDictionary;
    dictionary->m_DllName = record.m_strDllName;
    dictionary->m_Driver = record.m_strDriver;
    dictionary->m_Model = record.m_strModel;
    dictionary->m_ModelNumber = record.m_nModelNumber;  // 16 bits, sign-extended
    MDCGroupMgr groups(record.m_strDictionary);
    MDCTagMgr tags(record.m_strDictionary);
    // A dictionary that cannot be read gives no groups; the others still load.
    groups.InitDictionary(&database, record.m_strDictionary);
    tags.InitDictionary(&database, record.m_strDictionary);
    for (const MDCGroupItem* item : groups.GetGroupVector())
        if (item)
            dictionary->m_Groups.push_back(copyGroup(*item, tags));
    return dictionary;
}

bool readTagDatabase(const CString& path, TagDictionaries& dictionaries)
{
    MDCDbMgr database;
    if (!database.Init(path))
        return false;
    for (const MDCDicItem* item : database.GetDictionaryVector())
        if (item)
            dictionaries.push_back(copyDictionary(database, *item));
    return true;
}

struct TagDatabaseRegistration {
    TagDatabaseRegistration() { SetTagDatabaseReader(&readTagDatabase); }
} g_registration;

}  // namespace
