// The update thread's timing and change detection, and both delivery paths,
// run one cycle at a time on the test clock.

#include "GroupFixture.h"

#include <win32/memory.h>

using namespace opctest;
using opc::GroupWait;
using opcclient::Callback;

namespace {

// The high part is fixed, so two stamps differ only in the low part that the tests compare.
FILETIME stamp(DWORD low) { return FILETIME{low, 0x01DA0000}; }

}  // namespace

TEST_F(GroupTest, TheNextCycleWaitsTheRestOfThePeriodAndNeverUnder50ms)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G", TRUE, 1000);
    ASSERT_TRUE(gate.Parked(GroupWait::Update));
    AddItems(items, {u"PLC1.Motors.Speed"});
    // Each row gives the rate asked for, the ticks one read costs and the wait expected after it.
    // The wait is the revised rate less the cost, but at least 50: 1000 - 300 = 700, while 1000 -
    // 1200 would be negative and gives 50.
    struct Case {
        DWORD rate;
        DWORD readCost;
        DWORD wait;
    } cases[] = {{1000, 300, 700}, {1000, 1200, 50}, {1000, 1000, 50}, {10, 0, 50}, {0, 0, 50}};
    auto* state = As<IOPCGroupStateMgt>(items, IID_IOPCGroupStateMgt);
    for (const Case& c : cases) {
        DWORD rate = c.rate;
        DWORD revised = 0;
        state->SetState(&rate, &revised, nullptr, nullptr, nullptr, nullptr, nullptr);
        // The revised rate has a floor of 10, separate from the 50 ms floor of the wait: a rate of
        // 0 is revised to 10, yet the thread still waits 50.
        EXPECT_EQ(revised, std::max<DWORD>(c.rate, 10));
        // The simulated read adds this cost to the test clock, so the group sees time pass during
        // its read without any real delay.
        panel.readCost = c.readCost;
        // The thread leaves the wait it was parked in, reads at the new cost and parks again. Only
        // the duration it asks for on that return reflects this row.
        ASSERT_TRUE(gate.Step(GroupWait::Update));
        EXPECT_EQ(gate.LastWait(GroupWait::Update), c.wait) << "rate " << c.rate << ", read " << c.readCost;
    }
}

TEST_F(GroupTest, ChangesOfTypeOrQualityAloneAreDelivered)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    Advise(items, sink);
    ASSERT_TRUE(gate.Parked(GroupWait::Update));
    panel.Set("Speed", i2(5));
    // The item asks for VT_I4 while the panel holds a VT_I2. The cycle below delivers the new item
    // once, which gives the steps a state to be compared with.
    AddItems(items, {u"PLC1.Motors.Speed"}, TRUE, {41}, VT_I4);
    ASSERT_TRUE(gate.Step(GroupWait::Update));
    ASSERT_EQ(sink.Received().size(), 1u);

    // The rows build on each other, as each is judged against the state left by the one before.
    // Going from i2(5) to i4(5) counts as a change although both are delivered as the same VT_I4,
    // so the comparison has to use the tag's own value and not the converted one.
    struct Step {
        VARIANT value;
        WORD quality;
        bool delivered;
    } steps[] = {
        {i2(5), OPC_QUALITY_GOOD, false},       // nothing changed
        {i4(5), OPC_QUALITY_GOOD, true},        // same number, other type
        {i4(5), OPC_QUALITY_COMM_FAILURE, true},  // quality alone
    };
    std::size_t expected = 1;
    for (const Step& step : steps) {
        panel.Set("Speed", step.value, step.quality);
        ASSERT_TRUE(gate.Step(GroupWait::Update));
        // The sink is never emptied, so the expected count runs on across the steps.
        expected += step.delivered ? 1 : 0;
        ASSERT_EQ(sink.Received().size(), expected);
    }
    const Callback last = sink.Received().back();
    EXPECT_EQ(last.kind, Callback::DataChange);
    // Zero stands for a data change that no request asked for; a refresh carries the client's own
    // number instead.
    EXPECT_EQ(last.transactionID, 0u);
    // This is the client handle that the fixture's AddGroup gives to every group it makes.
    EXPECT_EQ(last.group, 77u);
    EXPECT_EQ(last.clients, std::vector<OPCHANDLE>{41});
    EXPECT_EQ(last.values, std::vector<double>{5}) << "the unchanged value goes with the new quality";
    EXPECT_EQ(last.types, std::vector<VARTYPE>{VT_I4}) << "in the requested type";
    EXPECT_EQ(last.qualities, std::vector<WORD>{OPC_QUALITY_COMM_FAILURE});
    // One item without good quality is enough to turn the master quality into S_FALSE.
    EXPECT_EQ(last.masterQuality, S_FALSE);
}

