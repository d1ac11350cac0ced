// The family's read datagrams: up to ten symbols per request, each item
// naming the codec's tag index of a panel address (its bytes 4-5), its area
// code and its value size. A request carries every symbol's path, so the
// path length (the address's offset byte) counts against the request.
//
// Image item (4 bytes): tag index (16 bits), area code, value size in bits
// 0-5 with the low bits of the address's position byte in bits 6-7.
#include "CodesysFamily.h"
#include "plcframework/PlcExports.h"

namespace plc::codesys3 {
namespace {

constexpr BYTE kMarker = 0x80;
constexpr BYTE kWholeArray = 0x80;
constexpr DWORD kLongestPath = 128;
constexpr BYTE kSizeBits = 0x3F;  // the item keeps the value size in six bits
constexpr WORD kDatagramLimit = 512;

WORD get16(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }
WORD roundUp4(DWORD value) { return static_cast<WORD>((value + 3) / 4 * 4); }

bool makeItem(const BYTE* address, DWORD valueBytes, const uPLCSETUP*, DatagramItem& item) {
    const WORD tagIndex = get16(address + 4);
    if (address[1] == kNodeOverrideIp || tagIndex == 0 || (address[2] & kWholeArray)) return false;
    const DWORD path = address[3];
    if (path > kLongestPath) return false;
    const DWORD size = address[1] == kString ? valueBytes : get16(address + 6);
    item.node = address[0];
    item.areaCode = address[1];
    // The tag index names the symbol: the same index is the same item.
    item.block = tagIndex;
    item.start = address[2] & 0x03;
    item.length = size;
    item.requestCost = static_cast<WORD>(4 + roundUp4(path + 1));
    item.answerCost = static_cast<WORD>(8 + roundUp4(size));
    return true;
}

void writeItem(const DatagramItem& item, BYTE* out) {
    out[0] = static_cast<BYTE>(item.block);
    out[1] = static_cast<BYTE>(item.block >> 8);
    out[2] = item.areaCode;
    out[3] = static_cast<BYTE>((item.length & kSizeBits) | (item.start & 0x03) << 6);
}

bool readItem(const BYTE* in, const BYTE* address, const DatagramItem& wanted, DWORD& size, DWORD& within) {
    size = in[3] & kSizeBits;
    if (get16(in) != wanted.block || in[2] != wanted.areaCode) return false;
    within = address[2];
    return true;
}

}  // namespace

void SetCodesysDatagrams(DriverDescription& description) {
    DatagramRules& r = description.datagrams;
    r.marker = kMarker;
    r.positionAt = 2;
    r.sizeWidth = 2;
    r.sizeCountsItself = true;
    r.countInBlock = true;
    r.itemBytes = 4;
    r.maxItems = 10;
    r.maxItemBytes = kSizeBits;
    r.request = {72, 0, 0, 1, kDatagramLimit};
    r.answer = {56, 0, 0, 1, kDatagramLimit};
    r.unsetLength = 224;
    r.shortLength = 60;
    r.longLength = 224;
    r.makeItem = makeItem;
    r.writeItem = writeItem;
    r.readItem = readItem;
}

}  // namespace plc::codesys3

// The codec keeps a field's tag index in bytes 4-5 of its panel address.
DWORD ExpGetSetGATagIndex(BYTE* panel, int set, DWORD value, DWORD request) {
    if (panel == nullptr || request < 6) return 0;
    if (set) {
        panel[4] = static_cast<BYTE>(value);
        panel[5] = static_cast<BYTE>(value >> 8);
    }
    return static_cast<DWORD>(panel[4] | panel[5] << 8);
}

DWORD ExpGetSlaveIDFromGA(BYTE* panel, uPLCSETUP*, WORD* id) {
    if (panel == nullptr) return 0;
    if (id) *id = panel[0];
    return 1;
}
