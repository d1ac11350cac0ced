/*
 * Forwards allocator, palette, font and multi-language requests to exports of a utility library
 * that the process has already loaded. Each wrapper looks its export up again on every call, and a
 * missing module or export becomes a null, false or zero result instead of an error.
 */
#include "HostServices.h"

#include <cstring>

#include "FontRecords.h"
#include "win32/module.h"

namespace mprj {
namespace {

// Each ordinal must stay paired with the function type it is cast to below, since the cast checks
// no signature.
constexpr WORD kGetAppFmalloc = 145;
constexpr WORD kPaletteSize = 191;
constexpr WORD kDefaultToMultiLang = 246;
constexpr WORD kMultiLangToDefault = 247;
constexpr WORD kLogFont32to16 = 255;
constexpr WORD kLogFont16to32 = 256;

using GETAPPFMALLOCPROC = APPFMALLOCPROC (*)();
using PROJECTPROC = BOOL (*)(sPROJECT*);
using PALETTESIZEPROC = DWORD (*)(LPCVOID);
using FONT16TO32PROC = sLOGFONT32* (*)(const sLOGFONT16*);
using FONT32TO16PROC = sLOGFONT16* (*)(const sLOGFONT32*);

FARPROC utilityExport(WORD ordinal) {
    // GetModuleHandle adds no reference to the module, so the handle is used at once and not kept.
    const HMODULE utility = GetModuleHandle("P32PAVUTIL1.dll");
    return utility ? GetProcAddress(utility, MAKEINTRESOURCE(ordinal)) : nullptr;
}

// Converts a font through the utility library's export of that direction.
template <typename Proc, typename From, typename To>
bool convertFont(WORD ordinal, const BYTE* from, BYTE* to) {
    auto call = reinterpret_cast<Proc>(utilityExport(ordinal));
    if (!call) return false;
    From source;
    // The copy gives the export a properly aligned struct, because the source bytes may start at
    // any offset.
    std::memcpy(&source, from, sizeof source);
    const To* converted = call(&source);
    if (!converted) return false;
    // The result is copied out at once, and the returned pointer is neither kept nor freed here.
    // The target needs room for a whole To.
    std::memcpy(to, converted, sizeof(To));
    return true;
}

bool callProjectExport(WORD ordinal, sPROJECT* project) {
    auto call = reinterpret_cast<PROJECTPROC>(utilityExport(ordinal));
    return call && call(project) != FALSE;
}

}  // namespace

APPFMALLOCPROC applicationAllocator() {
    auto get = reinterpret_cast<GETAPPFMALLOCPROC>(utilityExport(kGetAppFmalloc));
    return get ? get() : nullptr;
}

bool defaultToMultiLang(sPROJECT* project) { return callProjectExport(kDefaultToMultiLang, project); }
bool multiLangToDefault(sPROJECT* project) { return callProjectExport(kMultiLangToDefault, project); }

DWORD paletteSize(const void* header) {
    auto call = reinterpret_cast<PALETTESIZEPROC>(utilityExport(kPaletteSize));
    return call ? call(header) : 0;
}

bool logFont16to32(const BYTE* font16, BYTE* font32) {
    return convertFont<FONT16TO32PROC, sLOGFONT16, sLOGFONT32>(kLogFont16to32, font16, font32);
}
bool logFont32to16(const BYTE* font32, BYTE* font16) {
    return convertFont<FONT32TO16PROC, sLOGFONT32, sLOGFONT16>(kLogFont32to16, font32, font16);
}

}  // namespace mprj
