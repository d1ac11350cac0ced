#include "HostServices.h"

#include <cstring>

#include "win32/module.h"

namespace mprj {
namespace {

constexpr WORD kGetAppFmalloc = 145;
constexpr WORD kPaletteSize = 191;
constexpr WORD kDefaultToMultiLang = 246;
constexpr WORD kMultiLangToDefault = 247;
constexpr WORD kLogFont32to16 = 255;
constexpr WORD kLogFont16to32 = 256;
constexpr std::size_t kFont16Size = 50;
constexpr std::size_t kFont32Size = 60;

using GETAPPFMALLOCPROC = APPFMALLOCPROC (*)();
using PROJECTPROC = BOOL (*)(sPROJECT*);
using PALETTESIZEPROC = DWORD (*)(LPCVOID);
using FONTPROC = const void* (*)(const void*);


FARPROC utilityExport(WORD ordinal) {
    const HMODULE utility = GetModuleHandle("P32PAVUTIL1.dll");
    return utility ? GetProcAddress(utility, MAKEINTRESOURCE(ordinal)) : nullptr;
}

bool convertFont(WORD ordinal, const BYTE* from, BYTE* to, std::size_t size) {
    auto call = reinterpret_cast<FONTPROC>(utilityExport(ordinal));
    const void* converted = call ? call(from) : nullptr;
    if (!converted) return false;
    std::memcpy(to, converted, size);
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

bool logFont16to32(const BYTE* font16, BYTE* font32) { return convertFont(kLogFont16to32, font16, font32, kFont32Size); }
bool logFont32to16(const BYTE* font32, BYTE* font16) { return convertFont(kLogFont32to16, font32, font16, kFont16Size); }

}  // namespace mprj
