// The card library's one exception: thrown as a heap pointer, deleted by
// whoever catches it. It carries a card error code and its message.
#pragma once

#include "p32ssfdcapp_export.h"
#include "afx/CString.h"
#include "win32/types.h"

class CFileException;

enum MIRSSFDCERRORCODE : DWORD {
    SSFDC_OK = 4096,
    SSFDC_MEMORY_INIT_FAILED = 4097,
    SSFDC_CANNOT_ACCESS = 4098,
    SSFDC_ERASE_FAILED = 4099,
    SSFDC_NO_FREE_SPACE = 4100,
    SSFDC_WRITE_PROBLEM = 4101,
    SSFDC_READ_PROBLEM = 4102,
    SSFDC_EOF_WHILE_READING = 4103,
    SSFDC_EOF_WHILE_DELETING = 4104,
    SSFDC_INPUT_FILE_EMPTY = 4105,
    SSFDC_DRIVER_INIT_FAILED = 4106,
    SSFDC_NOT_FORMATTED = 4107,
    SSFDC_UNKNOWN_WCE_TYPE = 4108,
    SSFDC_NO_PROJECT = 4109,
    SSFDC_NO_APPLICATION = 4110,
    SSFDC_BAD_HEADER_CHECKSUM = 4111,
    SSFDC_NO_GRAPHICS = 4112,
    SSFDC_ZERO_LENGTH = 4113,
    SSFDC_BINARY_TOO_SMALL = 4114,
    SSFDC_DISK_FILE_ERROR = 4115,
    SSFDC_UNKNOWN_CARD_TYPE = 4116,
    SSFDC_WCE_NOT_FOUND = 4117,
    SSFDC_WCE_BAD_CHECKSUM = 4118,
    SSFDC_NOT_ENOUGH_PARAMETERS = 4119,
    SSFDC_NAME_OCCUPIED = 4120,
    SSFDC_NO_FREE_SUBTYPES = 4121,
};

// How Report shows the message.
enum REPORTMODE {
    REPORT_MESSAGE_BOX = 0,  // system-modal box with the error icon
    REPORT_STDOUT = 1,       // printed with a line end on standard output
    REPORT_RETURN_ONLY = 2,  // only returned (so is any other value)
};

// The string-table text of a card error code; empty for a code outside 4096
// to 4121.
P32SSFDCAPP_EXPORT CString SSFDCErrorText(DWORD code);

class P32SSFDCAPP_EXPORT CSSFDCLibException {
public:
    explicit CSSFDCLibException(MIRSSFDCERRORCODE code = SSFDC_OK);
    // Code 4115 with the file error's own message.
    explicit CSSFDCLibException(CFileException* fileError);
    virtual ~CSSFDCLibException();
    CSSFDCLibException(const CSSFDCLibException&) = default;
    CSSFDCLibException& operator=(const CSSFDCLibException&) = default;

    void SetFrom(CFileException* fileError);
    // The code's text, loaded afresh.
    CString getName() const;
    CString Report(int mode) const;

    DWORD m_code;
    CString m_message;
};
