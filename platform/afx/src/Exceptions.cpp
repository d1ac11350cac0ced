/*
 * Turns failures into exception objects and those objects into message text. The AfxThrow
 * functions throw pointers, so a handler catches a pointer and ends with Delete, which frees the
 * object or leaves it alone. GetErrorMessage and ReportError both get their words from the virtual
 * messageText, which the file and archive exceptions choose by cause and prefix with the file
 * name. System error numbers enter through ThrowOsError, which maps them to a cause and passes the
 * raw number along too.
 */
#include "afx/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "win32/messagebox.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

// "The file" when the exception names no file.
CString fileLabel(const CString& fileName) {
    return fileName.IsEmpty() ? CString("The file") : fileName;
}

CString withFile(const CString& fileName, const char* what) {
    CString text = fileLabel(fileName);
    text += what;
    return text;
}

} // namespace

void CException::Delete() {
    // Handlers can call Delete on any caught exception: an object whose flag is not positive, such
    // as a static one, survives the call.
    if (m_bAutoDelete > 0) delete this;
}

// Copies at most maxError - 1 characters and then terminates: with maxError 5, "Out of memory."
// comes back as "Out " plus the null. The result tells whether a message exists, not whether it
// fitted, and is set even when no buffer is given.
BOOL CException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext) {
    if (helpContext != nullptr) *helpContext = 0;
    const CString text = messageText();
    if (error != nullptr && maxError > 0) {
        const size_t length = std::min(static_cast<size_t>(text.GetLength()), static_cast<size_t>(maxError - 1));
        std::memcpy(error, text.GetString(), length);
        error[length] = '\0';
    }
    return text.IsEmpty() ? FALSE : TRUE;
}

int CException::ReportError(UINT type, UINT messageId) {
    CString text = messageText();
    // The caller's string resource is a fallback, used when the exception has no text of its own;
    // the fixed sentence follows if that load leaves the text empty.
    if (text.IsEmpty() && messageId != 0) text.LoadString(messageId);
    if (text.IsEmpty()) text = "An unsupported operation was attempted.";
    // MB_OK is zero, so a caller passing plain MB_OK also gets the exclamation icon.
    return MessageBox(nullptr, text, nullptr, type == 0 ? MB_OK | MB_ICONEXCLAMATION : type);
}

CString CMemoryException::messageText() const { return "Out of memory."; }
CString CNotSupportedException::messageText() const { return "An unsupported operation was attempted."; }
CString CInvalidArgException::messageText() const { return "An invalid argument was encountered."; }

// Many errno values share one cause, so the mapping can't be reversed: EEXIST and EROFS both
// become accessDenied.
int CFileException::OsErrorToException(LONG osError) {
    switch (osError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return badPath;
    case EMFILE: case ENFILE: return tooManyOpenFiles;
    case EACCES: case EPERM: case EROFS: case EISDIR: case EEXIST: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: return sharingViolation;
    case ENOTEMPTY: return removeCurrentDir;
    case ESPIPE: case EINVAL: return badSeek;
    case EIO: return hardIO;
    case ENOSPC: case EFBIG: case EDQUOT: return diskFull;
    default: return generic;
    }
}

void CFileException::ThrowOsError(LONG osError, LPCTSTR fileName) {
    // Zero means success and returns normally, so a result can be passed in without testing it
    // first.
    if (osError != 0) AfxThrowFileException(OsErrorToException(osError), osError, fileName);
}

CString CFileException::messageText() const {
    switch (m_cause) {
    // No cause gives empty text, which makes GetErrorMessage return FALSE.
    case none: return CString();
    case fileNotFound: return withFile(m_strFileName, " was not found.");
    case badPath: return withFile(m_strFileName, " contains an invalid path.");
    case tooManyOpenFiles: return withFile(m_strFileName, " could not be opened because there are too many open files.");
    case accessDenied: return withFile(m_strFileName, ": access was denied.");
    case invalidFile: return withFile(m_strFileName, ": an invalid file handle was used.");
    case removeCurrentDir: return withFile(m_strFileName, " could not be removed because it is the current directory.");
    case directoryFull: return withFile(m_strFileName, " could not be created because the directory is full.");
    case badSeek: return withFile(m_strFileName, ": the seek failed.");
    case hardIO: return withFile(m_strFileName, ": a hardware I/O error was reported.");
    case sharingViolation: return withFile(m_strFileName, ": a sharing violation occurred.");
    case lockViolation: return withFile(m_strFileName, ": a locking violation occurred.");
    case diskFull: return withFile(m_strFileName, ": the disk is full.");
    case endOfFile: return withFile(m_strFileName, ": an attempt was made to access beyond the end of the file.");
    default: return withFile(m_strFileName, ": an unexpected error occurred.");
    }
}

CString CArchiveException::messageText() const {
    switch (m_cause) {
    case none: return CString();
    case readOnly: return withFile(m_strFileName, ": an attempt was made to write to a file opened for reading.");
    case endOfFile: return withFile(m_strFileName, ": an attempt was made to read beyond the end of the file.");
    case writeOnly: return withFile(m_strFileName, ": an attempt was made to read from a file opened for writing.");
    // The three format faults read alike to the user; m_cause still tells them apart.
    case badIndex: case badClass: case badSchema:
        return withFile(m_strFileName, " has an unexpected format.");
    default: return withFile(m_strFileName, ": an unexpected error occurred.");
    }
}

void AfxThrowMemoryException() {
    // Allocating the exception itself could fail, so one static object serves.
    static CMemoryException outOfMemory(FALSE);
    // This one object is shared by all throws of it, so a handler must not keep changes in it or
    // delete it directly.
    throw &outOfMemory;
}

void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AfxThrowUserException() { throw new CUserException; }

void AfxThrowFileException(int cause, LONG osError, LPCTSTR fileName) {
    throw new CFileException(cause, osError, fileName);
}

void AfxThrowArchiveException(int cause, LPCTSTR archiveName) {
    throw new CArchiveException(cause, archiveName);
}
