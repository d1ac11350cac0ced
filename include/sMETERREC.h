// The image record of a meter instrument (touch kind 9, 864 bytes): the
// common touch part, then the gauge's scale, ticks, arcs, labels, needle and
// captions, the value's controller reference or panel variable, two state
// pictures and the displayed range with its scaling.
#pragma once

#include <cstddef>

#include "sTOUCHREC.h"
#include "tagFIELDREC.h"

#define METERREC_SIZE 864
#define METER_ARCS 10
#define METER_CAPTIONS 3
#define METER_STATES 2
#define METER_LOGFONT_SIZE 60

// Value source (offset 833).
#define METER_SOURCE_REFERENCE 0
#define METER_SOURCE_VARIABLE 1

#pragma pack(push, 1)
struct sMETERREC {
    sTOUCHREC touch;                                    // 0: byte 0 = 9
    BYTE charWidth;                                     // 289: of the display, when stored
    BYTE charHeight;                                    // 290
    LONG long291;                                       // 291
    BYTE scaleLine;                                     // 295: non-zero, a thin arc runs along the scale
    LONG long296;                                       // 296: archived as its low byte
    BYTE gaugeSize;                                     // 300: percent
    BYTE gaugeX;                                        // 301
    BYTE gaugeY;                                        // 302
    LONG scaledMin;                                     // 303: int32 or float
    LONG scaledMax;                                     // 307
    SHORT startAngle;                                   // 311: degrees
    SHORT angleRange;                                   // 313
    LONG direction;                                     // 315
    BYTE lineWidth;                                     // 319: pen of the frame and the ticks
    BYTE majorTicks;                                    // 320
    LONG tickStyle;                                     // 321
    BYTE tickSize;                                      // 325
    BYTE rimColour;                                     // 326
    BYTE minorTicks;                                    // 327
    BYTE arcCount;                                      // 328: arcs in use
    LONG arcStarts[METER_ARCS];                         // 329
    LONG arcEnds[METER_ARCS];                           // 369
    BYTE arcColours[METER_ARCS];                        // 409
    BYTE labelCount;                                    // 419
    BYTE labelSize;                                     // 420
    BYTE labelDecimals;                                 // 421
    BYTE labelColour;                                   // 422
    BYTE labelFont[METER_LOGFONT_SIZE];                 // 423: LOGFONT
    LONG needleStyle;                                   // 483
    WORD needleThickness;                               // 487
    BYTE needleLength;                                  // 489
    BYTE needleTail;                                    // 490
    BYTE needleColour;                                  // 491
    BYTE needleCentreSize;                              // 492
    BYTE needleCentreColour;                            // 493
    BYTE captionCount;                                  // 494: 1 to 3
    BYTE captionX[METER_CAPTIONS];                      // 495
    BYTE captionY[METER_CAPTIONS];                      // 498
    BYTE captionFonts[METER_CAPTIONS][METER_LOGFONT_SIZE];  // 501
    BYTE captionColours[METER_CAPTIONS];                // 681
    VADDR captions[METER_CAPTIONS];                     // 684: multi-language texts, heap
    tagFIELDREC value;                                  // 696
    VADDR pictureNames[METER_STATES];                   // 807: heap
    VADDR altPictureNames[METER_STATES];                // 815: heap
    HGLOBAL pictures[METER_STATES];                     // 823: packed DIBs
    WORD statusIndex;                                   // 831: an uploaded record's status index, carried
    BYTE valueSource;                                   // 833
    VADDR variableName;                                 // 834: heap
    BYTE byte838;                                       // 838
    LONG origin;                                        // 839
    LONG displayMin;                                    // 843
    LONG displayMax;                                    // 847
    BYTE frameColour;                                   // 851
    LONG a1;                                            // 852: Y = A1 / A2 * X + B
    LONG a2;                                            // 856
    LONG b;                                             // 860
};

