// The panel printer's report folder of a project (the root's pointer at 834)
// and the records of its lists: triggers, reports, header and footer items
// and print records. Every block comes from the application allocator; every
// list is doubly linked, its owner holding the count and the first and last
// nodes, and a new node goes at the end. Pointers are 32-bit virtual
// addresses, laid out where the 32-bit editor had them: the editor's report
// texts, the report printout and both codecs read these offsets.
#pragma once

#include <cstddef>

#include "win32/types.h"

#define REPORT_ESCAPE_SEQUENCES 21

#pragma pack(push, 1)
// A printer control sequence: its bytes in a block of their own.
struct _sEscapeSequence {
    WORD length;
    WORD spare;
    VADDR bytes;
};

struct _sReportFolder {
    WORD reportCount;                                     // 0
    BYTE reserved2[20];                                   // 2: neither read nor set by the codecs
    WORD pageLength;                                      // 22: lines
    WORD pageWidth;                                       // 24: characters
    WORD parity;                                          // 26: 0 none, 1 odd, 2 even
    WORD dataBits;                                        // 28: 0 seven, 1 eight
    WORD stopBits;                                        // 30: 0 one, 1 two
    WORD portMode;                                        // 32: 0, 1 or 2
    WORD baudRateIndex;                                   // 34: 0 150 ... 6 9600, 7 19200, 8 38400
    WORD lineEnd;                                         // 36: 1 CR/LF, 0 CR
    WORD pageEnd;                                         // 38: 1 form feed, 0 line feeds
    _sEscapeSequence escapes[REPORT_ESCAPE_SEQUENCES];    // 40
    WORD folderValue;                                     // 208: carried unchanged
    WORD printerOptionCode;                               // 210: 3 bits
    WORD graphicCapabilities;                             // 212: 1 yes
    WORD ratioNumerator;                                  // 214: graphics to text, 4 bits
    WORD ratioDenominator;                                // 216: 4 bits
    WORD uploadOption;                                    // 218: set by an upload only
    BYTE settingsFlags;                                   // 220: the image's flag byte, as last written
    BYTE reserved221[3];                                  // 221
    VADDR printerName;                                    // 224: zero-ended text
    DWORD folderWord;                                     // 228: carried unchanged
    WORD triggerCount;                                    // 232
    WORD reserved234;                                     // 234
    VADDR firstTrigger;                                   // 236: _sTriggerRecord
    VADDR lastTrigger;                                    // 240
    VADDR firstReport;                                    // 244: _sReport
    VADDR lastReport;                                     // 248
};

// Trigger modes.
#define REPORT_TRIGGER_CYCLIC 0
#define REPORT_TRIGGER_DAILY 1

struct _sTriggerRecord {
    WORD report;       // 0: attached report, from 0
    WORD mode;         // 2: REPORT_TRIGGER_*
    WORD hour;         // 4
    WORD minute;       // 6
    WORD triggerByte;  // 8: carried unchanged
    WORD reserved10;   // 10
    VADDR previous;    // 12
    VADDR next;        // 16
};

// A report's header or footer: its height and its items (_sHFrecord).
struct _sHFList {
    WORD height;     // 0: lines
    WORD itemCount;  // 2
    VADDR first;     // 4
    VADDR last;      // 8
};

// Report flags.
#define REPORT_FORM_FEED_MASK 0x0003   // 1 after each page, 2 after the report
#define REPORT_LINE_END 0x0004         // CR/LF, as the folder's
#define REPORT_SPECIAL_FORMAT 0x0018   // 8 condensed, 16 enlarged
#define REPORT_NON_PRINTABLE 0x0060    // 32 to blanks, 64 to asterisks

