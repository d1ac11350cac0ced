// Touch record of a text box (kind 10, 515 bytes): the panel-image form of
// a multi-line static text, one text per line.
#pragma once

#include <cstddef>

#include "sTOUCHREC.h"

#define TEXTBOX_LINES 54

#pragma pack(push, 1)
struct sTEXTBOXREC {
    sTOUCHREC touch;             // 0
    WORD word289;                // 289: carried
    LONG long291;                // 291
    WORD word295;                // 295
    WORD word297;                // 297
    VADDR lines[TEXTBOX_LINES];  // 299: normalized multi-language texts, heap
};
#pragma pack(pop)

static_assert(sizeof(sTEXTBOXREC) == 515);
static_assert(offsetof(sTEXTBOXREC, lines) == 299);
