#include "projecttext/StdioFileUC.h"

#include "afx/CStdioFile.h"

namespace {

constexpr BYTE kByteOrderMark[2] = {0xFF, 0xFE};

}  // namespace

CStdioFileUC::~CStdioFileUC() = default;

BOOL CStdioFileUC::Open(LPCSTR fileName, UINT openFlags, CFileException* error) {
    const UINT mode = openFlags & (CFile::modeWrite | CFile::modeReadWrite);
    try {
        if (mode != 0) {
            if (!m_bUnicode) {
                m_pFile = std::make_unique<CStdioFile>();
                return m_pFile->Open(fileName, openFlags & ~CFile::typeBinary, error);
            }
            m_pFile = std::make_unique<CFile>();
            if (!m_pFile->Open(fileName, openFlags, error)) return FALSE;
            m_pFile->Write(kByteOrderMark, sizeof kByteOrderMark);
            return TRUE;
        }
        m_pFile = std::make_unique<CStdioFile>();
        if (!m_pFile->Open(fileName, openFlags & ~CFile::typeBinary, error)) return FALSE;
        BYTE mark[2] = {};
        // A file shorter than the mark is an ANSI file.
        if (m_pFile->Read(mark, sizeof mark) == sizeof mark && mark[0] == kByteOrderMark[0] &&
            mark[1] == kByteOrderMark[1]) {
            m_bUnicode = TRUE;
            m_pFile->Close();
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
    auto* text = dynamic_cast<CStdioFile*>(m_pFile.get());
    return text != nullptr && text->ReadString(line);
}

void CStdioFileUC::WriteString(LPCSTR text) {
    if (auto* file = dynamic_cast<CStdioFile*>(m_pFile.get())) file->WriteString(text);
}

void CStdioFileUC::SeekToBegin() {
    if (m_pFile) m_pFile->SeekToBegin();
}

void CStdioFileUC::Close() {
    if (m_pFile) m_pFile->Close();
}
