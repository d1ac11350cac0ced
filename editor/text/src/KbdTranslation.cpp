/*
 * Maps a text in place through one of the panel's two keyboard tables, language by language when
 * it is a packed multi-language text.
 */
#include "projecttext/KbdTranslation.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "kernel/objects/PanelWindow.h"
#include "projecttext/LightMLString.h"

namespace {

void translate(char* text, std::size_t length, const std::array<BYTE, 256>& table) {
    for (std::size_t i = 0; i < length; ++i) {
        const BYTE mapped = table[static_cast<BYTE>(text[i])];
        // An entry of 0 leaves the byte as it was, so the mapping puts no terminator inside the
        // text.
        if (mapped != 0) text[i] = static_cast<char>(mapped);
    }
}

}  // namespace

int TranslateKbdText(int direction, char* text, int length, const sPANELWINDOW& display) {
    if (text == nullptr) return 1;
    const std::array<BYTE, 256>& table = direction == 0 ? display.keyboardForward : display.keyboardReverse;
    // A length of 0 or less means that the text is terminated.
    const std::size_t size = length > 0 ? static_cast<std::size_t>(length) : std::strlen(text);
    const CString whole(text, static_cast<int>(size));
    if (!CLightMLStringBasic::IsBSTRString(whole)) {
        translate(text, size, table);
        return 1;
    }
    CLightMLString languages;
    languages.PutBSTR(whole);
    for (int i = 0; i < languages.NumLanguages(); ++i) {
        // Each language is mapped on its own, which keeps the bytes that pack the languages
        // together out of the table.
        std::string one = languages.GetLanguage(i).GetString();
        translate(one.data(), one.size(), table);
        languages.PutLanguage(i, one.c_str());
    }
    CString packed;
    languages.GetBSTR(packed);
    // Byte for byte the packed text keeps its length: no table entry is 0.
    std::memcpy(text, packed.GetString(), std::min<std::size_t>(size, static_cast<std::size_t>(packed.GetLength())));
    return 1;
}
