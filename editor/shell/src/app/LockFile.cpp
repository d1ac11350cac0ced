/*
 * Keeps up to two files open with writing denied to others, until Unlock, Reset or a destructor
 * lets them go.
 */
#include "shell/app/LockFile.h"

CLockFile::~CLockFile() { Reset(); }

void CLockFile::Lock() {
    if (m_bLocked) return;
    m_file.Open(m_strPath.GetString(), CFile::modeReadWrite | CFile::shareDenyWrite);
    m_bLocked = 1;
}

void CLockFile::Unlock() {
    if (!m_bLocked) return;
    // Abort closes the handle without throwing, which the destructor's way through Reset relies
    // on.
    if (m_file.m_hFile != CFile::hFileNull) m_file.Abort();
    m_bLocked = 0;
}

void CLockFile::Reset() {
    Unlock();
    m_strPath.Empty();
}

CLockFileList::~CLockFileList() { Clear(); }

void CLockFileList::Add(const CString& path) {
    if (m_nCount >= 2) return;
    m_entries[m_nCount++].SetPath(path);
}

void CLockFileList::LockAll() {
    for (int i = 0; i < m_nCount; ++i) m_entries[i].Lock();
}

void CLockFileList::Clear() {
    for (int i = 0; i < m_nCount; ++i) m_entries[i].Reset();
    m_nCount = 0;
}
