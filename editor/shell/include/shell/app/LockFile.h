// The locks of an open project: its header and data files held open with
// writing by others denied, so that no other program of the suite (and no
// second editor) overwrites them while the project is open. The lock is the
// open file; there is no lock file on disk.
#pragma once

#include "pavimoshell_export.h"
#include "afx/CFile.h"
#include "afx/CObject.h"
#include "afx/CString.h"

class PAVIMOSHELL_EXPORT CLockFile : public CObject {
public:
    ~CLockFile() override;
    // Opens the file read-write denying writing to others; a failed open is
    // ignored (the project stays editable). Locked either way.
    void Lock();
    void Unlock();
    void SetPath(const CString& path) { m_strPath = path; }
    const CString& GetPath() const { return m_strPath; }
    void Reset();
    BOOL IsHeld() const { return m_file.m_hFile != CFile::hFileNull; }

private:
    CFile m_file;
    CString m_strPath;
    int m_bLocked = 0;
};

class PAVIMOSHELL_EXPORT CLockFileList : public CObject {
public:
    ~CLockFileList() override;
    // Registers a path; a third one in a cycle is dropped.
    void Add(const CString& path);
    void LockAll();
    void Clear();
    int GetCount() const { return m_nCount; }
    const CLockFile& GetEntry(int index) const { return m_entries[index]; }

private:
    CLockFile m_entries[2];
    int m_nCount = 0;
};
