// Bitmaps: made blank, from bits, from resources (RT_BITMAP: a packed DIB) and
// from .bmp files.
#include <QImage>
#include <fstream>
#include <iterator>
#include <vector>

#include "device_context.h"
#include "icon_table.h"
#include "win32ui/controls.h"

#include "win32/resources.h"

namespace {

// Takes over the bitmap: the caller must go on with the returned handle, since the one passed in
// is deleted when a resized copy is made. With no size asked for, the same handle comes back.
HBITMAP scaled(HBITMAP bitmap, int cx, int cy) {
    const QImage* image = win32::imageOfBitmap(bitmap);
    if (!image || (cx <= 0 && cy <= 0)) return bitmap;
    // A side of zero or less keeps the image's own length, so 32 by 16 with cx 64 and cy 0 becomes
    // 64 by 16. The copy must be made before the delete below, because the image belongs to the
    // bitmap.
    const QImage resized = image->scaled(cx > 0 ? cx : image->width(), cy > 0 ? cy : image->height());
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    return win32::bitmapFromImage(resized);
}

HBITMAP bitmapFromFile(LPCSTR path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return nullptr;
    const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    constexpr std::size_t fileHeader = 14;
    // The length is tested first, so the two signature bytes can be read from a short or empty
    // file. Past the file header the data has the packed form that resources hold.
    if (bytes.size() < fileHeader || bytes[0] != 'B' || bytes[1] != 'M') return nullptr;
    return win32::bitmapFromPackedDib(bytes.data() + fileHeader, bytes.size() - fileHeader);
}

// The system's size grip: three diagonal ridges in the bottom-right corner,
// drawn in the button colours.
HBITMAP sizeGripBitmap() {
    constexpr int kSide = 16;
    const auto colour = [](int index) {
        const DWORD c = GetSysColor(index);
        return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    };
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(colour(COLOR_BTNFACE));
    // The ridges start at x 4, 8 and 12 on the bottom row and climb to the right edge; the first
    // runs from 4,15 to 15,4. Each has one light pixel and two shadow pixels per row, cut off at
    // the edge.
    for (int ridge = 0; ridge < 3; ++ridge) {
        const int start = 4 + ridge * 4;
        for (int i = 0; start + i < kSide; ++i) {
            const int x = start + i;
            const int y = kSide - 1 - i;
            image.setPixel(x, y, colour(COLOR_BTNHIGHLIGHT));
            if (x + 1 < kSide) image.setPixel(x + 1, y, colour(COLOR_BTNSHADOW));
            if (x + 2 < kSide) image.setPixel(x + 2, y, colour(COLOR_BTNSHADOW));
        }
    }
    return win32::bitmapFromImage(image);
}

}  // namespace

extern "C" HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
    // The name is compared as a number only after IS_INTRESOURCE has shown that it is not a string
    // pointer.
    if (instance == nullptr && IS_INTRESOURCE(name) && reinterpret_cast<ULONG_PTR>(name) == OBM_SIZE)
        return sizeGripBitmap();
    const HRSRC found = FindResource(instance, name, RT_BITMAP);
    if (!found) return nullptr;
    const HGLOBAL loaded = LoadResource(instance, found);
    const auto* data = static_cast<const BYTE*>(LockResource(loaded));
    const DWORD size = SizeofResource(instance, found);
    const HBITMAP bitmap = win32::bitmapFromPackedDib(data, size);
    if (!bitmap) SetLastError(ERROR_INVALID_DATA);
    return bitmap;
}

extern "C" HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
    if (type == IMAGE_CURSOR) return LoadCursor(instance, name);
    if (type == IMAGE_ICON) return win32::ui::loadIconImage(instance, name, cx, cy, flags);
    if (type != IMAGE_BITMAP) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HBITMAP bitmap = (flags & LR_LOADFROMFILE) ? bitmapFromFile(name) : LoadBitmap(instance, name);
    if (!bitmap) return nullptr;
    return scaled(bitmap, cx, cy);
}

extern "C" HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    // The product is taken in 64 bits, so large sides cannot overflow before the limit is applied.
    // 8192 by 8192 is exactly the limit and still passes.
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > 64LL * 1024 * 1024) return nullptr;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return win32::bitmapFromImage(image);
}

extern "C" HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width <= 0 || height <= 0 || planes != 1 || static_cast<long long>(width) * height > 64LL * 1024 * 1024)
        return nullptr;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    const auto* bytes = static_cast<const BYTE*>(bits);
    if (bytes && bitsPerPixel == 1) {
        // A width of 17 needs two words, so each row takes 4 bytes.
        const int stride = ((width + 15) / 16) * 2;  // rows of whole 16-bit words
        // The highest bit of a byte is its leftmost pixel: x = 10 is read from byte 1, bit 5. A
        // set bit becomes white and a clear one black.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, (bytes[y * stride + x / 8] >> (7 - x % 8)) & 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    } else if (bytes && bitsPerPixel == 32) {
        for (int y = 0; y < height; ++y) {
            // Rows of 32-bit pixels follow each other without padding. The top byte of each pixel
            // is replaced with full opacity.
            const auto* row = reinterpret_cast<const DWORD*>(bytes) + static_cast<std::size_t>(y) * width;
            for (int x = 0; x < width; ++x) image.setPixel(x, y, 0xFF000000u | (row[x] & 0xFFFFFF));
        }
    }
    const HBITMAP made = win32::bitmapFromImage(image);
    // The image is RGB32 whatever depth was asked for, so a depth of one bit has to be recorded on
    // the object itself.
    if (auto* object = win32::ui::findGdiObject(reinterpret_cast<HGDIOBJ>(made))) object->monochrome = bitsPerPixel == 1;
    return made;
}
