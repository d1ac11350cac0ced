// Group state and item management driven through the OPC interfaces.

#include "GroupFixture.h"

using namespace opctest;

namespace {

// The group must offer IOPCGroupStateMgt, because the queried pointer is used at once. The query's
// own reference is released here, so the caller's count on the group is unchanged.
std::u16string nameOf(IUnknown* group)
{
    IOPCGroupStateMgt* state = nullptr;
    group->QueryInterface(IID_IOPCGroupStateMgt, reinterpret_cast<void**>(&state));
    OLECHAR* name = nullptr;
    // GetState accepts null for the places the caller does not want; only the name is asked for.
    // The text is allocated for the caller, so it is copied before CoTaskMemFree gives it back.
    state->GetState(nullptr, nullptr, &name, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::u16string out = name ? name : u"";
    CoTaskMemFree(name);
    state->Release();
    return out;
}

}  // namespace

TEST_F(GroupTest, AddItemsFillsKnownItemsAndZeroesUnknownOnes)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    // One refused path out of three turns the whole call into S_FALSE, while the two good items
    // are still added. The third path differs from the tag's name only in case.
    const Added added = AddItems(items, {u"PLC1.Motors.Speed", u"PLC1.Motors.Missing", u"plc1.MOTORS.load"});
    EXPECT_EQ(added.hr, S_FALSE);
    ASSERT_EQ(added.errors.size(), 3u);
    EXPECT_EQ(added.errors[0], S_OK);
    EXPECT_EQ(added.errors[1], OPC_E_UNKNOWNITEMID);
    EXPECT_EQ(added.errors[2], S_OK) << "item paths ignore case";
    // The refused item's whole record is compared byte by byte, so neither a handle nor a blob
    // pointer may be left in it.
    const OPCITEMRESULT zero{};
    EXPECT_EQ(std::memcmp(&added.results[1], &zero, sizeof zero), 0);
    // A requested type of VT_EMPTY reports the tag's own type.
    EXPECT_EQ(added.results[0].vtCanonicalDataType, VT_I2);
    EXPECT_EQ(added.results[2].vtCanonicalDataType, VT_R4);
    EXPECT_EQ(added.results[0].dwAccessRights, OPC_READABLE | OPC_WRITEABLE);
    EXPECT_NE(added.results[0].hServer, 0u);
    EXPECT_NE(added.results[0].hServer, added.results[2].hServer);
    EXPECT_EQ(speed->m_nItemCount, 1);
}

TEST_F(GroupTest, EveryItemOfATagIsPolledAndRemovingOneLeavesTheOther)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    const Added added = AddItems(items, {u"PLC1.Motors.Speed", u"PLC1.Motors.Speed"});
    ASSERT_EQ(added.hr, S_OK);
    // This downcast holds only because the fixture's server lives in this process and hands out
    // the group object itself; through the socket the pointer would be a proxy.
    auto* group = static_cast<COPCGroup*>(items);
    // Two items on one tag make two poll entries, but the device is monitored once. After one
    // removal the counts are 1 entry and 1 item on the tag.
    EXPECT_EQ(group->PollListLength(), 2u);
    EXPECT_EQ(plc->m_nMonitorCount, 1) << "one poll list per device";
    OPCHANDLE first = added.results[0].hServer;
    HRESULT* errors = nullptr;
    ASSERT_EQ(items->RemoveItems(1, &first, &errors), S_OK);
    CoTaskMemFree(errors);
    EXPECT_EQ(group->PollListLength(), 1u);
    EXPECT_EQ(speed->m_nItemCount, 1);
}

