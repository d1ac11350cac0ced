/*
 * Manages the groups of one dictionary through a recordset limited to that dictionary and a vector
 * of items that mirrors its rows. InitDictionary has to come first, as it supplies the database
 * manager and the recordset. Lookups by name or id scan the vector, while creating, deleting and
 * renaming go through the recordset inside the database manager's transactions and update the
 * vector after the commit. ImportTags does its work through a separate tag manager and then
 * rebuilds the vector if both use the same database manager.
 */
#include "mdb/MDCGroupMgr.h"

#include <algorithm>

#include "MDBStrings.h"
#include "mdb/MDCDbMgr.h"
#include "mdb/MDCTagMgr.h"
#include "mdb/resource.h"
#include "win32/messagebox.h"

IMPLEMENT_DYNCREATE(MDCGroupMgr, CCmdTarget)

BEGIN_MESSAGE_MAP(MDCGroupMgr, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// Group operations tell the user what the engine said.
void reportDatabaseError(CDaoException* e) {
    // The description is copied out before Delete ends the exception. Callers hand the exception
    // over and must not use it afterwards.
    const CString text = e->m_pErrorInfo != nullptr ? e->m_pErrorInfo->m_strDescription : CString();
    mdb::showMessage(text, MB_OK);
    e->Delete();
}

}  // namespace

MDCGroupMgr::MDCGroupMgr(CString dictionary) : m_strDictionary(dictionary) {}

MDCGroupMgr::~MDCGroupMgr() {
    // The recordset and the items are owned here; the database manager is not, so it is left
    // alone.
    if (m_pGroupsSet != nullptr) m_pGroupsSet->Close();
    delete m_pGroupsSet;
    RemoveGroupItems();
}

bool MDCGroupMgr::InitDictionary(MDCDbMgr* dbMgr, CString dictionary) {
    m_strDictionary = dictionary;
    m_pDbMgr = dbMgr;
    if (dbMgr == nullptr || dbMgr->GetDatabase() == nullptr) return false;
    try {
        if (m_pGroupsSet == nullptr) m_pGroupsSet = new MDCGroupsOfDictSet(dbMgr->GetDatabase());
        m_pGroupsSet->m_pDatabase = dbMgr->GetDatabase();
        // The recordset's query takes the dictionary name as a parameter, so it has to be set
        // before Open.
        m_pGroupsSet->m_DictNameParam = dictionary;
        m_pGroupsSet->Open();
    } catch (CDaoException* e) {
        reportDatabaseError(e);
        return false;
    }
    return CreateGroupItems();
}

void MDCGroupMgr::ReOpenRecordset() {
    if (m_pGroupsSet == nullptr) return;
    try {
        if (m_pGroupsSet->IsOpen())
            m_pGroupsSet->Requery();
        else
            m_pGroupsSet->Open();
    } catch (CDaoException* e) {
        reportDatabaseError(e);
    }
}

bool MDCGroupMgr::CreateGroupItems() {
    // Every rebuild deletes the old items first, so group pointers obtained earlier must not be
    // used after this call.
    RemoveGroupItems();
    if (m_pGroupsSet == nullptr) return false;
    try {
        if (m_pGroupsSet->IsOpen())
            m_pGroupsSet->Requery();
        else
            m_pGroupsSet->Open();
        // A dictionary without groups is no error: MoveFirst, which throws on an empty recordset,
        // is skipped and the result is true with an empty vector.
        if (!m_pGroupsSet->IsEOF())
            for (m_pGroupsSet->MoveFirst(); !m_pGroupsSet->IsEOF(); m_pGroupsSet->MoveNext())
                m_GroupVector.push_back(
                    new MDCGroupItem(m_strDictionary, m_pGroupsSet->m_Group, m_pGroupsSet->m_GroupId, 0));
    } catch (CDaoException* e) {
        reportDatabaseError(e);
        return false;
    }
    return true;
}

void MDCGroupMgr::RemoveGroupItems() {
    for (MDCGroupItem* item : m_GroupVector) delete item;
    m_GroupVector.clear();
}

bool MDCGroupMgr::FindGroup(const CString& name) {
    // A match becomes the current row, which CreateGroup, DeleteGroup and RenameGroup then read or
    // change. Engine errors pass through to the caller.
    return m_pGroupsSet != nullptr && m_pGroupsSet->FindFirst("[Group]", COleVariant(name)) != FALSE;
}

CString MDCGroupMgr::GetDatabasePath() { return m_pDbMgr != nullptr ? m_pDbMgr->GetDatabasePath() : CString(); }

