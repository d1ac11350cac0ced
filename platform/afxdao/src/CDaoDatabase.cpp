#include "afxdao/CDaoDatabase.h"

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "SqliteStatement.h"
#include "afxdao/DatabaseText.h"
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

void resultText(sqlite3_context* context, const std::string& text) {
    sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string_view argumentText(sqlite3_value* value) {
    const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
    return bytes != nullptr ? std::string_view(bytes, static_cast<std::size_t>(sqlite3_value_bytes(value)))
                            : std::string_view();
}

void isUtf8Function(sqlite3_context* context, int, sqlite3_value** arguments) {
    sqlite3_result_int(context, afxdao::isUtf8(argumentText(arguments[0])) ? 1 : 0);
}

void asUtf8Function(sqlite3_context* context, int, sqlite3_value** arguments) {
    resultText(context, afxdao::storedTextAsUtf8(argumentText(arguments[0])));
}

std::vector<std::string> namesOf(sqlite3* db, const std::string& sql, int column) {
    std::vector<std::string> names;
    SqliteStatement statement(db, sql);
    while (statement.step()) names.push_back(statement.storedText(column));
    return names;
}

// Files written before texts were stored as UTF-8 hold cp1252 bytes. Such a
// file, opened for writing, has those texts rewritten as UTF-8 in one
// transaction, so that a name given now matches the one stored then (a
// stored query's parameter, a row found again by its values). Foreign keys
// are off meanwhile: each text becomes the same new text wherever it is, so
// the references agree again at the end.
void storeLegacyTextsAsUtf8(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY;
    sqlite3_create_function(db, "pav_is_utf8", 1, flags, nullptr, isUtf8Function, nullptr, nullptr);
    sqlite3_create_function(db, "pav_as_utf8", 1, flags, nullptr, asUtf8Function, nullptr, nullptr);
    std::vector<std::pair<std::string, std::string>> legacy;
    for (const std::string& table :
         namesOf(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'", 0)) {
        for (const std::string& column : namesOf(db, "SELECT * FROM pragma_table_info(" + quoteIdentifier(table) + ")", 1)) {
            const std::string name = quoteIdentifier(column);
            SqliteStatement probe(db, "SELECT 1 FROM " + quoteIdentifier(table) + " WHERE typeof(" + name +
                                          ") = 'text' AND NOT pav_is_utf8(" + name + ") LIMIT 1");
            if (probe.step()) legacy.emplace_back(table, column);
        }
    }
    if (legacy.empty()) return;
    SqliteStatement(db, "PRAGMA foreign_keys = OFF").run();
    try {
        // Another process's write lock only postpones this to a later open.
        SqliteStatement(db, "BEGIN IMMEDIATE").run();
        for (const auto& [table, column] : legacy) {
            const std::string name = quoteIdentifier(column);
            SqliteStatement(db, "UPDATE " + quoteIdentifier(table) + " SET " + name + " = pav_as_utf8(" + name +
                                    ") WHERE typeof(" + name + ") = 'text' AND NOT pav_is_utf8(" + name + ")")
                .run();
        }
        SqliteStatement(db, "COMMIT").run();
    } catch (CDaoException* error) {
        // The file still opens: its old texts are read as cp1252 all the same.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        error->Delete();
    }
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
        if (!readOnly) storeLegacyTextsAsUtf8(db);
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