TEST_F(GroupTest, RemoveItemsStopsAtANullHandleAndRefusesUnknownOnes)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    const Added added = AddItems(items, {u"PLC1.Motors.Speed", u"PLC1.Motors.Torque"});
    // The zero sits between two good handles to show how far the call gets: Speed's item is
    // removed, Torque's is never reached. No error array is handed out on this path, so there is
    // nothing to free.
    OPCHANDLE handles[] = {added.results[0].hServer, 0, added.results[1].hServer};
    HRESULT* errors = nullptr;
    EXPECT_EQ(items->RemoveItems(3, handles, &errors), E_FAIL);
    EXPECT_EQ(errors, nullptr);
    EXPECT_EQ(speed->m_nItemCount, 0) << "the item before the null handle is gone";
    EXPECT_EQ(torque->m_nItemCount, 1);
    BOOL active = FALSE;
    // The group itself still answers and is still active after the failed removal.
    As<IOPCGroupStateMgt>(items, IID_IOPCGroupStateMgt)
        ->GetState(nullptr, &active, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(active);

    // The removed item's handle (and any made-up one) names no item any more.
    OPCHANDLE stale[] = {added.results[0].hServer, 0x7777};
    // Unlike a null handle in RemoveItems, a handle that names no item does not stop the call; it
    // gets its own error and the call returns S_FALSE.
    ASSERT_EQ(items->SetActiveState(2, stale, TRUE, &errors), S_FALSE);
    EXPECT_EQ(errors[0], OPC_E_INVALIDHANDLE);
    EXPECT_EQ(errors[1], OPC_E_INVALIDHANDLE);
    CoTaskMemFree(errors);
}

TEST_F(GroupTest, BadArgumentsGiveTheirCodes)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    OPCITEMRESULT* results = nullptr;
    HRESULT* errors = nullptr;
    OPCHANDLE handle = 1;
    VARTYPE type = VT_I4;
    // Each of the four calls below lacks exactly one pointer, so E_INVALIDARG can only be due to
    // that one.
    EXPECT_EQ(items->AddItems(1, nullptr, &results, &errors), E_INVALIDARG);
    EXPECT_EQ(items->RemoveItems(1, nullptr, &errors), E_INVALIDARG);
    EXPECT_EQ(items->SetClientHandles(1, &handle, nullptr, &errors), E_INVALIDARG);
    EXPECT_EQ(items->SetDatatypes(1, &handle, &type, nullptr), E_INVALIDARG);
    // Here results merely lends its address as the output place. It must be null after the
    // refusal, or a caller might release a pointer it never got.
    EXPECT_EQ(items->CreateEnumerator(IID_IOPCServer, reinterpret_cast<IUnknown**>(&results)), E_NOINTERFACE);
    EXPECT_EQ(results, nullptr);
}

TEST_F(GroupTest, NamesAreUniqueWithinTheServerObject)
{
    auto* first = AddGroup<IOPCGroupStateMgt>(u"One", TRUE, 1000, IID_IOPCGroupStateMgt);
    AddGroup<IOPCGroupStateMgt>(u"Two", TRUE, 1000, IID_IOPCGroupStateMgt);
    // A group may take the name it already has: the duplicate check does not count the group
    // itself, only the others of the server object.
    EXPECT_EQ(first->SetName(u"One"), S_OK);
    EXPECT_EQ(first->SetName(u"Two"), OPC_E_DUPLICATENAME);
    EXPECT_EQ(first->SetName(nullptr), E_FAIL);
    EXPECT_EQ(first->SetName(u"Three"), S_OK);
    EXPECT_EQ(nameOf(first), u"Three");
}

TEST_F(GroupTest, CloneIsInactiveWithTheSameRateAndNoItems)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G", TRUE, 250);
    // The one item gives the clone something it could wrongly copy; Speed's count would then be 2
    // at the end.
    AddItems(items, {u"PLC1.Motors.Speed"});
    auto* state = As<IOPCGroupStateMgt>(items, IID_IOPCGroupStateMgt);
    IUnknown* clone = nullptr;
    ASSERT_EQ(state->CloneGroup(u"Copy", IID_IOPCGroupStateMgt, &clone), S_OK);
    // The clone's reference passes to holds, so the test does not release it itself.
    holds.push_back(clone);
    DWORD rate = 0;
    BOOL active = TRUE;
    OPCHANDLE client = 0;
    // CloneGroup was asked for IOPCGroupStateMgt, so the IUnknown pointer already holds that
    // interface's address. Going through void keeps the address as it is.
    static_cast<IOPCGroupStateMgt*>(static_cast<void*>(clone))
        ->GetState(&rate, &active, nullptr, nullptr, nullptr, nullptr, &client, nullptr);
    EXPECT_EQ(rate, 250u);
    EXPECT_FALSE(active);
    // The client handle is carried over from the original group, unlike the active flag.
    EXPECT_EQ(client, 77u);
    EXPECT_EQ(nameOf(clone), u"Copy");
    EXPECT_EQ(speed->m_nItemCount, 1) << "the clone took no items";
}

