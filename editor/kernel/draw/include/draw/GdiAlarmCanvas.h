// The alarm canvas of the window layer's GDI, as the editor binds it for the
// alarm texts and the alarm preview: a memory device context with a DIB
// section (1 bit black and white, or 32 bits) and non-antialiased fonts, so
// the same calls give the same pixels.
#pragma once

#include <QImage>

#include <cstring>
#include <string>
#include <vector>

#include "modelservices/AlarmCanvas.h"
#include "win32/memory.h"
#include "win32ui/application.h"
#include "win32ui/gdi.h"
#include "win32ui/gdi_dib.h"

namespace draw {

// A canvas owns its device context, its bitmap and at most one font of its own, and copying is
// deleted because the destructor frees these handles. Drawing goes through dc_, while Bits, Pixel
// and SavePng read the section's memory directly through bits_.
class GdiAlarmCanvas : public model::MonochromeCanvas {
public:
    GdiAlarmCanvas(int width, int height, int bitCount) : width_(width), height_(height), bitCount_(bitCount) {
        win32::ensureGuiApplication();
        dc_ = CreateCompatibleDC(nullptr);
        // The block has room for two table entries behind the header. Zero-filled, entry 0 is
        // black; entry 1 is then made white, so a set bit in a 1-bit canvas is a white pixel.
        std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD), 0);
        auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
        header->biSize = sizeof(BITMAPINFOHEADER);
        header->biWidth = width;
        // A positive height makes the section bottom-up: its first row in memory is the lowest one
        // on the canvas, which Pixel and SavePng turn round.
        header->biHeight = height;
        header->biPlanes = 1;
        header->biBitCount = static_cast<WORD>(bitCount);
        auto* table = reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
        table[1] = RGBQUAD{0xFF, 0xFF, 0xFF, 0};
        section_ = CreateDIBSection(dc_, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits_, 0, 0);
        oldBitmap_ = SelectObject(dc_, reinterpret_cast<HGDIOBJ>(section_));
        SetBkMode(dc_, TRANSPARENT);
    }
    // GDI objects must be out of the DC before they are deleted, so the font and the original
    // bitmap go back first and the DC goes last.
    ~GdiAlarmCanvas() override {
        RestoreFont();
        SelectObject(dc_, oldBitmap_);
        DeleteObject(reinterpret_cast<HGDIOBJ>(section_));
        DeleteDC(dc_);
    }
    GdiAlarmCanvas(const GdiAlarmCanvas&) = delete;
    GdiAlarmCanvas& operator=(const GdiAlarmCanvas&) = delete;

    void FillRect(const model::Rect& rect, LONG colour) override {
        const RECT r{rect.left, rect.top, rect.right, rect.bottom};
        const HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(colour));
        ::FillRect(dc_, &r, brush);
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    }
    bool SelectFont(const model::LogFontBytes& bytes) override {
        LOGFONT logFont;
        std::memcpy(&logFont, bytes.data(), sizeof logFont);
        // A height of 0 would leave the size to the font mapper. The negative value asks for a
        // character height of 12 pixels.
        if (logFont.lfHeight == 0) logFont.lfHeight = -12;
        logFont.lfQuality = NONANTIALIASED_QUALITY;
        return Select(CreateFontIndirect(&logFont));
    }
    bool SelectControlFont() override {
        LOGFONT logFont{};
        logFont.lfHeight = -11;
        logFont.lfQuality = NONANTIALIASED_QUALITY;
        std::strcpy(logFont.lfFaceName, "MS Sans Serif");
        return Select(CreateFontIndirect(&logFont));
    }
    void RestoreFont() override {
        // Both handles may be null, so a call without a selected font, or a second call in a row,
        // does nothing.
        if (oldFont_) SelectObject(dc_, oldFont_);
        if (font_) DeleteObject(reinterpret_cast<HGDIOBJ>(font_));
        font_ = nullptr;
        oldFont_ = nullptr;
    }
    void DrawText(const model::Rect& rect, std::string_view text, LONG colour, UINT align) override {
        RECT r{rect.left, rect.top, rect.right, rect.bottom};
        SetTextColor(dc_, static_cast<COLORREF>(colour));
        // Any alignment other than centre or right is drawn to the left. DT_NOPREFIX keeps an
        // ampersand in the text as a character instead of underlining the next one.
        const UINT format = align == model::kAlarmAlignCenter  ? DT_CENTER
                            : align == model::kAlarmAlignRight ? DT_RIGHT
                                                               : DT_LEFT;
        ::DrawText(dc_, text.data(), static_cast<int>(text.size()), &r, DT_TOP | DT_NOPREFIX | format);
    }
    // The picture is drawn 1:1 from the rectangle's top left corner; what reaches beyond the
    // rectangle is cut off. Depths other than 1, 4 and 8 bits draw nothing.
    void DrawDibTransparent(const model::Rect& rect, HGLOBAL dib, LONG transparent) override {
        const auto bytes = win32::resolve(dib);
        if (bytes.size() < sizeof(BITMAPINFOHEADER)) return;
        BITMAPINFOHEADER header;
        std::memcpy(&header, bytes.data(), sizeof header);
        const int bits = header.biBitCount;
        if (bits != 1 && bits != 4 && bits != 8) return;
        // A count of 0 in the header means the full table of the depth, 16 entries for 4 bits.
        const std::size_t colours = header.biClrUsed ? header.biClrUsed : (1u << bits);
        const BYTE* table = bytes.data() + header.biSize;
        const BYTE* pixels = table + 4 * colours;
        // Rows are padded to 32 bits: 10 pixels of 4 bits are 40 bits, (40 + 31) / 32 = 2 units,
        // so 8 bytes.
        const std::size_t rowSize = static_cast<std::size_t>((header.biWidth * bits + 31) / 32 * 4);
        if (pixels + rowSize * header.biHeight > bytes.data() + bytes.size()) return;
        for (int y = 0; y < header.biHeight && y < rect.Height(); ++y) {
            const BYTE* row = pixels + static_cast<std::size_t>(header.biHeight - 1 - y) * rowSize;
            for (int x = 0; x < header.biWidth && x < rect.Width(); ++x) {
                const int at = x * bits;
                // The leftmost pixel sits in the highest bits of a byte. For 4 bits and x = 3, at
                // is 12: byte 1, shifted by 8 - 4 - 4 = 0, gives the low half.
                const int index = (row[at / 8] >> (8 - bits - at % 8)) & ((1 << bits) - 1);
                const BYTE* entry = table + 4 * index;
                const COLORREF colour = RGB(entry[2], entry[1], entry[0]);
                // The colour built from the table has a zero high byte, so a transparent value of
                // -1 matches no pixel and the whole picture is drawn.
                if (colour != static_cast<COLORREF>(transparent)) SetPixelV(dc_, rect.left + x, rect.top + y, colour);
            }
        }
    }
    std::vector<BYTE> Bits() const override {
        // GDI may batch drawing calls; the flush completes them before the memory is read. The
        // returned rows keep the section's padding and bottom-up order.
        GdiFlush();
        const std::size_t rowSize = static_cast<std::size_t>((width_ * bitCount_ + 31) / 32 * 4);
        const auto* bytes = static_cast<const BYTE*>(bits_);
        return std::vector<BYTE>(bytes, bytes + rowSize * height_);
    }
    // The colour (0x00BBGGRR) of a pixel of a 32-bit canvas.
    LONG Pixel(int x, int y) const {
        GdiFlush();
        // y counts from the top, so it is turned round for the bottom-up rows. A pixel's bytes lie
        // in the order blue, green, red.
        const auto* row = static_cast<const BYTE*>(bits_) + static_cast<std::size_t>(height_ - 1 - y) * width_ * 4;
        return row[4 * x + 2] | (row[4 * x + 1] << 8) | (row[4 * x] << 16);
    }
    bool SavePng(const std::string& path) const {
        GdiFlush();
        // The image only wraps the section's memory, at four bytes per pixel, so this suits a
        // 32-bit canvas. The mirrored copy puts the top row first for the file.
        QImage image(static_cast<const uchar*>(bits_), width_, height_, width_ * 4, QImage::Format_RGB32);
        return image.mirrored().save(QString::fromStdString(path));
    }

