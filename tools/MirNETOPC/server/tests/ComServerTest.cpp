// The server's registry entries, its class object and COM thread, the server
// object's lifetime notices and shutdown point, and its OPC methods.
#include <opcserver/ComServer.h>
#include <opcserver/OPCServer.h>

#include <opccore/SafeLock.h>
#include <opccore/ServerState.h>

#include <com/objbase.h>
#include <opcclient/OpcClient.h>
#include <testsupport/TempFolder.h>
#include <win32/messagebox.h>
#include <win32/registry.h>
#include <win32/thread.h>
#include <win32/time.h>
#include <win32ui/messages.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

const char kClassKey[] = "CLSID\\{5E0F85A3-5AC7-11D3-AC40-0020182F8C59}";
const char kCategory[] = "{63D5F432-CFE4-11D1-B2C8-0060083BA1FB}";

// Reads a value below HKEY_CLASSES_ROOT; a null name means the key's default value. A missing key,
// a missing value and one too long for the buffer all give nullopt, so a comparison with an
// expected text fails in each of these cases.
std::optional<std::string> readString(const std::string& path, const char* name = nullptr) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    char buffer[1024] = {};
    DWORD size = sizeof buffer;
    const LONG rc = RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return std::nullopt;
    return std::string(buffer);
}

// For keys whose mere presence carries the meaning, such as an implemented category, which has no
// value to compare.
bool keyExists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// Every box the code under test shows, answered with its default button.
struct ShownBoxes {
    std::vector<std::string> captions;
    win32::MessageBoxPresenter previous;
    ShownBoxes() {
        // The presenter captures this object's address, so the object has to stay in place until
        // its destructor puts the previous presenter back.
        previous = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& box) {
            captions.push_back(box.caption);
            return win32::defaultMessageBoxAnswer(box.type);
        });
    }
    ~ShownBoxes() { win32::setMessageBoxPresenter(previous); }
};

// Registers twice with a foreign subkey planted in between. The second pass has to succeed over
// existing entries and also clear the leftover, which shows that the class key is rebuilt and not
// just overwritten.
TEST(ServerRegistration, WritesTheEntriesOnceAndRemovesOnlyWhatIsTheServers) {
    ShownBoxes boxes;
    // The apostrophe checks that the path reaches LocalServer32 unchanged, whatever quoting
    // happens on the way.
    const CString program = "/opt/it's/MirNETOPC";
    ASSERT_EQ(RegisterServer(program), S_OK);
    HKEY stale = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, (std::string(kClassKey) + "\\Stale").c_str(), &stale), ERROR_SUCCESS);
    RegCloseKey(stale);
    ASSERT_EQ(RegisterServer(program), S_OK);
    // Neither registration may stop to ask the user something.
    EXPECT_TRUE(boxes.captions.empty());

    const struct {
        std::string key;
        const char* name;
        const char* value;
    } expected[] = {
        {"Quen.MirNETOPC.1", nullptr, "MirNETOPC"},
        {"Quen.MirNETOPC.1\\CLSID", nullptr, "{5E0F85A3-5AC7-11D3-AC40-0020182F8C59}"},
        {"Quen.MirNETOPC", nullptr, "MirNETOPC"},
        {"Quen.MirNETOPC\\CLSID", nullptr, "{5E0F85A3-5AC7-11D3-AC40-0020182F8C59}"},
        {"Quen.MirNETOPC\\OPC\\Vendor", nullptr, "Quen"},
        {kClassKey, nullptr, "MirNETOPC"},
        {std::string(kClassKey) + "\\ProgID", nullptr, "Quen.MirNETOPC.1"},
        {std::string(kClassKey) + "\\VersionIndependentProgID", nullptr, "Quen.MirNETOPC"},
        {std::string(kClassKey) + "\\LocalServer32", nullptr, "/opt/it's/MirNETOPC"},
        {std::string(kClassKey) + "\\LocalServer32", "ThreadingModel", "both"},
        {std::string("Component Categories\\") + kCategory, "409", "OPC Data Access Servers Version 2.0"},
    };
    for (const auto& entry : expected)
        EXPECT_EQ(readString(entry.key, entry.name), std::optional<std::string>(entry.value)) << entry.key;
    EXPECT_TRUE(keyExists(std::string(kClassKey) + "\\Implemented Categories\\" + kCategory));
    EXPECT_FALSE(keyExists(std::string(kClassKey) + "\\Stale"));

    // Unregistering takes the server's own three trees. The CLSID parent and the category
    // description are shared with other servers, so both must survive.
    ASSERT_EQ(UnregisterServer(program), S_OK);
    for (const char* gone : {"Quen.MirNETOPC.1", "Quen.MirNETOPC", kClassKey}) EXPECT_FALSE(keyExists(gone)) << gone;
    EXPECT_TRUE(keyExists("CLSID"));
    EXPECT_EQ(readString(std::string("Component Categories\\") + kCategory, "409"),
              "OPC Data Access Servers Version 2.0");
}

