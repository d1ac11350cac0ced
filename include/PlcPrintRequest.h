// The request with which the project printout asks a controller plug-in for
// one piece of the controller part (export PlcPrint). The host fills it; the
// plug-in draws lines or fills the host's text buffers. Pointers, the
// callback and the device context are 32-bit addresses; the callback and the
// device context name blocks that hold the function's address and the HDC.
#pragma once

#include <cstddef>

#include "win32/types.h"

#pragma pack(push, 1)
struct PlcPrintRequest {
    WORD size;             // 0: bytes of the request the host filled (60, 64 or 68)
    WORD section;          // 2: 0 header, 1 setup, 2 limits, 3 field row, 4 model name, 5 node line
    VADDR project;         // 4: sPROJECT
    VADDR newLine;         // 8: block holding int (*)(HDC, int* lineCounter); non-zero stops
    VADDR deviceContext;   // 12: block holding the HDC
    DWORD reserved16;      // 16
    VADDR lineCounter;     // 20: int
    VADDR lineHeight;      // 24: int, device units
    VADDR field;           // 28: tagFIELDREC
    VADDR typeText;        // 32: the field type column
    VADDR formatName;      // 36: short data format name, at least 10 bytes
    VADDR minimumText;     // 40
    VADDR maximumText;     // 44
    DWORD reserved48;      // 48
    VADDR attributeText;   // 52: the attribute column
    VADDR output;          // 56: the row, or a model name of at least 100 bytes
    VADDR nodeSetup;       // 60: uPLCSETUP of the field's or node's controller (from 64 bytes)
    VADDR runningNumber;   // 64: int, 0-based (from 68 bytes)
};
#pragma pack(pop)

static_assert(sizeof(PlcPrintRequest) == 68);
static_assert(offsetof(PlcPrintRequest, newLine) == 8);
static_assert(offsetof(PlcPrintRequest, lineCounter) == 20);
static_assert(offsetof(PlcPrintRequest, attributeText) == 52);
static_assert(offsetof(PlcPrintRequest, nodeSetup) == 60);

// The project's controller setup lies at +17 of sPROJECT.
inline constexpr std::size_t kProjectControllerSetup = 17;
