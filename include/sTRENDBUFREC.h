// The image record of a trend buffer (touch kind 7, 1031 bytes): the common
// touch part, then the buffer's name, id, sampling and clear settings,
// scaling and its controller references and panel variable names. Global
// buffers lie in the folder's trend-buffer table, page buffers among the
// page's touch records.
#pragma once

#include <cstddef>

#include "sTOUCHREC.h"
#include "tagFIELDREC.h"

#define TRENDBUFREC_SIZE 1031

// Flags (offset 297).
#define TRENDBUF_MODE_MASK 0x0003
#define TRENDBUF_MODE_EVENT 0x0001
#define TRENDBUF_MODE_ON_PLC 0x0002
#define TRENDBUF_STOP_GATED 0x0004
#define TRENDBUF_START_AT_TIME 0x0008
#define TRENDBUF_CLEAR_MASK 0x0030
#define TRENDBUF_CLEAR_ON_VARIABLE 0x0030
#define TRENDBUF_STOP_WHEN_FULL 0x0040
#define TRENDBUF_STOP_IS_PLC 0x0100
#define TRENDBUF_CLEAR_IS_PLC 0x0200
#define TRENDBUF_SAMPLED_IS_PLC 0x0800
#define TRENDBUF_EVENT_IS_PLC 0x1000
#define TRENDBUF_DEFAULT_FLAGS 0x3F00

// Image index (offset 1005): a buffer of the global table.
#define TRENDBUF_GLOBAL_INDEX 0x8000

#pragma pack(push, 1)
struct sTRENDBUFREC {
    sTOUCHREC touch;        // 0: byte 0 = 7; the text at 260 gets the name when stored
    VADDR name;             // 289: heap text
    LONG id;                // 293: unique in the project
    WORD flags;             // 297
    WORD period;            // 299: cyclic sampling period, seconds
    LONG samples;           // 301: buffer size in samples
    WORD word305;           // 305: carried
    LONG a1;                // 307: Y = A1 / A2 * X + B
    LONG a2;                // 311
    LONG b;                 // 315
    tagFIELDREC sampled;    // 319
    tagFIELDREC second;     // 430: carried and converted, never edited
    tagFIELDREC clear;      // 541
    tagFIELDREC stop;       // 652
    VADDR text763;          // 763: heap text, carried
    VADDR clearName;        // 767: internal variable, heap text
    VADDR stopName;         // 771
    tagFIELDREC event;      // 775
    tagFIELDREC sixth;      // 886: validated and converted only
    BYTE byte997;           // 997: carried
    BYTE startSeconds;      // 998
    BYTE startMinutes;      // 999
    BYTE startHours;        // 1000
    BYTE bytes1001[4];      // 1001: carried
    WORD imageIndex;        // 1005: 1-based position in its table; bit 15 global
    LONG long1007;          // 1007: cleared when sampling on the controller
    LONG page;              // 1011: 0 global, else the page number
    LONG long1015;          // 1015: not archived
    VADDR sampledName;      // 1019: internal variable, heap text
    VADDR eventName;        // 1023
    LONG long1027;          // 1027: not archived
};

// The archive block of a buffer (1098 bytes).
struct sTRENDBUFARCHIVE {
    LONG id;                // 0
    WORD flags;             // 4
    WORD period;            // 6
    WORD recordSize;        // 8: 1031, ignored on reading
    WORD word305;           // 10
    LONG a1;                // 12
    LONG a2;                // 16
    LONG b;                 // 20
    tagFIELDREC sampled;    // 24
    tagFIELDREC second;     // 135
    tagFIELDREC clear;      // 246
    tagFIELDREC stop;       // 357
    tagFIELDREC event;      // 468
    BYTE reserved579[111];  // 579
    BYTE byte997;           // 690
    BYTE bytes998[7];       // 691: start time, then the carried bytes
    LONG long1007;          // 698
    LONG page;              // 702
    LONG revision;          // 706: the common part's revision word
    BYTE reserved710[388];  // 710
};

// The global trend-buffer table of the touch folder (10 bytes).
struct sTRENDBUFTABLE {
    WORD reserved0;         // 0
    WORD reserved2;         // 2
    WORD count;             // 4
    VADDR records;          // 6: count addresses of sTRENDBUFREC
};
#pragma pack(pop)

static_assert(sizeof(sTRENDBUFREC) == TRENDBUFREC_SIZE);
static_assert(offsetof(sTRENDBUFREC, flags) == 297);
static_assert(offsetof(sTRENDBUFREC, a1) == 307);
static_assert(offsetof(sTRENDBUFREC, sampled) == 319);
static_assert(offsetof(sTRENDBUFREC, clear) == 541);
static_assert(offsetof(sTRENDBUFREC, stop) == 652);
static_assert(offsetof(sTRENDBUFREC, text763) == 763);
static_assert(offsetof(sTRENDBUFREC, event) == 775);
static_assert(offsetof(sTRENDBUFREC, byte997) == 997);
static_assert(offsetof(sTRENDBUFREC, imageIndex) == 1005);
static_assert(offsetof(sTRENDBUFREC, page) == 1011);
static_assert(offsetof(sTRENDBUFREC, sampledName) == 1019);
static_assert(sizeof(sTRENDBUFARCHIVE) == 1098);
static_assert(offsetof(sTRENDBUFARCHIVE, sampled) == 24);
static_assert(offsetof(sTRENDBUFARCHIVE, reserved579) == 579);
static_assert(offsetof(sTRENDBUFARCHIVE, byte997) == 690);
static_assert(offsetof(sTRENDBUFARCHIVE, long1007) == 698);
static_assert(offsetof(sTRENDBUFARCHIVE, revision) == 706);
static_assert(sizeof(sTRENDBUFTABLE) == 10);
