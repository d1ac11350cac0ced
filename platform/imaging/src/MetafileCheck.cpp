#include "MetafileCheck.h"

#include <cstring>

#include "imaging/Picture.h"

namespace imaging {
namespace {

// Little-endian reads that mark the view bad instead of reading past it.
class View {
public:
    explicit View(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint32_t u16(std::uint64_t at) { return std::uint32_t(read(at, 2)); }
    std::uint32_t u32(std::uint64_t at) { return std::uint32_t(read(at, 4)); }
    std::int32_t s32(std::uint64_t at) { return std::int32_t(u32(at)); }
    std::int32_t s16(std::uint64_t at) { return std::int16_t(std::uint16_t(u16(at))); }
    std::uint64_t size() const { return bytes_.size(); }
    // Marks the view bad unless `length` bytes from `at` lie inside it.
    bool holds(std::uint64_t at, std::uint64_t length) {
        if (at > bytes_.size() || length > bytes_.size() - at) ok_ = false;
        return ok_;
    }
    std::span<const std::uint8_t> part(std::uint64_t at, std::uint64_t length) {
        return holds(at, length) ? bytes_.subspan(at, length) : std::span<const std::uint8_t>();
    }
    bool ok() const { return ok_; }
    void fail() { ok_ = false; }

private:
    std::uint64_t read(std::uint64_t at, int width) {
        if (!holds(at, std::uint64_t(width))) return 0;
        std::uint64_t value = 0;
        std::memcpy(&value, bytes_.data() + at, std::size_t(width));
        return value;
    }
    std::span<const std::uint8_t> bytes_;
    bool ok_ = true;
};

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::uint64_t kPlaceableSize = 22, kWmfHeaderSize = 18, kWmfRecordHead = 6;
constexpr std::uint64_t kEmfHeaderSize = 88;

// A packed bitmap header `info` (with its colours) over pixels of which
// `pixelBytes` are there; `entrySize` is a colour entry's size (2 for palette
// indexes, 3 in a core header, else 4).
bool isConsistentDib(std::span<const std::uint8_t> info, std::uint64_t pixelBytes, std::uint64_t entrySize) {
    View dib(info);
    const std::uint32_t headerSize = dib.u32(0);
    std::int64_t width = 0, height = 0;
    std::uint32_t bits = 0, compression = 0, imageSize = 0, colours = 0;
    if (headerSize == 12) {
        width = dib.u16(4), height = dib.u16(6), bits = dib.u16(10);
        entrySize = entrySize == 2 ? 2 : 3;
    } else if (headerSize >= 40 && headerSize <= 124) {
        width = dib.s32(4), height = dib.s32(8), bits = dib.u16(14);
        compression = dib.u32(16), imageSize = dib.u32(20), colours = dib.u32(32);
    } else {
        return false;
    }
    if (height < 0) height = -height;
    if (!dib.ok() || !isAcceptableSize(width, height)) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    if (colours == 0 && bits <= 8) colours = 1u << bits;
    if (colours > 65536) return false;
    std::uint64_t tableBytes = std::uint64_t(colours) * entrySize;
    if (compression == 3 && headerSize == 40) tableBytes += 12;  // the three masks
    if (!dib.holds(headerSize, tableBytes)) return false;
    const std::uint64_t stride = (std::uint64_t(width) * bits + 31) / 32 * 4;
    if (compression == 0 || compression == 3) return stride * std::uint64_t(height) <= pixelBytes;
    if (compression == 1 || compression == 2) return imageSize > 0 && imageSize <= pixelBytes;
    return false;
}

// A bitmap at `at` in a record that holds its header, colours and pixels
// one after the other up to its end.
bool isConsistentPackedDib(View& record, std::uint64_t at, std::uint64_t entrySize) {
    const std::span<const std::uint8_t> rest = record.part(at, record.size() > at ? record.size() - at : 0);
    if (!record.ok() || rest.size() < 12) return false;
    View head(rest);
    const std::uint32_t headerSize = head.u32(0);
    if (headerSize > rest.size()) return false;
    // The pixels follow the colours; their count is not known before the
    // header is read, so the whole rest is offered and the table subtracted.
    const std::uint32_t bits = headerSize == 12 ? head.u16(10) : head.u16(14);
    std::uint64_t colours = headerSize >= 40 ? head.u32(32) : 0;
    if (colours == 0 && bits <= 8) colours = 1u << bits;
    std::uint64_t used = headerSize + colours * (headerSize == 12 && entrySize != 2 ? 3 : entrySize);
    if (headerSize == 40 && head.u32(16) == 3) used += 12;
    if (used > rest.size()) return false;
    return isConsistentDib(rest, rest.size() - used, entrySize);
}

// ---- WMF ----

// The parameters of one record (after its size and function).
bool isConsistentWmfRecord(std::uint32_t function, View params) {
    const std::uint64_t length = params.size();
    switch (function) {
    case 0x0324:  // META_POLYGON
    case 0x0325:  // META_POLYLINE
        return params.u16(0) <= (length - 2) / 4 && params.ok();
    case 0x0538: {  // META_POLYPOLYGON
        const std::uint64_t polygons = params.u16(0);
        if (!params.holds(2, polygons * 2)) return false;
        std::uint64_t points = 0;
        for (std::uint64_t i = 0; i < polygons; ++i) points += params.u16(2 + 2 * i);
        return polygons * 2 + 2 + points * 4 <= length;
    }
    case 0x0521:  // META_TEXTOUT
        return 2 + (std::uint64_t(params.u16(0)) + 1) / 2 * 2 + 4 <= length && params.ok();
    case 0x0A32: {  // META_EXTTEXTOUT: y, x, count, options, [rectangle], text, [advances]
        const std::uint64_t count = params.u16(4), options = params.u16(6);
        const std::uint64_t text = 8 + ((options & 0x0006) ? 8 : 0);
        return params.ok() && text + count <= length;
    }
    case 0x00F7:  // META_CREATEPALETTE
    case 0x0037:  // META_SETPALENTRIES
    case 0x0436:  // META_ANIMATEPALETTE
        return params.ok() && 4 + std::uint64_t(params.u16(2)) * 4 <= length;
    // Bitmap records; each without a bitmap is no longer than its fixed part.
    case 0x0940:  // META_DIBBITBLT: rop, source y, x, height, width, destination y, x, bitmap
        return length <= 18 || isConsistentPackedDib(params, 16, 4);
    case 0x0B41:  // META_DIBSTRETCHBLT: rop, source size and origin, destination size and origin
        return length <= 22 || isConsistentPackedDib(params, 20, 4);
    case 0x0F43:  // META_STRETCHDIB: rop, colour use, then as META_DIBSTRETCHBLT
        return isConsistentPackedDib(params, 22, params.u16(4) == 1 ? 2 : 4);
    case 0x0D33:  // META_SETDIBTODEV: colour use, scan count, start scan, source, size, destination
        return isConsistentPackedDib(params, 18, params.u16(0) == 1 ? 2 : 4);
    case 0x0142:  // META_DIBCREATEPATTERNBRUSH: style, colour use
        return isConsistentPackedDib(params, 4, params.u16(2) == 1 ? 2 : 4);
    default:
        return true;
    }
}

}  // namespace

bool isConsistentWmf(std::span<const std::uint8_t> bytes) {
    View file(bytes);
    const std::uint64_t start = file.size() >= kPlaceableSize && file.u32(0) == kPlaceableKey ? kPlaceableSize : 0;
    const std::uint64_t available = file.size() - start;
    View header(file.part(start, kWmfHeaderSize));
    if (!header.ok()) return false;
    const std::uint64_t fileWords = header.u32(6), largestRecord = header.u32(12);
    // Both libwmf's record buffer and the stream it reads are sized by these.
    if (header.u16(2) != 9 || fileWords * 2 > available || largestRecord < 3 || largestRecord * 2 > available) return false;
    const std::uint64_t end = start + fileWords * 2;
    std::uint64_t at = start + kWmfHeaderSize;
    while (at + kWmfRecordHead <= end) {
        const std::uint64_t words = file.u32(at);
        const std::uint32_t function = file.u16(at + 4);
        if (words < 3 || words > largestRecord || words * 2 > end - at) return false;
        if (function == 0) return true;  // META_EOF
        if (!isConsistentWmfRecord(function, View(file.part(at + kWmfRecordHead, words * 2 - kWmfRecordHead))))
            return false;
        at += words * 2;
    }
    return file.ok() && at == end;
}

// ---- EMF ----

namespace {

enum : std::uint32_t {
    kEmrEof = 14,
    kEmrSelectObject = 37,
    kEmrDeleteObject = 40,
    kEmrGdiComment = 70,
};

// A bitmap given by four fields (header offset and size, pixel offset and
// size) at `fields` in the record.
bool isConsistentEmfBitmap(View& record, std::uint64_t fields, std::uint64_t entrySize) {
    const std::uint64_t infoAt = record.u32(fields), infoSize = record.u32(fields + 4);
    const std::uint64_t bitsAt = record.u32(fields + 8), bitsSize = record.u32(fields + 12);
    if (!record.ok()) return false;
    if (infoSize == 0) return bitsSize == 0;
    const std::span<const std::uint8_t> info = record.part(infoAt, infoSize);
    return record.holds(bitsAt, bitsSize) && isConsistentDib(info, bitsSize, entrySize);
}

// A region's data of `size` bytes at `at`: a 32-byte header and its rectangles.
bool isConsistentRegion(View& record, std::uint64_t at, std::uint64_t size) {
    if (size == 0) return record.holds(at, 0);
    View region(record.part(at, size));
    return record.ok() && region.u32(0) == 32 && 32 + std::uint64_t(region.u32(8)) * 16 <= size && region.ok();
}

// The EMF+ records inside a comment that holds them.
bool isConsistentEmfPlus(View data) {
    std::uint64_t at = 4;  // after "EMF+"
    while (at < data.size()) {
        const std::uint64_t size = data.u32(at + 4), dataSize = data.u32(at + 8);
        if (!data.ok() || size < 12 || size > data.size() - at || dataSize > size - 12) return false;
        at += size;
    }
    return true;
}

bool isConsistentEmfRecord(std::uint32_t type, View record, std::uint64_t handles) {
    const std::uint64_t length = record.size();
    switch (type) {
    case 2: case 3: case 4: case 5: case 6:  // poly-Bézier, polygon, polyline and the "to" forms
        return record.ok() && 28 + std::uint64_t(record.u32(24)) * 8 <= length;
    case 85: case 86: case 87: case 88: case 89:  // their 16-bit forms
        return record.ok() && 28 + std::uint64_t(record.u32(24)) * 4 <= length;
    case 7: case 8: case 90: case 91: {  // polypolyline and polypolygon, 32 and 16 bits
        const std::uint64_t polygons = record.u32(24), points = record.u32(28);
        const std::uint64_t pointSize = type >= 90 ? 4 : 8;
        if (!record.ok() || 32 + polygons * 4 + points * pointSize > length) return false;
        std::uint64_t counted = 0;
        for (std::uint64_t i = 0; i < polygons; ++i) counted += record.u32(32 + 4 * i);
        return counted <= points;
    }
    case 56: case 92: {  // EMR_POLYDRAW, EMR_POLYDRAW16: points, then a type byte each
        const std::uint64_t count = record.u32(24);
        return record.ok() && 28 + count * (type == 56 ? 8 : 4) + count <= length;
    }
    case 83: case 84: {  // EMR_EXTTEXTOUTA/W: the text record from byte 36
        const std::uint64_t count = record.u32(44), textAt = record.u32(48), options = record.u32(52);
        const std::uint64_t advancesAt = record.u32(72);
        if (!record.ok() || !record.holds(textAt, count * (type == 84 ? 2 : 1))) return false;
        return advancesAt == 0 || record.holds(advancesAt, count * ((options & 0x2000) ? 8 : 4));
    }
    case 49:  // EMR_CREATEPALETTE: index, version, entry count, entries
        return record.ok() && 16 + std::uint64_t(record.u16(14)) * 4 <= length && record.u32(8) < handles;
    case 50:  // EMR_SETPALETTEENTRIES
        return record.ok() && 20 + std::uint64_t(record.u32(16)) * 4 <= length;
    case kEmrGdiComment: {
        const std::uint64_t size = record.u32(8);
        if (!record.ok() || 12 + size > length) return false;
        View data(record.part(12, size));
        return size < 4 || data.u32(0) != 0x2B464D45 || isConsistentEmfPlus(data);  // "EMF+"
    }
    case 71: case 72: case 73: case 74: {  // fill, frame, invert and paint a region
        const std::uint64_t dataAt = type == 71 ? 32 : type == 72 ? 40 : 28;
        return isConsistentRegion(record, dataAt, record.u32(24));
    }
    case 75:  // EMR_EXTSELECTCLIPRGN
        return isConsistentRegion(record, 16, record.u32(8));
    case 76: case 77: case 78: case 114: case 116:  // bit blocks: the source bitmap's fields
        return length < 100 || isConsistentEmfBitmap(record, 84, record.u32(80) == 1 ? 2 : 4);
    case 80: case 81:  // EMR_SETDIBITSTODEVICE, EMR_STRETCHDIBITS
        return isConsistentEmfBitmap(record, 48, record.u32(64) == 1 ? 2 : 4);
    case 93: case 94:  // EMR_CREATEMONOBRUSH, EMR_CREATEDIBPATTERNBRUSHPT
        return record.u32(8) < handles && isConsistentEmfBitmap(record, 16, record.u32(12) == 1 ? 2 : 4);
    case 95:  // EMR_EXTCREATEPEN: its bitmap, then the style entries
        return record.u32(8) < handles && isConsistentEmfBitmap(record, 12, 4) &&
               52 + std::uint64_t(record.u32(48)) * 4 <= length;
    case 38: case 39: case 82:  // create a pen, a brush, a font
        return record.ok() && record.u32(8) < handles;
    case kEmrSelectObject: case kEmrDeleteObject: {
        const std::uint32_t index = record.u32(8);
        return record.ok() && ((index & 0x80000000u) != 0 || index < handles);  // stock objects have the top bit
    }
    default:
        return true;
    }
}

}  // namespace

bool isConsistentEmf(std::span<const std::uint8_t> bytes) {
    View file(bytes);
    const std::uint64_t headerSize = file.u32(4), total = file.u32(48), handles = file.u16(56);
    const std::uint64_t descriptionLength = file.u32(60), descriptionAt = file.u32(64);
    if (!file.ok() || file.u32(0) != 1 || headerSize < kEmfHeaderSize || headerSize % 4 != 0) return false;
    if (headerSize > total || total > file.size() || handles == 0) return false;
    if (descriptionLength != 0 &&
        (descriptionAt < kEmfHeaderSize || descriptionAt > headerSize || descriptionLength * 2 > headerSize - descriptionAt))
        return false;
    std::uint64_t at = headerSize;
    while (at + 8 <= total) {
        const std::uint32_t type = file.u32(at);
        const std::uint64_t size = file.u32(at + 4);
        if (size < 8 || size % 4 != 0 || size > total - at) return false;
        if (type == kEmrEof) return true;
        if (!isConsistentEmfRecord(type, View(file.part(at, size)), handles)) return false;
        at += size;
    }
    return file.ok() && at == total;
}

}  // namespace imaging
