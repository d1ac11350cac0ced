/*
 * Checks the tree of groups, devices and tags that the server's item names are resolved against.
 * The fixture hangs one device under an unnamed-looking root, a group under the device and tags on
 * both levels, and the tests look tags up by dotted path and read names back. Further tests need
 * no tree: they cover defaults, what copying and assigning a tag carry over, the list of readers
 * and the texts for type and address.
 */
#include <opccore/TagTree.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Returns a bare pointer that the fixture never deletes; it is meant to be handed to a group at
// once.
OMirNETDemoTag* newTag(const char* name)
{
    auto* tag = new OMirNETDemoTag;
    tag->m_strName = name;
    return tag;
}

OTagGroup* newGroup(const char* name)
{
    auto* group = new OTagGroup;
    group->m_strName = name;
    return group;
}

class TagTreeTest : public testing::Test {
protected:
    void SetUp() override
    {
        device = new ODevice;
        device->m_strName = "Panel1";
        root.AddGroup(device);
        line = newGroup("Line1");
        device->AddGroup(line);
        for (const char* name : {"speed", "Alpha", "beta", "Zeta"})
            line->AddTagSorted(newTag(name));
        device->AddTagSorted(newTag("Status"));
        // Runs after the last tag has been added; the checks on m_pDevice depend on it having
        // reached tags on both levels.
        root.SetDevices();
    }
    OTagGroup root;
    ODevice* device = nullptr;
    OTagGroup* line = nullptr;
};

TEST_F(TagTreeTest, tagsStaySortedWithoutRegardToCase)
{
    std::string order;
    for (const auto& tag : line->m_Tags)
        order += std::string(tag->m_strName) + " ";
    // Comparing by character code would put the capitals first: "Alpha Zeta beta speed".
    EXPECT_EQ(order, "Alpha beta speed Zeta ");
}

