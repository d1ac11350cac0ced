/*
 * Keeps one text per language and converts the set to and from a single packed string.
 * PutNormalized takes either a packed text, which goes to PutBSTR, or a separator-delimited one,
 * while GetBSTR and GetNormalized write the packed form only. PutLanguage and InsertLanguage
 * measure text bytes plus two bytes for each language against kLimit, and CanEditText does the
 * same sum without changing anything. documentLanguages_ steers how delimited and empty texts are
 * read, so it has to be set before they are put.
 */
#include "CLightMLStringBasic.h"

#include <algorithm>
#include <string_view>

#include "MultiByteText.h"
#include "PackedText.h"

using pavutil2mfc::kMaxPackedSize;

namespace {

constexpr char kSeparator = '\xFF';
constexpr long long kLimit = static_cast<long long>(kMaxPackedSize);
// The most languages a packed text can carry (each block takes at least its
// two-byte length word). Padding with empty languages never goes beyond it,
// so a wild index cannot make a string allocate without bound.
constexpr int kMaxLanguages = static_cast<int>(kMaxPackedSize / 2);

long long lengthOf(const CString& text) { return text.GetLength(); }

}  // namespace

CLightMLStringBasic::CLightMLStringBasic() : separator_(kSeparator) { languages_.emplace_back(); }

CLightMLStringBasic::CLightMLStringBasic(int n) : separator_(kSeparator) {
    appendEmptyLanguages(n > 0 ? n : documentLanguages_);
}

CLightMLStringBasic::CLightMLStringBasic(const CString& text, int count)
    : separator_(kSeparator), documentLanguages_(count) {
    // documentLanguages_ must already hold count here: with 0, a delimited text keeps only its
    // first language.
    PutNormalized(text);
}

CLightMLStringBasic::CLightMLStringBasic(const CLightMLStringBasic& other) : CObject(), separator_(kSeparator) {
    *this = other;
}

CLightMLStringBasic::~CLightMLStringBasic() = default;

CLightMLStringBasic& CLightMLStringBasic::operator=(const CLightMLStringBasic& other) {
    for (int i = 0; i < other.NumLanguages(); ++i) {
        // In the copy constructor languages_ starts empty, so each index equals the current count
        // and PutLanguage appends.
        if (!PutLanguage(i, other.languages_[static_cast<std::size_t>(i)])) break;
    }
    return *this;
}

char CLightMLStringBasic::GetMLSeparator() const { return separator_; }

int CLightMLStringBasic::NumLanguages() const { return static_cast<int>(languages_.size()); }

void CLightMLStringBasic::SetDocumentNumLang(int count, int multi) {
    documentLanguages_ = count;
    multiLanguage_ = multi;
}

CString CLightMLStringBasic::GetLanguage(int index) const {
    // The cast turns a negative index into a huge one, so one comparison rejects both ends.
    if (static_cast<unsigned>(index) >= languages_.size()) return CString();
    return languages_[static_cast<std::size_t>(index)];
}

int CLightMLStringBasic::totalLength() const {
    long long total = 0;
    for (const CString& language : languages_) total += lengthOf(language);
    return static_cast<int>(std::min<long long>(total, 0x7FFFFFFF));
}

void CLightMLStringBasic::appendEmptyLanguages(int count) {
    // The inner maximum keeps the target from falling below the present size, so this never drops
    // a language.
    const int target = std::min(NumLanguages() + std::max(count, 0), std::max(kMaxLanguages, NumLanguages()));
    languages_.resize(static_cast<std::size_t>(target));
}

// The measure is always the whole packed size after the change, so that no
// text is accepted that packing would later cut.
BOOL CLightMLStringBasic::PutLanguage(int index, const CString& text) {
    const int count = NumLanguages();
    // An empty text always fits: the sum over every language is only taken
    // for one that is not.
    if (static_cast<unsigned>(index) < static_cast<unsigned>(count)) {
        const auto& current = languages_[static_cast<std::size_t>(index)];
        // Holding "abc" and "de", replacing "de" with "wxyz" measures 4 + 5 - 2 + 2 * 2 = 11
        // bytes.
        if (!text.IsEmpty() && lengthOf(text) + totalLength() - lengthOf(current) + 2LL * count > kLimit) return FALSE;
        languages_[static_cast<std::size_t>(index)] = text;
        return TRUE;
    }
    if (index >= kMaxLanguages) return FALSE;
    // With one language and index 3, two empty ones are added and the push below lands at 3. A
    // negative index skips the padding and simply appends. Padding comes first so that the size
    // check counts its length words.
    if (index > count) appendEmptyLanguages(index - count);
    if (!text.IsEmpty() && lengthOf(text) + totalLength() + 2LL * (NumLanguages() + 1) > kLimit) return FALSE;
    languages_.push_back(text);
    return TRUE;
}

BOOL CLightMLStringBasic::CanEditText(int index, const CString& text) const {
    const long long growth = lengthOf(text) - lengthOf(GetLanguage(index));
    if (growth <= 0) return TRUE;
    const int count = NumLanguages();
    long long languages = count;
    // A negative index means an append, and one past the end includes the padding PutLanguage
    // would add: with 2 languages, index 4 makes 5 languages and 10 bytes of length words.
    if (index < 0) languages = count + 1LL;
    else if (index >= count) languages = index + 1LL;
    return growth + totalLength() + 2 * languages > kLimit ? FALSE : TRUE;
}

