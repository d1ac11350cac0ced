// The report image: the panel printer's reports of a project as a tree of
// plain records hanging from sPROJECT +834. Every record and text buffer
// comes from the host heap (win32::heapAlloc), so the editor, the disk
// project codec and the panel image codec free what another one built.
// Lists are doubly linked; their owner keeps the count and the first and
// last records. Pointers are 32-bit virtual addresses.
//
// These are the editor's names for the bytes that _sReportFolder.h lays out
// for the codecs; the asserts below keep the two descriptions in step.
#pragma once

#include <cstddef>

#include "_sReportFolder.h"
#include "win32/types.h"

#define REPORT_SLOT_COUNT 21  // escape sequences of a printer definition

#pragma pack(push, 1)
// One escape sequence: `length` bytes at `bytes`, followed by a zero when the
// editor built it. A codec may leave `bytes` null for an empty sequence.
struct sESCSEQ {
    WORD length;
    WORD reserved;
    VADDR bytes;
};

struct sPRINTERDEF {
    SHORT autoLineFeed;                   // 0: 0 CR only, 1 CR and LF
    SHORT formFeedEject;                  // 2: 1 eject with form feed
    sESCSEQ escapes[REPORT_SLOT_COUNT];   // 4: slot order, see ReportSlots.h
    SHORT formFeedDelay;                  // 172
    SHORT graphicsPrinterCode;            // 174
    SHORT graphicsEnabled;                // 176
    SHORT ratioText;                      // 178: character width ratio, text part
    SHORT ratioGraphic;                   // 180: and graphic part
    SHORT reverseBitmap;                  // 182: reverse the font bitmap after rotation
    BYTE printerFlags;                    // 184: recomputed by the panel image codec
    BYTE reserved185[3];                  // 185
    VADDR name;                           // 188: zero-terminated, or null
    DWORD reserved192;                    // 192
};

struct sREPORTIMAGE {
    WORD reportCount;          // 0
    BYTE reserved2[20];        // 2
    WORD paperHeight;          // 22: lines
    WORD paperWidth;           // 24: characters
    WORD parity;               // 26: 0 none, 1 odd, 2 even
    WORD dataBits;             // 28: 0 seven, 1 eight
    WORD stopBits;             // 30: 0 one, 1 two
    WORD protocol;             // 32: 0 none, 1 Xon/Xoff, 2 RTS/CTS
    WORD baudRateIndex;        // 34: into 150 ... 57600
    sPRINTERDEF printer;       // 36
    WORD triggerCount;         // 232
    WORD reserved234;          // 234
    VADDR firstTrigger;        // 236: sTRIGGER
    VADDR lastTrigger;         // 240
    VADDR firstReport;         // 244: sREPORT
    VADDR lastReport;          // 248
};

struct sTRIGGER {
    WORD report;       // 0: from 0
    WORD type;         // 2: 0 cyclic, 1 every day, 2-8 every monday ... sunday
    WORD hours;        // 4
    WORD minutes;      // 6
    WORD reserved8;    // 8
    WORD reserved10;   // 10
    VADDR previous;    // 12
    VADDR next;        // 16
};

struct sHFLIST {
    WORD height;       // 0: lines
    WORD fieldCount;   // 2
    VADDR first;       // 4: sHFRECORD
    VADDR last;        // 8
};

// Ten words of report settings; words 0-5 carry data in their low byte.
struct sREPORTSETTINGS {
    WORD format;            // 0: bits 0-1 reserved, 2 printer-dependent, 3-4 special format, 5-6 non-printable
    WORD wrapPacking;       // 1: bit 0 wrap lines, bits 1-3 packing
    WORD attributeStyles;   // 2: 2 bits each: underline, reverse, blink
    WORD fieldKindStyles;   // 3: 2 bits each: numeric, message, ASCII
    WORD defaultFont;       // 4: 1 to 8
    WORD separator;         // 5: page separator character
    WORD topMargin;         // 6: lines
    WORD leftMargin;        // 7: characters
    WORD rightMargin;       // 8
    WORD bottomMargin;      // 9
};

