/*
 * Polls a device's tags and writes single values to its panel. A pass copies the wanted tags under
 * the protocol lock, then reads them one request per tag or, in optimized mode, in planned blocks.
 * The planner sorts the tags by area and offset and joins neighbours while size and wasted bytes
 * stay within the protocol's limits. Panel traffic runs under the device lock with the protocol
 * lock released; values, time stamps and qualities are stored only after the protocol lock is
 * taken again.
 */
#include "opccore/DevicePolling.h"

#include "opccore/SafeLock.h"

#include <win32/time.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <span>

namespace {

constexpr const char* kSource = "Protocol";
constexpr std::int64_t kFar = std::numeric_limits<std::int32_t>::max();
constexpr DWORD kRecentAdditionMs = 2000;
constexpr DWORD kPassPauseMs = 50;
constexpr DWORD kStorePauseMs = 10;

// Little-endian 16-bit word at byte i: the bytes 0x34, 0x12 give 0x1234.
DWORD W(const BYTE* a, int i)
{
    return static_cast<DWORD>(a[i] | (a[i + 1] << 8));
}

DWORD D(const BYTE* a, int i)
{
    return W(a, i) | (W(a, i + 2) << 16);
}

CAreaKey Key(DWORD low, DWORD offset)
{
    return CAreaKey{low, 0, static_cast<LONG>(offset)};
}

// Byte offset of a tag of protocol 29 by its data kind a3.
DWORD Protocol29Offset(const BYTE* a)
{
    // Kinds differ in element size. For kind 4 with a[8] = 2 and index 10 the offset is 2 + 6 * 10
    // = 62.
    switch (a[3]) {
    case 3: case 133: return a[8] + 2 * W(a, 6);
    case 4: case 5: case 134: case 135: return a[8] + 6 * W(a, 6);
    case 7: case 137: return 2 * W(a, 6);
    case 8: case 138: return 4 * W(a, 6);
    default: return 0;
    }
}

// Orders by area first and offset last, so the tags of one area stand together with rising
// offsets. The planner relies on both. Tags with equal keys come in no fixed order.
bool KeyLess(const CPollSortKey& x, const CPollSortKey& y)
{
    if (x.key.high != y.key.high)
        return x.key.high < y.key.high;
    if (x.key.low != y.key.low)
        return x.key.low < y.key.low;
    return x.key.offset < y.key.offset;
}

// Tags of different areas are kFar apart, which callers test for before they use the distance as a
// byte count.
std::int64_t Distance(const CAreaKey& from, const CAreaKey& to)
{
    return from.SameArea(to) ? static_cast<std::int64_t>(to.offset) - from.offset : kFar;
}

bool Fits(std::int64_t end, const CProtocolLimits& limits)
{
    return end <= static_cast<std::int64_t>(CPollBlock::kDataSize) && end <= limits.largestBlock;
}

// Waste is counted in tenths of the useful bytes, rounded down: a block of 20 bytes with 4 useful
// gives 16 * 10 / 4 = 40, so it passes only under a limit above 40. Testing useful first avoids a
// division by zero.
bool WasteBelowLimit(std::int64_t end, std::int64_t useful, const CProtocolLimits& limits)
{
    return useful > 0 && (end - useful) * 10 / useful < limits.wasteLimit;
}

// The bytes a tag from dp to ep adds to a block now ending at length.
std::int64_t NewBytes(std::int64_t dp, std::int64_t ep, std::int64_t length)
{
    // For a block of 10 bytes, a tag at 12 to 14 adds 2 (the gap is not counted), one at 8 to 12
    // also adds 2, and one wholly inside adds 0.
    return dp >= length ? ep - dp : std::max<std::int64_t>(0, ep - length);
}

// The block starts at this tag's address, so the offsets of tags that join later are counted from
// here.
void OpenBlock(CPollBlock& block, const CPollRead& read)
{
    block.protocol = read.protocol;
    block.address = read.address;
    block.bitCode = read.bitCode;
    block.length = read.length;
    block.limits = MirNETLimits(read.protocol);
    block.quality = 0;
}

void LogBadQuality(const char* format, DWORD listId, const char* what)
{
    CServerDiagnostics* diagnostics = CServerDiagnostics::Current();
    if (!diagnostics || !diagnostics->m_bLogFile)
        return;
    char line[160];
    std::snprintf(line, sizeof line, format, listId, what);
    diagnostics->WriteLog(CString(std::string_view(line)));
}

bool Stopped(const std::atomic<LONG>* running)
{
    return running && running->load() == 0;
}

// Stores a reply in the tag; the caller holds the protocol lock.
void StoreValue(OMirNETDemoTag& tag, std::span<const BYTE> raw, const FILETIME& time)
{
    VARIANT value;
    VariantInit(&value);
    // The struct copy hands over what the new value owns, so value must not be cleared afterwards.
    // When the conversion fails, the tag keeps its former value.
    if (tag.m_Reference.ToVariant(raw, value)) {
        VariantClear(&tag.m_Value);
        tag.m_Value = value;
    }
    tag.m_TimeStamp = time;
}

}  // namespace

