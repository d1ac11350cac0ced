// The pixels of a DIB section in the Windows layout, and the picture that
// QPainter draws on, kept in step: the picture is brought up to date from the
// bits before drawing starts, and the bits from the picture when drawing ends
// (deselecting, GdiFlush, reading pixels). Single pixels are read and set on
// the bits directly, so pixel-by-pixel painting costs one pixel each.
#pragma once

#include <QImage>
#include <memory>
#include <unordered_map>
#include <vector>

#include "win32ui/gdi_dib.h"

namespace win32::ui {

struct DeviceContext;
struct GdiObject;

// How rows of DIB pixels are laid out: bit count, masks and colour table.
struct DibFormat {
    int bitCount = 0;
    DWORD masks[3] = {0, 0, 0};  // red, green, blue for 16 and 32 bits
    const RGBQUAD* colors = nullptr;
    std::size_t colorCount = 0;

    // The format of a header followed by its masks or colour table; false for
    // a bit count or compression it cannot carry.
    static bool fromHeader(const BITMAPINFO& info, std::size_t tableEntries, DibFormat& format);
    static std::size_t stride(LONG width, int bitCount);
    QRgb read(const BYTE* row, int x) const;
    void write(BYTE* row, int x, QRgb color, std::unordered_map<QRgb, BYTE>* cache) const;
    // The table entry nearest to the colour, the lowest on a tie.
    BYTE nearest(QRgb color) const;
};

struct DibSection {
    DibSection();
    ~DibSection();
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;

    BITMAPINFOHEADER header{};
    std::vector<RGBQUAD> colors;
    DWORD masks[3] = {0, 0, 0};
    std::unique_ptr<DWORD[]> storage;  // the bits, 32-bit aligned
    std::size_t stride = 0;
    std::shared_ptr<QImage> image;     // what QPainter draws on
    bool imageCurrent = true;          // the picture shows the bits
    bool bitsCurrent = true;           // the bits hold the picture
    std::unordered_map<QRgb, BYTE> nearestCache;

    BYTE* bits() { return reinterpret_cast<BYTE*>(storage.get()); }
    int width() const { return header.biWidth; }
    int height() const { return header.biHeight; }
    DibFormat format() const;
    BYTE* row(int y) { return bits() + static_cast<std::size_t>(height() - 1 - y) * stride; }

    void refreshImage();
    void flushBits();
    void colorTableChanged();
};

DibSection* dibOf(const GdiObject& bitmap);
DibSection* dibOfContext(const DeviceContext& context);
// The painter of a DC holding a DIB section, made on first need.
void ensureDibPainter(DeviceContext& context);
// Drawing through QPainter is about to change the context's picture.
void beginPictureDrawing(DeviceContext& context);
// The picture of a DC used as a blit source, up to date.
void refreshSourcePicture(DeviceContext& context);
void dibSelected(GdiObject& bitmap);
void dibDeselected(GdiObject& bitmap);
bool dibSetPixel(DeviceContext& context, int x, int y, COLORREF color);
bool dibGetPixel(DeviceContext& context, int x, int y, COLORREF& color);
int dibGetObject(GdiObject& bitmap, int size, LPVOID buffer);

// Windows' rules for blits between colour and monochrome bitmaps: into a
// monochrome bitmap, pixels of the source's background colour become white
// and all others black; out of one, black takes the target's text colour
// and white its background colour.
QImage applyMonochromeRules(const QImage& piece, const DeviceContext* source, const DeviceContext& target);

}  // namespace win32::ui