// A sink that counts its references; `shutdown` says whether it offers
// IOPCShutdown.
struct TestSink final : IOPCShutdown {
    explicit TestSink(bool shutdown = true) : offersShutdown(shutdown) {}
    bool offersShutdown;
    // Starts at 1 for the test's own hold. Release only counts and does not delete, since the
    // sinks are fixture members or locals; a sink that everyone else has let go of therefore reads
    // 1 again.
    LONG refs = 1;
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || (offersShutdown && riid == IID_IOPCShutdown)) {
            *ppv = static_cast<IOPCShutdown*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        // With shutdown switched off the sink still answers IUnknown, so a refusal by the server
        // can only come from the missing IOPCShutdown.
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++refs); }
    ULONG Release() override { return static_cast<ULONG>(--refs); }
    HRESULT ShutdownRequest(LPCWSTR_OPC) override { return S_OK; }
};

// Empties the calling thread's queue of lock notices and returns their wParam values, oldest
// first. Tests also call it at their end, so that leftover notices do not show up in a later test
// that compares the exact sequence.
std::vector<WPARAM> takeServerLockNotices() {
    std::vector<WPARAM> seen;
    MSG message;
    while (PeekMessage(&message, nullptr, WM_SERVERLOCK, WM_SERVERLOCK, PM_REMOVE)) seen.push_back(message.wParam);
    return seen;
}

// The caller owns the returned reference. A failure is recorded with EXPECT, because ASSERT cannot
// be used in a function that returns a value; the caller has to check for null itself.
template <typename Interface>
Interface* createServer(REFIID riid) {
    Interface* made = nullptr;
    EXPECT_EQ(COPCServer::CreateInstance(nullptr, riid, reinterpret_cast<void**>(&made)), S_OK);
    return made;
}

