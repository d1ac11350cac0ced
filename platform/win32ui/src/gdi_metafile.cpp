/*
 * Loads an enhanced metafile from memory and replays it on a device context, scaled into a target
 * rectangle. SetEnhMetaFileBits copies the bytes, checks the header and the whole record chain,
 * and hands out a heap-allocated Picture as the handle. PlayEnhMetaFile relies on that check: it
 * walks the records without testing their sizes against the buffer again, and tests only that each
 * body is long enough for the fields it reads. DeleteEnhMetaFile ends the handle's life.
 */
#include "win32ui/gdi_metafile.h"

#include <cstring>
#include <vector>

namespace {

struct Picture {
    std::vector<BYTE> bytes;
    RECT bounds{};
};

constexpr std::size_t kRecordHead = 8;
constexpr std::size_t kHeaderMinimum = 88;

// Copies through memcpy because the byte buffer gives no alignment guarantee for T; T must be
// trivially copyable.
template <class T>
T Read(const BYTE* at) {
    T value{};
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Every record lies inside the picture: a size of at least 8, a multiple of
// 4, not past the end.
bool RecordsFit(const std::vector<BYTE>& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Comparing against the bytes left, rather than adding to the offset, cannot overflow. It
        // also guarantees that the type and size fields can be read.
        if (bytes.size() - at < kRecordHead) return false;
        const DWORD size = Read<DWORD>(&bytes[at + 4]);
        if (size < kRecordHead || size % 4 != 0 || size > bytes.size() - at) return false;
        // The chain must reach an EOF record; running out of bytes first is a failure. Whatever
        // follows EOF is not examined, and playback stops there too.
        if (Read<DWORD>(&bytes[at]) == EMR_EOF) return true;
        at += size;
    }
    return false;
}

// Maps the picture's bounds onto the target rectangle.
struct Mapping {
    RECT from, to;
    // With bounds from 10 to 110 and a target from 0 to 50, x = 60 gives 0 + 50 * 50 / 100 = 25.
    LONG X(LONG x) const { return to.left + Scale(x - from.left, to.right - to.left, from.right - from.left); }
    LONG Y(LONG y) const { return to.top + Scale(y - from.top, to.bottom - to.top, from.bottom - from.top); }
    LONG Width(LONG w) const { return Scale(w, to.right - to.left, from.right - from.left); }
    // The product is formed in 64 bits so that large coordinates do not overflow before the
    // division. An empty or inverted source extent leaves the value unscaled instead of dividing
    // by zero.
    static LONG Scale(LONG value, LONG target, LONG source) {
        return source > 0 ? static_cast<LONG>(static_cast<long long>(value) * target / source) : value;
    }
};

// Drops the top byte, leaving plain red, green and blue.
COLORREF ColourAt(const BYTE* at) { return Read<DWORD>(at) & 0xFFFFFFu; }

}  // namespace

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* bytes) {
    // The minimum size must be established before the signature at offset 40 and the bounds at 8
    // to 23 are read.
    if (!bytes || size < kHeaderMinimum) return nullptr;
    std::vector<BYTE> copy(bytes, bytes + size);
    if (Read<DWORD>(copy.data()) != EMR_HEADER || Read<DWORD>(&copy[40]) != ENHMETA_SIGNATURE) return nullptr;
    if (Read<DWORD>(&copy[4]) < kHeaderMinimum || !RecordsFit(copy)) return nullptr;
    auto* picture = new Picture{std::move(copy), {}};
    // The header's bounds include their last pixel, while Mapping needs an exclusive right and
    // bottom: 0 to 99 becomes 0 to 100, a width of 100.
    picture->bounds = RECT{Read<LONG>(&picture->bytes[8]), Read<LONG>(&picture->bytes[12]),
                           Read<LONG>(&picture->bytes[16]) + 1, Read<LONG>(&picture->bytes[20]) + 1};
    return reinterpret_cast<HENHMETAFILE>(picture);
}

BOOL DeleteEnhMetaFile(HENHMETAFILE picture) {
    delete reinterpret_cast<Picture*>(picture);
    return picture ? TRUE : FALSE;
}

BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE handle, const RECT* rect) {
    const auto* picture = reinterpret_cast<const Picture*>(handle);
    if (!dc || !picture || !rect) return FALSE;
    const Mapping map{picture->bounds, *rect};
    // The picture's objects by their index; stock objects are never deleted.
    struct Made {
        HGDIOBJ handle = nullptr;
        bool owned = false;
    };
    std::vector<Made> objects;
    // Clearing the slot makes a second drop harmless, so the final sweep can pass over slots
    // already deleted.
    const auto drop = [](Made& made) {
        if (made.owned) DeleteObject(made.handle);
        made = {};
    };
    const HGDIOBJ previousPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    const HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    const auto object = [&](DWORD index) -> HGDIOBJ {
        if (index & ENHMETA_STOCK_OBJECT) return GetStockObject(static_cast<int>(index & ~ENHMETA_STOCK_OBJECT));
        return index < objects.size() ? objects[index].handle : nullptr;
    };
    const auto keep = [&](DWORD index, Made made) {
        // The index comes from the picture, so this cap limits the table to 1024 slots. An object
        // refused here is deleted at once, as nothing else holds its handle.
        if (index >= 1024) {
            drop(made);
            return;
        }
        if (index >= objects.size()) objects.resize(index + 1);
        // A picture may reuse an index; the earlier object is released before its slot is
        // overwritten.
        drop(objects[index]);
        objects[index] = made;
    };
    const std::vector<BYTE>& bytes = picture->bytes;
    for (std::size_t at = 0; at < bytes.size();) {
        const DWORD type = Read<DWORD>(&bytes[at]);
        const DWORD size = Read<DWORD>(&bytes[at + 4]);
        const BYTE* body = &bytes[at + kRecordHead];
        // Cannot wrap below zero, because RecordsFit accepted only sizes of at least 8.
        const std::size_t length = size - kRecordHead;
        if (type == EMR_EOF) break;
        switch (type) {
        case EMR_CREATEPEN:
            if (length >= 20) {
                // Scaling can round a thin pen down to 0, for example 1 * 50 / 100; CreatePen
                // raises that to 1.
                const LONG width = map.Width(Read<LONG>(body + 8));
                keep(Read<DWORD>(body), {reinterpret_cast<HGDIOBJ>(CreatePen(static_cast<int>(Read<DWORD>(body + 4)),
                                                                             width, ColourAt(body + 16))),
                                         true});
            }
            break;
        case EMR_CREATEBRUSHINDIRECT:
            if (length >= 16) {
                const DWORD style = Read<DWORD>(body + 4);
                // Styles other than BS_NULL are drawn as a solid brush of the record's colour.
                keep(Read<DWORD>(body), style == BS_NULL
                                            ? Made{GetStockObject(NULL_BRUSH), false}
                                            : Made{reinterpret_cast<HGDIOBJ>(CreateSolidBrush(ColourAt(body + 8))), true});
            }
            break;
        case EMR_SELECTOBJECT:
            if (length >= 4)
                if (HGDIOBJ chosen = object(Read<DWORD>(body))) SelectObject(dc, chosen);
            break;
        case EMR_DELETEOBJECT:
            if (length >= 4) {
                const DWORD index = Read<DWORD>(body);
                if (index < objects.size() && objects[index].handle) {
                    // The object may be the selected pen or brush, so stock ones take its place
                    // before it is deleted.
                    SelectObject(dc, GetStockObject(BLACK_PEN));
                    SelectObject(dc, GetStockObject(WHITE_BRUSH));
                    drop(objects[index]);
                }
            }
            break;
        case EMR_RECTANGLE:
        case EMR_ELLIPSE:
            if (length >= 16) {
                const int l = map.X(Read<LONG>(body)), t = map.Y(Read<LONG>(body + 4));
                const int r = map.X(Read<LONG>(body + 8)), b = map.Y(Read<LONG>(body + 12));
                if (type == EMR_RECTANGLE) Rectangle(dc, l, t, r, b);
                else Ellipse(dc, l, t, r, b);
            }
            break;
        case EMR_POLYGON16:
            if (length >= 20) {
                const DWORD count = Read<DWORD>(body + 16);
                // Dividing the space left keeps the test free of overflow: a body of 32 bytes has
                // room for (32 - 20) / 4 = 3 points of two 16-bit values each.
                if (count > 0 && count <= (length - 20) / 4) {
                    std::vector<POINT> points(count);
                    for (DWORD i = 0; i < count; ++i)
                        points[i] = {map.X(Read<SHORT>(body + 20 + 4 * i)), map.Y(Read<SHORT>(body + 22 + 4 * i))};
                    Polygon(dc, points.data(), static_cast<int>(count));
                }
            }
            break;
        default: break;  // a kind our pictures do not use
        }
        at += size;
    }
    // The caller's pen and brush go back first, so that the picture's own are no longer in use
    // when the sweep below deletes them.
    SelectObject(dc, previousPen);
    SelectObject(dc, previousBrush);
    for (Made& made : objects) drop(made);
    return TRUE;
}
