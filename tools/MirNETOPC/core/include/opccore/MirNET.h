#pragma once
#include "mirnetopccore_export.h"
// A device's socket to its panel: MirNET requests go out over UDP and the
// replies, received on the socket's own thread, wait in the reply table until
// the requesting thread takes them by sequence number.

#include <opccore/MirNETStorage.h>
#include <opccore/MirakTag.h>

#include <afx/CString.h>
#include <panellink/UdpSocket.h>
#include <win32/thread.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

// Statuses a request reports besides the panel's own (0 success, 1-255).
constexpr WORD kMirNETNoReply = 0xFF;      // the wait was cut short
constexpr WORD kMirNETNotSent = 0x100;
constexpr WORD kMirNETTimedOut = 0x201;

// Sizes of the datagrams.
constexpr std::size_t kMirNETRequestSize = 28;
constexpr std::size_t kMirNETAddressBytes = 10;
constexpr std::size_t kMirNETReplyHeader = 15;
constexpr std::size_t kMirNETReplyData = 60;

class MIRNETOPCCORE_EXPORT CMirNET : public panellink::UdpSocket {
public:
    CMirNET();
    ~CMirNET() override;

    // Creates the socket once; fails for an empty host address.
    virtual bool Open(const CString& host, DWORD port, WORD node, DWORD timeOut);
    // Takes new address fields; the socket stays as it is.
    void SetAddress(const CString& host, DWORD port, WORD node, DWORD timeOut);

    // The request as it goes on the wire; the sequence number is the caller's.
    // Empty for a length the length byte cannot carry or missing data.
    static std::vector<BYTE> BuildRequest(WORD node, BYTE sequence, BYTE protocol, bool write, const BYTE* address,
                                          WORD length, const BYTE* data, BYTE bitCode);

    bool SendReadRequest(BYTE protocol, const BYTE* address, WORD length, BYTE bitCode, BYTE& sequence);
    bool SendWriteRequest(BYTE protocol, const BYTE* address, WORD length, const BYTE* data, BYTE bitCode,
                          BYTE& sequence);

    DWORD TimeOut() const { return m_nTimeOut.load(); }
    BOOL IsCreated() const { return m_bCreated; }

protected:
    void onReceive(panellink::Datagram) override {}
    // Whether a datagram comes from the panel's address and port as last set.
    bool FromPanel(const panellink::Datagram& datagram);

private:
    bool Send(BYTE protocol, bool write, const BYTE* address, WORD length, const BYTE* data, BYTE bitCode,
              BYTE& sequence);

    std::atomic<DWORD> m_nTimeOut{1000};
    BOOL m_bCreated = FALSE;
    BYTE m_nSequence = 0;
    // Host, port and node are refreshed by requesting threads and read by the
    // receive thread, so they are kept under their own mutex.
    std::mutex m_AddressMutex;
    CString m_strHostAddress;
    std::string m_strPeer;  // dotted form the replies must come from
    DWORD m_nPort = 0;
    WORD m_nNode = 0;
    CRITICAL_SECTION m_SendLock;
};

class MIRNETOPCCORE_EXPORT CTgMirNET : public CMirNET {
public:
    CTgMirNET() = default;
    // The receive thread calls into this object: it stops here, before the
    // reply table goes.
    ~CTgMirNET() override;

    // One tag by its controller reference: data length and bit code follow
    // its data kind. out receives the 60 reply bytes. time-out 0 takes the
    // socket's; a running flag that drops to 0 cuts the wait short.
    bool ReadTag(BYTE protocol, const CMirakTag& reference, BYTE out[kMirNETReplyData], WORD& status, DWORD timeOut,
                 const std::atomic<LONG>* running);
    // A block of at most 60 bytes; longer ones are not sent.
    bool ReadBlock(BYTE protocol, const BYTE* address, WORD length, BYTE* destination, BYTE bitCode, WORD& status,
                   DWORD timeOut, const std::atomic<LONG>* running);
    // data holds the reference's data length of bytes.
    bool WriteTag(BYTE protocol, const CMirakTag& reference, const BYTE* data, WORD& status, DWORD timeOut,
                  const std::atomic<LONG>* running);
    // True once the reply is in the table, or when the running flag cut the
    // wait short before the time-out (the reply's status is then 0xFF).
    bool WaitForReply(BYTE sequence, DWORD timeOut, const std::atomic<LONG>* running);

    CMirNETStorage m_Replies;

protected:
    void onReceive(panellink::Datagram datagram) override;

private:
    std::mutex m_ReceiveMutex;
    std::condition_variable m_ReplyArrived;
};

// The data length and bit code a reference is read and written with.
WORD MirNETDataLength(const CMirakTag& reference);
BYTE MirNETBitCode(const CMirakTag& reference);
