// The tag properties dialog on a device with the test plug-in: text or
// numeric data, the address sheet it opens, and what Apply makes of the tag.
#include "ServerTestSupport.h"

#include <opcserver/DocumentDialogs.h>
#include <opcserver/resource.h>

#include <testsupport/DialogPictures.h>
#include <win32ui/application.h>
#include <win32ui/testing.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace opcservertest;

// Gives each test a device with a plug-in driver and a tag that points to it. The tests queue a
// script for a dialog before DoModal, which doesn't return until the dialog has ended, and look at
// the captured results afterwards.
class TagDialogTest : public DocTest {
protected:
    void SetUp() override
    {
        win32::ensureGuiApplication();
        win32::clearDialogScripts();
        DocTest::SetUp();
        device = addDevice(doc, "Dev");
        device->m_Params.m_pDriver = std::make_unique<CDeviceDriver>(CString("TestPlcPlugin.dll"));
        tag.m_strName = "T";
        tag.m_pDevice = device;
        tag.m_Reference.m_IsNew = 0;
        tag.m_Reference.m_AddressText = "DW12";
    }
    void TearDown() override
    {
        // A script still pending means that a dialog the test counted on never opened. Clearing
        // comes after the check, so the leftover can't steer a dialog of the next test.
        EXPECT_EQ(win32::pendingDialogScripts(), 0u);
        win32::clearDialogScripts();
    }
    // For a text tag the second format byte is the length in characters, and the variant type has
    // to match the text code in the first.
    void makeText(BYTE length)
    {
        tag.m_vtDataType = VT_BSTR;
        tag.m_Reference.m_Format[0] = CMirakTag::Text;
        tag.m_Reference.m_Format[1] = length;
    }
    // The 0x80 bit sits in the same byte as the type code, so a test that cares about it must
    // compare the whole byte. The parameter decides between integer and float:
    // applyGivesTheTypeTheReferenceCallsFor expects VT_I4 for 0 and VT_R4 for 3.
    void makeDoubleWord(BYTE parameter)
    {
        tag.m_vtDataType = VT_I4;
        tag.m_Reference.m_Format[0] = 0x80 | CMirakTag::DoubleWord;
        tag.m_Reference.m_Format[1] = parameter;
    }

    ODevice* device = nullptr;
    OMirNETDemoTag tag;
};

TEST_F(TagDialogTest, aTextTagOpensWithItsLengthOrOne)
{
    // Lengths from 1 to 60 are shown as they are, so 30 and the upper limit 60 stay. 0 and 61 lie
    // just outside the range and are shown as 1.
    const struct {
        BYTE length;
        std::string shown;
    } cases[] = {{30, "30"}, {0, "1"}, {61, "1"}, {60, "60"}};
    for (const auto& c : cases) {
        makeText(c.length);
        std::string shown;
        bool numeric = true, lengthEnabled = false;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            shown = pilot.text(IDC_TEXT_LENGTH);
            numeric = pilot.isChecked(IDC_NUMERIC_DATA);
            lengthEnabled = pilot.isEnabled(IDC_TEXT_LENGTH);
            pilot.press(IDCANCEL);
        });
        CTagDialog dialog(&tag, &doc);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(shown, c.shown) << int(c.length);
        EXPECT_FALSE(numeric);
        EXPECT_TRUE(lengthEnabled);
    }
}

TEST_F(TagDialogTest, tickingNumericDataOnATextTagMakesAWordAndOpensTheSheet)
{
    makeText(10);
    bool sheetOpened = false;
    std::string picture = (testsupport::dialogPictureFolder() / "MirNETOPC_TagProperties-110.png").string();
    bool pictured = false;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pictured = win32::renderWindowToPng(pilot.dialog(), picture);
        // The sheet's script is queued from inside the running one and before the tick, because
        // ticking opens the sheet at once. Queued after the tick it would come too late to answer
        // it.
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            sheetOpened = true;
            sheet.press(IDCANCEL);
        });
        pilot.check(IDC_NUMERIC_DATA, true);
        pilot.press(IDOK);
    });
    CTagDialog dialog(&tag, &doc);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(pictured);
    EXPECT_TRUE(sheetOpened);
    // The sheet was cancelled, yet the reference has become a word: the tick alone changes the
    // type, and the outer OK keeps it.
    EXPECT_EQ(dialog.m_Reference.TypeCode(), CMirakTag::Word);
    // The dialog works on its own m_Reference. Apply carries the result over, turning the tag's
    // VT_BSTR into VT_I2.
    dialog.Apply(tag);
    EXPECT_EQ(tag.m_vtDataType, VT_I2);
}