// Packs what must match for two tags to share a block into low and high, and the position within
// that area into offset. For protocol 22 the bytes 1, 2, 0x10, 0 give low 0x160102 and offset 16.
CAreaKey MirNETAreaKey(BYTE protocol, const BYTE* a)
{
    const DWORD p = protocol;
    switch (protocol) {
    case 20: return Key(p << 16 | a[3] << 8 | a[0], W(a, 1));
    case 22: case 138: return Key(p << 16 | a[0] << 8 | a[1], W(a, 2));
    case 26: return Key(p << 16 | a[0] << 8 | a[1], a[2] | a[3] << 8 | a[4] << 16);
    case 27: return Key(p << 24 | a[2] << 16 | a[1] << 8 | a[0], W(a, 3));
    case 29: return Key(p << 16 | a[0] << 8 | a[4], Protocol29Offset(a));
    case 42: return a[1] == 12 ? Key(p << 24 | a[0] << 16 | a[2] << 8 | a[3], D(a, 4)) : CAreaKey{};
    case 43: return a[6] == 1 ? Key(p << 24 | a[0] << 16, W(a, 7)) : CAreaKey{};
    case 73: return Key(p << 24 | a[0] << 8 | a[1], a[5] | a[6] << 8 | a[2] << 16 | static_cast<DWORD>(a[3]) << 24);
    // Here the high part takes part too. With a[1] of 128 or more it is -1, so a[0] no longer
    // separates areas.
    case 101: {
        CAreaKey key{static_cast<DWORD>(a[6] | a[4] << 8 | a[5] << 16 | static_cast<DWORD>(a[1]) << 24),
                     a[1] >= 128 ? -1 : static_cast<LONG>(p << 8 | a[0]), static_cast<LONG>(W(a, 2))};
        return key;
    }
    case 107:
        if (a[1] == '0')
            return Key(p << 16 | a[0] << 8 | 0x30, W(a, 2) + W(a, 4));
        // The three kinds share the mark 0x31 and so one area, with 4 bytes per element: base 8
        // and index 3 give offset 20.
        if (a[1] == '1' || a[1] == '2' || a[1] == '3')
            return Key(p << 16 | a[0] << 8 | 0x31, W(a, 2) + 4 * W(a, 4));
        return CAreaKey{};
    case 145: return Key(p << 16 | a[0] << 8 | a[1], D(a, 2));
    case 214: return Key(p << 16 | a[0] << 8 | a[6], D(a, 2));
    default: return CAreaKey{};
    }
}

// The planner asks this only of the joining tag. That is enough for protocol 101, because
// address[1] is also part of its area key.
bool MirNETMayShare(BYTE protocol, const BYTE* address)
{
    return protocol != 101 || (address[1] != 4 && address[1] != 5 && address[1] != 6);
}

CProtocolLimits MirNETLimits(BYTE protocol)
{
    switch (protocol) {
    case 22: return {60, 155};
    case 26: return {58, 110};
    case 27: return {30, 300};
    case 138: return {60, 15};
    default: return {60, 600};
    }
}

