#pragma once
#include "mirnetopccore_export.h"
// The block planner of a polling pass: tags of one panel area that lie close
// together are read with one request. And the link that puts devices on the
// network for the rest of the server.

#include <opccore/ServerState.h>
#include <opccore/TagTree.h>

#include <array>
#include <cstdint>

// Where a tag lies in the panel's memory: tags with equal area words may
// share a block; the offset counts bytes within the area. Both words -1: the
// tag is read by itself.
struct CAreaKey {
    DWORD low = 0xFFFFFFFF;
    LONG high = -1;
    LONG offset = 0;

    bool IsNone() const { return low == 0xFFFFFFFF && high == -1; }
    bool SameArea(const CAreaKey& other) const { return low == other.low && high == other.high; }
};

// The area key of a controller address record of the protocol. The record
// holds at least 10 bytes.
MIRNETOPCCORE_EXPORT CAreaKey MirNETAreaKey(BYTE protocol, const BYTE* address);
// Whether a tag of the protocol may be read with others.
bool MirNETMayShare(BYTE protocol, const BYTE* address);

struct CProtocolLimits {
    WORD largestBlock;
    WORD wasteLimit;  // tenths of the useful bytes
};
CProtocolLimits MirNETLimits(BYTE protocol);

struct CPollSortKey {
    CAreaKey key;
    int descriptor = 0;
};

struct CPollRead {
    OMirNETDemoTag* tag = nullptr;
    BYTE protocol = 0;
    const BYTE* address = nullptr;
    WORD length = 0;
    BYTE bitCode = 0;
    int block = 0;
    int offset = 0;
};

struct CPollBlock {
    static constexpr std::size_t kDataSize = 256;
    BYTE protocol = 0;
    const BYTE* address = nullptr;
    BYTE bitCode = 0;
    WORD length = 0;
    BYTE data[kDataSize] = {};
    CProtocolLimits limits{60, 600};
    FILETIME time{};
    WORD quality = 0;
};

struct CPollWorkArea {
    static constexpr std::size_t kMaxTags = 10000;
    std::array<CPollSortKey, kMaxTags> keys;
    std::array<CPollRead, kMaxTags> reads;
    std::array<CPollBlock, kMaxTags> blocks;
    std::size_t tagCount = 0;
    std::size_t blockCount = 0;
};

// Fills the descriptors and keys of the tags (at most kMaxTags, every one
// with a controller reference), sorts the keys and packs the tags into
// blocks. Callers hold the protocol lock while the tags are read here.
MIRNETOPCCORE_EXPORT void PlanBlocks(CPollWorkArea& area, const std::vector<OMirNETDemoTag*>& tags, BYTE protocol);

// Devices open, read and write through their MirNET sockets.
class MIRNETOPCCORE_EXPORT CMirNETDeviceLink : public CDeviceLink {
public:
    bool Open(ODevice& device) override { return device.Open(); }
    void ReadTags(ODevice& device, OTagList& tags, const std::atomic<LONG>* running) override;
    bool WriteTag(ODevice& device, OTag& tag, const VARIANT& value) override { return device.WriteTag(tag, value); }
};
