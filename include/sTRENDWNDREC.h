// The image record of a trend window (touch kind 8, 825 bytes) and of its
// curves (400 bytes each): the window's title, frames, plot area, X axis
// with its range variables, cursor and grid, and the address of its curve
// array; a curve names its trend buffer by id and carries its Y range,
// colour, style and Y-range variables.
#pragma once

#include <cstddef>

#include "sTOUCHREC.h"
#include "tagFIELDREC.h"

#define TRENDWNDREC_SIZE 825
#define TRENDCURVEREC_SIZE 400
#define TRENDWND_LOGFONT_SIZE 60

// Window flags (offset 363).
#define TRENDWND_X_IS_PLC 0x0001
#define TRENDWND_AXIS_MASK 0x0006
#define TRENDWND_AXIS_SHIFT 1
#define TRENDWND_AXIS_TIME 0
#define TRENDWND_AXIS_SAMPLES 1
#define TRENDWND_AXIS_PLC 2

// Curve flags (offset 4).
#define TRENDCURVE_Y_IS_PLC 0x0001
#define TRENDCURVE_DIRECTION_MASK 0x0006
#define TRENDCURVE_DIRECTION_SHIFT 1

#pragma pack(push, 1)
struct sTRENDCURVEREC {
    VADDR bufferName;                       // 0: copy of the buffer's name, heap
    WORD flags;                             // 4
    VADDR text6;                            // 6: heap, carried
    VADDR text10;                           // 10: heap, carried
    BYTE bytes14[2];                        // 14
    WORD bufferId;                          // 16
    BYTE colour;                            // 18
    BYTE style;                             // 19: bits 0-3 size, 4-7 drawing style
    LONG yGrid;                             // 20: meaningful in the first curve
    BYTE yGridColour;                       // 24
    BYTE byte25;                            // 25
    BYTE yGridMarks;                        // 26
    BYTE byte27;                            // 27
    LONG yMin;                              // 28: int32, or float for float buffers
    LONG yMax;                              // 32
    BYTE bytes36[2];                        // 36
    BYTE font38[TRENDWND_LOGFONT_SIZE];     // 38
    BYTE colour98;                          // 98
    BYTE bytes99[4];                        // 99
    BYTE font103[TRENDWND_LOGFONT_SIZE];    // 103
    BYTE colour163;                         // 163
    BYTE bytes164[2];                       // 164
    tagFIELDREC yMinRef;                    // 166
    tagFIELDREC yMaxRef;                    // 277
    VADDR yMinName;                         // 388: heap
    VADDR yMaxName;                         // 392
    VADDR yCurName;                         // 396
};

struct sTRENDWNDREC {
    sTOUCHREC touch;                        // 0: byte 0 = 8
    BYTE charWidth;                         // 289: of the display, when stored
    BYTE charHeight;                        // 290
    LONG long291;                           // 291
    BYTE byte295;                           // 295
    VADDR title;                            // 296: multi-language text, heap
    BYTE byte300;                           // 300
    BYTE titleAlign;                        // 301: 1 left, 2 centre, 3 right
    BYTE titleColour;                       // 302
    BYTE titleFont[TRENDWND_LOGFONT_SIZE];  // 303
    WORD flags;                             // 363
    BYTE frameWidth;                        // 365
    BYTE frameColour;                       // 366
    BYTE background;                        // 367
    BYTE byte368;                           // 368
    WORD word369;                           // 369
    BYTE bytes371[2];                       // 371
    BYTE secondFont[TRENDWND_LOGFONT_SIZE]; // 373
    BYTE colour433;                         // 433
    BYTE bytes434[3];                       // 434
    LONG plot[4];                           // 437: left, top, right, bottom in percent
    BYTE plotFrameWidth;                    // 453
    BYTE plotFrameColour;                   // 454
    BYTE plotBackground;                    // 455
    BYTE colour456;                         // 456
    BYTE thirdFont[TRENDWND_LOGFONT_SIZE];  // 457
    VADDR text517;                          // 517: heap, carried
    BYTE byte521;                           // 521
    VADDR text522;                          // 522: heap, carried
    BYTE byte526;                           // 526
    LONG long527;                           // 527
    LONG xRangeSamples;                     // 531
    tagFIELDREC xMin;                       // 535
    tagFIELDREC xMax;                       // 646
    VADDR xMinName;                         // 757: heap
    VADDR xMaxName;                         // 761
    WORD xStepSamples;                      // 765
    BYTE onPlc;                             // 767: a curve's buffer samples on the controller
    LONG long768;                           // 768
    BYTE bytes772[8];                       // 772
    BYTE xRangeTime[4];                     // 780: seconds, minutes, hours, days
    BYTE bytes784[4];                       // 784
    BYTE xStepTime[4];                      // 788
    BYTE bytes792[4];                       // 792
    VADDR pictureName;                      // 796: heap
    VADDR altPictureName;                   // 800: heap
    HGLOBAL picture;                        // 804: packed DIB
    BYTE xCursorColour;                     // 808
    VADDR xCursorName;                      // 809: heap
    LONG xGrid;                             // 813
    BYTE xGridColour;                       // 817
    BYTE byte818;                           // 818
    BYTE xGridMarks;                        // 819
    BYTE curveCount;                        // 820
    VADDR curves;                           // 821: curveCount x sTRENDCURVEREC
};

