// What the codec uses of the utility library P32PAVUTIL1: the application's
// allocator and the multi-language defaults. The library is the host's: the
// codec finds it among the loaded modules and binds it by ordinal, so loading
// the codec never loads the window layer that the utility library links.
#pragma once

#include <cstddef>

#include "win32/memory.h"
#include "win32/types.h"

struct sPROJECT;

namespace mprj {

// The allocator the host registered with the utility library; null when the
// library is not loaded or none is registered.
APPFMALLOCPROC applicationAllocator();

// Language 0's entry lists built from the pages (and back); false when the
// library is missing or a list cannot be built.
bool defaultToMultiLang(sPROJECT* project);
bool multiLangToDefault(sPROJECT* project);

}  // namespace mprj

namespace mprj {
// Bytes of the colour table behind a packed bitmap's header (the utility
// library's PaletteSize); 0 when the library is missing.
DWORD paletteSize(const void* header);
}  // namespace mprj

namespace mprj {
// A font between the 50-byte form of the body and the 60-byte form of a
// record (the utility library's conversions); false when the library is
// missing.
bool logFont16to32(const BYTE* font16, BYTE* font32);
bool logFont32to16(const BYTE* font32, BYTE* font16);
}  // namespace mprj
