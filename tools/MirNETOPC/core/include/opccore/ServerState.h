#pragma once
#include "mirnetopccore_export.h"
// What the parts of the server share for the life of the process: the
// document and protocol locks, the count of COM objects that clients hold,
// optimized mode, the time of the last poll-list addition and the panel link
// that opens devices and reads their tags.

#include <opccore/TagTree.h>

#include <win32/thread.h>

#include <atomic>

// The panel side of a device, supplied by the socket layer.
class CDeviceLink {
public:
    virtual ~CDeviceLink() = default;
    // Opens the device's socket with its parameters; false on failure.
    virtual bool Open(ODevice& device) = 0;
    // One pass over the tags; stops early once *running becomes 0 (a null
    // running flag never stops it).
    virtual void ReadTags(ODevice& device, OTagList& tags, const std::atomic<LONG>* running) = 0;
    // Sends one value, already in the tag's own type; true when the panel took it.
    virtual bool WriteTag(ODevice&, OTag&, const VARIANT&) { return false; }
};

class MIRNETOPCCORE_EXPORT CServerState {
public:
    static CServerState& Get();

    // Guards the tree's structure ("Doc" in the lock log).
    CRITICAL_SECTION m_DocumentLock;
    // Guards tag values, qualities and time stamps ("Protocol").
    CRITICAL_SECTION m_ProtocolLock;

    // Raised and lowered by every COM object the server hands out; while it
    // is above 0 the configuration must not be replaced or edited.
    std::atomic<LONG> m_nLiveObjects{0};
    bool ClientsHoldObjects() const { return m_nLiveObjects.load() > 0; }

    std::atomic<BOOL> m_bOptimizedMode{FALSE};
    std::atomic<DWORD> m_dwLastPollListAddition{0};

    // Null until the socket layer installs itself: devices then do not open
    // and passes read nothing.
    std::atomic<CDeviceLink*> m_pDeviceLink{nullptr};
    bool OpenDevice(ODevice& device);
    void ReadTags(ODevice& device, OTagList& tags, const std::atomic<LONG>* running);
    // Converts the value to the tag's type and sends it; only a value the
    // panel took becomes the tag's value, stamped now with good quality.
    // Takes the protocol lock only for that, so the caller must not hold it.
    bool WriteTag(ODevice& device, OTag& tag, const VARIANT& value);

    CServerState(const CServerState&) = delete;
    CServerState& operator=(const CServerState&) = delete;

private:
    CServerState();
    ~CServerState();
};
