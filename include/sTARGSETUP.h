// The panel (target) setup record: printer, date and time formats, display,
// project memory, the first controller protocol with its setup, the reserved
// data areas that panel and controller exchange, the panel network and the
// feature switches. It is the first part of the project root record, is
// handed to the controller plug-ins and travels in the panel image, so its
// layout is a file and interface format.
#pragma once

#include <array>
#include <cstddef>

#include "win32/types.h"

#pragma pack(push, 1)

// One reserved-data-area address: the controller address part of a field.
struct sRDAADDRESS {
    BYTE bytes[32];
};
static_assert(sizeof(sRDAADDRESS) == 32);

struct sTARGSETUP {
    WORD appDescriptionText;     // 0: string-folder index of the description
    BYTE printerPort;            // 2: baud index, data bits, parity, stop bits
    BYTE printerOptions;         // 3: handshake, line end, page end
    BYTE printerPageWidth;       // 4
    BYTE printerPageLength;      // 5
    WORD carried6;               // 6: carried unchanged
    WORD carried8;               // 8: carried unchanged
    BYTE printerType;            // 10
    BYTE dateTimeFormat;         // 11: bits 0-3 time, 4-7 date
    BYTE displayType;            // 12: NCode of the display type
    BYTE projectMemory;          // 13: units of 32 KB
    BYTE originMark;             // 14: 2 when rebuilt from a panel image
    WORD protocolNumber;         // 15
    BYTE plcSetup[64];           // 17: uPLCSETUP of the first protocol
    BYTE protocolVersionMinor;   // 81
    BYTE protocolVersion;        // 82: nibbles swapped
    sRDAADDRESS keysArea;        // 83
    BYTE keysAreaSize;           // 115: keys / 8
    sRDAADDRESS panelArea;       // 116
    BYTE panelAreaTimeSize;      // 148: bytes of the panel's time, 0 or 8
    BYTE panelAreaStatusSize;    // 149: bytes of its status, 0 or 2
    BYTE panelAreaPageSize;      // 150: bytes of its current page, 0 or 2
    sRDAADDRESS controllerArea;  // 151
    BYTE controllerAreaCycle;    // 183: time code
    BYTE controllerAreaPageRequestSize; // 184: 0 or 2
    BYTE controllerAreaLeds;     // 185: LEDs / 8
    BYTE controllerAreaControlSize;     // 186: 0 or 2
    sRDAADDRESS alarmArea;       // 187
    BYTE alarmAreaCycle;         // 219
    BYTE alarmAreaLength;        // 220
    sRDAADDRESS panelInputArea;  // 221
    BYTE panelInputCycle;        // 253: units of 10 ms, 0 unused
    BYTE panelInputCarried[9];   // 254
    BYTE panelInputLength;       // 263
    sRDAADDRESS panelOutputArea; // 264
    BYTE panelOutputCycle;       // 296
    BYTE panelOutputCarried[9];  // 297
    BYTE panelOutputLength;      // 306
    sRDAADDRESS extraArea1;      // 307
    BYTE extraArea1Cycle;        // 339
    BYTE extraArea1Carried;      // 340
    sRDAADDRESS extraArea2;      // 341
    BYTE extraArea2Cycle;        // 373
    BYTE extraArea2Carried;      // 374
    BYTE driverModelDefaults[20];  // 375
    WORD keysAreaOff;            // 395: 0xFFFF when unused
    WORD panelAreaOff;           // 397
    WORD controllerAreaOff;      // 399
    WORD alarmAreaOff;           // 401
    BYTE keepRdaContinuous;      // 403
    BYTE memoryCardCode;         // 404
    BYTE features1;              // 405
    BYTE features2;              // 406
    BYTE keysAreaCycle;          // 407
    BYTE panelAreaCycle;         // 408
    WORD networkNode;            // 409
    BYTE networkKind;            // 411: 0 off, 1 RS-485, 2 UDP/IP
    WORD commErrorPage;          // 412
    BYTE panelBlockFlags;        // 414
    BYTE panelBlockParam1;       // 415
    BYTE panelBlockParam2;       // 416
    BYTE panelBlockParam3;       // 417
    BYTE commandMenuTimeout;     // 418
    BYTE fieldSelectTimeout;     // 419
    BYTE dataEntryTimeout;       // 420
    BYTE alarmPopupMode;         // 421
    BYTE alarmPopupDelay;        // 422
    WORD screenSaverSeconds;     // 423
    BYTE syncedColourCode;       // 425
    BYTE serialInterface;        // 426: bits 0-3 PLC port kind, 4-7 PC/printer port kind
};

#pragma pack(pop)

static_assert(sizeof(sTARGSETUP) == 427);
static_assert(offsetof(sTARGSETUP, plcSetup) == 17);
static_assert(offsetof(sTARGSETUP, keysArea) == 83);
static_assert(offsetof(sTARGSETUP, panelAreaTimeSize) == 148);
static_assert(offsetof(sTARGSETUP, controllerAreaControlSize) == 186);
static_assert(offsetof(sTARGSETUP, keysAreaCycle) == 407);
static_assert(offsetof(sTARGSETUP, panelInputArea) == 221);
static_assert(offsetof(sTARGSETUP, keysAreaOff) == 395);
static_assert(offsetof(sTARGSETUP, networkKind) == 411);
static_assert(offsetof(sTARGSETUP, alarmPopupMode) == 421);
static_assert(offsetof(sTARGSETUP, screenSaverSeconds) == 423);
static_assert(offsetof(sTARGSETUP, serialInterface) == 426);

// The six reserved data areas of the setup, in the order the passes over the
// project's controller addresses take them: keys, panel, controller, next
// area, panel input and panel output. The records lie unaligned.
inline std::array<sRDAADDRESS*, 6> ReservedAreaRecords(sTARGSETUP& setup) {
    return {&setup.keysArea,   &setup.panelArea,      &setup.controllerArea,
            &setup.alarmArea, &setup.panelInputArea, &setup.panelOutputArea};
}
