// The graphics coder's exports, as hosts bind them by name after loading
// "P32XSG.dll". The library refuses to load until the application has handed
// its allocator to the utility library (SetAppFmalloc).
#pragma once

#include "sGFXPARAMS.h"

extern "C" {
// 1 when the graphics data were read back into the project's picture tables.
using GFXGETPROJECTPROC = DWORD (*)(sGFXPARAMS* params);
// Size of the file written (its handle in *dataHandle), 0 on failure.
using GFXSAVEPROJECTPROC = DWORD (*)(sGFXPARAMS* params);
using GFXSAVETTFBITMAPFILEPROC = DWORD (*)(sGFXPARAMS* params);
using GFXSAVEALARMICONSFILEPROC = DWORD (*)(sGFXPARAMS* params);
// The u32 at offset 1 of the data in *dataHandle.
using GFXSIZEOFPROJECTPROC = DWORD (*)(sGFXPARAMS* params);
}