TEST_F(GroupTest, AnItemMadeActiveIsDeliveredOnceUnchanged)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    Advise(items, sink);
    ASSERT_TRUE(gate.Parked(GroupWait::Update));
    panel.Set("Speed", i2(3));
    panel.Set("Torque", i2(4));
    // No client handles are passed, so AddItems numbers them from 1: Speed is 1 and Torque is 2.
    const Added added = AddItems(items, {u"PLC1.Motors.Speed", u"PLC1.Motors.Torque"}, TRUE);
    ASSERT_TRUE(gate.Step(GroupWait::Update));
    OPCHANDLE torqueItem = added.results[1].hServer;
    HRESULT* errors = nullptr;
    ASSERT_EQ(items->SetActiveState(1, &torqueItem, FALSE, &errors), S_OK);
    CoTaskMemFree(errors);
    // This cycle runs with Torque inactive and must send nothing. Without it the group would never
    // have run a cycle in the inactive state, and the return to active would go untested.
    ASSERT_TRUE(gate.Step(GroupWait::Update));
    ASSERT_EQ(items->SetActiveState(1, &torqueItem, TRUE, &errors), S_OK);
    CoTaskMemFree(errors);
    ASSERT_TRUE(gate.Step(GroupWait::Update));
    // The cycle before delivers Torque again; this extra one shows that it is not repeated. Four
    // cycles therefore make two callbacks: both items first, then Torque alone with its old value.
    ASSERT_TRUE(gate.Step(GroupWait::Update));
    const auto received = sink.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].clients, std::vector<OPCHANDLE>{2});
    EXPECT_EQ(received[1].values, std::vector<double>{4});
}

TEST_F(GroupTest, ItemsSharingAClientHandleBothGetTheirData)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    Advise(items, sink);
    ASSERT_TRUE(gate.Parked(GroupWait::Update));
    panel.Set("Speed", i2(1));
    panel.Set("Torque", i2(2));
    // With handle 9 on both items, values that were matched up by client handle would get mixed.
    // The two different numbers prove that each item keeps its own.
    AddItems(items, {u"PLC1.Motors.Speed", u"PLC1.Motors.Torque"}, TRUE, {9, 9});
    ASSERT_TRUE(gate.Step(GroupWait::Update));
    ASSERT_EQ(sink.Received().size(), 1u);
    EXPECT_EQ(sink.Received()[0].values, (std::vector<double>{1, 2}));
}

TEST_F(GroupTest, AFailedCallbackKeepsTheChangesForTheNextDelivery)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    Advise(items, sink);
    ASSERT_TRUE(gate.Parked(GroupWait::Update));
    panel.Set("Speed", i2(1));
    AddItems(items, {u"PLC1.Motors.Speed", u"PLC1.Motors.Torque"}, TRUE);
    // The sink records a call even when it answers with an error, so the failed delivery counts
    // among the two received below.
    sink.answer = E_FAIL;
    ASSERT_TRUE(gate.Step(GroupWait::Update));
    sink.answer = S_OK;
    // Only Torque changes for the second cycle, so Speed can appear in that callback only because
    // its first delivery failed.
    panel.Set("Torque", i2(7));
    ASSERT_TRUE(gate.Step(GroupWait::Update));
    const auto received = sink.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].clients, (std::vector<OPCHANDLE>{1, 2})) << "Speed was not lost with the failed call";
}

TEST_F(GroupTest, DisabledCallbacksStopDataChangesButNotRefreshes)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    auto* async = As<IOPCAsyncIO2>(items, IID_IOPCAsyncIO2);
    Advise(items, sink);
    ASSERT_TRUE(gate.Parked(GroupWait::Update));
    // The refresh is carried out by the request thread, so that thread has to be parked as well
    // before the test can step it.
    ASSERT_TRUE(gate.Parked(GroupWait::Request));
    panel.Set("Speed", i2(1));
    AddItems(items, {u"PLC1.Motors.Speed"});
    ASSERT_EQ(async->SetEnable(FALSE), S_OK);
    BOOL enabled = TRUE;
    ASSERT_EQ(async->GetEnable(&enabled), S_OK);
    EXPECT_FALSE(enabled);
    ASSERT_TRUE(gate.Step(GroupWait::Update));
    EXPECT_TRUE(sink.Received().empty());
    DWORD cancelID = 0;
    // The call only queues the refresh; the callback comes when the request thread is stepped. It
    // brings the value set before the update cycle that sent nothing.
    ASSERT_EQ(async->Refresh2(OPC_DS_CACHE, 55, &cancelID), S_OK);
    ASSERT_TRUE(gate.Step(GroupWait::Request));
    ASSERT_EQ(sink.Received().size(), 1u);
    EXPECT_EQ(sink.Received()[0].kind, Callback::DataChange);
    EXPECT_EQ(sink.Received()[0].transactionID, 55u);
    EXPECT_EQ(sink.Received()[0].values, std::vector<double>{1});
}

