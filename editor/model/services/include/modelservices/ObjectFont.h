// The screen font of a chunk. Fonts are made by the window layer; the data
// model stays free of it and hands a 60-byte logical font (the graphics
// interface's ANSI layout) to a factory that the editor installs.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "pavimoservices_export.h"
#include "sTTFREC.h"
#include "win32/types.h"

namespace model {

using LogFontBytes = std::array<BYTE, TTFREC_LOGFONT_SIZE>;

// Where a logical font keeps its character set and its face name.
inline constexpr std::size_t kLogFontCharSetOffset = 23;
inline constexpr std::size_t kLogFontFaceOffset = 28;
inline constexpr std::size_t kLogFontFaceSize = 32;

// A font the window layer made; destroying it deletes the GDI font.
class FontHandle {
public:
    virtual ~FontHandle() = default;
};

// The font object a chunk holds: empty, or one created font.
class ChunkFont {
public:
    void DeleteObject() { handle_.reset(); }
    void Attach(std::unique_ptr<FontHandle> handle) { handle_ = std::move(handle); }
    FontHandle* GetSafeHandle() const { return handle_.get(); }

private:
    std::unique_ptr<FontHandle> handle_;
};

class FontFactory {
public:
    virtual ~FontFactory() = default;

    // A font made from a logical font; null when it cannot be made.
    virtual std::unique_ptr<FontHandle> CreateFontIndirect(const LogFontBytes& font) = 0;
};

// Null until the editor installs the window layer's factory; fonts then
// stay empty.
PAVIMOSERVICES_EXPORT FontFactory* CurrentFontFactory();
PAVIMOSERVICES_EXPORT void SetCurrentFontFactory(FontFactory* factory);

}  // namespace model
