/*
 * Runs nested transactions across a set of databases and makes compacted copies of a database
 * file. Databases join and leave through attach() and detach(); BeginTrans(), CommitTrans() and
 * Rollback() send savepoint statements to the open ones and track the nesting in depth_, and
 * Close() unwinds the open levels before it closes the databases. Appended workspaces are also
 * listed in a process-wide collection behind a mutex. CompactDatabase() uses none of this state
 * and works through a database object of its own.
 */
#include "afxdao/CDaoWorkspace.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "afx/CFile.h"
#include "afxdao/CDaoDatabase.h"
#include "afxdao/CDaoException.h"
#include "SqliteStatement.h"
#include "win32/file.h"
#include "win32/path.h"

IMPLEMENT_DYNAMIC(CDaoWorkspace, CObject)

namespace {

std::mutex& collectionLock() {
    static std::mutex lock;
    return lock;
}

// Callers hold collectionLock() while they use this list. It stores bare pointers, so the
// destructor takes a workspace out before its memory goes.
std::vector<CDaoWorkspace*>& collection() {
    static std::vector<CDaoWorkspace*> workspaces;
    return workspaces;
}

// Savepoint names carry the level, so nested levels end in the right order.
std::string savepoint(int level) { return "afxdao_level_" + std::to_string(level); }

}  // namespace

CDaoWorkspace::CDaoWorkspace() = default;

CDaoWorkspace::~CDaoWorkspace() {
    Close();
    std::lock_guard guard(collectionLock());
    auto& all = collection();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void CDaoWorkspace::Create(LPCTSTR name) {
    name_ = name != nullptr ? name : "";
    open_ = true;
}

void CDaoWorkspace::Append() {
    if (!open_) AfxThrowDaoException(0, "The workspace is not open.", AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    std::lock_guard guard(collectionLock());
    // A repeated Append() adds nothing, so GetWorkspaceCount() counts a workspace once.
    if (!appended_) collection().push_back(this);
    appended_ = true;
}

void CDaoWorkspace::Open(LPCTSTR name) {
    if (!open_) Create(name != nullptr ? name : "#Default Workspace#");
}

void CDaoWorkspace::Close() {
    // Rollback() lowers depth_ before it runs any SQL, so this loop ends even if a rollback
    // throws; the levels still open are then dropped without further statements.
    while (depth_ > 0) {
        try {
            Rollback();
        } catch (CDaoException* e) {
            e->Delete();
            depth_ = 0;
        }
    }
    // The loop walks a copy, so a detach() made while a database closes cannot invalidate the
    // iteration.
    for (CDaoDatabase* database : std::vector<CDaoDatabase*>(databases_)) database->Close();
    databases_.clear();
    open_ = false;
}

int CDaoWorkspace::GetWorkspaceCount() {
    std::lock_guard guard(collectionLock());
    return static_cast<int>(collection().size());
}

void CDaoWorkspace::attach(CDaoDatabase* database) {
    if (std::find(databases_.begin(), databases_.end(), database) == databases_.end())
        databases_.push_back(database);
}

void CDaoWorkspace::detach(CDaoDatabase* database) {
    databases_.erase(std::remove(databases_.begin(), databases_.end(), database), databases_.end());
}

void CDaoWorkspace::runOnDatabases(const char* sql) {
    for (CDaoDatabase* database : databases_)
        if (database->IsOpen()) database->executeStatement(sql);
}

void CDaoWorkspace::BeginTrans() {
    runOnDatabases(("SAVEPOINT " + savepoint(depth_ + 1)).c_str());
    ++depth_;
}

void CDaoWorkspace::CommitTrans() {
    if (depth_ == 0) return;
    // If RELEASE throws, depth_ keeps its value and the level can still be rolled back.
    runOnDatabases(("RELEASE " + savepoint(depth_)).c_str());
    --depth_;
}

void CDaoWorkspace::Rollback() {
    if (depth_ == 0) return;
    const std::string name = savepoint(depth_);
    --depth_;
    // ROLLBACK TO undoes the changes but leaves the savepoint on SQLite's stack, so RELEASE has to
    // follow. From depth_ 2 this ends afxdao_level_2 and leaves level 1 open.
    runOnDatabases(("ROLLBACK TO " + name + "; RELEASE " + name).c_str());
}

void CDaoWorkspace::CompactDatabase(LPCTSTR source, LPCTSTR target, LPCTSTR, int) {
    const std::string to = target != nullptr ? win32::resolvePath(target) : std::string();
    if (to.empty()) AfxThrowDaoException(SQLITE_CANTOPEN, "No target file name was given.");
    if (GetFileAttributes(to.c_str()) != INVALID_FILE_ATTRIBUTES)
        AfxThrowDaoException(SQLITE_CANTOPEN, "The target file exists already.");
    CDaoDatabase from;
    from.Open(source, FALSE, TRUE);
    // The copy is made under a name of its own beside the target and takes
    // the target's name only once it is whole, so a copy cut short (a full
    // disk) leaves no file behind, and a file that took the name meanwhile
    // is not replaced.
    std::string pending = to + ".XXXXXX";
    // mkstemp() creates the file, which reserves the name; VACUUM INTO accepts an existing file as
    // long as it is empty.
    const int made = ::mkstemp(pending.data());
    if (made < 0) AfxThrowDaoException(SQLITE_CANTOPEN, std::strerror(errno));
    ::close(made);
    try {
        // The target is a bound value, never part of the statement's text.
        SqliteStatement statement(from.handle(), "VACUUM INTO ?1");
        statement.bind(1, COleVariant(pending.c_str()));
        statement.run();
        const int written = ::open(pending.c_str(), O_RDONLY | O_CLOEXEC);
        // The data is flushed before the rename, so the target's name is not given to a copy whose
        // contents have yet to reach the disk.
        const bool synced = written >= 0 && ::fsync(written) == 0;
        if (written >= 0) ::close(written);
        if (!synced) AfxThrowDaoException(SQLITE_IOERR, "The copy could not be written to the disk.");
        CFile::Rename(pending.c_str(), to.c_str());
    } catch (CException* e) {
        ::unlink(pending.c_str());
        // A rethrown exception stays alive for the caller; one that gets replaced has to be
        // deleted here first.
        if (dynamic_cast<CDaoException*>(e) != nullptr) throw;
        e->Delete();
        AfxThrowDaoException(SQLITE_CANTOPEN, "The copy could not take the target's name.");
    }
}
