// The server object and its groups as a client in another process meets
// them: every call below crosses the local server's socket (the class
// offered for local-server use, the client reaching it through the socket),
// and the group's callbacks cross back to the client's sink.
#include "GroupFixture.h"

#include <com/localserver.h>
#include <opcclient/OpcClient.h>
#include <win32/memory.h>

#include <chrono>
#include <thread>

namespace {

using namespace opctest;
using opc::GroupWait;

// SetUp registers the factory and connects to it under this one id, so both uses must stay the
// same.
constexpr CLSID kRemoteServerClass{0x7A0E52C1, 0x3D9B, 0x4E61, {0x8F, 0x10, 0x72, 0x65, 0x6D, 0x6F, 0x74, 0x65}};

// Client and server share this process, so tests can look straight at the panel, the gate and the
// live object count while the interface calls go through the socket. Since server becomes a proxy,
// the inherited helpers work on remote objects without change.
class RemoteGroupTest : public GroupTest {
protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        // The fixture's own server object is replaced by one made through
        // the socket.
        server->Release();
        // Null marks that there is no server object until CreateInstance succeeds; TearDown checks
        // for it, so a failure on the way does not release the old object twice.
        server = nullptr;
        // Paired with the CoUninitialize in TearDown, which must come after the last proxy has
        // been released.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        IUnknown* factory = nullptr;
        ASSERT_EQ(CServerClassFactory::Create(CreateServerInstance, IID_IUnknown, reinterpret_cast<void**>(&factory)),
                  S_OK);
        ASSERT_EQ(CoRegisterClassObject(kRemoteServerClass, factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                                        &cookie),
                  S_OK);
        // The registration keeps its own reference to the factory until CoRevokeClassObject, so
        // the local one can go.
        factory->Release();
        IClassFactory* remote = nullptr;
        ASSERT_EQ(com::localserver::connectClassObject(kRemoteServerClass, IID_IClassFactory,
                                                       reinterpret_cast<void**>(&remote)),
                  S_OK);
        ASSERT_EQ(remote->CreateInstance(nullptr, IID_IOPCServer, reinterpret_cast<void**>(&server)), S_OK);
        remote->Release();
        // A nonzero process id is taken as the sign that the pointer goes through the socket.
        // Without this check the tests could pass against a plain local object and prove nothing
        // about the crossing.
        ASSERT_NE(com::localServerProcessId(server), 0u);
    }

