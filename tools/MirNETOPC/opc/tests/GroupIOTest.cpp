// Synchronous and asynchronous reads and writes of a group, with the
// request thread run one request at a time.

#include "GroupFixture.h"

#include <win32/memory.h>

using namespace opctest;
using opc::GroupWait;
using opcclient::Callback;

TEST_F(GroupTest, DA1RequestsAreNumberedFromTwoInCallOrder)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    auto* async = As<IOPCAsyncIO>(items, IID_IOPCAsyncIO);
    const Added added = AddItems(items, {u"PLC1.Motors.Speed"});
    OPCHANDLE handle = added.results[0].hServer;
    VARIANT value = i2(1);
    DWORD ids[3] = {};
    HRESULT* errors = nullptr;
    // No sink is advised and the request thread is never stepped, so the requests only get their
    // numbers here.
    ASSERT_EQ(async->Read(1, OPC_DS_CACHE, 1, &handle, &ids[0], &errors), S_OK);
    CoTaskMemFree(errors);
    ASSERT_EQ(async->Write(1, 1, &handle, &value, &ids[1], &errors), S_OK);
    CoTaskMemFree(errors);
    ASSERT_EQ(async->Refresh(1, OPC_DS_CACHE, &ids[2]), S_OK);
    // One counter serves reads, writes and refreshes, so the three calls give 2, 3 and 4.
    EXPECT_EQ(ids[0], 2u);
    EXPECT_EQ(ids[1], 3u);
    EXPECT_EQ(ids[2], 4u);
    // The number 2 was really issued above; the older interface still offers no cancelling.
    EXPECT_EQ(async->Cancel(2), E_NOTIMPL);
    EXPECT_EQ(async->Read(1, OPC_DS_CACHE, 1, nullptr, &ids[0], &errors), E_INVALIDARG);
    EXPECT_EQ(async->Refresh(1, OPC_DS_CACHE, nullptr), E_INVALIDARG);
}

TEST_F(GroupTest, ACancelledRequestGetsOnlyItsCancelCompletion)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    auto* async = As<IOPCAsyncIO2>(items, IID_IOPCAsyncIO2);
    Advise(items, sink);
    ASSERT_TRUE(gate.Parked(GroupWait::Request));
    const Added added = AddItems(items, {u"PLC1.Motors.Speed"});
    OPCHANDLE handle = added.results[0].hServer;
    DWORD cancelID = 0;
    HRESULT* errors = nullptr;
    ASSERT_EQ(async->Read(1, &handle, 31, &cancelID, &errors), S_OK);
    CoTaskMemFree(errors);
    EXPECT_NE(cancelID, 0u);
    EXPECT_EQ(async->Cancel2(cancelID), S_OK) << "right after the call, the request is queued";
    // An id that was never issued is refused, unlike the cancelled request before it.
    EXPECT_EQ(async->Cancel2(cancelID + 1000), E_FAIL);
    VARIANT value = i2(9);
    ASSERT_EQ(async->Write(1, &handle, &value, 32, &cancelID, &errors), S_OK);
    CoTaskMemFree(errors);
    ASSERT_EQ(async->Cancel2(cancelID), S_OK);
    // Each turn handles one request, and a cancelled one still takes its turn, so two steps are
    // needed for the two completions.
    ASSERT_TRUE(gate.Step(GroupWait::Request));
    ASSERT_TRUE(gate.Step(GroupWait::Request));
    const auto received = sink.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].kind, Callback::CancelComplete);
    EXPECT_EQ(received[0].transactionID, 31u);
    EXPECT_EQ(received[1].kind, Callback::CancelComplete);
    EXPECT_EQ(received[1].transactionID, 32u);
    EXPECT_TRUE(panel.Writes().empty()) << "a cancelled write never reaches the panel";
}

TEST_F(GroupTest, AReadCompletionCarriesExactlyTheRequestedItems)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    auto* async = As<IOPCAsyncIO2>(items, IID_IOPCAsyncIO2);
    Advise(items, sink);
    ASSERT_TRUE(gate.Parked(GroupWait::Request));
    panel.Set("Speed", i2(11));
    panel.Set("Torque", i2(12), OPC_QUALITY_COMM_FAILURE);
    panel.Set("Load", i2(13));
    const Added added =
        AddItems(items, {u"PLC1.Motors.Speed", u"PLC1.Motors.Torque", u"PLC1.Motors.Load"}, FALSE, {1, 2, 3});
    // The second handle was never issued. The read is accepted all the same, and the completion
    // simply leaves that item out.
    OPCHANDLE handles[] = {added.results[1].hServer, 0x5555};
    DWORD cancelID = 0;
    HRESULT* errors = nullptr;
    ASSERT_EQ(async->Read(2, handles, 40, &cancelID, &errors), S_OK);
    CoTaskMemFree(errors);
    ASSERT_TRUE(gate.Step(GroupWait::Request));
    const auto received = sink.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].kind, Callback::ReadComplete);
    EXPECT_EQ(received[0].transactionID, 40u);
    EXPECT_EQ(received[0].clients, std::vector<OPCHANDLE>{2}) << "the inactive item read, the unknown one left out";
    EXPECT_EQ(received[0].values, std::vector<double>{12});
    EXPECT_EQ(received[0].qualities, std::vector<WORD>{OPC_QUALITY_COMM_FAILURE});
    // The item was read, but its quality is not good, which alone makes the master quality
    // S_FALSE.
    EXPECT_EQ(received[0].masterQuality, S_FALSE);
}

