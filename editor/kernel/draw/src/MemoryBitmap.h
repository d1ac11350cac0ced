// A memory DC with a bitmap selected into it, compatible with a target DC;
// both go with the object.
#pragma once

#include "win32ui/gdi.h"

namespace draw {

class MemoryBitmap {
public:
    // Takes the bitmap over.
    MemoryBitmap(HDC like, HBITMAP bitmap) : dc_(CreateCompatibleDC(like)), bitmap_(bitmap) {
        if (dc_ && bitmap_) {
            previous_ = SelectObject(dc_, reinterpret_cast<HGDIOBJ>(bitmap_));
            selected_ = true;
        }
    }
    // A bitmap of the size, compatible with the target.
    MemoryBitmap(HDC like, int width, int height) : MemoryBitmap(like, CreateCompatibleBitmap(like, width, height)) {}
    ~MemoryBitmap() {
        if (selected_) SelectObject(dc_, previous_);
        if (bitmap_) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap_));
        if (dc_) DeleteDC(dc_);
    }
    MemoryBitmap(const MemoryBitmap&) = delete;
    MemoryBitmap& operator=(const MemoryBitmap&) = delete;

    bool Valid() const { return selected_; }
    HDC Dc() const { return dc_; }
    void Fill(const RECT& area, COLORREF colour) const {
        const HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc_, &area, brush);
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_ = nullptr;
    bool selected_ = false;
};

}  // namespace draw
