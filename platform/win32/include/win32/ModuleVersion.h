// CModuleVersion: a module's version block read into three texts, one string
// value and the file and product versions as "%u,%u,%u,%u" (the high and low
// halves of the two 32-bit version words, most significant word first). A
// module without a version block leaves all three empty.
#pragma once

#include <string>

#include "platform_win32_export.h"

class PLATFORM_WIN32_EXPORT CModuleVersion {
public:
    // `languageKey` ("040904b0") and `valueName` ("ProductName") name the
    // string value "\StringFileInfo\<key>\<name>"; it is looked up when either
    // is given.
    explicit CModuleVersion(const char* moduleFile, const char* languageKey = nullptr,
                            const char* valueName = nullptr);

    std::string m_value;
    std::string m_fileVersion;
    std::string m_productVersion;
};
