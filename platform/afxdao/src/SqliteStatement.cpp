/*
 * Wraps one prepared SQLite statement from compilation through binding and stepping to reading its
 * columns, and turns engine error codes into DAO exceptions. Each step() runs under a StepBudget
 * whose count lives in the statement, so the limit covers all of its rows together. Text is
 * converted to UTF-8 when bound and back to the ANSI code page when read by column(), while
 * storedText() returns the bytes unconverted. Parameters are numbered from 1, columns from 0.
 */
#include "SqliteStatement.h"

#include <limits>

#include "afxdao/DatabaseText.h"

namespace {

// Reading the tags of a dictionary of a hundred thousand tags, sorted, takes
// about a quarter of the budget. A statement that would not end holds the
// rows it read meanwhile, so the budget is not much larger than that.
constexpr long long kStepBudget = 10'000'000;
constexpr int kStepsBetweenChecks = 10'000;

// SQLite calls this once per kStepsBetweenChecks virtual machine instructions, and a nonzero
// result interrupts the statement. With 10,000 added per call, the 1,000th call reaches 10,000,000
// and stops it.
int spendSteps(void* context) {
    long long& used = *static_cast<long long*>(context);
    used += kStepsBetweenChecks;
    return used >= kStepBudget ? 1 : 0;
}

}  // namespace

// SQLite keeps a pointer to used, which must outlive this object. A connection has only one
// progress handler, so two budgets on the same connection must not overlap: the first to end would
// remove the handler for both.
StepBudget::StepBudget(sqlite3* db, long long& used) : db_(db) {
    sqlite3_progress_handler(db, kStepsBetweenChecks, spendSteps, &used);
}

// No handler stays behind pointing at a count that is gone.
StepBudget::~StepBudget() { sqlite3_progress_handler(db_, 0, nullptr, nullptr); }

void throwEngineError(sqlite3* db, int code) {
    // Only the database's step budget interrupts a statement.
    if (code == SQLITE_INTERRUPT)
        AfxThrowDaoException(code, "The query was stopped: it ran far longer than any query of a database may.");
    // sqlite3_errmsg() describes the connection's latest failure, so this has to run before
    // another call on db replaces the message.
    const char* text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    AfxThrowDaoException(code, CString(text != nullptr ? text : sqlite3_errstr(code)));
}

// Doubling an embedded quote keeps it inside the identifier: a"b becomes "a""b".
std::string quoteIdentifier(const std::string& name) {
    std::string quoted = "\"";
    for (char ch : name) {
        quoted += ch;
        if (ch == '"') quoted += '"';
    }
    return quoted + "\"";
}

std::string withoutBrackets(const char* name) {
    std::string text = name != nullptr ? name : "";
    // Only one outer pair is removed: [Order Items] gives Order Items, and a name with a bracket
    // on one side stays whole.
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') return text.substr(1, text.size() - 2);
    return text;
}

SqliteStatement::SqliteStatement(sqlite3* db, const std::string& sql) : db_(db) {
    const int code = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr);
    if (code != SQLITE_OK) {
        // The destructor does not run for an object whose constructor throws, so the handle is
        // released here.
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        throwEngineError(db, code);
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

void SqliteStatement::bind(int index, const COleVariant& value) {
    int code = SQLITE_OK;
    switch (value.kind()) {
        case COleVariant::Kind::Null: code = sqlite3_bind_null(statement_, index); break;
        case COleVariant::Kind::Long: code = sqlite3_bind_int(statement_, index, value.AsLong()); break;
        case COleVariant::Kind::Double: code = sqlite3_bind_double(statement_, index, value.AsDouble()); break;
        case COleVariant::Kind::Text: {
            const std::string text = afxdao::toDatabaseText(value.AsText().str());
            // SQLITE_TRANSIENT makes SQLite take its own copy, needed because text is destroyed at
            // the end of this block.
            code = sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
    }
    if (code != SQLITE_OK) throwEngineError(db_, code);
}

void SqliteStatement::bindInt64(int index, long long value) {
    const int code = sqlite3_bind_int64(statement_, index, value);
    if (code != SQLITE_OK) throwEngineError(db_, code);
}

bool SqliteStatement::step() {
    int code = SQLITE_OK;
    {
        // The inner scope removes the handler before an error is thrown or the row is handed back.
        StepBudget budget(db_, stepsUsed_);
        code = sqlite3_step(statement_);
    }
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    throwEngineError(db_, code);
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(statement_); }

std::string SqliteStatement::columnName(int index) const {
    const char* name = sqlite3_column_name(statement_, index);
    return name != nullptr ? name : "";
}

COleVariant SqliteStatement::column(int index) const {
    // The type is read before any value, since a converting read can make a later type query
    // meaningless.
    const int type = sqlite3_column_type(statement_, index);
    switch (type) {
        case SQLITE_NULL: return COleVariant();
        case SQLITE_INTEGER: {
            const sqlite3_int64 value = sqlite3_column_int64(statement_, index);
            constexpr auto low = std::numeric_limits<LONG>::min();
            constexpr auto high = std::numeric_limits<LONG>::max();
            // Integers beyond LONG are clamped, so 5,000,000,000 reads as 2,147,483,647 with a
            // 32-bit LONG; columnInt64() returns the full value.
            return COleVariant(static_cast<LONG>(value < low ? low : value > high ? high : value));
        }
        case SQLITE_FLOAT: return COleVariant(sqlite3_column_double(statement_, index));
        default: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, index));
            const int length = sqlite3_column_bytes(statement_, index);
            // SQLite may return a null pointer for a value of zero length. It becomes an empty
            // text here, distinct from the Null variant of an SQL NULL.
            if (bytes == nullptr) return COleVariant(CString());
            const std::string_view stored(bytes, static_cast<std::size_t>(length));
            // A blob's bytes are the program's own; only a text has an encoding.
            if (type == SQLITE_BLOB) return COleVariant(CString(stored));
            return COleVariant(afxdao::fromDatabaseText(stored));
        }
    }
}

long long SqliteStatement::columnInt64(int index) const { return sqlite3_column_int64(statement_, index); }

std::string SqliteStatement::storedText(int index) const {
    // sqlite3_column_text() comes first because it may convert the value, and
    // sqlite3_column_bytes() then gives the length of the converted text. An SQL NULL reads as an
    // empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
    return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, index))) : "";
}
