#include "opccore/ServerState.h"

#include <win32/time.h>

CServerState& CServerState::Get()
{
    static CServerState state;
    return state;
}

CServerState::CServerState() : m_dwLastPollListAddition(GetTickCount())
{
    InitializeCriticalSection(&m_DocumentLock);
    InitializeCriticalSection(&m_ProtocolLock);
}

CServerState::~CServerState()
{
    DeleteCriticalSection(&m_ProtocolLock);
    DeleteCriticalSection(&m_DocumentLock);
}

bool CServerState::OpenDevice(ODevice& device)
{
    CDeviceLink* link = m_pDeviceLink.load();
    return link && link->Open(device);
}

void CServerState::ReadTags(ODevice& device, OTagList& tags, const std::atomic<LONG>* running)
{
    if (CDeviceLink* link = m_pDeviceLink.load())
        link->ReadTags(device, tags, running);
}
