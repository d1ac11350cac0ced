#include "text/PanelFontServices.h"

#include <cstdio>

#include "text/PanelFontBlock.h"
#include "win32ui/gdi.h"

namespace text {

BOOL SysFontCache::Replace(const char* path) {
    Release();
    if (path == nullptr || *path == '\0' || AddFontResource(path) == 0) return FALSE;
    path_ = path;
    return TRUE;
}

void SysFontCache::Release() {
    if (!path_.empty()) RemoveFontResource(path_.c_str());
    path_.clear();
}

SysFontCache& TheSysFontCache() {
    static SysFontCache cache;
    return cache;
}

void CPanelFontServices::ReplaceTemporaryFont(const std::string& path) { TheSysFontCache().Replace(path.c_str()); }

bool CPanelFontServices::EnumerateCellSize(HDC dc, const char* face, SIZE& cell) {
    LOGFONT font{};
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", face != nullptr ? face : "");
    EnumPanelFontSizes(dc, &font);
    cell = SIZE{EnumeratedFontWidth(), EnumeratedFontHeight()};
    return true;
}

void CPanelFontServices::RebuildPanelCharacters(bool fontBlock) { text::RebuildPanelCharacters(fontBlock); }

}  // namespace text
