// The EM/EC panel reads controller words in datagrams: one list per
// encoding, one datagram per key of the image codec, each an ascending run of
// up to 58 distinct word addresses. In the image a datagram is the marker 60,
// its word count and the words; the codec's message entry becomes the
// 4-byte reference to it (32 KB page from 1, 0x80, offset in the page).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "plcframework/ImageBlock.h"
#include "plcframework/PlcExports.h"
#include "win32/memory.h"

namespace {

using plc::BlockBytes;
using plc::BlockEnd;
using plc::ImageBytes;

constexpr BYTE kMarker = 60;
constexpr BYTE kReferenceMark = 0x80;
constexpr std::size_t kMaxWords = 58;
constexpr std::size_t kReferenceBytes = 4;
constexpr std::int64_t kPageBytes = 32768;
// A reference names its page in one byte.
constexpr std::int64_t kLastPosition = 255 * kPageBytes - 1;
constexpr std::size_t kWordAt = 2;  // the byte address in the panel form

struct Datagram {
    DWORD key = 0;
    WORD number = 0;
    VADDR reference = 0;  // the codec's message entry
    VADDR owner = 0;      // receives the word count
    std::vector<WORD> words;
    std::int64_t written = -1;  // image position, once written
};

std::vector<Datagram> g_list;

WORD get16(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }
void put16(BYTE* p, std::int64_t value) {
    p[0] = static_cast<BYTE>(value);
    p[1] = static_cast<BYTE>(value >> 8);
}

void putReference(BYTE* reference, std::int64_t position) {
    reference[0] = static_cast<BYTE>(position / kPageBytes + 1);
    reference[1] = kReferenceMark;
    put16(reference + 2, position % kPageBytes);
}

// A list left by an encoding that never reached the move belongs to another
// image block: it goes before this encoding starts.
void dropForeignList(VADDR reference) {
    if (!g_list.empty() && BlockEnd(g_list.front().reference) != BlockEnd(reference)) g_list.clear();
}

// The datagram of the key, made when there is none; null when the entry
// cannot take a reference or the owner a count.
Datagram* datagramOf(BYTE* message, BYTE* lengthByte, WORD* messageCount, WORD* totalCount, DWORD key) {
    const VADDR reference = win32::addressOf(message), owner = win32::addressOf(lengthByte);
    if (BlockBytes(reference, kReferenceBytes) == nullptr || BlockBytes(owner, 1) == nullptr) return nullptr;
    dropForeignList(reference);
    for (Datagram& datagram : g_list)
        if (datagram.key == key) return &datagram;
    Datagram made;
    made.key = key;
    made.number = messageCount ? *messageCount : WORD{0};
    made.reference = reference;
    made.owner = owner;
    g_list.push_back(std::move(made));
    if (messageCount) ++*messageCount;
    if (totalCount) ++*totalCount;
    return &g_list.back();
}

std::size_t handleOf(const Datagram* datagram) { return static_cast<std::size_t>(datagram - g_list.data()) + 1; }

}  // namespace

DWORD ExpCreateNewDataGram(BYTE* message, BYTE* lengthByte, WORD* messageCount, WORD* totalCount, DWORD key,
                           uPLCSETUP*, DWORD flag, BYTE*, BYTE*) {
    if (flag != 0) return 0;
    const Datagram* datagram = datagramOf(message, lengthByte, messageCount, totalCount, key);
    return datagram ? static_cast<DWORD>(handleOf(datagram)) : 0;
}

