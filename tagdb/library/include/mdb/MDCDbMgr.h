// The tag database manager: one open tag database, its dictionary list and
// the counted transactions that every change of the group and tag managers
// passes through.
#pragma once

#include <optional>
#include <vector>

#include "mdb_export.h"
#include "afx/CObject.h"
#include "afxui/CCmdTarget.h"
#include "afx/CString.h"
#include "afxdao/afxdao.h"
#include "mdb/MDCDicItem.h"
#include "mdb/MDCDicSet.h"

using MDCDicVector = std::vector<MDCDicItem*>;

class MDB_EXPORT MDCDbMgr : public CCmdTarget {
    DECLARE_DYNCREATE(MDCDbMgr)
public:
    MDCDbMgr();
    ~MDCDbMgr() override;

    // Opens the file and loads the dictionary list; FALSE for an empty path, a
    // folder, a missing file, a file the engine cannot open or an invalid one.
    bool Init(CString path);
    bool OpenDatabase(CString path);
    void CloseDatabase();
    void RefreshDatabase();
    bool IsValidDatabase();
    CString GetDatabasePath();
    CDaoDatabase* GetDatabase() { return m_pDatabase; }
    MDCDicSet* GetDictionarySet() { return m_pDicSet; }
    MDCDicVector& GetDictionaryVector() { return m_DicVector; }
    bool HasPendingTransactions();

    bool IsDictionaryExists(CString name);
    MDCDicItem* GetMDCDicItem(CString name);
    // On success the list takes the item.
    bool OnAddDictionarySet(MDCDicItem* item);
    bool DeleteDictionary(CString name, int ask);
    bool RenameDictionary(CString oldName, CString newName, int ask);
    void RemoveDicListItem(CString name);

    void BeginTrans();
    // Throws CDaoException when the engine cannot commit; the level stays
    // open for Rollback.
    void CommitTrans();
    void Rollback();

    CString GetDefaultDictionaryName();
    // TRUE when the database changed since its state was recorded (at open or
    // by UpdateTagFileStatus), by another program or through this manager.
    BOOL IsModified();
    void UpdateTagFileStatus();

protected:
    void LoadDictionaryVector();
    void RemoveDictionaryVector();
    // Makes the record of that name current; FALSE when there is none.
    bool FindDictionary(const CString& name);
    bool CanTransact();

    MDCDicSet* m_pDicSet = nullptr;
    CString m_strDbPath;
    MDCDicVector m_DicVector;
    CDaoDatabase* m_pDatabase = nullptr;
    CDaoWorkspace* m_pWorkspace = nullptr;
    int m_nPendingTrans = 0;

private:
    std::optional<CDaoChangeStamp> currentState();

    std::optional<CDaoChangeStamp> m_recordedState;

    DECLARE_MESSAGE_MAP()
};
