#pragma once
#include "mirnetopccore_export.h"
// Replies of a device's panel that have arrived and wait for the thread that
// sent the request, matched by sequence number.

#include <win32/thread.h>
#include <win32/types.h>

#include <array>
#include <list>

struct CMirNETRequest {
    std::array<BYTE, 60> data{};
    BYTE sequence = 0;
    BYTE status = 0;
};

class MIRNETOPCCORE_EXPORT CMirNETStorage {
public:
    static constexpr WORD kNoReply = 0xFF;

    CMirNETStorage();
    virtual ~CMirNETStorage();
    CMirNETStorage(const CMirNETStorage&) = delete;
    CMirNETStorage& operator=(const CMirNETStorage&) = delete;

    // data null: 60 zero bytes.
    void Add(BYTE sequence, const BYTE* data, BYTE status);
    bool Contains(BYTE sequence);
    // Copies the 60 data bytes of the first reply with that number; a copy
    // rather than a pointer, since the receive thread may change the table.
    bool GetData(BYTE sequence, BYTE out[60]);
    // The reply's status, kNoReply when there is none.
    WORD GetStatus(BYTE sequence);
    void Remove(BYTE sequence);
    void RemoveAll();

private:
    std::list<CMirNETRequest> m_Replies;
    CRITICAL_SECTION m_Lock;
};