private:
    // Takes over the font. A null font leaves the current one selected.
    bool Select(HFONT font) {
        if (!font) return false;
        const HGDIOBJ previous = SelectObject(dc_, reinterpret_cast<HGDIOBJ>(font));
        // Only the DC's original font is remembered, on the first selection; later calls replace a
        // font of the canvas, which is deleted once the new one is selected.
        if (!oldFont_) oldFont_ = previous;
        if (font_) DeleteObject(reinterpret_cast<HGDIOBJ>(font_));
        font_ = font;
        return true;
    }

    int width_;
    int height_;
    int bitCount_;
    HDC dc_ = nullptr;
    HBITMAP section_{};
    void* bits_ = nullptr;
    HGDIOBJ oldBitmap_{};
    HGDIOBJ oldFont_{};
    HFONT font_{};
};

class GdiAlarmCanvasFactory : public model::AlarmCanvasFactory {
public:
    std::unique_ptr<model::MonochromeCanvas> CreateMonochrome(int width, int height) override {
        return std::make_unique<GdiAlarmCanvas>(width, height, 1);
    }
};

// Installs the GDI canvas for the alarm texts of the data model.
inline void InstallAlarmCanvas() {
    // The factory is installed by address, so it is static and outlives this call.
    static GdiAlarmCanvasFactory factory;
    model::SetCurrentAlarmCanvasFactory(&factory);
}

}  // namespace draw
