/*
 * Loads the selected rows into memory and works on that copy, with one SQL statement for each
 * change. Open collects the bindings through DoFieldExchange, describes the source, selects the
 * rows and positions on the first; Requery and FindFirst select again. AddNew or Edit starts a
 * buffer with dirty marks, Update adds the members that changed and writes the marked columns, and
 * a move or a new selection drops an unfinished edit. Deleted rows stay in the list with a mark,
 * so indexes hold until the next selection, and code that walks the rows has to skip them.
 */
#include "afxdao/CDaoRecordset.h"

#include <sqlite3.h>

#include <limits>

#include "SqliteStatement.h"
#include "afxdao/CDaoWorkspace.h"
#include "win32/path.h"

IMPLEMENT_DYNAMIC(CDaoRecordset, CObject)

namespace {

using ValueType = CDaoFieldExchange::ValueType;

[[noreturn]] void noCurrentRecord() { AfxThrowDaoException(SQLITE_MISUSE, "No current record."); }

COleVariant readMember(ValueType type, const void* member) {
    switch (type) {
        case ValueType::Text: return COleVariant(*static_cast<const CString*>(member));
        case ValueType::Long: return COleVariant(*static_cast<const LONG*>(member));
        case ValueType::Short: return COleVariant(*static_cast<const short*>(member));
        case ValueType::Double: return COleVariant(*static_cast<const double*>(member));
        // A nonzero BOOL reads as 1, so a member that goes from 1 to 2 does not count as changed.
        case ValueType::Bool: return COleVariant(static_cast<LONG>(*static_cast<const BOOL*>(member) != 0));
    }
    return COleVariant();
}

// Limits a value to the range of short instead of letting it wrap: 40000 gives 32767 and -40000
// gives -32768.
short clampShort(LONG value) {
    constexpr LONG low = std::numeric_limits<short>::min();
    constexpr LONG high = std::numeric_limits<short>::max();
    return static_cast<short>(value < low ? low : value > high ? high : value);
}

// Fills a member from a value; null gives the empty text or zero.
void writeMember(ValueType type, void* member, const COleVariant& value) {
    // The member comes as an untyped pointer, so the type must be the one it was bound with;
    // another would write through the wrong pointer type.
    switch (type) {
        case ValueType::Text: *static_cast<CString*>(member) = value.AsText(); break;
        case ValueType::Long: *static_cast<LONG*>(member) = value.AsLong(); break;
        case ValueType::Short: *static_cast<short*>(member) = clampShort(value.AsLong()); break;
        case ValueType::Double: *static_cast<double*>(member) = value.AsDouble(); break;
        case ValueType::Bool: *static_cast<BOOL*>(member) = value.AsLong() != 0; break;
    }
}

}  // namespace

CDaoRecordset::CDaoRecordset(CDaoDatabase* database) : m_pDatabase(database) {}

CDaoRecordset::~CDaoRecordset() { Close(); }

CString CDaoRecordset::GetDefaultSQL() { return CString(); }

void CDaoRecordset::DoFieldExchange(CDaoFieldExchange*) {}

void CDaoRecordset::bind(CDaoFieldExchange* fx, const char* name, ValueType type, void* member) {
    // DoFieldExchange has to call SetFieldType before its first DFX_ call, because a new exchange
    // starts with the type none.
    if (fx->m_nFieldType != CDaoFieldExchange::outputColumn && fx->m_nFieldType != CDaoFieldExchange::param)
        AfxThrowDaoException(0, "A field was bound without a field type.", AFX_DAO_ERROR_DFX_BIND);
    Binding binding{withoutBrackets(name), fx->m_nFieldType, type, member, -1, COleVariant()};
    // The value held now is the first reference for change detection; fillMembers, AddNew and
    // SetFieldValue renew it later.
    binding.loaded = readMember(type, member);
    bindings_.push_back(std::move(binding));
}

