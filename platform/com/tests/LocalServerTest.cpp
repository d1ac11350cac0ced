// Class objects offered to other processes: calls cross the socket with their
// results, callbacks are answered during a call, a closed connection lets go
// of what its peer held, and a bad message ends only its own connection.
// The client side reaches the socket directly (a client of this process
// finds the class inside it, never through its own socket), or as raw messages where a test needs to
// send what no proxy would.
#include <com/channel.h>
#include <com/localserver.h>
#include <com/ocidl.h>
#include <opcda/opcda.h>

#include <testsupport/TempFolder.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using com::channel::Header;
using com::channel::Kind;
using com::channel::Reader;
using com::channel::Writer;

// The fixture registers its factory under this id, and the socket file in the server folder is
// named after its text form.
constexpr CLSID kWidgetClass{0x1D4C11A0, 0x5B1E, 0x4C0A, {0x9E, 0x21, 0x61, 0x70, 0x72, 0x6F, 0x78, 0x79}};

// Raised by Widget's constructor and lowered by its destructor, so 0 means that nothing keeps a
// served object alive. Atomic because the layer creates and releases widgets on threads other than
// the test's.
std::atomic<int> g_liveWidgets{0};

// Waits for what another thread of the layer finishes (a release message
// on its way, a connection ending); fails the test only when it never comes.
bool eventually(const std::function<bool()>& condition) {
    // 1000 rounds of 10 ms give about ten seconds before the wait fails.
    for (int i = 0; i < 1000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One more look, for a condition that came true during the last sleep.
    return condition();
}

// The served object: a locale interface and a connection point that calls
// its sink back while Advise is still running.
class Widget final : public IOPCCommon, public IConnectionPoint {
public:
    // The count starts at 0, so whoever creates a widget must take a reference before calling
    // anything that might release one.
    Widget() { ++g_liveWidgets; }
    // Both bases bring their own IUnknown, so the casts pick the right one. IUnknown is answered
    // through IOPCCommon whichever interface was asked, which keeps the object's identity a single
    // pointer.
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IOPCCommon)
            *ppv = static_cast<IOPCCommon*>(this);
        else if (riid == IID_IConnectionPoint)
            *ppv = static_cast<IConnectionPoint*>(this);
        else
            return *ppv = nullptr, E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override {
        // The count is kept in a local because the member is gone after the delete.
        const ULONG left = --m_refs;
        if (left == 0) delete this;
        return left;
    }

    // Accepts 0x800 alone, so a test can provoke E_INVALIDARG with another locale, even 0x409,
    // which the widget itself lists as available.
    HRESULT SetLocaleID(LCID lcid) override { return lcid == 0x800 ? S_OK : E_INVALIDARG; }
    HRESULT GetLocaleID(LCID* lcid) override {
        if (!lcid) return E_INVALIDARG;
        *lcid = 0x800;
        return S_OK;
    }
    // The array comes from the task allocator and passes to the caller, who frees it with
    // CoTaskMemFree.
    HRESULT QueryAvailableLocaleIDs(DWORD* count, LCID** ids) override {
        if (!count || !ids) return E_INVALIDARG;
        *ids = static_cast<LCID*>(CoTaskMemAlloc(2 * sizeof(LCID)));
        (*ids)[0] = 0x800;
        (*ids)[1] = 0x409;
        *count = 2;
        return S_OK;
    }
    // Has a text for E_FAIL only. Other codes set the text to null and return E_FAIL, which lets a
    // test check a failing call that still writes its out parameter.
    HRESULT GetErrorString(HRESULT error, OLECHAR** text) override {
        if (!text) return E_INVALIDARG;
        *text = error == E_FAIL ? com::taskStringFromBytes("failure") : nullptr;
        return *text ? S_OK : E_FAIL;
    }
    HRESULT SetClientName(LPCWSTR_OPC name) override {
        // Null is stored as a marker text, so that a null name and an empty one can be told apart
        // after crossing the socket.
        m_clientName = name ? name : u"(null)";
        return S_OK;
    }

    HRESULT GetConnectionInterface(IID* iid) override {
        *iid = IID_IOPCShutdown;
        return S_OK;
    }
    HRESULT GetConnectionPointContainer(IConnectionPointContainer**) override { return E_NOTIMPL; }
    // Calls the sink before returning, so the client has to answer QueryInterface and
    // ShutdownRequest while it still waits for the reply to Advise. The cookie is zeroed first, so
    // a refused sink leaves 0 and not the caller's old value.
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override {
        if (!sink || !cookie) return E_POINTER;
        *cookie = 0;
        IOPCShutdown* shutdown = nullptr;
        if (FAILED(sink->QueryInterface(IID_IOPCShutdown, reinterpret_cast<void**>(&shutdown))))
            return CONNECT_E_CANNOTCONNECT;
        shutdown->ShutdownRequest(u"advised");
        // One sink at a time: a second Advise replaces the first. The reference that
        // QueryInterface gave becomes the one held in m_sink, so no further AddRef is needed.
        if (m_sink) m_sink->Release();
        m_sink = shutdown;
        *cookie = 7;
        return S_OK;
    }
    HRESULT Unadvise(DWORD cookie) override {
        // The cookie is the fixed 7 that Advise hands out. Clearing m_sink below makes a second
        // Unadvise fail here instead of releasing twice.
        if (cookie != 7 || !m_sink) return CONNECT_E_NOCONNECTION;
        m_sink->Release();
        m_sink = nullptr;
        return S_OK;
    }
    HRESULT EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

    // Static because a test holds only a proxy and has no pointer to the widget behind it.
    static std::u16string m_clientName;

private:
    // Private, so a widget ends through Release alone. A sink that was never unadvised is let go
    // of here.
    ~Widget() {
        if (m_sink) m_sink->Release();
        --g_liveWidgets;
    }
    std::atomic<ULONG> m_refs{0};
    IOPCShutdown* m_sink = nullptr;
};
std::u16string Widget::m_clientName;

