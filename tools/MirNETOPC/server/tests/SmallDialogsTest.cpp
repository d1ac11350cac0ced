// The tag-exists, multiply, group and node conversion dialogs: what each
// hands back, what each refuses, and their pictures.
#include "ServerTestSupport.h"

#include <opcserver/DocumentDialogs.h>
#include <opcserver/resource.h>

#include <testsupport/DialogPictures.h>
#include <win32/memory.h>
#include <win32ui/application.h>
#include <win32ui/testing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace opcservertest;

// Opens four small dialogs under script control and checks their texts, their results and the
// input they refuse. A script is queued before each DoModal, acts as the user while the dialog is
// open and must end it, or DoModal would not return. What the script sees goes into locals that
// the test compares afterwards. Message boxes raised by validation are collected by the fixture's
// sink, and some scripts also save a picture of the dialog.
std::string picture(const char* name) { return (testsupport::dialogPictureFolder() / name).string(); }

// Needs no document, only the GUI application and an empty script queue. The check in TearDown
// fails a test whose queued script was never used.
class SmallDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32::ensureGuiApplication();
        win32::clearDialogScripts();
    }
    void TearDown() override
    {
        EXPECT_EQ(win32::pendingDialogScripts(), 0u);
        win32::clearDialogScripts();
    }
    win32::MessageBoxSink messages;
};

TEST_F(SmallDialogsTest, tagExistsNamesBothTagsAndAnswersWithTheButton)
{
    OMirNETDemoTag existing, pasted;
    // The two names differ only in case, which counts as the same tag here. The dialog's message
    // uses the pasted tag's spelling, "temp".
    existing.m_strName = "TEMP";
    existing.m_vtDataType = VT_I4;
    existing.m_Reference.m_AddressText = "DW1";
    pasted.m_strName = "temp";
    pasted.m_vtDataType = VT_BSTR;
    pasted.m_Reference.m_AddressText = "DW9";

    std::vector<std::string> texts;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // The texts are read before the name is edited, so the last one is the name the dialog
        // proposes.
        texts = {pilot.caption(), pilot.text(IDC_EXISTS_TEXT), pilot.text(IDC_CURRENT_TAG_TEXT),
                 pilot.text(IDC_NEW_TAG_TEXT), pilot.text(IDC_NAME)};
        win32::renderWindowToPng(pilot.dialog(), picture("MirNETOPC_TagExists-211.png"));
        pilot.setText(IDC_NAME, "temp2");
        pilot.press(IDC_RENAME);
    });
    CCopyTagDialog rename(&pasted, &existing);
    // DoModal returns a code for the button pressed: 1111 after Rename and 1112 after Overwrite
    // below. Only Rename takes over the edited name.
    EXPECT_EQ(rename.DoModal(), 1111);
    EXPECT_EQ(std::string(rename.m_strNewName), "temp2");
    EXPECT_EQ(texts, (std::vector<std::string>{"Copying Tag", "temp already exists.", "Current tag is a VT_I4 at DW1",
                                               "  New  tag  is a VT_BSTR at DW9", "temp"}));

    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.setText(IDC_NAME, "ignored");
        pilot.press(IDC_OVERWRITE);
    });
    CCopyTagDialog overwrite(&pasted, &existing);
    EXPECT_EQ(overwrite.DoModal(), 1112);
    EXPECT_EQ(std::string(overwrite.m_strNewName), "temp") << "Overwrite reads no name";

    // Skip and Cancel come back as their own control ids, so the caller can tell them apart.
    for (int button : {IDC_SKIP, IDCANCEL}) {
        win32::scriptNextDialog([button](win32::DialogPilot& pilot) { pilot.press(button); });
        CCopyTagDialog dialog(&pasted, &existing);
        EXPECT_EQ(dialog.DoModal(), button);
    }
}

