// The text device of the window layer's GDI, as the editor binds it: a
// memory device context with a bitmap to draw on and the font of a logical
// font selected into it.
#pragma once

#include <cstring>
#include <memory>

#include "modelservices/TextDevice.h"
#include "win32ui/application.h"
#include "win32ui/windows.h"

// Owns its device context, bitmap and current font, hence the deleted copy operations: a copy
// would release the same handles twice.
class GdiTextDevice : public model::TextDevice {
public:
    GdiTextDevice(int width, int height) {
        win32::ensureGuiApplication();
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, width, height);
        oldBitmap_ = SelectObject(dc_, reinterpret_cast<HGDIOBJ>(bitmap_));
        const RECT all{0, 0, width, height};
        // White is the background IsInked compares with, so the bitmap must be filled before any
        // text is drawn.
        FillRect(dc_, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetBkMode(dc_, TRANSPARENT);
    }
    // The original objects go back into the context first, because GDI objects must not be deleted
    // while selected.
    ~GdiTextDevice() override {
        if (oldFont_) SelectObject(dc_, oldFont_);
        if (font_) DeleteObject(reinterpret_cast<HGDIOBJ>(font_));
        SelectObject(dc_, oldBitmap_);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap_));
        DeleteDC(dc_);
    }
    GdiTextDevice(const GdiTextDevice&) = delete;
    GdiTextDevice& operator=(const GdiTextDevice&) = delete;

    bool SelectFont(const model::LogFontBytes& bytes) override {
        LOGFONT logFont;
        std::memcpy(&logFont, bytes.data(), sizeof logFont);
        const HFONT font = CreateFontIndirect(&logFont);
        if (!font) return false;
        const HGDIOBJ previous = SelectObject(dc_, reinterpret_cast<HGDIOBJ>(font));
        // Just the first replaced font is the context's own; later ones are fonts of this class,
        // deleted on the next line once the new font has taken their place.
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
    // Adds the advance parts A + B + C. A and C may be negative for overhanging glyphs, and B is
    // unsigned, so it is cast before adding.
    std::optional<int> GetCharWidthABC(BYTE character) const override {
        ABC abc{};
        if (!GetCharABCWidths(dc_, character, character, &abc)) return std::nullopt;
        return abc.abcA + static_cast<int>(abc.abcB) + abc.abcC;
    }
    // Intersects with the present clip, so repeated calls can only narrow it until ClearClip.
    void SetClipRect(const model::Rect& r) override { IntersectClipRect(dc_, r.left, r.top, r.right, r.bottom); }
    void ClearClip() override { SelectClipRgn(dc_, nullptr); }
    UINT SetTextAlign(UINT align) override { return ::SetTextAlign(dc_, align); }
    void TextOut(int x, int y, std::string_view text) override {
        ::TextOut(dc_, x, y, text.data(), static_cast<int>(text.size()));
    }
    // Needs one advance for each byte of the text, as GDI reads that many from the array.
    void ExtTextOut(int x, int y, std::string_view text, const std::vector<int>& advances) override {
        ::ExtTextOut(dc_, x, y, ETO_OPAQUE, nullptr, text.data(), static_cast<UINT>(text.size()), advances.data());
    }

    // The point must lie within the bitmap and the clip: GetPixel returns CLR_INVALID elsewhere,
    // which differs from white too.
    bool IsInked(int x, int y) const { return GetPixel(dc_, x, y) != RGB(255, 255, 255); }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
    HFONT font_ = nullptr;
};

// One pixel is enough for measuring text, which draws nothing.
class GdiTextDeviceFactory : public model::TextDeviceFactory {
public:
    std::unique_ptr<model::TextDevice> CreateScreenDevice() override { return std::make_unique<GdiTextDevice>(1, 1); }
};