void CDaoRecordset::Open(int openType, LPCTSTR source, int) {
    // bind only appends, so the old bindings must go first or a second Open would hold each of
    // them twice. Close keeps extraParams_, which lets values set before Open survive until here.
    Close();
    if (m_pDatabase == nullptr || !m_pDatabase->IsOpen())
        AfxThrowDaoException(0, "The database is not open.", AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    const int type = openType == AFX_DAO_USE_DEFAULT_TYPE ? m_nDefaultType : openType;
    const CString name = source != nullptr && *source != '\0' ? CString(source) : GetDefaultSQL();

    CDaoFieldExchange fx(this);
    DoFieldExchange(&fx);
    // Values given by name before the parameters were bound fill their members.
    // From then on the members hold them.
    std::erase_if(extraParams_, [this](const auto& entry) {
        Binding* binding = findParameter(entry.first);
        if (binding != nullptr) writeMember(binding->type, binding->member, entry.second);
        return binding != nullptr;
    });
    try {
        describeSource(name);
        // Of the open types only the snapshot is told apart; it is read-only even on a writable
        // database.
        readOnly_ = type == dbOpenSnapshot || !m_pDatabase->CanUpdate();
        for (Binding& binding : bindings_) {
            if (binding.fieldType != CDaoFieldExchange::outputColumn) continue;
            // Output columns must exist in the source. Parameters keep column -1, since selectRows
            // finds them by name.
            binding.column = columnIndex(binding.name);
            if (binding.column < 0)
                AfxThrowDaoException(SQLITE_ERROR, CString(("Item not found in this collection: " + binding.name).c_str()),
                                     AFX_DAO_ERROR_DFX_BIND);
        }
        open_ = true;
        selectRows(-1, nullptr);
        positionOn(0);
    } catch (CDaoException*) {
        // A failed open leaves no bindings, columns or rows behind, so the object is plainly
        // closed when the caller gets the exception.
        Close();
        throw;
    }
}

// Drops an unfinished edit without writing it. Bound members keep their last values, and repeated
// calls do no harm, which Open and the destructor rely on.
void CDaoRecordset::Close() {
    open_ = false;
    bindings_.clear();
    filters_.clear();
    columns_.clear();
    rows_.clear();
    deletedRows_ = 0;
    buffer_.clear();
    dirty_.clear();
    position_ = -1;
    editMode_ = EditMode::None;
}

// Learns whether the source is a table or a stored query, its columns and the
// parameters that the file declares for it.
void CDaoRecordset::describeSource(const CString& source) {
    object_ = withoutBrackets(source);
    sqlite3* db = m_pDatabase->handle();
    {
        SqliteStatement kind(db, "SELECT type FROM sqlite_master WHERE name = ?1 COLLATE NOCASE "
                                 "AND type IN ('table', 'view')");
        kind.bind(1, COleVariant(object_.c_str()));
        if (!kind.step())
            AfxThrowDaoException(SQLITE_ERROR,
                                 CString(("Cannot find the input table or query '" + object_ + "'.").c_str()));
        isTable_ = kind.column(0).AsText() == CString("table");
    }
    {
        // LIMIT 0 gives the column names without reading a row. Their order here is the index used
        // by Row::values, buffer_, dirty_, Binding::column and Filter::column.
        SqliteStatement columns(db, "SELECT * FROM " + quoteIdentifier(object_) + " LIMIT 0");
        columns_.clear();
        for (int i = 0; i < columns.columnCount(); ++i) columns_.push_back(columns.columnName(i));
    }
    filters_.clear();
    SqliteStatement declared(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'QueryParameters'");
    // Tables take no declared parameters, and a stored query in a file without QueryParameters
    // runs unfiltered.
    if (isTable_ || !declared.step()) return;
    SqliteStatement parameters(db, "SELECT Name, Type, FilterColumn FROM QueryParameters "
                                   "WHERE Query = ?1 COLLATE NOCASE ORDER BY rowid");
    parameters.bind(1, COleVariant(object_.c_str()));
    while (parameters.step()) {
        const std::string column = parameters.column(2).AsText().str();
        const int index = columnIndex(column);
        // A parameter whose column is missing stops the open; leaving it out would silently select
        // more rows than the query is meant to give.
        if (index < 0)
            AfxThrowDaoException(SQLITE_ERROR,
                                 CString(("The query parameter names no column: " + column).c_str()));
        // A declared type other than Long, in any letter case, is handled as text.
        const bool isLong = win32::equalsIgnoringCase(parameters.column(1).AsText().str(), "Long");
        filters_.push_back({index, withoutBrackets(parameters.column(0).AsText()), isLong ? ValueType::Long : ValueType::Text});
    }
}

int CDaoRecordset::columnIndex(const std::string& name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (win32::equalsIgnoringCase(columns_[i], name)) return static_cast<int>(i);
    return -1;
}

// The pointer goes into bindings_, so it is good only until the next bind or Close.
CDaoRecordset::Binding* CDaoRecordset::findParameter(const std::string& name) {
    for (Binding& binding : bindings_)
        if (binding.fieldType == CDaoFieldExchange::param && win32::equalsIgnoringCase(binding.name, name))
            return &binding;
    return nullptr;
}

// Selects the rows with the parameters' values bound. With a find column,
// each row also says whether that column equals the value.
std::vector<bool> CDaoRecordset::selectRows(int findColumn, const COleVariant* findValue) {
    // Result column 0 is the row id (a plain 0 for a stored query), the object's columns follow
    // from 1, and the match flag comes last. A find in A on a query filtered by B reads, apart
    // from quoting: SELECT 0, *, coalesce(A = ?1, 0) FROM Q WHERE B = ?2.
    std::string sql = "SELECT ";
    sql += isTable_ ? "rowid, " : "0, ";
    sql += "*";
    // Comparing with NULL yields NULL; coalesce turns that into 0, so a NULL never counts as
    // found.
    if (findColumn >= 0) sql += ", coalesce(" + quoteIdentifier(columns_[findColumn]) + " = ?1, 0)";
    sql += " FROM " + quoteIdentifier(object_);
    for (std::size_t i = 0; i < filters_.size(); ++i) {
        sql += i == 0 ? " WHERE " : " AND ";
        // Filters start at ?2 even without a find, because ?1 is kept for the find value. With the
        // = operator a NULL parameter selects no rows.
        sql += quoteIdentifier(columns_[filters_[i].column]) + " = ?" + std::to_string(i + 2);
    }
    // A table's rows come in the order they were added, whatever index the
    // engine reads them through.
    if (isTable_) sql += " ORDER BY rowid";
    SqliteStatement statement(m_pDatabase->handle(), sql);
    if (findColumn >= 0) statement.bind(1, *findValue);
    for (std::size_t i = 0; i < filters_.size(); ++i) {
        COleVariant value;
        // A bound member takes precedence over a value given by name, and it is read at this
        // moment, so a plain assignment to the member counts at the next selection.
        if (Binding* binding = findParameter(filters_[i].parameter)) {
            value = readMember(binding->type, binding->member);
        } else {
            bool found = false;
            for (const auto& [name, given] : extraParams_)
                if (win32::equalsIgnoringCase(name, filters_[i].parameter)) value = given, found = true;
            if (!found)
                AfxThrowDaoException(SQLITE_ERROR, CString(("Too few parameters: " + filters_[i].parameter +
                                                            " has no value.").c_str()));
        }
        // SQLite can treat the text 12 and the integer 12 as different values, so a Long parameter
        // is bound as an integer whatever kind the caller gave.
        if (filters_[i].type == ValueType::Long) value = COleVariant(value.AsLong());
        statement.bind(static_cast<int>(i + 2), value);
    }

    std::vector<Row> rows;
    std::vector<bool> matches;
    const int count = static_cast<int>(columns_.size());
    while (statement.step()) {
        Row row;
        row.rowId = statement.columnInt64(0);
        for (int i = 0; i < count; ++i) row.values.push_back(statement.column(i + 1));
        rows.push_back(std::move(row));
        if (findColumn >= 0) matches.push_back(statement.column(count + 1).AsLong() != 0);
    }
    // The new rows replace the old ones only after the whole read succeeded; an exception before
    // this leaves rows, position and a pending edit as they were. Afterwards position_ still
    // belongs to the old rows, so the caller must position again.
    rows_ = std::move(rows);
    deletedRows_ = 0;
    editMode_ = EditMode::None;
    return matches;
}

void CDaoRecordset::Requery() {
    requireOpen();
    // Bindings, columns and declared filters stay as Open found them; only the parameter values
    // are read anew.
    selectRows(-1, nullptr);
    positionOn(0);
}

BOOL CDaoRecordset::FindFirst(LPCTSTR column, const COleVariant& value) {
    requireOpen();
    const int index = columnIndex(withoutBrackets(column));
    if (index < 0)
        AfxThrowDaoException(SQLITE_ERROR, CString(("Unknown column in a criterion: " + withoutBrackets(column)).c_str()));
    // The matches run parallel to the rows just loaded, so index i is the same row in both. The
    // new selection also ends a pending edit.
    const std::vector<bool> matches = selectRows(index, &value);
    for (std::size_t i = 0; i < matches.size(); ++i) {
        if (matches[i]) {
            positionOn(static_cast<int>(i));
            return TRUE;
        }
    }
    positionOn(0);
    return FALSE;
}

// Makes the first live row at or after `row` current (the end when none).
void CDaoRecordset::positionOn(int row) {
    // position_ stays between -1 (before the first row) and the row count (the end). With four
    // rows of which 1 and 2 are deleted, positionOn(1) stops at 3; if 3 is deleted too, it stops
    // at 4, the end.
    const int count = static_cast<int>(rows_.size());
    position_ = row < 0 ? -1 : row;
    while (position_ >= 0 && position_ < count && rows_[position_].deleted) ++position_;
    if (position_ > count) position_ = count;
    fillMembers();
}

// False before the first row, at the end, and on a row that was just deleted and not yet left.
bool CDaoRecordset::currentExists() const {
    return position_ >= 0 && position_ < static_cast<int>(rows_.size()) && !rows_[position_].deleted;
}

void CDaoRecordset::fillMembers() {
    for (Binding& binding : bindings_) {
        if (binding.fieldType != CDaoFieldExchange::outputColumn) continue;
        const COleVariant value = currentExists() ? rows_[position_].values[binding.column] : COleVariant();
        writeMember(binding.type, binding.member, value);
        // The member is read back because it may not hold the stored value exactly: a NULL becomes
        // an empty text. Comparing with the NULL itself would make an untouched member look
        // changed, and Update would write it.
        binding.loaded = readMember(binding.type, binding.member);
    }
}

// Takes the bound members that the caller changed into the edit buffer.
void CDaoRecordset::pullMembers() {
    for (Binding& binding : bindings_) {
        if (binding.fieldType != CDaoFieldExchange::outputColumn) continue;
        const COleVariant now = readMember(binding.type, binding.member);
        // A member that holds what it was loaded with is left out, so a stored NULL survives an
        // edit of other columns. To write zero or an empty text over a NULL, use SetFieldValue,
        // which marks the column regardless.
        if (now == binding.loaded) continue;
        buffer_[binding.column] = now;
        dirty_[binding.column] = true;
    }
}

BOOL CDaoRecordset::IsBOF() const {
    if (!open_) return TRUE;
    // When no live row is left, both IsBOF and IsEOF are true, wherever position_ stands.
    return position_ < 0 || GetRecordCount() == 0;
}

BOOL CDaoRecordset::IsEOF() const {
    if (!open_) return TRUE;
    return position_ >= static_cast<int>(rows_.size()) || GetRecordCount() == 0;
}

long CDaoRecordset::GetRecordCount() const { return static_cast<long>(rows_.size()) - deletedRows_; }

BOOL CDaoRecordset::CanUpdate() const { return open_ && !readOnly_; }

BOOL CDaoRecordset::CanTransact() const { return open_ && m_pDatabase != nullptr && m_pDatabase->CanTransact(); }

void CDaoRecordset::requireOpen() const {
    if (!open_) AfxThrowDaoException(0, "The recordset is not open.", AFX_DAO_ERROR_OBJECT_NOT_OPEN);
}

void CDaoRecordset::requireCurrent() const {
    requireOpen();
    if (!currentExists()) noCurrentRecord();
}

void CDaoRecordset::requireEditing() const {
    requireOpen();
    if (editMode_ == EditMode::None)
        AfxThrowDaoException(SQLITE_MISUSE, "Update or CancelUpdate without AddNew or Edit.");
}

void CDaoRecordset::MoveFirst() {
    requireOpen();
    if (GetRecordCount() == 0) noCurrentRecord();
    // Moving abandons a started AddNew or Edit without writing it; the same holds for the other
    // moves.
    editMode_ = EditMode::None;
    positionOn(0);
}

void CDaoRecordset::MoveLast() {
    requireOpen();
    if (GetRecordCount() == 0) noCurrentRecord();
    editMode_ = EditMode::None;
    // The count above zero guarantees a live row, so the search backwards ends before index 0 is
    // passed.
    int row = static_cast<int>(rows_.size()) - 1;
    while (rows_[row].deleted) --row;
    position_ = row;
    fillMembers();
}

void CDaoRecordset::MoveNext() {
    requireOpen();
    // From the last row the move succeeds and reaches the end; the next call throws.
    if (IsEOF()) noCurrentRecord();
    editMode_ = EditMode::None;
    positionOn(position_ + 1);
}

void CDaoRecordset::MovePrev() {
    requireOpen();
    if (IsBOF()) noCurrentRecord();
    editMode_ = EditMode::None;
    // Stepping back from the first live row gives -1, the place before the first row, without an
    // exception. From the end it lands on the last live row.
    int row = position_ - 1;
    while (row >= 0 && rows_[row].deleted) --row;
    position_ = row;
    fillMembers();
}

long CDaoRecordset::GetAbsolutePosition() const {
    if (!currentExists()) return -1;
    // Deleted rows before the current one are not counted: at index 3 with row 1 deleted the
    // result is 2.
    long live = 0;
    for (int i = 0; i < position_; ++i) live += rows_[i].deleted ? 0 : 1;
    return live;
}

void CDaoRecordset::SetAbsolutePosition(long position) {
    requireOpen();
    editMode_ = EditMode::None;
    const int count = static_cast<int>(rows_.size());
    // Turns a count of live rows back into an index: with row 1 deleted, position 2 leads to index
    // 3. If the rows run out, row equals the row count, which is the end; a negative position goes
    // before the first row.
    int row = 0;
    for (long live = 0; row < count; ++row) {
        if (rows_[row].deleted) continue;
        if (live == position) break;
        ++live;
    }
    position_ = position < 0 ? -1 : row;
    fillMembers();
}

short CDaoRecordset::GetFieldCount() const {
    short count = 0;
    for (const Binding& binding : bindings_) count += binding.fieldType == CDaoFieldExchange::outputColumn ? 1 : 0;
    return count;
}

CString CDaoRecordset::GetFieldName(int index) const {
    for (const Binding& binding : bindings_) {
        if (binding.fieldType != CDaoFieldExchange::outputColumn) continue;
        // The index counts output columns alone, skipping parameters between them; one outside
        // their range gives an empty text.
        if (index-- == 0) return CString(binding.name.c_str());
    }
    return CString();
}

void CDaoRecordset::AddNew() {
    requireOpen();
    if (!CanUpdate()) AfxThrowDaoException(SQLITE_READONLY, "The recordset cannot be updated.");
    // position_ does not move, so CancelUpdate can bring the former row's values back into the
    // members.
    editMode_ = EditMode::AddNew;
    buffer_.assign(columns_.size(), COleVariant());
    // Columns left unmarked are omitted from the INSERT, which lets the engine apply their
    // defaults instead of an explicit NULL.
    dirty_.assign(columns_.size(), false);
    for (Binding& binding : bindings_) {
        if (binding.fieldType != CDaoFieldExchange::outputColumn) continue;
        // Members are blanked here, so values for the new row must be assigned after AddNew.
        writeMember(binding.type, binding.member, COleVariant());
        binding.loaded = readMember(binding.type, binding.member);
    }
}

void CDaoRecordset::Edit() {
    requireCurrent();
    if (!CanUpdate()) AfxThrowDaoException(SQLITE_READONLY, "The recordset cannot be updated.");
    editMode_ = EditMode::Edit;
    // The buffer starts as the full row, since Update later stores it whole as the row's new
    // values. Members are not reloaded, so one assigned before Edit is written too.
    buffer_ = rows_[position_].values;
    dirty_.assign(columns_.size(), false);
}

void CDaoRecordset::CancelUpdate() {
    requireOpen();
    editMode_ = EditMode::None;
    // Refills the members from the current row, discarding what the caller assigned. It is allowed
    // when no edit is pending.
    fillMembers();
}

// The condition that names the current row: its row id, or for a stored
// query the values of all its columns (NULL matching NULL).
std::string CDaoRecordset::keyCondition(int firstParameter) const {
    if (isTable_) return "rowid = ?" + std::to_string(firstParameter);
    std::string condition;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (i > 0) condition += " AND ";
        // IS matches NULL with NULL, where = would match nothing. For columns A and B and a first
        // parameter of 3 the condition is A IS ?3 AND B IS ?4, and bindKey must bind in that same
        // order.
        condition += quoteIdentifier(columns_[i]) + " IS ?" + std::to_string(firstParameter + static_cast<int>(i));
    }
    return condition;
}

void CDaoRecordset::bindKey(SqliteStatement& statement, int firstParameter) const {
    // The key comes from the values last read or written, not from the edit buffer, because the
    // file still holds those. Callers make sure that a current row exists.
    const Row& row = rows_[position_];
    if (isTable_) {
        statement.bindInt64(firstParameter, row.rowId);
        return;
    }
    for (std::size_t i = 0; i < columns_.size(); ++i)
        statement.bind(firstParameter + static_cast<int>(i), row.values[i]);
}

void CDaoRecordset::Update() {
    requireEditing();
    // Assignments to members reach the buffer only here, so this has to come before the marked
    // columns are collected.
    pullMembers();
    std::vector<int> changed;
    for (std::size_t i = 0; i < dirty_.size(); ++i)
        if (dirty_[i]) changed.push_back(static_cast<int>(i));

    sqlite3* db = m_pDatabase->handle();
    if (editMode_ == EditMode::AddNew) {
        std::string names, values;
        for (std::size_t i = 0; i < changed.size(); ++i) {
            names += (i > 0 ? ", " : "") + quoteIdentifier(columns_[changed[i]]);
            values += (i > 0 ? ", ?" : "?") + std::to_string(i + 1);
        }
        // SQL has no INSERT with an empty column list, so a new row without given values needs the
        // DEFAULT VALUES form.
        const std::string sql = changed.empty()
                                    ? "INSERT INTO " + quoteIdentifier(object_) + " DEFAULT VALUES"
                                    : "INSERT INTO " + quoteIdentifier(object_) + " (" + names + ") VALUES (" + values + ")";
        SqliteStatement statement(db, sql);
        for (std::size_t i = 0; i < changed.size(); ++i) statement.bind(static_cast<int>(i + 1), buffer_[changed[i]]);
        statement.run();
        // The position stays as it was. If it stood at the end, as in an empty recordset, the
        // appended row takes that index and becomes current.
        afterInsert();
    } else {
        if (!currentExists()) noCurrentRecord();
        if (!changed.empty()) {
            std::string sql = "UPDATE " + quoteIdentifier(object_) + " SET ";
            for (std::size_t i = 0; i < changed.size(); ++i)
                sql += (i > 0 ? ", " : "") + quoteIdentifier(columns_[changed[i]]) + " = ?" + std::to_string(i + 1);
            // Key parameters follow the new values: with two changed columns these use ?1 and ?2,
            // and the key starts at ?3.
            const int keyStart = static_cast<int>(changed.size()) + 1;
            sql += " WHERE " + keyCondition(keyStart);
            SqliteStatement statement(db, sql);
            for (std::size_t i = 0; i < changed.size(); ++i)
                statement.bind(static_cast<int>(i + 1), buffer_[changed[i]]);
            bindKey(statement, keyStart);
            statement.run();
            // Done only after the statement succeeded, since bindKey needs the old values until
            // then; a later edit or delete of a stored query's row looks for the new ones.
            rows_[position_].values = buffer_;
        }
    }
    // If a statement throws, this is not reached: the edit stays pending and can be corrected and
    // tried again, or cancelled.
    editMode_ = EditMode::None;
    fillMembers();
}

// A new row is read back, since the engine may have filled columns (a
// default, a stored query's trigger turning a missing value into an empty
// text); it joins the rows at the end. The row is found again by what was
// given: later edits and deletes find it in the file by its values, and a
// value the file does not hold would match nothing. A stored query's row
// that is not found once keeps what was given.
void CDaoRecordset::afterInsert() {
    Row row;
    row.values = buffer_;
    sqlite3* db = m_pDatabase->handle();
    if (isTable_) {
        // Must be asked before another insert runs on this connection. It cannot serve a stored
        // query, whose rows are inserted by a trigger, so those are looked up by value below.
        row.rowId = sqlite3_last_insert_rowid(db);
        SqliteStatement statement(db, "SELECT * FROM " + quoteIdentifier(object_) + " WHERE rowid = ?1");
        statement.bindInt64(1, row.rowId);
        if (statement.step())
            for (std::size_t i = 0; i < columns_.size(); ++i) row.values[i] = statement.column(static_cast<int>(i));
    } else {
        std::string sql = "SELECT * FROM " + quoteIdentifier(object_);
        std::vector<int> given;
        for (std::size_t i = 0; i < dirty_.size(); ++i)
            if (dirty_[i]) given.push_back(static_cast<int>(i));
        // Columns that were not given are left out of the search, because the engine may have
        // filled them with something unknown here.
        for (std::size_t i = 0; i < given.size(); ++i)
            sql += (i == 0 ? " WHERE " : " AND ") + quoteIdentifier(columns_[given[i]]) + " IS ?" + std::to_string(i + 1);
        // Two rows are enough to tell a unique match from an ambiguous one.
        SqliteStatement statement(db, sql + " LIMIT 2");
        for (std::size_t i = 0; i < given.size(); ++i) statement.bind(static_cast<int>(i + 1), buffer_[given[i]]);
        if (statement.step()) {
            std::vector<COleVariant> found;
            for (std::size_t i = 0; i < columns_.size(); ++i) found.push_back(statement.column(static_cast<int>(i)));
            if (!statement.step()) row.values = std::move(found);
        }
    }
    // The row is added even if it does not meet the query's parameters; the next selection decides
    // that afresh.
    rows_.push_back(std::move(row));
}

void CDaoRecordset::Delete() {
    requireCurrent();
    if (!CanUpdate()) AfxThrowDaoException(SQLITE_READONLY, "The recordset cannot be updated.");
    editMode_ = EditMode::None;
    SqliteStatement statement(m_pDatabase->handle(),
                              "DELETE FROM " + quoteIdentifier(object_) + " WHERE " + keyCondition(1));
    bindKey(statement, 1);
    statement.run();
    // The row is marked, not erased, so other indexes keep their meaning. It stays under the
    // position and the members keep its values, but there is no current record until the caller
    // moves.
    rows_[position_].deleted = true;
    ++deletedRows_;
}

COleVariant CDaoRecordset::GetFieldValue(LPCTSTR column) {
    requireOpen();
    const int index = columnIndex(withoutBrackets(column));
    if (index < 0) AfxThrowDaoException(SQLITE_ERROR, "Item not found in this collection.");
    // During an edit this shows the buffer: values from SetFieldValue are in it, while a member
    // assigned directly appears only once Update has taken it over.
    if (editMode_ != EditMode::None) return buffer_[index];
    if (!currentExists()) noCurrentRecord();
    return rows_[position_].values[index];
}

void CDaoRecordset::SetFieldValue(LPCTSTR column, const COleVariant& value) {
    requireEditing();
    const int index = columnIndex(withoutBrackets(column));
    if (index < 0) AfxThrowDaoException(SQLITE_ERROR, "Item not found in this collection.");
    buffer_[index] = value;
    // Marked even when the value equals the old one, so a NULL or zero given on purpose is
    // written.
    dirty_[index] = true;
    for (Binding& binding : bindings_) {
        if (binding.fieldType != CDaoFieldExchange::outputColumn || binding.column != index) continue;
        writeMember(binding.type, binding.member, value);
        // Renewing the reference keeps pullMembers from replacing the exact value in the buffer
        // with the member's converted form, such as an empty text for a NULL.
        binding.loaded = readMember(binding.type, binding.member);
    }
}

COleVariant CDaoRecordset::GetParamValue(LPCTSTR name) {
    const std::string key = withoutBrackets(name);
    // The value comes back in the member's type: a text 12 set on a Long parameter is returned as
    // the number 12.
    if (Binding* binding = findParameter(key)) return readMember(binding->type, binding->member);
    for (const auto& [known, value] : extraParams_)
        if (win32::equalsIgnoringCase(known, key)) return value;
    AfxThrowDaoException(SQLITE_ERROR, "Item not found in this collection.");
}

void CDaoRecordset::SetParamValue(LPCTSTR name, const COleVariant& value) {
    const std::string key = withoutBrackets(name);
    // While the recordset is closed there are no bindings, so the value goes to extraParams_ and
    // Open moves it into the member bound under that name.
    if (Binding* binding = findParameter(key)) {
        writeMember(binding->type, binding->member, value);
        return;
    }
    for (auto& [known, given] : extraParams_) {
        if (win32::equalsIgnoringCase(known, key)) {
            given = value;
            return;
        }
    }
    // An unknown name is accepted without an error; a value that no filter asks for has no effect
    // on the selection.
    extraParams_.emplace_back(key, value);
}