TEST_F(TagDialogTest, clearingAndTickingAgainRestoresTheDoubleWordAndItsOrderBits)
{
    makeDoubleWord(0);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isChecked(IDC_NUMERIC_DATA));
        EXPECT_FALSE(pilot.isEnabled(IDC_TEXT_LENGTH));
        pilot.check(IDC_NUMERIC_DATA, false);
        pilot.check(IDC_NUMERIC_DATA, true);
        pilot.press(IDOK);
    });
    CTagDialog dialog(&tag, &doc);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Compares the whole byte and not just TypeCode(), so the test fails if clearing and ticking
    // bring back the double word without its 0x80 bit.
    EXPECT_EQ(dialog.m_Reference.m_Format[0], 0x80 | CMirakTag::DoubleWord);
}

TEST_F(TagDialogTest, applyGivesTheTypeTheReferenceCallsFor)
{
    // The second format byte changes the type only for a double word: 3 gives VT_R4 there, while a
    // word with the same 3 stays VT_I2. A bit is held as VT_I2 too.
    const struct {
        BYTE format0, format1;
        VARTYPE type;
    } cases[] = {
        {CMirakTag::DoubleWord, 3, VT_R4}, {CMirakTag::DoubleWord, 0, VT_I4}, {CMirakTag::Word, 3, VT_I2},
        {CMirakTag::Bit, 0, VT_I2},        {CMirakTag::Text, 20, VT_BSTR},
    };
    for (const auto& c : cases) {
        tag.m_vtDataType = VT_I2;
        CTagDialog dialog(&tag, &doc);
        dialog.m_Reference.m_Format[0] = c.format0;
        dialog.m_Reference.m_Format[1] = c.format1;
        // Differs from the 20 in the text case on purpose: the 7 expected in the tag afterwards
        // shows that Apply takes the length from this field and not from the reference's second
        // byte.
        dialog.m_nTextLength = 7;
        dialog.Apply(tag);
        EXPECT_EQ(tag.m_vtDataType, c.type) << int(c.format0) << "/" << int(c.format1);
        if (c.type == VT_BSTR)
            EXPECT_EQ(tag.m_Reference.m_Format[1], 7);
    }
    // The next new tag of the device starts from the applied reference.
    EXPECT_EQ(device->m_Params.m_pDriver->m_TagTemplate.TypeCode(), CMirakTag::Text);
}

TEST_F(TagDialogTest, aTextValueSwitchedToAWordBecomesZeroAndNumbersConvert)
{
    makeText(10);
    // Releases whatever the value holds before the type and pointer are overwritten. The tag's
    // variant then owns the string from SysAllocString. The text "12" reads as a number, so the
    // expected 0 proves that text is dropped and not parsed.
    VariantClear(&tag.m_Value);
    tag.m_Value.vt = VT_BSTR;
    tag.m_Value.bstrVal = SysAllocString(u"12");
    CTagDialog toWord(&tag, &doc);
    toWord.m_Reference.m_Format[0] = CMirakTag::Word;
    toWord.Apply(tag);
    EXPECT_EQ(tag.m_Value.vt, VT_I2);
    EXPECT_EQ(tag.m_Value.iVal, 0);

    tag.m_Value.iVal = 7;
    // Built after the first Apply, so it starts from the tag as a word. This time the old value is
    // a number and is carried over: 7 as VT_I2 becomes 7.0 as VT_R4.
    CTagDialog toDouble(&tag, &doc);
    toDouble.m_Reference.m_Format[0] = CMirakTag::DoubleWord;
    toDouble.m_Reference.m_Format[1] = 3;
    toDouble.Apply(tag);
    EXPECT_EQ(tag.m_Value.vt, VT_R4);
    EXPECT_FLOAT_EQ(tag.m_Value.fltVal, 7.0f);
}

TEST_F(TagDialogTest, aLengthOutsideOneToSixtyKeepsTheDialogOpen)
{
    makeText(10);
    bool stayedOpen = false;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.setText(IDC_TEXT_LENGTH, "61");
        pilot.press(IDOK);
        // Must be read between the two buttons: after OK, to see that 61 was refused, and before
        // Cancel, which is what finally ends the dialog and lets DoModal return.
        stayedOpen = !pilot.ended();
        pilot.press(IDCANCEL);
    });
    CTagDialog dialog(&tag, &doc);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(stayedOpen);
}

}  // namespace
