// The read datagrams: the panel fetches up to 20 runs of the controller's
// byte space with one request. A run is its byte address (high byte first)
// and its length; a datagram is its size (2 + 3 per run), its run count and
// the runs. Runs merge while they span at most 20 bytes; a datagram holds
// fewer than 59 data bytes and a reply of at most 200 (10, and 2 per run
// beside its bytes).
#include <algorithm>

#include "Asi.h"

namespace plc::asi {
namespace {

constexpr BYTE kMarker = 0x80;
constexpr BYTE kEntryPage = 3;  // the 32-KB page at 3, the offset word at 4
constexpr BYTE kRunBytes = 3, kMaxRuns = 20, kMaxSpan = 20;
constexpr WORD kMaxDataBytes = 58, kReplyStart = 10, kReplyLimit = 200;

// Only the areas of the byte space (codes 0 to 4) take part; all of them
// share one byte address space, so runs of any of them merge.
bool makeItem(const BYTE* address, DWORD valueBytes, const uPLCSETUP*, DatagramItem& item) {
    if (address[1] > kLastByteSpaceCode) return false;
    item.node = address[0];
    item.areaCode = 0;
    item.block = 0;
    item.start = static_cast<DWORD>(address[kNeutralAddress] | address[kNeutralAddress + 1] << 8);
    item.length = std::max<DWORD>(valueBytes, 1);
    return item.start + item.length - 1 <= 0xFFFF;
}

void writeItem(const DatagramItem& item, BYTE* out) {
    out[0] = static_cast<BYTE>(item.start >> 8);
    out[1] = static_cast<BYTE>(item.start);
    out[2] = static_cast<BYTE>(item.length);
}

bool readItem(const BYTE* in, const BYTE*, const DatagramItem& wanted, DWORD& size, DWORD& within) {
    const DWORD start = static_cast<DWORD>(in[0] << 8 | in[1]);
    size = in[2];
    if (wanted.start < start || wanted.start >= start + size) return false;
    within = wanted.start - start;
    return true;
}

}  // namespace

DatagramRules AsiDatagrams() {
    DatagramRules r;
    r.marker = kMarker;
    r.positionAt = kEntryPage;
    r.pageWidth = 1;
    r.sizeWidth = 1;
    r.sizeCountsItself = true;
    r.countInBlock = true;
    r.itemBytes = kRunBytes;
    r.maxItems = kMaxRuns;
    r.maxItemBytes = kMaxSpan;
    r.mergeSpan = kMaxSpan;
    r.dataRule = false;
    r.dataBytesCap = kMaxDataBytes;
    r.lengthValue = DatagramLength::DataBytes;
    r.answer = DatagramBudget{kReplyStart, 2, 1, 1, kReplyLimit};
    r.makeItem = makeItem;
    r.writeItem = writeItem;
    r.readItem = readItem;
    return r;
}

}  // namespace plc::asi
