// A database file opened through the engine (SQLite 3).
//
// Stored queries are views; their order and their parameters come from two
// tables of the file:
//   QueryDefs(Position INTEGER PRIMARY KEY, Name TEXT)      the order of the
//     query definitions (positions counted from 0 in ascending Position);
//   QueryParameters(Query, Name, Type 'Text'|'Long', FilterColumn)  each
//     parameter selects the rows whose FilterColumn equals its value.
// A file without QueryDefs has no query definitions. Foreign keys are
// enforced on every open.
#pragma once

#include "afx/CObject.h"
#include "afx/CString.h"
#include "afxdao/CDaoException.h"

#include "platform_afxdao_export.h"

struct sqlite3;
class CDaoWorkspace;

struct CDaoQueryDefInfo {
    CString m_strName;
    // The view's SQL text as the file holds it.
    CString m_strSQL;
    BOOL m_bUpdatable = TRUE;
};

struct CDaoTableDefInfo {
    CString m_strName;
};

// The committed state of the file as one connection sees it: the engine's data
// version (it changes when another connection commits, whatever the journal
// mode) and the rows this connection changed.
struct CDaoChangeStamp {
    long long dataVersion = 0;
    long long ownChanges = 0;
    bool operator==(const CDaoChangeStamp&) const = default;
};

#define AFX_DAO_PRIMARY_INFO 0x00000001
#define AFX_DAO_SECONDARY_INFO 0x00000002
#define AFX_DAO_ALL_INFO 0x00000004

class PLATFORM_AFXDAO_EXPORT CDaoDatabase : public CObject {
    DECLARE_DYNAMIC(CDaoDatabase)
public:
    explicit CDaoDatabase(CDaoWorkspace* workspace = nullptr);
    ~CDaoDatabase() override;

    // Opens an existing SQLite file (never creates one). Throws CDaoException
    // with the engine's text for an empty name, a missing file, a folder or a
    // file that is not a database. The file is outside input: a statement that
    // runs past a step budget far beyond any real query (a view that recurses
    // without end) is stopped with a CDaoException.
    virtual void Open(LPCTSTR name, BOOL exclusive = FALSE, BOOL readOnly = FALSE, LPCTSTR connect = "");
    virtual void Close();
    BOOL IsOpen() const { return handle_ != nullptr; }
    // The path the database was opened with.
    CString GetName() const { return name_; }
    BOOL CanUpdate() const { return IsOpen() && !readOnly_; }
    BOOL CanTransact() const { return IsOpen() && m_pWorkspace != nullptr; }

    short GetQueryDefCount();
    // Throws CDaoException for a position that has no query definition.
    void GetQueryDefInfo(int index, CDaoQueryDefInfo& info, DWORD infoOptions = AFX_DAO_PRIMARY_INFO);

    // Throws CDaoException when the file has no table of that name ("[Name]"
    // or Name, any letter case); a view is no table.
    void GetTableDefInfo(LPCTSTR name, CDaoTableDefInfo& info, DWORD infoOptions = AFX_DAO_PRIMARY_INFO);

    // Throws CDaoException when the database is not open.
    CDaoChangeStamp GetChangeStamp();

    // Runs one statement whose values are all bound; for the classes' own use.
    void executeStatement(const char* sql);

    sqlite3* handle() const { return handle_; }

    CDaoWorkspace* m_pWorkspace;

private:
    sqlite3* handle_ = nullptr;
    CString name_;
    bool readOnly_ = false;
};