CString MDCGroupMgr::GetModelName() {
    MDCDicItem* item = m_pDbMgr != nullptr ? m_pDbMgr->GetMDCDicItem(m_strDictionary) : nullptr;
    return item != nullptr ? item->m_strModel : CString();
}

CString MDCGroupMgr::GetController() {
    MDCDicItem* item = m_pDbMgr != nullptr ? m_pDbMgr->GetMDCDicItem(m_strDictionary) : nullptr;
    return item != nullptr ? item->m_strDriver : CString();
}

int MDCGroupMgr::GetModelId() {
    MDCDicItem* item = m_pDbMgr != nullptr ? m_pDbMgr->GetMDCDicItem(m_strDictionary) : nullptr;
    // -1 tells callers that there is no database manager or that the dictionary was not found.
    return item != nullptr ? item->m_nModelNumber : -1;
}

CString MDCGroupMgr::GetGroupName(LONG groupId) {
    for (const MDCGroupItem* item : m_GroupVector)
        if (item->m_lGroupId == groupId) return item->m_strGroup;
    return CString();
}

// When no group has the name, groupId keeps the value it came in with.
bool MDCGroupMgr::GetGroupId(CString name, LONG& groupId) {
    for (const MDCGroupItem* item : m_GroupVector) {
        if (item->m_strGroup.Compare(name) == 0) {
            groupId = item->m_lGroupId;
            return true;
        }
    }
    return false;
}

bool MDCGroupMgr::FindGroupId(int groupId) {
    return std::any_of(m_GroupVector.begin(), m_GroupVector.end(),
                       [groupId](const MDCGroupItem* item) { return item->m_lGroupId == groupId; });
}

void MDCGroupMgr::GetNewGroupName(CString& name) {
    if (name.IsEmpty()) name = mdb::loadString(IDS_MDB_NEW_GROUP);
    try {
        if (!FindGroup(name)) return;
        for (int n = 1;; ++n) {
            CString candidate;
            // The number is always added to the original name, so with "Pumps" and "Pumps (1)"
            // taken the result is "Pumps (2)", not a name with two suffixes.
            candidate.Format("%s (%d)", name.GetString(), n);
            if (!FindGroup(candidate)) {
                name = candidate;
                return;
            }
        }
    } catch (CDaoException* e) {
        // After an engine error the name stays as it was, without any assurance that it is free.
        e->Delete();
    }
}

MDCGroupItem* MDCGroupMgr::CreateGroup(CString name) {
    if (m_pGroupsSet == nullptr || m_pDbMgr == nullptr) return nullptr;
    if (name.IsEmpty()) GetNewGroupName(name);
    // Tag names are joined to group names with '.', so a group name holds none.
    if (name.Find('.') >= 0) {
        mdb::showMessage(mdb::loadString(IDS_MDB_DOT_IN_GROUP), MB_OK);
        return nullptr;
    }
    m_pDbMgr->BeginTrans();
    try {
        m_pGroupsSet->AddNew();
        m_pGroupsSet->SetFieldValue("Dictionary", COleVariant(m_strDictionary));
        m_pGroupsSet->SetFieldValue("Group", COleVariant(name));
        m_pGroupsSet->Update();
        m_pDbMgr->CommitTrans();
    } catch (CDaoException* e) {
        m_pDbMgr->Rollback();
        reportDatabaseError(e);
        return nullptr;
    }
    try {
        // The new row is looked up after the commit to read its GroupId for the item. A null
        // result from here on means that the row could not be read back, not that it was never
        // stored.
        if (!FindGroup(name)) return nullptr;
    } catch (CDaoException* e) {
        e->Delete();
        return nullptr;
    }
    auto* item = new MDCGroupItem(m_strDictionary, name, m_pGroupsSet->m_GroupId, 0);
    // The vector owns the new item; the caller gets a pointer only to use it.
    m_GroupVector.push_back(item);
    return item;
}