// Counts references without ever deleting itself, since it is a member of the fixture or a
// variable of the test. The counts are atomic because calls reach it from the layer's threads too.
class WidgetFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        // Leaves ppv alone, so the null a remote caller sees after this refusal is the layer's
        // doing.
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* widget = new Widget;
        // This reference keeps the widget alive through QueryInterface. When the interface is
        // refused, the Release below is the last and destroys the widget; when it is granted, the
        // caller's reference remains.
        widget->AddRef();
        const HRESULT hr = widget->QueryInterface(riid, ppv);
        widget->Release();
        return hr;
    }
    HRESULT LockServer(BOOL lock) override {
        locks += lock ? 1 : -1;
        return S_OK;
    }
    // The 1 is the owner's reference, so a count of 1 means that neither the class table nor a
    // connection holds the factory.
    std::atomic<ULONG> refs{1};
    std::atomic<int> locks{0};
};

// A client's callback object. Built with false it answers IUnknown alone, which makes
// Widget::Advise refuse it. It lives on the test's stack, so its count must be back at 1 before
// the test ends.
class Sink final : public IOPCShutdown {
public:
    explicit Sink(bool offersShutdown = true) : m_offersShutdown(offersShutdown) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || (m_offersShutdown && riid == IID_IOPCShutdown)) {
            *ppv = static_cast<IOPCShutdown*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT ShutdownRequest(LPCWSTR_OPC reason) override {
        // The reason is stored before the atomic counter rises, so a thread that sees the new
        // count also sees the text.
        lastReason = reason ? reason : u"";
        ++requests;
        return S_OK;
    }
    std::atomic<ULONG> refs{1};
    std::atomic<int> requests{0};
    std::u16string lastReason;

private:
    bool m_offersShutdown;
};

