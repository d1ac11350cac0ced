#include "projecttext/PanelFontServices.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "projecttext/PanelFontBlock.h"
#include "projecttext/SystemFonts.h"
#include "win32/memory.h"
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

bool CPanelGlyphRenderer::RenderGlyph(HGLOBAL font, BYTE code, int height, int rowBytes, bool lightOnDark,
                                      std::vector<BYTE>& rows) {
    if (font == 0 || GlobalLock(font) == nullptr || height <= 0 || rowBytes <= 0) return false;
    GlobalUnlock(font);
    const PanelFontSetup setup = setupSource ? setupSource() : PanelFontSetup{};
    if (setup.faces.empty() || setup.width <= 0) return false;
    const Key key{setup.faces[0], setup.charSets.empty() ? BYTE{0} : setup.charSets[0], setup.width, height};
    if (!renderer_ || key != key_) {
        renderer_ = std::make_unique<pageview::CellRenderer>(std::get<0>(key), std::get<1>(key), setup.width, height,
                                                             false);
        key_ = key;
    }
    if (!renderer_->Ready()) return false;
    // The cell renderer draws light ink on dark; dark ink on light is its
    // negative, bits past the glyph's width included.
    const std::vector<BYTE> cell = renderer_->Draw(code);
    const int cellBytes = renderer_->CellBytes();
    rows.assign(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height), lightOnDark ? 0 : 0xFF);
    for (int row = 0; row < height; ++row)
        for (int b = 0; b < std::min(rowBytes, cellBytes); ++b) {
            const BYTE ink = cell[static_cast<std::size_t>(row * cellBytes + b)];
            rows[static_cast<std::size_t>(row * rowBytes + b)] = lightOnDark ? ink : static_cast<BYTE>(~ink);
        }
    return true;
}

bool CPanelFontServices::LoadPanelTrueTypeFonts(const std::string& face) {
    if (face.empty()) return false;
    std::string key = face;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (const auto known = trueTypeFaces_.find(key); known != trueTypeFaces_.end()) return known->second;
    const std::vector<std::string> files = TrueTypeFilesOfFamily(face);
    bool loaded = !files.empty();
    for (const std::string& file : files) loaded = AddFontResource(file.c_str()) != 0 && loaded;
    trueTypeFaces_.emplace(key, loaded);
    return loaded;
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