TEST(ServerClassObject, AnswersOnePointerAndRefusesAggregation) {
    IClassFactory* factory = nullptr;
    ASSERT_EQ(CServerClassFactory::Create(CreateServerInstance, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    IUnknown* asUnknown = nullptr;
    ASSERT_EQ(factory->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&asUnknown)), S_OK);
    // Asking for IUnknown must give the same address as the factory pointer, as COM tells objects
    // apart by that pointer.
    EXPECT_EQ(static_cast<void*>(asUnknown), static_cast<void*>(factory));
    asUnknown->Release();
    // Pointing the variable at itself gives it a value other than null, so the null check below
    // proves that the failing call wrote to it.
    void* other = &other;
    EXPECT_EQ(factory->QueryInterface(IID_IOPCServer, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);

    TestSink outer;
    // IUnknown is the one interface COM allows when aggregating, so the refusal is checked for it
    // as well as for a normal interface.
    for (const IID* riid : {&IID_IUnknown, &IID_IOPCServer}) {
        void* made = &made;
        EXPECT_EQ(factory->CreateInstance(&outer, *riid, &made), CLASS_E_NOAGGREGATION);
        EXPECT_EQ(made, nullptr);
    }
    // A count of 0 shows that neither the queries nor the refused creations kept a reference to
    // the factory.
    EXPECT_EQ(factory->Release(), 0u);
    takeServerLockNotices();
}

TEST(ServerClassObject, ComThreadOffersTheClassUntilItQuits) {
    DWORD threadId = 0;
    HANDLE thread = CreateThread(nullptr, 0, ComThreadProc, nullptr, 0, &threadId);
    ASSERT_NE(thread, nullptr);
    IClassFactory* factory = nullptr;
    // The thread registers the class shortly after it starts.
    for (int attempt = 0; attempt < 1000 && !factory; ++attempt) {
        // Up to 1000 attempts with 5 ms between them wait about five seconds before the test gives
        // up.
        if (FAILED(CoGetClassObject(CLSID_MirNETOPC, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                                    reinterpret_cast<void**>(&factory))))
            Sleep(5);
    }
    ASSERT_NE(factory, nullptr);
    IOPCServer* server = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IOPCServer, reinterpret_cast<void**>(&server)), S_OK);
    ASSERT_NE(server, nullptr);
    server->Release();
    factory->Release();

    // The references are released first, then the thread is told to quit and waited for, so the
    // check at the end sees the state after its cleanup.
    PostThreadMessage(threadId, WM_QUIT, 0, 0);
    ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    // Starts at 1 so that the expected 0 has to come from the thread.
    DWORD exitCode = 1;
    ASSERT_TRUE(GetExitCodeThread(thread, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(thread);
    // The class must be withdrawn when the thread ends; otherwise a client could still be handed a
    // factory that no thread serves.
    EXPECT_EQ(CoGetClassObject(CLSID_MirNETOPC, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory)),
              REGDB_E_CLASSNOTREG);
    takeServerLockNotices();
}

// A client that knows only the standard's interfaces reaches the server the
// COM thread offers, and a client that lets go without unadvising leaves no
// object and no sink reference behind.
TEST(ServerClassObject, StandardClientDropsWithoutCleaningUp) {
    DWORD threadId = 0;
    HANDLE thread = CreateThread(nullptr, 0, ComThreadProc, nullptr, 0, &threadId);
    ASSERT_NE(thread, nullptr);
    // The counter is shared by the whole process, so the test compares differences and not
    // absolute numbers.
    const LONG before = CServerState::Get().m_nLiveObjects;
    opcclient::ShutdownSink sink;
    {
        opcclient::Client client;
        HRESULT connected = REGDB_E_CLASSNOTREG;
        // Only "class not registered" is worth another try, as the thread may still be starting.
        // Another error ends the loop at once and fails the assertion below.
        for (int attempt = 0; attempt < 1000 && connected == REGDB_E_CLASSNOTREG; ++attempt) {
            connected = client.Connect(CLSID_MirNETOPC);
            if (connected == REGDB_E_CLASSNOTREG) Sleep(5);
        }
        ASSERT_EQ(connected, S_OK);
        opcclient::ServerStatus status;
        ASSERT_EQ(client.Status(status), S_OK);
        EXPECT_EQ(status.vendor, u"MirNETOPC by Quen");
        EXPECT_EQ(status.state, OPC_STATUS_RUNNING);
        EXPECT_TRUE(status.lastUpdateIsZero);
        OPCHANDLE handle = 0;
        DWORD revised = 0;
        ASSERT_EQ(client.AddGroup(u"", 0, &handle, &revised), S_OK);
        // The requested rate of 0 comes back as 10, the value the server really uses.
        EXPECT_EQ(revised, 10u);
        ASSERT_EQ(client.Status(status), S_OK);
        EXPECT_EQ(status.groupCount, 1u);
        ASSERT_EQ(client.AdviseShutdown(sink), S_OK);
        // One reference belongs to the sink's owner and one to the server's shutdown point.
        EXPECT_EQ(sink.references, 2);
        // The two extra objects are the server object and the group just added.
        EXPECT_EQ(CServerState::Get().m_nLiveObjects, before + 2);
        // The server object goes with its last reference, taking its group
        // and its sink reference along.
        client.Abandon();
        // Nothing was unadvised or removed, yet the sink is back to its owner's reference and the
        // counter to its starting value.
        EXPECT_EQ(sink.references, 1);
        EXPECT_EQ(CServerState::Get().m_nLiveObjects, before);
    }
    PostThreadMessage(threadId, WM_QUIT, 0, 0);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    takeServerLockNotices();
}

