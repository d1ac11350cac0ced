// The multi-language label holder that the touch-object drawers are handed.
// A report draws labels from the project's own texts, so this holder stays
// empty: setting a text keeps nothing, every emptiness test answers true and
// the getters answer the library's placeholder words.
#pragma once

#include <vector>

#include "rpproject_export.h"
#include "afx/CObject.h"
#include "afx/CString.h"

namespace rpproject {

class RPPROJECT_EXPORT CLightMLString : public CObject {
public:
    CLightMLString() = default;
    ~CLightMLString() override = default;

    void SetString(const char*) {}
    bool IsEmpty() const { return true; }
    bool IsEmptyInAllLanguages() const { return true; }
    bool IsEmptyInCurrentLanguage() const { return true; }
    // "Empty" and "Language" from the library's string table.
    CString GetString() const;
    CString GetLanguage(int language) const;

private:
    std::vector<CString> languages_;
};

}  // namespace rpproject
