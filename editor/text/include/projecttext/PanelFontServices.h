// The editor's side of the panel display model's font services: the one
// temporary font (the panel font's file, installed so that its face can be
// drawn and measured), the TrueType files of a face, the cell size from the
// face's smallest size, the rebuild of the project's panel characters when
// the panel font changes, and the renderer of the project font's glyphs.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "pavimotext_export.h"
#include "model/text/FontData.h"
#include "pageview/views/MirakWindow.h"
#include "pageview/views/PanelCellRenderer.h"
#include "projecttext/PanelFontBlock.h"
#include "win32/types.h"

namespace text {

// At most one font file added as a temporary font resource at a time.
class PAVIMOTEXT_EXPORT SysFontCache {
public:
    SysFontCache() = default;
    ~SysFontCache() { Release(); }
    SysFontCache(const SysFontCache&) = delete;
    SysFontCache& operator=(const SysFontCache&) = delete;

    // Removes the held file, adds the new one; TRUE and held when it could
    // be added, else FALSE and nothing is held.
    BOOL Replace(const char* path);
    // Removes the held file; the program calls it before its window layer
    // goes.
    void Release();
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};
// The program's cache.
PAVIMOTEXT_EXPORT SysFontCache& TheSysFontCache();

// The glyphs of a text panel's project font: the current panel font drawn
// through the one cell renderer, as a monochrome bitmap holds them (light
// pixels as 1 bits). The handle is the project's font record's; a handle
// that does not lock draws nothing.
class PAVIMOTEXT_EXPORT CPanelGlyphRenderer : public model::GlyphRenderer {
public:
    // The panel font and cell width; the current display model's by default.
    std::function<PanelFontSetup()> setupSource = CurrentPanelFontSetup;

    bool RenderGlyph(HGLOBAL font, BYTE code, int height, int rowBytes, bool lightOnDark,
                     std::vector<BYTE>& rows) override;

private:
    // One renderer per face and size: a table asks for 256 glyphs in a row.
    using Key = std::tuple<std::string, BYTE, int, int>;
    Key key_;
    std::unique_ptr<pageview::CellRenderer> renderer_;
};

class PAVIMOTEXT_EXPORT CPanelFontServices : public PanelFontServices {
public:
    // The editor's "Select Font" (the panel manager's command).
    std::function<void()> runDialog;

    void RunPanelFontDialog() override {
        if (runDialog) runDialog();
    }
    // The face's installed TrueType files, added as font resources: true
    // when the face has any and every one was added. Looked up once a face.
    bool LoadPanelTrueTypeFonts(const std::string& face) override;
    void ReplaceTemporaryFont(const std::string& path) override;
    bool EnumerateCellSize(HDC dc, const char* face, SIZE& cell) override;
    void RebuildPanelCharacters(bool fontBlock) override;

private:
    std::map<std::string, bool> trueTypeFaces_;
};

}  // namespace text
