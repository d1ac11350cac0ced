/*
 * Checks how a project object turns the raw bytes of a project record into the texts and numbers
 * shown to the user. The tests write fields into a zeroed record by offset, attach it with
 * setProjectHandle and compare what the getters answer. Model names and sizes come from a second
 * source, the panel model file that KnownModels loads into the project object. A panel setup
 * folder linked into the record takes precedence over the record's own display type, and one in a
 * block that is too short reads as empty. The two formatting functions tested first need no
 * project object.
 */
#include <gtest/gtest.h>

#include "ProjectFixture.h"

namespace {

using namespace projectrecord;

// The low four bits choose the baud rate, bit 4 means 8 data bits, bits 5 and 6 the parity and bit
// 7 a second stop bit. 0x56 is rate 6, 8 data bits and parity 2, which is even. In 0x6F both rate
// 15 and parity 3 have no name, but the remaining parts are still spelled out.
TEST(SerialSettingsTest, NamesEveryPart) {
    const struct {
        BYTE settings;
        const char* expected;
    } cases[] = {
        {0x56, "9600 baud, 8 data bits, parity even, 1 stop bit"},
        {0xD6, "9600 baud, 8 data bits, parity even, 2 stop bits"},
        {0x00, "150 baud, 7 data bits, parity none, 1 stop bit"},
        {0x28, "38400 baud, 7 data bits, parity odd, 1 stop bit"},
        {0x09, "57600 baud, 7 data bits, parity none, 1 stop bit"},
        {0x6F, "Unknown, 7 data bits, Unknown, 1 stop bit"},
    };
    for (const auto& c : cases) EXPECT_STREQ(CProject::SerialSettingsText(c.settings), c.expected) << int(c.settings);
}

// With the top bit set the rest counts seconds, so 0x85 is 5 s. Otherwise the value counts tens of
// milliseconds: 99 is 990 ms, and from 100 on the text changes to seconds, with two decimals
// unless they are zero (110 is 1.10, 100 is 1).
TEST(UpdateCycleTest, SecondsAndTensOfMilliseconds) {
    const struct {
        BYTE value;
        const char* expected;
    } cases[] = {{0x85, "5 [s]"},    {50, "500 [ms]"},   {99, "990 [ms]"},
                 {100, "1 [s]"},     {127, "1.27 [s]"},  {110, "1.10 [s]"}};
    for (const auto& c : cases) EXPECT_STREQ(CProject::ConvertUpdateCycleTime(c.value), c.expected) << int(c.value);
}

// No getter may depend on an attached record: texts fall back to a fixed or empty string, flags to
// false and counts to 0.
TEST(ProjectInfoTest, AnswersWithoutAProject) {
    CProject project;
    EXPECT_STREQ(project.GPIPrinterType(), "N.A.");
    EXPECT_STREQ(project.GPICommunicationPort(), "");
    EXPECT_STREQ(project.PSGetUploadPassword(), "");
    EXPECT_FALSE(project.PanSetupDoubleProtocol());
    EXPECT_FALSE(project.PanSetupPixelPosGraphics());
    EXPECT_EQ(project.PanSetupGetNumColors(), 0);
    EXPECT_EQ(project.PanSetup256ColorObjects(), 0);
}

TEST(ProjectInfoTest, ReadsSettingsOfTheImage) {
    rptest::BareProject image;
    image.setByte(kPanelSerial, 0x56);
    image.setByte(kPrinterOptions, 0xC1);
    image.setByte(kPageWidth, 80);
    image.setByte(kPageHeight, 66);
    image.setByte(kDateTimeFormat, 0x10);
    image.setByte(kOptionByte7, 7);
    image.setByte(kMemoryCode, 16);
    image.setByte(kColourCount, 2);
    image.setWord(kCommErrorPage, 7);
    image.setByte(kTimeoutDataEntry, 0x85);
    image.setWord(kScreenSaverSeconds, 30);
    image.setByte(kExtendedOptions, 0x10);
    // Only the characters are copied, without a terminator. The record starts zeroed, so bytes
    // that no field sets are 0.
    std::memcpy(projectrecord::bytesOf(*image.get()) + kUploadPassword, "SECRET12", 8);
    std::memcpy(projectrecord::bytesOf(*image.get()) + kPanelFontName, "MIRFONT", 7);
    const BYTE ip[] = {192, 168, 1, 20};
    std::memcpy(projectrecord::bytesOf(*image.get()) + kIpAddress, ip, 4);
    image.setWord(kNetworkPort, 6918);

    CProject project;
    // Declared after the project because it reloads that object's model list. It is also destroyed
    // first, which restores the static path of the model file for later tests.
    rptest::KnownModels models(project);
    project.setProjectHandle(image.get());

    EXPECT_STREQ(project.GPICommunicationPort(), "9600 baud, 8 data bits, parity even, 1 stop bit");
    EXPECT_STREQ(project.GPIPageSize(), "80 x 66");
    EXPECT_STREQ(project.GPIAutoLF(), "LF-CR sequence");
    EXPECT_STREQ(project.GPIUseFF(), "Use FF character");
    EXPECT_STREQ(project.GPIPrinterProtocol(), "XON/XOFF");
    EXPECT_STREQ(project.GPIDateFormat(), "MM/DD/YY");
    // This text and the one of PSGetTimeFormat below differ in one capital letter, so the two
    // getters cannot share an expected value.
    EXPECT_STREQ(project.GPITimeFormat(), "12 hour");
    EXPECT_STREQ(project.PSGetDateFormat(), "MM/DD/YY");
    EXPECT_STREQ(project.PSGetTimeFormat(), "12 Hour");
    EXPECT_EQ(project.GPIDisplayType(), 7);
    EXPECT_STREQ(project.GPIDisplayModel(), "Mono 40");
    EXPECT_STREQ(project.GPIPLCModel(), "Unknown") << "no plug-in of the protocol is installed";
    EXPECT_STREQ(project.GPIMemorySize(), "512 kB");
    EXPECT_STREQ(project.GPIMemoryType(), "FLASH");
    EXPECT_STREQ(project.GPITouchScreen(), "No");
    EXPECT_FALSE(project.PanSetupGraphics());
    EXPECT_EQ(project.PanSetupGetNumColors(), 2);
    EXPECT_STREQ(project.PSPageOnCommError(), "Page 7");
    EXPECT_STREQ(project.PSTimeoutDataEntry(), "5 [s]");
    // The field behind this text was left at zero, which reads as switched off and not as "0 [s]".
    EXPECT_STREQ(project.PSTimeoutPanelCommandMenu(), "Disabled");
    EXPECT_STREQ(project.PSBackLightScreenSaver(), "30 [s]");
    EXPECT_STREQ(project.PSGetBuzzer(), "Enabled");
    EXPECT_STREQ(project.PSGetBaterryLED(), "Disabled");
    EXPECT_STREQ(project.PSGetUploadPassword(), "SECRET12");
    EXPECT_STREQ(project.PSGetFontName(), "MIRFONT");
    EXPECT_STREQ(project.TCPIPAddress(), "192.168.1.20");
    EXPECT_EQ(project.TCPIPMirNETPort(), 6918);
    // -1 asks for the project's own model, here number 7 with CharHeight=8.
    EXPECT_EQ(project.GetCharHeight(-1), 8);
    const RPSize size = project.GetDisplaySize();
    // The model file says 16 rows, yet the height is 32; only the width of 40 follows the model's
    // Columns.
    EXPECT_EQ(size.first, 32);  // no touch cells
    EXPECT_EQ(size.second, 40);

    // The record is changed while attached, and the next calls must show it, so these getters may
    // not keep earlier answers.
    image.setByte(kExtendedMemoryCode, 3);
    EXPECT_STREQ(project.GPIMemorySize(), "8 MB");
    EXPECT_STREQ(project.GPIMemoryType(), "SSFDC");
    image.setByte(kDateTimeFormat, 0x02);
    EXPECT_STREQ(project.GPIDateFormat(), "DD-MM-YY");
    EXPECT_STREQ(project.GPITimeFormat(), "Unknown");
    // This byte decides both the model and how the memory codes are read. Number 9 is not in the
    // model file, and the memory size becomes unknown although its codes have not changed.
    image.setByte(kOptionByte7, 9);
    EXPECT_STREQ(project.GPIMemorySize(), "Unknown");
    EXPECT_STREQ(project.GPIDisplayModel(), "Unknown");
}

TEST(ProjectInfoTest, PanelSetupFolderOverridesTheRecord) {
    rptest::BareProject image;
    const VADDR folder = image.block(131);  // the panel model block
    BYTE* bytes = image.bytes(folder);
    bytes[kPanelFolderVersionMajor] = 3;
    bytes[kPanelFolderVersionMinor] = 40;
    std::memcpy(bytes + kPanelFolderModelName, "Panel X", 7);
    projectrecord::writeField<WORD>(bytes, kPanelFolderModelCode, 8);
    projectrecord::writeField<WORD>(bytes, kPanelFolderOptions, 0x2088);
    bytes[kPanelFolderColours] = 16;
    // The record links the folder by its 32-bit heap address, not by a host pointer.
    image.setDword(kPanelInfo, folder);
    image.setByte(kTransferOptions, 0x40);

    CProject project;
    rptest::KnownModels models(project);
    project.setProjectHandle(image.get());
    EXPECT_TRUE(project.isPanelSetupFolderAvailable());
    // The record's own type byte is still 0, so the 8 can only come from the folder. The model
    // name is the folder's text, while the type name is looked up in the model file.
    EXPECT_EQ(project.GPIDisplayType(), 8);
    EXPECT_STREQ(project.GPIDisplayModel(), "Panel X");
    EXPECT_STREQ(project.GPIDisplayTypeName(), "Color 40");
    EXPECT_TRUE(project.IsColored(-1));
    EXPECT_TRUE(project.PanSetupGraphics());
    EXPECT_TRUE(project.PanSetupTouchScreen());
    EXPECT_TRUE(project.PanSetupTouchCells());
    EXPECT_TRUE(project.PanSetupDoubleProtocol());
    EXPECT_FALSE(project.PanSetupPixelPosGraphics());
    EXPECT_EQ(project.PanSetupGetNumColors(), 16);
    EXPECT_STREQ(project.PanSetupSoftwareVersion(), "3.40");
    EXPECT_EQ(project.PanSetup256ColorObjects(), 0);
    // Bit 0 alone decides: 0x01 and 0x03 answer 1, and 0x02 below answers 0.
    for (BYTE flags : {0x01, 0x03}) {
        bytes[kPanelFolderObjectColours] = flags;
        EXPECT_EQ(project.PanSetup256ColorObjects(), 1) << int(flags);
    }
    bytes[kPanelFolderObjectColours] = 0x02;  // graphic object repositioning only
    EXPECT_EQ(project.PanSetup256ColorObjects(), 0);
    // With touch cells the height is the model's Rows, 30, instead of the 32 that a panel without
    // them gets.
    const RPSize size = project.GetDisplaySize();
    EXPECT_EQ(size.first, 30);
    EXPECT_EQ(size.second, 80);
}

// A folder pointer into a block too short for the folder reads as no folder's values.
TEST(ProjectInfoTest, ShortPanelFolderReadsEmpty) {
    rptest::BareProject image;
    image.setDword(kPanelInfo, image.block(50));
    CProject project;
    project.setProjectHandle(image.get());
    EXPECT_EQ(project.GPIDisplayType(), 0);
    EXPECT_FALSE(project.PanSetupGraphics());
    EXPECT_STREQ(project.PanSetupSoftwareVersion(), "0.0");
    EXPECT_EQ(project.PanSetup256ColorObjects(), 0);
    // A block of the bytes every reader needs ends before the capability byte.
    const VADDR folder = image.block(kPanelFolderSize);
    // A reader that took the last byte inside the block for the capability byte would answer 1,
    // because 0xFF has bit 0 set.
    image.bytes(folder)[kPanelFolderSize - 1] = 0xFF;
    image.setDword(kPanelInfo, folder);
    EXPECT_EQ(project.PanSetup256ColorObjects(), 0);
}

}  // namespace
