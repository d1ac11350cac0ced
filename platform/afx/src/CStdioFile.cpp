/*
 * Adds C stdio buffering to CFile. CFile::Open gets and checks the descriptor, fdopen wraps it,
 * and from then on the stream owns it. Reading, writing and positioning therefore go through
 * m_pStream, and Close and Abort use fclose and clear m_pStream and m_hFile together. Read and
 * Write move raw bytes; line ends are handled in WriteString and ReadString.
 */
#include "afx/CStdioFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

// Streams are opened as binary because text_ controls the line-end handling. The "r+b" mode allows
// reading and writing without emptying the file.
const char* streamModeOf(UINT flags) {
    switch (flags & 3) {
    case CFile::modeWrite: return "wb";  // fdopen does not truncate
    case CFile::modeReadWrite: return "r+b";
    default: return "rb";
    }
}

} // namespace

CStdioFile::CStdioFile(LPCTSTR fileName, UINT openFlags) {
    CFileException error;
    if (!Open(fileName, openFlags, &error)) {
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
    }
}

// Runs before the base destructor, which then finds no handle to close a second time. fclose still
// writes buffered data, but a failure goes unreported, so call Close to learn of it.
CStdioFile::~CStdioFile() { Abort(); }

BOOL CStdioFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
    Abort();
    // The descriptor is opened (and checked) as CFile does it, then wrapped in a stream.
    if (!CFile::Open(fileName, openFlags, error)) return FALSE;
    m_pStream = ::fdopen(m_hFile, streamModeOf(openFlags));
    if (m_pStream == nullptr) {
        const int failure = errno;
        // errno is saved first because closing may change it. The base version is named because
        // this class's Abort returns at once while m_pStream is null, which would leave the
        // descriptor open.
        CFile::Abort();
        if (error != nullptr) {
            error->m_cause = CFileException::OsErrorToException(failure);
            error->m_lOsError = failure;
        }
        return FALSE;
    }
    text_ = (openFlags & typeBinary) == 0;
    return TRUE;
}

UINT CStdioFile::Read(void* buffer, UINT count) {
    // Close and Abort clear the handle along with the stream, so requireOpen throws here for a
    // closed file.
    if (m_pStream == nullptr) requireOpen();
    const size_t got = std::fread(buffer, 1, count, m_pStream);
    // A short count can mean the end of the file or an error, and ferror tells them apart. EIO
    // stands in when errno holds nothing.
    if (got < count && std::ferror(m_pStream)) throwErrno(errno ? errno : EIO);
    return static_cast<UINT>(got);
}

void CStdioFile::Write(const void* buffer, UINT count) {
    if (m_pStream == nullptr) requireOpen();
    // Success may just mean the bytes reached the buffer; a full disk can show up later in Flush
    // or Close.
    if (std::fwrite(buffer, 1, count, m_pStream) != count) throwErrno(errno ? errno : EIO);
}

LONG CStdioFile::Seek(LONG offset, UINT from) {
    if (m_pStream == nullptr) requireOpen();
    const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    // fseek also writes out pending data, and C requires such a call when switching between
    // reading and writing on one stream.
    if (std::fseek(m_pStream, offset, whence) != 0) throwErrno(errno == EINVAL ? ESPIPE : errno);
    return static_cast<LONG>(std::ftell(m_pStream));
}

DWORD CStdioFile::GetLength() const {
    if (m_pStream == nullptr) requireOpen();
    // fstat sees only what has reached the descriptor. With 100 bytes on disk and 10 more in the
    // buffer, the length would be 100 instead of 110 without this.
    std::fflush(m_pStream);
    return CFile::GetLength();
}

DWORD CStdioFile::GetPosition() const {
    if (m_pStream == nullptr) requireOpen();
    // ftell allows for buffered bytes, which the descriptor's own offset does not.
    const long position = std::ftell(m_pStream);
    if (position < 0) throwErrno(errno);
    return static_cast<DWORD>(position);
}

// Hands buffered data to the kernel; unlike CFile::Flush it does not wait for the disk.
void CStdioFile::Flush() {
    if (m_pStream != nullptr && std::fflush(m_pStream) != 0) throwErrno(errno);
}

void CStdioFile::Close() {
    if (m_pStream == nullptr) return;
    FILE* stream = m_pStream;
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    // fclose writes the rest of the buffer, so late write errors appear here. The stream is gone
    // even on failure, which is why the members were cleared first.
    if (std::fclose(stream) != 0) throwErrno(errno);
}

void CStdioFile::Abort() {
    if (m_pStream == nullptr) return;
    std::fclose(m_pStream);
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
}

void CStdioFile::WriteString(LPCTSTR text) {
    if (text == nullptr) return;
    for (const char* p = text; *p != '\0'; ++p) {
        // In text mode "a\nb" is written as four bytes, with a carriage return before the line
        // feed.
        if (text_ && *p == '\n') Write("\r", 1);
        Write(p, 1);
    }
}

int CStdioFile::readChar() {
    const int ch = std::fgetc(m_pStream);
    if (ch == EOF && std::ferror(m_pStream)) throwErrno(errno ? errno : EIO);
    return ch;
}

// Works like fgets: the line feed is kept and maxLength includes the terminator. With maxLength 5,
// the line "abcdef\n" comes back as "abcd" and then "ef\n". Null means the file ended before any
// character was read.
LPTSTR CStdioFile::ReadString(LPTSTR buffer, UINT maxLength) {
    if (m_pStream == nullptr) requireOpen();
    if (buffer == nullptr || maxLength == 0) return nullptr;
    UINT length = 0;
    bool any = false;
    int ch = 0;
    while (length + 1 < maxLength && (ch = readChar()) != EOF) {
        any = true;
        if (ch == '\n') {
            // Steps back over the carriage return so the line feed overwrites it: "a\r\n" becomes
            // "a\n".
            if (text_ && length > 0 && buffer[length - 1] == '\r') --length;
            buffer[length++] = '\n';
            break;
        }
        buffer[length++] = static_cast<char>(ch);
    }
    buffer[length] = '\0';
    return any ? buffer : nullptr;
}

// Returns the line without its line feed. An empty line gives TRUE with empty text, a last line
// without a line feed is still delivered, and FALSE means nothing was left to read.
BOOL CStdioFile::ReadString(CString& text) {
    if (m_pStream == nullptr) requireOpen();
    std::string line;
    bool any = false;
    for (int ch; (ch = readChar()) != EOF;) {
        any = true;
        if (ch == '\n') break;
        line += static_cast<char>(ch);
    }
    // Drops one carriage return whatever text_ says.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text = CString(std::string_view(line));
    return any ? TRUE : FALSE;
}
