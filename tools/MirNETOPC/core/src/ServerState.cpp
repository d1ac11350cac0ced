/*
 * Holds the process-wide server state and passes device work to the current device link, if one is
 * set. Each call loads the atomic link pointer once, so the test and the use see the same link.
 */
#include "opccore/ServerState.h"

#include "opccore/SafeLock.h"

#include <win32/time.h>

// Built on the first call; the language makes that initialisation thread-safe.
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

bool CServerState::WriteTag(ODevice& device, OTag& tag, const VARIANT& value)
{
    CDeviceLink* link = m_pDeviceLink.load();
    if (!link)
        return false;
    VARIANT converted;
    VariantInit(&converted);
    // A tag without a type takes the value as it is; otherwise "12" for a VT_I2 tag becomes the
    // number 12, and a failed conversion never reaches the link.
    const HRESULT hr = tag.m_vtDataType == VT_EMPTY ? VariantCopy(&converted, &value)
                                                    : VariantChangeType(&converted, &value, 0, tag.m_vtDataType);
    bool written = SUCCEEDED(hr) && link->WriteTag(device, tag, converted);
    if (written) {
        // The lock is taken after the device write, so slow I/O does not block readers of the tag.
        CSafeLockGuard guard(&m_ProtocolLock, __FILE__, __LINE__);
        written = SUCCEEDED(VariantCopy(&tag.m_Value, &converted));
        tag.m_TimeStamp = CurrentFileTime();
        tag.m_nQuality = kQualityGood;
    }
    VariantClear(&converted);
    return written;
}
