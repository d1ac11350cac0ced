// The editor environment record: the process-wide record the editor hands
// the panel image codec with every encoding and decoding. The codec's
// writers and readers take the current panel model's capabilities from the
// display record inside it (its flags word at record byte 162 is the display
// record's word at 102, record byte 176 its flags word at 116).
#pragma once

#include <cstddef>

#include "pavimoshell_export.h"
#include "sDISPLAYREC.h"
#include "win32/types.h"

#pragma pack(push, 1)
struct sEDITORENVIRONMENT {
    // The main window's handle in the 32-bit slot the codec knows; a
    // handle of this build does not fit it, so the slot stays 0 (the codec
    // never reads it).
    DWORD mainWindow = 0;
    LONG screenWidth = 0, screenHeight = 0;  // 4: the panel screen in pixels
    LONG spare[2] = {};                      // 12
    LONG verticalScrollBar = 0;              // 20
    LONG horizontalScrollBar = 0;            // 24
    LONG visible[4] = {};                    // 28: panel units
    LONG screenFrame[4] = {};                // 44
    sDISPLAYREC display{};                   // 60: the current panel display record
};
#pragma pack(pop)

static_assert(offsetof(sEDITORENVIRONMENT, display) == 60);
static_assert(offsetof(sEDITORENVIRONMENT, display) + offsetof(sDISPLAYREC, displayFlags) == 162);
static_assert(offsetof(sEDITORENVIRONMENT, display) + offsetof(sDISPLAYREC, capabilities) == 176);

// The process-wide record, brought up to date with the current panel (the
// panel window record and its display record) and returned as the codec
// takes it. A caller that keeps the pointer sees the next call's values.
PAVIMOSHELL_EXPORT const BYTE* CurrentEditorEnvironment();
