// The machine's fonts as the editor sees them: the Windows version (it
// decides where the registry lists the installed fonts), a walk over one
// registry key's values, the installed-font and TrueType family maps the
// project manager keeps, and the family name a TrueType file stores.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "pavimotext_export.h"
#include "afx/CString.h"
#include "win32/registry.h"

namespace text {

// Copies the version's name (at most size - 1 characters) and stores its
// code (104 "Windows XP", ...); FALSE, "unknown Windows version" and 0 when
// the system reports no version.
PAVIMOTEXT_EXPORT BOOL GetWindowsVersionName(char* name, int size, int* code);

// One value of a registry key per call: a sub-key path opens the key and
// answers its first value, an empty path (or a null one with outputs) the
// next, a null path with null outputs closes it and answers 0. The result is
// the status of the value read; name and data (259 characters each at most)
// are copied only on success. One walk at a time.
PAVIMOTEXT_EXPORT LONG EnumRegistryValues(HKEY root, const char* subKey, char* name, char* data);

// File name → display name (cut before the space ahead of the first "(");
// file name → family name of every ".ttf" file. Keyed by the bare file name
// whatever the registry's data holds; an existing key keeps its first value.
// TRUE when the map holds an entry.
using FontNameMap = std::map<std::string, std::string>;
PAVIMOTEXT_EXPORT BOOL FillInstalledFontMap(FontNameMap& map);
PAVIMOTEXT_EXPORT BOOL FillTrueTypeFamilyMap(FontNameMap& map);

// The absolute paths of the installed ".ttf" files whose family (read from
// the file) is `family`, compared without regard to case.
PAVIMOTEXT_EXPORT std::vector<std::string> TrueTypeFilesOfFamily(const std::string& family);

// The family record (name id 1) of a version 1.0 TrueType file that holds an
// 8-bit text; "" for a file that cannot be read, is cut or holds only 16-bit
// texts.
PAVIMOTEXT_EXPORT CString ReadTrueTypeFamilyName(const char* path);

}  // namespace text
