// The context of the field-address page that a controller plug-in attaches
// to the host's field dialog. The host zeroes and fills it; the plug-in keeps
// only a pointer to it.
#pragma once

#include <cstddef>

#include "uPLCSETUP.h"
#include "win32/types.h"

#pragma pack(push, 1)
struct _tagDEFIELD {
    WORD version;              // 0: 188
    BYTE carried2[2];          // 2
    VADDR field;               // 4: tagFIELDREC being edited
    VADDR project;             // 8: sPROJECT
    VADDR editCallback;        // 12: host callback for messages and graphics
    VADDR roomValues;          // 16
    DWORD newField;            // 20: 1 while a new field is defined
    DWORD reportWord;          // 24: string id of the chosen area name
    BYTE carried28[8];         // 28
    DWORD kindFlags;           // 36: field-kind flags (usage mask requests)
    WORD savedMessageCount;    // 40
    WORD savedGraphicCount;    // 42
    BYTE carried44[4];         // 44
    HGLOBAL messageCopy;       // 48
    HGLOBAL graphicCopy;       // 52
    BYTE carried56[4];         // 56
    DWORD callbackResult;      // 60
    VADDR plcSetup;            // 64: the project's controller setup
    uPLCSETUP nodeSetup;       // 68: setup of the field's own node (model at 69)
    WORD pageNumber;           // 132
    BYTE carried134[2];        // 134
    DWORD editorModule;        // 136
    VADDR tagTable;            // 140
    BYTE carried144[4];        // 144
    VADDR commandText;         // 148: 260-byte buffer or 0
    BYTE carried152[16];       // 152
    DWORD indexedResult;       // 168
    VADDR indexedCallback;     // 172
    BYTE carried176[4];        // 176
    DWORD roomDivisor;         // 180
    DWORD roomCount;           // 184
};
#pragma pack(pop)

static_assert(sizeof(_tagDEFIELD) == 188);
static_assert(offsetof(_tagDEFIELD, kindFlags) == 36);
static_assert(offsetof(_tagDEFIELD, messageCopy) == 48);
static_assert(offsetof(_tagDEFIELD, callbackResult) == 60);
static_assert(offsetof(_tagDEFIELD, nodeSetup) == 68);
static_assert(offsetof(_tagDEFIELD, pageNumber) == 132);
static_assert(offsetof(_tagDEFIELD, commandText) == 148);
static_assert(offsetof(_tagDEFIELD, indexedCallback) == 172);
static_assert(offsetof(_tagDEFIELD, roomCount) == 184);

inline constexpr WORD kDeFieldVersion = 188;