// Each test gets its own registered factory. The class is served and used within one process, so
// the tests can compare what a proxy reports with the real factory and widgets.
class LocalServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        ASSERT_EQ(CoRegisterClassObject(kWidgetClass, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie),
                  S_OK);
        // The socket the layer listens on for this class; RawClient connects to it.
        path = com::localServerFolder() + "/" + com::guidText(kWidgetClass);
    }
    void TearDown() override {
        // Revoking comes first, so that no new connection can take a reference while the waits
        // below run. The factory is destroyed with the fixture, so every reference to it has to be
        // gone by then.
        CoRevokeClassObject(cookie);
        EXPECT_TRUE(eventually([] { return g_liveWidgets == 0; }));
        // The connections' references on the factory go as they end.
        EXPECT_TRUE(eventually([&] { return factory.refs == 1; }));
        CoUninitialize();
    }
    // Connects through the socket even though the class lives in this process, where
    // CoGetClassObject would return the factory itself. It uses EXPECT because ASSERT cannot leave
    // a function that returns a value, so callers check for null.
    IClassFactory* remoteFactory() {
        IClassFactory* remote = nullptr;
        EXPECT_EQ(
            com::localserver::connectClassObject(kWidgetClass, IID_IClassFactory, reinterpret_cast<void**>(&remote)),
            S_OK);
        return remote;
    }

    WidgetFactory factory;
    DWORD cookie = 0;
    std::string path;
};

TEST_F(LocalServer, CallsCrossWithTheirResultsAndEachInterfaceHasOneProxy) {
    // Within this process the class is found as itself.
    IClassFactory* local = nullptr;
    ASSERT_EQ(CoGetClassObject(kWidgetClass, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&local)),
              S_OK);
    EXPECT_EQ(local, static_cast<IClassFactory*>(&factory));
    local->Release();
    // Any address but null will do here: out pointers in these tests start out set, so that a null
    // found later was written by the call.
    void* refused = &local;
    // The class is registered, yet the lookup among other processes' servers does not count this
    // process's own.
    EXPECT_EQ(com::localserver::getClassObject(kWidgetClass, IID_IClassFactory, &refused), REGDB_E_CLASSNOTREG);

    IClassFactory* remote = remoteFactory();
    ASSERT_NE(remote, nullptr);
    // Another pointer than the factory's shows that the calls below go through a proxy.
    ASSERT_NE(static_cast<IUnknown*>(remote), static_cast<IUnknown*>(&factory));
    // The server at the other end of the socket is this same process.
    EXPECT_EQ(com::localServerProcessId(remote), static_cast<DWORD>(getpid()));

    IOPCCommon* common = nullptr;
    ASSERT_EQ(remote->CreateInstance(nullptr, IID_IOPCCommon, reinterpret_cast<void**>(&common)), S_OK);
    EXPECT_EQ(g_liveWidgets, 1);
    IUnknown* outer = remote;
    refused = &outer;
    // The widget factory refuses every outer object. The status has to come back unchanged and the
    // out pointer cleared.
    EXPECT_EQ(remote->CreateInstance(outer, IID_IUnknown, &refused), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(remote->LockServer(TRUE), S_OK);
    EXPECT_EQ(factory.locks, 1);
    // Takes the lock back, so that the factory's lock count returns to 0.
    remote->LockServer(FALSE);

    LCID locale = 0;
    EXPECT_EQ(common->GetLocaleID(&locale), S_OK);
    EXPECT_EQ(locale, 0x800u);
    // A failure returned by the object itself must arrive as it was, not as an error of the
    // connection.
    EXPECT_EQ(common->SetLocaleID(0x409), E_INVALIDARG);
    DWORD count = 0;
    LCID* locales = nullptr;
    ASSERT_EQ(common->QueryAvailableLocaleIDs(&count, &locales), S_OK);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(locales[0], 0x800u);
    EXPECT_EQ(locales[1], 0x409u);
    // The array on this side belongs to the caller, like one from a local object.
    CoTaskMemFree(locales);
    OLECHAR* text = nullptr;
    ASSERT_EQ(common->GetErrorString(E_FAIL, &text), S_OK);
    EXPECT_EQ(std::u16string(text), u"failure");
    CoTaskMemFree(text);
    text = reinterpret_cast<OLECHAR*>(&count);
    // The widget has no text for E_NOTIMPL, so both its E_FAIL and its null text must cross and
    // replace the address put in text above.
    EXPECT_EQ(common->GetErrorString(E_NOTIMPL, &text), E_FAIL);
    EXPECT_EQ(text, nullptr);
    // A null text and an empty one are different values on the wire: the first arrives as null,
    // which the widget records as "(null)", the second as a text without characters.
    EXPECT_EQ(common->SetClientName(nullptr), S_OK);
    EXPECT_EQ(Widget::m_clientName, u"(null)");
    EXPECT_EQ(common->SetClientName(u""), S_OK);
    EXPECT_EQ(Widget::m_clientName, u"");

    // One proxy per remote object and interface, and none for what the
    // object does not offer.
    IConnectionPoint* first = nullptr;
    IConnectionPoint* second = nullptr;
    ASSERT_EQ(common->QueryInterface(IID_IConnectionPoint, reinterpret_cast<void**>(&first)), S_OK);
    ASSERT_EQ(common->QueryInterface(IID_IConnectionPoint, reinterpret_cast<void**>(&second)), S_OK);
    EXPECT_EQ(first, second);
    void* server = &count;
    EXPECT_EQ(common->QueryInterface(IID_IOPCServer, &server), E_NOINTERFACE);
    EXPECT_EQ(server, nullptr);

    // Both pointers are the same proxy, but each QueryInterface gave a reference of its own, so
    // both are released.
    first->Release();
    second->Release();
    common->Release();
    remote->Release();
    // Releases travel as messages, so the widget may outlive the last Release by a moment.
    EXPECT_TRUE(eventually([] { return g_liveWidgets == 0; }));
}

