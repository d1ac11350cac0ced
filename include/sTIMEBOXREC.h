// Touch record of a time box (kind 11, 464 bytes): the panel's date and
// time in the parts and order chosen, optionally through an internal
// variable.
#pragma once

#include <cstddef>

#include "sTOUCHREC.h"
#include "tagFIELDREC.h"

// Items shown (offset 303).
#define TIMEBOX_SECONDS 0x01
#define TIMEBOX_MINUTES 0x02
#define TIMEBOX_HOURS 0x04
#define TIMEBOX_DAY 0x08
#define TIMEBOX_MONTH 0x10
#define TIMEBOX_YEAR 0x20
#define TIMEBOX_12_HOUR 0x40

// Placement (offset 299).
#define TIMEBOX_DATE_FIRST 0
#define TIMEBOX_TIME_FIRST 1
#define TIMEBOX_DATE_ABOVE 2
#define TIMEBOX_TIME_ABOVE 3

#define TIMEBOX_TEXTS 4

#pragma pack(push, 1)
struct sTIMEBOXREC {
    sTOUCHREC touch;              // 0: style byte holds the font size code
    WORD word289;                 // 289: carried
    LONG long291;                 // 291
    WORD word295;                 // 295
    WORD word297;                 // 297
    LONG placement;               // 299
    WORD items;                   // 303
    tagFIELDREC reference;        // 305: controller reference
    VADDR variableName;           // 416: internal variable, heap text
    LONG values[6];               // 420: archived as one byte each
    WORD word444;                 // 444
    WORD word446;                 // 446
    VADDR texts[TIMEBOX_TEXTS];   // 448: heap texts
};
#pragma pack(pop)

static_assert(sizeof(sTIMEBOXREC) == 464);
static_assert(offsetof(sTIMEBOXREC, placement) == 299);
static_assert(offsetof(sTIMEBOXREC, items) == 303);
static_assert(offsetof(sTIMEBOXREC, reference) == 305);
static_assert(offsetof(sTIMEBOXREC, variableName) == 416);
static_assert(offsetof(sTIMEBOXREC, values) == 420);
static_assert(offsetof(sTIMEBOXREC, word444) == 444);
static_assert(offsetof(sTIMEBOXREC, texts) == 448);