// One pass over the sorted tags: each joins the open block or opens the next one. The caller holds
// the protocol lock. Tags beyond kMaxTags are not planned, so longer lists have to be read another
// way, as PollTags does.
void PlanBlocks(CPollWorkArea& area, const std::vector<OMirNETDemoTag*>& tags, BYTE protocol)
{
    const std::size_t n = std::min(tags.size(), CPollWorkArea::kMaxTags);
    area.tagCount = n;
    area.blockCount = 0;
    if (n == 0)
        return;
    for (std::size_t i = 0; i < n; ++i) {
        const CMirakTag& reference = tags[i]->m_Reference;
        area.reads[i] = CPollRead{tags[i], protocol, reference.GetPlcAddress(), MirNETDataLength(reference),
                                  MirNETBitCode(reference), 0, 0};
        // Only the small keys are sorted; descriptor leads back to the entry in reads, which stays
        // in the order of tags.
        area.keys[i] = CPollSortKey{MirNETAreaKey(protocol, reference.GetPlcAddress()), static_cast<int>(i)};
    }
    auto* keys = area.keys.data();
    std::make_heap(keys, keys + n, KeyLess);
    std::sort_heap(keys, keys + n, KeyLess);

    std::size_t block = 0;
    OpenBlock(area.blocks[0], area.reads[keys[0].descriptor]);
    CAreaKey start = keys[0].key;
    // Counts the bytes of the open block that some tag covers; the rest of its length is gaps,
    // read for nothing.
    std::int64_t useful = area.reads[keys[0].descriptor].length;
    for (std::size_t s = 0; s < n; ++s) {
        CPollRead& p = area.reads[keys[s].descriptor];
        const CAreaKey& pk = keys[s].key;
        CPollBlock& open = area.blocks[block];
        // With a block at offset 100 of length 2 and a tag of 4 bytes at 104, dp is 4, ep is 8 and
        // the useful bytes become 6, so the waste is 2 * 10 / 6 = 3 tenths.
        const std::int64_t dp = Distance(start, pk);
        const std::int64_t ep = dp + p.length;
        const std::int64_t usefulWithP = dp == kFar ? useful : useful + NewBytes(dp, ep, open.length);

        bool joins = MirNETMayShare(p.protocol, p.address) && !start.IsNone() && !pk.IsNone() && dp != kFar &&
                     Fits(ep, open.limits) && WasteBelowLimit(ep, usefulWithP, open.limits);
        // Looks one tag ahead, so that p is not tied to this block when it would sit better with
        // its successor q.
        if (joins && s + 1 < n) {
            const CAreaKey& qk = keys[s + 1].key;
            const CPollRead& q = area.reads[keys[s + 1].descriptor];
            const std::int64_t dq = Distance(start, qk);
            bool qHarmless = qk.IsNone() || dq == kFar;
            if (!qHarmless) {
                const std::int64_t eq = dq + q.length;
                // Bytes that p and q both cover count once: p at 4 to 8 and q at 6 to 10 overlap
                // by 2, so q adds 2.
                const std::int64_t overlap = std::max<std::int64_t>(0, std::min(ep, eq) - std::max(dp, dq));
                const std::int64_t qNew = q.length - overlap;
                const bool qJoins = Fits(eq, open.limits) && usefulWithP + qNew > 0 &&
                                    (eq - usefulWithP - qNew) * 10 / (usefulWithP + qNew) < open.limits.wasteLimit;
                const std::int64_t gapBefore = dp - open.length;
                const std::int64_t gapAfter = Distance(pk, qk) - p.length;
                // If q cannot come along, p stays only when it is at least as near to the block as
                // to q. With the block ending at 4, p at 20 to 22 and q at 24, the gaps are 16 and
                // 2, so p opens a new block.
                qHarmless = qJoins || gapBefore <= gapAfter;
            }
            joins = qHarmless;
        }
        if (joins) {
            p.offset = static_cast<int>(dp);
            // A tag lying inside the block must not shorten it, hence the maximum.
            open.length = static_cast<WORD>(std::max<std::int64_t>(open.length, ep));
            // A joined block is requested with bit code 0 instead of its opening tag's code.
            open.bitCode = 0;
            useful = usefulWithP;
        } else if (s > 0) {
            // The first tag opened block 0 already: it stays there alone.
            OpenBlock(area.blocks[++block], p);
            start = pk;
            useful = p.length;
            p.offset = 0;
        } else {
            p.offset = 0;
        }
        // Block and offset together tell PollBlocks where in the replies this tag's bytes lie.
        p.block = static_cast<int>(block);
    }
    area.blockCount = block + 1;
}

void CMirNETDeviceLink::ReadTags(ODevice& device, OTagList& tags, const std::atomic<LONG>* running)
{
    // The null area selects the device's own work area. The list's address, cut to 32 bits, serves
    // as the number that marks its lines in the log.
    device.ReadTags(tags, nullptr, static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(&tags)), running);
}

