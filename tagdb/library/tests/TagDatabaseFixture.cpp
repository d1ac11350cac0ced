/*
 * Creates, changes and reads tag database files directly through SQLite, on connections opened and
 * closed within each call, so tests see what is really in the file. A new file is made by running
 * the schema script through the same path as test data. SQL errors while writing are thrown, while
 * a failed query gives an empty text. The message log replaces the process-wide box presenter for
 * its lifetime and then restores the previous one, so nested logs must end in reverse order.
 */
#include "TagDatabaseFixture.h"

#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mdbtest {

void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
    char* message = nullptr;
    // SQLite keeps this setting per connection, so it has to be repeated here for cascades and
    // checks to work.
    const int code = sqlite3_exec(db, ("PRAGMA foreign_keys = ON;" + sql).c_str(), nullptr, nullptr, &message);
    // Copied before the message is freed, since it is thrown after the cleanup.
    const std::string text = message != nullptr ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    if (code != SQLITE_OK) throw std::runtime_error(text);
}

std::string queryText(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

std::string makeTagDatabase(const testsupport::TempFolder& folder, const std::string& name) {
    std::ifstream script(MDB_SCHEMA_SCRIPT);
    std::stringstream text;
    text << script.rdbuf();
    const std::string path = (folder.path() / name).string();
    runSql(path, text.str());
    return path;
}

MessageLog::MessageLog() {
    previous_ = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& request) {
        texts.push_back(request.text);
        return answer != 0 ? answer : win32::defaultMessageBoxAnswer(request.type);
    });
}

MessageLog::~MessageLog() { win32::setMessageBoxPresenter(previous_); }

}  // namespace mdbtest
