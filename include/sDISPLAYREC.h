// The 120-byte display record of a panel model: display geometry, firmware
// version, colours and capabilities. The editor keeps one current record
// that every reader of the current panel shares.
#pragma once

#include <cstddef>

#include "win32/types.h"

// Display flags (offset 102).
#define DISPLAY_FLAG_HIGHLIGHT 0x0001
#define DISPLAY_FLAG_BLINK 0x0002
#define DISPLAY_FLAG_REVERSE 0x0004
#define DISPLAY_FLAG_TOUCH 0x0008
#define DISPLAY_FLAG_SEMIGRAPHICS 0x0010
#define DISPLAY_FLAG_FOUR_COLOURS 0x0200
#define DISPLAY_FLAG_TOUCH_OBJECTS 0x1000
#define DISPLAY_FLAG_ENHANCED_ALARMS 0x2000
#define DISPLAY_FLAG_PORTRAIT 0x4000
#define DISPLAY_FLAG_TRUETYPE_TEXT 0x8000

// Capability flags (offset 116).
#define DISPLAY_CAP_ENHANCED_FONTS 0x0002
#define DISPLAY_CAP_TRENDS 0x0008
#define DISPLAY_CAP_METERS 0x0010
#define DISPLAY_CAP_TEXT_OBJECTS 0x0020
#define DISPLAY_CAP_FORTH 0x0040
#define DISPLAY_CAP_PIXEL_ZORDER 0x0080
#define DISPLAY_CAP_DOUBLE_PROTOCOL 0x0200
#define DISPLAY_CAP_OLD_FIRMWARE 0x0400
#define DISPLAY_CAP_GATEWAY 0x0800
#define DISPLAY_CAP_FROM_CURRENT 0x1000
#define DISPLAY_CAP_TCA11 0x2000
#define DISPLAY_CAP_VIDEO 0x4000
#define DISPLAY_CAP_256_COLOUR_OBJECTS 0x8000

#pragma pack(push, 1)
struct sDISPLAYREC {
    char sectionName[10];     // 0: "DTYPE%d", zero-terminated
    char modelName[80];       // 10: zero-terminated
    WORD displayType;         // 90: NCode
    WORD rows;                // 92
    WORD columns;             // 94
    WORD charWidth;           // 96
    WORD charHeight;          // 98
    WORD bargraphStart;       // 100
    WORD displayFlags;        // 102
    WORD touchColumns;        // 104
    WORD touchRows;           // 106
    WORD touchType;           // 108
    WORD mfgCode;             // 110
    BYTE firmwareMajor;       // 112
    BYTE firmwareMinor;       // 113
    WORD colourCode;          // 114: 1 monochrome, else the number of colours
    WORD capabilities;        // 116
    WORD hardwareFlags;       // 118
};
#pragma pack(pop)

static_assert(sizeof(sDISPLAYREC) == 120);
static_assert(offsetof(sDISPLAYREC, rows) == 92);
static_assert(offsetof(sDISPLAYREC, colourCode) == 114);
static_assert(offsetof(sDISPLAYREC, hardwareFlags) == 118);
