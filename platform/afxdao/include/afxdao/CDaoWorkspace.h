// A workspace: the session that the databases opened on it share, with its
// transactions. Transactions nest: each BeginTrans opens one more level on
// every database of the workspace, and CommitTrans or Rollback ends the
// innermost level; only the outermost commit writes to the files.
#pragma once

#include <vector>

#include "afx/CObject.h"
#include "afx/CString.h"

#include "platform_afxdao_export.h"

class CDaoDatabase;

class PLATFORM_AFXDAO_EXPORT CDaoWorkspace : public CObject {
    DECLARE_DYNAMIC(CDaoWorkspace)
public:
    CDaoWorkspace();
    ~CDaoWorkspace() override;

    // A new workspace of that name. There are no user accounts: the file
    // system's rights are the only access control.
    virtual void Create(LPCTSTR name);
    // Enters the workspace into the process's workspace collection.
    virtual void Append();
    // Opens the default workspace when no name was created.
    virtual void Open(LPCTSTR name = nullptr);
    // Rolls back open transactions and closes the databases opened on it.
    virtual void Close();
    BOOL IsOpen() const { return open_; }
    CString GetName() const { return name_; }

    void BeginTrans();
    // Throw CDaoException when the engine fails (for example a busy file);
    // the level then stays open and may be rolled back.
    void CommitTrans();
    void Rollback();
    // Open transaction levels.
    int GetTransactionDepth() const { return depth_; }

    // Writes a compacted copy of the source database to a new file. The
    // locale and options of the original call are accepted and not used
    // (the engine keeps its text encoding). Throws CDaoException when the
    // source cannot be read or the target exists or cannot be written; an
    // existing target is never replaced, and a copy that fails leaves no
    // file behind.
    static void CompactDatabase(LPCTSTR source, LPCTSTR target, LPCTSTR locale = nullptr, int options = 0);

    // The workspaces that Append entered and that still live.
    static int GetWorkspaceCount();

    // Called by the databases opened on this workspace.
    void attach(CDaoDatabase* database);
    void detach(CDaoDatabase* database);

private:
    void runOnDatabases(const char* what);

    CString name_;
    bool open_ = false;
    bool appended_ = false;
    int depth_ = 0;
    std::vector<CDaoDatabase*> databases_;
};