struct _sReport {
    VADDR name;                   // 0: multi-language text
    WORD printRecordCount;        // 4
    WORD spare;                   // 6
    WORD flags;                   // 8: REPORT_*
    WORD lineOptions;             // 10: bit 0 wrap, bits 1-3 packing
    WORD attributeTranslations;   // 12: three 2-bit codes (0 skip, 1 bold, 2 italic, 3 underline)
    WORD reportValues[3];         // 14: values 1, 2 and 3
    WORD margins[4];              // 20: margins 1, 2, 3 and 4
    _sHFList header;              // 28
    _sHFList footer;              // 40
    VADDR firstRecord;            // 52: _sPrintRecord
    VADDR lastRecord;             // 56
    VADDR previous;               // 60
    VADDR next;                   // 64
};

// Header and footer item types.
enum : WORD {
    REPORT_ITEM_PRINTED_PAGE = 0,
    REPORT_ITEM_DATE_AMERICAN = 1,
    REPORT_ITEM_DATE_EUROPEAN = 2,
    REPORT_ITEM_TIME_12 = 3,
    REPORT_ITEM_TIME_24 = 4,
    REPORT_ITEM_LABEL = 5,        // text
    REPORT_ITEM_REPORT_NAME = 6,  // text
    REPORT_ITEM_LOGO = 7,
    REPORT_ITEM_FIRST_PANEL_PAGE = 8,
    REPORT_ITEM_LAST_PANEL_PAGE = 9,
    REPORT_ITEM_ALL_PANEL_PAGES = 10,
};

struct _sHFrecord {
    WORD row;          // 0
    WORD column;       // 2
    WORD type;         // 4: REPORT_ITEM_*
    WORD textLength;   // 6
    WORD itemByte;     // 8: carried unchanged
    WORD reserved10;   // 10
    VADDR text;        // 12: multi-language text of the two text types
    VADDR previous;    // 16
    VADDR next;        // 20
};

// Print record flags.
#define PRINT_RECORD_FITTED 0x01     // set by the page fitting
#define PRINT_RECORD_NEW_PAGE 0x02   // start on a new printout page
#define PRINT_RECORD_GRAPHICS 0x04   // else text

struct _sPrintRecord {
    WORD panelPage;                // 0: from 0
    BYTE flags;                    // 2: PRINT_RECORD_*
    BYTE reserved3;                // 3
    WORD blankLinesBefore;         // 4
    WORD blankLinesAfter;          // 6
    WORD firstRow;                 // 8
    WORD rowCount;                 // 10
    WORD effectiveBlankBefore;     // 12: set by the page fitting
    WORD effectiveBlankAfter;      // 14
    WORD recordValue;              // 16: carried unchanged
    WORD reserved18;               // 18
    VADDR previous;                // 20
    VADDR next;                    // 24
};
#pragma pack(pop)

static_assert(sizeof(_sEscapeSequence) == 8);
static_assert(sizeof(_sReportFolder) == 252);
static_assert(offsetof(_sReportFolder, pageLength) == 22);
static_assert(offsetof(_sReportFolder, baudRateIndex) == 34);
static_assert(offsetof(_sReportFolder, escapes) == 40);
static_assert(offsetof(_sReportFolder, graphicCapabilities) == 212);
static_assert(offsetof(_sReportFolder, printerName) == 224);
static_assert(offsetof(_sReportFolder, triggerCount) == 232);
static_assert(offsetof(_sReportFolder, firstTrigger) == 236);
static_assert(offsetof(_sReportFolder, firstReport) == 244);
static_assert(sizeof(_sTriggerRecord) == 20);
static_assert(offsetof(_sTriggerRecord, next) == 16);
static_assert(sizeof(_sHFList) == 12);
static_assert(sizeof(_sReport) == 68);
static_assert(offsetof(_sReport, header) == 28);
static_assert(offsetof(_sReport, footer) == 40);
static_assert(offsetof(_sReport, firstRecord) == 52);
static_assert(offsetof(_sReport, next) == 64);
static_assert(sizeof(_sHFrecord) == 24);
static_assert(offsetof(_sHFrecord, text) == 12);
static_assert(offsetof(_sHFrecord, next) == 20);
static_assert(sizeof(_sPrintRecord) == 28);
static_assert(offsetof(_sPrintRecord, recordValue) == 16);
static_assert(offsetof(_sPrintRecord, next) == 24);
