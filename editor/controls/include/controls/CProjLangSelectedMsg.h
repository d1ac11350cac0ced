// The notice that a project language was chosen (the text tool bar's
// language selector): sent to the owner as message 32872 with the notice as
// the second parameter. Its payload is five 32-bit values: two that name the
// document (the tool bar fills them; a page that forwards the notice sets
// them to 0), one always 0, the language index, one always 0.
#pragma once

#include <cstddef>
#include <cstdint>

#define WM_PROJ_LANG_SELECTED 32872

#pragma pack(push, 1)
struct CProjLangSelectedMsg {
    uint32_t m_dwDocument[2] = {0, 0};
    uint32_t m_dwReserved1 = 0;
    int32_t m_nLanguage = 0;
    uint32_t m_dwReserved2 = 0;

    CProjLangSelectedMsg() = default;
    explicit CProjLangSelectedMsg(int language, uint32_t documentLow = 0, uint32_t documentHigh = 0)
        : m_dwDocument{documentLow, documentHigh}, m_nLanguage(language) {}
};
#pragma pack(pop)
static_assert(sizeof(CProjLangSelectedMsg) == 20, "five 32-bit values");
static_assert(offsetof(CProjLangSelectedMsg, m_nLanguage) == 12, "the language is the fourth value");