bool MDCGroupMgr::DeleteGroup(MDCGroupItem* item) {
    if (item == nullptr || m_pDbMgr == nullptr) return false;
    // The name is copied because the item itself may be the one deleted at the end.
    const CString name = item->m_strGroup;
    try {
        if (!FindGroup(name)) return false;
    } catch (CDaoException* e) {
        e->Delete();
        return false;
    }
    m_pDbMgr->BeginTrans();
    try {
        // The row is searched for again inside the transaction, so a group that vanished in
        // between ends in the rollback instead of another row being deleted.
        if (!FindGroup(name)) AfxThrowDaoException(0, "The group is gone.");
        m_pGroupsSet->Delete();
        // Delete leaves the recordset on a row that no longer exists. It moves on to the next one,
        // or back to the last when the deleted row was at the end and others remain.
        if (m_pGroupsSet->CanScroll()) {
            m_pGroupsSet->MoveNext();
            if (m_pGroupsSet->IsEOF() && m_pGroupsSet->GetRecordCount() > 0) m_pGroupsSet->MoveLast();
        }
        m_pDbMgr->CommitTrans();
    } catch (CDaoException* e) {
        m_pDbMgr->Rollback();
        reportDatabaseError(e);
        return false;
    }
    auto found = std::find_if(m_GroupVector.begin(), m_GroupVector.end(),
                              [&](const MDCGroupItem* group) { return group->m_strGroup.Compare(name) == 0; });
    if (found != m_GroupVector.end()) {
        // The caller's pointer normally refers to this very object, so it must not be used after a
        // successful delete.
        delete *found;
        m_GroupVector.erase(found);
    }
    return true;
}

bool MDCGroupMgr::RenameGroup(MDCGroupItem* item, CString newName) {
    if (item == nullptr || m_pDbMgr == nullptr) return false;
    try {
        // Keeping the same name is refused too, since the search finds the group being renamed.
        if (FindGroup(newName)) {
            mdb::showMessage(mdb::formatString(IDS_MDB_GROUP_EXISTS, newName), MB_OK);
            return false;
        }
        if (newName.Find('.') >= 0) {
            mdb::showMessage(mdb::loadString(IDS_MDB_DOT_IN_GROUP), MB_OK);
            return false;
        }
        if (!FindGroup(item->m_strGroup)) return false;
    } catch (CDaoException* e) {
        e->Delete();
        return false;
    }
    m_pDbMgr->BeginTrans();
    try {
        if (!FindGroup(item->m_strGroup)) AfxThrowDaoException(0, "The group is gone.");
        m_pGroupsSet->Edit();
        m_pGroupsSet->SetFieldValue("Group", COleVariant(newName));
        m_pGroupsSet->Update();
        m_pDbMgr->CommitTrans();
    } catch (CDaoException* e) {
        m_pDbMgr->Rollback();
        reportDatabaseError(e);
        return false;
    }
    // The item changes only after the commit; after a failure it still holds the name under which
    // the row can be found.
    item->m_strGroup = newName;
    return true;
}

// Returns -1 without a database manager, 0 when the dictionary cannot be opened, and otherwise the
// number of tags created or changed. With replace at 0, five tags of which two exist already give
// 3.
int MDCGroupMgr::ImportTags(MDCTagVector& tags, MDCDbMgr* dbMgr, int replace) {
    MDCDbMgr* manager = dbMgr != nullptr ? dbMgr : m_pDbMgr;
    if (manager == nullptr) return -1;
    MDCTagMgr target(m_strDictionary);
    if (!target.InitDictionary(manager, m_strDictionary)) return 0;
    int imported = 0;
    for (const MDCTagItem* tag : tags) {
        if (tag == nullptr || tag->m_strTag.IsEmpty()) continue;
        LONG groupId = tag->m_lGroupId;
        // A group name takes precedence over the tag's own id, because ids may differ between
        // databases: a tag with id 7 and group "Pumps" goes under id 3 if that is the id of
        // "Pumps" in the target. A group not found is created.
        if (!tag->m_strGroup.IsEmpty() && !target.GetGroupId(tag->m_strGroup, groupId)) {
            const MDCGroupItem* group = target.CreateGroup(tag->m_strGroup);
            // A group that cannot be made, for instance because its name holds a dot, costs only
            // this tag; the import goes on with the next.
            if (group == nullptr) continue;
            groupId = group->m_lGroupId;
        }
        // A tag without a group name comes here with its own id, which must belong to a group of
        // the target dictionary, or the tag is left out.
        if (!target.FindGroupId(groupId)) continue;
        if (target.IsTagExists(groupId, tag->m_strTag)) {
            if (replace != 0 &&
                target.ModifyTag(groupId, tag->m_strTag, tag->m_strLogicalAddress, tag->m_strDataFormat,
                                 tag->m_strComment))
                ++imported;
        } else if (target.CreateTag(groupId, tag->m_strTag, tag->m_strLogicalAddress, tag->m_strDataFormat,
                                    tag->m_strComment)) {
            ++imported;
        }
    }
    // New groups were added to the target's list, not to this one, so this one is read again from
    // the same database. That replaces all its items, even when no group was added.
    if (manager == m_pDbMgr) CreateGroupItems();
    return imported;
}