struct sREPORT {
    VADDR name;                 // 0: zero-terminated normalised multi-language text
    WORD printRecordCount;      // 4
    WORD reserved6;             // 6: 0xFFFF
    sREPORTSETTINGS settings;   // 8
    sHFLIST header;             // 28
    sHFLIST footer;             // 40
    VADDR firstRecord;          // 52: sPRINTRECORD
    VADDR lastRecord;           // 56
    VADDR previous;             // 60
    VADDR next;                 // 64
};

struct sHFRECORD {
    WORD row;          // 0: from 1
    WORD column;       // 2: from 1, within paper width less the margins
    WORD type;         // 4: REPORT_ITEM_* of _sReportFolder.h
    WORD textLength;   // 6: bytes without the zero; 0 without text
    WORD alignment;    // 8: 0 left, 1 centre, 2 right, 3 custom
    WORD reserved10;   // 10
    VADDR text;        // 12: types 5 and 6 only
    VADDR previous;    // 16
    VADDR next;        // 20
};

// Print record flags.
#define PRINT_PAGE_BREAK 0x0002
#define PRINT_GRAPHIC_MODE 0x0004

struct sPRINTRECORD {
    WORD page;              // 0: from 0
    WORD flags;             // 2: PRINT_PAGE_BREAK, PRINT_GRAPHIC_MODE
    WORD spacingBefore;     // 4: lines
    WORD spacingAfter;      // 6
    WORD startRow;          // 8: from 1
    WORD rows;              // 10
    WORD reserved12;        // 12
    WORD reserved14;        // 14
    WORD font;              // 16: 0 to 7
    WORD reserved18;        // 18
    VADDR previous;         // 20
    VADDR next;             // 24
};
#pragma pack(pop)

static_assert(sizeof(sESCSEQ) == 8);
static_assert(sizeof(sPRINTERDEF) == 196);
static_assert(offsetof(sPRINTERDEF, formFeedDelay) == 172);
static_assert(offsetof(sPRINTERDEF, printerFlags) == 184);
static_assert(offsetof(sPRINTERDEF, name) == 188);
static_assert(sizeof(sREPORTIMAGE) == 252);
static_assert(offsetof(sREPORTIMAGE, printer) == 36);
static_assert(offsetof(sREPORTIMAGE, triggerCount) == 232);
static_assert(offsetof(sREPORTIMAGE, lastReport) == 248);
static_assert(sizeof(sTRIGGER) == 20);
static_assert(sizeof(sHFLIST) == 12);
static_assert(sizeof(sREPORTSETTINGS) == 20);
static_assert(sizeof(sREPORT) == 68);
static_assert(offsetof(sREPORT, header) == 28);
static_assert(offsetof(sREPORT, next) == 64);
static_assert(sizeof(sHFRECORD) == 24);
static_assert(offsetof(sHFRECORD, text) == 12);
static_assert(sizeof(sPRINTRECORD) == 28);
static_assert(offsetof(sPRINTRECORD, font) == 16);

// The codecs' description of the same bytes.
static_assert(sizeof(sREPORTIMAGE) == sizeof(_sReportFolder));
static_assert(offsetof(sREPORTIMAGE, paperHeight) == offsetof(_sReportFolder, pageLength));
static_assert(offsetof(sREPORTIMAGE, printer) + offsetof(sPRINTERDEF, escapes) == offsetof(_sReportFolder, escapes));
static_assert(offsetof(sREPORTIMAGE, printer) + offsetof(sPRINTERDEF, formFeedDelay) ==
              offsetof(_sReportFolder, folderValue));
static_assert(offsetof(sREPORTIMAGE, printer) + offsetof(sPRINTERDEF, printerFlags) ==
              offsetof(_sReportFolder, settingsFlags));
static_assert(offsetof(sREPORTIMAGE, printer) + offsetof(sPRINTERDEF, name) == offsetof(_sReportFolder, printerName));
static_assert(offsetof(sREPORTIMAGE, firstReport) == offsetof(_sReportFolder, firstReport));
static_assert(sizeof(sTRIGGER) == sizeof(_sTriggerRecord) && sizeof(sREPORT) == sizeof(_sReport));
static_assert(sizeof(sHFRECORD) == sizeof(_sHFrecord) && sizeof(sPRINTRECORD) == sizeof(_sPrintRecord));
static_assert(offsetof(sPRINTRECORD, font) == offsetof(_sPrintRecord, recordValue));
