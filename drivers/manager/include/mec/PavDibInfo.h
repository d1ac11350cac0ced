// The record the image viewer puts on the clipboard beside its picture, under
// the format "PavDibInfo": which file the picture came from and how it was
// adjusted for the panel. Other programs of the suite read it.
#pragma once

#include "win32/types.h"

#define PAVDIBINFO_FORMAT_NAME "PavDibInfo"

// Bits of sPAVDIBINFO::filters.
#define PAVDIBINFO_SMOOTH 0x01
#define PAVDIBINFO_INVERT 0x02
#define PAVDIBINFO_BLUR 0x04
#define PAVDIBINFO_SHARPEN 0x08
#define PAVDIBINFO_FLIP 0x10
#define PAVDIBINFO_MIRROR 0x20

#pragma pack(push, 1)
struct sPAVDIBINFO {
    char path[260];  // full path of the loaded file, NUL-terminated
    char name[32];   // file name without folder and extension, at most 31 characters
    BYTE dither;     // dither index 0-7
    BYTE colorBits;  // image colour bits
    BYTE contrast;   // low 8 bits of the contrast
    BYTE brightness; // low 8 bits of the brightness
    DWORD filters;   // PAVDIBINFO_* bits
};
#pragma pack(pop)

static_assert(sizeof(sPAVDIBINFO) == 300);