bool ODevice::Open()
{
    return m_Socket.Open(m_Params.m_strIPAddress, m_Params.m_nPort, m_Params.m_nNode, m_Params.m_nTimeOut);
}

void ODevice::UpdateAddress()
{
    m_Socket.SetAddress(m_Params.m_strIPAddress, m_Params.m_nPort, m_Params.m_nNode, m_Params.m_nTimeOut);
}

BYTE ODevice::ProtocolCode() const
{
    // A controller type of 0x0116 gives protocol code 0x16, that is 22.
    return m_Params.m_pDriver ? static_cast<BYTE>(m_Params.m_pDriver->m_PlcType & 0xFF) : 0;
}

void ODevice::ReadTags(OTagList& tags, CPollWorkArea* area, DWORD listId, const std::atomic<LONG>* running)
{
    // Unsigned subtraction stays right when the tick count wraps: an addition at 0xFFFFFF00 seen
    // at 0x100 is 0x200, or 512 ms, ago.
    const DWORD sinceAddition = GetTickCount() - CServerState::Get().m_dwLastPollListAddition.load();
    PollTags(tags, area, listId, running, sinceAddition < kRecentAdditionMs && !m_bMonitored);
    // The pause also follows a failed pass, so a calling loop does not spin on a dead panel; a
    // stopped thread skips it and ends sooner.
    if (!Stopped(running))
        Sleep(kPassPauseMs);
}

bool ODevice::PollTags(OTagList& tags, CPollWorkArea* area, DWORD listId, const std::atomic<LONG>* running,
                       bool stopAtFirstFailure)
{
    CServerState& state = CServerState::Get();
    std::vector<OTag*> toRead;
    {
        // The lock covers only the copying of pointers. The tags themselves must outlive the pass,
        // which goes on using them after the lock is released.
        CSafeLockGuard guard(&state.m_ProtocolLock, kSource, __LINE__);
        for (OTag* tag : tags)
            if (m_bMonitored || tag->m_bPoll)
                toRead.push_back(tag);
    }
    if (toRead.empty())
        return true;
    if (toRead.size() > CPollWorkArea::kMaxTags || !state.m_bOptimizedMode.load())
        return PollOneByOne(toRead, listId, running, stopAtFirstFailure);
    if (area)
        return PollBlocks(toRead, *area, listId, running, stopAtFirstFailure);
    // Held for the whole pass, because the area carries both the plan and the replies until they
    // are stored. An area given by the caller has no such guard and must not serve two passes at
    // once.
    std::lock_guard turn(m_WorkAreaMutex);
    if (!m_pWorkArea)
        m_pWorkArea = std::make_unique<CPollWorkArea>();
    return PollBlocks(toRead, *m_pWorkArea, listId, running, stopAtFirstFailure);
}

// Works in three steps: plan under the protocol lock, read all blocks without it, then store
// everything under it. A pass that ends early stores no values, not even those of blocks already
// read.
bool ODevice::PollBlocks(const std::vector<OTag*>& tags, CPollWorkArea& area, DWORD listId,
                         const std::atomic<LONG>* running, bool stopAtFirstFailure)
{
    CRITICAL_SECTION* protocolLock = &CServerState::Get().m_ProtocolLock;
    {
        CSafeLockGuard guard(protocolLock, kSource, __LINE__);
        std::vector<OMirNETDemoTag*> readable;
        // Tags of another class have no controller reference to read by and are left out, their
        // quality unchanged.
        for (OTag* tag : tags)
            if (auto* demo = dynamic_cast<OMirNETDemoTag*>(tag))
                readable.push_back(demo);
        PlanBlocks(area, readable, ProtocolCode());
    }
    for (std::size_t b = 0; b < area.blockCount; ++b) {
        CPollBlock& block = area.blocks[b];
        bool read = false;
        for (int attempt = 0; attempt < 2 && !read; ++attempt) {
            UpdateAddress();
            WORD status = 0;
            // Taken anew for each attempt, so another request to the same device can run between
            // the two.
            CSafeLockGuard device(&m_DeviceLock, kSource, __LINE__);
            read = m_Socket.ReadBlock(block.protocol, block.address, block.length, block.data, block.bitCode, status,
                                      0, running);
        }
        if (read) {
            block.time = CurrentFileTime();
            block.quality = kQualityGood;
        } else {
            block.quality = kQualityCommFailure;
            LogBadQuality("%x\tblock # %s: BAD quality", listId, std::to_string(b).c_str());
            if (stopAtFirstFailure) {
                CSafeLockGuard guard(protocolLock, kSource, __LINE__);
                // Only the tags of the failed block are marked; the others keep the quality they
                // had.
                for (std::size_t i = 0; i < area.tagCount; ++i)
                    if (area.reads[i].block == static_cast<int>(b))
                        area.reads[i].tag->m_nQuality = kQualityCommFailure;
                return false;
            }
        }
        if (Stopped(running))
            return false;
    }
    {
        CSafeLockGuard guard(protocolLock, kSource, __LINE__);
        for (std::size_t i = 0; i < area.tagCount; ++i) {
            const CPollRead& r = area.reads[i];
            const CPollBlock& block = area.blocks[r.block];
            // After a failed read the tag keeps its last value and time stamp, and only its
            // quality shows the failure.
            if (block.quality == kQualityGood)
                StoreValue(*r.tag, std::span<const BYTE>(block.data + r.offset, CPollBlock::kDataSize - r.offset),
                           block.time);
            r.tag->m_nQuality = block.quality;
        }
    }
    Sleep(kStorePauseMs);
    return true;
}