TEST_F(GroupTest, AsynchronousWritesReportWhatThePanelRefused)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    auto* async = As<IOPCAsyncIO2>(items, IID_IOPCAsyncIO2);
    Advise(items, sink);
    ASSERT_TRUE(gate.Parked(GroupWait::Request));
    const Added added = AddItems(items, {u"PLC1.Motors.Speed"}, TRUE, {8});
    OPCHANDLE handles[] = {added.results[0].hServer, 0x5555};
    VARIANT values[] = {i2(4), i2(5)};
    DWORD cancelID = 0;
    HRESULT* errors = nullptr;
    // The refusal takes effect when the request thread carries out the write, after the call
    // itself has returned S_OK. The client therefore learns of it only from the completion.
    panel.refuseWrites = true;
    ASSERT_EQ(async->Write(2, handles, values, 50, &cancelID, &errors), S_OK);
    CoTaskMemFree(errors);
    ASSERT_TRUE(gate.Step(GroupWait::Request));
    const auto received = sink.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].kind, Callback::WriteComplete);
    EXPECT_EQ(received[0].masterError, S_FALSE);
    // A write completion lists the unknown handle too, unlike a read completion. There is no item
    // to take a client handle from, so 0 stands in its place beside the invalid handle error.
    EXPECT_EQ(received[0].clients, (std::vector<OPCHANDLE>{8, 0}));
    EXPECT_EQ(received[0].errors, (std::vector<HRESULT>{E_FAIL, OPC_E_INVALIDHANDLE}));
}

TEST_F(GroupTest, SynchronousReadsTellOutOfServiceFromTheCache)
{
    // The group is inactive while its item is active, so the group's state alone must make cached
    // reads out of service.
    auto* items = AddGroup<IOPCItemMgt>(u"G", FALSE);
    auto* sync = As<IOPCSyncIO>(items, IID_IOPCSyncIO);
    const Added added = AddItems(items, {u"PLC1.Motors.Speed"}, TRUE, {4});
    panel.Set("Speed", i2(21));
    OPCHANDLE handle = added.results[0].hServer;
    // The order of the rows matters: the device read in the second row fills the tag whose value
    // the third row then finds in the cache. A value of 0 also marks the case where the variant
    // has to be empty.
    struct Case {
        OPCDATASOURCE source;
        WORD quality;
        double value;
    } cases[] = {
        {OPC_DS_CACHE, OPC_QUALITY_OUT_OF_SERVICE, 0},  // the cache was never filled
        {OPC_DS_DEVICE, OPC_QUALITY_GOOD, 21},          // reads the panel
        {OPC_DS_CACHE, OPC_QUALITY_OUT_OF_SERVICE, 21},  // now the tag's last value
    };
    for (const Case& c : cases) {
        OPCITEMSTATE* states = nullptr;
        HRESULT* errors = nullptr;
        ASSERT_EQ(sync->Read(c.source, 1, &handle, &states, &errors), S_OK);
        EXPECT_EQ(errors[0], S_OK);
        EXPECT_EQ(states[0].hClient, 4u);
        EXPECT_EQ(states[0].wQuality, c.quality);
        EXPECT_EQ(states[0].vDataValue.vt, c.value ? VT_I2 : VT_EMPTY);
        if (c.value) EXPECT_EQ(states[0].vDataValue.iVal, c.value);
        // The state array does not free what its variants hold, so each value is cleared before
        // the array goes.
        VariantClear(&states[0].vDataValue);
        CoTaskMemFree(states);
        CoTaskMemFree(errors);
    }
    OPCHANDLE bad[] = {handle, 0};
    OPCITEMSTATE* states = nullptr;
    HRESULT* errors = nullptr;
    // A single bad handle fails the whole synchronous read, although the first handle is valid. No
    // error array comes back, so there is nothing to free.
    EXPECT_EQ(sync->Read(OPC_DS_CACHE, 2, bad, &states, &errors), E_FAIL);
    EXPECT_EQ(errors, nullptr);
}