// Each part of a path matches without regard to case. The last part must be a tag and those before
// it groups, so "Panel1" alone, an empty last part after "Panel1." and a step below the tag Status
// all find nothing.
TEST_F(TagTreeTest, pathsFindTagsThroughGroups)
{
    struct Case {
        const char* path;
        const char* found;  // null: none
    } cases[] = {
        {"Panel1.Line1.Speed", "speed"}, {"panel1.LINE1.zeta", "Zeta"}, {"Panel1.Status", "Status"},
        {"Panel1.Status.x", nullptr},  // a tag is not a group
        {"Panel1.Line2.Speed", nullptr}, {"", nullptr}, {"Panel1.", nullptr}, {"Panel1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        OTag* tag = root.FindTag(c.path);
        if (c.found) {
            ASSERT_NE(tag, nullptr);
            EXPECT_EQ(std::string(tag->m_strName), c.found);
        } else {
            EXPECT_EQ(tag, nullptr);
        }
    }
}

TEST_F(TagTreeTest, namesAndDevices)
{
    EXPECT_EQ(std::string(line->GetFullName()), "Panel1.Line1.");
    EXPECT_EQ(std::string(device->GetFullName()), "Panel1.");
    // The root has the default name "Group", yet it adds nothing to a full name; paths therefore
    // begin with the device.
    EXPECT_EQ(std::string(root.GetFullName()), "");
    EXPECT_EQ(std::string(device->GetPrefix()), "Panel1.");
    EXPECT_EQ(line->GetDevice(), device);
    EXPECT_EQ(root.GetDevice(), nullptr);
    EXPECT_EQ(root.FindTag("Panel1.Line1.beta")->m_pDevice, device);
    EXPECT_EQ(root.FindTag("Panel1.Status")->m_pDevice, device);
}

TEST(TagTree, newObjectsStartWithTheirDefaults)
{
    ODevice device;
    EXPECT_EQ(std::string(device.m_strName), "Device");
    EXPECT_EQ(device.m_Params.m_nNode, 0);
    EXPECT_EQ(device.m_Params.m_nPort, 6917u);
    EXPECT_EQ(device.m_Params.m_nTimeOut, 1000u);
    EXPECT_EQ(std::string(device.m_Params.m_strIPAddress), "192.168.0.0");
    // The pointer must refer to the parameters inside this same object.
    EXPECT_EQ(device.m_pParams, &device.m_Params);
    OMirNETDemoTag tag;
    EXPECT_EQ(tag.m_nQuality, kQualityUncertain);
    EXPECT_EQ(tag.m_bPoll, 1);
    EXPECT_EQ(tag.m_Value.vt, VT_EMPTY);
    // The high half of a FILETIME is nonzero for any present-day time, so this shows that a new
    // tag is already stamped.
    EXPECT_NE(tag.m_TimeStamp.dwHighDateTime, 0u);
    OTagGroup group;
    EXPECT_EQ(std::string(group.m_strName), "Group");
    EXPECT_EQ(group.m_nNextTagNumber, 1);
}

// The two operations differ. The copy constructor also takes quality and controller reference but
// leaves the tag file name empty. Assignment takes name and value, while quality, device and
// reference stay those of the target.
TEST(TagTree, copyAndAssignmentKeepWhatTheyShould)
{
    OMirNETDemoTag a;
    a.m_strName = "A";
    a.m_vtDataType = VT_BSTR;
    a.m_Value.vt = VT_BSTR;
    a.m_Value.bstrVal = SysAllocString(u"text");
    a.m_nQuality = kQualityGood;
    a.m_Reference.m_AddressText = "DW12";
    a.m_strTagFileTag = "Speed";

    OMirNETDemoTag copy(a);
    EXPECT_EQ(std::string(copy.m_strName), "A");
    // Two variants must not share one BSTR, or clearing both would free it twice.
    EXPECT_NE(copy.m_Value.bstrVal, a.m_Value.bstrVal);  // its own text
    EXPECT_EQ(SysStringLen(copy.m_Value.bstrVal), 4u);
    EXPECT_EQ(copy.m_nQuality, kQualityGood);
    EXPECT_EQ(std::string(copy.m_Reference.GetAddressText()), "DW12");
    EXPECT_TRUE(copy.m_strTagFileTag.IsEmpty());

    OMirNETDemoTag assigned;
    ODevice device;
    assigned.m_pDevice = &device;
    assigned = a;
    EXPECT_EQ(std::string(assigned.m_strName), "A");
    // The source is good; uncertain is the value the target was created with.
    EXPECT_EQ(assigned.m_nQuality, kQualityUncertain);
    EXPECT_EQ(assigned.m_pDevice, &device);
    EXPECT_TRUE(assigned.m_Reference.GetAddressText().IsEmpty());
    EXPECT_EQ(SysStringLen(assigned.m_Value.bstrVal), 4u);
}

// A second note of G1 adds no entry, whereas g1 counts as another reader because case matters.
// Entries keep the order in which the names first came.
TEST(TagTree, readersAreNotedOncePerName)
{
    OMirNETDemoTag tag;
    tag.NoteReader("G1");
    tag.NoteReader("G2");
    tag.NoteReader("G1");
    tag.NoteReader("g1");
    ASSERT_EQ(tag.m_ReaderNames.GetSize(), 3);
    const std::string clock = "[0-9][0-9]:[0-5][0-9]:[0-5][0-9]";
    // The expression has to match the whole text, including the blank after the last entry.
    EXPECT_THAT(std::string(tag.GetReaders()),
                testing::MatchesRegex("G1:" + clock + " G2:" + clock + " g1:" + clock + " "));
}

}  // namespace

namespace {

TEST(TagTypeName, NamesTheServerTypesAndNothingElse)
{
    const struct {
        VARTYPE type;
        const char* name;
    } cases[] = {
        {VT_I2, "VT_I2"},         {VT_I4, "VT_I4"},     {VT_R4, "VT_R4"},       {VT_R8, "VT_R8"},
        {VT_CY, "VT_CY"},         {VT_DATE, "VT_DATE"}, {VT_BSTR, "VT_BSTR"},   {9, "VT_DISPATCH"},
        {VT_ERROR, "VT_ERROR"},   {VT_BOOL, "VT_BOOL"}, {13, "VT_UNKNOWN"},     {VT_UI1, "VT_UI1"},
        {VT_ARRAY, "VT_ARRAY"},   {VT_BYREF, "VT_BYREF"}, {VT_UI2, "???"},      {VT_EMPTY, "???"},
        {VT_ARRAY | VT_I2, "???"}, {VT_BYREF | VT_I4, "???"},
    };
    OMirNETDemoTag tag;
    for (const auto& c : cases) {
        tag.m_vtDataType = c.type;
        EXPECT_EQ(std::string(tag.GetTypeName()), c.name) << "type " << c.type;
    }
}

TEST(TagAddressText, IsTheControllerReferenceText)
{
    OMirNETDemoTag tag;
    // The "%s" must come back unchanged, which would fail if the text were used as a format
    // string.
    tag.m_Reference.m_AddressText = "D100%s";
    EXPECT_EQ(std::string(tag.GetAddressText()), "D100%s");
    // A plain OTag has no controller reference, so its text is empty. The cast calls the method on
    // a const object, and the temporary lives until the statement ends.
    EXPECT_EQ(std::string(static_cast<const OTag&>(OTag()).GetAddressText()), "");
}

}  // namespace
