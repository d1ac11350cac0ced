// The state of the one encoding run of this process.
#pragma once

#include <vector>

#include "Image.h"
#include "P32SAVEGET.h"
#include "win32/types.h"

namespace saveget {

struct PassState {
    const SaveCallbacks* callbacks = nullptr;
    const BYTE* panelCapability = nullptr;
    const BYTE* panelInfo = nullptr;  // the project's panel information record, or null
    WORD panelVersion = 0;
    bool prefixForm = false;
    bool extendedMemory = false;
    BYTE downloadFlags = 0;
    BYTE optionFlagsA = 0;
    BYTE optionFlagsB = 0;
    DWORD recipeMemory = 0x8000;
    DWORD recipeBytes = 0;
    bool wrongData = false;
    bool noCharacterCell = false;  // a text, time or kind 12 box met a project without its cell size
    bool event8 = false;
    bool pageTextsKind1 = false;  // the page text table of kind 1 was written  // a list of key event 8 holds an action (clock events add it to their values)
    bool recipeOverflow = false;  // a recipe page's data reached 0xFFFF bytes
    DWORD panelSetupOffset = 0;  // where the panel setup block starts
    DWORD elementStart = 0;      // the start of the current element, after any page move
    DWORD messageTable = 0;      // where the message table lies, 0 when not written
    DWORD messageCount = 0;      // its entries taken from the project
    DWORD alarmElement = 0;      // where the alarm element lies, 0 when not written
    DWORD textTable = 0;         // where the text table lies, 0 when not written
    DWORD textRecords = 0;       // its records
    DWORD bindingEntries = 0;    // the entries of the binding table written
    int elementSlot = -1;        // a directory slot the writer chose instead of its step's
    // Per page index: the parameter sets its multi-page recipe group was
    // evened out to for this image (0: the page's own count). The project
    // itself keeps its counts.
    std::vector<WORD> evenedParameterSets;
    DWORD doubleProtocolValue = 0;      // the own node's value for the double-protocol block
    bool doubleProtocolValueSet = false;
};

PassState& CurrentPass();

}  // namespace saveget