    // The order matters: first the client's references go, then the server's objects and the sinks
    // are waited for, then the class is revoked and COM is closed. The base fixture goes last
    // because the remote objects use it until then.
    void TearDown() override
    {
        for (IUnknown* held : holds)
            held->Release();
        holds.clear();
        if (server) server->Release();
        // The null keeps GroupTest::TearDown, called below, from meeting a pointer that has
        // already been released.
        server = nullptr;
        // The releases travel to the server; its objects go when they arrive.
        for (int i = 0; i < 2000 && CServerState::Get().m_nLiveObjects != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The wait gives up after 2000 turns of 5 ms, about ten seconds, so a leaked object shows
        // up as a failure and not as a hang.
        EXPECT_EQ(CServerState::Get().m_nLiveObjects, 0);
        // The groups' releases of the client's sinks travel back the same
        // way; the sinks are the fixture's, so they must be let go of before
        // the fixture goes.
        for (int i = 0; i < 2000 && (sink.references != 1 || streamSink.references != 1); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // One is the reference the sink starts with; a higher count means a group still holds it.
        EXPECT_EQ(sink.references, 1);
        EXPECT_EQ(streamSink.references, 1);
        CoRevokeClassObject(cookie);
        CoUninitialize();
        GroupTest::TearDown();
    }

    // Handed out by CoRegisterClassObject and needed by TearDown to take the class back.
    DWORD cookie = 0;
};

TEST_F(RemoteGroupTest, ItemsAreAddedReadWrittenAndTheirChangesCalledBack)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G", TRUE, 1000);
    ASSERT_NE(items, nullptr);
    EXPECT_NE(com::localServerProcessId(items), 0u);
    Advise(items, sink);
    // With the update thread parked, the panel value can be set and the items added before any
    // update turn runs. The one Step below then gives a single, predictable callback.
    ASSERT_TRUE(gate.Parked(GroupWait::Update));
    panel.Set("Speed", i2(42));

    // The items get client handles 41 and 42. The second path is unknown, so only 41 may turn up
    // in the callback.
    const Added added = AddItems(items, {u"PLC1.Motors.Speed", u"PLC1.Motors.Nothing"}, TRUE, {41, 42});
    EXPECT_EQ(added.hr, S_FALSE);
    ASSERT_EQ(added.results.size(), 2u);
    ASSERT_EQ(added.errors.size(), 2u);
    EXPECT_EQ(added.errors[0], S_OK);
    EXPECT_NE(added.errors[1], S_OK);
    EXPECT_EQ(added.results[0].vtCanonicalDataType, VT_I2);
    const OPCHANDLE speedItem = added.results[0].hServer;
    EXPECT_NE(speedItem, 0u);

    // The update thread's turn reaches the client's sink across the socket.
    ASSERT_TRUE(gate.Step(GroupWait::Update));
    // The callback arrives on another thread through the socket, so the test must wait for it
    // before reading the sink.
    ASSERT_TRUE(sink.WaitFor(1));
    const opcclient::Callback change = sink.Received().front();
    EXPECT_EQ(change.kind, opcclient::Callback::DataChange);
    ASSERT_EQ(change.clients.size(), 1u);
    EXPECT_EQ(change.clients[0], 41u);
    // This 42 is the value set on the panel; the client handle 42 belonged to the refused item.
    EXPECT_EQ(change.values[0], 42);
    EXPECT_EQ(change.qualities[0], OPC_QUALITY_GOOD);
    EXPECT_EQ(change.group, 77u);

    auto* sync = As<IOPCSyncIO>(items, IID_IOPCSyncIO);
    // The second handle is made up, so each call given both must succeed in part: S_FALSE overall,
    // with S_OK and OPC_E_INVALIDHANDLE in the two error places.
    OPCHANDLE handles[] = {speedItem, 0xDEAD};
    OPCITEMSTATE* states = nullptr;
    HRESULT* errors = nullptr;
    ASSERT_EQ(sync->Read(OPC_DS_DEVICE, 2, handles, &states, &errors), S_FALSE);
    EXPECT_EQ(states[0].hClient, 41u);
    EXPECT_EQ(states[0].vDataValue.vt, VT_I2);
    EXPECT_EQ(states[0].vDataValue.iVal, 42);
    EXPECT_EQ(errors[0], S_OK);
    EXPECT_EQ(errors[1], OPC_E_INVALIDHANDLE);
    // Both values are cleared, the refused item's as well, before the array that holds them is
    // freed.
    for (int k = 0; k < 2; ++k)
        VariantClear(&states[k].vDataValue);
    CoTaskMemFree(states);
    CoTaskMemFree(errors);

    VARIANT value = i2(33);
    errors = nullptr;
    // A count of 1 leaves the made-up handle out, so the write succeeds as a whole and reaches the
    // panel once.
    ASSERT_EQ(sync->Write(1, handles, &value, &errors), S_OK);
    EXPECT_EQ(errors[0], S_OK);
    CoTaskMemFree(errors);
    ASSERT_EQ(panel.Writes().size(), 1u);
    EXPECT_EQ(panel.Writes()[0].tag, "Speed");
    EXPECT_EQ(panel.Writes()[0].number, 33);

    // A text value crosses as a text.
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"7");
    errors = nullptr;
    // The proof that the text arrived is the panel's second write, counted below. The client keeps
    // its own string and frees it with VariantClear.
    sync->Write(1, handles, &text, &errors);
    CoTaskMemFree(errors);
    VariantClear(&text);
    EXPECT_EQ(panel.Writes().size(), 2u);