class StreamTest : public GroupTest {
protected:
    // The helper fills in what the streams expect: an index of -1 for the whole data, and global
    // memory as the medium. The time stream test shows an index of 0 being refused.
    FORMATETC Format(UINT format)
    {
        return FORMATETC{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    }

    // Copies the whole memory block and then releases the medium, so the same variable can serve
    // the next GetData. The tests check exact stream lengths, so the size of the block has to
    // equal the size of the stream. If the lock fails the result is empty, and the medium is still
    // released.
    std::vector<BYTE> Take(STGMEDIUM& medium)
    {
        std::vector<BYTE> bytes;
        if (const void* data = GlobalLock(medium.hGlobal)) {
            bytes.assign(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + GlobalSize(medium.hGlobal));
            GlobalUnlock(medium.hGlobal);
        }
        ReleaseStgMedium(&medium);
        return bytes;
    }
};

TEST_F(StreamTest, GetDataWritesTheStandardDataStream)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    auto* data = As<IDataObject>(items, IID_IDataObject);
    ASSERT_TRUE(gate.Parked(GroupWait::Update));
    panel.Set("Speed", i2(300), OPC_QUALITY_GOOD, stamp(1));
    panel.Set("Torque", i2(-2), OPC_QUALITY_GOOD, stamp(2));
    AddItems(items, {u"PLC1.Motors.Speed", u"PLC1.Motors.Torque"}, TRUE, {5, 6});
    ASSERT_TRUE(gate.Step(GroupWait::Update));

    const auto& formats = opc::StreamFormats::Get();
    FORMATETC other = Format(formats.writeComplete);
    STGMEDIUM medium{};
    // The write completion format is a registered one too, but it cannot be fetched through
    // GetData.
    EXPECT_EQ(data->GetData(&other, &medium), DV_E_FORMATETC);
    FORMATETC format = Format(formats.data);
    ASSERT_EQ(data->GetData(&format, &medium), S_OK);
    const std::vector<BYTE> bytes = Take(medium);
    // A 20-byte group header, two 12-byte item headers without time stamps and two 16-byte value
    // records make 76 bytes, the size the header itself must state.
    ASSERT_EQ(bytes.size(), 20u + 2 * 12 + 2 * 16);
    const auto header = at<OPCGROUPHEADER>(bytes, 0);
    EXPECT_EQ(header.dwSize, 76u);
    EXPECT_EQ(header.dwItemCount, 2u);
    EXPECT_EQ(header.hClientGroup, 77u);
    EXPECT_EQ(header.dwTransactionID, 0u);
    const auto second = at<OPCITEMHEADER2>(bytes, 20 + 12);
    EXPECT_EQ(second.hClient, 6u);
    // Offsets count from the start of the stream. The values begin after all the item headers, at
    // 20 + 2 * 12 = 44, and the second record follows 16 bytes later at 60.
    EXPECT_EQ(second.dwValueOffset, 44u + 16);
    EXPECT_EQ(second.wQuality, OPC_QUALITY_GOOD);
    const auto value = at<OPCVARIANT32>(bytes, second.dwValueOffset);
    EXPECT_EQ(value.vt, VT_I2);
    // The number sits 8 bytes into its record, behind the type and the reserved words, here at
    // byte 68.
    EXPECT_EQ(at<SHORT>(bytes, second.dwValueOffset + 8), -2);

    // The stream took the changes; the next one is empty.
    ASSERT_EQ(data->GetData(&format, &medium), S_OK);
    // Twenty bytes are a bare group header, without any item.
    EXPECT_EQ(Take(medium).size(), 20u);
}

