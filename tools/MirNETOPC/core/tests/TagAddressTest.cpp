// Converting a tag's controller reference through the device's plug-in, with
// and without the address sheet.
#include <opccore/DeviceDriver.h>
#include <opccore/TagAddressContext.h>

#include <gtest/gtest.h>
#include <win32/memory.h>
#include <win32/messagebox.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Byte offset of the node number within the field record. It is odd, so the WORD is written with
// memcpy and not through a WORD pointer.
constexpr std::size_t kNodeAt = 89;

void setNode(CMirakTag& reference, WORD node)
{
    std::memcpy(reinterpret_cast<BYTE*>(&reference.m_FieldRecord) + kNodeAt, &node, sizeof node);
}

// A node table of the given node numbers, 64 bytes a node.
HGLOBAL nodeTable(const std::vector<WORD>& numbers)
{
    // GHND gives zeroed, movable memory: it must be locked to be written, and all bytes but the
    // numbers stay zero. Number k goes to byte k * 64 + 36, so the second one lies at 100. The
    // caller frees the handle.
    const HGLOBAL list = GlobalAlloc(GHND, numbers.size() * 64);
    auto* bytes = static_cast<BYTE*>(GlobalLock(list));
    for (std::size_t k = 0; k < numbers.size(); ++k)
        std::memcpy(bytes + k * 64 + 36, &numbers[k], sizeof(WORD));
    GlobalUnlock(list);
    return list;
}

// A reference whose field record addresses the text's controller address, as
// the plug-in reads it.
CMirakTag addressed(CDeviceDriver& driver, const char* address)
{
    using DecodeFn = BOOL (*)(char*, void*, uPLCSETUP*, uPLCADR*, BYTE, int, int);
    // Starting from the driver's template gives the record whatever the plug-in preset; only byte
    // 2 and the address are changed here.
    CMirakTag reference = driver.m_TagTemplate;
    reinterpret_cast<BYTE*>(&reference.m_FieldRecord)[2] = 1;
    auto decode = reinterpret_cast<DecodeFn>(GetProcAddress(driver.m_Module, "ExpDecodeLogicalAddressString"));
    char text[256] = {};
    // The buffer is zeroed and one byte shorter is copied, so the text stays terminated even if
    // the address is cut.
    std::strncpy(text, address, sizeof text - 1);
    // If the plug-in does not export the function, the template's address remains.
    if (decode)
        decode(text, nullptr, &driver.m_Setup, &reference.m_FieldRecord.address, 1, 0, 1);
    // With the text emptied, any address text a test sees later was produced by EditTagAddress
    // from the record.
    reference.m_AddressText = "";
    return reference;
}

// Message boxes are collected as "text|caption" and answered with OK, so no test waits for a user.
// The presenter and the address sheet outlive a test, so TearDown resets both.
class TagAddressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& box) {
            shown.push_back(box.text + "|" + box.caption);
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetTagAddressSheet(nullptr);
        win32::setMessageBoxPresenter(previous);
    }

    win32::MessageBoxPresenter previous;
    std::vector<std::string> shown;
};

TEST_F(TagAddressTest, quietModeConvertsFromTheFieldRecordAndClearsIsNew)
{
    CDeviceDriver driver(CString("TestPlcPlugin.dll"));
    ASSERT_NE(driver.m_Module, nullptr);
    // A precondition for the text below: with nodes present it would gain a "Node n::" prefix.
    ASSERT_EQ(driver.m_Setup.common.nodeCount, 0);
    CMirakTag reference = addressed(driver, "DW12");
    ASSERT_EQ(reference.m_IsNew, 1);
    EXPECT_EQ(driver.EditTagAddress(reference, TRUE), 1);
    EXPECT_EQ(reference.m_IsNew, 0);
    EXPECT_EQ(std::string(reference.GetAddressText()), "DW12") << "without nodes the plug-in's text stands as it is";
    EXPECT_TRUE(shown.empty());
}

