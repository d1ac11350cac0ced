#include "ImageTexts.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Image.h"
#include "ImageOffsets.h"
#include "LightMLStringApi.h"
#include "ProjectFields.h"

namespace saveget {
namespace {

constexpr int kLanguageBuffer = 512;

std::string textAt(std::span<const BYTE> destination) {
    const auto* begin = reinterpret_cast<const char*>(destination.data());
    return std::string(begin, strnlen(begin, destination.size()));
}

void place(std::span<BYTE> destination, const std::vector<BYTE>& form) {
    if (form.size() > destination.size()) throw ImageOverflow{static_cast<DWORD>(form.size())};
    std::copy(form.begin(), form.end(), destination.begin());
}

std::vector<BYTE> singleForm(const std::string& text, DWORD cap) {
    const std::size_t kept = std::min<std::size_t>(text.size(), cap);
    std::vector<BYTE> form{static_cast<BYTE>(kept)};
    form.insert(form.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(kept));
    return form;
}

DWORD encode(const sPROJECT& project, std::span<BYTE> destination, BYTE& allEmpty, DWORD cap) {
    const std::string text = textAt(destination);
    const unsigned languages = LanguageCount(project);
    allEmpty = 1;
    if (languages <= 1 && (text.empty() || !LMLIsBSTRString(text.c_str()))) {
        if (!text.empty()) allEmpty = 0;
        const auto form = singleForm(text, cap);
        place(destination, form);
        return static_cast<DWORD>(form.size());
    }
    HLMLSTRING object = LMLStringConstruct();
    if (!object) return 0;
    LMLStringPut(object, text.c_str());
    std::vector<BYTE> form(2 * languages, 0);
    for (unsigned i = 0; i < languages; ++i) {
        char language[kLanguageBuffer] = {};
        LMLStringGetLanguage(object, static_cast<int>(i), language, kLanguageBuffer);
        const std::string part(language);
        if (!part.empty()) allEmpty = 0;
        writeField<WORD>(form.data(), 2 * i, static_cast<WORD>(form.size()));
        const auto single = singleForm(part, cap);
        form.insert(form.end(), single.begin(), single.end());
    }
    LMLStringDestruct(object);
    place(destination, form);
    return static_cast<DWORD>(form.size());
}

}  // namespace

DWORD EncodeImageText(const sPROJECT& project, std::span<BYTE> destination, BYTE& allEmpty) {
    return encode(project, destination, allEmpty, kLongTextCap);
}

DWORD EncodeImageTextShort(const sPROJECT& project, std::span<BYTE> destination, BYTE& allEmpty) {
    return encode(project, destination, allEmpty, kShortTextCap);
}

DWORD EncodeEmptyText(const sPROJECT& project, std::span<BYTE> destination) {
    const unsigned languages = LanguageCount(project);
    if (languages < 2) {
        place(destination, {0});
        return 1;
    }
    std::vector<BYTE> form(3 * languages, 0);
    for (unsigned i = 0; i < languages; ++i) writeField<WORD>(form.data(), 2 * i, static_cast<WORD>(2 * languages + i));
    place(destination, form);
    return static_cast<DWORD>(form.size());
}

void RelocateTextOffsets(const sPROJECT& project, BYTE* text, DWORD position) {
    const unsigned languages = LanguageCount(project);
    if (languages < 2) return;
    const WORD inPage = static_cast<WORD>(position % kImagePageSize);
    for (unsigned i = 0; i < languages; ++i)
        writeField<WORD>(text, 2 * i, static_cast<WORD>(readField<WORD>(text, 2 * i) + inPage));
}

void TranslateText(char* text, const BYTE* table, DWORD length) {
    if (!text || !table) return;
    if (length == 0) length = static_cast<DWORD>(std::strlen(text));
    if (LMLIsBSTRString(text)) {
        // Language by language, so the separators stay as they are.
        HLMLSTRING object = LMLStringConstruct();
        if (!object) return;
        LMLStringPut(object, text);
        for (int i = 0; i < LMLNumLanguages(object); ++i) {
            char language[kLanguageBuffer] = {};
            LMLStringGetLanguage(object, i, language, kLanguageBuffer);
            TranslateText(language, table, 0);
            LMLStringPutLanguage(object, i, language);
        }
        std::vector<char> packed(std::max<std::size_t>(length, std::strlen(text)) + 1);
        if (LMLStringGetSized(object, packed.data(), static_cast<int>(packed.size())))
            std::memcpy(text, packed.data(), std::strlen(packed.data()) + 1);
        LMLStringDestruct(object);
        return;
    }
    for (DWORD i = 0; i < length; ++i) {
        const BYTE replacement = table[static_cast<BYTE>(text[i])];
        if (replacement) text[i] = static_cast<char>(replacement);
    }
}

void TranslateBlock(BYTE* bytes, const BYTE* table, DWORD length) {
    if (!bytes || !table) return;
    for (DWORD i = 0; i < length; ++i) {
        if (bytes[i] == 0xFF) {
            ++i;  // an attribute pair: its second byte stays as well
            continue;
        }
        if (table[bytes[i]]) bytes[i] = table[bytes[i]];
    }
}

}  // namespace saveget