TEST_F(StreamTest, TheTimeStreamCarriesTheTagsTimeStampsAndStringsFollowTheirRecord)
{
    auto* text = opcservertest::addTag(*motors, "Label", VT_BSTR);
    (void)text;
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    auto* data = As<IDataObject>(items, IID_IDataObject);
    FORMATETC format = Format(opc::StreamFormats::Get().dataTime);
    DWORD connection = 0;
    ASSERT_EQ(data->DAdvise(&format, 0, &streamSink, &connection), S_OK);
    FORMATETC wrong = format;
    wrong.lindex = 0;
    // The refused call gets the same connection variable. The DUnadvise at the end succeeds with
    // it, so the test relies on a failed DAdvise leaving the earlier number in place.
    EXPECT_EQ(data->DAdvise(&wrong, 0, &streamSink, &connection), E_FAIL);
    ASSERT_TRUE(gate.Parked(GroupWait::Update));
    VARIANT label;
    VariantInit(&label);
    label.vt = VT_BSTR;
    label.bstrVal = SysAllocString(u"ab");
    panel.Set("Label", label, OPC_QUALITY_GOOD, stamp(9));
    // The panel made its own copy of the string, so the test frees this one at once.
    VariantClear(&label);
    AddItems(items, {u"PLC1.Motors.Label"}, TRUE, {3});
    ASSERT_TRUE(gate.Step(GroupWait::Update));
    ASSERT_TRUE(streamSink.WaitFor(1));
    const std::vector<BYTE> bytes = streamSink.Received()[0].bytes;
    // The item header is 20 bytes here instead of 12, because it also carries an 8-byte time
    // stamp. After the 16-byte record come a 4-byte length, two 2-byte characters and a 2-byte
    // terminator: 66 bytes in all.
    ASSERT_EQ(bytes.size(), 20u + 20 + 16 + 4 + 4 + 2);
    const auto item = at<OPCITEMHEADER1>(bytes, 20);
    EXPECT_EQ(item.hClient, 3u);
    EXPECT_EQ(item.ftTimeStampItem.dwLowDateTime, 9u);
    EXPECT_EQ(at<OPCVARIANT32>(bytes, item.dwValueOffset).vt, VT_BSTR);
    // The length prefix counts bytes, not characters, so "ab" gives 4. The characters start 20
    // bytes after the record's beginning, which puts the b at 22.
    EXPECT_EQ(at<DWORD>(bytes, item.dwValueOffset + 16), 4u);
    EXPECT_EQ(at<char16_t>(bytes, item.dwValueOffset + 22), u'b');
    EXPECT_EQ(data->DUnadvise(connection), S_OK);
}

TEST_F(GroupTest, NewClientHandlesAndTypesShowInTheNextDelivery)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    Advise(items, sink);
    panel.Set("Speed", i2(6));
    const Added added = AddItems(items, {u"PLC1.Motors.Speed"}, TRUE, {1});
    OPCHANDLE handle = added.results[0].hServer;
    OPCHANDLE client = 90;
    VARTYPE type = VT_BSTR;
    HRESULT* errors = nullptr;
    // The handle and the type are both replaced before the item's first delivery, so the callback
    // must show 90 and a string, with no trace of the original handle 1.
    ASSERT_EQ(items->SetClientHandles(1, &handle, &client, &errors), S_OK);
    CoTaskMemFree(errors);
    ASSERT_EQ(items->SetDatatypes(1, &handle, &type, &errors), S_OK);
    CoTaskMemFree(errors);
    ASSERT_TRUE(gate.Step(GroupWait::Update));
    ASSERT_EQ(sink.Received().size(), 1u);
    EXPECT_EQ(sink.Received()[0].clients, std::vector<OPCHANDLE>{90});
    EXPECT_EQ(sink.Received()[0].types, std::vector<VARTYPE>{VT_BSTR}) << "converted at delivery";
}

TEST_F(GroupTest, ValidationMakesNoItem)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    std::u16string ids[] = {u"PLC1.Motors.Torque", u"PLC1.Nothing"};
    OPCITEMDEF defs[2] = {};
    // The definitions only point into the strings in ids, which must therefore outlive the call.
    defs[0].szItemID = ids[0].data();
    defs[1].szItemID = ids[1].data();
    OPCITEMRESULT* results = nullptr;
    HRESULT* errors = nullptr;
    // One of the two names is unknown, so the call returns S_FALSE and the errors have to be read
    // item by item.
    ASSERT_EQ(items->ValidateItems(2, defs, FALSE, &results, &errors), S_FALSE);
    EXPECT_EQ(errors[0], S_OK);
    EXPECT_EQ(errors[1], OPC_E_UNKNOWNITEMID);
    EXPECT_EQ(results[0].vtCanonicalDataType, VT_I2);
    CoTaskMemFree(results);
    CoTaskMemFree(errors);
    // A validated name must not raise the tag's item count or enter the group's poll list. The
    // cast below works because the server runs inside the test process and its group is a
    // COPCGroup.
    EXPECT_EQ(torque->m_nItemCount, 0);
    EXPECT_EQ(static_cast<COPCGroup*>(items)->PollListLength(), 0u);
}
