// DIB sections: creation, the pixel formats, and keeping bits and picture in step.
#include "dib_section.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <set>

#include "device_context.h"

namespace win32::ui {
namespace {

std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}
// The set is allocated once and never freed, so a section destroyed during program exit still has
// a set to remove itself from. Callers hold registryMutex while they use it.
std::set<DibSection*>& registry() {
    static auto* sections = new std::set<DibSection*>;
    return *sections;
}

// A component of `mask` widened to 8 bits by repeating its bits, as GDI does.
BYTE expandComponent(DWORD pixel, DWORD mask) {
    if (!mask) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    DWORD value = (pixel & mask) >> shift;
    if (bits >= 8) return static_cast<BYTE>(value >> (bits - 8));
    DWORD wide = 0;
    for (int filled = 0; filled < 8; filled += bits) wide = (wide << bits) | value;
    // The number of bits the loop has filled: the first multiple of bits that reaches 8, such as 9
    // for a 3-bit field.
    const int total = ((8 + bits - 1) / bits) * bits;
    return static_cast<BYTE>(wide >> (total - 8));
}

// The way back from expandComponent, dropping the low bits that do not fit. It loses detail: 200
// into 5 bits is 200 >> 3 = 25, which expands to 206. flushBits has to allow for that difference.
DWORD packComponent(int value, DWORD mask) {
    if (!mask) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const DWORD narrowed = bits >= 8 ? static_cast<DWORD>(value) << (bits - 8) : static_cast<DWORD>(value) >> (8 - bits);
    return (narrowed << shift) & mask;
}

QRgb fromQuad(const RGBQUAD& quad) { return qRgb(quad.rgbRed, quad.rgbGreen, quad.rgbBlue); }

bool validMasks(const DWORD* masks) {
    for (int i = 0; i < 3; ++i) {
        const DWORD mask = masks[i];
        if (!mask) return false;
        // One contiguous run of bits.
        const DWORD shifted = mask >> std::countr_zero(mask);
        // Adding 1 to a solid run of ones carries past all of them, so nothing overlaps: 0x1F &
        // 0x20 is 0. A gap leaves a common bit: 5 & 6 is 4, and the mask is refused.
        if ((shifted & (shifted + 1)) != 0) return false;
    }
    return true;
}

}  // namespace

std::size_t DibFormat::stride(LONG width, int bitCount) {
    // Rounds the row up to a multiple of 32 bits, then to bytes. Ten 1-bit pixels: 10 + 31 = 41,
    // cut to 32 bits, so 4 bytes.
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) & ~std::size_t(31)) / 8;
}

// Up to 8 bits, format.colors points into the caller's info and is not a copy, so the format lasts
// only as long as that memory. When the result is false, format may be partly filled and should
// not be used.
bool DibFormat::fromHeader(const BITMAPINFO& info, std::size_t tableEntries, DibFormat& format) {
    const BITMAPINFOHEADER& h = info.bmiHeader;
    format = DibFormat{};
    format.bitCount = h.biBitCount;
    const auto* tail = reinterpret_cast<const BYTE*>(&info) + h.biSize;
    switch (h.biBitCount) {
    case 1:
    case 4:
    case 8:
        if (h.biCompression != BI_RGB) return false;
        format.colors = reinterpret_cast<const RGBQUAD*>(tail);
        format.colorCount = tableEntries;
        return true;
    case 16:
    case 32:
        if (h.biCompression == BI_BITFIELDS) {
            std::memcpy(format.masks, tail, sizeof format.masks);
            return validMasks(format.masks);
        }
        if (h.biCompression != BI_RGB) return false;
        if (h.biBitCount == 16) format.masks[0] = 0x7C00, format.masks[1] = 0x03E0, format.masks[2] = 0x001F;
        else format.masks[0] = 0xFF0000, format.masks[1] = 0xFF00, format.masks[2] = 0xFF;
        return true;
    case 24: return h.biCompression == BI_RGB;
    default: return false;
    }
}

