/*
 * Supplies the model's text measuring and drawing through GDI, on a caller's DC or on a memory DC
 * that the device creates and frees itself. Devices and font handles both build their fonts with
 * MakeFont, and each deletes what it made. InstallTextDevices registers the two factories through
 * which the model reaches this code.
 */
#include "GdiTextServices.h"

#include <cstring>

#include "textobjects/StaticTextOb.h"
#include "win32ui/application.h"
#include "win32ui/windows.h"

namespace textobjects {

GdiFontHandle::~GdiFontHandle() {
    if (font_) DeleteObject(reinterpret_cast<HGDIOBJ>(font_));
}

namespace {

// The byte array must be exactly one LOGFONT long, which the static_assert enforces, and is copied
// into a real LOGFONT rather than cast. Returns null when GDI cannot make the font; the caller
// owns the result.
HFONT MakeFont(const model::LogFontBytes& bytes) {
    LOGFONT logFont;
    static_assert(sizeof logFont == std::tuple_size_v<model::LogFontBytes>);
    std::memcpy(&logFont, bytes.data(), sizeof logFont);
    return CreateFontIndirect(&logFont);
}

class GdiTextDevice : public model::TextDevice {
public:
    explicit GdiTextDevice(HDC dc) : dc_(dc) {
        if (!dc_) {
            win32::ensureGuiApplication();
            dc_ = owned_ = CreateCompatibleDC(nullptr);
            bitmap_ = CreateCompatibleBitmap(dc_, 1, 1);
            // A new memory DC holds a default bitmap, which is kept so the destructor can put it
            // back before deleting this one.
            oldBitmap_ = SelectObject(dc_, reinterpret_cast<HGDIOBJ>(bitmap_));
        }
    }
    ~GdiTextDevice() override {
        // GDI does not delete an object that is still selected into a DC, so the original font
        // goes back first. On a borrowed DC this also leaves the caller's font selected.
        if (oldFont_) SelectObject(dc_, oldFont_);
        if (font_) DeleteObject(reinterpret_cast<HGDIOBJ>(font_));
        if (owned_) {
            SelectObject(owned_, oldBitmap_);
            DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap_));
            DeleteDC(owned_);
        }
    }
    GdiTextDevice(const GdiTextDevice&) = delete;
    GdiTextDevice& operator=(const GdiTextDevice&) = delete;

    bool SelectFont(const model::LogFontBytes& bytes) override {
        const HFONT font = MakeFont(bytes);
        if (!font) return false;
        const HGDIOBJ previous = SelectObject(dc_, reinterpret_cast<HGDIOBJ>(font));
        // Only the first call records the DC's own font; later calls get back a font this device
        // made, which is deleted once the new one has replaced it.
        if (!oldFont_) oldFont_ = previous;
        if (font_) DeleteObject(reinterpret_cast<HGDIOBJ>(font_));
        font_ = font;
        return true;
    }
    model::Size GetTextExtent(std::string_view text) const override {
        SIZE size{};
        GetTextExtentPoint32(dc_, text.data(), static_cast<int>(text.size()), &size);
        return {size.cx, size.cy};
    }
    int GetFontHeight() const override {
        TEXTMETRIC metrics{};
        GetTextMetrics(dc_, &metrics);
        return metrics.tmHeight;
    }
    std::optional<int> GetCharWidthABC(BYTE character) const override {
        ABC abc{};
        if (!GetCharABCWidths(dc_, character, character, &abc)) return std::nullopt;
        // The sum of A, B and C is the full advance: -1 + 8 + 1 gives 8. GDI reports these widths
        // for TrueType fonts only, hence the empty result on failure.
        return abc.abcA + static_cast<int>(abc.abcB) + abc.abcC;
    }
    void SetClipRect(const model::Rect& r) override {
        // Saving the DC first lets ClearClip bring back the earlier clip region, since
        // IntersectClipRect can only shrink it.
        SaveDC(dc_);
        clipped_ = true;
        IntersectClipRect(dc_, r.left, r.top, r.right, r.bottom);
    }
    void ClearClip() override {
        if (clipped_) RestoreDC(dc_, -1);
        clipped_ = false;
    }
    UINT SetTextAlign(UINT align) override { return ::SetTextAlign(dc_, align); }
    void TextOut(int x, int y, std::string_view text) override {
        ::TextOut(dc_, x, y, text.data(), static_cast<int>(text.size()));
    }
    void ExtTextOut(int x, int y, std::string_view text, const std::vector<int>& advances) override {
        ::ExtTextOut(dc_, x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), advances.data());
    }

private:
    HDC dc_ = nullptr;
    HDC owned_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
    HFONT font_ = nullptr;
    bool clipped_ = false;
};

class GdiTextDeviceFactory : public model::TextDeviceFactory {
public:
    std::unique_ptr<model::TextDevice> CreateScreenDevice() override { return MakeGdiTextDevice(); }
};

class GdiFontFactory : public model::FontFactory {
public:
    std::unique_ptr<model::FontHandle> CreateFontIndirect(const model::LogFontBytes& font) override {
        const HFONT made = MakeFont(font);
        return made ? std::make_unique<GdiFontHandle>(made, font) : nullptr;
    }
};

}  // namespace

std::unique_ptr<model::TextDevice> MakeGdiTextDevice(HDC dc) { return std::make_unique<GdiTextDevice>(dc); }

}  // namespace textobjects

void InstallTextDevices() {
    // The registered pointers refer to function statics, so they stay valid after this returns.
    static textobjects::GdiTextDeviceFactory devices;
    static textobjects::GdiFontFactory fonts;
    model::SetCurrentTextDeviceFactory(&devices);
    model::SetCurrentFontFactory(&fonts);
}