TEST(ServerLifetime, CreationAndReleaseGiveBalancedNotices) {
    // Clears older notices first, because the comparison below expects exactly two.
    takeServerLockNotices();
    const LONG before = CServerState::Get().m_nLiveObjects;
    IOPCServer* server = createServer<IOPCServer>(IID_IOPCServer);
    EXPECT_EQ(CServerState::Get().m_nLiveObjects, before + 1);
    server->Release();
    // The object's life leaves one notice with 0 followed by one with 1. A missing or doubled
    // notice would upset a lock count kept from them.
    EXPECT_EQ(takeServerLockNotices(), (std::vector<WPARAM>{0, 1}));
    EXPECT_EQ(CServerState::Get().m_nLiveObjects, before);

    // A refused interface leaves no object behind, and its notices balance.
    void* made = &made;
    // The server object does not offer IConnectionPoint itself, so creation fails at the interface
    // query and the object has to be taken down again.
    EXPECT_EQ(COPCServer::CreateInstance(nullptr, IID_IConnectionPoint, &made), E_NOINTERFACE);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(takeServerLockNotices(), (std::vector<WPARAM>{0, 1}));
    EXPECT_EQ(CServerState::Get().m_nLiveObjects, before);
}

class ShutdownPoint : public ::testing::Test {
protected:
    // Keeps two views of one object: the interfaces a client would use, and the class pointer that
    // gives access to the slot and sink counts. The class pointer holds no reference of its own
    // and is valid only as long as the container is.
    void SetUp() override {
        container = createServer<IConnectionPointContainer>(IID_IConnectionPointContainer);
        ASSERT_NE(container, nullptr);
        ASSERT_EQ(container->FindConnectionPoint(IID_IOPCShutdown, &point), S_OK);
        server = static_cast<COPCServer*>(container);
    }
    // Both pointers are released without a check, so a test that lets go of them early has to put
    // valid ones back.
    void TearDown() override {
        point->Release();
        container->Release();
        takeServerLockNotices();
    }
    // Declared first so they outlive the server that holds them.
    TestSink sinks[6];
    IConnectionPointContainer* container = nullptr;
    IConnectionPoint* point = nullptr;
    COPCServer* server = nullptr;
};

TEST_F(ShutdownPoint, IsFoundOnlyThroughTheContainer) {
    void* found = &found;
    EXPECT_EQ(container->QueryInterface(IID_IConnectionPoint, &found), E_NOINTERFACE);
    EXPECT_EQ(found, nullptr);
    // Borrowed only as a starting value other than null. No reference is taken, so none is
    // released after the failed lookup clears it.
    IConnectionPoint* other = point;
    EXPECT_EQ(container->FindConnectionPoint(IID_IOPCDataCallback, &other), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(other, nullptr);
    IID iid{};
    EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, IID_IOPCShutdown);

    IEnumConnectionPoints* points = nullptr;
    ASSERT_EQ(container->EnumConnectionPoints(&points), S_OK);
    IConnectionPoint* fetched[2] = {};
    ULONG count = 0;
    // Asking for two when there is just one connection point gives S_FALSE with a count of 1, the
    // usual answer of a COM enumerator that runs short.
    EXPECT_EQ(points->Next(2, fetched, &count), S_FALSE);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(fetched[0], point);
    // Next hands out a reference with each entry, separate from the one the fixture holds.
    fetched[0]->Release();
    points->Release();
}

