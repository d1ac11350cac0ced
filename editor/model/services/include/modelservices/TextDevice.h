// Text measuring and drawing as the texts use it. The data model stays
// windowless: the editor installs a factory that binds the window layer's
// GDI (a device context with a selected font); tests install metrics
// doubles where only sizes matter.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "modelservices/Geometry.h"
#include "modelservices/ObjectFont.h"
// The model library, above this folder, defines the marked names here: they
// carry this library's export macro, the only one these headers can see.
#include "pavimoservices_export.h"

namespace model {

// Text alignments of a device (the graphics interface's TA_ values).
inline constexpr UINT kTextAlignLeft = 0;
inline constexpr UINT kTextAlignRight = 2;
inline constexpr UINT kTextAlignCenter = 6;

class TextDevice {
public:
    virtual ~TextDevice() = default;

    // Makes a font from the logical font and selects it; the previous one
    // is deleted. False when the font cannot be made.
    virtual bool SelectFont(const LogFontBytes& font) = 0;
    virtual Size GetTextExtent(std::string_view text) const = 0;
    // The height of the selected font's text metrics.
    virtual int GetFontHeight() const = 0;
    // A + B + C of a character in the selected font; none when the font
    // has no such widths.
    virtual std::optional<int> GetCharWidthABC(BYTE character) const = 0;

    // Clips to a rectangle in logical units (until ClearClip).
    virtual void SetClipRect(const Rect& logical) = 0;
    virtual void ClearClip() = 0;
    // Answers the previous alignment.
    virtual UINT SetTextAlign(UINT align) = 0;
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    // Opaque output with one advance per character.
    virtual void ExtTextOut(int x, int y, std::string_view text, const std::vector<int>& advances) = 0;
};

class TextDeviceFactory {
public:
    virtual ~TextDeviceFactory() = default;
    // A memory device context compatible with the screen; null when none.
    virtual std::unique_ptr<TextDevice> CreateScreenDevice() = 0;
};

// Null until the editor installs one; texts then measure as empty.
TextDeviceFactory* CurrentTextDeviceFactory();
PAVIMOSERVICES_EXPORT void SetCurrentTextDeviceFactory(TextDeviceFactory* factory);

}  // namespace model
