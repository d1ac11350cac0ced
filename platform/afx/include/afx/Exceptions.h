// The exception classes. As in the original framework they are thrown as
// pointers (throw CFileException*) and freed with Delete() by whoever handles
// them; the TRY/CATCH macros free them at END_CATCH unless THROW_LAST passed
// them on.
#pragma once

#include "afx/CObject.h"
#include "afx/CString.h"
#include "platform_afx_export.h"

class PLATFORM_AFX_EXPORT CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}

    // Frees a heap exception; static ones (autoDelete FALSE) stay.
    void Delete();
    // Copies the message (cut to maxError - 1 bytes) and answers FALSE when there is none.
    virtual BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr);
    // Shows the message (or string messageId when there is none) in a message box.
    virtual int ReportError(UINT type = 0, UINT messageId = 0);

    BOOL m_bAutoDelete;

protected:
    // The message text; empty when the exception has none.
    virtual CString messageText() const { return CString(); }
};

// An exception whose message is fixed by its class.
class PLATFORM_AFX_EXPORT CSimpleException : public CException {
    DECLARE_DYNAMIC(CSimpleException)
public:
    explicit CSimpleException(BOOL autoDelete = TRUE) : CException(autoDelete) {}
};

class PLATFORM_AFX_EXPORT CMemoryException : public CSimpleException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    explicit CMemoryException(BOOL autoDelete = TRUE) : CSimpleException(autoDelete) {}

protected:
    CString messageText() const override;
};

class CNotSupportedException : public CSimpleException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    explicit CNotSupportedException(BOOL autoDelete = TRUE) : CSimpleException(autoDelete) {}

protected:
    CString messageText() const override;
};

class PLATFORM_AFX_EXPORT CInvalidArgException : public CSimpleException {
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    explicit CInvalidArgException(BOOL autoDelete = TRUE) : CSimpleException(autoDelete) {}

protected:
    CString messageText() const override;
};

// An operation the user stopped; it carries no message.
class PLATFORM_AFX_EXPORT CUserException : public CSimpleException {
    DECLARE_DYNAMIC(CUserException)
public:
    explicit CUserException(BOOL autoDelete = TRUE) : CSimpleException(autoDelete) {}
};

class PLATFORM_AFX_EXPORT CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none, generic, fileNotFound, badPath, tooManyOpenFiles, accessDenied, invalidFile,
        removeCurrentDir, directoryFull, badSeek, hardIO, sharingViolation, lockViolation,
        diskFull, endOfFile,
        genericException = generic
    };

    explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

    // The cause for an operating system error number (errno).
    static int OsErrorToException(LONG osError);
    static int ErrnoToException(int errnoValue) { return OsErrorToException(errnoValue); }
    static void ThrowOsError(LONG osError, LPCTSTR fileName = nullptr);
    static void ThrowErrno(int errnoValue, LPCTSTR fileName = nullptr) { ThrowOsError(errnoValue, fileName); }

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;

protected:
    CString messageText() const override;
};

class PLATFORM_AFX_EXPORT CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none, generic, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema,
        genericException = generic
    };

    explicit CArchiveException(int cause = none, LPCTSTR archiveName = nullptr)
        : m_cause(cause), m_strFileName(archiveName) {}

    int m_cause;
    CString m_strFileName;

protected:
    CString messageText() const override;
};

[[noreturn]] PLATFORM_AFX_EXPORT void AfxThrowMemoryException();
[[noreturn]] PLATFORM_AFX_EXPORT void AfxThrowNotSupportedException();
[[noreturn]] PLATFORM_AFX_EXPORT void AfxThrowInvalidArgException();
[[noreturn]] PLATFORM_AFX_EXPORT void AfxThrowUserException();
[[noreturn]] PLATFORM_AFX_EXPORT void AfxThrowFileException(int cause, LONG osError = -1, LPCTSTR fileName = nullptr);
[[noreturn]] PLATFORM_AFX_EXPORT void AfxThrowArchiveException(int cause, LPCTSTR archiveName = nullptr);

namespace afx {

// Frees the exception caught by a CATCH block when the block is left, unless
// THROW_LAST passed it on.
struct ExceptionLink {
    CException* m_pException = nullptr;
    ExceptionLink() = default;
    ExceptionLink(const ExceptionLink&) = delete;
    ExceptionLink& operator=(const ExceptionLink&) = delete;
    ~ExceptionLink() {
        if (m_pException != nullptr) m_pException->Delete();
    }
};

} // namespace afx

#define TRY { afx::ExceptionLink afxExceptionLink; try {
#define CATCH(class_name, e) } catch (class_name* e) { afxExceptionLink.m_pException = e;
#define AND_CATCH(class_name, e) } catch (class_name* e) { afxExceptionLink.m_pException = e;
#define END_CATCH } }
#define CATCH_ALL(e) } catch (CException* e) { afxExceptionLink.m_pException = e;
#define AND_CATCH_ALL(e) } catch (CException* e) { afxExceptionLink.m_pException = e;
#define END_CATCH_ALL } }
#define THROW(e) throw e
#define THROW_LAST() { afxExceptionLink.m_pException = nullptr; throw; }
