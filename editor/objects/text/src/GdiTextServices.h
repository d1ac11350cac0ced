// The model's text devices and fonts over the window layer's GDI: a device
// draws on a given DC (the page view's) or measures on a memory DC of its
// own; a font remembers the logical font it was made from.
#pragma once

#include <memory>

#include "modelservices/ObjectFont.h"
#include "modelservices/TextDevice.h"
#include "win32ui/gdi.h"

namespace textobjects {

class GdiFontHandle : public model::FontHandle {
public:
    GdiFontHandle(HFONT font, const model::LogFontBytes& made) : font_(font), made_(made) {}
    ~GdiFontHandle() override;
    HFONT Font() const { return font_; }
    // The logical font as made (a language's face put in where it has one).
    const model::LogFontBytes& MadeFrom() const { return made_; }

private:
    HFONT font_;
    model::LogFontBytes made_;
};

// A device over a DC; with none, over a memory DC of its own.
std::unique_ptr<model::TextDevice> MakeGdiTextDevice(HDC dc = nullptr);

}  // namespace textobjects
