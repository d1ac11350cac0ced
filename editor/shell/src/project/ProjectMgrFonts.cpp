// The project manager's font files: the installed fonts and the TrueType
// families by file name, and the style suffixes that turn a face and a
// weight into the file the TrueType text code reads.
#include <algorithm>
#include <cctype>

#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "win32/messagebox.h"

namespace {

constexpr int kBoldWeight = 700;

// Each character goes through unsigned char, because tolower is undefined for negative values,
// which a plain char above 127 may have.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool SameFace(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

// The first entry whose face is `face`, ignoring case.
const text::FontNameMap::value_type* FindFace(const text::FontNameMap& fonts, const std::string& face) {
    for (const auto& entry : fonts)
        if (SameFace(entry.second, face)) return &entry;
    return nullptr;
}

}  // namespace

// Returns what follows the family name in the face listed for a file. The trailing space of the
// prefix is not counted, so "Arial " cuts 5 characters from "Arial Bold" and leaves " Bold", ready
// to be appended to another face.
std::string CProjectMgr::GetStyleSuffix(const text::FontNameMap& fonts, const std::string& fileName,
                                        const std::string& familyPrefix) {
    auto found = fonts.find(fileName);
    // The file may be listed in lower case, so that spelling is tried second.
    if (found == fonts.end()) found = fonts.find(Lower(fileName));
    if (found == fonts.end() || familyPrefix.empty()) return {};
    const std::size_t cut = familyPrefix.size() - 1;
    return found->second.size() > cut ? found->second.substr(cut) : std::string();
}

// Replaces the maps as a whole. Marking them filled keeps fontMaps from reading the system's fonts
// over them, and the suffixes are derived anew from the given list.
void CProjectMgr::SetFontMaps(text::FontNameMap installed, text::FontNameMap families) {
    m_fonts = FontMaps{};
    m_fonts.installed = std::move(installed);
    m_fonts.families = std::move(families);
    m_fonts.filled = true;
    findTrueTypeStyles();
}

// The system's fonts are read at the first use only; later calls return the same maps.
CProjectMgr::FontMaps& CProjectMgr::fontMaps() {
    if (!m_fonts.filled) {
        m_fonts.filled = true;
        text::FillInstalledFontMap(m_fonts.installed);
        text::FillTrueTypeFamilyMap(m_fonts.families);
        findTrueTypeStyles();
    }
    return m_fonts;
}

// The style words are taken from the installed faces, not fixed in the code, so they match the
// wording of the fonts on this system. Courier New is asked only when Arial gives nothing.
void CProjectMgr::findTrueTypeStyles() {
    const struct {
        std::string* suffix;
        const char* arial;
        const char* courier;
    } styles[] = {{&m_fonts.bold, "ARIALBD.TTF", "COURBD.TTF"},
                  {&m_fonts.italic, "ARIALI.TTF", "COURI.TTF"},
                  {&m_fonts.boldItalic, "ARIALBI.TTF", "COURBI.TTF"}};
    for (const auto& style : styles) {
        *style.suffix = GetStyleSuffix(m_fonts.installed, style.arial, "Arial ");
        if (style.suffix->empty()) *style.suffix = GetStyleSuffix(m_fonts.installed, style.courier, "Courier New ");
    }
}

// Installed fonts take precedence over the families, and case is ignored. The maps run from file
// name to face, so the search goes by value. On failure neither output is changed.
BOOL CProjectMgr::FindFontFile(const std::string& face, std::string& listedFace, std::string& fileName) {
    const FontMaps& maps = fontMaps();
    const auto* entry = FindFace(maps.installed, face);
    if (entry == nullptr) entry = FindFace(maps.families, face);
    if (entry == nullptr) return FALSE;
    listedFace = entry->second;
    fileName = entry->first;
    return TRUE;
}

// The same lookup with a message for the user; callers that go through many fonts use the quiet
// one.
BOOL CProjectMgr::FindFontFileForLogFont(const LOGFONT& font, std::string& listedFace, std::string& fileName) {
    if (LookUpFontFileForLogFont(font, listedFace, fileName)) return TRUE;
    CWnd* main = AfxGetMainWnd();
    ::MessageBox(main != nullptr ? main->GetSafeHwnd() : nullptr, "Font File not Found", PavGetCaption(), MB_OK);
    return FALSE;
}

BOOL CProjectMgr::LookUpFontFileForLogFont(const LOGFONT& font, std::string& listedFace, std::string& fileName) {
    // The face may fill its array without a terminator, so its length is bounded.
    const std::string face(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName));
    // Only a weight of exactly 700 counts as bold; 600 or 900 is looked up as regular.
    const bool bold = font.lfWeight == kBoldWeight;
    const bool italic = font.lfItalic != 0;
    const FontMaps& maps = fontMaps();
    std::string styled = face;
    if (bold) styled += maps.bold;
    if (italic) styled += maps.italic;
    if (FindFontFile(styled, listedFace, fileName)) return TRUE;
    // A missing style falls back step by step. Bold italic Arial tries "Arial Bold Italic", then
    // "Arial Bold", then "Arial"; bold or italic alone goes straight to the plain face.
    if (bold && italic && FindFontFile(face + maps.bold, listedFace, fileName)) return TRUE;
    if ((bold || italic) && FindFontFile(face, listedFace, fileName)) return TRUE;
    return FALSE;
}