// Direct colours return from inside the switch; only the 1-, 4- and 8-bit cases fall out of it
// with an index to look up. The caller must keep x within the row, as nothing here checks it.
QRgb DibFormat::read(const BYTE* row, int x) const {
    std::size_t index = 0;
    switch (bitCount) {
    case 1: index = (row[x >> 3] >> (7 - (x & 7))) & 1; break;
    case 4: index = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F; break;
    case 8: index = row[x]; break;
    case 16: {
        // Put together from single bytes, low byte first, so the row needs no 16-bit alignment.
        const DWORD pixel = row[2 * x] | (row[2 * x + 1] << 8);
        return qRgb(expandComponent(pixel, masks[0]), expandComponent(pixel, masks[1]), expandComponent(pixel, masks[2]));
    }
    case 24: return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    case 32: {
        DWORD pixel;
        std::memcpy(&pixel, row + 4 * x, 4);
        return qRgb(expandComponent(pixel, masks[0]), expandComponent(pixel, masks[1]), expandComponent(pixel, masks[2]));
    }
    default: return qRgb(0, 0, 0);
    }
    // An index past the table shows black.
    return index < colorCount ? fromQuad(colors[index]) : qRgb(0, 0, 0);
}

// Compares squared RGB distances. The strict less-than keeps the lowest of equally near entries,
// and an exact match ends the search early. An empty table gives 0.
BYTE DibFormat::nearest(QRgb color) const {
    BYTE best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < colorCount; ++i) {
        const long dr = qRed(color) - colors[i].rgbRed, dg = qGreen(color) - colors[i].rgbGreen,
                   db = qBlue(color) - colors[i].rgbBlue;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) bestDistance = distance, best = static_cast<BYTE>(i);
        if (distance == 0) break;
    }
    return best;
}

