// Drawing as the alarm texts and the alarm preview use it. The data model
// stays windowless: the editor binds these to the window layer's GDI
// (without antialiasing, so the same calls give the same pixels); tests
// bind the same GDI.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "modelservices/Geometry.h"
#include "modelservices/ObjectFont.h"
#include "win32/types.h"
// The model library, above this folder, defines the marked names here: they
// carry this library's export macro, the only one these headers can see.
#include "pavimoservices_export.h"

namespace model {

inline constexpr UINT kAlarmAlignLeft = 0;
inline constexpr UINT kAlarmAlignCenter = 1;
inline constexpr UINT kAlarmAlignRight = 2;

class AlarmCanvas {
public:
    virtual ~AlarmCanvas() = default;
    virtual void FillRect(const Rect& rect, LONG colour) = 0;
    // Selects a font made from the logical font (until the next one or
    // RestoreFont); false when it cannot be made.
    virtual bool SelectFont(const LogFontBytes& font) = 0;
    // Selects the application's control font; false when it cannot be made.
    virtual bool SelectControlFont() = 0;
    virtual void RestoreFont() = 0;
    // Text with a transparent background, from the top of the rectangle.
    virtual void DrawText(const Rect& rect, std::string_view text, LONG colour, UINT align) = 0;
    // A packed DIB into the rectangle; pixels of the transparent colour are
    // left as they are.
    virtual void DrawDibTransparent(const Rect& rect, HGLOBAL dib, LONG transparent) = 0;
};

// A black-and-white canvas of 1 bit per pixel, black where nothing is drawn.
class MonochromeCanvas : public AlarmCanvas {
public:
    // The rows bottom-up, each padded to 32 bits, as a packed DIB holds them.
    virtual std::vector<BYTE> Bits() const = 0;
};

class AlarmCanvasFactory {
public:
    virtual ~AlarmCanvasFactory() = default;
    // Null when no such canvas can be made.
    virtual std::unique_ptr<MonochromeCanvas> CreateMonochrome(int width, int height) = 0;
};

// Null until the editor installs one; text images are then not made.
AlarmCanvasFactory* CurrentAlarmCanvasFactory();
PAVIMOSERVICES_EXPORT void SetCurrentAlarmCanvasFactory(AlarmCanvasFactory* factory);

}  // namespace model