TEST_F(LocalServer, ASinkIsCalledBackWhileItsAdviseRunsAndLetGoOfOnUnadvise) {
    IClassFactory* remote = remoteFactory();
    ASSERT_NE(remote, nullptr);
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(remote->CreateInstance(nullptr, IID_IConnectionPoint, reinterpret_cast<void**>(&point)), S_OK);
    IID iid{};
    ASSERT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, IID_IOPCShutdown);

    Sink sink;
    DWORD sinkCookie = 0;
    // The sink is called from inside Advise, so its request count is checked right afterwards
    // without waiting.
    ASSERT_EQ(point->Advise(&sink, &sinkCookie), S_OK);
    EXPECT_EQ(sinkCookie, 7u);
    EXPECT_EQ(sink.requests, 1);
    EXPECT_EQ(sink.lastReason, u"advised");
    EXPECT_GT(sink.refs, 1u);  // the server holds it through its proxy
    EXPECT_EQ(point->Unadvise(sinkCookie), S_OK);
    // Unadvise releases the server's proxy for the sink, and the reference held on this side
    // follows a little later.
    EXPECT_TRUE(eventually([&] { return sink.refs == 1; }));
    // The widget forgot its sink on the first call, so the same cookie is refused now.
    EXPECT_EQ(point->Unadvise(sinkCookie), CONNECT_E_NOCONNECTION);

    // Refuses IOPCShutdown when the widget asks for it across the socket, so Advise fails before
    // anything is kept. The cookie starts at 5 to show that the 0 comes back from the server.
    Sink mute(false);
    DWORD muteCookie = 5;
    EXPECT_EQ(point->Advise(&mute, &muteCookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(muteCookie, 0u);
    // A refused sink was exported for the call all the same, and that reference has to go as well.
    EXPECT_TRUE(eventually([&] { return mute.refs == 1; }));

    // A sink still advised when the object goes is let go of with it.
    ASSERT_EQ(point->Advise(&sink, &sinkCookie), S_OK);
    // Without an Unadvise, the widget's destructor is what releases the sink, so its count falls
    // back to 1 only if the widget really goes.
    point->Release();
    remote->Release();
    EXPECT_TRUE(eventually([&] { return sink.refs == 1 && g_liveWidgets == 0; }));
}

// A client that writes the messages itself.
class RawClient {
public:
    // Does not fail when nobody listens; it records the outcome in connected, since one test
    // expects exactly that.
    explicit RawClient(const std::string& path) {
        m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // At most one byte less than the array is copied, so the zeroed last byte ends the path.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        connected = ::connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        // A server that wrongly keeps the connection fails the test, not hangs it.
        const timeval limit{20, 0};
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    }
    ~RawClient() { ::close(m_socket); }

    // Sends the header as given, without matching its size to the payload, so a test can announce
    // more than it sends. MSG_NOSIGNAL turns a write to a closed connection into an error, where
    // SIGPIPE would end the test program.
    void send(Header header, const std::vector<BYTE>& payload) {
        ::send(m_socket, &header, sizeof header, MSG_NOSIGNAL);
        if (!payload.empty()) ::send(m_socket, payload.data(), payload.size(), MSG_NOSIGNAL);
    }
    // A well-formed call: the size comes from the arguments, and the call ids count up from 1.
    void call(DWORD object, DWORD method, const Writer& args) {
        Header header{};
        header.size = static_cast<DWORD>(args.bytes.size());
        header.kind = static_cast<DWORD>(Kind::Call);
        header.callId = ++m_calls;
        header.objectId = object;
        header.method = method;
        send(header, args.bytes);
    }
    // The status and payload of the next reply; false when the server
    // closed the connection instead.
    bool reply(HRESULT& status, std::vector<BYTE>& payload) {
        Header header{};
        // MSG_WAITALL waits for the whole header, so a shorter result means that the connection
        // ended or the receive limit ran out.
        if (::recv(m_socket, &header, sizeof header, MSG_WAITALL) != static_cast<ssize_t>(sizeof header)) return false;
        payload.resize(header.size);
        if (header.size && ::recv(m_socket, payload.data(), payload.size(), MSG_WAITALL) != ssize_t(header.size))
            return false;
        status = header.status;
        return true;
    }
    // Asks `object` for an interface and answers the id it was exported as.
    DWORD query(DWORD object, REFIID iid) {
        Writer args;
        args.guid(iid);
        call(object, com::channel::kQueryInterface, args);
        return exportedId();
    }
    // Method 0 of the factory is CreateInstance. Only the interface id is sent, as an outer object
    // has no place in the message.
    DWORD create(DWORD factoryId, REFIID iid) {
        Writer args;
        args.guid(iid);
        call(factoryId, 0, args);
        return exportedId();
    }
    // A result of 0 is an orderly close. Running into the receive limit gives another errno and so
    // counts as still open, and so does a byte that arrives, such as the start of an unexpected
    // reply.
    bool closedByServer() {
        // Bytes the server never read make its close a reset.
        BYTE byte = 0;
        const ssize_t got = ::recv(m_socket, &byte, 1, 0);
        return got == 0 || (got < 0 && errno == ECONNRESET);
    }
    bool connected = false;

private:
    // An interface comes back as a tag byte, 1 when there is one, followed by its id in 32 bits. A
    // closed connection, a failed status and another tag all give 0, which the tests take as no
    // object.
    DWORD exportedId() {
        HRESULT status = E_FAIL;
        std::vector<BYTE> payload;
        if (!reply(status, payload) || FAILED(status)) return 0;
        Reader in(payload);
        BYTE tag = 0;
        DWORD id = 0;
        return in.u8(tag) && tag == 1 && in.u32(id) ? id : 0;
    }
    int m_socket = -1;
    DWORD m_calls = 0;
};

// Builds a header whose fields need not agree with what follows it. For a Release message the
// method field carries the number of references given back. The call id is a fixed 99, away from
// the low numbers RawClient::call uses in these tests.
Header headerOf(Kind kind, DWORD object, DWORD method, DWORD size) {
    Header header{};
    header.kind = static_cast<DWORD>(kind);
    header.objectId = object;
    header.method = method;
    header.size = size;
    header.callId = 99;
    return header;
}

// Each row first makes the connection hold a factory and a widget, then sends one bad message. The
// connection must close and the widget must go, while the listener keeps running.
TEST_F(LocalServer, ABadMessageEndsItsConnectionAndReleasesWhatItHeldButNotTheServer) {
    struct Case {
        const char* what;
        // Gets the client and the id of its IOPCCommon object, the target of the rows that need a
        // real one.
        std::function<void(RawClient&, DWORD common)> send;
    };
    // Method numbers follow the order of IOPCCommon from 0: SetLocaleID is 0, GetLocaleID 1 and
    // SetClientName 4, so 5 is the first one past the end. The row above the payload limit sends
    // its header alone, so the size has to be refused before any payload arrives.
    const std::vector<Case> cases = {
        {"an unknown kind", [](RawClient& c, DWORD) { c.send(headerOf(static_cast<Kind>(9), 0, 0, 0), {}); }},
        {"a payload above the limit",
         [](RawClient& c, DWORD) { c.send(headerOf(Kind::Call, 0, 0, com::channel::kLargestPayload + 1), {}); }},
        {"an object never exported", [](RawClient& c, DWORD) { c.call(999, 0, Writer{}); }},
        {"a method past the interface's table", [](RawClient& c, DWORD common) { c.call(common, 5, Writer{}); }},
        {"arguments cut short",
         [](RawClient& c, DWORD common) {
             Writer args;
             args.u16(1);
             c.call(common, 0, args);  // SetLocaleID takes four bytes
         }},
        {"arguments left over",
         [](RawClient& c, DWORD common) {
             Writer args;
             // 0x800 is a locale the widget accepts, so the one byte after it is all that is wrong
             // with this call.
             args.u32(0x800);
             args.u8(0);
             c.call(common, 0, args);
         }},
        {"a text with a zero inside",
         [](RawClient& c, DWORD common) {
             // A text is its count and then its UTF-16 units: two are announced, and the second is
             // the zero.
             Writer args;
             args.u32(2);
             args.u16('a');
             args.u16(0);
             c.call(common, 4, args);
         }},
        {"a text longer than its payload",
         [](RawClient& c, DWORD common) {
             Writer args;
             // Announces 1000 units, which is 2000 bytes, and sends one unit of 2 bytes. The count
             // has to be checked against what is left in the payload.
             args.u32(1000);
             args.u16('a');
             c.call(common, 4, args);
         }},
        {"a flag that is neither 0 nor 1",
         [](RawClient& c, DWORD common) {
             Writer args;
             // Sent to GetLocaleID, where the first byte is a flag.
             args.u8(2);
             c.call(common, 1, args);
         }},
        {"a release of more than was sent",
         [](RawClient& c, DWORD common) { c.send(headerOf(Kind::Release, common, 2, 0), {}); }},
        {"a release of the class object", [](RawClient& c, DWORD) { c.send(headerOf(Kind::Release, 0, 1, 0), {}); }},
        {"a release carrying a payload",
         [](RawClient& c, DWORD common) { c.send(headerOf(Kind::Release, common, 1, 4), {0, 0, 0, 0}); }},
        {"a reply to no call", [](RawClient& c, DWORD) { c.send(headerOf(Kind::Reply, 0, 0, 0), {}); }},
    };
    // A new client for each row, since the message before it ended its connection.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        RawClient client(path);
        ASSERT_TRUE(client.connected);
        const DWORD factoryId = client.query(0, IID_IClassFactory);
        ASSERT_NE(factoryId, 0u);
        const DWORD common = client.create(factoryId, IID_IOPCCommon);
        ASSERT_NE(common, 0u);
        // Holds only if the widget of the row before is gone, which the wait at the end of the
        // loop ensures.
        EXPECT_EQ(g_liveWidgets, 1);
        row.send(client, common);
        EXPECT_TRUE(client.closedByServer());
        EXPECT_TRUE(eventually([] { return g_liveWidgets == 0; }));
    }
    // The server still serves everyone else.
    IClassFactory* remote = remoteFactory();
    ASSERT_NE(remote, nullptr);
    IOPCCommon* common = nullptr;
    EXPECT_EQ(remote->CreateInstance(nullptr, IID_IOPCCommon, reinterpret_cast<void**>(&common)), S_OK);
    // The EXPECT above does not stop the test, so common may still be null.
    if (common) common->Release();
    remote->Release();
}

