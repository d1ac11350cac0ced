// The ProConOS read datagrams: up to 18 variables of one controller per
// request, each named by the codec's tag index and the element index.
//
// Image item (5 bytes): value size, tag index (16 bits), element index as
// the panel form keeps it (high byte first).
#include "ProconosFamily.h"
#include "plcframework/DatagramList.h"

namespace plc::proconos {
namespace {

constexpr BYTE kMarker = 0x80;
constexpr WORD kLargestValue = 224, kSizeLimit = 266, kItemHead = 14, kStringShare = 85;
constexpr BYTE kUDintArray = 21, kRealArray = 22;

WORD get16(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }

bool makeItem(const BYTE* address, DWORD valueBytes, const uPLCSETUP*, DatagramItem& item) {
    const WORD tagIndex = get16(address + 6);
    if (address[1] == kNodeIp || address[1] == kNodeControl || tagIndex == 0) return false;
    item.node = address[0];
    item.areaCode = address[1];
    item.block = tagIndex;
    item.start = static_cast<DWORD>(address[8] << 8 | address[9]);
    // The two array areas whose elements have no size read one byte each.
    item.length = address[1] == kUDintArray || address[1] == kRealArray ? 1 : valueBytes;
    item.answerCost = static_cast<WORD>(address[1] == kString ? kStringShare : item.length);
    return true;
}

bool sameVariable(const DatagramItem& held, const DatagramItem& item) { return held.start == item.start; }

void writeItem(const DatagramItem& item, BYTE* out) {
    out[0] = static_cast<BYTE>(item.length);
    out[1] = static_cast<BYTE>(item.block);
    out[2] = static_cast<BYTE>(item.block >> 8);
    out[3] = static_cast<BYTE>(item.start >> 8);
    out[4] = static_cast<BYTE>(item.start);
}

bool readItem(const BYTE* in, const BYTE*, const DatagramItem& wanted, DWORD& size, DWORD& within) {
    size = in[0];
    within = 0;
    return get16(in + 1) == wanted.block && static_cast<DWORD>(in[3] << 8 | in[4]) == wanted.start;
}

}  // namespace

void SetProconosDatagrams(DriverDescription& description) {
    DatagramRules& r = description.datagrams;
    r.marker = kMarker;
    r.positionAt = 2;
    r.sizeWidth = 1;
    r.sizeCountsItself = true;
    r.countInBlock = true;
    r.itemBytes = 5;
    r.maxItems = 60;
    r.maxItemBytes = kLargestValue;
    // 14 bytes per item and 14 more stay within 266 bytes; so does the
    // reply's 14 bytes and each item's share.
    r.request = {kItemHead, kItemHead, 0, 1, kSizeLimit};
    r.answer = {kItemHead, 0, 0, 1, kSizeLimit};
    r.unsetLength = 60;
    r.shortLength = 60;
    r.longLength = kLargestValue;
    r.makeItem = makeItem;
    r.mergesWith = sameVariable;
    r.writeItem = writeItem;
    r.readItem = readItem;
}

}  // namespace plc::proconos