// Each result is stored as soon as it arrives, so unlike in PollBlocks a pass that ends early
// keeps what it has read.
bool ODevice::PollOneByOne(const std::vector<OTag*>& tags, DWORD listId, const std::atomic<LONG>* running,
                           bool stopAtFirstFailure)
{
    CRITICAL_SECTION* protocolLock = &CServerState::Get().m_ProtocolLock;
    for (OTag* tag : tags) {
        auto* demo = dynamic_cast<OMirNETDemoTag*>(tag);
        bool wanted;
        {
            CSafeLockGuard guard(protocolLock, kSource, __LINE__);
            // Asked again for each tag, since its poll flag may have changed while earlier tags
            // were being read.
            wanted = demo && (m_bMonitored || tag->m_bPoll);
        }
        if (!wanted)
            continue;
        // A reply buffer of the pass's own: passes on one device run side by side.
        BYTE reply[kMirNETReplyData] = {};
        bool read = false;
        for (int attempt = 0; attempt < 2 && !read; ++attempt) {
            UpdateAddress();
            WORD status = 0;
            CSafeLockGuard device(&m_DeviceLock, kSource, __LINE__);
            read = m_Socket.ReadTag(ProtocolCode(), demo->m_Reference, reply, status, 0, running);
        }
        {
            CSafeLockGuard guard(protocolLock, kSource, __LINE__);
            if (read)
                StoreValue(*demo, reply, CurrentFileTime());
            tag->m_nQuality = read ? kQualityGood : kQualityCommFailure;
        }
        if (!read) {
            LogBadQuality("%x\ttag '%s' BAD quality", listId, tag->m_strName.GetString());
            if (stopAtFirstFailure)
                return false;
        }
        if (Stopped(running))
            return false;
    }
    return true;
}

bool ODevice::WriteTag(OTag& tag, const VARIANT& value)
{
    auto* demo = dynamic_cast<OMirNETDemoTag*>(&tag);
    if (!demo)
        return false;
    // Reals go to the panel in single precision.
    VARIANT sent;
    VariantInit(&sent);
    // The conversion works on a copy, so the caller's value stays as it is.
    const HRESULT hr = value.vt == VT_R8 ? VariantChangeType(&sent, &value, 0, VT_R4) : VariantCopy(&sent, &value);
    BYTE raw[kMirNETReplyData] = {};
    const bool converted = SUCCEEDED(hr) && demo->m_Reference.FromVariant(sent, raw);
    VariantClear(&sent);
    // A value that cannot be converted is refused before anything is sent to the panel.
    if (!converted)
        return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        UpdateAddress();
        WORD status = 0;
        CSafeLockGuard device(&m_DeviceLock, kSource, __LINE__);
        // The null running flag means that a stopping poll thread does not cut a write short.
        if (m_Socket.WriteTag(ProtocolCode(), demo->m_Reference, raw, status, 0, nullptr))
            return true;
    }
    return false;
}
