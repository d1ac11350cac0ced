/*
 * Builds requests for a panel, sends them as datagrams and pairs each reply with its request by a
 * one-byte sequence number. CMirNET holds the address and the sending side; CTgMirNET adds
 * receiving and blocking reads and writes. A read or write sends its request, then sleeps in
 * WaitForReply until onReceive has put a reply with that number into m_Replies. Address, sending
 * and waiting each have their own lock.
 */
#include "opccore/MirNET.h"

#include "opccore/SafeLock.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr BYTE kRead = 5;
constexpr BYTE kWrite = 7;
constexpr BYTE kByteRead = 0x10;
constexpr BYTE kByteWrite = 0x90;
constexpr BYTE kBitWrite = 0x80;
constexpr WORD kMaxLength = 0xFF;
constexpr DWORD kPollMs = 10;

// The panel routes a request by these flags: the node of a double-protocol
// panel, else the gateway protocols.
BYTE RoutingFlags(WORD node, BYTE protocol)
{
    const BYTE high = static_cast<BYTE>(node >> 8);
    if (high == 0x10 || high == 0x20)
        return high;
    return protocol == 107 || protocol == 214 ? 0x80 : 0x00;
}

}  // namespace

WORD MirNETDataLength(const CMirakTag& reference)
{
    return reference.GetDataSize();
}

// Zero means that no bit is addressed. A bit tag gives its bit number plus one, so bit 3 yields 4
// and bit 0 stays distinct from none.
BYTE MirNETBitCode(const CMirakTag& reference)
{
    return static_cast<BYTE>(reference.GetBitSelector(0) & 0xFF);
}

CMirNET::CMirNET()
{
    InitializeCriticalSection(&m_SendLock);
}

CMirNET::~CMirNET()
{
    close();
    DeleteCriticalSection(&m_SendLock);
}

bool CMirNET::Open(const CString& host, DWORD port, WORD node, DWORD timeOut)
{
    // An object already open keeps its address: the arguments of a second call are ignored.
    if (m_bCreated)
        return true;
    if (host.IsEmpty())
        return false;
    SetAddress(host, port, node, timeOut);
    if (!open())
        return false;
    m_bCreated = TRUE;
    return true;
}

void CMirNET::SetAddress(const CString& host, DWORD port, WORD node, DWORD timeOut)
{
    std::lock_guard lock(m_AddressMutex);
    // The name is resolved again only when it changes or when the last attempt left no peer, so
    // repeated calls with a known host need no lookup.
    if (host.str() != m_strHostAddress.str() || m_strPeer.empty()) {
        m_strHostAddress = host;
        m_strPeer = host.IsEmpty() ? std::string() : resolveDotted(host.str());
    }
    m_nPort = port;
    m_nNode = node;
    m_nTimeOut = timeOut;
}

bool CMirNET::FromPanel(const panellink::Datagram& datagram)
{
    std::lock_guard lock(m_AddressMutex);
    return !m_strPeer.empty() && datagram.sender == m_strPeer && datagram.senderPort == m_nPort;
}

// Returns an empty vector for input it can't encode, which Send takes as failure. The node goes in
// as its low byte, its high byte serving only RoutingFlags: node 0x1005 gives number 5 and flag
// 0x10. The sequence sits at offset 13, where onReceive looks for it in a reply.
std::vector<BYTE> CMirNET::BuildRequest(WORD node, BYTE sequence, BYTE protocol, bool write, const BYTE* address,
                                        WORD length, const BYTE* data, BYTE bitCode)
{
    if (length > kMaxLength || !address || (write && length && !data))
        return {};
    const BYTE number = static_cast<BYTE>(node);
    std::vector<BYTE> request{0x00, number, 0x01, 0x00, 0x00, number, RoutingFlags(node, protocol), 0x01, 0x02, 0x01,
                              0x00, 0x00, 0x00, sequence, protocol};
    request.push_back(write ? kWrite : kRead);
    // Bit codes count from one here and from zero in the request: code 4 becomes 0x83 for a write
    // and 3 for a read. Code 0 selects byte access.
    if (write)
        request.push_back(bitCode ? static_cast<BYTE>(kBitWrite + bitCode - 1) : kByteWrite);
    else
        request.push_back(bitCode ? static_cast<BYTE>(bitCode - 1) : kByteRead);
    request.insert(request.end(), address, address + kMirNETAddressBytes);
    request.push_back(static_cast<BYTE>(length));
    if (write)
        request.insert(request.end(), data, data + length);
    return request;
}

bool CMirNET::Send(BYTE protocol, bool write, const BYTE* address, WORD length, const BYTE* data, BYTE bitCode,
                   BYTE& sequence)
{
    // Taking the number and sending are one step, so that numbers leave the
    // socket in order.
    CSafeLockGuard guard(&m_SendLock, "MirNET", __LINE__);
    WORD node;
    std::string peer;
    WORD port;
    {
        // Copied together so that node, peer and port come from the same SetAddress call; the lock
        // is released before sending.
        std::lock_guard lock(m_AddressMutex);
        node = m_nNode;
        peer = m_strPeer;
        port = static_cast<WORD>(m_nPort);
    }
    // The number is used up even when the request can't be built or sent. One byte wide, it
    // repeats after 256 requests.
    sequence = ++m_nSequence;
    const std::vector<BYTE> request = BuildRequest(node, sequence, protocol, write, address, length, data, bitCode);
    if (request.empty() || peer.empty() || !isOpen())
        return false;
    return sendTo(peer, port, request) == 0;
}

