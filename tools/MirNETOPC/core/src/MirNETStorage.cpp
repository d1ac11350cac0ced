/*
 * Keeps received replies in arrival order under one lock, so that they can be added while a
 * waiting caller looks them up by sequence number. Each call locks for itself, so a reply seen by
 * Contains may be gone by the next call. When two replies share a number, lookups and Remove take
 * the oldest.
 */
#include "opccore/MirNETStorage.h"

#include "opccore/SafeLock.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr const char* kSource = "MirNETStorage";
constexpr std::size_t kMaxReplies = 100;
}

CMirNETStorage::CMirNETStorage()
{
    InitializeCriticalSection(&m_Lock);
}

CMirNETStorage::~CMirNETStorage()
{
    DeleteCriticalSection(&m_Lock);
}

// data, when given, must hold as many bytes as reply.data, since that many are copied however
// short the datagram was.
void CMirNETStorage::Add(BYTE sequence, const BYTE* data, BYTE status)
{
    CMirNETRequest reply;
    reply.sequence = sequence;
    reply.status = status;
    if (data)
        std::memcpy(reply.data.data(), data, reply.data.size());
    CSafeLockGuard guard(&m_Lock, kSource, __LINE__);
    // Replies nobody waits for must not pile up: the oldest makes room.
    if (m_Replies.size() > kMaxReplies)
        m_Replies.pop_front();
    m_Replies.push_back(reply);
}

bool CMirNETStorage::Contains(BYTE sequence)
{
    CSafeLockGuard guard(&m_Lock, kSource, __LINE__);
    return std::any_of(m_Replies.begin(), m_Replies.end(), [&](const auto& r) { return r.sequence == sequence; });
}

bool CMirNETStorage::GetData(BYTE sequence, BYTE out[60])
{
    CSafeLockGuard guard(&m_Lock, kSource, __LINE__);
    for (const auto& reply : m_Replies)
        if (reply.sequence == sequence) {
            std::memcpy(out, reply.data.data(), reply.data.size());
            return true;
        }
    return false;
}

WORD CMirNETStorage::GetStatus(BYTE sequence)
{
    CSafeLockGuard guard(&m_Lock, kSource, __LINE__);
    for (const auto& reply : m_Replies)
        if (reply.sequence == sequence)
            return reply.status;
    // Reached, for example, when a wait ended through the running flag with no reply stored.
    return kNoReply;
}

void CMirNETStorage::Remove(BYTE sequence)
{
    CSafeLockGuard guard(&m_Lock, kSource, __LINE__);
    auto it = std::find_if(m_Replies.begin(), m_Replies.end(), [&](const auto& r) { return r.sequence == sequence; });
    if (it != m_Replies.end())
        m_Replies.erase(it);
}

void CMirNETStorage::RemoveAll()
{
    CSafeLockGuard guard(&m_Lock, kSource, __LINE__);
    m_Replies.clear();
}
