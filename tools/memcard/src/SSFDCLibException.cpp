/*
 * Turns library error codes and file exceptions into message text and hands it to the user or the
 * caller. Both constructors leave a code with its matching message, and SetFrom can later replace
 * the pair with a file error. Report returns the stored message in every mode, while getName looks
 * the text up again from the code and so lacks the file's reason.
 */
#include "memcard/SSFDCLibException.h"

#include <cstdio>

#include "afx/Exceptions.h"
#include "LibraryModule.h"
#include "win32/messagebox.h"

namespace {

// The string of each code from 4096 on: 10011 is skipped.
constexpr UINT kErrorStrings[26] = {10000, 10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008,
                                    10009, 10010, 10012, 10013, 10014, 10015, 10016, 10017, 10018,
                                    10019, 10020, 10021, 10022, 10023, 10024, 10025, 10026};

// The file error's own message is kept to 63 characters.
constexpr UINT kFileMessageBuffer = 64;

}  // namespace

CString SSFDCErrorText(DWORD code) {
    CString text;
    // A code outside the table gives an empty string. Code 4096 + 11 is index 11, which is already
    // past the gap and loads string 10012.
    if (code < SSFDC_OK || code - SSFDC_OK >= std::size(kErrorStrings)) return text;
    return memcard::libraryString(kErrorStrings[code - SSFDC_OK]);
}

CSSFDCLibException::CSSFDCLibException(MIRSSFDCERRORCODE code) : m_code(code), m_message(SSFDCErrorText(code)) {}

CSSFDCLibException::CSSFDCLibException(CFileException* fileError) : m_code(SSFDC_DISK_FILE_ERROR) { SetFrom(fileError); }

CSSFDCLibException::~CSSFDCLibException() = default;

void CSSFDCLibException::SetFrom(CFileException* fileError) {
    m_code = SSFDC_DISK_FILE_ERROR;
    m_message = SSFDCErrorText(m_code);
    // Zero-filled, so a null fileError adds nothing to the message.
    char reason[kFileMessageBuffer] = {};
    if (fileError != nullptr) fileError->GetErrorMessage(reason, kFileMessageBuffer);
    m_message += reason;
}

CString CSSFDCLibException::getName() const { return SSFDCErrorText(m_code); }

CString CSSFDCLibException::Report(int mode) const {
    if (mode == REPORT_MESSAGE_BOX)
        MessageBox(nullptr, m_message.GetString(), "", MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
    else if (mode == REPORT_STDOUT)
        std::printf("%s\n", m_message.GetString());
    return m_message;
}