// A peer that announces a large message, sends a few bytes of it and then
// holds the connection open loses it when the channel's time-out runs out.
TEST_F(LocalServer, AMessageThatStallsEndsItsConnectionOnTheTimeOut) {
    // Short, so that the server gives up long before the client's own receive limit.
    com::channel::setMessageTimeout(300);
    // One round stalls within the payload after 10 bytes, the other right after the header.
    for (const DWORD sent : {DWORD{10}, DWORD{0}}) {
        SCOPED_TRACE(sent);
        RawClient client(path);
        ASSERT_TRUE(client.connected);
        const DWORD factoryId = client.query(0, IID_IClassFactory);
        const DWORD common = client.create(factoryId, IID_IOPCCommon);
        ASSERT_NE(common, 0u);
        // The size is the largest one allowed, so the server accepts the header and waits for the
        // rest; one byte more would be refused at once, as in the table of bad messages.
        client.send(headerOf(Kind::Call, common, 0, com::channel::kLargestPayload), std::vector<BYTE>(sent, 0));
        // Without the time-out the client's own 20-second limit ends the wait.
        EXPECT_TRUE(client.closedByServer());
        EXPECT_TRUE(eventually([] { return g_liveWidgets == 0; }));
    }
    // Set back so that the short time-out does not reach the tests that follow.
    com::channel::setMessageTimeout(0);
}

