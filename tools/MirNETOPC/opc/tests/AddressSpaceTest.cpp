// Browsing the tag tree and reading item properties through the server
// object, as a client does.

#include "GroupFixture.h"

using namespace opctest;

namespace {

// Makes a single Next call, so at most count names come back, and hr receives that call's own
// result: S_FALSE tells that fewer than count were left. Each string handed out belongs to the
// caller, so it is copied and then freed. The enumerator itself stays with the caller, who still
// has to release it.
std::vector<std::u16string> take(IEnumString* strings, ULONG count, HRESULT* hr = nullptr)
{
    std::vector<OLECHAR*> names(count, nullptr);
    ULONG fetched = 0;
    const HRESULT result = strings->Next(count, names.data(), &fetched);
    if (hr) *hr = result;
    std::vector<std::u16string> out;
    for (ULONG k = 0; k < fetched; ++k) {
        out.push_back(names[k]);
        CoTaskMemFree(names[k]);
    }
    return out;
}

}  // namespace

class AddressSpaceTest : public GroupTest {
protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        // Groups made for property reads run freely.
        opc::SetWaitFunction({});
        // No thread reaches the gate once the wait function is cleared. An AddGroup that still
        // waited for parked threads would time out after 20 seconds for each kind.
        gated = false;
        opcservertest::addDevice(doc, "PLC2");
        browser = As<IOPCBrowseServerAddressSpace>(server, IID_IOPCBrowseServerAddressSpace);
        properties = As<IOPCItemProperties>(server, IID_IOPCItemProperties);
    }

    // The filter, type and access arguments are constant, and the filter matches neither device
    // name; the tests still expect both devices, so these arguments must not narrow the list. With
    // keep, the enumerator goes to the caller already advanced past the names read, and the caller
    // must release it.
    std::vector<std::u16string> Browse(OPCBROWSETYPE type, IEnumString** keep = nullptr)
    {
        IEnumString* strings = nullptr;
        EXPECT_EQ(browser->BrowseOPCItemIDs(type, u"nothing*", VT_R4, OPC_READABLE, &strings), S_OK);
        if (!strings) return {};
        const auto names = take(strings, 10);
        if (keep)
            *keep = strings;
        else
            strings->Release();
        return names;
    }

    std::u16string ItemID(const char16_t* name)
    {
        OLECHAR* id = nullptr;
        if (FAILED(browser->GetItemID(const_cast<OLECHAR*>(name), &id))) return u"<none>";
        std::u16string out = id;
        CoTaskMemFree(id);
        return out;
    }

    // Both references come from As, which also puts them in holds; TearDown releases them, so a
    // test must not.
    IOPCBrowseServerAddressSpace* browser = nullptr;
    IOPCItemProperties* properties = nullptr;
};

TEST_F(AddressSpaceTest, BrowsingWalksTheTreeOneLevelAtATime)
{
    OPCNAMESPACETYPE type{};
    ASSERT_EQ(browser->QueryOrganization(&type), S_OK);
    EXPECT_EQ(type, OPC_NS_HIERARCHIAL);
    EXPECT_EQ(Browse(OPC_FLAT), (std::vector<std::u16string>{u"PLC1", u"PLC2"})) << "the devices only";
    EXPECT_TRUE(Browse(OPC_LEAF).empty());
    EXPECT_EQ(ItemID(u"PLC1"), u"PLC1");
    // The refused move leaves the position at the top, which is why the same move with the exact
    // name works next.
    EXPECT_EQ(browser->ChangeBrowsePosition(OPC_BROWSE_DOWN, u"plc1"), E_INVALIDARG) << "names compare exactly";
    ASSERT_EQ(browser->ChangeBrowsePosition(OPC_BROWSE_DOWN, u"PLC1"), S_OK);
    // The target is given relative to the current position: from PLC1, Motors leads to
    // PLC1.Motors, as the next ID shows.
    ASSERT_EQ(browser->ChangeBrowsePosition(OPC_BROWSE_TO, u"Motors"), S_OK);
    EXPECT_EQ(ItemID(u"Speed"), u"PLC1.Motors.Speed");
    EXPECT_EQ(ItemID(u"speed"), u"<none>");
    EXPECT_EQ(browser->ChangeBrowsePosition(OPC_BROWSE_UP, nullptr), S_OK);
    EXPECT_EQ(ItemID(u"Motors"), u"PLC1.Motors") << "a branch has no trailing dot";
    EXPECT_EQ(browser->ChangeBrowsePosition(OPC_BROWSE_UP, nullptr), S_OK);
    // The position was two levels deep, so two moves up succeed and the third has nowhere to go.
    EXPECT_EQ(browser->ChangeBrowsePosition(OPC_BROWSE_UP, nullptr), E_FAIL);
    EXPECT_EQ(ItemID(u"PLC2"), u"PLC2") << "the position stayed at the top";
    IEnumString* strings = nullptr;
    EXPECT_EQ(browser->BrowseAccessPaths(u"PLC1", &strings), E_NOTIMPL);
}

