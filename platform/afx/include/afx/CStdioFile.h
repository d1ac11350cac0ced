// CStdioFile: a buffered file with text lines. In text mode (the default
// unless typeBinary is given) lines are written with "\r\n", as Windows text
// files have them, and "\r\n" reads back as "\n".
#pragma once

#include <cstdio>

#include "afx/CFile.h"
#include "platform_afx_export.h"

class PLATFORM_AFX_EXPORT CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile() = default;
    CStdioFile(LPCTSTR fileName, UINT openFlags);
    ~CStdioFile() override;

    BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    LONG Seek(LONG offset, UINT from) override;
    DWORD GetLength() const override;
    DWORD GetPosition() const override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    void WriteString(LPCTSTR text);
    // Reads up to maxLength - 1 bytes of one line, keeping its '\n'; null at the end of the file.
    LPTSTR ReadString(LPTSTR buffer, UINT maxLength);
    // Reads one line without its line end; FALSE at the end of the file.
    BOOL ReadString(CString& text);

    FILE* m_pStream = nullptr;

private:
    int readChar();
    bool text_ = true;
};