TEST_F(TagAddressTest, withNodesTheTextNamesTheNodeAndTheSetupKeepsIt)
{
    CDeviceDriver driver(CString("TestPlcPlugin.dll"));
    driver.m_Setup.common.nodeCount = 2;
    driver.m_Setup.common.nodeList = nodeTable({3, 5});
    // Cleared first, so that the bit found afterwards must have been set by the edit.
    driver.m_Setup.common.flags = 0;
    CMirakTag reference = addressed(driver, "DW12");
    setNode(reference, 5);
    ASSERT_EQ(driver.EditTagAddress(reference, TRUE), 1);
    EXPECT_EQ(std::string(reference.GetAddressText()), "Node 5::DW12");
    EXPECT_EQ(driver.m_Setup.common.nodeId, 5);
    EXPECT_NE(driver.m_Setup.common.flags & kPlcSetupNodeIdSet, 0);
    // The test allocated the table, so it frees it and clears handle and count before the driver
    // is destroyed.
    GlobalFree(driver.m_Setup.common.nodeList);
    driver.m_Setup.common.nodeList = 0;
    driver.m_Setup.common.nodeCount = 0;
}

TEST_F(TagAddressTest, theSheetSeesTheServersContextAndCancelChangesNothing)
{
    CDeviceDriver driver(CString("TestPlcPlugin.dll"));
    CMirakTag reference = addressed(driver, "DW12");
    reference.m_Format[0] = CMirakTag::Text;
    reference.m_AddressText = "before";
    // These are static because the sheet callback captures nothing. It copies the context and
    // record during the call, and the checks run on the copies after it has returned.
    static _tagDEFIELD seen;
    static tagFIELDREC seenRecord;
    static INT_PTR answer;
    SetTagAddressSheet([](CDeviceDriver&, CTagAddressContext& context) -> INT_PTR {
        seen = *context.Context();
        seenRecord = *context.Record();
        // Written on both passes: after Cancel the device's node id must be unchanged, after OK it
        // must be 77. The plug-in thus works on a setup that reaches the driver only on
        // acceptance.
        context.Setup()->common.nodeId = 77;  // what a plug-in might write
        return answer;
    });
    answer = IDCANCEL;
    const WORD nodeBefore = driver.m_Setup.common.nodeId;
    EXPECT_EQ(driver.EditTagAddress(reference, FALSE), 0);
    EXPECT_EQ(std::string(reference.GetAddressText()), "before");
    EXPECT_EQ(reference.m_IsNew, 1);
    EXPECT_EQ(driver.m_Setup.common.nodeId, nodeBefore);

    EXPECT_EQ(seen.version, 188);
    EXPECT_EQ(seen.kindFlags, 0x1100000u);
    EXPECT_EQ(seen.newField, 1u);
    EXPECT_EQ(seen.pageNumber, 1);
    EXPECT_EQ(seen.roomDivisor, 1u);
    EXPECT_EQ(seen.roomCount, 1u);
    const auto* record = reinterpret_cast<const BYTE*>(&seenRecord);
    // Bytes 4 and 5 form a word, low byte first.
    EXPECT_EQ(record[4] | record[5] << 8, 2);
    EXPECT_EQ(record[6], 2) << "a text reference";
    EXPECT_EQ(record[95], 0);

    answer = IDOK;
    EXPECT_EQ(driver.EditTagAddress(reference, FALSE), 1);
    EXPECT_EQ(reference.m_IsNew, 0);
    EXPECT_EQ(std::string(reference.GetAddressText()), "DW12");
    EXPECT_EQ(driver.m_Setup.common.nodeId, 77) << "what the plug-in wrote reaches the device";
}

TEST_F(TagAddressTest, withoutAPluginNothingIsEdited)
{
    CDeviceDriver driver(CString("NoSuchPlugin.dll"));
    CMirakTag reference;
    reference.m_AddressText = "kept";
    EXPECT_EQ(driver.EditTagAddress(reference, TRUE), 0);
    EXPECT_EQ(std::string(reference.GetAddressText()), "kept");
    // The driver has no module, and the message appears although the call was made in quiet mode.
    EXPECT_EQ(shown, (std::vector<std::string>{"Can't find a driver....|MirNET OPC"}));

    CDeviceDriver loaded(CString("TestPlcPlugin.dll"));
    CMirakTag shownNothing = loaded.m_TagTemplate;
    // The plug-in is loaded this time; the edit fails because it is not quiet and no sheet has
    // been set.
    EXPECT_EQ(loaded.EditTagAddress(shownNothing, FALSE), 0) << "no sheet to show";
}

}  // namespace
