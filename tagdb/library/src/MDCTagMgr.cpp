#include "mdb/MDCTagMgr.h"

#include "mdb/MDCDbMgr.h"

IMPLEMENT_DYNCREATE(MDCTagMgr, MDCGroupMgr)

BEGIN_MESSAGE_MAP(MDCTagMgr, MDCGroupMgr)
END_MESSAGE_MAP()

MDCTagMgr::MDCTagMgr(CString dictionary) : MDCGroupMgr(dictionary) {}

MDCTagMgr::~MDCTagMgr() {
    if (m_pTagsOfGroupSet != nullptr) m_pTagsOfGroupSet->Close();
    delete m_pTagsOfGroupSet;
    if (m_pTagsOfDicSet != nullptr) m_pTagsOfDicSet->Close();
    delete m_pTagsOfDicSet;
    RemoveTagVectors();
}

bool MDCTagMgr::InitDictionary(MDCDbMgr* dbMgr, CString dictionary) {
    m_strDictionary = dictionary;
    if (dbMgr == nullptr || dbMgr->GetDatabase() == nullptr) return false;
    if (m_pTagsOfGroupSet == nullptr) m_pTagsOfGroupSet = new MDCTagsOfGroupSet(dbMgr->GetDatabase());
    if (m_pTagsOfDicSet == nullptr) m_pTagsOfDicSet = new MDCTagsOfDicSet(dbMgr->GetDatabase());
    m_pTagsOfGroupSet->m_pDatabase = dbMgr->GetDatabase();
    m_pTagsOfDicSet->m_pDatabase = dbMgr->GetDatabase();
    m_pTagsOfDicSet->m_DictNameParam = dictionary;
    RemoveTagVectors();
    if (!MDCGroupMgr::InitDictionary(dbMgr, dictionary)) return false;
    for (const MDCGroupItem* group : m_GroupVector) CreateTagVector(group->m_lGroupId);
    return true;
}

void MDCTagMgr::RemoveTagVector(LONG groupId) {
    auto found = m_TagVectors.find(groupId);
    if (found == m_TagVectors.end()) return;
    for (MDCTagItem* item : *found->second) delete item;
    delete found->second;
    m_TagVectors.erase(found);
}

void MDCTagMgr::RemoveTagVectors() {
    while (!m_TagVectors.empty()) RemoveTagVector(m_TagVectors.begin()->first);
}

// Selects the tags of that group (opening the recordset the first time).
void MDCTagMgr::requeryTags(LONG groupId) {
    if (m_pTagsOfGroupSet == nullptr) AfxThrowDaoException(0, "No dictionary was initialised.");
    m_pTagsOfGroupSet->m_GroupIdentParam = groupId;
    if (m_pTagsOfGroupSet->IsOpen())
        m_pTagsOfGroupSet->Requery();
    else
        m_pTagsOfGroupSet->Open();
}

bool MDCTagMgr::CreateTagVector(LONG groupId) {
    RemoveTagVector(groupId);
    auto* list = new MDCTagVector;
    try {
        requeryTags(groupId);
        MDCTagsOfGroupSet& set = *m_pTagsOfGroupSet;
        if (!set.IsEOF())
            for (set.MoveFirst(); !set.IsEOF(); set.MoveNext())
                list->push_back(new MDCTagItem(set.m_Tag, set.m_Logical_address, set.m_Comment, set.m_Data_Format, groupId));
    } catch (CDaoException* e) {
        e->Delete();
        for (MDCTagItem* item : *list) delete item;
        delete list;
        return false;
    }
    m_TagVectors[groupId] = list;
    return true;
}

MDCTagVector* MDCTagMgr::GetTagVector(LONG groupId) {
    auto found = m_TagVectors.find(groupId);
    if (found != m_TagVectors.end()) return found->second;
    if (!CreateTagVector(groupId)) return nullptr;
    return m_TagVectors[groupId];
}

MDCTagItem* MDCTagMgr::GetTagItem(LONG groupId, CString tag) {
    MDCTagVector* list = GetTagVector(groupId);
    if (list == nullptr) return nullptr;
    for (MDCTagItem* item : *list)
        if (item->m_strTag.Compare(tag) == 0) return item;
    return nullptr;
}

bool MDCTagMgr::IsTagExists(LONG groupId, CString tag) {
    try {
        requeryTags(groupId);
        return m_pTagsOfGroupSet->FindFirst("[Tag]", COleVariant(tag)) != FALSE;
    } catch (CDaoException* e) {
        e->Delete();
        return false;
    }
}

bool MDCTagMgr::CreateTag(LONG groupId, CString tag, CString address, CString dataFormat, CString comment) {
    if (m_pDbMgr == nullptr || m_pTagsOfGroupSet == nullptr) return false;
    if (IsTagExists(groupId, tag)) return false;
    m_pDbMgr->BeginTrans();
    try {
        if (!m_pTagsOfGroupSet->IsOpen()) AfxThrowDaoException(0, "The tags could not be read.");
        m_pTagsOfGroupSet->AddNew();
        m_pTagsOfGroupSet->SetFieldValue("GroupId", COleVariant(groupId));
        m_pTagsOfGroupSet->SetFieldValue("Comment", COleVariant(comment));
        m_pTagsOfGroupSet->SetFieldValue("Logical_address", COleVariant(address));
        m_pTagsOfGroupSet->SetFieldValue("Tag", COleVariant(tag));
        m_pTagsOfGroupSet->SetFieldValue("Data_Format", COleVariant(dataFormat));
        m_pTagsOfGroupSet->Update();
        m_pDbMgr->CommitTrans();
    } catch (CDaoException* e) {
        m_pDbMgr->Rollback();
        e->Delete();
        return false;
    }
    if (MDCTagVector* list = GetTagVector(groupId))
        list->push_back(new MDCTagItem(tag, address, comment, dataFormat, groupId));
    return true;
}

bool MDCTagMgr::ModifyTag(LONG groupId, CString tag, CString address, CString dataFormat, CString comment) {
    if (m_pDbMgr == nullptr || !IsTagExists(groupId, tag)) return false;
    m_pDbMgr->BeginTrans();
    try {
        m_pTagsOfGroupSet->Edit();
        if (!comment.IsEmpty()) m_pTagsOfGroupSet->SetFieldValue("Comment", COleVariant(comment));
        if (!address.IsEmpty()) m_pTagsOfGroupSet->SetFieldValue("Logical_address", COleVariant(address));
        if (!dataFormat.IsEmpty()) m_pTagsOfGroupSet->SetFieldValue("Data_Format", COleVariant(dataFormat));
        m_pTagsOfGroupSet->Update();
        m_pDbMgr->CommitTrans();
    } catch (CDaoException* e) {
        m_pDbMgr->Rollback();
        e->Delete();
        return false;
    }
    if (MDCTagItem* item = GetTagItem(groupId, tag)) {
        if (!comment.IsEmpty()) item->m_strComment = comment;
        if (!address.IsEmpty()) item->m_strLogicalAddress = address;
        if (!dataFormat.IsEmpty()) item->m_strDataFormat = dataFormat;
    }
    return true;
}

int MDCTagMgr::ReInitTagVectors() {
    RemoveTagVectors();
    CreateGroupItems();
    for (const MDCGroupItem* group : m_GroupVector) CreateTagVector(group->m_lGroupId);
    return 1;
}
