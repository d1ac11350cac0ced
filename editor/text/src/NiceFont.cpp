#include "text/NiceFont.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "FileFind.h"
#include "model/ObDataChunk.h"
#include "model/ObDataChunkVector.h"
#include "model/PanelFile.h"
#include "model/services/PavimoDoc.h"
#include "pageview/PanelWindow.h"
#include "text/PanelFontBlock.h"
#include "win32/ini.h"
#include "win32ui/gdi.h"

namespace text {
namespace {

model::PavimoDocServices* openDocument() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    return document != nullptr && document->GetProject() != nullptr ? document : nullptr;
}

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The font file's full path, "" when the display type lists no file or it
// cannot be found.
std::string fontFilePath(const char* fontName) {
    const sPANELWINDOW& w = PanelWindow();
    const std::string section =
        std::string(w.display.sectionName, strnlen(w.display.sectionName, sizeof w.display.sectionName)) + " Fonts";
    char file[MAX_PATH] = "";
    GetPrivateProfileString(section.c_str(), fontName, "", file, MAX_PATH - 1, model::DisplaysFileName().c_str());
    if (file[0] == '\0' || !FindFile(file, MAX_PATH - 1, nullptr)) return {};
    return file;
}

struct SizeBits {
    int width = 0;
    int height = 0;
    int bits = 0;
};

int markSize(const LOGFONT*, const TEXTMETRIC* metrics, DWORD, LPARAM data) {
    auto* sizes = reinterpret_cast<SizeBits*>(data);
    for (int i = 0, scale = 1; i < 4; ++i, scale *= 2)
        if (metrics->tmHeight == scale * sizes->height && metrics->tmAveCharWidth == scale * sizes->width)
            sizes->bits |= 1 << i;
    return 1;
}

}  // namespace

BOOL IsNiceFontSupported() { return (PanelWindow().display.capabilities & kSmoothFontsCapability) != 0 ? TRUE : FALSE; }

BOOL IsEnhancedFontSupported() {
    return (PanelWindow().display.capabilities & kEnhancedFontsCapability) != 0 ? TRUE : FALSE;
}

BOOL IsEnhancedFontInUse() {
    model::PavimoDocServices* document = openDocument();
    if (!IsNiceFontSupported() || document == nullptr) return FALSE;
    CObDataChunkVector objects;
    document->CountObjectUses(objects);
    return std::any_of(objects.begin(), objects.end(),
                       [](CObDataChunk* object) { return object != nullptr && object->GetKindCode() == kEnhancedTextKind; })
               ? TRUE
               : FALSE;
}

BOOL IsEnhancedFont(const char* fontName) {
    if (openDocument() == nullptr) return TRUE;
    if (fontName == nullptr || *fontName == '\0') return FALSE;
    const sPANELWINDOW& w = PanelWindow();
    // The face is drawn from its own file for the test when the panel font
    // is another one.
    const std::string path = upper(fontFilePath(fontName));
    const bool temporary = !path.empty() && path != w.fontFile && AddFontResource(path.c_str()) > 0;
    SizeBits sizes;
    sizes.width = EnumeratedFontWidth() != 0 ? EnumeratedFontWidth() : w.display.charWidth;
    sizes.height = EnumeratedFontHeight() != 0 ? EnumeratedFontHeight() : w.display.charHeight;
    const std::string section = std::string(fontName) + " Font";
    LOGFONT family{};
    family.lfCharSet = static_cast<BYTE>(
        GetPrivateProfileInt(section.c_str(), "Character Set", 0, model::DisplaysFileName().c_str()));
    std::snprintf(family.lfFaceName, sizeof family.lfFaceName, "%s", fontName);
    EnumFontFamilies(nullptr, family.lfFaceName, markSize, reinterpret_cast<LPARAM>(&sizes));
    if (temporary) RemoveFontResource(path.c_str());
    return sizes.bits == 0x0F ? TRUE : FALSE;
}

}  // namespace text
