// The common part of every touch record (289 bytes): the page-object head,
// then the touch part the panel reads. Each touch kind continues after it
// with a region of its own, up to the kind's record size.
// The project reader holds these records in an older form of its own, whose
// field positions TouchRecordReaderForm.h names.
#pragma once

#include <cstddef>

#include "sOBHDR.h"
#include "win32/types.h"

#define TOUCHREC_COMMON_SIZE 289
#define TOUCHREC_LOGFONT_SIZE 60

// Touch revision word (offset 174).
#define TOUCHREC_REVISION_NEW 5
#define TOUCHREC_REVISION_LOADED 4

// Vertical alignment word (offset 268): text drawn in the panel's fixed font.
#define TOUCHREC_FIXED_FONT 0x4000

// Header flag bits (byte 3) the touch objects use.
#define TOUCHREC_FLAG_FONT_TABLE 0x02
#define TOUCHREC_FLAG_CODE_PAGES 0x20

// Text background mode (offset 274).
#define TOUCHREC_TEXT_TRANSPARENT 1
#define TOUCHREC_TEXT_OPAQUE 2

#define TOUCHREC_STATES 4

#pragma pack(push, 1)
struct sTOUCHREC {
    sOBHDR head;                          // 0: byte 0 touch kind, byte 1 style
    BYTE byte172;                         // 172: carried
    BYTE style;                           // 173: mirror of head byte 1
    WORD revision;                        // 174
    LONG column;                          // 176: from 1
    LONG row;                             // 180: from 1
    LONG width;                           // 184: cells
    LONG height;                          // 188: cells
    WORD colourB;                         // 192: mirror of head byte 37
    WORD buttonColour2;                   // 194: mirror of head byte 41
    WORD buttonColour1;                   // 196: mirror of head byte 40
    WORD colourA;                         // 198: mirror of head byte 36
    BYTE logFont[TOUCHREC_LOGFONT_SIZE];  // 200: LOGFONT
    VADDR text;                           // 260: normalized multi-language text, heap
    WORD foreground;                      // 264: mirror of head byte 38
    WORD background;                      // 266: mirror of head byte 39
    WORD verticalAlign;                   // 268: bit 14 fixed font
    WORD horizontalAlign;                 // 270: mirror of head byte 31
    WORD word272;                         // 272: new records 6
    WORD textBackground;                  // 274
    BYTE attributes;                      // 276: mirror of head byte 33
    LONG sharedImages;                    // 277: written by the download preparation
    WORD stateImages[TOUCHREC_STATES];    // 281: picture numbers per state
};
#pragma pack(pop)

static_assert(sizeof(sTOUCHREC) == TOUCHREC_COMMON_SIZE);
static_assert(offsetof(sTOUCHREC, byte172) == 172);
static_assert(offsetof(sTOUCHREC, revision) == 174);
static_assert(offsetof(sTOUCHREC, column) == 176);
static_assert(offsetof(sTOUCHREC, colourB) == 192);
static_assert(offsetof(sTOUCHREC, logFont) == 200);
static_assert(offsetof(sTOUCHREC, text) == 260);
static_assert(offsetof(sTOUCHREC, foreground) == 264);
static_assert(offsetof(sTOUCHREC, verticalAlign) == 268);
static_assert(offsetof(sTOUCHREC, textBackground) == 274);
static_assert(offsetof(sTOUCHREC, attributes) == 276);
static_assert(offsetof(sTOUCHREC, sharedImages) == 277);
static_assert(offsetof(sTOUCHREC, stateImages) == 281);