// The archive block of a meter (620 bytes); fonts in the 50-byte form.
struct sMETERARCHIVE {
    LONG long291;                  // 0
    BYTE long296;                  // 4: its low byte
    BYTE scaleLine;                // 5
    BYTE gaugeSize;                // 6
    BYTE gaugeX;                   // 7
    BYTE gaugeY;                   // 8
    LONG scaledMin;                // 9
    LONG scaledMax;                // 13
    SHORT startAngle;              // 17
    SHORT angleRange;              // 19
    BYTE direction;                // 21
    BYTE lineWidth;                // 22
    BYTE majorTicks;               // 23
    BYTE tickStyle;                // 24
    BYTE tickSize;                 // 25
    BYTE rimColour;                // 26
    BYTE minorTicks;               // 27
    BYTE arcCount;                 // 28
    LONG arcStarts[METER_ARCS];    // 29
    LONG arcEnds[METER_ARCS];      // 69
    BYTE arcColours[METER_ARCS];   // 109
    BYTE labelCount;               // 119
    BYTE labelSize;                // 120
    BYTE labelDecimals;            // 121
    BYTE labelColour;              // 122
    BYTE labelFont[50];            // 123
    BYTE needleStyle;              // 173
    WORD needleThickness;          // 174
    BYTE needleLength;             // 176
    BYTE needleTail;               // 177
    BYTE needleColour;             // 178
    BYTE needleCentreSize;         // 179
    BYTE needleCentreColour;       // 180
    WORD statusIndex;              // 181
    BYTE captionCount;             // 183
    BYTE captionX[METER_CAPTIONS]; // 184
    BYTE captionY[METER_CAPTIONS]; // 187
    BYTE captionColours[METER_CAPTIONS];  // 190
    BYTE captionFonts[METER_CAPTIONS][50];  // 193
    tagFIELDREC value;             // 343
    BYTE reserved454[111];         // 454
    BYTE valueSource;              // 565
    BYTE byte838;                  // 566
    BYTE origin;                   // 567
    LONG displayMin;               // 568
    LONG displayMax;               // 572
    BYTE frameColour;              // 576
    LONG a1;                       // 577
    LONG a2;                       // 581
    LONG b;                        // 585
    BYTE reserved589[31];          // 589
};
#pragma pack(pop)

static_assert(sizeof(sMETERREC) == METERREC_SIZE);
static_assert(offsetof(sMETERREC, scaleLine) == 295);
static_assert(offsetof(sMETERREC, scaledMin) == 303);
static_assert(offsetof(sMETERREC, lineWidth) == 319);
static_assert(offsetof(sMETERREC, arcColours) == 409);
static_assert(offsetof(sMETERREC, labelFont) == 423);
static_assert(offsetof(sMETERREC, needleThickness) == 487);
static_assert(offsetof(sMETERREC, captionFonts) == 501);
static_assert(offsetof(sMETERREC, captions) == 684);
static_assert(offsetof(sMETERREC, value) == 696);
static_assert(offsetof(sMETERREC, pictures) == 823);
static_assert(offsetof(sMETERREC, statusIndex) == 831);
static_assert(offsetof(sMETERREC, valueSource) == 833);
static_assert(offsetof(sMETERREC, origin) == 839);
static_assert(offsetof(sMETERREC, a1) == 852);
static_assert(sizeof(sMETERARCHIVE) == 620);
static_assert(offsetof(sMETERARCHIVE, labelFont) == 123);
static_assert(offsetof(sMETERARCHIVE, lineWidth) == 22);
static_assert(offsetof(sMETERARCHIVE, labelCount) == 119);
static_assert(offsetof(sMETERARCHIVE, needleLength) == 176);
static_assert(offsetof(sMETERARCHIVE, statusIndex) == 181);
static_assert(offsetof(sMETERARCHIVE, captionFonts) == 193);
static_assert(offsetof(sMETERARCHIVE, value) == 343);
static_assert(offsetof(sMETERARCHIVE, valueSource) == 565);
static_assert(offsetof(sMETERARCHIVE, a1) == 577);