// The archive block of a trend window (819 bytes); fonts in the 50-byte
// form. Its fields carry the record's fields of the same name.
struct sTRENDWNDARCHIVE {
    LONG long291;                  // 0
    BYTE byte295;                  // 4
    BYTE byte300;                  // 5
    BYTE titleAlign;               // 6
    BYTE titleColour;              // 7
    BYTE titleFont[50];            // 8
    WORD flags;                    // 58
    BYTE frameWidth;               // 60
    BYTE frameColour;              // 61
    BYTE background;               // 62
    BYTE byte368;                  // 63
    WORD word369;                  // 64
    BYTE bytes371[2];              // 66
    BYTE secondFont[50];           // 68
    BYTE colour433;                // 118
    BYTE bytes434[3];              // 119
    WORD plot[4];                  // 122: the low words of the record's
    BYTE plotFrameWidth;           // 130
    BYTE plotFrameColour;          // 131
    BYTE plotBackground;           // 132
    BYTE colour456;                // 133
    BYTE thirdFont[50];            // 134
    BYTE byte521;                  // 184
    BYTE byte526;                  // 185
    LONG long527;                  // 186
    LONG xRangeSamples;            // 190
    tagFIELDREC xMin;              // 194
    tagFIELDREC xMax;              // 305
    WORD xStepSamples;             // 416
    LONG onPlc;                    // 418
    LONG revision;                 // 422: the touch record's
    LONG long768;                  // 426
    BYTE bytes772[8];              // 430
    BYTE xRangeTime[4];            // 438
    BYTE bytes784[4];              // 442
    BYTE xStepTime[4];             // 446
    BYTE bytes792[4];              // 450
    LONG xCursorColour;            // 454
    LONG xGrid;                    // 458
    LONG xGridColour;              // 462
    LONG byte818;                  // 466
    LONG xGridMarks;               // 470
    BYTE reserved474[345];         // 474
};
#pragma pack(pop)

static_assert(sizeof(sTRENDCURVEREC) == TRENDCURVEREC_SIZE);
static_assert(offsetof(sTRENDCURVEREC, bufferId) == 16);
static_assert(offsetof(sTRENDCURVEREC, yMin) == 28);
static_assert(offsetof(sTRENDCURVEREC, colour163) == 163);
static_assert(offsetof(sTRENDCURVEREC, yMinRef) == 166);
static_assert(offsetof(sTRENDCURVEREC, yMinName) == 388);
static_assert(sizeof(sTRENDWNDREC) == TRENDWNDREC_SIZE);
static_assert(offsetof(sTRENDWNDREC, title) == 296);
static_assert(offsetof(sTRENDWNDREC, flags) == 363);
static_assert(offsetof(sTRENDWNDREC, plot) == 437);
static_assert(offsetof(sTRENDWNDREC, text517) == 517);
static_assert(offsetof(sTRENDWNDREC, xMin) == 535);
static_assert(offsetof(sTRENDWNDREC, xMinName) == 757);
static_assert(offsetof(sTRENDWNDREC, xRangeTime) == 780);
static_assert(offsetof(sTRENDWNDREC, pictureName) == 796);
static_assert(offsetof(sTRENDWNDREC, xCursorName) == 809);
static_assert(offsetof(sTRENDWNDREC, curveCount) == 820);
static_assert(sizeof(sTRENDWNDARCHIVE) == 819);
static_assert(offsetof(sTRENDWNDARCHIVE, flags) == 58);
static_assert(offsetof(sTRENDWNDARCHIVE, plot) == 122);
static_assert(offsetof(sTRENDWNDARCHIVE, xMin) == 194);
static_assert(offsetof(sTRENDWNDARCHIVE, xStepSamples) == 416);
static_assert(offsetof(sTRENDWNDARCHIVE, frameWidth) == 60);
static_assert(offsetof(sTRENDWNDARCHIVE, bytes772) == 430);
static_assert(offsetof(sTRENDWNDARCHIVE, bytes792) == 450);
static_assert(offsetof(sTRENDWNDARCHIVE, xGridMarks) == 470);