BOOL CLightMLStringBasic::InsertLanguage(int position, int source) {
    if (position >= kMaxLanguages) return FALSE;
    // Position 4 in a list of 2 first adds two empty languages; count is read after that, so the
    // new one is appended as index 4.
    if (position > NumLanguages()) appendEmptyLanguages(position - NumLanguages());
    if (position < -1) return FALSE;
    const int count = NumLanguages();
    CString text = source >= 0 && source < count ? languages_[static_cast<std::size_t>(source)] : CString();
    if (!text.IsEmpty()) {
        // The new language's own length word counts too.
        const long long room = kLimit - (totalLength() + 2LL * (count + 1));
        if (lengthOf(text) > room) {
            // A source text that is too long is shortened here, where PutLanguage would refuse it.
            // A negative room is treated as 0 before the unsigned cast.
            const std::size_t kept = pavutil2mfc::characterSafePrefix(text.str(), static_cast<std::size_t>(std::max(room, 0LL)));
            text = text.Left(static_cast<int>(kept));
        }
    }
    if (position == -1 || position >= count) {
        languages_.push_back(text);
    } else {
        languages_.insert(languages_.begin() + position, text);
    }
    return TRUE;
}

BOOL CLightMLStringBasic::DeleteLanguage(int index) {
    const int count = NumLanguages();
    // The last language cannot be deleted this way, although SetNumLangs(0) can leave none.
    if (index < 0 || index >= count || count == 1) return FALSE;
    languages_.erase(languages_.begin() + index);
    return TRUE;
}

// The position of the language to remove follows from where the copy went
// in, so a move in either direction with either flag keeps every language.
BOOL CLightMLStringBasic::MoveLang(int from, int to, bool after) {
    const int count = NumLanguages();
    if (from < 0 || to < 0 || from >= count || to >= count) return FALSE;
    const CString moved = languages_[static_cast<std::size_t>(from)];
    const int insertAt = after ? to + 1 : to;
    languages_.insert(languages_.begin() + insertAt, moved);
    // A copy inserted at or before the original pushes it one place up. Moving 3 to before 1 in A
    // B C D gives A D B C D, so index 4 is erased and A D B C remains. Moving 0 to after 2 gives A
    // B C A D, and index 0 is still the one to erase.
    if (insertAt <= from) ++from;
    languages_.erase(languages_.begin() + from);
    return TRUE;
}

void CLightMLStringBasic::SetNumLangs(int n) {
    n = std::max(n, 0);
    if (n > NumLanguages()) {
        appendEmptyLanguages(n - NumLanguages());
    } else {
        // Shrinking drops languages from the end together with their texts.
        languages_.resize(static_cast<std::size_t>(n));
    }
}

BOOL CLightMLStringBasic::IsEmpty() const {
    // A string with no languages at all counts as empty too.
    return std::all_of(languages_.begin(), languages_.end(), [](const CString& l) { return l.IsEmpty(); }) ? TRUE
                                                                                                             : FALSE;
}

void CLightMLStringBasic::PutNormalized(const CString& text) {
    if (IsBSTRString(text)) {
        PutBSTR(text);
        return;
    }
    languages_.clear();
    putSeparatedText(text);
}

void CLightMLStringBasic::putSeparatedText(const CString& text) {
    std::string_view rest = text.str();
    std::size_t separator = pavutil2mfc::findCharacter(rest, kSeparator);
    if (separator == std::string_view::npos) {
        languages_.push_back(text);
        // A text without a separator is one language whatever count was set before, and the stored
        // count follows it.
        documentLanguages_ = 1;
        return;
    }
    if (documentLanguages_ == 0) {
        languages_.emplace_back(rest.substr(0, separator));
        documentLanguages_ = 1;
        return;
    }
    // Bytes after the last separator belong to no language.
    while (separator != std::string_view::npos) {
        // With "one", "two" and "rest" split by separators, the languages are "one" and "two";
        // "rest" has no separator after it and is dropped.
        languages_.emplace_back(rest.substr(0, separator));
        rest.remove_prefix(separator + 1);
        separator = pavutil2mfc::findCharacter(rest, kSeparator);
    }
}

CString CLightMLStringBasic::GetNormalized() const {
    CString packed;
    GetBSTR(packed);
    return packed;
}

BOOL CLightMLStringBasic::IsBSTRString(const CString& text) {
    return pavutil2mfc::isPackedText(text.str()) ? TRUE : FALSE;
}

void CLightMLStringBasic::PutBSTR(const CString& packed) {
    languages_.clear();
    if (packed.IsEmpty()) {
        // The list was just cleared, so it ends up with documentLanguages_ empty languages, or
        // none when that is 0.
        appendEmptyLanguages(documentLanguages_);
        return;
    }
    for (std::string_view language : pavutil2mfc::unpackLanguages(packed.str())) languages_.emplace_back(language);
}

void CLightMLStringBasic::GetBSTR(CString& out) const {
    std::vector<std::string_view> languages;
    languages.reserve(languages_.size());
    // The views borrow the bytes of languages_, which must stay unchanged until packing is done.
    for (const CString& language : languages_) languages.push_back(language.str());
    out = CString(std::string_view(pavutil2mfc::packLanguages(languages)));
}
