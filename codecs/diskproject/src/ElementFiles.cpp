/*
 * Turns the network record and the tag table into self-contained byte sequences and back.
 * Addresses mean nothing outside the process, so the encoders work on copies, replace the address
 * slots and append what they pointed to; the decoders put new global blocks into those slots. No
 * appended list has a length of its own: its size follows from the count in the record that owns
 * it, so both sides must apply the same tests in the same order. Both decoders walk the whole
 * element before they allocate or change anything.
 */
#include "ElementFiles.h"

#include <algorithm>
#include <array>
#include <string>

#include "BodyStreams.h"
#include "PresenceSlots.h"
#include "ProjectLayout.h"
#include "StringFolder.h"

namespace mprj {
namespace {

namespace L = layout;

constexpr std::size_t kNetworkImageSize = 75;
constexpr std::size_t kNetworkRecordAt = 3;
constexpr std::size_t kTagHeadSize = 20;
constexpr std::size_t kTagNameMax = 255;

// Both conditions are needed: a count with flag bit 0 clear, or the flag with a count of 0, means
// that no list bytes follow.
bool hasList(std::span<const BYTE> owner, std::size_t at) {
    return (owner[at + L::kSetupListFlags] & 1) != 0 && u16(owner, at + L::kSetupListCount) != 0;
}

// Also empty when the address names no live block or one shorter than the count asks for; the
// encoders then store the owner as having no list.
std::span<const BYTE> listOf(std::span<const BYTE> owner, std::size_t at) {
    if (!hasList(owner, at)) return {};
    return block(u32(owner, at + L::kSetupList), std::size_t{u16(owner, at + L::kSetupListCount)} * L::kSetupRecordSize);
}

// Replaces whatever the slot held in the element with a new handle or 0, so a stored slot value is
// never used as an address. The bytes are taken before the allocation, which keeps the cursor in
// step with the next list even when memory runs out; count and flag are then cleared to match the
// missing list.
void readList(BodyCursor& in, std::span<BYTE> owner, std::size_t at) {
    HGLOBAL list = 0;
    if (hasList(owner, at)) {
        const auto bytes = in.take(std::size_t{u16(owner, at + L::kSetupListCount)} * L::kSetupRecordSize);
        list = GlobalAlloc(GHND, bytes.size());
        if (list) {
            std::copy(bytes.begin(), bytes.end(), win32::resolve(list).begin());
        } else {
            put<WORD>(owner, at + L::kSetupListCount, 0);
            owner[at + L::kSetupListFlags] &= ~1;
        }
    }
    put<DWORD>(owner, at + L::kSetupList, list);
}

}  // namespace

std::vector<BYTE> encodeNetworkElement(const BYTE* networkRecord) {
    std::array<BYTE, kNetworkImageSize> image;
    std::copy_n(networkRecord, image.size(), image.begin());
    BodyOutput out;
    auto nodes = listOf(image, kNetworkRecordAt);
    // The reader decides from this count whether nodes follow, so it must be 0 when none are
    // written.
    if (nodes.empty()) put<WORD>(image, kNetworkRecordAt + L::kSetupListCount, 0);
    std::vector<BYTE> nodeCopy(nodes.begin(), nodes.end());
    std::vector<std::span<const BYTE>> lists;
    for (std::size_t i = 0; i < nodeCopy.size() / L::kSetupRecordSize; ++i) {
        const std::size_t at = i * L::kSetupRecordSize;
        // The list has to be looked up before its slot is changed below, since the slot holds the
        // only address of it.
        auto list = listOf(nodeCopy, at);
        if (list.empty()) put<WORD>(std::span<BYTE>(nodeCopy), at + L::kSetupListCount, 0);
        lists.push_back(list);
        // The reader allocates the list anew: the slot only says it follows.
        if (list.empty()) clearSlots(std::span<BYTE>(nodeCopy), {at + L::kSetupList});
        markPresence(std::span<BYTE>(nodeCopy), {at + L::kSetupList});
    }
    if (nodes.empty()) clearSlots(image, {kNetworkRecordAt + L::kSetupList});
    markPresence(image, {kNetworkRecordAt + L::kSetupList});
    out.put(image);
    out.put(nodeCopy);
    // All nodes come first, then their lists in node order; the reader finds each list only by
    // that order.
    for (auto list : lists) out.put(list);
    return std::move(out.bytes());
}

void decodeNetworkElement(std::span<const BYTE> element, BYTE* networkRecord) {
    BodyCursor in(element);
    std::array<BYTE, kNetworkImageSize> image;
    const auto stored = in.take(kNetworkImageSize);
    std::copy(stored.begin(), stored.end(), image.begin());
    // Check the whole element before anything is allocated.
    BodyCursor check = in;
    std::array<BYTE, kNetworkImageSize> probe = image;
    if (hasList(probe, kNetworkRecordAt)) {
        const auto nodes = check.take(std::size_t{u16(probe, kNetworkRecordAt + L::kSetupListCount)} * L::kSetupRecordSize);
        for (std::size_t i = 0; i < nodes.size() / L::kSetupRecordSize; ++i)
            if (hasList(nodes, i * L::kSetupRecordSize))
                check.skip(std::size_t{u16(nodes, i * L::kSetupRecordSize + L::kSetupListCount)} * L::kSetupRecordSize);
    }
    // The check above followed the same counts, so no read can run out from here on. A fault now
    // would lose the new blocks, which no Allocations logs.
    readList(in, image, kNetworkRecordAt);
    if (const HGLOBAL nodes = u32(image, kNetworkRecordAt + L::kSetupList)) {
        auto list = win32::resolve(nodes);
        for (std::size_t i = 0; i < u16(image, kNetworkRecordAt + L::kSetupListCount); ++i)
            readList(in, list, i * L::kSetupRecordSize);
    }
    // The caller's record is written last, so an element that faults leaves it untouched.
    std::copy(image.begin(), image.end(), networkRecord);
}

// The head holds the tag count at offset 0 and the list's address at 16; a tag holds its name's
// string reference at offset 2. Three tags with references 7, 0 and 9, where 7 is "Go" and 9
// cannot be resolved, take 20 + 135 + 3 + 1 = 159 bytes.
std::vector<BYTE> encodeTagElement(const BYTE* tagHead, sPROJECT* project) {
    std::array<BYTE, kTagHeadSize> head;
    std::copy_n(tagHead, head.size(), head.begin());
    const WORD count = u16(head, 0);
    auto tags = block(u32(head, 16), std::size_t{count} * L::kTagSize);
    if (tags.empty()) put<WORD>(head, 0, 0);
    // The reader allocates the tag list anew from the count.
    clearSlots(head, {16});
    BodyOutput out;
    out.put(head);
    out.put(tags);
    std::array<char, kTagNameMax> name;
    for (std::size_t i = 0; i < tags.size() / L::kTagSize; ++i) {
        const WORD reference = u16(tags, i * L::kTagSize + 2);
        if (reference == 0) continue;
        // A name that cannot be fetched is still written, as a lone zero byte. Leaving it out
        // would give every later tag the name of its successor.
        if (!RemoveString(reference, project, name.data(), static_cast<int>(name.size()), FALSE)) name[0] = 0;
        out.zeroText(name.data());
    }
    return std::move(out.bytes());
}

bool decodeTagElement(std::span<const BYTE> element, BYTE* tagHead, sPROJECT* project) {
    BodyCursor in(element);
    const auto head = in.take(kTagHeadSize);
    const WORD count = u16(head, 0);
    const auto stored = in.take(std::size_t{count} * L::kTagSize);
    // The names are checked before anything is changed.
    BodyCursor names = in;
    for (WORD i = 0; i < count; ++i)
        if (u16(stored, i * L::kTagSize + 2) != 0) names.zeroText();
    std::copy(head.begin(), head.end(), tagHead);
    const HGLOBAL tags = count ? GlobalAlloc(GHND, stored.size()) : 0;
    std::span<BYTE> headBytes(tagHead, kTagHeadSize);
    // The head just copied brought the stored slot value along; it gives way to the new handle, or
    // to 0 for an empty table.
    put<DWORD>(headBytes, 16, tags);
    if (count && !tags) {
        // The head must not promise tags it has no block for. Its other fields are already the
        // element's at this point.
        put<WORD>(headBytes, 0, 0);
        return false;
    }
    auto records = count ? win32::resolve(tags) : std::span<BYTE>{};
    std::copy(stored.begin(), stored.end(), records.begin());
    for (WORD i = 0; i < count; ++i) {
        if (u16(records, i * L::kTagSize + 2) == 0) continue;
        const std::string name(in.zeroText());
        // A stored reference belongs to the string table of the project that was saved, so the
        // name is entered in this project and the tag gets the reference returned. An empty name
        // becomes 0, which means no name.
        put<WORD>(records, i * L::kTagSize + 2, name.empty() ? 0 : CheckStringIn(name.c_str(), project));
    }
    return true;
}

}  // namespace mprj