TEST_F(GroupTest, ActivatingAGroupWithNothingPendingGivesSFalse)
{
    auto* state = AddGroup<IOPCGroupStateMgt>(u"G", FALSE, 1000, IID_IOPCGroupStateMgt);
    BOOL active = TRUE;
    // The first call takes the group from inactive to active and finds no item to report, hence
    // S_FALSE. The second changes nothing and so gives plain S_OK.
    EXPECT_EQ(state->SetState(nullptr, nullptr, &active, nullptr, nullptr, nullptr, nullptr), S_FALSE);
    EXPECT_EQ(state->SetState(nullptr, nullptr, &active, nullptr, nullptr, nullptr, nullptr), S_OK)
        << "already active";
}

TEST_F(GroupTest, TheAttributesEnumeratorReportsTheTagsOwnNames)
{
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    const Added added = AddItems(items, {u"PLC1.Motors.Speed", u"PLC1.Motors.Load"}, FALSE, {10, 20}, VT_R8);
    IEnumOPCItemAttributes* attributes = nullptr;
    ASSERT_EQ(items->CreateEnumerator(IID_IEnumOPCItemAttributes, reinterpret_cast<IUnknown**>(&attributes)), S_OK);
    holds.push_back(attributes);
    OPCITEMATTRIBUTES* records = nullptr;
    ULONG fetched = 0;
    // Asking for five of two items returns S_FALSE with fetched at 2. Only that many records may
    // be read or freed.
    ASSERT_EQ(attributes->Next(5, &records, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    // The records carry the tag's last name part, not the path PLC1.Motors.Speed that the item was
    // added with.
    EXPECT_EQ(std::u16string(records[0].szItemID), u"Speed");
    EXPECT_EQ(std::u16string(records[1].szItemID), u"Load");
    EXPECT_EQ(records[1].hClient, 20u);
    EXPECT_EQ(records[1].hServer, added.results[1].hServer);
    EXPECT_EQ(records[1].vtRequestedDataType, VT_R8);
    EXPECT_FALSE(records[0].bActive);
    // Each record owns its two texts, so they are freed before the array that points to them.
    for (ULONG k = 0; k < fetched; ++k) {
        CoTaskMemFree(records[k].szItemID);
        CoTaskMemFree(records[k].szAccessPath);
    }
    CoTaskMemFree(records);
    // Next has already taken both items, so there is nothing left to skip. After Reset, skipping
    // exactly two is still a full success.
    EXPECT_EQ(attributes->Skip(1), S_FALSE) << "at the end";
    EXPECT_EQ(attributes->Reset(), S_OK);
    EXPECT_EQ(attributes->Skip(2), S_OK);
    // A count far beyond the items takes no memory for records that cannot be filled.
    EXPECT_EQ(attributes->Reset(), S_OK);
    ASSERT_EQ(attributes->Next(0xFFFFFFFF, &records, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2u);
    for (ULONG k = 0; k < fetched; ++k) {
        CoTaskMemFree(records[k].szItemID);
        CoTaskMemFree(records[k].szAccessPath);
    }
    CoTaskMemFree(records);
}

TEST_F(GroupTest, GroupsLetGoOfTheTreeBeforeTheDocumentGoes)
{
    // A document made later is the one the server objects serve.
    auto* other = new CDoc;
    auto* device = new ODevice;
    device->m_strName = "PLC9";
    other->m_Root.AddGroup(device);
    // With the device name above, this makes the path PLC9.G.T, which exists only in the later
    // document.
    opcservertest::addTag(*opcservertest::addGroup(*device, "G"), "T");
    auto* items = AddGroup<IOPCItemMgt>(u"G");
    ASSERT_EQ(AddItems(items, {u"PLC9.G.T"}).hr, S_OK);
    // Its client still holds the group when the document goes; the group
    // must not touch the tag when it finally goes too.
    delete other;
    // PLC1.Motors.Speed belongs to the fixture's document, yet it is unknown here: the group does
    // not fall back to an earlier document once its own is gone.
    EXPECT_EQ(AddItems(items, {u"PLC1.Motors.Speed"}).errors[0], OPC_E_UNKNOWNITEMID);
    // The item on PLC9.G.T has left the poll list too, so no poll can reach the deleted tag.
    EXPECT_EQ(static_cast<COPCGroup*>(items)->PollListLength(), 0u);
}
