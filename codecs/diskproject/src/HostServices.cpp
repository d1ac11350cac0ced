#include "HostServices.h"

#include "win32/module.h"

namespace mprj {
namespace {

constexpr WORD kGetAppFmalloc = 145;
constexpr WORD kPaletteSize = 191;
constexpr WORD kDefaultToMultiLang = 246;
constexpr WORD kMultiLangToDefault = 247;

using GETAPPFMALLOCPROC = APPFMALLOCPROC (*)();
using PROJECTPROC = BOOL (*)(sPROJECT*);
using PALETTESIZEPROC = DWORD (*)(LPCVOID);

FARPROC utilityExport(WORD ordinal) {
    const HMODULE utility = GetModuleHandle("P32PAVUTIL1.dll");
    return utility ? GetProcAddress(utility, MAKEINTRESOURCE(ordinal)) : nullptr;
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

}  // namespace mprj