// Five sinks do not fit into 4 slots, so the table doubles to 8. Removing one and adding another
// keeps 8 slots and 5 sinks, because the new sink moves into the gap.
TEST_F(ShutdownPoint, SlotsGrowByDoublingAndFreedSlotsAreReused) {
    DWORD cookies[6] = {};
    for (int i = 0; i < 5; ++i) ASSERT_EQ(point->Advise(&sinks[i], &cookies[i]), S_OK);
    EXPECT_EQ(server->ShutdownSlotCount(), 8u);
    EXPECT_EQ(server->ShutdownSinkCount(), 5u);
    // A set drops duplicates, so a size of 5 proves that the cookies differ from each other.
    EXPECT_EQ(std::set<DWORD>(cookies, cookies + 5).size(), 5u);
    EXPECT_EQ(sinks[0].refs, 2);

    ASSERT_EQ(point->Unadvise(cookies[1]), S_OK);
    EXPECT_EQ(sinks[1].refs, 1);
    ASSERT_EQ(point->Advise(&sinks[5], &cookies[5]), S_OK);
    EXPECT_EQ(server->ShutdownSlotCount(), 8u);
    EXPECT_EQ(server->ShutdownSinkCount(), 5u);

    EXPECT_EQ(point->Unadvise(0x7777), CONNECT_E_NOCONNECTION);
    // The slot of this cookie is in use again by the sixth sink, but the old cookie must not reach
    // it. The loop below confirms that the remaining sinks kept their references.
    EXPECT_EQ(point->Unadvise(cookies[1]), CONNECT_E_NOCONNECTION);
    for (int i : {0, 2, 3, 4, 5}) EXPECT_EQ(sinks[i].refs, 2) << i;
}

// Advising the same sink twice fills two slots and takes two references, giving 1 + 2 = 3, but
// both calls return one cookie. Each Unadvise with that cookie frees a single slot, so a client
// has to call it as often as it advised.
TEST_F(ShutdownPoint, SameSinkTwiceKeepsOneCookieAndUnadviseTakesOneSlot) {
    TestSink& sink = sinks[0];
    DWORD first = 0, second = 0;
    ASSERT_EQ(point->Advise(&sink, &first), S_OK);
    ASSERT_EQ(point->Advise(&sink, &second), S_OK);
    EXPECT_EQ(first, second);
    EXPECT_EQ(sink.refs, 3);
    ASSERT_EQ(point->Unadvise(first), S_OK);
    EXPECT_EQ(server->ShutdownSinkCount(), 1u);
    EXPECT_EQ(sink.refs, 2);
    ASSERT_EQ(point->Unadvise(first), S_OK);
    EXPECT_EQ(sink.refs, 1);
}

