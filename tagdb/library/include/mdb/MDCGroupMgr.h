// The groups of one dictionary: loads them and creates, deletes and renames
// them, each change inside a transaction of the database manager.
#pragma once

#include <vector>

#include "mdb_export.h"
#include "afx/CObject.h"
#include "afxui/CCmdTarget.h"
#include "afx/CString.h"
#include "mdb/MDCGroupItem.h"
#include "mdb/MDCTagItem.h"
#include "mdb/MDCTagSets.h"

class MDCDbMgr;

using MDCGroupVector = std::vector<MDCGroupItem*>;
using MDCTagVector = std::vector<MDCTagItem*>;

class MDB_EXPORT MDCGroupMgr : public CCmdTarget {
    DECLARE_DYNCREATE(MDCGroupMgr)
public:
    explicit MDCGroupMgr(CString dictionary = CString());
    ~MDCGroupMgr() override;

    // Binds the manager to the database manager (again, when called once
    // more) and loads the dictionary's groups.
    bool InitDictionary(MDCDbMgr* dbMgr, CString dictionary);
    void ReOpenRecordset();
    MDCGroupVector& GetGroupVector() { return m_GroupVector; }
    CString GetDatabasePath();
    CString GetDictionary() { return m_strDictionary; }
    CString GetModelName();
    CString GetController();
    int GetModelId();
    CString GetGroupName(LONG groupId);
    bool GetGroupId(CString name, LONG& groupId);
    bool FindGroupId(int groupId);
    void GetNewGroupName(CString& name);
    MDCGroupItem* CreateGroup(CString name);
    bool DeleteGroup(MDCGroupItem* item);
    bool RenameGroup(MDCGroupItem* item, CString newName);

    // Imports tags into this dictionary: each item goes to the group of its
    // group name (created when missing; an item without one goes to the
    // group of its group id). With `replace` non-zero an existing tag takes
    // the item's address, data format and comment; otherwise it is left as
    // it is. Returns the number of tags added or changed, -1 without a
    // database manager.
    virtual int ImportTags(MDCTagVector& tags, MDCDbMgr* dbMgr, int replace);

protected:
    bool CreateGroupItems();
    void RemoveGroupItems();
    bool FindGroup(const CString& name);

    MDCGroupVector m_GroupVector;
    CString m_strDictionary;
    MDCGroupsOfDictSet* m_pGroupsSet = nullptr;
    MDCDbMgr* m_pDbMgr = nullptr;

    DECLARE_MESSAGE_MAP()
};
