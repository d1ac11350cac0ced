/*
 * Reads a module's version block in the constructor and takes from it one named string and the two
 * fixed version numbers as text. A file without version information ends the constructor early,
 * leaving the members as they were initialized.
 */
#include "win32/ModuleVersion.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "win32/resources.h"

namespace {

// Each half of a DWORD is one part: 0x00010002 and 0x00030004 give "1,2,3,4".
std::string versionText(DWORD mostSignificant, DWORD leastSignificant) {
    char text[48];
    std::snprintf(text, sizeof text, "%u,%u,%u,%u", unsigned(mostSignificant >> 16), unsigned(mostSignificant & 0xFFFF),
                  unsigned(leastSignificant >> 16), unsigned(leastSignificant & 0xFFFF));
    return text;
}

}  // namespace

CModuleVersion::CModuleVersion(const char* moduleFile, const char* languageKey, const char* valueName) {
    const DWORD size = GetFileVersionInfoSize(moduleFile, nullptr);
    if (size == 0) return;
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfo(moduleFile, 0, size, block.data())) return;
    LPVOID value = nullptr;
    UINT length = 0;
    // With both names null the string lookup is skipped and only the fixed numbers are read.
    if (languageKey != nullptr || valueName != nullptr) {
        const std::string path = std::string("\\StringFileInfo\\") + (languageKey ? languageKey : "") + "\\" +
                                 (valueName ? valueName : "");
        if (VerQueryValue(block.data(), path.c_str(), &value, &length) && value != nullptr)
            m_value = static_cast<const char*>(value);
    }
    if (VerQueryValue(block.data(), "\\", &value, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
        VS_FIXEDFILEINFO fixed;
        // Copied out because the byte block promises no alignment for the structure.
        std::memcpy(&fixed, value, sizeof fixed);
        m_fileVersion = versionText(fixed.dwFileVersionMS, fixed.dwFileVersionLS);
        m_productVersion = versionText(fixed.dwProductVersionMS, fixed.dwProductVersionLS);
    }
}
