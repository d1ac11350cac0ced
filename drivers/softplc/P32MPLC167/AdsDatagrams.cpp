// The ADS sum reads: one request fetches up to 60 variables of one
// controller, each named by the codec's tag index and the element index.
//
// Image item (10 bytes): value size, area code, tag index (16 bits),
// element index as the panel form keeps it (16 bits), 32-bit byte offset.
#include "AdsFamily.h"
#include "plcframework/DatagramList.h"

namespace plc::ads {
namespace {

constexpr BYTE kMarker = 0x80;
constexpr WORD kLargestValue = 224, kEstimateLimit = 400;

WORD get16(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }
void put16(BYTE* p, DWORD value) {
    p[0] = static_cast<BYTE>(value);
    p[1] = static_cast<BYTE>(value >> 8);
}

// The node overrides other than "enabled" are the panel's own values, never read.
bool neverRead(BYTE area) { return (area >= kNodeIp && area <= kNodeAmsPort) || area == kNodeControl; }

bool makeItem(const BYTE* address, DWORD valueBytes, const uPLCSETUP*, DatagramItem& item) {
    const WORD tagIndex = get16(address + 6);
    if (neverRead(address[1]) || tagIndex == 0) return false;
    item.node = address[0];
    item.areaCode = address[1];
    item.block = tagIndex;
    // The element index as the panel form has it (high byte first).
    item.start = static_cast<DWORD>(address[8] << 8 | address[9]);
    item.position = static_cast<DWORD>(address[2] | address[3] << 8 | address[4] << 16) | DWORD{address[5]} << 24;
    item.length = valueBytes == 0 ? 1 : valueBytes;
    return true;
}

// An item is the same variable only with the same tag and element.
bool sameVariable(const DatagramItem& held, const DatagramItem& item) { return held.start == item.start; }

void writeItem(const DatagramItem& item, BYTE* out) {
    out[0] = static_cast<BYTE>(item.length);
    out[1] = item.areaCode;
    put16(out + 2, item.block);
    out[4] = static_cast<BYTE>(item.start >> 8);
    out[5] = static_cast<BYTE>(item.start);
    put16(out + 6, item.position);
    put16(out + 8, item.position >> 16);
}

bool readItem(const BYTE* in, const BYTE*, const DatagramItem& wanted, DWORD& size, DWORD& within) {
    size = in[0];
    within = 0;
    return in[1] == wanted.areaCode && get16(in + 2) == wanted.block &&
           static_cast<DWORD>(in[4] << 8 | in[5]) == wanted.start;
}

}  // namespace

void SetAdsDatagrams(DriverDescription& description) {
    DatagramRules& r = description.datagrams;
    r.marker = kMarker;
    r.positionAt = 2;
    r.sizeWidth = 2;
    r.sizeCountsItself = true;
    r.countInBlock = true;
    r.itemBytes = 10;
    r.maxItems = 60;
    r.maxItemBytes = kLargestValue;
    r.request = {54, 16, 0, 1, kEstimateLimit};
    r.answer = {38, 16, 1, 1, kEstimateLimit};
    r.unsetLength = 60;
    r.shortLength = 60;
    r.longLength = kLargestValue;
    r.makeItem = makeItem;
    r.mergesWith = sameVariable;
    r.writeItem = writeItem;
    r.readItem = readItem;
}

}  // namespace plc::ads
