#pragma once
// One connection between two processes and the objects that cross it.
//
// Each side keeps a table of the objects it exported: an interface pointer
// sent to the peer enters the table under a 32-bit id and is held with one
// reference for every time it was sent; the peer answers with release
// messages as its proxies go. On the receiving side there is one proxy per
// remote object and interface, counting how many of those references it
// stands for. When the connection closes, every reference the peer held is
// let go of and the proxies answer RPC_E_DISCONNECTED.

#include <com/channel.h>
#include <com/objbase.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <sys/types.h>

constexpr HRESULT RPC_E_DISCONNECTED = static_cast<HRESULT>(0x80010108U);
constexpr HRESULT RPC_X_BAD_STUB_DATA = static_cast<HRESULT>(0x800706F7U);
constexpr HRESULT CO_E_SERVER_EXEC_FAILURE = static_cast<HRESULT>(0x80080005U);

namespace com::remote {

class Connection;
class ProxyBase;

// How the arguments of one interface's methods cross: the proxy side is a
// class per interface (its methods write the arguments and read the
// results), the stub side one function that reads the arguments of method
// `method`, calls the object and writes the results. The stub answers false
// when the arguments do not fit what the method takes: the message was bad.
struct InterfaceTable {
    const IID* iid;
    DWORD methodCount;
    ProxyBase* (*makeProxy)(const std::shared_ptr<Connection>& connection, DWORD remoteId);
    bool (*stub)(IUnknown* object, DWORD method, channel::Reader& in, Connection& connection, HRESULT& status,
                 channel::Writer& out);
};

// The tables this layer carries; null for an interface that cannot cross.
const InterfaceTable* findTable(REFIID iid);
void standardTables(std::vector<const InterfaceTable*>& out);
void opcTables(std::vector<const InterfaceTable*>& out);
void opcGroupTables(std::vector<const InterfaceTable*>& out);
void opcBrowseTables(std::vector<const InterfaceTable*>& out);
void dataAdviseTables(std::vector<const InterfaceTable*>& out);
void enumeratorTables(std::vector<const InterfaceTable*>& out);

class Connection : public std::enable_shared_from_this<Connection> {
public:
    // Takes the socket; `root` (may be null) is exported under id 0 as the
    // class object a client asks for first, with one reference held.
    static std::shared_ptr<Connection> start(int socket, IUnknown* root, const InterfaceTable* rootTable,
                                             bool closesWhenUnused);
    ~Connection();

    // Sends a call and waits for its reply; RPC_E_DISCONNECTED when the
    // connection ends first.
    HRESULT call(DWORD objectId, DWORD method, const channel::Writer& args, std::vector<BYTE>& reply);

    // An interface pointer: tag 0 null, 1 an object the writer exported (id
    // and interface follow), 2 an object of the reader's own (its id).
    // Writing takes a reference on the object for the peer; an interface
    // without a table gives E_NOINTERFACE and writes a null.
    HRESULT writeInterface(channel::Writer& out, IUnknown* object, REFIID iid);
    // False for a bad pointer; *object gets a proxy (or the reader's own
    // object) with one reference, or null.
    bool readInterface(channel::Reader& in, void** object);

    // Ends the connection (the reading thread finishes the clean-up).
    void close();
    bool closed();
    pid_t peerProcess() const { return m_peerPid; }

    // Proxies keep their count under the connection's lock.
    ULONG proxyAddRef(ProxyBase& proxy);
    ULONG proxyRelease(ProxyBase& proxy);

private:
    struct Export {
        IUnknown* object;
        const InterfaceTable* table;
        DWORD references;
    };
    struct Reply {
        bool arrived = false;
        HRESULT status = S_OK;
        std::vector<BYTE> payload;
    };

    Connection(int socket, bool closesWhenUnused);
    void readLoop();
    bool receive(const channel::Header& header, std::vector<BYTE>& payload);
    bool receiveReply(const channel::Header& header, std::vector<BYTE>& payload);
    bool receiveRelease(const channel::Header& header);
    bool acceptCall(const channel::Header& header, std::vector<BYTE>& payload);
    void serveCall(channel::Header header, std::vector<BYTE> payload);
    bool send(const channel::Header& header, const std::vector<BYTE>& payload);
    void finish();
    void closeIfUnused();

    const int m_socket;
    const bool m_closesWhenUnused;
    pid_t m_peerPid = 0;
    std::mutex m_sendLock;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_closed = false;
    bool m_socketShut = false;
    int m_activeCalls = 0;
    DWORD m_nextCall = 1;
    std::map<DWORD, Reply> m_pending;
    DWORD m_nextExport = 1;
    std::map<DWORD, Export> m_exports;
    std::map<std::pair<IUnknown*, const InterfaceTable*>, DWORD> m_exportIds;
    std::map<DWORD, ProxyBase*> m_proxies;
};

// The part of every proxy that is not its interface.
class ProxyBase {
public:
    ProxyBase(std::shared_ptr<Connection> connection, DWORD remoteId, const InterfaceTable& table)
        : m_connection(std::move(connection)), m_remoteId(remoteId), m_table(table) {}
    virtual ~ProxyBase() = default;
    virtual IUnknown* unknown() = 0;

    HRESULT queryInterface(REFIID riid, void** ppv);
    ULONG addRef() { return m_connection->proxyAddRef(*this); }
    ULONG release() { return m_connection->proxyRelease(*this); }

    // A call of method `method` of this interface; the reply's out
    // arguments are left in `reply`.
    HRESULT call(DWORD method, const channel::Writer& args, std::vector<BYTE>& reply) {
        return m_connection->call(m_remoteId, method, args, reply);
    }
    Connection& connection() { return *m_connection; }

private:
    friend class Connection;
    std::shared_ptr<Connection> m_connection;
    const DWORD m_remoteId;
    const InterfaceTable& m_table;
    ULONG m_localReferences = 1;
    DWORD m_remoteReferences = 1;
};

template <typename Interface>
class Proxy : public Interface, public ProxyBase {
public:
    Proxy(const std::shared_ptr<Connection>& connection, DWORD remoteId, const InterfaceTable& table)
        : ProxyBase(connection, remoteId, table) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override { return queryInterface(riid, ppv); }
    ULONG AddRef() override { return addRef(); }
    ULONG Release() override { return release(); }
    IUnknown* unknown() override { return static_cast<Interface*>(this); }
};

// The proxy behind an interface pointer of this process, or null.
ProxyBase* proxyOf(IUnknown* object);

}  // namespace com::remote
