// Draws single characters of a panel font through the window layer: the one
// way the editor takes a panel font's glyphs (download characters, the panel
// font block, smooth fonts, the project font's glyphs and large characters).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "win32ui/gdi.h"

namespace pageview {

// Draws single characters of a font into a monochrome cell 16 x ((W + 15)
// / 16) pixels wide, white on black, without smoothing, and reads the cell
// back: rows of cell bytes, ink as 1 bits.
class CellRenderer {
public:
    CellRenderer(const std::string& face, BYTE charSet, int width, int height, bool rightAligned)
        : cellWidth_((width + 15) / 16 * 16), height_(height), rightAligned_(rightAligned) {
        LOGFONT request{};
        request.lfHeight = height;
        request.lfWidth = width;
        request.lfCharSet = charSet;
        request.lfQuality = NONANTIALIASED_QUALITY;
        std::snprintf(request.lfFaceName, sizeof request.lfFaceName, "%s", face.c_str());
        font_ = CreateFontIndirect(&request);
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateBitmap(cellWidth_, height, 1, 32, nullptr);
        if (!Ready()) return;
        oldBitmap_ = SelectObject(dc_, reinterpret_cast<HGDIOBJ>(bitmap_));
        oldFont_ = SelectObject(dc_, reinterpret_cast<HGDIOBJ>(font_));
        SetTextColor(dc_, RGB(255, 255, 255));
        SetBkColor(dc_, RGB(0, 0, 0));
        SetBkMode(dc_, OPAQUE);
        SetTextAlign(dc_, rightAligned ? TA_RIGHT | TA_TOP : TA_LEFT | TA_TOP);
    }
    ~CellRenderer() {
        if (dc_ != nullptr && oldBitmap_ != nullptr) {
            SelectObject(dc_, oldFont_);
            SelectObject(dc_, oldBitmap_);
        }
        if (dc_ != nullptr) DeleteDC(dc_);
        if (bitmap_ != nullptr) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap_));
        if (font_ != nullptr) DeleteObject(reinterpret_cast<HGDIOBJ>(font_));
    }
    CellRenderer(const CellRenderer&) = delete;
    CellRenderer& operator=(const CellRenderer&) = delete;

    bool Ready() const { return font_ != nullptr && dc_ != nullptr && bitmap_ != nullptr && height_ > 0; }
    int CellBytes() const { return cellWidth_ / 8; }

    std::vector<BYTE> Draw(BYTE code) {
        std::vector<BYTE> rows(static_cast<std::size_t>(CellBytes()) * static_cast<std::size_t>(height_), 0);
        const RECT cell{0, 0, cellWidth_, height_};
        PatBlt(dc_, 0, 0, cellWidth_, height_, BLACKNESS);
        const char character = static_cast<char>(code);
        ExtTextOut(dc_, rightAligned_ ? cellWidth_ : 0, 0, ETO_CLIPPED, &cell, &character, 1, nullptr);
        for (int row = 0; row < height_; ++row)
            for (int column = 0; column < cellWidth_; ++column) {
                const COLORREF pixel = GetPixel(dc_, column, row);
                if (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) >= 3 * 128)
                    rows[static_cast<std::size_t>(row * CellBytes() + column / 8)] |= static_cast<BYTE>(0x80 >> (column % 8));
            }
        return rows;
    }

private:
    int cellWidth_;
    int height_;
    bool rightAligned_;
    HFONT font_ = nullptr;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
};

}  // namespace pageview
