// The editor's side of the panel display model's font services: the one
// temporary font (the panel font's file, installed so that its face can be
// drawn and measured), the cell size from the face's smallest size, and the
// rebuild of the project's panel characters when the panel font changes.
#pragma once

#include <functional>
#include <string>

#include "pageview/MirakWindow.h"
#include "win32/types.h"

namespace text {

// At most one font file added as a temporary font resource at a time.
class SysFontCache {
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
SysFontCache& TheSysFontCache();

class CPanelFontServices : public PanelFontServices {
public:
    // The editor's "Select Font" (the panel manager's command).
    std::function<void()> runDialog;

    void RunPanelFontDialog() override {
        if (runDialog) runDialog();
    }
    void ReplaceTemporaryFont(const std::string& path) override;
    bool EnumerateCellSize(HDC dc, const char* face, SIZE& cell) override;
    void RebuildPanelCharacters(bool fontBlock) override;
};

}  // namespace text
