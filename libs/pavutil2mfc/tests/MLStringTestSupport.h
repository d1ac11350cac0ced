// Building and reading multi-language strings in tests.
#pragma once

#include <string>
#include <vector>

#include "CLightMLStringBasic.h"

namespace mltest {

using Languages = std::vector<std::string>;

inline Languages languagesOf(const CLightMLStringBasic& string) {
    Languages languages;
    for (int i = 0; i < string.NumLanguages(); ++i) languages.push_back(string.GetLanguage(i).str());
    return languages;
}

// A string holding exactly these languages, whatever their size.
inline void fill(CLightMLStringBasic& string, const Languages& languages) {
    string.SetNumLangs(static_cast<int>(languages.size()));
    for (std::size_t i = 0; i < languages.size(); ++i) {
        string.PutLanguage(static_cast<int>(i), CString(std::string_view(languages[i])));
    }
}

inline std::string packedOf(const CLightMLStringBasic& string) { return string.GetNormalized().str(); }

inline CString bytes(const std::string& text) { return CString(std::string_view(text)); }

}  // namespace mltest

namespace mltest {

// Takes the languages through the separator form, which knows no size limit,
// so that tests can build strings that packing must cut.
inline void fillUnchecked(CLightMLStringBasic& string, const Languages& languages) {
    std::string separated;
    for (const std::string& language : languages) separated += language + '\xFF';
    string.SetDocumentNumLang(static_cast<int>(languages.size()), 0);
    string.PutNormalized(bytes(separated));
}

}  // namespace mltest