TEST_F(ShutdownPoint, RefusesSinksWithoutTheShutdownInterface) {
    TestSink plain(false);
    // Starts at 99 so that the 0 afterwards shows the failed call cleared it.
    DWORD cookie = 99;
    EXPECT_EQ(point->Advise(&plain, &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    // Still 1, so the query for the interface left no reference behind on the refused sink.
    EXPECT_EQ(plain.refs, 1);
    EXPECT_EQ(point->Advise(nullptr, &cookie), E_POINTER);
}

// Leaves a gap in the middle of the table, then checks that the enumeration steps over it and that
// the server's end releases the sinks still advised.
TEST_F(ShutdownPoint, EnumeratesOnlyHeldSinksAndReleasesThemWhenTheServerGoes) {
    DWORD cookies[3] = {};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(point->Advise(&sinks[i], &cookies[i]), S_OK);
    ASSERT_EQ(point->Unadvise(cookies[1]), S_OK);
    ASSERT_EQ(server->ShutdownSlotCount(), 4u);

    IEnumConnections* connections = nullptr;
    ASSERT_EQ(point->EnumConnections(&connections), S_OK);
    CONNECTDATA records[4] = {};
    ULONG fetched = 0;
    // Four records are asked for but only two sinks are held, hence S_FALSE. The order follows the
    // slots, so the first and the third cookie come back.
    EXPECT_EQ(connections->Next(4, records, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(records[0].dwCookie, cookies[0]);
    EXPECT_EQ(records[1].dwCookie, cookies[2]);
    // Each record carries its own reference to the sink. Without this release the counts below
    // would read 3 instead of 2.
    for (ULONG i = 0; i < fetched; ++i) records[i].pUnk->Release();
    connections->Release();
    EXPECT_EQ(sinks[0].refs, 2);

    // The fixture's release ends the server, which lets go of its sinks.
    point->Release();
    container->Release();
    point = nullptr;
    // Covers the whole array: advised, unadvised and unused sinks must all be back at the test's
    // own reference.
    for (const TestSink& sink : sinks) EXPECT_EQ(sink.refs, 1);
    // TearDown needs a live container and point to release, so a fresh pair replaces the ones
    // given up above.
    container = createServer<IConnectionPointContainer>(IID_IConnectionPointContainer);
    ASSERT_EQ(container->FindConnectionPoint(IID_IOPCShutdown, &point), S_OK);
}

class ServerObject : public ::testing::Test {
protected:
    // The diagnostics are configured and installed before the server is created, so its log lines
    // land in the temporary folder from the start.
    void SetUp() override {
        diagnostics.m_bLogFile = TRUE;
        diagnostics.m_strLogPath = CString((folder.path() / "server.log").string().c_str());
        CServerDiagnostics::Install(&diagnostics);
        server = createServer<IOPCServer>(IID_IOPCServer);
        ASSERT_NE(server, nullptr);
    }
    void TearDown() override {
        // A test may already have released the server and set the pointer to null. The diagnostics
        // are removed only after this release, so they are still installed while the server goes
        // down.
        if (server) server->Release();
        CServerDiagnostics::Install(nullptr);
        takeServerLockNotices();
    }
    // Adds a group and drops the returned interface at once, leaving the server to keep the group
    // alive. The result is the server handle, or 0 if the call wrote none; `on` selects another
    // server object than the fixture's.
    OPCHANDLE addGroup(const char16_t* name, DWORD rate = 1000, DWORD* revised = nullptr,
                       HRESULT expected = S_OK, IOPCServer* on = nullptr) {
        OPCHANDLE handle = 0;
        IUnknown* group = nullptr;
        EXPECT_EQ((on ? on : server)
                      ->AddGroup(name, TRUE, rate, 7, nullptr, nullptr, 0x409, &handle, revised, IID_IUnknown, &group),
                  expected);
        if (group) group->Release();
        return handle;
    }
    // Reads the file afresh on each call. A file that cannot be opened gives an empty text, so a
    // search in it simply finds nothing.
    std::string log() const {
        std::ifstream in(folder.path() / "server.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testsupport::TempFolder folder;
    CServerDiagnostics diagnostics;
    IOPCServer* server = nullptr;
};

// Looks a group up by name and returns the name the group itself reports, or an empty string if
// there is no such group. Characters are narrowed one by one, which suits only plain ASCII names.
std::string nameOf(IOPCServer* server, const char16_t* name) {
    IOPCGroupStateMgt* group = nullptr;
    if (FAILED(server->GetGroupByName(name, IID_IOPCGroupStateMgt, reinterpret_cast<IUnknown**>(&group)))) return "";
    OLECHAR* text = nullptr;
    group->GetState(nullptr, nullptr, &text, nullptr, nullptr, nullptr, nullptr, nullptr);
    group->Release();
    std::string out;
    for (const OLECHAR* c = text; c && *c; ++c) out.push_back(static_cast<char>(*c));
    CoTaskMemFree(text);
    return out;
}

// With Group1 and Group3 taken, the empty name gets the gap, Group2, and the null name then gets
// Group4. A duplicate is refused with handle 0, while a second server object may use Group1
// because names are compared per object.
TEST_F(ServerObject, EmptyNamesTakeTheFirstFreeNumberAndNamesAreUniquePerObject) {
    addGroup(u"Group1");
    addGroup(u"Group3");
    addGroup(u"");
    addGroup(nullptr);
    EXPECT_EQ(nameOf(server, u"Group2"), "Group2");
    EXPECT_EQ(nameOf(server, u"Group4"), "Group4");
    EXPECT_EQ(addGroup(u"Group3", 1000, nullptr, OPC_E_DUPLICATENAME), 0u);

    IOPCServer* second = createServer<IOPCServer>(IID_IOPCServer);
    addGroup(u"Group1", 1000, nullptr, S_OK, second);
    second->Release();
}

TEST_F(ServerObject, RateZeroIsRevisedToTenAndLogged) {
    DWORD revised = 0;
    addGroup(u"Fast", 0, &revised);
    EXPECT_EQ(revised, 10u);
    // The log has to show the revised rate, not the 0 that was asked for.
    EXPECT_NE(log().find("Added group 'Fast' (Update rate: 10 msec)"), std::string::npos) << log();
}

TEST_F(ServerObject, StatusReportsVendorVersionAndGroupCount) {
    const struct {
        int groupsToAdd;
        DWORD expectedCount;
    } steps[] = {{0, 0}, {1, 1}};
    // The steps work on the same server object, so the expected count is the running total of
    // groups.
    for (const auto& step : steps) {
        for (int i = 0; i < step.groupsToAdd; ++i) addGroup(u"");
        OPCSERVERSTATUS* status = nullptr;
        ASSERT_EQ(server->GetStatus(&status), S_OK);
        EXPECT_EQ(status->dwGroupCount, step.expectedCount);
        EXPECT_EQ(status->dwServerState, OPC_STATUS_RUNNING);
        // Joining both halves with OR checks in one comparison that the whole time is zero, as no
        // data has been sent yet.
        EXPECT_EQ(status->ftLastUpdateTime.dwLowDateTime | status->ftLastUpdateTime.dwHighDateTime, 0u);
        EXPECT_EQ(status->wMajorVersion, 2);
        EXPECT_EQ(status->wMinorVersion, 1);
        EXPECT_EQ(status->wBuildNumber, 1);
        EXPECT_EQ(std::u16string(status->szVendorInfo), u"MirNETOPC by Quen");
        // The vendor text is an allocation of its own and has to be freed while the structure
        // still holds its address.
        CoTaskMemFree(status->szVendorInfo);
        CoTaskMemFree(status);
    }
    EXPECT_EQ(server->GetStatus(nullptr), E_INVALIDARG);
}

TEST_F(ServerObject, LocaleAndErrorTexts) {
    IOPCCommon* common = nullptr;
    ASSERT_EQ(server->QueryInterface(IID_IOPCCommon, reinterpret_cast<void**>(&common)), S_OK);
    // Only the locale listed by QueryAvailableLocaleIDs is accepted here; the refused call must
    // not change the setting read back below.
    EXPECT_EQ(common->SetLocaleID(0x409), E_INVALIDARG);
    EXPECT_EQ(common->SetLocaleID(0x800), S_OK);
    LCID lcid = 0;
    EXPECT_EQ(common->GetLocaleID(&lcid), S_OK);
    EXPECT_EQ(lcid, 0x800u);
    DWORD count = 0;
    LCID* lcids = nullptr;
    ASSERT_EQ(common->QueryAvailableLocaleIDs(&count, &lcids), S_OK);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(lcids[0], 0x800u);
    CoTaskMemFree(lcids);

    // An address that is not null and is not read serves as the starting value, so the checks show
    // that each failing call cleared the output. The two GetErrorString variants fail with
    // different codes.
    OLECHAR* text = reinterpret_cast<OLECHAR*>(&count);
    EXPECT_EQ(common->GetErrorString(OPC_E_INVALIDHANDLE, &text), E_FAIL);
    EXPECT_EQ(text, nullptr);
    text = reinterpret_cast<OLECHAR*>(&count);
    EXPECT_EQ(server->GetErrorString(OPC_E_INVALIDHANDLE, 0x800, &text), E_NOTIMPL);
    EXPECT_EQ(text, nullptr);
    common->Release();
}

// A client's data callback whose last release, while the server object
// lets its groups go, asks a group the object has not reached yet for a clone.
struct CloningSink final : IOPCDataCallback {
    LONG refs = 1;
    IOPCGroupStateMgt* other = nullptr;  // asked once the sink is armed
    bool armed = false, asked = false;
    HRESULT cloned = S_OK;
    IUnknown* clone = nullptr;
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IOPCDataCallback) {
            *ppv = static_cast<IOPCDataCallback*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++refs); }
    ULONG Release() override {
        // A count of 1 means that only the sink's owner is left, so this release was the server
        // side's last. `asked` is set before the call so that the clone is requested only once,
        // and `other` must be set before the sink is armed.
        if (--refs == 1 && armed && !asked) {
            asked = true;
            // Runs inside Release and therefore in the middle of the server object's teardown,
            // which is the moment the test is after.
            cloned = other->CloneGroup(u"Late", IID_IUnknown, &clone);
        }
        return static_cast<ULONG>(refs);
    }
    HRESULT OnDataChange(DWORD, OPCHANDLE, HRESULT, HRESULT, DWORD, OPCHANDLE*, VARIANT*, WORD*, FILETIME*,
                         HRESULT*) override { return S_OK; }
    HRESULT OnReadComplete(DWORD, OPCHANDLE, HRESULT, HRESULT, DWORD, OPCHANDLE*, VARIANT*, WORD*, FILETIME*,
                           HRESULT*) override { return S_OK; }
    HRESULT OnWriteComplete(DWORD, OPCHANDLE, HRESULT, DWORD, OPCHANDLE*, HRESULT*) override { return S_OK; }
    HRESULT OnCancelComplete(DWORD, OPCHANDLE) override { return S_OK; }
};

// A clone asked for after the server object has let go of its groups would
// be kept in no map that is ever let go of, reporting to an object that is
// gone: it is refused.
TEST_F(ServerObject, AGroupClonedWhileTheServerObjectGoesIsRefused) {
    CloningSink sink;
    OPCHANDLE handle = 0;
    IConnectionPointContainer* first = nullptr;
    ASSERT_EQ(server->AddGroup(u"First", TRUE, 500, 1, nullptr, nullptr, 0, &handle, nullptr,
                               IID_IConnectionPointContainer, reinterpret_cast<IUnknown**>(&first)),
              S_OK);
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(first->FindConnectionPoint(IID_IOPCDataCallback, &point), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    point->Release();
    first->Release();  // the server object now holds the first group's last reference
    // The test keeps its own reference to this group, so the group can still be called from the
    // sink while the server object goes.
    IOPCGroupStateMgt* second = nullptr;
    ASSERT_EQ(server->AddGroup(u"Second", TRUE, 500, 2, nullptr, nullptr, 0, &handle, nullptr, IID_IOPCGroupStateMgt,
                               reinterpret_cast<IUnknown**>(&second)),
              S_OK);
    sink.other = second;
    // Armed only now, when the second group exists, so no earlier release can trigger the request.
    sink.armed = true;
    server->Release();
    // Keeps TearDown from releasing the server a second time.
    server = nullptr;
    EXPECT_TRUE(sink.asked) << "the first group went with the server object";
    // The clone request is refused outright, and the output stays null.
    EXPECT_EQ(sink.cloned, E_FAIL);
    EXPECT_EQ(sink.clone, nullptr);
    if (sink.clone) sink.clone->Release();
    second->Release();
}

// RemoveGroup ends the server's knowledge of a group but not the group itself: the handle and the
// name stop working, while the client's reference keeps the object usable.
TEST_F(ServerObject, RemovedHandlesAreRefusedWhileClientHeldGroupsLiveOn) {
    OPCHANDLE handle = 0;
    IOPCGroupStateMgt* held = nullptr;
    ASSERT_EQ(server->AddGroup(u"Held", TRUE, 500, 1, nullptr, nullptr, 0, &handle, nullptr, IID_IOPCGroupStateMgt,
                               reinterpret_cast<IUnknown**>(&held)),
              S_OK);
    EXPECT_EQ(server->RemoveGroup(0, FALSE), E_INVALIDARG);
    EXPECT_EQ(server->RemoveGroup(handle, FALSE), S_OK);
    // The first removal used the handle up, so the second is treated like an unknown one.
    EXPECT_EQ(server->RemoveGroup(handle, FALSE), E_INVALIDARG);
    EXPECT_EQ(nameOf(server, u"Held"), "");
    EXPECT_NE(log().find("Removed group 'Held'"), std::string::npos);

    OPCHANDLE stillThere = 0;
    DWORD rate = 0;
    // The removed group still reports the handle it was given and its rate of 500, so removal does
    // not wipe its state.
    EXPECT_EQ(held->GetState(&rate, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &stillThere), S_OK);
    EXPECT_EQ(stillThere, handle);
    EXPECT_EQ(rate, 500u);
    held->Release();
}

}  // namespace
