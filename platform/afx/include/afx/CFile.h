// CFile: unbuffered binary file access over a POSIX descriptor. Paths are
// Windows-style ("folder\file", either separator) and found whatever the
// case of their existing components. Failures raise CFileException with the
// cause and the errno value in m_lOsError (Open reports them through its
// CFileException argument instead).
#pragma once

#include <cstdint>

#include "afx/CObject.h"
#include "afx/CString.h"
#include "afx/Exceptions.h"
#include "platform_afx_export.h"

struct CFileStatus {
    std::int64_t m_ctime = 0;  // seconds since 1970 (creation: the status change time here)
    std::int64_t m_mtime = 0;
    std::int64_t m_atime = 0;
    LONG m_size = 0;
    BYTE m_attribute = 0;
    char m_szFullName[MAX_PATH] = {};
};

class PLATFORM_AFX_EXPORT CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum Attribute : BYTE { normal = 0x00, readOnly = 0x01, hidden = 0x02, system = 0x04,
                            volume = 0x08, directory = 0x10, archive = 0x20 };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    enum { hFileNull = -1 };

    CFile();
    explicit CFile(int handle);
    // Opens the file and raises CFileException when it cannot.
    CFile(LPCTSTR fileName, UINT openFlags);
    ~CFile() override;

    virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual LONG Seek(LONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }
    virtual DWORD GetLength() const;
    virtual void SetLength(DWORD newLength);
    virtual DWORD GetPosition() const;
    virtual void Flush();
    virtual void Close();
    // Closes without raising any exception.
    virtual void Abort();

    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    virtual CString GetFilePath() const { return m_strFileName; }
    virtual void SetFilePath(LPCTSTR path) { m_strFileName = path; }
    BOOL GetStatus(CFileStatus& status) const;

    static void Rename(LPCTSTR oldName, LPCTSTR newName);
    static void Remove(LPCTSTR fileName);
    static BOOL GetStatus(LPCTSTR fileName, CFileStatus& status);

    int m_hFile;
    BOOL m_bCloseOnDelete;
    CString m_strFileName;

protected:
    [[noreturn]] void throwErrno(int errnoValue) const;
    void requireOpen() const;
};