TEST_F(LocalServer, AClientThatGoesWithoutReleasingLeavesNothingHeld) {
    {
        // The inner scope closes the socket while both objects are still held, without a Release
        // message for either.
        RawClient client(path);
        const DWORD factoryId = client.query(0, IID_IClassFactory);
        ASSERT_NE(client.create(factoryId, IID_IOPCCommon), 0u);
        ASSERT_NE(client.create(factoryId, IID_IConnectionPoint), 0u);
        EXPECT_EQ(g_liveWidgets, 2);
    }
    EXPECT_TRUE(eventually([] { return g_liveWidgets == 0; }));
    // Ours and the class table's.
    EXPECT_TRUE(eventually([&] { return factory.refs == 2; }));

    // And a proxy whose server went answers that, not a crash.
    IClassFactory* remote = remoteFactory();
    ASSERT_NE(remote, nullptr);
    IOPCCommon* common = nullptr;
    ASSERT_EQ(remote->CreateInstance(nullptr, IID_IOPCCommon, reinterpret_cast<void**>(&common)), S_OK);
    // Ends the listening while this test still holds two proxies. The cookie is cleared because
    // the registration is gone and TearDown revokes again.
    ASSERT_EQ(CoRevokeClassObject(cookie), S_OK);
    cookie = 0;
    RawClient late(path);
    EXPECT_FALSE(late.connected);  // no one listens any more
    // The proxies are released after their class was revoked, and TearDown then waits until the
    // widget and the references on the factory are gone.
    common->Release();
    remote->Release();
}

