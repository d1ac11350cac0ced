/*
 * Writes the picture folder and its placement list to a body and rebuilds them from one. Pictures
 * come first, each a 19-byte head that may be followed by a packed bitmap; placements follow with
 * the same head size, their uses and a text. Whether a bitmap follows is decided from the head
 * alone, by one test shared by both directions, so a head must be final before that test. Bitmap
 * lengths are not stored but computed from the bitmap's own header.
 */
#include "PictureFolder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "HostServices.h"
#include "ProjectLayout.h"

namespace mprj {
namespace {

namespace L = layout;

// Name in bytes 0-8, then five words. For a picture they are width, height, carried value,
// attribute and bitmap flag; for a placement the first two stay 0, then come pixel width, pixel
// height and use count.
constexpr std::size_t kHeadSize = 19;
constexpr std::size_t kNameSize = 9;
constexpr std::size_t kHeaderSize = 40;
constexpr std::size_t kUseSize = 10;
constexpr std::size_t kMemoryUseSize = 14;
// The placement entry in memory.
constexpr std::size_t kPlacementUseCount = 21;
constexpr std::size_t kPlacementUses = 23;
// A use in memory: page code, attribute word and page index as u16, then
// column and row as u32; the body holds all five as u16.
constexpr std::size_t kUseColumn = 6;
constexpr std::size_t kUseRow = 10;
constexpr WORD kBitmapStored = 0x1000;

// Any one sign is enough. Only a name starting with "#" with the flag word 0 and the stored bit
// clear has no bitmap behind it.
bool bitmapFollows(std::span<const BYTE> head) {
    return u16(head, 17) != 0 || (u16(head, 15) & kBitmapStored) != 0 || head[0] != '#';
}

void logPictureRepair() {
    if (FILE* log = std::fopen("PrjFix.txt", "at+")) {
        std::fputs("   Fixed bitmap with zero-dimension...\n", log);
        std::fclose(log);
    }
}

// The five u16 of a stored use from its 14-byte memory form.
std::array<BYTE, kUseSize> storedUse(std::span<const BYTE> use) {
    std::array<BYTE, kUseSize> stored{};
    std::copy_n(use.begin(), kUseColumn, stored.begin());
    // The body has 16 bits for column and row, so only the low word is kept.
    put<WORD>(stored, 6, static_cast<WORD>(u32(use, kUseColumn)));
    put<WORD>(stored, 8, static_cast<WORD>(u32(use, kUseRow)));
    return stored;
}

void loadUse(std::span<const BYTE> stored, std::span<BYTE> use) {
    std::copy_n(stored.begin(), kUseColumn, use.begin());
    put<DWORD>(use, kUseColumn, u16(stored, 6));
    put<DWORD>(use, kUseRow, u16(stored, 8));
}

void writePlacement(BodyOutput& out, std::span<const BYTE> entry) {
    const WORD count = u16(entry, kPlacementUseCount);
    auto items = block(u32(entry, kPlacementUses), std::size_t{count} * kMemoryUseSize);
    // The count must match the uses that follow, so a list that cannot be reached is written as 0
    // uses.
    const WORD written = items.empty() ? 0 : count;
    std::array<BYTE, kHeadSize> head{};
    std::copy_n(entry.begin(), kNameSize, head.begin());
    put<WORD>(head, 13, u16(entry, 13));
    put<WORD>(head, 15, u16(entry, 15));
    put<WORD>(head, 17, written);
    out.put(head);
    for (WORD k = 0; k < written; ++k) out.put(storedUse(items.subspan(k * kMemoryUseSize, kMemoryUseSize)));
    out.zeroText({});
}

}  // namespace

std::size_t bitmapSize(std::span<const BYTE> header) {
    const DWORD headerSize = u32(header, 0);
    const std::int64_t width = get<LONG>(header, 4);
    // A negative height marks a top-down bitmap and takes as many rows. The 64-bit absolute value
    // also holds the lowest LONG.
    const std::int64_t height = std::llabs(get<LONG>(header, 8));
    const std::int64_t bits = u16(header, 14);
    constexpr std::int64_t kLargest = 0x7FFFFFFF;
    if (width < 0 || headerSize < kHeaderSize) throw BodyFault("damaged bitmap header");
    // Rows are padded to 32 bits: 10 pixels of 4 bits are 40 bits, which round up to two units, or
    // 8 bytes.
    const std::int64_t row = (bits * width + 31) / 32 * 4;
    // A header whose rows alone pass the largest block is refused before the
    // product can overflow.
    if (row != 0 && height > kLargest / row) throw BodyFault("damaged bitmap header");
    const std::int64_t size = std::int64_t{headerSize} + paletteSize(header.data()) + height * row;
    if (size > kLargest) throw BodyFault("damaged bitmap header");
    return static_cast<std::size_t>(size);
}

void writePictureFolder(BodyOutput& out, std::span<const BYTE> record) {
    const WORD pictures = u16(record, L::kPictureCount);
    auto folder = block(u32(record, L::kPictures), std::size_t{pictures} * L::kPictureEntrySize);
    for (WORD i = 0; i < pictures; ++i) {
        auto entry = folder.subspan(i * L::kPictureEntrySize, L::kPictureEntrySize);
        auto bitmap = win32::resolve(u32(entry, 9));
        std::size_t size = 0;
        // Size 0 stands for no usable bitmap, whether it is absent, too short, damaged or larger
        // than its block. Catching the fault keeps one such picture from stopping the whole save.
        if (bitmap.size() >= kHeaderSize) {
            try {
                size = bitmapSize(bitmap);
            } catch (const BodyFault&) {
                size = 0;
            }
            if (size > bitmap.size()) size = 0;
        }
        std::array<BYTE, kHeadSize> head{};
        std::copy_n(entry.begin(), kNameSize, head.begin());
        put<WORD>(head, 9, u16(entry, 17));
        put<WORD>(head, 11, u16(entry, 19));
        put<WORD>(head, 13, u16(entry, 13));
        WORD attribute = u16(entry, 15);
        // The bit is cleared before bitmapFollows looks at the head; a "#" picture without a
        // bitmap would otherwise promise one.
        if (size == 0) attribute &= ~kBitmapStored;
        put<WORD>(head, 15, attribute);
        put<WORD>(head, 17, size != 0 ? 1 : 0);
        out.put(head);
        if (size != 0) {
            out.put(bitmap.first(size));
        } else if (bitmapFollows(head)) {
            // A picture named without "#" always carries a bitmap: an empty one
            // keeps the body readable.
            std::array<BYTE, kHeaderSize> empty{};
            put<DWORD>(empty, 0, kHeaderSize);
            out.put(empty);
        }
    }
    const WORD uses = u16(record, L::kPictureUseCount);
    auto useList = block(u32(record, L::kPictureUses), std::size_t{uses} * L::kPictureEntrySize);
    for (WORD i = 0; i < uses; ++i) writePlacement(out, useList.subspan(i * L::kPictureEntrySize, L::kPictureEntrySize));
}

void readPictureFolder(BodyCursor& in, std::span<BYTE> record, WORD pictureCount, WORD useCount,
                       Allocations& blocks, bool repair) {
    // Both counts and both pointers are zeroed before anything can throw, so no stored address
    // survives a fault.
    for (std::size_t at = L::kPictureCount; at < L::kPictureUses + 4; at += 2) put<WORD>(record, at, 0);
    if (pictureCount == 0) return;
    const VADDR folder = blocks.application(std::size_t{pictureCount} * L::kPictureEntrySize);
    const VADDR useList = useCount ? blocks.application(std::size_t{useCount} * L::kPictureEntrySize) : 0;
    if (!folder || (useCount && !useList)) throw BodyFault("no memory for the picture folder");
    put<VADDR>(record, L::kPictures, folder);
    put<VADDR>(record, L::kPictureUses, useList);
    bool repaired = false;
    for (WORD i = 0; i < pictureCount; ++i) {
        std::array<BYTE, kHeadSize> head;
        const auto stored = in.take(kHeadSize);
        std::copy(stored.begin(), stored.end(), head.begin());
        // Such an entry would be read as having no bitmap. The next bytes are therefore tried as
        // the following head: if they are really a bitmap header, the word at 9 lies inside its
        // height field and is 0 for a height of, say, 100. A zero width or height thus sets the
        // stored bit.
        if (repair && (u16(head, 15) & kBitmapStored) == 0 && head[0] == '#') {
            if (i + 1 < pictureCount) {
                if (in.left() >= kHeadSize) {
                    const auto next = in.peek(kHeadSize);
                    if (u16(next, 9) == 0 || u16(next, 11) == 0) {
                        put<WORD>(head, 15, kBitmapStored);
                        repaired = true;
                        logPictureRepair();
                    }
                }
            } else if (repaired) {
                // The last picture has no following head to test, so it goes by whether an earlier
                // one was mended.
                put<WORD>(head, 15, kBitmapStored);
            }
        }
        auto entry = block(folder + i * L::kPictureEntrySize, L::kPictureEntrySize);
        std::copy_n(head.begin(), kNameSize, entry.begin());
        put<WORD>(entry, 17, u16(head, 9));
        put<WORD>(entry, 19, u16(head, 11));
        put<WORD>(entry, 13, u16(head, 13));
        put<WORD>(entry, 15, u16(head, 15));
        if (bitmapFollows(head)) {
            // The header is only peeked at, so the take below still copies it together with the
            // palette and rows.
            const std::size_t size = bitmapSize(in.peek(kHeaderSize));
            put<VADDR>(entry, 9, blocks.globalCopy(in.take(size)));
        }
        put<WORD>(record, L::kPictureCount, static_cast<WORD>(i + 1));
    }
    for (WORD i = 0; i < useCount; ++i) {
        const auto head = in.take(kHeadSize);
        const std::int16_t stored = get<std::int16_t>(head, 17);
        // The count is read as signed, so 0xFFFF is -1 and gives no uses.
        const WORD count = stored < 0 ? 0 : static_cast<WORD>(stored);
        auto entry = block(useList + i * L::kPictureEntrySize, L::kPictureEntrySize);
        std::copy_n(head.begin(), kNameSize, entry.begin());
        put<WORD>(entry, 13, u16(head, 13));
        put<WORD>(entry, 15, u16(head, 15));
        // Taken even if the allocation below fails, because the cursor must reach the text behind
        // the uses. The entry then gets count 0 and a null pointer.
        const auto uses = in.take(std::size_t{count} * kUseSize);
        const VADDR items = count ? blocks.application(std::size_t{count} * kMemoryUseSize) : 0;
        if (items) {
            auto itemBytes = block(items, std::size_t{count} * kMemoryUseSize);
            for (WORD k = 0; k < count; ++k)
                loadUse(uses.subspan(k * kUseSize, kUseSize), itemBytes.subspan(k * kMemoryUseSize, kMemoryUseSize));
        }
        put<WORD>(entry, kPlacementUseCount, items ? count : 0);
        put<VADDR>(entry, kPlacementUses, items);
        in.zeroText();
        put<WORD>(record, L::kPictureUseCount, static_cast<WORD>(i + 1));
    }
}

}  // namespace mprj