    errors = nullptr;
    ASSERT_EQ(items->RemoveItems(2, handles, &errors), S_FALSE);
    EXPECT_EQ(errors[0], S_OK);
    EXPECT_EQ(errors[1], OPC_E_INVALIDHANDLE);
    CoTaskMemFree(errors);
}

TEST_F(RemoteGroupTest, TheGroupsStateCrossesBothWays)
{
    auto* items = AddGroup<IOPCItemMgt>(u"Line", FALSE, 500);
    auto* state = As<IOPCGroupStateMgt>(items, IID_IOPCGroupStateMgt);
    DWORD rate = 0;
    BOOL active = TRUE;
    OLECHAR* name = nullptr;
    OPCHANDLE client = 0, handle = 0;
    // Null places for the outputs not wanted must survive the crossing too; the values asked for
    // still come back in their own places.
    ASSERT_EQ(state->GetState(&rate, &active, &name, nullptr, nullptr, nullptr, &client, &handle), S_OK);
    EXPECT_EQ(rate, 500u);
    EXPECT_EQ(active, FALSE);
    EXPECT_EQ(std::u16string(name), u"Line");
    CoTaskMemFree(name);
    EXPECT_EQ(client, 77u);
    EXPECT_NE(handle, 0u);

    DWORD requested = 0, revised = 0;
    // A requested rate of 0 is not refused but raised, and the client learns the rate in force,
    // 10, only from the revised value.
    ASSERT_EQ(state->SetState(&requested, &revised, nullptr, nullptr, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(revised, 10u);
    EXPECT_EQ(state->SetName(u"Renamed"), S_OK);
    IUnknown* found = nullptr;
    ASSERT_EQ(server->GetGroupByName(u"Renamed", IID_IOPCGroupStateMgt, &found), S_OK);
    // One proxy per remote object and interface.
    EXPECT_EQ(found, static_cast<IUnknown*>(state));
    // The lookup added a reference although it returned the pointer already held, so that
    // reference is given back here.
    found->Release();
    // The old name must stop working once SetName has succeeded, or two names would lead to one
    // group.
    EXPECT_EQ(server->GetGroupByName(u"Line", IID_IOPCGroupStateMgt, &found), E_INVALIDARG);
    auto* visibility = As<IOPCPublicGroupStateMgt>(items, IID_IOPCPublicGroupStateMgt);
    BOOL isPublic = TRUE;
    ASSERT_EQ(visibility->GetState(&isPublic), S_OK);
    EXPECT_EQ(isPublic, FALSE);
    // Removal goes by the server's handle from GetState, not the client's 77. The second call
    // fails because the handle no longer names a group, though the client still holds proxies to
    // it.
    EXPECT_EQ(server->RemoveGroup(handle, FALSE), S_OK);
    EXPECT_EQ(server->RemoveGroup(handle, FALSE), E_INVALIDARG);
}

}  // namespace

namespace {

// Takes up to wanted texts with one Next call and passes its result out through hr, so a caller
// can tell a short answer (S_FALSE) from a full one. The loop is bounded by fetched because the
// places beyond it stay null.
std::vector<std::u16string> taken(IEnumString* texts, ULONG wanted, HRESULT* hr)
{
    std::vector<OLECHAR*> got(wanted, nullptr);
    ULONG fetched = 0;
    *hr = texts->Next(wanted, got.data(), &fetched);
    std::vector<std::u16string> out;
    for (ULONG k = 0; k < fetched; ++k) {
        // The text is the caller's once Next returns, so it is copied first and then freed.
        out.emplace_back(got[k]);
        CoTaskMemFree(got[k]);
    }
    return out;
}

TEST_F(RemoteGroupTest, TheAddressSpaceIsBrowsedAndItsItemsDescribedThroughTheSocket)
{
    auto* browser = As<IOPCBrowseServerAddressSpace>(server, IID_IOPCBrowseServerAddressSpace);
    // The start value differs from the expected answer, so OPC_NS_HIERARCHIAL can only have come
    // from the server.
    OPCNAMESPACETYPE type = OPC_NS_FLAT;
    ASSERT_EQ(browser->QueryOrganization(&type), S_OK);
    EXPECT_EQ(type, OPC_NS_HIERARCHIAL);
    // The browse position is kept between calls. The two steps down decide which leaves are listed
    // and let GetItemID turn the bare name Speed into PLC1.Motors.Speed.
    ASSERT_EQ(browser->ChangeBrowsePosition(OPC_BROWSE_DOWN, u"PLC1"), S_OK);
    ASSERT_EQ(browser->ChangeBrowsePosition(OPC_BROWSE_DOWN, u"Motors"), S_OK);
    IEnumString* leaves = nullptr;
    ASSERT_EQ(browser->BrowseOPCItemIDs(OPC_LEAF, u"", VT_EMPTY, 0, &leaves), S_OK);
    holds.push_back(leaves);
    HRESULT hr = E_FAIL;
    // Five texts are asked for and three exist, hence S_FALSE. They come in alphabetical order,
    // which the Skip on the clone below relies on.
    EXPECT_EQ(taken(leaves, 5, &hr), (std::vector<std::u16string>{u"Load", u"Speed", u"Torque"}));
    EXPECT_EQ(hr, S_FALSE);
    IEnumString* clone = nullptr;
    // A clone starts at the position of its source, here the end, so it must be reset first.
    // Skipping 2 then passes Load and Speed and leaves Torque.
    ASSERT_EQ(leaves->Clone(&clone), S_OK);
    holds.push_back(clone);
    EXPECT_EQ(clone->Reset(), S_OK);
    EXPECT_EQ(clone->Skip(2), S_OK);
    EXPECT_EQ(taken(clone, 1, &hr), std::vector<std::u16string>{u"Torque"});
    OLECHAR* id = nullptr;
    ASSERT_EQ(browser->GetItemID(const_cast<OLECHAR*>(u"Speed"), &id), S_OK);
    EXPECT_EQ(std::u16string(id), u"PLC1.Motors.Speed");
    CoTaskMemFree(id);
    // Overwriting leaves loses nothing, as holds already keeps the enumerator it pointed to.
    EXPECT_EQ(browser->BrowseAccessPaths(u"PLC1", &leaves), E_NOTIMPL);

    auto* properties = As<IOPCItemProperties>(server, IID_IOPCItemProperties);
    DWORD count = 0;
    DWORD* ids = nullptr;
    OLECHAR** descriptions = nullptr;
    VARTYPE* types = nullptr;
    // The refused query comes first; the outputs are read only after the second call, which fills
    // the same variables.
    EXPECT_EQ(properties->QueryAvailableProperties(const_cast<OLECHAR*>(u"PLC1.Motors.Nothing"), &count, &ids,
                                                   &descriptions, &types),
              OPC_E_UNKNOWNITEMID);
    ASSERT_EQ(properties->QueryAvailableProperties(const_cast<OLECHAR*>(u"PLC1.Motors.Speed"), &count, &ids,
                                                   &descriptions, &types),
              S_OK);
    ASSERT_EQ(count, 6u);
    for (DWORD k = 0; k < count; ++k) {
        // The ids run from 1 to 6 in order, so index 5 in the type check below belongs to property
        // 6.
        EXPECT_EQ(ids[k], k + 1);
        EXPECT_NE(descriptions[k], nullptr);
        // Each description is an allocation of its own, freed before the array of pointers.
        CoTaskMemFree(descriptions[k]);
    }
    EXPECT_EQ(types[5], VT_R4);
    CoTaskMemFree(ids);
    CoTaskMemFree(descriptions);
    CoTaskMemFree(types);

    OLECHAR** found = nullptr;
    HRESULT* errors = nullptr;
    // Property 2 leads to an item and property 3 does not. The failure is reported in that
    // property's error place, while the call as a whole still returns S_OK.
    DWORD lookups[] = {2, 3};
    ASSERT_EQ(properties->LookupItemIDs(const_cast<OLECHAR*>(u"PLC1.Motors.Speed"), 2, lookups, &found, &errors),
              S_OK);
    EXPECT_EQ(std::u16string(found[0]), u"PLC1.Motors.Speed");
    EXPECT_EQ(std::u16string(found[1]), u"");
    EXPECT_EQ(errors[1], E_FAIL);
    // The failed lookup also fills its place with a text, so both are freed.
    CoTaskMemFree(found[0]);
    CoTaskMemFree(found[1]);
    CoTaskMemFree(found);
    CoTaskMemFree(errors);
}

TEST_F(RemoteGroupTest, ABrowseWithoutAPlaceForTheTextsGetsNoneAndKeepsTheLink)
{
    // The server is asked for the texts all the same; the reply carries none,
    // which is no damaged reply.
    auto* browser = As<IOPCBrowseServerAddressSpace>(server, IID_IOPCBrowseServerAddressSpace);
    EXPECT_EQ(browser->BrowseOPCItemIDs(OPC_FLAT, u"", VT_EMPTY, 0, nullptr), S_OK);
    OPCNAMESPACETYPE type = OPC_NS_FLAT;
    // A second call on the same proxy shows that the link was not dropped over the reply without
    // texts.
    EXPECT_EQ(browser->QueryOrganization(&type), S_OK);
    EXPECT_EQ(type, OPC_NS_HIERARCHIAL);
}

// The DA 1.0 stream reaches the client's advise sink with its format.
TEST_F(RemoteGroupTest, DataStreamsReachTheClientsAdviseSink)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    auto* data = As<IDataObject>(items, IID_IDataObject);
    const UINT streamFormat = opc::StreamFormats::Get().data;
    // An index of -1 asks for the whole data, and the medium is a global memory block.
    FORMATETC format{static_cast<CLIPFORMAT>(streamFormat), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(data->QueryGetData(&format), S_OK);
    DWORD connection = 0;
    ASSERT_EQ(data->DAdvise(&format, 0, &streamSink, &connection), S_OK);
    EXPECT_NE(connection, 0u);
    // The copy differs only in its index, 0 in place of -1, so the refusal can have no other
    // cause.
    FORMATETC wrong = format;
    wrong.lindex = 0;
    DWORD refused = 0;
    EXPECT_EQ(data->DAdvise(&wrong, 0, &streamSink, &refused), E_FAIL);
    ASSERT_TRUE(gate.Parked(GroupWait::Update));
    panel.Set("Speed", i2(8));
    AddItems(items, {u"PLC1.Motors.Speed"}, TRUE, {5});
    // The item was added while the thread was parked, so this one turn sends the first stream and
    // the notice is known to be about it.
    ASSERT_TRUE(gate.Step(GroupWait::Update));
    ASSERT_TRUE(streamSink.WaitFor(1));
    const opcclient::StreamNotice notice = streamSink.Received()[0];
    EXPECT_EQ(notice.format, streamFormat);
    // The length is checked first because the reads below go to fixed offsets within the block.
    ASSERT_GE(notice.bytes.size(), 20u);
    EXPECT_EQ(at<DWORD>(notice.bytes, 0), notice.bytes.size()) << "the group header's size";
    EXPECT_EQ(at<DWORD>(notice.bytes, 4), 1u) << "one item";

    // The stream asked for directly comes back as a block of this process.
    STGMEDIUM medium{};
    // The medium belongs to the caller, who gives the block back with ReleaseStgMedium.
    ASSERT_EQ(data->GetData(&format, &medium), S_OK);
    EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    EXPECT_GE(GlobalSize(medium.hGlobal), 20u);
    ReleaseStgMedium(&medium);
    EXPECT_EQ(data->DUnadvise(connection), S_OK);
    // The connection number is dead after the first DUnadvise; a second use must be refused.
    EXPECT_NE(data->DUnadvise(connection), S_OK);
}

// Enumerators cross too; a sink the client advised comes back as itself.
TEST_F(RemoteGroupTest, EnumeratorsWalkTheirSnapshotsAcrossTheSocket)
{
    auto* container = As<IConnectionPointContainer>(server, IID_IConnectionPointContainer);
    IEnumConnectionPoints* points = nullptr;
    ASSERT_EQ(container->EnumConnectionPoints(&points), S_OK);
    holds.push_back(points);
    IConnectionPoint* found[2] = {};
    ULONG fetched = 0;
    // Two places are offered but the server object has one connection point, so the answer is
    // S_FALSE with fetched at 1.
    ASSERT_EQ(points->Next(2, found, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u);
    holds.push_back(found[0]);
    IID iid{};
    ASSERT_EQ(found[0]->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, IID_IOPCShutdown);

    // The sinks live on this test's stack, so both must be unadvised before the test returns.
    opcclient::ShutdownSink first, second;
    DWORD cookies[2] = {};
    ASSERT_EQ(found[0]->Advise(&first, &cookies[0]), S_OK);
    ASSERT_EQ(found[0]->Advise(&second, &cookies[1]), S_OK);
    IEnumConnections* connections = nullptr;
    ASSERT_EQ(found[0]->EnumConnections(&connections), S_OK);
    CONNECTDATA records[5] = {};
    ASSERT_EQ(connections->Next(5, records, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    // The addresses must match the local sinks exactly: a reference that went out to the server
    // and came back is turned into the client's own pointer, not into a proxy for it.
    EXPECT_EQ(records[0].pUnk, static_cast<IUnknown*>(&first));
    EXPECT_EQ(records[1].pUnk, static_cast<IUnknown*>(&second));
    EXPECT_NE(records[0].dwCookie, records[1].dwCookie);
    for (ULONG k = 0; k < fetched; ++k)
        records[k].pUnk->Release();
    // The enumerator is released here and not through holds, since TearDown runs only after the
    // two sinks are gone.
    connections->Release();
    EXPECT_EQ(found[0]->Unadvise(cookies[0]), S_OK);
    EXPECT_EQ(found[0]->Unadvise(cookies[1]), S_OK);

    auto* items = AddGroup<IOPCItemMgt>(u"G");
    AddItems(items, {u"PLC1.Motors.Speed", u"PLC1.Motors.Load"}, TRUE, {8, 9});
    IUnknown* unknown = nullptr;
    ASSERT_EQ(items->CreateEnumerator(IID_IEnumOPCItemAttributes, &unknown), S_OK);
    auto* attributes = static_cast<IEnumOPCItemAttributes*>(unknown);
    holds.push_back(attributes);
    OPCITEMATTRIBUTES* listed = nullptr;
    ASSERT_EQ(attributes->Next(5, &listed, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    // The records as the group fills them (the tag's own name).
    EXPECT_EQ(std::u16string(listed[0].szItemID), u"Speed");
    EXPECT_EQ(listed[0].hClient, 8u);
    EXPECT_EQ(std::u16string(listed[1].szItemID), u"Load");
    EXPECT_EQ(listed[1].hClient, 9u);
    // These records are freed in full: both texts, the blob and the variant, then the array.
    // CoTaskMemFree accepts null, so an empty place needs no check.
    for (ULONG k = 0; k < fetched; ++k) {
        CoTaskMemFree(listed[k].szAccessPath);
        CoTaskMemFree(listed[k].szItemID);
        CoTaskMemFree(listed[k].pBlob);
        VariantClear(&listed[k].vEUInfo);
    }
    CoTaskMemFree(listed);
    // With the advise undone and the listed pointers released, only the sink's first reference may
    // be left.
    EXPECT_EQ(first.references, 1);
}

// A sink that holds its data callback until the test lets it answer.
class HeldSink final : public IOPCDataCallback {
public:
    // Answers for the two interfaces the sink really has and counts a reference for each success.
    // On refusal the output is set to null, as COM asks.
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IOPCDataCallback) {
            *ppv = static_cast<IOPCDataCallback*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    // Release only counts and never deletes, because the sink is a local variable of the test. The
    // count is there to be checked at the end.
    ULONG Release() override { return --references; }
    HRESULT OnDataChange(DWORD, OPCHANDLE, HRESULT, HRESULT, DWORD, OPCHANDLE*, VARIANT*, WORD*, FILETIME*,
                         HRESULT*) override
    {
        // Reports that the callback has begun, then blocks the calling thread until Answer. The
        // wait gives up the lock meanwhile, so Answer can take it. There is no time limit, so a
        // test that has let a callback in must call Answer.
        std::unique_lock guard(lock);
        entered = true;
        changed.notify_all();
        changed.wait(guard, [this] { return answering; });
        return S_OK;
    }
    HRESULT OnReadComplete(DWORD, OPCHANDLE, HRESULT, HRESULT, DWORD, OPCHANDLE*, VARIANT*, WORD*, FILETIME*,
                           HRESULT*) override
    {
        return S_OK;
    }
    HRESULT OnWriteComplete(DWORD, OPCHANDLE, HRESULT, DWORD, OPCHANDLE*, HRESULT*) override { return S_OK; }
    HRESULT OnCancelComplete(DWORD, OPCHANDLE) override { return S_OK; }

    bool WaitEntered()
    {
        std::unique_lock guard(lock);
        // Testing the flag means a callback that began before this call counts as well. After 20
        // seconds without one the result is false.
        return changed.wait_for(guard, std::chrono::seconds(20), [this] { return entered; });
    }
    void Answer()
    {
        std::lock_guard guard(lock);
        // The flag stays set, so any later data callback returns without waiting.
        answering = true;
        changed.notify_all();
    }

    // Atomic because the threads that carry the calls change it while the test polls it. It starts
    // at 1 for the test's own hold.
    std::atomic<ULONG> references{1};

private:
    std::mutex lock;
    std::condition_variable changed;
    // Both flags are read and written only under lock, and neither goes back to false, so one
    // HeldSink serves one held callback.
    bool entered = false;
    bool answering = false;
};

// The client lets go of everything while the group's update thread is
// calling it back: the group waits for that thread as it goes, and the
// thread's answer still reaches the server.
TEST_F(RemoteGroupTest, ReleasingTheServerDuringACallbackEndsEveryObject)
{
    HeldSink held;
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    auto* container = As<IConnectionPointContainer>(items, IID_IConnectionPointContainer);
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(container->FindConnectionPoint(IID_IOPCDataCallback, &point), S_OK);
    holds.push_back(point);
    // This local hides the fixture's cookie, which must stay untouched because TearDown revokes
    // the class with it.
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&held, &cookie), S_OK);
    ASSERT_TRUE(gate.Parked(GroupWait::Update));
    panel.Set("Speed", i2(1));
    AddItems(items, {u"PLC1.Motors.Speed"});
    // The step runs on a thread of its own, so the test can go on even if the step lasts as long
    // as the held callback.
    std::thread turn([this] { gate.Step(GroupWait::Update); });
    // The releases must not start before the callback is under way, or the case under test would
    // not arise.
    ASSERT_TRUE(held.WaitEntered());

    for (IUnknown* object : holds)
        object->Release();
    // Emptying holds, like setting server to null below, keeps TearDown from releasing the same
    // references again.
    holds.clear();
    server->Release();
    server = nullptr;
    // The releases are being handled while the callback still waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Answering only after the releases makes the group's end and the open callback overlap. The
    // thread can be joined only once the callback is free to return.
    held.Answer();
    turn.join();
    for (int i = 0; i < 2000 && CServerState::Get().m_nLiveObjects != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(CServerState::Get().m_nLiveObjects, 0);
    for (int i = 0; i < 2000 && held.references != 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The group's reference to the sink must be back before held goes out of scope at the end of
    // the test.
    EXPECT_EQ(held.references, 1u);
}

}  // namespace