TEST_F(AddressSpaceTest, LeavesListInTreeOrderAndACloneStartsAgain)
{
    ASSERT_EQ(browser->ChangeBrowsePosition(OPC_BROWSE_DOWN, u"PLC1"), S_OK);
    ASSERT_EQ(browser->ChangeBrowsePosition(OPC_BROWSE_DOWN, u"Motors"), S_OK);
    IEnumString* strings = nullptr;
    ASSERT_EQ(browser->BrowseOPCItemIDs(OPC_LEAF, u"", VT_EMPTY, 0, &strings), S_OK);
    HRESULT hr = S_OK;
    // The fixture adds the tags as Speed, Torque, Load, so this order is not the order of adding.
    // Five are asked for and three exist, hence S_FALSE below.
    EXPECT_EQ(take(strings, 5, &hr), (std::vector<std::u16string>{u"Load", u"Speed", u"Torque"}));
    EXPECT_EQ(hr, S_FALSE);
    IEnumString* clone = nullptr;
    // The source is already exhausted here, so a clone that copied its position would give
    // nothing; this one begins with Load.
    ASSERT_EQ(strings->Clone(&clone), S_OK);
    EXPECT_EQ(take(clone, 1, &hr), std::vector<std::u16string>{u"Load"});
    EXPECT_EQ(hr, S_OK);
    // One name was taken and two remain, so skipping five falls short. After the reset, skipping
    // exactly three still counts as complete.
    EXPECT_EQ(clone->Skip(5), S_FALSE);
    EXPECT_EQ(clone->Reset(), S_OK);
    EXPECT_EQ(clone->Skip(3), S_OK);
    clone->Release();
    strings->Release();
}

TEST_F(AddressSpaceTest, PropertiesOfAnItem)
{
    DWORD count = 0;
    DWORD* ids = nullptr;
    OLECHAR** descriptions = nullptr;
    VARTYPE* types = nullptr;
    EXPECT_EQ(properties->QueryAvailableProperties(const_cast<OLECHAR*>(u"PLC1.Motors.Nothing"), &count, &ids,
                                                   &descriptions, &types),
              OPC_E_UNKNOWNITEMID);
    ASSERT_EQ(properties->QueryAvailableProperties(const_cast<OLECHAR*>(u"PLC1.Motors.Speed"), &count, &ids,
                                                   &descriptions, &types),
              S_OK);
    ASSERT_EQ(count, 6u);
    for (DWORD k = 0; k < count; ++k) {
        EXPECT_EQ(ids[k], k + 1);
        // Every description is an allocation of its own, besides the array that holds them.
        CoTaskMemFree(descriptions[k]);
    }
    // The ids run from 1 to 6, so index 5 is property 6, whose value is read as a VT_R4 further
    // down.
    EXPECT_EQ(types[5], VT_R4);
    CoTaskMemFree(ids);
    CoTaskMemFree(descriptions);
    CoTaskMemFree(types);

    speed->m_Value.vt = VT_I2;
    // Answers come in the order asked, not sorted by id. The unknown 99 gets an empty value and
    // its own error at index 2, while the call as a whole still returns S_OK.
    DWORD wanted[] = {1, 6, 99, 3};
    VARIANT* values = nullptr;
    HRESULT* errors = nullptr;
    ASSERT_EQ(properties->GetItemProperties(const_cast<OLECHAR*>(u"PLC1.Motors.Speed"), 4, wanted, &values, &errors),
              S_OK);
    EXPECT_EQ(values[0].vt, VT_I2);
    // Property 1 has a type code as its value, itself held in a VT_I2, so this line and the one
    // before check different things with the same constant.
    EXPECT_EQ(values[0].iVal, VT_I2);
    EXPECT_EQ(values[1].vt, VT_R4);
    EXPECT_EQ(values[1].fltVal, 10.0f);
    EXPECT_EQ(values[2].vt, VT_EMPTY);
    EXPECT_EQ(errors[2], OPC_E_INVALID_PID);
    EXPECT_EQ(values[3].iVal, OPC_QUALITY_OUT_OF_SERVICE) << "read from an inactive group";
    CoTaskMemFree(values);
    CoTaskMemFree(errors);

    OLECHAR** found = nullptr;
    // Property 2 leads to an item and property 3 does not. The failure shows only in its own error
    // slot, and its string is still allocated and has to be freed.
    DWORD lookups[] = {2, 3};
    ASSERT_EQ(properties->LookupItemIDs(const_cast<OLECHAR*>(u"PLC1.Motors.Speed"), 2, lookups, &found, &errors),
              S_OK);
    EXPECT_EQ(std::u16string(found[0]), u"PLC1.Motors.Speed");
    EXPECT_EQ(errors[0], S_OK);
    EXPECT_EQ(std::u16string(found[1]), u"");
    EXPECT_EQ(errors[1], E_FAIL);
    CoTaskMemFree(found[0]);
    CoTaskMemFree(found[1]);
    CoTaskMemFree(found);
    CoTaskMemFree(errors);

    // The short-lived groups are gone again.
    OPCSERVERSTATUS* status = nullptr;
    ASSERT_EQ(server->GetStatus(&status), S_OK);
    EXPECT_EQ(status->dwGroupCount, 0u);
    CoTaskMemFree(status->szVendorInfo);
    CoTaskMemFree(status);
    // A count of zero is refused even though the item exists and the id array is filled.
    EXPECT_EQ(properties->GetItemProperties(const_cast<OLECHAR*>(u"PLC1.Motors.Speed"), 0, wanted, &values, &errors),
              E_INVALIDARG);
}
