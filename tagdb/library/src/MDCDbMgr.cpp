/*
 * Keeps one tag database open in a DAO workspace, together with a recordset over its dictionaries
 * and a vector of items that mirrors the rows. Init opens the file and then fills the vector;
 * OpenDatabase alone leaves the vector empty. A change finds its row, runs inside a counted
 * transaction and touches the vector only after the commit. The recordset's current row is shared
 * state: FindDictionary moves it, and the code after a find reads, edits or deletes whatever row
 * it stands on.
 */
#include "mdb/MDCDbMgr.h"

#include <algorithm>

#include "MDBStrings.h"
#include "mdb/resource.h"
#include "win32/file.h"
#include "win32/messagebox.h"

IMPLEMENT_DYNCREATE(MDCDbMgr, CCmdTarget)

BEGIN_MESSAGE_MAP(MDCDbMgr, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// The name that the query definition at position 1 of a tag database has.
constexpr const char* kTagQueryName = "TagQuery";

// The engine's answers for a file that is no database or a damaged one
// (SQLITE_CORRUPT, SQLITE_NOTADB): such a file is no tag database either.
bool isDamagedFile(const CDaoException& e) {
    const LONG code = e.m_pErrorInfo != nullptr ? e.m_pErrorInfo->m_lErrorCode : 0;
    return code == 11 || code == 26;
}

bool isExistingFile(const CString& path) {
    if (path.IsEmpty()) return false;
    const DWORD attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

MDCDbMgr::MDCDbMgr() {
    // The workspace has no user account: SQLite files have none, so the file
    // system's rights are what guard the database.
    m_pWorkspace = new CDaoWorkspace;
    m_pWorkspace->Create("TAGWORKSPACE");
    m_pWorkspace->Append();
}

// The recordset works on the database and the database on the workspace, so they are closed and
// deleted in that order. The items in the vector belong to this object and go with it.
MDCDbMgr::~MDCDbMgr() {
    if (m_pDicSet != nullptr) m_pDicSet->Close();
    delete m_pDicSet;
    if (m_pDatabase != nullptr) m_pDatabase->Close();
    delete m_pDatabase;
    m_pWorkspace->Close();
    delete m_pWorkspace;
    RemoveDictionaryVector();
}

bool MDCDbMgr::Init(CString path) {
    // A path that is missing or names a directory is refused before OpenDatabase runs, so the
    // database that is open now stays open.
    if (!isExistingFile(path)) return false;
    if (!OpenDatabase(path)) return false;
    LoadDictionaryVector();
    return true;
}

bool MDCDbMgr::OpenDatabase(CString path) {
    if (m_pDatabase == nullptr) m_pDatabase = new CDaoDatabase(m_pWorkspace);
    // The former database is closed before the new one is tried, so a failed open leaves none open
    // rather than the old one.
    CloseDatabase();
    try {
        m_pDatabase->Open(path, FALSE, FALSE, "");
        bool valid = false;
        // Position 1 is the second definition, so at least two must exist before it is asked for;
        // a file with only one is refused without the query.
        if (m_pDatabase->GetQueryDefCount() > 1) {
            CDaoQueryDefInfo info;
            m_pDatabase->GetQueryDefInfo(1, info);
            valid = info.m_strName.Compare(kTagQueryName) == 0;
        }
        if (!valid) {
            m_strDbPath.Empty();
            m_pDatabase->Close();
            mdb::showMessage("Invalid database", MB_OK);
            return false;
        }
        m_strDbPath = m_pDatabase->GetName();
        m_nPendingTrans = 0;
        if (m_pDicSet == nullptr) m_pDicSet = new MDCDicSet(m_pDatabase);
        m_pDicSet->m_pDatabase = m_pDatabase;
        // The dictionaries are rows of a table; a view there could select
        // without end or refuse the rows added, so it fails the open.
        CDaoTableDefInfo table;
        m_pDatabase->GetTableDefInfo(m_pDicSet->GetDefaultSQL(), table);
        if (m_pDicSet->IsOpen())
            m_pDicSet->Requery();
        else
            m_pDicSet->Open();
    } catch (CDaoException* e) {
        // The error code is read before Delete, because the exception cannot be used afterwards.
        const bool damaged = isDamagedFile(*e);
        e->Delete();
        // Nothing stays half open: no path, no database.
        if (m_pDicSet != nullptr) m_pDicSet->Close();
        m_pDatabase->Close();
        m_strDbPath.Empty();
        // Junk or a truncated file is refused as a file of another kind is,
        // not left to look like a database without dictionaries.
        if (damaged) mdb::showMessage("Invalid database", MB_OK);
        return false;
    }
    UpdateTagFileStatus();
    return true;
}

void MDCDbMgr::CloseDatabase() {
    // Item pointers handed out earlier, by GetMDCDicItem for instance, are dead from here on.
    RemoveDictionaryVector();
    // Open transaction levels end with the database: what they held is undone.
    while (m_nPendingTrans > 0) {
        // The workspace is called directly because the Rollback method returns without lowering
        // the count when the recordset is not open, and this loop would then never end. The count
        // also drops after a failed rollback, for the same reason.
        try {
            m_pWorkspace->Rollback();
        } catch (CDaoException* e) {
            e->Delete();
        }
        --m_nPendingTrans;
    }
    if (m_pDicSet != nullptr) m_pDicSet->Close();
    if (m_pDatabase != nullptr) m_pDatabase->Close();
    m_strDbPath.Empty();
    m_recordedState.reset();
}

void MDCDbMgr::RefreshDatabase() {
    // Only the recordset is renewed here. The items in the vector stay as they are, and so do the
    // pointers to them.
    if (m_pDicSet == nullptr || m_pDatabase == nullptr || !m_pDatabase->IsOpen()) return;
    try {
        if (m_pDicSet->IsOpen())
            m_pDicSet->Requery();
        else
            m_pDicSet->Open();
    } catch (CDaoException* e) {
        e->Delete();
    }
}

bool MDCDbMgr::IsValidDatabase() { return m_pDatabase != nullptr && m_pDatabase->IsOpen(); }

CString MDCDbMgr::GetDatabasePath() { return m_strDbPath; }

bool MDCDbMgr::HasPendingTransactions() { return m_nPendingTrans != 0; }

void MDCDbMgr::LoadDictionaryVector() {
    // Items are appended without clearing the vector, so it must be empty on entry, as
    // CloseDatabase leaves it; a second call would double the entries. The end-of-file test keeps
    // MoveFirst from throwing on an empty table.
    if (m_pDicSet == nullptr || !m_pDicSet->IsOpen() || m_pDicSet->IsEOF()) return;
    try {
        for (m_pDicSet->MoveFirst(); !m_pDicSet->IsEOF(); m_pDicSet->MoveNext())
            m_DicVector.push_back(new MDCDicItem(m_pDicSet->m_Dictionary, m_pDicSet->m_Driver, m_pDicSet->m_DllName,
                                                 m_pDicSet->m_Model, static_cast<short>(m_pDicSet->m_ModelNumber)));
    } catch (CDaoException* e) {
        e->Delete();
    }
}

void MDCDbMgr::RemoveDictionaryVector() {
    for (MDCDicItem* item : m_DicVector) delete item;
    m_DicVector.clear();
}

bool MDCDbMgr::FindDictionary(const CString& name) {
    if (m_pDicSet == nullptr) return false;
    // A match becomes the recordset's current row, which callers rely on. Engine errors are not
    // caught here, so each caller has its own handler.
    return m_pDicSet->FindFirst("[Dictionary]", COleVariant(name)) != FALSE;
}

// More than a query: when the table has no such row, the cached item of that name is deleted too.
// After an engine error the answer is also false, but the item is kept, since nothing was learned
// about the row.
bool MDCDbMgr::IsDictionaryExists(CString name) {
    try {
        if (FindDictionary(name)) return true;
    } catch (CDaoException* e) {
        e->Delete();
        return false;
    }
    RemoveDicListItem(name);
    return false;
}

MDCDicItem* MDCDbMgr::GetMDCDicItem(CString name) {
    if (!IsDictionaryExists(name)) return nullptr;
    for (MDCDicItem* item : m_DicVector)
        if (item->m_strDictionary.Compare(name) == 0) return item;
    // IsDictionaryExists has left the recordset on the matching row, so its fields can fill an
    // item for a dictionary the vector does not hold yet. The vector owns the result; callers must
    // not delete it.
    auto* item = new MDCDicItem(m_pDicSet->m_Dictionary, m_pDicSet->m_Driver, m_pDicSet->m_DllName, m_pDicSet->m_Model,
                                static_cast<short>(m_pDicSet->m_ModelNumber));
    m_DicVector.push_back(item);
    return item;
}

// Ownership of the item passes to the vector only when this returns true; after false it is still
// the caller's.
bool MDCDbMgr::OnAddDictionarySet(MDCDicItem* item) {
    if (item == nullptr || m_pDicSet == nullptr) return false;
    try {
        if (FindDictionary(item->m_strDictionary)) {
            mdb::showMessage(mdb::formatString(IDS_MDB_DICTIONARY_EXISTS, item->m_strDictionary), MB_OK);
            return false;
        }
        m_pDicSet->AddNew();
        m_pDicSet->m_Dictionary = item->m_strDictionary;
        m_pDicSet->m_Driver = item->m_strDriver;
        m_pDicSet->m_DllName = item->m_strDllName;
        m_pDicSet->m_Model = item->m_strModel;
        m_pDicSet->m_ModelNumber = item->m_nModelNumber;
    } catch (CDaoException* e) {
        e->Delete();
        return false;
    }
    BeginTrans();
    try {
        // A recordset that cannot be updated stores nothing: that is a failure.
        if (!m_pDicSet->CanUpdate()) AfxThrowDaoException(0, "The dictionary table cannot be updated.");
        m_pDicSet->Update();
        CommitTrans();
    } catch (CDaoException* e) {
        Rollback();
        e->Delete();
        try {
            // The rollback undoes the transaction but not the recordset's add mode, so the
            // half-made record is dropped separately.
            m_pDicSet->CancelUpdate();
        } catch (CDaoException* again) {
            again->Delete();
        }
        return false;
    }
    m_DicVector.push_back(item);
    return true;
}

bool MDCDbMgr::DeleteDictionary(CString name, int ask) {
    bool found = false;
    try {
        found = FindDictionary(name);
    } catch (CDaoException* e) {
        e->Delete();
        return false;
    }
    if (!found) {
        RemoveDicListItem(name);
        return false;
    }
    if (ask != 0 &&
        mdb::showMessage(mdb::formatString(IDS_MDB_DELETE_DICTIONARY, m_pDicSet->m_Dictionary), MB_YESNO) != IDYES)
        return false;

    BeginTrans();
    try {
        // While the question was on screen, other code may have moved the shared recordset or
        // removed the row. It is therefore found again inside the transaction, and the throw leads
        // to the common rollback.
        if (!FindDictionary(name)) AfxThrowDaoException(0, "The dictionary is gone.");
        m_pDicSet->Delete();
        // The current row is now a deleted one, so the recordset is moved to a live row. After the
        // third of three rows is deleted, MoveNext reaches the end and MoveLast settles on the
        // second; with no rows left it stays at the end.
        if (m_pDicSet->CanScroll()) {
            m_pDicSet->MoveNext();
            if (m_pDicSet->IsEOF() && m_pDicSet->GetRecordCount() > 0) m_pDicSet->MoveLast();
        }
        CommitTrans();
    } catch (CDaoException* e) {
        Rollback();
        e->Delete();
        return false;
    }
    RemoveDicListItem(name);
    return true;
}

bool MDCDbMgr::RenameDictionary(CString oldName, CString newName, int ask) {
    try {
        // A new name equal to the old one is refused here as well, because the search finds the
        // dictionary itself.
        if (FindDictionary(newName)) {
            mdb::showMessage(mdb::formatString(IDS_MDB_DICTIONARY_EXISTS, newName), MB_OK);
            return false;
        }
        if (!FindDictionary(oldName)) return false;
    } catch (CDaoException* e) {
        e->Delete();
        return false;
    }
    if (ask != 0 && mdb::showMessage(mdb::loadString(IDS_MDB_RENAME_DICTIONARY), MB_OKCANCEL) == IDCANCEL)
        return false;

    BeginTrans();
    try {
        if (!FindDictionary(oldName)) AfxThrowDaoException(0, "The dictionary is gone.");
        m_pDicSet->Edit();
        m_pDicSet->m_Dictionary = newName;
        m_pDicSet->Update();
        CommitTrans();
    } catch (CDaoException* e) {
        Rollback();
        e->Delete();
        return false;
    }
    // The item is renamed in place rather than replaced, so pointers held elsewhere remain valid.
    for (MDCDicItem* item : m_DicVector) {
        if (item->m_strDictionary.Compare(oldName) == 0) {
            item->m_strDictionary = newName;
            break;
        }
    }
    return true;
}

void MDCDbMgr::RemoveDicListItem(CString name) {
    auto found = std::find_if(m_DicVector.begin(), m_DicVector.end(),
                              [&](const MDCDicItem* item) { return item->m_strDictionary.Compare(name) == 0; });
    if (found == m_DicVector.end()) return;
    delete *found;
    m_DicVector.erase(found);
}

bool MDCDbMgr::CanTransact() { return m_pDicSet != nullptr && m_pDicSet->IsOpen() && m_pDicSet->CanTransact(); }

void MDCDbMgr::BeginTrans() {
    // Without transaction support the change simply runs without one, and CommitTrans and Rollback
    // then return early by the same test.
    if (!CanTransact()) return;
    m_pWorkspace->BeginTrans();
    ++m_nPendingTrans;
}

void MDCDbMgr::CommitTrans() {
    if (!CanTransact() || m_nPendingTrans <= 0) return;
    // The count drops only after the commit succeeds, so a commit that throws leaves its level for
    // the caller's Rollback to undo.
    m_pWorkspace->CommitTrans();
    --m_nPendingTrans;
}

void MDCDbMgr::Rollback() {
    if (!CanTransact() || m_nPendingTrans <= 0) return;
    // Lowered before the call, unlike in CommitTrans, so the level is given up even if the
    // workspace throws.
    --m_nPendingTrans;
    // Called from the handlers of failed changes, so it never throws itself.
    try {
        m_pWorkspace->Rollback();
    } catch (CDaoException* e) {
        e->Delete();
    }
}

CString MDCDbMgr::GetDefaultDictionaryName() {
    const CString format = mdb::loadString(IDS_MDB_NEW_DICTIONARY);
    // With the names for 1 and 2 taken, the name for 3 is returned. The loaded string must have a
    // place for the number, or a taken name would come up again for every n.
    for (int n = 1;; ++n) {
        CString name;
        name.Format(format.GetString(), n);
        if (!IsDictionaryExists(name)) return name;
    }
}

// The engine's own view of the file's state, not its header's change counter:
// a file in WAL mode leaves that unchanged until a checkpoint.
std::optional<CDaoChangeStamp> MDCDbMgr::currentState() {
    if (m_strDbPath.IsEmpty() || !IsValidDatabase()) return std::nullopt;
    try {
        return m_pDatabase->GetChangeStamp();
    } catch (CDaoException* e) {
        e->Delete();
        return std::nullopt;
    }
}

BOOL MDCDbMgr::IsModified() {
    if (m_strDbPath.IsEmpty()) return FALSE;
    // An unreadable state is an empty optional, which differs from a recorded stamp and so counts
    // as modified. UpdateTagFileStatus sets the state compared against.
    return currentState() != m_recordedState ? TRUE : FALSE;
}

void MDCDbMgr::UpdateTagFileStatus() { m_recordedState = currentState(); }
