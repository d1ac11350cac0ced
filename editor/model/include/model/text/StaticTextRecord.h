// The image records of static texts. A panel-font text keeps the text-box
// layout (515 bytes): the object head, the common touch part with the
// static-text meanings, and 54 line pointers, each naming a heap block with
// one line of the text in normalized multi-language form. A TrueType text
// (1095 bytes) adds its font, its two colours and one heap text per
// language. Every block a record names belongs to the record.
#pragma once

#include <cstddef>
#include <span>

#include "sTEXTBOXREC.h"
#include "win32/types.h"
#include "pavimomodel_export.h"

#define STATIC_TEXT_RECORD_SIZE 515
#define STATIC_TEXT_SHORT_RECORD_SIZE 188
#define STATIC_TEXT_BUFFER_SIZE 516
#define TTF_TEXT_RECORD_SIZE 1095
#define TTF_TEXT_LANGUAGES 128
#define STATIC_TEXT_KIND 10
#define TTF_TEXT_KIND 37
// Record word 295 of a TrueType text: bits cleared on storing, font table.
#define TTF_TEXT_FLAGS_CLEARED 0x0007
#define TTF_TEXT_FLAG_FONT_TABLE 0x0002
// Head byte 43: languages in which the text is empty (bit i: language i).
#define STATIC_TEXT_EMPTY_LANGUAGES_OFFSET 43

#pragma pack(push, 1)
struct sTTFTEXTREC {
    sTEXTBOXREC text;                      // 0: the panel-font record
    BYTE logFont[60];                      // 515: the TrueType font
    LONG textColour;                       // 575
    LONG backgroundColour;                 // 579
    VADDR languages[TTF_TEXT_LANGUAGES];   // 583: heap texts, 0 when empty
};
#pragma pack(pop)
static_assert(sizeof(sTEXTBOXREC) == STATIC_TEXT_RECORD_SIZE);
static_assert(sizeof(sTTFTEXTREC) == TTF_TEXT_RECORD_SIZE);
static_assert(offsetof(sTTFTEXTREC, text.word295) == 295);
static_assert(offsetof(sTTFTEXTREC, logFont) == 515);
static_assert(offsetof(sTTFTEXTREC, textColour) == 575);
static_assert(offsetof(sTTFTEXTREC, languages) == 583);

namespace model {

// Frees the line blocks of a static-text record and, in a record long
// enough to be a TrueType one, its 128 language texts; every pointer
// becomes 0. Shorter records hold nothing to free.
PAVIMOMODEL_EXPORT void ReleaseTextRecord(std::span<BYTE> record);

}  // namespace model
