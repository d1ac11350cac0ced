// What the project languages ask of the editor around a structural edit:
// the document's modified mark, the command records pushed onto its command
// list, and the utility library's conversion between the single-language
// places of the image and the per-language tables.
#pragma once

#include <string>

#include "pavimoservices_export.h"
#include "sPROJECT.h"

namespace model {

class PAVIMOSERVICES_EXPORT LanguageHost {
public:
    virtual ~LanguageHost() = default;
    virtual void SetModified() {}
    virtual void PushInsertLanguage(int index, const std::string& name) {}
    virtual void PushDeleteLanguage(int index) {}
    virtual void PushMoveLanguage(int from, int to, const std::string& name) {}
    // The utility library's DefaultToMultiLang and MultiLangToDefault, bound
    // by name when first asked; false when the library cannot be loaded.
    virtual bool DefaultToMultiLang(sPROJECT& project);
    virtual bool MultiLangToDefault(sPROJECT& project);
};

// The host in use; a built-in one until the editor installs its own.
PAVIMOSERVICES_EXPORT LanguageHost& CurrentLanguageHost();
PAVIMOSERVICES_EXPORT void SetCurrentLanguageHost(LanguageHost* host);

// The editor's language globals: the language every text shows, and a
// second language index that follows the structural edits the same way.
struct LanguageGlobals {
    int current = 0;
    int second = 0;
};
PAVIMOSERVICES_EXPORT LanguageGlobals& CurrentLanguageGlobals();
// Indexes above a deleted language move down by one; those at or above an
// inserted one move up by one.
PAVIMOSERVICES_EXPORT void ShiftLanguageGlobalsDown(int deletedIndex);
PAVIMOSERVICES_EXPORT void ShiftLanguageGlobalsUp(int insertedIndex);

}  // namespace model