TEST_F(GroupTest, SynchronousWritesGoThroughThePanelInTheTagsType)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    auto* sync = As<IOPCSyncIO>(items, IID_IOPCSyncIO);
    const Added added = AddItems(items, {u"PLC1.Motors.Speed"});
    OPCHANDLE handle = added.results[0].hServer;
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"12");
    HRESULT* errors = nullptr;
    // The text "12" has to be converted to the tag's VT_I2 before it reaches the panel, which
    // records the type it was given.
    ASSERT_EQ(sync->Write(1, &handle, &text, &errors), S_OK);
    EXPECT_EQ(errors[0], S_OK);
    CoTaskMemFree(errors);
    ASSERT_EQ(panel.Writes().size(), 1u);
    EXPECT_EQ(panel.Writes()[0].type, VT_I2);
    EXPECT_EQ(panel.Writes()[0].number, 12);
    EXPECT_EQ(speed->m_Value.vt, VT_I2);
    // No update cycle was stepped since the write, and the panel does not feed writes back into
    // its reads, so the accepted write itself has to set the tag.
    EXPECT_EQ(speed->m_Value.iVal, 12);

    panel.refuseWrites = true;
    VARIANT other = i2(99);
    // The call succeeds as a whole, and the panel's refusal shows only in the item's own error.
    ASSERT_EQ(sync->Write(1, &handle, &other, &errors), S_OK);
    EXPECT_EQ(errors[0], E_FAIL);
    CoTaskMemFree(errors);
    EXPECT_EQ(speed->m_Value.iVal, 12) << "a refused value never becomes the tag's";
    // The string still belongs to the test after the write, which did not take it over.
    VariantClear(&text);
}

TEST_F(GroupTest, ADA1WriteCompletesWithAWriteCompleteStream)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    auto* async = As<IOPCAsyncIO>(items, IID_IOPCAsyncIO);
    auto* data = As<IDataObject>(items, IID_IDataObject);
    FORMATETC format{static_cast<CLIPFORMAT>(opc::StreamFormats::Get().writeComplete), nullptr, DVASPECT_CONTENT, -1,
                     TYMED_HGLOBAL};
    DWORD connection = 0;
    // The number that DAdvise returns is what Write takes as its first argument, and it decides
    // which sink gets the completion.
    ASSERT_EQ(data->DAdvise(&format, 0, &streamSink, &connection), S_OK);
    ASSERT_TRUE(gate.Parked(GroupWait::Request));
    const Added added = AddItems(items, {u"PLC1.Motors.Speed", u"PLC1.Motors.Torque"}, TRUE, {1, 2});
    OPCHANDLE handles[] = {added.results[0].hServer, added.results[1].hServer};
    VARIANT values[] = {i2(1), i2(2)};
    DWORD transaction = 0;
    HRESULT* errors = nullptr;
    // A connection the holder does not know is carried out, and nothing is sent.
    ASSERT_EQ(async->Write(connection + 100, 2, handles, values, &transaction, &errors), S_OK);
    CoTaskMemFree(errors);
    ASSERT_TRUE(gate.Step(GroupWait::Request));
    EXPECT_EQ(panel.Writes().size(), 2u);
    // Both writes have reached the panel by now, so the missing notice comes from the unknown
    // connection and not from a write that did not run.
    EXPECT_TRUE(streamSink.Received().empty());

    ASSERT_EQ(async->Write(connection, 2, handles, values, &transaction, &errors), S_OK);
    CoTaskMemFree(errors);
    ASSERT_TRUE(gate.Step(GroupWait::Request));
    ASSERT_TRUE(streamSink.WaitFor(1));
    const auto notice = streamSink.Received()[0];
    EXPECT_EQ(notice.format, opc::StreamFormats::Get().writeComplete);
    // The header takes 16 bytes and each item 8, so two items make 32 bytes; the second item's
    // record starts at 16 + 8 = 24.
    ASSERT_EQ(notice.bytes.size(), 16u + 8 * 2);
    // The variable was overwritten by the second Write, so the notice has to belong to that one
    // and not to the write that nobody was told of.
    EXPECT_EQ(at<OPCGROUPHEADERWRITE>(notice.bytes, 0).dwTransactionID, transaction);
    EXPECT_EQ(at<OPCGROUPHEADERWRITE>(notice.bytes, 0).dwItemCount, 2u);
    EXPECT_EQ(at<OPCITEMHEADERWRITE>(notice.bytes, 16 + 8).hClient, 2u);
    EXPECT_EQ(at<OPCITEMHEADERWRITE>(notice.bytes, 16 + 8).dwError, S_OK);
}