// Stores one pixel, as the nearest table index or as packed channels. The cache spares a table
// search for each repeated colour and may be null. Its entries hold only for the current table, so
// colorTableChanged must empty it.
void DibFormat::write(BYTE* row, int x, QRgb color, std::unordered_map<QRgb, BYTE>* cache) const {
    if (bitCount <= 8) {
        BYTE index = 0;
        // The alpha byte is forced to full, so the same colour with another alpha finds the same
        // cache entry.
        const QRgb key = color | 0xFF000000u;
        auto found = cache ? cache->find(key) : std::unordered_map<QRgb, BYTE>::iterator{};
        if (cache && found != cache->end()) {
            index = found->second;
        } else {
            index = nearest(key);
            if (cache) cache->emplace(key, index);
        }
        // Eight or two pixels share a byte, so only this pixel's bits are replaced and its
        // neighbours keep theirs. For 1 bit, x = 10 is mask 0x20 in byte 1.
        if (bitCount == 1) {
            const BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
            row[x >> 3] = static_cast<BYTE>(index ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
        } else if (bitCount == 4) {
            BYTE& cell = row[x >> 1];
            cell = (x & 1) ? static_cast<BYTE>((cell & 0xF0) | (index & 0x0F)) : static_cast<BYTE>((cell & 0x0F) | (index << 4));
        } else {
            row[x] = index;
        }
        return;
    }
    if (bitCount == 24) {
        row[3 * x] = static_cast<BYTE>(qBlue(color));
        row[3 * x + 1] = static_cast<BYTE>(qGreen(color));
        row[3 * x + 2] = static_cast<BYTE>(qRed(color));
        return;
    }
    // The plain 32-bit layout is the picture's own: no packing per channel.
    const bool plain32 = bitCount == 32 && masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF;
    const DWORD pixel = plain32 ? (color & 0xFFFFFFu)
                                : packComponent(qRed(color), masks[0]) | packComponent(qGreen(color), masks[1]) |
                                      packComponent(qBlue(color), masks[2]);
    if (bitCount == 16) {
        row[2 * x] = static_cast<BYTE>(pixel);
        row[2 * x + 1] = static_cast<BYTE>(pixel >> 8);
    } else {
        std::memcpy(row + 4 * x, &pixel, 4);
    }
}

// Registration comes before CreateDIBSection has given the section its storage. If GdiFlush meets
// it that early, bitsCurrent is still true and flushBits returns without touching any pixels.
DibSection::DibSection() {
    std::lock_guard lock(registryMutex());
    registry().insert(this);
}

// Takes the lock that GdiFlush holds for its whole walk, so no section can vanish while the walk
// is using it.
DibSection::~DibSection() {
    std::lock_guard lock(registryMutex());
    registry().erase(this);
}

// The result borrows the colours vector, so take a new one after the table is replaced.
DibFormat DibSection::format() const {
    DibFormat f;
    f.bitCount = header.biBitCount;
    std::copy(std::begin(masks), std::end(masks), f.masks);
    f.colors = colors.data();
    f.colorCount = colors.size();
    return f;
}

// Copies the bits over the whole picture if it is marked stale. Drawing not yet in the bits would
// be lost, so callers that may have some run flushBits first. row(y) counts from the end of
// storage, which turns the bottom-up rows into top-down picture lines.
void DibSection::refreshImage() {
    if (imageCurrent) return;
    const DibFormat f = format();
    const int w = width();
    // 8-bit rows take one table look-up per pixel.
    QRgb table[256];
    // All 256 slots are filled, so any byte in a row is a valid look-up; those past the colour
    // table are black, as in DibFormat::read.
    for (int i = 0; i < 256; ++i) table[i] = static_cast<std::size_t>(i) < f.colorCount ? fromQuad(f.colors[i]) : qRgb(0, 0, 0);
    for (int y = 0; y < height(); ++y) {
        const BYTE* source = row(y);
        auto* target = reinterpret_cast<QRgb*>(image->scanLine(y));
        if (f.bitCount == 8) {
            for (int x = 0; x < w; ++x) target[x] = table[source[x]];
        } else {
            for (int x = 0; x < w; ++x) target[x] = f.read(source, x);
        }
    }
    imageCurrent = true;
}

// Carries drawing from the picture back to the bits. It compares every pixel, because nothing
// records which part was painted, and writes only those whose colour differs.
void DibSection::flushBits() {
    if (bitsCurrent) return;
    const DibFormat f = format();
    bool changed = false;
    for (int y = 0; y < height(); ++y) {
        BYTE* target = row(y);
        const auto* source = reinterpret_cast<const QRgb*>(image->constScanLine(y));
        for (int x = 0; x < width(); ++x) {
            const QRgb wanted = source[x] | 0xFF000000u;
            // A pixel that already shows the wanted colour keeps its stored form. If table entries
            // 3 and 7 are the same colour, a pixel holding 7 stays 7, where a rewrite through
            // nearest would turn it into 3.
            if ((f.read(target, x) | 0xFF000000u) == wanted) continue;
            f.write(target, x, wanted, &nearestCache);
            // A colour the format cannot hold exactly shows as the one stored.
            if (!changed && (f.read(target, x) | 0xFF000000u) != wanted) changed = true;
        }
    }
    bitsCurrent = true;
    // Some pixels were stored as a near colour, so the picture now differs from the bits. Marking
    // it stale makes the next refreshImage load what was really stored.
    if (changed) imageCurrent = false;
}

// Cached indices were chosen from the old table, and the picture still shows its colours. The
// indices in the bits stay as they are and take on the new colours at the next refresh.
void DibSection::colorTableChanged() {
    nearestCache.clear();
    imageCurrent = false;
}

DibSection* dibOf(const GdiObject& bitmap) { return bitmap.dib.get(); }

DibSection* dibOfContext(const DeviceContext& context) {
    const GdiObject* bitmap = findGdiObject(reinterpret_cast<HGDIOBJ>(context.bitmap), OBJ_BITMAP);
    return bitmap ? bitmap->dib.get() : nullptr;
}

void ensureDibPainter(DeviceContext& context) {
    // Does nothing if the DC already has a painter, has no surface or does not hold a DIB section,
    // so it can be called before each drawing.
    if (context.painter || !context.surface || !dibOfContext(context)) return;
    context.ownPainter = std::make_unique<QPainter>(context.surface.get());
    context.painter = context.ownPainter.get();
    context.painter->setRenderHint(QPainter::Antialiasing, false);
    // A new QPainter starts with no transform, so the flag is cleared before the mapping is
    // applied to it.
    context.mappingApplied = false;
    applyMapping(context);
}

// The order matters. Earlier drawing goes to the bits first, since refreshImage would overwrite
// it; then a stale picture is reloaded; last, the bits are marked stale because the caller is
// about to paint. Call it before the painting, not after.
void beginPictureDrawing(DeviceContext& context) {
    if (DibSection* dib = dibOfContext(context)) {
        ensureDibPainter(context);
        dib->flushBits();
        dib->refreshImage();
        dib->bitsCurrent = false;
    }
}

// The same two steps as beginPictureDrawing, but a blit source is only read, so its bits stay
// current.
void refreshSourcePicture(DeviceContext& context) {
    if (DibSection* dib = dibOfContext(context)) {
        dib->flushBits();
        dib->refreshImage();
    }
}

// Only marks the picture stale; the copying waits until something needs the picture. Drawing from
// an earlier selection is already in the bits, because dibDeselected flushed it.
void dibSelected(GdiObject& bitmap) {
    // The program may have written the bits while the section was out of any DC.
    if (bitmap.dib) bitmap.dib->imageCurrent = false;
}

// Once out of the DC, the program may read the bits through its own pointer, so they must hold all
// the drawing by now.
void dibDeselected(GdiObject& bitmap) {
    if (bitmap.dib) bitmap.dib->flushBits();
}

// The result says whether the DC holds a DIB section, not whether a pixel was set: a point outside
// the bitmap changes nothing and still returns true. False leaves the pixel to the caller.
bool dibSetPixel(DeviceContext& context, int x, int y, COLORREF color) {
    DibSection* dib = dibOfContext(context);
    if (!dib) return false;
    if (x < 0 || y < 0 || x >= dib->width() || y >= dib->height()) return true;
    dib->flushBits();
    const QRgb wanted = qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
    const DibFormat f = dib->format();
    f.write(dib->row(y), x, wanted, &dib->nearestCache);
    // The colour is read back from the bits, so the picture shows the one stored and not the one
    // asked for. A stale picture is left alone, as the next refresh loads the pixel anyway.
    if (dib->imageCurrent) dib->image->setPixel(x, y, f.read(dib->row(y), x));
    return true;
}

// As in dibSetPixel, true means the DC holds a DIB section; a point outside it returns true with
// CLR_INVALID. Pending drawing is flushed first because the colour is taken from the bits.
bool dibGetPixel(DeviceContext& context, int x, int y, COLORREF& color) {
    DibSection* dib = dibOfContext(context);
    if (!dib) return false;
    if (x < 0 || y < 0 || x >= dib->width() || y >= dib->height()) {
        color = CLR_INVALID;
        return true;
    }
    dib->flushBits();
    const QRgb pixel = dib->format().read(dib->row(y), x);
    color = RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
    return true;
}

// Needs a bitmap with a DIB section, since bitmap.dib is used unchecked. A size of at least a
// DIBSECTION gets the full structure, a smaller one just the BITMAP at its start, and one too
// small for that gets 0. With a null buffer, only the byte count is returned.
int dibGetObject(GdiObject& bitmap, int size, LPVOID buffer) {
    DibSection& dib = *bitmap.dib;
    DIBSECTION section{};
    section.dsBm = BITMAP{0, dib.width(), dib.height(), static_cast<LONG>(dib.stride), 1, dib.header.biBitCount, dib.bits()};
    section.dsBmih = dib.header;
    std::copy(std::begin(dib.masks), std::end(dib.masks), section.dsBitfields);
    const int wanted = size >= static_cast<int>(sizeof(DIBSECTION)) ? static_cast<int>(sizeof(DIBSECTION)) : static_cast<int>(sizeof(BITMAP));
    if (!buffer) return wanted;
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    std::memcpy(buffer, &section, static_cast<std::size_t>(wanted));
    return wanted;
}

QImage applyMonochromeRules(const QImage& piece, const DeviceContext* source, const DeviceContext& target) {
    auto monochrome = [](const DeviceContext* context) {
        const GdiObject* bitmap = context ? findGdiObject(reinterpret_cast<HGDIOBJ>(context->bitmap), OBJ_BITMAP) : nullptr;
        return bitmap && bitmap->monochrome;
    };
    const bool fromMono = monochrome(source), toMono = monochrome(&target);
    // Two bitmaps of the same kind need no colour change, so the piece is returned as it is.
    if (fromMono == toMono) return piece;
    QImage result = piece.convertToFormat(QImage::Format_RGB32);
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    // With no source DC, white stands in as the background colour, so white pixels stay white in a
    // monochrome target.
    const QRgb back = source ? (qcolor(source->backColor).rgb() | 0xFF000000u) : white;
    const QRgb textColour = qcolor(target.textColor).rgb(), backColour = qcolor(target.backColor).rgb();
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            // Alpha is forced to full so that the comparisons with back and white depend on the
            // colour alone. The match is exact: a shade one step away from the background becomes
            // black.
            const QRgb pixel = line[x] | 0xFF000000u;
            if (toMono) line[x] = pixel == back ? white : black;
            else line[x] = pixel == white ? backColour : textColour;
        }
    }
    return result;
}

}  // namespace win32::ui