TEST(LocalServerFolder, AFolderOthersCanEnterIsNotUsed) {
    testsupport::TempFolder root;
    const auto open = root.path() / "open";
    // Leaves the owner everything and adds reading and entering for the group, which is enough for
    // the folder to be refused.
    std::filesystem::create_directories(open);
    std::filesystem::permissions(open, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec);
    // Needs the variable to be set before the test runs, as a string cannot be built from null.
    // The value is copied because setenv below replaces it.
    const std::string saved = std::getenv("PAVIMO_COM_FOLDER");
    setenv("PAVIMO_COM_FOLDER", open.c_str(), 1);
    // An empty result means that there is no folder to use; listen and getClassObject then fail
    // without a socket.
    EXPECT_EQ(com::localServerFolder(), "");
    WidgetFactory factory;
    EXPECT_EQ(com::localserver::listen(kWidgetClass, &factory), nullptr);
    // A listen that fails must not keep a reference on the factory.
    EXPECT_EQ(factory.refs, 1u);
    void* found = &factory;
    EXPECT_EQ(com::localserver::getClassObject(kWidgetClass, IID_IClassFactory, &found), E_ACCESSDENIED)
        << "the folder's fault, not the class's";
    EXPECT_EQ(found, nullptr);

    // A folder that does not exist yet is made private.
    const auto fresh = root.path() / "fresh";
    setenv("PAVIMO_COM_FOLDER", fresh.c_str(), 1);
    EXPECT_EQ(com::localServerFolder(), fresh.string());
    // The mask leaves the nine read, write and execute bits, so this asks for exactly 0700.
    EXPECT_EQ(std::filesystem::status(fresh).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    setenv("PAVIMO_COM_FOLDER", saved.c_str(), 1);
}

// A listener of another user closes a connection this user makes, even one
// that reached its socket (only root can, the folder being private).
TEST(LocalServerPeers, AServerRefusesAPeerOfAnotherUser) {
    // Giving a folder to another user and switching to that user both need root.
    if (geteuid() != 0) GTEST_SKIP() << "only root can be a peer of another user here";
    constexpr uid_t kOther = 65534;
    testsupport::TempFolder root;
    // The other user must be able to pass through the parent folder to reach the one it owns.
    std::filesystem::permissions(root.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                                  std::filesystem::perms::others_exec);
    const auto folder = root.path() / "other";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(::chown(folder.c_str(), kOther, kOther), 0);
    // The server refuses a folder that others can enter, so without 0700 the child would not
    // listen at all.
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    const std::string path = (folder / com::guidText(kWidgetClass)).string();

    // The child writes one byte once it has registered its class, so the parent does not connect
    // too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t server = ::fork();
    ASSERT_GE(server, 0);
    if (server == 0) {
        // The other user's server: listens, says so, and waits to be killed.
        ::close(ready[0]);
        // The group changes first, because after setuid the process no longer has the right to
        // change it. _exit leaves without running the exit handlers and test reporting inherited
        // from the parent.
        if (::setgid(kOther) != 0 || ::setuid(kOther) != 0) ::_exit(3);
        setenv("PAVIMO_COM_FOLDER", folder.c_str(), 1);
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        static WidgetFactory other;
        DWORD registered = 0;
        CoRegisterClassObject(kWidgetClass, &other, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &registered);
        // Tells the parent whether the socket file is really there, so that a failed registration
        // is not mistaken for a refused peer.
        const char listening = ::access(path.c_str(), F_OK) == 0 ? 'y' : 'n';
        if (::write(ready[1], &listening, 1) != 1) ::_exit(4);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char listening = 0;
    // With the parent's write end closed, a child that exits early makes this read return 0
    // instead of blocking for good.
    ASSERT_EQ(::read(ready[0], &listening, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(listening, 'y');

    RawClient client(path);
    // Connecting succeeds because root may pass the folder's permissions. The refusal shows
    // afterwards: the first query gets no object, and the connection is closed.
    EXPECT_TRUE(client.connected);
    EXPECT_EQ(client.query(0, IID_IClassFactory), 0u);
    EXPECT_TRUE(client.closedByServer());
    EXPECT_EQ(g_liveWidgets, 0);

    ::kill(server, SIGKILL);
    // Collects the killed child, so that it does not stay behind as a zombie.
    int status = 0;
    ::waitpid(server, &status, 0);
}

}  // namespace
