// The T200 read datagrams. While the image codec encodes a project, the fields
// of one request and controller gather as 4-byte items (area code, start,
// length) of one datagram; the codec's message entry is marked with 128 in its
// second byte and, once the datagrams are written behind the codec's lists,
// names the datagram by its 32 KB page and the offset inside it.
//
// A datagram in the image: its 16-bit size, its item count, then the items;
// the entry's length byte receives two per item.
//
// Items carry no line, substation or slot: the datagram's start record does.
// The entry keeps it as a neutral address keeps them (node at 0, line and
// substation at 2, slot at 3, the page and offset behind), and only fields of
// that node, line, substation and slot join; an I/O field of another one opens
// its own datagram. A bit view and its word view share one run: items are
// kept in the word view, on whole words.
#include <algorithm>
#include <cstring>

#include "T200.h"
#include "plcframework/DatagramList.h"

namespace plc::t200 {
namespace {

constexpr BYTE kMarker = 128;
constexpr std::size_t kCodeAt = 1, kByteOffsetAt = 4;
constexpr WORD kRequestBytes = 60;
constexpr BYTE kBitFlagsCode = 2;  // M: requests of 30 bytes
constexpr WORD kBitFlagsRequestBytes = 30;

bool hasWordView(BYTE code) { return code == 0 || code == 1 || code == 3 || code == 4; }
WORD requestBytesOf(BYTE code) { return code == kBitFlagsCode ? kBitFlagsRequestBytes : kRequestBytes; }

bool makeItem(const BYTE* address, DWORD valueBytes, const uPLCSETUP*, DatagramItem& item) {
    DWORD byteOffset = 0;
    std::memcpy(&byteOffset, address + kByteOffsetAt, 4);
    const BYTE code = address[kCodeAt];
    item.node = address[0];
    item.areaCode = hasWordView(code) ? static_cast<BYTE>(code + 8) : code;
    item.start = byteOffset & ~1u;
    // A bit is read with the word that holds it.
    const DWORD bytes = (byteOffset & 1u) + (valueBytes == 0 ? 1 : valueBytes);
    item.length = (bytes + 1) & ~1u;
    return item.length <= requestBytesOf(code);
}

bool mergesWith(const DatagramItem& held, const DatagramItem& item) {
    const DWORD start = std::min(held.start, item.start);
    const DWORD end = std::max(held.start + held.length, item.start + item.length);
    return end - start <= requestBytesOf(held.areaCode);
}

}  // namespace

void SetT200Datagrams(DriverDescription& description) {
    DatagramRules& r = description.datagrams;
    r.marker = kMarker;
    r.positionAt = 4;  // behind the start record's line, substation and slot
    r.pageWidth = 1;
    r.sizeWidth = 2;
    r.sizeCountsItself = true;
    r.countInBlock = true;
    r.itemBytes = 4;
    r.maxItems = 60;
    r.maxItemBytes = kRequestBytes;
    r.mergeSpan = kRequestBytes;
    r.unsetLength = r.shortLength = r.longLength = kRequestBytes;
    r.lengthValue = DatagramLength::TwoPerItem;
    r.makeItem = makeItem;
    r.mergesWith = mergesWith;
    r.joinsStart = SameStation;
}

}  // namespace plc::t200
