/*
 * Carries interface calls over one socket in both directions at once. A detached thread per
 * connection reads the messages: a reply wakes the caller waiting for its id, a call gets a worker
 * thread, and a release gives back exported references. One lock guards the tables, counts and
 * closed flag, another guards sending and shutdown, and the two are not held together. Any failed
 * read or malformed message ends the reading loop, whose clean-up fails the waiting calls and
 * releases what the peer still held.
 */
#include "remote.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <set>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace com::remote {
namespace {

// Calls served at once on one connection; a peer that sends more without
// waiting for the answers is not a client this layer serves.
constexpr int kMostCallsAtOnce = 64;

// Shared by all connections of the process, so that an interface pointer can be recognised as a
// proxy whichever connection made it. The map owns nothing; proxyRelease removes the entry before
// it deletes the proxy.
struct LiveProxies {
    std::mutex lock;
    std::map<IUnknown*, ProxyBase*> byInterface;
};
LiveProxies& liveProxies() {
    static LiveProxies* proxies = new LiveProxies;  // used by threads that outlive main
    return *proxies;
}

bool readAll(int socket, void* buffer, std::size_t size) {
    auto* at = static_cast<BYTE*>(buffer);
    while (size > 0) {
        // Even with MSG_WAITALL a signal can cut the read short, so the loop carries on from where
        // it stopped.
        const ssize_t got = ::recv(socket, at, size, MSG_WAITALL);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// Like readAll, but only until the deadline.
bool readBefore(int socket, BYTE* at, std::size_t size, std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    while (size > 0) {
        // Worked out anew each round from a fixed point in time, so a peer that trickles single
        // bytes cannot stretch the wait.
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0) return false;
        pollfd ready{socket, POLLIN, 0};
        const int events = ::poll(&ready, 1, static_cast<int>(left));
        if (events < 0 && errno == EINTR) continue;
        if (events <= 0) return false;
        const ssize_t got = ::recv(socket, at, size, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// The payload grows as its bytes arrive, so an announced size that never
// comes takes no memory.
bool readPayload(int socket, std::vector<BYTE>& payload, std::size_t size,
                 std::chrono::steady_clock::time_point deadline) {
    constexpr std::size_t kPiece = 64 * 1024;
    payload.clear();
    while (payload.size() < size) {
        const std::size_t at = payload.size();
        // For 150000 bytes the pieces are 65536, 65536 and 18928.
        const std::size_t piece = std::min(kPiece, size - at);
        payload.resize(at + piece);
        if (!readBefore(socket, payload.data() + at, piece, deadline)) return false;
    }
    return true;
}

bool writeAll(int socket, const void* buffer, std::size_t size) {
    const auto* at = static_cast<const BYTE*>(buffer);
    while (size > 0) {
        // MSG_NOSIGNAL turns writing to a vanished peer into an error return; otherwise SIGPIPE
        // could end the process.
        const ssize_t sent = ::send(socket, at, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        at += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// Fields not set here are zero; callers add the ids, method or status their kind of message needs.
channel::Header headerFor(channel::Kind kind, DWORD size) {
    channel::Header header{};
    header.kind = static_cast<DWORD>(kind);
    header.size = size;
    return header;
}

}  // namespace

const InterfaceTable* findTable(REFIID iid) {
    // Built once, on first use; the language makes concurrent first callers wait for it.
    static const std::vector<const InterfaceTable*> tables = [] {
        std::vector<const InterfaceTable*> all;
        standardTables(all);
        opcTables(all);
        opcGroupTables(all);
        opcBrowseTables(all);
        dataAdviseTables(all);
        enumeratorTables(all);
        return all;
    }();
    for (const InterfaceTable* table : tables)
        if (*table->iid == iid) return table;
    return nullptr;
}

// The pointer is only looked up and not dereferenced, so it may belong to any object.
ProxyBase* proxyOf(IUnknown* object) {
    LiveProxies& proxies = liveProxies();
    std::lock_guard guard(proxies.lock);
    const auto found = proxies.byInterface.find(object);
    return found == proxies.byInterface.end() ? nullptr : found->second;
}

HRESULT ProxyBase::queryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // The proxy's own interface is answered here without a message: only the local count rises,
    // and the peer's count stays as it was.
    if (riid == *m_table.iid) {
        addRef();
        *ppv = unknown();
        return S_OK;
    }
    channel::Writer args;
    args.guid(riid);
    std::vector<BYTE> reply;
    const HRESULT hr = call(channel::kQueryInterface, args, reply);
    if (FAILED(hr)) return hr;
    channel::Reader in(reply);
    void* found = nullptr;
    // Success must bring exactly one non-null pointer and nothing after it. Anything else ends the
    // connection, after giving back the reference readInterface may already have handed out.
    if (!m_connection->readInterface(in, &found) || !in.finished() || !found) {
        if (found) static_cast<IUnknown*>(found)->Release();
        m_connection->close();
        return RPC_X_BAD_STUB_DATA;
    }
    *ppv = found;
    return hr;
}

Connection::Connection(int socket, bool closesWhenUnused) : m_socket(socket), m_closesWhenUnused(closesWhenUnused) {
    ucred peer{};
    socklen_t size = sizeof peer;
    // The process id stays 0 when the socket cannot tell it.
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0) m_peerPid = peer.pid;
}

// The descriptor is closed only here, when no thread holds the connection any more. Closing it
// earlier could let its number be reused while the reading thread still reads from it.
Connection::~Connection() {
    std::lock_guard guard(m_sendLock);
    if (m_socket >= 0) ::close(m_socket);
}

std::shared_ptr<Connection> Connection::start(int socket, IUnknown* root, const InterfaceTable* rootTable,
                                              bool closesWhenUnused) {
    std::shared_ptr<Connection> connection(new Connection(socket, closesWhenUnused));
    // The root is entered before the thread starts, so the first call finds it and no lock is
    // needed. It gets no entry in m_exportIds: sent later as an ordinary pointer, it receives an
    // id of its own, from 1 up.
    if (root && rootTable) {
        root->AddRef();
        connection->m_exports[0] = Export{root, rootTable, 1};
    }
    // The thread's own reference keeps the connection alive until the loop and its clean-up are
    // over.
    std::thread([connection] { connection->readLoop(); }).detach();
    return connection;
}

void Connection::readLoop() {
    for (;;) {
        channel::Header header{};
        auto* head = reinterpret_cast<BYTE*>(&header);
        // The connection may idle as long as its peer likes; once a message
        // begins, the rest of it has the channel's time-out to arrive.
        if (!readAll(m_socket, head, 1)) break;
        // One deadline covers the rest of the header and the payload together.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(channel::messageTimeout());
        if (!readBefore(m_socket, head + 1, sizeof header - 1, deadline) || !channel::headerIsSound(header)) break;
        std::vector<BYTE> payload;
        if (!readPayload(m_socket, payload, header.size, deadline)) break;
        if (!receive(header, payload)) break;
    }
    finish();
}

// False means the message was unacceptable, and the reading loop then ends the connection.
bool Connection::receive(const channel::Header& header, std::vector<BYTE>& payload) {
    switch (static_cast<channel::Kind>(header.kind)) {
    case channel::Kind::Reply: return receiveReply(header, payload);
    case channel::Kind::Release: return receiveRelease(header);
    case channel::Kind::Call: return acceptCall(header, payload);
    }
    return false;
}

bool Connection::receiveReply(const channel::Header& header, std::vector<BYTE>& payload) {
    std::lock_guard guard(m_lock);
    const auto waiting = m_pending.find(header.callId);
    // A reply to no call, or a second one, is not what a peer sends.
    if (waiting == m_pending.end() || waiting->second.arrived) return false;
    waiting->second = Reply{true, header.status, std::move(payload)};
    // All callers share one condition variable, so each is woken and checks its own call id.
    m_changed.notify_all();
    return true;
}

// The header's method field carries the number of references given back. With 3 held, a release of
// 2 leaves 1, while a release of 4 is refused as a bad message.
bool Connection::receiveRelease(const channel::Header& header) {
    IUnknown* object = nullptr;
    DWORD count = header.method;
    {
        std::lock_guard guard(m_lock);
        const auto found = m_exports.find(header.objectId);
        // The class object of id 0 is the connection's own to let go of.
        if (header.objectId == 0 || found == m_exports.end() || count == 0 || count > found->second.references)
            return false;
        object = found->second.object;
        found->second.references -= count;
        if (found->second.references == 0) {
            // Both maps must lose the entry together; a leftover id would make the next
            // writeInterface send an export that no longer exists.
            m_exportIds.erase({object, found->second.table});
            m_exports.erase(found);
        }
    }
    // Let go of on a thread of its own: an object that goes may wait for
    // one of its threads that is calling this peer, whose reply only this
    // reading thread can take in.
    auto self = shared_from_this();
    std::thread([self, object, count]() mutable {
        while (count--) object->Release();
        self->closeIfUnused();
    }).detach();
    return true;
}

bool Connection::acceptCall(const channel::Header& header, std::vector<BYTE>& payload) {
    auto self = shared_from_this();
    std::lock_guard guard(m_lock);
    const auto found = m_exports.find(header.objectId);
    if (found == m_exports.end()) return false;
    // With a methodCount of 5, methods 0 to 4 pass, and the query for another interface passes as
    // the special number.
    if (header.method != channel::kQueryInterface && header.method >= found->second.table->methodCount) return false;
    if (m_activeCalls >= kMostCallsAtOnce) return false;
    // Counted on the reading thread, before the worker exists, so the limit also covers workers
    // that have not started.
    ++m_activeCalls;
    // A worker of its own, so that a call which calls back into this side
    // (a sink asked during Advise) is answered while the caller waits.
    std::thread([self, header, body = std::move(payload)]() mutable {
        self->serveCall(header, std::move(body));
    }).detach();
    return true;
}

void Connection::serveCall(channel::Header header, std::vector<BYTE> payload) {
    IUnknown* object = nullptr;
    const InterfaceTable* table = nullptr;
    {
        std::lock_guard guard(m_lock);
        // Looked up again because a release may have been handled since acceptCall checked. The
        // caller then gets RPC_E_DISCONNECTED as an ordinary reply and the connection stays open.
        const auto found = m_exports.find(header.objectId);
        if (found != m_exports.end()) {
            object = found->second.object;
            table = found->second.table;
            // Keeps the object alive during the call, which runs without the lock while the peer
            // may release its last reference.
            object->AddRef();
        }
    }
    channel::Writer out;
    HRESULT status = RPC_E_DISCONNECTED;
    bool sound = true;
    if (object) {
        channel::Reader in(payload);
        if (header.method == channel::kQueryInterface) {
            IID iid{};
            sound = in.guid(iid) && in.finished();
            void* found = nullptr;
            if (sound) status = object->QueryInterface(iid, &found);
            if (sound && SUCCEEDED(status)) {
                const HRESULT written = writeInterface(out, static_cast<IUnknown*>(found), iid);
                // Gives back the reference from QueryInterface; writeInterface has taken a
                // separate one for the peer.
                static_cast<IUnknown*>(found)->Release();
                if (FAILED(written)) {
                    status = written;
                    out.bytes.clear();
                }
            }
        } else {
            sound = table->stub(object, header.method, in, *this, status, out);
        }
        object->Release();
    }
    {
        std::lock_guard guard(m_lock);
        // Lowered before the reply goes out, so a client that sends its next call on receiving an
        // answer is not counted against the limit for the finished one.
        --m_activeCalls;
    }
    if (!sound) {
        close();
        return;
    }
    // A failed call carries only its status, and the header's size must match what is sent.
    if (FAILED(status)) out.bytes.clear();
    channel::Header reply = headerFor(channel::Kind::Reply, static_cast<DWORD>(out.bytes.size()));
    reply.callId = header.callId;
    reply.status = status;
    send(reply, out.bytes);
}

bool Connection::send(const channel::Header& header, const std::vector<BYTE>& payload) {
    // Held across header and payload, since several threads send and their messages must not
    // interleave.
    std::lock_guard guard(m_sendLock);
    if (m_socketShut) return false;
    return writeAll(m_socket, &header, sizeof header) && writeAll(m_socket, payload.data(), payload.size());
}

// Blocks until the reading thread delivers the reply, so it must not run on that thread.
HRESULT Connection::call(DWORD objectId, DWORD method, const channel::Writer& args, std::vector<BYTE>& reply) {
    if (args.bytes.size() > channel::kLargestPayload) return E_INVALIDARG;
    channel::Header header = headerFor(channel::Kind::Call, static_cast<DWORD>(args.bytes.size()));
    header.objectId = objectId;
    header.method = method;
    {
        std::lock_guard guard(m_lock);
        if (m_closed) return RPC_E_DISCONNECTED;
        header.callId = m_nextCall++;
        // Creates the empty entry that receiveReply looks for. It has to exist before the send, as
        // the answer may arrive before send returns.
        m_pending[header.callId];
    }
    const bool sent = send(header, args.bytes);
    std::unique_lock guard(m_lock);
    // The condition is tested before sleeping, so a reply that has already come is not missed.
    // After a failed send there is no wait, and the untouched entry leads to RPC_E_DISCONNECTED.
    if (sent) m_changed.wait(guard, [&] { return m_closed || m_pending[header.callId].arrived; });
    Reply answer = std::move(m_pending[header.callId]);
    m_pending.erase(header.callId);
    if (!answer.arrived) return RPC_E_DISCONNECTED;
    reply = std::move(answer.payload);
    return answer.status;
}

HRESULT Connection::writeInterface(channel::Writer& out, IUnknown* object, REFIID iid) {
    if (!object) {
        out.u8(0);
        return S_OK;
    }
    // Only a proxy of this same connection goes home. One from another connection is exported like
    // a local object, and calls on it are passed on through this process.
    if (ProxyBase* proxy = proxyOf(object); proxy && proxy->m_connection.get() == this) {
        // Going home: the peer finds its own object by the id it gave.
        out.u8(2);
        out.u32(proxy->m_remoteId);
        return S_OK;
    }
    const InterfaceTable* table = findTable(iid);
    if (!table) {
        out.u8(0);
        return E_NOINTERFACE;
    }
    DWORD id = 0;
    {
        std::lock_guard guard(m_lock);
        if (m_closed) {
            out.u8(0);
            return RPC_E_DISCONNECTED;
        }
        // An object sent twice under one interface keeps its id with a count of 2; under a
        // different interface it gets another id.
        const auto known = m_exportIds.find({object, table});
        if (known != m_exportIds.end()) {
            id = known->second;
            ++m_exports[id].references;
        } else {
            id = m_nextExport++;
            m_exportIds[{object, table}] = id;
            m_exports[id] = Export{object, table, 1};
        }
        // Taken under the same lock as the count, so finish cannot release a reference that has
        // not been added yet.
        object->AddRef();
    }
    out.u8(1);
    out.u32(id);
    out.guid(iid);
    return S_OK;
}

bool Connection::readInterface(channel::Reader& in, void** object) {
    *object = nullptr;
    BYTE tag = 0;
    DWORD id = 0;
    if (!in.u8(tag)) return false;
    if (tag == 0) return true;
    if (!in.u32(id)) return false;
    std::lock_guard guard(m_lock);
    if (tag == 2) {
        const auto own = m_exports.find(id);
        if (own == m_exports.end()) return false;
        // The caller gets its own reference; the export's count for the peer is unchanged.
        own->second.object->AddRef();
        *object = own->second.object;
        return true;
    }
    IID iid{};
    if (tag != 1 || !in.guid(iid)) return false;
    const InterfaceTable* table = findTable(iid);
    // After the close no new proxy is made, as its id could no longer be used.
    if (!table || m_closed) return false;
    if (const auto known = m_proxies.find(id); known != m_proxies.end()) {
        ProxyBase* proxy = known->second;
        // One id is one object and one interface.
        if (!(*proxy->m_table.iid == iid)) return false;
        // The peer added a reference for this sending, so both counts rise. If an id is read
        // twice, the last local release reports 2 in one message.
        ++proxy->m_localReferences;
        ++proxy->m_remoteReferences;
        *object = proxy->unknown();
        return true;
    }
    // A new proxy begins with both counts at 1, which already covers this reading.
    ProxyBase* proxy = table->makeProxy(shared_from_this(), id);
    if (!proxy) return false;
    m_proxies[id] = proxy;
    {
        LiveProxies& proxies = liveProxies();
        // Taken while the connection's lock is held; code that needs both must keep this order to
        // avoid a deadlock.
        std::lock_guard live(proxies.lock);
        proxies.byInterface[proxy->unknown()] = proxy;
    }
    *object = proxy->unknown();
    return true;
}

ULONG Connection::proxyAddRef(ProxyBase& proxy) {
    std::lock_guard guard(m_lock);
    return ++proxy.m_localReferences;
}

ULONG Connection::proxyRelease(ProxyBase& proxy) {
    DWORD remoteReferences = 0;
    bool open = false;
    {
        std::lock_guard guard(m_lock);
        // Reaching zero and leaving the table happen under one lock, so readInterface cannot
        // revive a proxy that is about to be deleted.
        const ULONG left = --proxy.m_localReferences;
        if (left > 0) return left;
        const auto known = m_proxies.find(proxy.m_remoteId);
        if (known != m_proxies.end() && known->second == &proxy) m_proxies.erase(known);
        remoteReferences = proxy.m_remoteReferences;
        open = !m_closed;
    }
    {
        LiveProxies& proxies = liveProxies();
        std::lock_guard live(proxies.lock);
        proxies.byInterface.erase(proxy.unknown());
    }
    // Once the connection is closed there is nobody to tell.
    if (open) {
        channel::Header header = headerFor(channel::Kind::Release, 0);
        header.objectId = proxy.m_remoteId;
        header.method = remoteReferences;
        send(header, {});
    }
    // The proxy may hold the last reference on this connection.
    std::shared_ptr<Connection> keep = proxy.m_connection;
    delete &proxy;
    closeIfUnused();
    return 0;
}

// An exported root is not released by the peer, so a connection that has one does not count as
// unused before finish empties the table.
void Connection::closeIfUnused() {
    if (!m_closesWhenUnused) return;
    bool unused = false;
    {
        std::lock_guard guard(m_lock);
        unused = m_proxies.empty() && m_exports.empty();
    }
    if (unused) close();
}

void Connection::close() {
    std::lock_guard guard(m_sendLock);
    // Shutting down wakes the reading thread from its blocked read, and that thread then runs
    // finish. The flag makes further calls harmless no-ops.
    if (!m_socketShut) ::shutdown(m_socket, SHUT_RDWR);
    m_socketShut = true;
}

bool Connection::closed() {
    std::lock_guard guard(m_lock);
    return m_closed;
}

void Connection::finish() {
    close();
    std::map<DWORD, Export> held;
    {
        std::lock_guard guard(m_lock);
        m_closed = true;
        // Moved out so that the releases below run without the lock: a Release may lead back into
        // this connection, for instance through one of its proxies. New exports are already
        // refused because m_closed is set first.
        held.swap(m_exports);
        m_exportIds.clear();
        m_changed.notify_all();
    }
    // What the peer held goes, as if it had released it all.
    for (auto& [id, entry] : held)
        while (entry.references--) entry.object->Release();
}

}  // namespace com::remote