using namespace win32::ui;

namespace {

// Pixels above this many bytes are refused: the layout's sizes are 32-bit.
constexpr std::size_t maxPixelBytes = 0x7FFFFFFF;

bool validSectionHeader(const BITMAPINFOHEADER& h) {
    // Top-down sections, which have a negative height, are refused: DibSection::row places rows
    // bottom-up only and needs a positive height.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth < 1 || h.biHeight < 1 || h.biPlanes != 1) return false;
    switch (h.biBitCount) {
    case 1: case 4: case 8: case 24: return h.biCompression == BI_RGB;
    case 16: case 32: return h.biCompression == BI_RGB || h.biCompression == BI_BITFIELDS;
    default: return false;
    }
}

// For 8 bits, biClrUsed of 16 gives 16 entries, while 0 or 300 gives the full 256. Deeper pixels
// have no table.
std::size_t tableEntries(const BITMAPINFOHEADER& h) {
    if (h.biBitCount > 8) return 0;
    const std::size_t full = std::size_t(1) << h.biBitCount;
    return h.biClrUsed && h.biClrUsed < full ? h.biClrUsed : full;
}

}  // namespace

// Builds the section from a checked header, zeroed bits and a matching picture, then registers it
// as a bitmap object. The bits pointer is cleared first, so a failure leaves the caller with null.
// Sections backed by a file mapping are refused.
extern "C" HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset) {
    if (bits) *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS || section || offset || !validSectionHeader(info->bmiHeader)) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const std::size_t stride = DibFormat::stride(h.biWidth, h.biBitCount);
    // Dividing the limit by the height tests the product without computing it, so it cannot
    // overflow.
    if (stride == 0 || stride > maxPixelBytes / static_cast<std::size_t>(h.biHeight)) return nullptr;
    const std::size_t size = stride * static_cast<std::size_t>(h.biHeight);
    DibFormat format;
    if (!DibFormat::fromHeader(*info, tableEntries(h), format)) return nullptr;
    auto dib = std::make_shared<DibSection>();
    dib->header = h;
    // Masks and colours are kept in their own fields, so the stored header is cut to its basic
    // form and says so in biSize.
    dib->header.biSize = sizeof(BITMAPINFOHEADER);
    dib->header.biSizeImage = static_cast<DWORD>(size);
    dib->stride = stride;
    // A copy, because format.colors points into the caller's info, which may be gone after this
    // call.
    dib->colors.assign(format.colors, format.colors + format.colorCount);
    std::copy(std::begin(format.masks), std::end(format.masks), dib->masks);
    try {
        // The trailing parentheses zero the memory, so a new section starts as index 0 or black.
        // DWORD units give the 32-bit alignment.
        dib->storage.reset(new DWORD[(size + 3) / 4]());
        dib->image = std::make_shared<QImage>(h.biWidth, h.biHeight, QImage::Format_RGB32);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // QImage reports a failed allocation as a null image and not by throwing, so the catch above
    // does not cover it.
    if (dib->image->isNull()) return nullptr;
    // The flag starts out true, and refreshImage would return at once and leave the new picture's
    // pixels unset.
    dib->imageCurrent = false;
    dib->refreshImage();
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_BITMAP;
    // The object and the section share one QImage, so drawing through either reaches the same
    // pixels.
    object->image = dib->image;
    object->dib = dib;
    if (bits) *bits = dib->bits();
    return reinterpret_cast<HBITMAP>(addGdiObject(object));
}

