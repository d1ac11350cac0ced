// One prepared SQLite statement; every failure becomes a CDaoException with
// the engine's own text.
#pragma once

#include <sqlite3.h>

#include <string>

#include "afxdao/CDaoException.h"
#include "afxdao/COleVariant.h"

[[noreturn]] void throwEngineError(sqlite3* db, int code);

// An identifier as a quoted SQL name ("a""b").
std::string quoteIdentifier(const std::string& name);
// "[Name]" without its brackets.
std::string withoutBrackets(const char* name);

// Watches the connection's statements while it lives: once `used` reaches a
// budget of engine steps far beyond any real query, the running statement is
// stopped (SQLITE_INTERRUPT). The file is outside input, and a view that
// recurses without end would otherwise never return. One statement keeps its
// count over all its steps.
class StepBudget {
public:
    StepBudget(sqlite3* db, long long& used);
    ~StepBudget();
    StepBudget(const StepBudget&) = delete;
    StepBudget& operator=(const StepBudget&) = delete;

private:
    sqlite3* db_;
};

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const std::string& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters count from 1.
    void bind(int index, const COleVariant& value);
    void bindInt64(int index, long long value);
    // True while there is a row.
    bool step();
    void run() {
        while (step()) {
        }
    }
    int columnCount() const;
    std::string columnName(int index) const;
    COleVariant column(int index) const;
    long long columnInt64(int index) const;
    // A text as the file stores it, for SQL the layer writes itself.
    std::string storedText(int index) const;

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    long long stepsUsed_ = 0;
};