// The places spin opens at 3 whatever the opener left in the edit, and its
// arrows stay within 1-6; OK refuses what validation refuses with the
// framework's message and leaves the dialog open.
TEST_F(SmallDialogsTest, multiplySpinsThePlacesAndRefusesPlacesAndCountsOutOfRange)
{
    // From the opening value 3, five clicks up would reach 8 but stop at 6, and four down would
    // reach -1 but stop at 1. A typed 7 or 0 stays in the edit and is refused only on OK. For the
    // tag count, 1 to 99999 is the accepted range, tested with 0, 99999 and 100000.
    const struct {
        const char* places;  // typed, or empty to keep what the spin made
        int spins;           // arrow clicks before, up when positive
        const char* count;
        const char* shown;   // in the places edit after the spins
        const char* refusal;
    } cases[] = {
        {"", 0, "100", "3", ""},
        {"", 5, "100", "6", ""},
        {"", -4, "100", "1", ""},
        {"7", 0, "100", "7", "Please enter an integer between 1 and 6."},
        {"0", 0, "100", "0", "Please enter an integer between 1 and 6."},
        {"", 0, "0", "3", "Please enter an integer between 1 and 99999."},
        {"1", 0, "99999", "1", ""},
        {"", 0, "100000", "3", "Please enter an integer between 1 and 99999."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.places) + " places, " + std::to_string(c.spins) + " spins, " + c.count + " tags");
        // The sink lives for the whole test, so a refusal from an earlier case would otherwise be
        // counted in this one.
        messages.clear();
        bool ended = false;
        std::string opened, shown;
        int low = 0, high = 0;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            opened = pilot.text(IDC_PLACES);
            ::SendMessage(pilot.control(IDC_PLACES_SPIN), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                          reinterpret_cast<LPARAM>(&high));
            // True for the first case alone, so the picture is taken once and shows the untouched
            // dialog.
            if (c.spins == 0 && !*c.places && !*c.refusal)
                win32::renderWindowToPng(pilot.dialog(), picture("MirNETOPC_Multiply-216.png"));
            if (*c.places)
                pilot.setText(IDC_PLACES, c.places);
            for (int k = 0; k < std::abs(c.spins); ++k)
                pilot.spin(IDC_PLACES_SPIN, c.spins > 0);
            shown = pilot.text(IDC_PLACES);
            pilot.setText(IDC_TAG_COUNT, c.count);
            pilot.press(IDOK);
            // Read straight after OK. A refused dialog is still open and has to be cancelled,
            // which is why such a case expects IDCANCEL as its result.
            ended = pilot.ended();
            if (!ended)
                pilot.press(IDCANCEL);
        });
        CMultiplyDialog dialog;
        dialog.m_strBaseName = "T";
        dialog.m_nFirstNumber = 1;
        // Set to 5, not 3, so that the opening text "3" can only come from the dialog itself.
        dialog.m_nPlaces = 5;
        dialog.m_nFirstOffset = 1;
        dialog.m_nCount = 100;
        const bool accepted = !*c.refusal;
        const INT_PTR result = dialog.DoModal();
        EXPECT_EQ(opened, "3");
        EXPECT_EQ(low, 1);
        EXPECT_EQ(high, 6);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(ended, accepted);
        EXPECT_EQ(result, accepted ? IDOK : IDCANCEL);
        if (accepted) {
            EXPECT_EQ(dialog.m_nPlaces, std::stoi(c.shown));
            EXPECT_TRUE(messages.shown().empty());
        } else {
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_EQ(messages.shown()[0].text, c.refusal);
        }
    }
}

TEST_F(SmallDialogsTest, theGroupDialogEditsTheName)
{
    OTagGroup group;
    group.m_strName = "Old";
    std::string shown;
    // The old name is captured before the new one is typed. OK then changes the dialog's own copy
    // and leaves the group as it was.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        shown = pilot.text(IDC_NAME);
        win32::renderWindowToPng(pilot.dialog(), picture("MirNETOPC_Group-109.png"));
        pilot.setText(IDC_NAME, "New");
        pilot.press(IDOK);
    });
    CGroupDialog dialog(&group);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, "Old");
    EXPECT_EQ(std::string(dialog.m_strName), "New");
    EXPECT_EQ(std::string(group.m_strName), "Old") << "the command applies the name";
}

TEST_F(SmallDialogsTest, nodeConversionListsTheDriversNodesAndRefusesLetters)
{
    CDeviceDriver driver(CString("TestPlcPlugin.dll"));
    const std::vector<WORD> numbers{1, 12, 5};
    // Lays out the node list as the dialog reads it: records of 64 bytes with the node number as a
    // WORD at offset 36. The second number, 12, thus lands at byte 64 + 36 = 100. GHND zeroes the
    // rest and gives a movable block, which must be locked to get a pointer.
    const HGLOBAL list = GlobalAlloc(GHND, numbers.size() * 64);
    auto* bytes = static_cast<BYTE*>(GlobalLock(list));
    for (std::size_t k = 0; k < numbers.size(); ++k)
        std::memcpy(bytes + k * 64 + 36, &numbers[k], sizeof(WORD));
    GlobalUnlock(list);
    // The count has to match the records written above, as the handle alone does not tell how many
    // there are.
    driver.m_Setup.common.nodeCount = 3;
    driver.m_Setup.common.nodeList = list;

    std::vector<std::string> items;
    bool refused = false;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // Numbers are shown with at least two digits and in the driver's order, so 1, 12, 5 gives
        // 01, 12, 05 unsorted.
        items = pilot.items(IDC_TO_NODE);
        win32::renderWindowToPng(pilot.dialog(), picture("MirNETOPC_ConvertNode-221.png"));
        pilot.setText(IDC_FROM_NODE, "x3");
        pilot.press(IDOK);
        // The same script goes on after the refusal, which proves that the dialog stayed open and
        // accepts corrected input.
        refused = !pilot.ended();
        pilot.setText(IDC_FROM_NODE, "3");
        pilot.chooseText(IDC_TO_NODE, "12");
        pilot.press(IDOK);
    });
    CConvertNodeDialog dialog(&driver);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(items, (std::vector<std::string>{"01", "12", "05"}));
    EXPECT_TRUE(refused);
    EXPECT_EQ(messages.shown().size(), 1u) << "the validation message";
    EXPECT_EQ(dialog.m_nFromNode, 3u);
    EXPECT_EQ(dialog.m_nToNode, 12);

    // The list handle stays set and only the count drops to zero. With nothing to choose, OK is
    // still accepted and the target node is -1.
    driver.m_Setup.common.nodeCount = 0;
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); });
    CConvertNodeDialog empty(&driver);
    ASSERT_EQ(empty.DoModal(), IDOK);
    EXPECT_EQ(empty.m_nToNode, -1);
    // Freed only after the second dialog, since both were given the driver that refers to it. The
    // handle is then cleared because the driver outlives the block until the end of the test.
    GlobalFree(list);
    driver.m_Setup.common.nodeList = 0;
}

}  // namespace
