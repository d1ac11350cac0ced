// The registry's list of installed fonts, which Windows keeps for itself,
// is made here from fontconfig's list of the machine's TrueType files.
#include <fontconfig/fontconfig.h>

#include <string>

#include "win32/registry.h"
#include "win32/sysinfo.h"

namespace {

constexpr const char* kFontsKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

// Takes the first value of a property and copies it, because the pointer belongs to the pattern
// and dies with the font set. A missing property gives an empty string.
std::string stringOf(FcPattern* font, const char* object) {
    FcChar8* value = nullptr;
    return FcPatternGetString(font, object, 0, &value) == FcResultMatch && value != nullptr
               ? std::string(reinterpret_cast<const char*>(value))
               : std::string();
}

bool isTrueTypeFile(const std::string& file) {
    if (file.size() < 4) return false;
    std::string extension = file.substr(file.size() - 4);
    // Only ASCII letters are lowered, independent of the locale, so "A.TTF" passes as well.
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == ".ttf";
}

// "Bold", "Italic", ...: the style when it names more than the regular face.
std::string valueName(const std::string& family, const std::string& style) {
    // Family "Serif" with style "Bold" gives "Serif Bold (TrueType)"; with "Book" or no style it
    // gives "Serif (TrueType)".
    const bool regular = style.empty() || style == "Regular" || style == "Book" || style == "Normal";
    return family + (regular ? "" : " " + style) + " (TrueType)";
}

}  // namespace

// Returns the number of values written, and 0 also when fontconfig or the key cannot be opened.
extern "C" int FillFontsRegistryKey() {
    if (!FcInit()) return 0;
    HKEY key = nullptr;
    if (RegCreateKey(HKEY_LOCAL_MACHINE, kFontsKey, &key) != ERROR_SUCCESS) return 0;
    // An empty pattern matches every font; the object set limits which properties come back.
    FcPattern* all = FcPatternCreate();
    FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, nullptr);
    FcFontSet* fonts = all != nullptr && wanted != nullptr ? FcFontList(nullptr, all, wanted) : nullptr;
    int written = 0;
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        const std::string file = stringOf(fonts->fonts[i], FC_FILE);
        const std::string family = stringOf(fonts->fonts[i], FC_FAMILY);
        if (family.empty() || !isTrueTypeFile(file)) continue;
        const std::string name = valueName(family, stringOf(fonts->fonts[i], FC_STYLE));
        // The size of a REG_SZ value counts its terminator, hence the extra byte.
        if (RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(file.c_str()),
                          static_cast<DWORD>(file.size() + 1)) == ERROR_SUCCESS)
            ++written;
    }
    // The Fc objects are the caller's to free, and each may be null after a failed allocation.
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    if (wanted != nullptr) FcObjectSetDestroy(wanted);
    if (all != nullptr) FcPatternDestroy(all);
    RegCloseKey(key);
    return written;
}
