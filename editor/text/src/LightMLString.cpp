/*
 * Fits the multi-language string to the open project: a replaceable source function supplies the
 * language count and the current language, and each constructor passes the count on to the base
 * class.
 */
#include "projecttext/LightMLString.h"

#include <algorithm>
#include <utility>

IMPLEMENT_DYNCREATE(CLightMLString, CObject)

namespace {

ProjectLanguageSource& installedSource() {
    static ProjectLanguageSource source;
    return source;
}

ProjectLanguages currentLanguages() {
    ProjectLanguages languages = installedSource() ? installedSource()() : ProjectLanguages{};
    // Without a source, or with a count of 0, there is still one language.
    languages.count = std::max(1, languages.count);
    return languages;
}

}  // namespace

void SetProjectLanguageSource(ProjectLanguageSource source) { installedSource() = std::move(source); }

CLightMLString::CLightMLString() { SyncWithDocument(); }

CLightMLString::CLightMLString(int count) : CLightMLStringBasic(count) { SyncWithDocument(); }

CLightMLString::CLightMLString(const CLightMLStringBasic& other) : CLightMLStringBasic(other) { SyncWithDocument(); }

CLightMLString::CLightMLString(const CString& stored, int count) : CLightMLStringBasic(stored, count) {
    SyncWithDocument();
}

// Tells the base the project's count; it adds or removes no language.
void CLightMLString::SyncWithDocument() {
    const int count = currentLanguages().count;
    // Three languages pass 3 and 1; a single one passes 1 and 0.
    SetDocumentNumLang(count, count > 1 ? 1 : 0);
}

void CLightMLString::SetNormalized(const CString& stored) {
    // The base learns the count before it takes the text.
    SyncWithDocument();
    PutNormalized(stored);
}

CString CLightMLString::GetCurrentLanguage() const { return GetLanguage(currentLanguages().current); }
