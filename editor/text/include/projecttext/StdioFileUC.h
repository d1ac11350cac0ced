// CStdioFileUC: a text file that is either ANSI (8-bit, CR LF lines, through
// a text-mode file) or UTF-16 little-endian behind the byte-order mark FF FE
// (through a plain file). Writing, the caller chooses; reading, the mark
// decides.
#pragma once

#include <memory>
#include <string>

#include "pavimotext_export.h"
#include "afx/CFile.h"
#include "afx/CString.h"

class PAVIMOTEXT_EXPORT CStdioFileUC {
public:
    CStdioFileUC() = default;
    virtual ~CStdioFileUC();
    CStdioFileUC(const CStdioFileUC&) = delete;
    CStdioFileUC& operator=(const CStdioFileUC&) = delete;

    // Writing: a Unicode file starts with FF FE. Reading: a file that starts
    // with FF FE is Unicode (the flag is set), any other one ANSI; the file
    // is left at its start, so the first line read skips the mark. FALSE when
    // the file cannot be opened (the error object says why).
    BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr);
    // ANSI files only: one line without its end; FALSE at the end.
    BOOL ReadString(CString& line);
    void WriteString(LPCSTR text);
    void SeekToBegin();
    // A file opened for writing is made here, whole: FALSE (the last error
    // set) when it could not be, and the file that was there stays.
    BOOL Close();

    // The plain file of a Unicode file (null for an ANSI one or none).
    CFile* UnicodeFile() const { return m_bUnicode ? m_pFile.get() : nullptr; }

    BOOL m_bUnicode = FALSE;

protected:
    std::unique_ptr<CFile> m_pFile;

private:
    std::string m_target;  // the file a write makes at Close
};
