#include "afxdao/CDaoDatabase.h"

#include <sqlite3.h>

#include <string>

#include "SqliteStatement.h"
#include "afxdao/CDaoWorkspace.h"
#include "win32/path.h"

IMPLEMENT_DYNAMIC(CDaoDatabase, CObject)

namespace {

// How long a statement waits for another process's lock before it fails.
constexpr int kBusyTimeoutMs = 2000;

void requireOpen(sqlite3* db) {
    if (db == nullptr) AfxThrowDaoException(0, "The database is not open.", AFX_DAO_ERROR_OBJECT_NOT_OPEN);
}

bool hasTable(sqlite3* db, const char* name) {
    SqliteStatement statement(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
    statement.bind(1, COleVariant(name));
    return statement.step();
}

}  // namespace

CDaoDatabase::CDaoDatabase(CDaoWorkspace* workspace) : m_pWorkspace(workspace) {}

CDaoDatabase::~CDaoDatabase() { Close(); }

void CDaoDatabase::Open(LPCTSTR name, BOOL exclusive, BOOL readOnly, LPCTSTR connect) {
    Close();
    const std::string given = name != nullptr ? name : "";
    // An empty name or ":memory:" would make SQLite open a scratch database;
    // only files are databases here, so a relative name is anchored at ".".
    if (given.empty()) AfxThrowDaoException(SQLITE_CANTOPEN, "No database file name was given.");
    std::string path = win32::resolvePath(given);
    if (path.front() != '/') path = "./" + path;

    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (code != SQLITE_OK) {
        const CString text = db != nullptr ? CString(sqlite3_errmsg(db)) : CString(sqlite3_errstr(code));
        sqlite3_close(db);
        AfxThrowDaoException(code, text);
    }
    try {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // The file is outside input: it may not switch the engine into
        // writing its own schema or pages by hand.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, static_cast<int*>(nullptr));
        sqlite3_extended_result_codes(db, 0);
        // The first read checks that the file is a database at all.
        SqliteStatement(db, "SELECT count(*) FROM sqlite_master").run();
        SqliteStatement(db, "PRAGMA foreign_keys = ON").run();
        if (exclusive) SqliteStatement(db, "PRAGMA locking_mode = EXCLUSIVE").run();
    } catch (CDaoException*) {
        sqlite3_close(db);
        throw;
    }
    handle_ = db;
    name_ = given.c_str();
    readOnly_ = readOnly != FALSE;
    if (m_pWorkspace != nullptr) m_pWorkspace->attach(this);
}

void CDaoDatabase::Close() {
    // Only an open database is known to its workspace, so a closed one never
    // touches it (the workspace may be gone by then).
    if (handle_ != nullptr && m_pWorkspace != nullptr) m_pWorkspace->detach(this);
    if (handle_ != nullptr) sqlite3_close_v2(handle_);
    handle_ = nullptr;
    name_.Empty();
    readOnly_ = false;
}

void CDaoDatabase::executeStatement(const char* sql) {
    requireOpen(handle_);
    char* message = nullptr;
    long long stepsUsed = 0;
    int code = SQLITE_OK;
    {
        StepBudget budget(handle_, stepsUsed);
        code = sqlite3_exec(handle_, sql, nullptr, nullptr, &message);
    }
    if (code != SQLITE_OK) {
        const CString text(message != nullptr ? message : sqlite3_errstr(code));
        sqlite3_free(message);
        AfxThrowDaoException(code, text);
    }
}

short CDaoDatabase::GetQueryDefCount() {
    requireOpen(handle_);
    if (!hasTable(handle_, "QueryDefs")) return 0;
    SqliteStatement statement(handle_,
                              "SELECT count(*) FROM QueryDefs q JOIN sqlite_master m "
                              "ON m.type = 'view' AND m.name = q.Name");
    statement.step();
    const long long count = statement.columnInt64(0);
    return static_cast<short>(count > 0x7FFF ? 0x7FFF : count);
}

void CDaoDatabase::GetQueryDefInfo(int index, CDaoQueryDefInfo& info, DWORD) {
    if (index < 0 || index >= GetQueryDefCount())
        AfxThrowDaoException(SQLITE_RANGE, "Item not found in this collection.");
    SqliteStatement statement(handle_,
                              "SELECT q.Name, m.sql FROM QueryDefs q JOIN sqlite_master m "
                              "ON m.type = 'view' AND m.name = q.Name ORDER BY q.Position LIMIT 1 OFFSET ?1");
    statement.bind(1, COleVariant(static_cast<LONG>(index)));
    if (!statement.step()) AfxThrowDaoException(SQLITE_RANGE, "Item not found in this collection.");
    info.m_strName = statement.column(0).AsText();
    info.m_strSQL = statement.column(1).AsText();
    info.m_bUpdatable = !readOnly_;
}

void CDaoDatabase::GetTableDefInfo(LPCTSTR name, CDaoTableDefInfo& info, DWORD) {
    requireOpen(handle_);
    SqliteStatement statement(handle_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    statement.bind(1, COleVariant(withoutBrackets(name).c_str()));
    if (!statement.step()) AfxThrowDaoException(SQLITE_ERROR, "Item not found in this collection.");
    info.m_strName = statement.column(0).AsText();
}

CDaoChangeStamp CDaoDatabase::GetChangeStamp() {
    requireOpen(handle_);
    SqliteStatement statement(handle_, "PRAGMA data_version");
    statement.step();
    return {statement.columnInt64(0), sqlite3_total_changes64(handle_)};
}
