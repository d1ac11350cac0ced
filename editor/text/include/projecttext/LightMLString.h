// CLightMLString: a project text with one text per project language, tied to
// the languages of the open project: every string built in the editor knows
// how many languages the project has and which one is current. It is built
// around one read or write of a stored text and dropped after it.
#pragma once

#include <functional>

#include "pavimotext_export.h"
#include "CLightMLStringBasic.h"
#include "afx/CObject.h"

// The open project's language count (0 counts as 1) and current language.
struct ProjectLanguages {
    int count = 1;
    int current = 0;
};
// Where the strings ask for them; the editor installs the open document's
// language table. Without a source (no project) one language, the first.
using ProjectLanguageSource = std::function<ProjectLanguages()>;
PAVIMOTEXT_EXPORT void SetProjectLanguageSource(ProjectLanguageSource source);

class PAVIMOTEXT_EXPORT CLightMLString : public CLightMLStringBasic {
    DECLARE_DYNCREATE(CLightMLString)

public:
    CLightMLString();
    explicit CLightMLString(int count);
    CLightMLString(const CLightMLStringBasic& other);
    // The stored text decoded for `count` languages; the project's count
    // replaces it afterwards.
    CLightMLString(const CString& stored, int count);

    // Decodes a stored text (packed, 0xFF-separated, or empty: one empty
    // text per project language), taking the project's count afresh.
    void SetNormalized(const CString& stored);
    // The text of the project's current language (empty beyond the stored
    // languages).
    CString GetCurrentLanguage() const;

private:
    void SyncWithDocument();
};
