/*
 * Reads and writes text files in ANSI or UTF-16, told apart by the byte order mark. Reading goes
 * straight to the file; writing collects in memory until Close replaces the target. A non-empty
 * m_target marks the writing state, so the Unicode flag has to be set before Open to get the mark
 * written.
 */
#include "projecttext/StdioFileUC.h"

#include <cstdlib>
#include <string_view>

#include "afx/CMemFile.h"
#include "afx/CStdioFile.h"
#include "win32/file.h"

namespace {

constexpr BYTE kByteOrderMark[2] = {0xFF, 0xFE};

}  // namespace

CStdioFileUC::~CStdioFileUC() = default;

BOOL CStdioFileUC::Open(LPCSTR fileName, UINT openFlags, CFileException* error) {
    const UINT mode = openFlags & (CFile::modeWrite | CFile::modeReadWrite);
    try {
        if (mode != 0) {
            // The text is gathered in memory and replaces the file whole at
            // Close, so a write that fails part way leaves the old file.
            m_target = fileName != nullptr ? fileName : "";
            m_pFile = std::make_unique<CMemFile>();
            if (m_bUnicode) m_pFile->Write(kByteOrderMark, sizeof kByteOrderMark);
            return TRUE;
        }
        m_target.clear();
        m_pFile = std::make_unique<CStdioFile>();
        if (!m_pFile->Open(fileName, openFlags & ~CFile::typeBinary, error)) return FALSE;
        BYTE mark[2] = {};
        // A file shorter than the mark is an ANSI file.
        if (m_pFile->Read(mark, sizeof mark) == sizeof mark && mark[0] == kByteOrderMark[0] &&
            mark[1] == kByteOrderMark[1]) {
            m_bUnicode = TRUE;
            m_pFile->Close();
            // Reopened without text translation, which would damage two-byte characters.
            m_pFile = std::make_unique<CFile>();
            if (!m_pFile->Open(fileName, openFlags, error)) return FALSE;
        }
        m_pFile->SeekToBegin();
        return TRUE;
    } catch (CException* exception) {
        exception->Delete();
        m_pFile.reset();
        return FALSE;
    }
}

BOOL CStdioFileUC::ReadString(CString& line) {
    // Fails for a Unicode or memory file, as neither is a CStdioFile.
    auto* text = dynamic_cast<CStdioFile*>(m_pFile.get());
    return text != nullptr && text->ReadString(line);
}

void CStdioFileUC::WriteString(LPCSTR text) {
    if (text == nullptr || m_bUnicode || !m_pFile || m_target.empty()) return;
    for (const char* p = text; *p != '\0'; ++p) {
        // The memory file doesn't translate line ends, so "a\nb" is stored as a, CR, LF, b.
        if (*p == '\n') m_pFile->Write("\r", 1);
        m_pFile->Write(p, 1);
    }
}

void CStdioFileUC::SeekToBegin() {
    if (m_pFile) m_pFile->SeekToBegin();
}

BOOL CStdioFileUC::Close() {
    if (!m_pFile) return TRUE;
    BOOL written = TRUE;
    if (!m_target.empty()) {
        auto* memory = static_cast<CMemFile*>(m_pFile.get());
        const DWORD length = memory->GetLength();
        // Detach hands over the buffer, so it must be freed here after the write.
        BYTE* bytes = memory->Detach();
        written = win32::replaceFileContents(m_target, {reinterpret_cast<const char*>(bytes), length}) ? TRUE : FALSE;
        std::free(bytes);
        m_target.clear();
    }
    m_pFile->Close();
    m_pFile.reset();
    return written;
}