// An item of `valueBytes` bytes takes the words from its byte address on; the
// words a datagram holds already are shared. The counters move only when the
// item was placed.
DWORD ExpPlaceDataItemInDataGram(DWORD valueBytes, BYTE* address, BYTE* message, BYTE* lengthByte,
                                 WORD* messageCount, WORD* totalCount, DWORD key, DWORD, uPLCSETUP*) {
    if (address == nullptr) return 0;
    WORD messages = messageCount ? *messageCount : WORD{0}, total = totalCount ? *totalCount : WORD{0};
    Datagram* datagram = datagramOf(message, lengthByte, &messages, &total, key);
    if (datagram == nullptr) return 0;
    const DWORD first = get16(address + kWordAt);
    const DWORD count = std::max<DWORD>(1, (valueBytes + 1) / 2);
    std::vector<WORD> missing;
    for (DWORD word = first; word < first + count && missing.size() <= kMaxWords; ++word)
        if (word > 0xFFFF || !std::binary_search(datagram->words.begin(), datagram->words.end(), static_cast<WORD>(word)))
            missing.push_back(static_cast<WORD>(word));
    const bool fits = first + count <= 0x10000 && datagram->words.size() + missing.size() <= kMaxWords;
    if (!fits) {
        if (datagram->words.empty()) g_list.erase(g_list.begin() + static_cast<std::ptrdiff_t>(handleOf(datagram) - 1));
        return 0;
    }
    if (missing.empty()) return 1;
    std::vector<WORD> merged;
    std::merge(datagram->words.begin(), datagram->words.end(), missing.begin(), missing.end(),
               std::back_inserter(merged));
    datagram->words = std::move(merged);
    if (messageCount) *messageCount = messages;
    if (totalCount) *totalCount = total;
    return 1;
}

// The datagrams one after another from `position` of the image block; one
// that would pass the block's end (or a page the reference cannot name) is
// not written, nor any after it.
DWORD ExpPlaceDataGramsInProjectFile(BYTE* image, DWORD position) {
    const VADDR base = win32::addressOf(image);
    std::int64_t at = position;
    for (Datagram& datagram : g_list) {
        const std::size_t size = 2 + 2 * datagram.words.size();
        BYTE* out = ImageBytes(base, at, size);
        BYTE* reference = BlockBytes(datagram.reference, kReferenceBytes);
        BYTE* owner = BlockBytes(datagram.owner, 1);
        if (out == nullptr || reference == nullptr || owner == nullptr || at > kLastPosition) break;
        out[0] = kMarker;
        out[1] = static_cast<BYTE>(datagram.words.size());
        for (std::size_t i = 0; i < datagram.words.size(); ++i) put16(out + 2 + 2 * i, datagram.words[i]);
        owner[0] = static_cast<BYTE>(datagram.words.size());
        putReference(reference, at);
        datagram.written = at;
        at += static_cast<std::int64_t>(size);
    }
    return static_cast<DWORD>(at);
}

// The image moved by `shift` bytes, its message entries with it.
void ExpAlignPointersToDataGrams(LONG shift) {
    if (shift != 0) {
        for (const Datagram& datagram : g_list) {
            if (datagram.written < 0) continue;
            BYTE* reference = ImageBytes(datagram.reference, shift, kReferenceBytes);
            const std::int64_t moved = datagram.written + shift;
            if (reference == nullptr || moved < 0 || moved > kLastPosition) continue;
            putReference(reference, moved);
        }
    }
    g_list.clear();
}

// The index of the item's first word in the datagram its reference names.
DWORD ExpDataItemInDataGram(BYTE* message, DWORD, BYTE* image, uPLCSETUP*, BYTE* address, DWORD* offset) {
    const BYTE* reference = BlockBytes(win32::addressOf(message), kReferenceBytes);
    if (reference == nullptr || address == nullptr || reference[1] != kReferenceMark) return 0;
    const std::int64_t position = std::int64_t{reference[0]} * kPageBytes + get16(reference + 2) - kPageBytes;
    if (position < 0) return 0;  // page 0: no datagram
    const VADDR base = win32::addressOf(image);
    const BYTE* head = ImageBytes(base, position, 2);
    if (head == nullptr || head[0] != kMarker) return 0;
    const BYTE* words = ImageBytes(base, position + 2, 2u * head[1]);
    if (words == nullptr && head[1] != 0) return 0;
    const WORD wanted = get16(address + kWordAt);
    for (std::size_t i = 0; i < head[1]; ++i) {
        if (get16(words + 2 * i) != wanted) continue;
        if (offset) *offset = static_cast<DWORD>(i);
        return 1;
    }
    return 0;
}
