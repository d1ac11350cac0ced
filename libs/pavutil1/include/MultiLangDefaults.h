// The default-language values of the project's multi-language block: copied
// out of the page records and the overlay records into two arrays of 20-byte
// entries, and back.
#pragma once

#include <string>
#include <vector>

#include "p32pavutil1_export.h"
#include "win32/types.h"

struct sPROJECT;

extern "C" {
// Allocates the arrays with the host allocator and fills them. 1 = done,
// 0 = an allocation failed (or no host allocator was set). Only as many
// entries as the first array holds are written.
P32PAVUTIL1_EXPORT BOOL DefaultToMultiLang(sPROJECT* project);
// Copies the arrays back. 1 = done, 0 = an array that is needed is missing.
P32PAVUTIL1_EXPORT BOOL MultiLangToDefault(sPROJECT* project);
}

namespace pavutil1 {

// The lines of the language list: each project language's name shown in the
// display language ("" for a language without a name). A name index that no
// longer names a text is cleared in the language record.
P32PAVUTIL1_EXPORT std::vector<std::string> languageListLines(sPROJECT* project, int displayLanguage);

}  // namespace pavutil1
