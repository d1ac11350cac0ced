// The Ethernet member's read datagrams: several variables of one node in one
// request, each a 9-byte item (size, tag index, segment with the byte inside
// the native value and the bit-addressed mark, 32-bit byte offset, bit
// number). Items of one tag index merge into one. The node override areas
// (codes 15 and 16) are the panel's own and never read from the controller.
//
// Each model's frames have their own header and length: Level 2 a header of
// 8 bytes in at most 136, Level 4 6 in 512, Level 2 Route 24 in 512.
#include <cstring>

#include "EthFamily.h"
#include "plcframework/DatagramList.h"
#include "plcframework/PlcExports.h"

namespace plc::codesys2eth {
namespace {

constexpr BYTE kMarker = 31;
constexpr BYTE kItemBytes = 9;
constexpr BYTE kCodeBits = 0x1F;
constexpr BYTE kOverrideIpCode = 15, kOverridePortCode = 16, kFirstBitOverrideCode = 13;
constexpr WORD kLongestItem = 224;

// The request holds the header, 20 bytes and 10 per item it had before; the
// reply the header, 6 bytes and each value with a status byte.
constexpr DatagramFrame frame(WORD header, WORD longest) {
    return {{static_cast<WORD>(header + 20), 10, 0, 1, longest, 0, true},
            {static_cast<WORD>(header + 6), 1, 1, 1, longest}};
}
constexpr DatagramFrame kLevel2 = frame(8, 136), kLevel4 = frame(6, 512), kLevel2Route = frame(24, 512);
// By model id; model 0 (none) takes the smallest.
constexpr DatagramFrame kModelFrames[] = {kLevel2, kLevel2, kLevel4, kLevel2Route};

WORD get16(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }

bool makeItem(const BYTE* address, DWORD valueBytes, const uPLCSETUP*, DatagramItem& item) {
    const BYTE code = address[1] & kCodeBits;
    if (code == kOverrideIpCode || code == kOverridePortCode) return false;
    item.node = address[0];
    item.areaCode = code;
    item.block = get16(address + 8);  // the tag index: the same index is the same variable
    std::memcpy(&item.start, address + 2, 4);
    const bool bitOverride = code == kFirstBitOverrideCode || code == kFirstBitOverrideCode + 1;
    item.length = bitOverride || valueBytes == 0 ? 1 : valueBytes;
    const BYTE segment = address[6] & kSegmentBits;
    const BYTE inNative = address[7] >> 5;
    const bool bitAddressed = (address[7] & 0x10) != 0;
    item.position = static_cast<DWORD>(segment | (inNative & 7) << 4 | (bitAddressed ? 0x80 : 0)) |
                    static_cast<DWORD>(address[1] >> 5) << 8;
    return true;
}

void writeItem(const DatagramItem& item, BYTE* out) {
    out[0] = static_cast<BYTE>(item.length);
    out[1] = static_cast<BYTE>(item.block);
    out[2] = static_cast<BYTE>(item.block >> 8);
    out[3] = static_cast<BYTE>(item.position);
    std::memcpy(out + 4, &item.start, 4);
    out[8] = static_cast<BYTE>((item.position >> 8) & 7);
}

bool readItem(const BYTE* in, const BYTE*, const DatagramItem& wanted, DWORD& size, DWORD& within) {
    size = in[0];
    DWORD start;
    std::memcpy(&start, in + 4, 4);
    if (get16(in + 1) != wanted.block || wanted.start < start || wanted.start - start >= size) return false;
    within = wanted.start - start;
    return true;
}

}  // namespace

void SetEthDatagrams(DriverDescription& description) {
    DatagramRules& r = description.datagrams;
    r.marker = kMarker;
    r.positionAt = 2;
    r.sizeWidth = 2;
    r.sizeCountsItself = true;
    r.countInBlock = true;
    r.itemBytes = kItemBytes;
    r.maxItems = 255;
    r.maxItemBytes = kLongestItem;
    r.mergeSpan = kLongestItem;
    // A setup of no known model gets the smallest frame.
    r.request = kLevel2.request;
    r.answer = kLevel2.answer;
    r.modelFrames = kModelFrames;
    r.unsetLength = 60;
    r.shortLength = 60;
    r.longLength = 224;
    r.makeItem = makeItem;
    r.writeItem = writeItem;
    r.readItem = readItem;
}

}  // namespace plc::codesys2eth

using namespace plc;
using plc::codesys2eth::kPanelAddressLength;

// Datagrams open as the first item of a node is placed, not on request.
DWORD ExpCreateNewDataGram(BYTE*, BYTE*, WORD*, WORD*, DWORD, uPLCSETUP*, DWORD, BYTE*, BYTE*) { return 0; }

// The optimiser's copy of an address is the address itself.
DWORD ExpSetPLCAddressForOpt(BYTE* out, BYTE* in, uPLCSETUP*) {
    if (out == nullptr || in == nullptr) return 0;
    std::memcpy(out, in, kPanelAddressLength);
    return 1;
}