// Covers every live section, whichever DC it is in. Flushing comes before the picture is marked
// stale, so drawing done so far reaches the bits before the program changes them.
extern "C" BOOL GdiFlush() {
    std::lock_guard lock(registryMutex());
    for (DibSection* dib : registry()) {
        dib->flushBits();
        // The program writes the bits next; drawing must see that.
        dib->imageCurrent = false;
    }
    return TRUE;
}

extern "C" UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors) {
    const DeviceContext* context = findDC(dc);
    DibSection* dib = context ? dibOfContext(*context) : nullptr;
    // A section without a colour table has size 0, so any start is refused here. The check also
    // keeps the subtraction below from wrapping. With 16 entries, start 10 and count 20, 6 are
    // copied.
    if (!dib || !colors || start >= dib->colors.size()) return 0;
    const UINT copied = std::min<UINT>(count, static_cast<UINT>(dib->colors.size()) - start);
    std::copy_n(dib->colors.begin() + start, copied, colors);
    return copied;
}

extern "C" UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors) {
    DeviceContext* context = findDC(dc);
    DibSection* dib = context ? dibOfContext(*context) : nullptr;
    if (!dib || !colors || start >= dib->colors.size()) return 0;
    // Pending drawing must be matched against the table it was made with. Flushed after the
    // change, the old indices would show new colours, differ from the picture and be rewritten.
    dib->flushBits();
    const UINT copied = std::min<UINT>(count, static_cast<UINT>(dib->colors.size()) - start);
    std::copy_n(colors, copied, dib->colors.begin() + start);
    dib->colorTableChanged();
    return copied;
}