bool CMirNET::SendReadRequest(BYTE protocol, const BYTE* address, WORD length, BYTE bitCode, BYTE& sequence)
{
    return Send(protocol, false, address, length, nullptr, bitCode, sequence);
}

bool CMirNET::SendWriteRequest(BYTE protocol, const BYTE* address, WORD length, const BYTE* data, BYTE bitCode,
                               BYTE& sequence)
{
    return Send(protocol, true, address, length, data, bitCode, sequence);
}

CTgMirNET::~CTgMirNET()
{
    // Closed here as well as in the base, because onReceive uses m_Replies and the receive mutex,
    // which are already destroyed when the base destructor runs.
    close();
}

void CTgMirNET::onReceive(panellink::Datagram datagram)
{
    // A reply counts only from the panel itself; shorter than its header it
    // names no request.
    if (datagram.error || datagram.bytes.size() < kMirNETReplyHeader || !FromPanel(datagram))
        return;
    // Zeroed first so that a short reply reads as zeros past its end.
    BYTE data[kMirNETReplyData] = {};
    const std::size_t arrived = std::min(datagram.bytes.size() - kMirNETReplyHeader, kMirNETReplyData);
    std::memcpy(data, datagram.bytes.data() + kMirNETReplyHeader, arrived);
    m_Replies.Add(datagram.bytes[13], data, datagram.bytes[14]);
    // Taken after the reply is stored. A waiter holds this mutex from its check of m_Replies until
    // it sleeps, so the notification can't fall between the two and be lost.
    std::lock_guard lock(m_ReceiveMutex);
    m_ReplyArrived.notify_all();
}

// True means only that the waiting ended, with a reply or because running dropped to zero. Callers
// learn which from GetStatus, which yields kNoReply when nothing is stored.
bool CTgMirNET::WaitForReply(BYTE sequence, DWORD timeOut, const std::atomic<LONG>* running)
{
    // Rounded down to whole slices: 25 ms waits 20, and less than 10 ms fails at once without
    // looking for a reply. A timeOut of zero takes the object's own.
    const DWORD polls = (timeOut ? timeOut : TimeOut()) / kPollMs;
    if (polls == 0)
        return false;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(polls * kPollMs);
    std::unique_lock lock(m_ReceiveMutex);
    for (;;) {
        if (m_Replies.Contains(sequence))
            return true;
        if (running && running->load() == 0)
            return true;
        const auto now = Clock::now();
        if (now >= deadline)
            return false;
        // Woken by every reply; the slice bounds how late a dropped running
        // flag is seen.
        m_ReplyArrived.wait_until(lock, std::min(deadline, now + std::chrono::milliseconds(kPollMs)));
    }
}

bool CTgMirNET::ReadTag(BYTE protocol, const CMirakTag& reference, BYTE out[kMirNETReplyData], WORD& status,
                        DWORD timeOut, const std::atomic<LONG>* running)
{
    BYTE data[kMirNETReplyData] = {};
    if (!ReadBlock(protocol, reference.GetPlcAddress(), MirNETDataLength(reference), data, MirNETBitCode(reference),
                   status, timeOut, running))
        return false;
    std::memcpy(out, data, kMirNETReplyData);
    return true;
}

// destination must hold length bytes and changes only on success. A non-zero panel status is
// handed back in status, which also carries the local codes for not sent and timed out.
bool CTgMirNET::ReadBlock(BYTE protocol, const BYTE* address, WORD length, BYTE* destination, BYTE bitCode,
                          WORD& status, DWORD timeOut, const std::atomic<LONG>* running)
{
    // A late reply to an earlier read must not be taken for this one.
    m_Replies.RemoveAll();
    BYTE sequence = 0;
    if (length > kMirNETReplyData || !SendReadRequest(protocol, address, length, bitCode, sequence)) {
        status = kMirNETNotSent;
        return false;
    }
    if (!WaitForReply(sequence, timeOut, running)) {
        status = kMirNETTimedOut;
        return false;
    }
    status = m_Replies.GetStatus(sequence);
    if (status != 0)
        return false;
    BYTE data[kMirNETReplyData] = {};
    m_Replies.GetData(sequence, data);
    std::memcpy(destination, data, length);
    m_Replies.Remove(sequence);
    return true;
}

bool CTgMirNET::WriteTag(BYTE protocol, const CMirakTag& reference, const BYTE* data, WORD& status, DWORD timeOut,
                         const std::atomic<LONG>* running)
{
    BYTE sequence = 0;
    if (!SendWriteRequest(protocol, reference.GetPlcAddress(), MirNETDataLength(reference), data,
                          MirNETBitCode(reference), sequence)) {
        status = kMirNETNotSent;
        return false;
    }
    if (!WaitForReply(sequence, timeOut, running)) {
        status = kMirNETTimedOut;
        return false;
    }
    status = m_Replies.GetStatus(sequence);
    m_Replies.Remove(sequence);
    return status == 0;
}
