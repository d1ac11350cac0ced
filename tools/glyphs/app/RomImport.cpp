// Import font data from ROM file: the glyphs of the open font are replaced by
// those of the panel font inside a panel ROM file, when the heights agree.
// The messages are boxes without owner, with the information icon.
#include <fstream>
#include <iterator>
#include <vector>

#include "GlyphBenchApp.h"
#include "afxui/CFileDialog.h"
#include "glyphs/RomFont.h"
#include "glyphs/resource.h"
#include "win32/resources.h"

namespace glyphs::app {

namespace {

std::string romFilter() {
    char text[128] = {};
    if (LoadString(app().instance, IDS_ROM_FILTER, text, sizeof text) > 0) return text;
    return "ROM file (*.rom)|*.rom||";
}

void inform(const char* text) { MessageBox(nullptr, text, nullptr, MB_OK | MB_ICONINFORMATION); }

bool readWholeFile(const std::string& path, std::vector<BYTE>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

void importRomFont() {
    GlyphBench& g = app();
    if (!g.font.isOpen()) return;
    MessageBox(nullptr, "You'll be able to import completely only fixed font data from project.", g.caption.c_str(),
               MB_OK | MB_ICONINFORMATION);
    CFileDialog dialog(TRUE, "rom", nullptr, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                       romFilter().c_str());
    dialog.m_strInitialDir = g.programFolder.c_str();
    if (dialog.DoModal() != IDOK) return;
    std::vector<BYTE> bytes;
    if (!readWholeFile(dialog.GetPathName().GetString(), bytes)) return;
    RomFont rom(std::move(bytes));
    if (!rom.locate()) {
        inform("There in no font information inside ROM file");
        return;
    }
    if (rom.incomplete()) inform("Font inside ROM file is not complete\nOnly present part of font will be loaded");
    if (rom.height() != g.height()) {
        inform("Different size of font in ROM file. No import will be done");
        return;
    }
    if (!rom.importInto(g.font.cells(), g.font.firstCode(), g.font.lastCode())) {
        inform("There in no font information inside ROM file");
        return;
    }
    // The imported glyphs are unsaved changes: closing asks about them.
    g.modified = true;
    loadCurrentCharacter();
}

}  // namespace glyphs::app
