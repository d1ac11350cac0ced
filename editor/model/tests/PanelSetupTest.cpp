// The panel setup record and its defaults from Pavimo32.ini and the panel
// model file, and the panel model chunk read from DISPLAYS32.INI and the
// model description files of the test data folder.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "ModelTestSupport.h"
#include "model/panel/PanelDisplayData.h"
#include "model/panel/PanelFile.h"
#include "model/chunks/ProjectChunks.h"
#include "model/chunks/ProjectImage.h"
#include "model/project/TargetSetupData.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"

namespace {

// The macro comes from the build and names the folder with the test data.
const std::string kData = MODEL_TEST_DATA;

// Gives each test a temporary main ini file and a panel chunk read from the test model, registered
// as the current panel model. File names, current model and current display record are shared by
// the whole process, so a test that changes them counts on the constructor and destructor to set
// them again.
class PanelSetup : public ::testing::Test {
protected:
    // The name of the displays file is set before the description is read, because the model's
    // display type is looked up in that file. The firmware version goes into the current display
    // record, from which the defaults take it.
    PanelSetup() {
        model::SetDisplaysFileName(kData + "/DISPLAYS32.INI");
        model::SetMainIniFileName((folder.path() / "Pavimo32.ini").string());
        panel.ReadModelDescriptionFile(kData + "/TESTPANEL.INI", 400, TRUE);
        panel.GetRecord()->firmwareMajor = 4;
        model::CurrentDisplayRecord().firmwareMajor = 4;
        model::CurrentDisplayRecord().firmwareMinor = 0;
        model::SetCurrentPanelModel(&panel);
    }
    // The registered model is a member of this fixture and the driver size source may refer to a
    // test's locals, so both are withdrawn before they vanish.
    ~PanelSetup() override {
        model::SetCurrentPanelModel(nullptr);
        model::SetPanelDriverSizeSource(nullptr);
        model::SetMainIniFileName("Pavimo32.ini");
        model::SetDisplaysFileName("DISPLAYS32.INI");
    }

    // Writes the file that the constructor named as the main ini file; a test calls it before it
    // applies the defaults.
    void WriteIni(const std::string& text) { folder.write("Pavimo32.ini", text); }

    testsupport::TempFolder folder;
    CPanelDisplayData panel;
};

// Lets a test address the record by byte offset.
const BYTE* Bytes(const sTARGSETUP& record) { return reinterpret_cast<const BYTE*>(&record); }

}  // namespace

TEST_F(PanelSetup, ANewRecordIsZeroButThePanelBlockParameters) {
    CTargetSetupData setup;
    // The size is asserted first, as the offsets below mean nothing if the layout has changed.
    ASSERT_EQ(sizeof(sTARGSETUP), 427u);
    for (std::size_t i = 0; i < sizeof(sTARGSETUP); ++i) {
        // Three neighbouring bytes start with values, 60, 3 and 30 at offsets 415 to 417; a stray
        // default anywhere else shows up with its offset.
        const BYTE expected = i == 415 ? 60 : i == 416 ? 3 : i == 417 ? 30 : 0;
        EXPECT_EQ(Bytes(*setup.GetRecord())[i], expected) << "byte " << i;
    }
    EXPECT_EQ(setup.GetExtension()[0], 1);
    EXPECT_EQ(setup.GetClassSignature(), 0x54570053u);
}

TEST_F(PanelSetup, ChunkAttachesCopiesAndStoresTheImageRecord) {
    sTARGSETUP image{};
    image.protocolNumber = 14;
    BYTE extension[TARGET_SETUP_EXTENSION_SIZE] = {5, 0x34, 0x12, 9, 9};
    CTargetSetupData setup;
    // The chunk now works directly on the caller's record and does not own it, so the record must
    // outlive this use.
    setup.SetRecordPointer(&image);
    EXPECT_FALSE(setup.IsOwned());
    setup.LoadFromImage(image, extension);
    EXPECT_EQ(setup.GetExtension()[1], 0x34);
    // Copying an attached chunk makes an owned record, so the change to the copy below leaves the
    // image alone until the copy is assigned back.
    CTargetSetupData copy(setup);
    EXPECT_TRUE(copy.IsOwned());
    EXPECT_EQ(+copy.GetRecord()->protocolNumber, 14);
    copy.GetRecord()->commErrorPage = 3;
    // Assignment writes through the pointer that is attached here instead of replacing it, which
    // is how the error page reaches the image.
    setup = copy;  // the dialog's copy back into the image
    EXPECT_EQ(+image.commErrorPage, 3);
    BYTE stored[TARGET_SETUP_EXTENSION_SIZE] = {};
    sTARGSETUP target{};
    ASSERT_TRUE(setup.StoreIntoImage(target, stored));
    EXPECT_EQ(std::memcmp(&target, &image, sizeof image), 0);
    EXPECT_EQ(stored[0], 5);
    EXPECT_EQ(stored[3], 0);  // only three bytes are the chunk's
}

TEST_F(PanelSetup, PrinterDefaultsFromTheIniFile) {
    // Wrong values fall back to the default 0x16 one by one: a rate of 115200, the lower-case
    // "odd" and 3 stop bits all change nothing. The low half holds the rate, 6 by default and 7
    // for 19200; seven data bits clear 0x10, and even parity adds 0x40, giving 0x56. The line feed
    // and protocol settings share the options byte, where 2 and 5 are not accepted.
    const struct {
        const char* ini;
        BYTE port;     // byte 2
        BYTE options;  // byte 3
        BYTE width;    // byte 4
    } cases[] = {
        {"", 0x16, 0x00, 0},
        {"[Panel Printer]\nBaudRate=115200\n", 0x16, 0x00, 0},
        {"[Panel Printer]\nBaudRate=19200\nDataBits=7\n", 0x07, 0x00, 0},
        {"[Panel Printer]\nBaudRate=150\nParity=Odd\nStopBits=2\n", 0xB0, 0x00, 0},
        {"[Panel Printer]\nParity=odd\n", 0x16, 0x00, 0},
        {"[Panel Printer]\nParity=Even parity\nStopBits=3\n", 0x56, 0x00, 0},
        {"[Panel Printer]\nPageWidth=\n", 0x16, 0x00, 0},
        {"[Panel Printer]\nPageWidth=132\nAutoLF=1\nUseFFLF=1\nProtocol=1\n", 0x16, 0xC1, 132},
        {"[Panel Printer]\nAutoLF=2\nProtocol=5\n", 0x16, 0x00, 0},
    };
    for (const auto& c : cases) {
        WriteIni(c.ini);
        // Each case starts with a new record, so no setting is carried over from the ini text
        // before it.
        CTargetSetupData setup;
        setup.ApplyIniDefaults();
        const sTARGSETUP& r = *setup.GetRecord();
        SCOPED_TRACE(c.ini);
        EXPECT_EQ(r.printerPort, c.port);
        EXPECT_EQ(r.printerOptions, c.options);
        EXPECT_EQ(r.printerPageWidth, c.width);
    }
}

TEST_F(PanelSetup, DateTimeAndInternalControllerDefaults) {
    const struct {
        const char* ini;
        BYTE dateTime;  // byte 11
        BYTE modeBits;  // byte 405 bits 1-2
    } cases[] = {
        {"", 0x00, 0},
        {"[Panel Setup]\nDateFormat=MM/DD/YY\nTimeFormat=24:00:00\n", 0x11, 0},
        {"[Panel Setup]\nDateFormat=DD/MM/YY\n[dORO]\nEnableiPLC=1\niPLCmode=2\n", 0x00, 0x04},
        {"[dORO]\nEnableiPLC=0\niPLCmode=2\n", 0x00, 0},
        {"[dORO]\nEnableiPLC=1\niPLCmode=3\n", 0x00, 0},
    };
    for (const auto& c : cases) {
        WriteIni(c.ini);
        CTargetSetupData setup;
        // Both mode bits are set beforehand, so an expected 0 proves that the defaults clear them.
        // Mode 2 is stored one bit up, as 0x04; mode 3 would fill both bits but is not accepted,
        // and a disabled controller ignores its mode.
        setup.GetRecord()->features1 = 0x06;
        setup.ApplyIniDefaults();
        EXPECT_EQ(setup.GetRecord()->dateTimeFormat, c.dateTime) << c.ini;
        EXPECT_EQ(setup.GetRecord()->features1 & 0x06, c.modeBits) << c.ini;
    }
}

TEST_F(PanelSetup, MemoryDefaultsFollowTheModelsDefaultItem) {
    WriteIni("");
    CTargetSetupData setup;
    setup.ApplyIniDefaults();  // firmware 4.00: default item 1 is 127
    // The code stands for the size and not for its place in the list: 127 is 2 and 255 is 3,
    // although 255 is the second of two items for firmware 4.50.
    EXPECT_EQ(setup.GetRecord()->memoryCardCode, 2);
    EXPECT_EQ(setup.GetRecord()->projectMemory, 32);

    // This changes the shared display record; the fixture's constructor sets the minor version
    // back to 0 for the next test.
    model::CurrentDisplayRecord().firmwareMinor = 50;  // 4.50: 63|255, default 255
    CTargetSetupData newer;
    newer.ApplyIniDefaults();
    EXPECT_EQ(newer.GetRecord()->memoryCardCode, 3);
    EXPECT_EQ(newer.GetRecord()->projectMemory, 32);

    model::SetCurrentPanelModel(nullptr);  // no model file: memory stays
    CTargetSetupData none;
    none.ApplyIniDefaults();
    EXPECT_EQ(none.GetRecord()->memoryCardCode, 0);
    EXPECT_EQ(none.GetRecord()->projectMemory, 0);
}

TEST_F(PanelSetup, ProjectMemoryLeavesRoomForTheDrivers) {
    // The result is M + 1 less the blocks reserved for the drivers, a block being 32768 bytes with
    // any remainder counted as a whole one. For M = 31, one block gives 31 and two give 30. For
    // 40000000 bytes it would be 1221 blocks, so the result has to stop at 0 instead of wrapping
    // round in its byte.
    const struct {
        BYTE cardCode;
        DWORD driverBytes;
        BYTE memory;  // byte 13
    } cases[] = {
        {3, 1000, 41},         // 255: item 2, M = 40 above 31: nothing reserved
        {1, 32768, 31},        // 63: M = 31, a driver of one block reserves one block
        {1, 32769, 30},        // one byte more reserves two
        {2, 1000, 33},         // 127: M = 32 skips the reservation
        {1, 40000000, 0},      // a reservation beyond the memory leaves none
        {9, 1000, 31},         // a value the list lacks: item 0
    };
    for (const auto& c : cases) {
        // The source is asked during the recalculation, so it is replaced before each case. It
        // refers to the table entry, which lives until the end of the test.
        model::SetPanelDriverSizeSource([&] { return c.driverBytes; });
        CTargetSetupData setup;
        setup.GetRecord()->memoryCardCode = c.cardCode;
        setup.RecalculateProjectMemory();
        EXPECT_EQ(setup.GetRecord()->projectMemory, c.memory) << int{c.cardCode} << " " << c.driverBytes;
    }
    CTargetSetupData noCard;
    noCard.GetRecord()->projectMemory = 7;
    sTARGSETUP target{};
    // The card code is 0 in this record; the null pointer leaves out the extension.
    noCard.StoreIntoImage(target, nullptr);
    EXPECT_EQ(target.projectMemory, 7);  // byte 404 = 0: not recomputed
}

TEST_F(PanelSetup, ModelCapabilitiesSetTheFeatureSwitches) {
    const model::CPanelFile file(kData + "/TESTPANEL.INI");
    const model::CPanelFile generic(kData + "/GENERIC.INI");
    CTargetSetupData setup;
    // A reference into the chunk, so each later read shows what the last model description did to
    // the record.
    sTARGSETUP& r = *setup.GetRecord();
    r.features1 = 0x80;  // trends on
    r.features2 = 0x01;  // meters on
    setup.ReadModelDescription(file, 400, FALSE);
    EXPECT_TRUE(r.features1 & 0x80);          // a choice list keeps the switch
    EXPECT_FALSE(r.features2 & 0x01);         // no key clears it
    EXPECT_TRUE(r.features2 & 0x20);          // a plain 1 sets it
    EXPECT_TRUE(r.features2 & 0x40);          // from the firmware section
    EXPECT_TRUE(r.panelBlockFlags & 0x40);
    EXPECT_EQ(+r.screenSaverSeconds, 300);
    EXPECT_EQ(r.displayType, 3);

    // The switches are set again because the first file has cleared the meters; otherwise the
    // generic file would have nothing to keep.
    r.features1 = 0x80;
    r.features2 = 0x01;
    setup.ReadModelDescription(generic, 400, FALSE);
    EXPECT_TRUE(r.features1 & 0x80);  // the generic model keeps what it lacks
    EXPECT_TRUE(r.features2 & 0x01);
    EXPECT_EQ(+r.screenSaverSeconds, 300);
}

TEST_F(PanelSetup, ANewPanelModelChunkHasTheTextPanelDefaults) {
    CPanelDisplayData chunk;
    const sDISPLAYREC& r = *chunk.GetRecord();
    EXPECT_STREQ(r.sectionName, "Unknown");
    EXPECT_EQ(+r.rows, 4);
    EXPECT_EQ(+r.columns, 40);
    EXPECT_EQ(+r.charWidth, 6);
    EXPECT_EQ(+r.charHeight, 8);
    EXPECT_EQ(+r.bargraphStart, 256);
    EXPECT_EQ(+r.colourCode, 1);
    EXPECT_EQ(chunk.cyclicDataTransfers, 32);
    EXPECT_EQ(chunk.GetClassSignature(), 0x445B0050u);
}

TEST_F(PanelSetup, DisplayTypesComeFromTheDisplaysFile) {
    CPanelDisplayData chunk;
    // The number selects the section by name, here DTYPE3.
    chunk.ReadDisplayType(3);
    const sDISPLAYREC& r = *chunk.GetRecord();
    EXPECT_STREQ(r.sectionName, "DTYPE3");
    EXPECT_EQ(+r.rows, 16);
    EXPECT_EQ(+r.charHeight, 16);
    EXPECT_EQ(+r.bargraphStart, 128);
    // Highlight and reverse, touch, sets 1, 2 and 3 (items 0, 2, 3), bit 4.
    EXPECT_EQ(+r.displayFlags, 0x0001 | 0x0004 | 0x0008 | 0x0040 | 0x0080 | 0x0200 | 0x0010);
    EXPECT_EQ(+r.colourCode, 4);
    EXPECT_EQ(+r.touchType, 2);
    EXPECT_EQ(+r.touchColumns, 40) << "columns of 0 take the display's";
    EXPECT_EQ(+r.touchRows, 8);

    // The section name is changed even when the file has no such section; the other values are
    // then left from the display type read before.
    chunk.ReadDisplayType(42);  // no such section: the values stay
    EXPECT_STREQ(r.sectionName, "DTYPE42");
    EXPECT_EQ(+r.rows, 16);

    chunk.ReadDisplayType(5);  // a touch type the table does not describe
    EXPECT_EQ(+r.touchType, 2) << "the touch values stay";
}

TEST_F(PanelSetup, ModelDescriptionFillsTheRecordAndTheCapabilities) {
    // The record is read by reference and stays in place, so the loop at the end sees each new
    // reading of the file through it.
    const sDISPLAYREC& r = *panel.GetRecord();
    EXPECT_STREQ(r.modelName, "Test panel 40 x 16");
    EXPECT_EQ(+r.mfgCode, 12);
    EXPECT_EQ(panel.brandCode, 2);
    EXPECT_EQ(+r.displayType, 3);
    EXPECT_EQ(+r.colourCode, 4);  // four colours: the "Colors" default item
    EXPECT_TRUE(r.capabilities & DISPLAY_CAP_DOUBLE_PROTOCOL);
    EXPECT_TRUE(panel.doubleProtocolSelectable);
    EXPECT_TRUE(r.capabilities & DISPLAY_CAP_256_COLOUR_OBJECTS);
    EXPECT_TRUE(r.displayFlags & DISPLAY_FLAG_ENHANCED_ALARMS);
    EXPECT_FALSE(r.displayFlags & DISPLAY_FLAG_TRUETYPE_TEXT);
    // The description gives the size in kilobytes and the chunk keeps it in bytes.
    EXPECT_EQ(panel.internalMemory, 64 * 1024);
    EXPECT_EQ(panel.onOffButton, 1);
    EXPECT_EQ(panel.firmwareType, 7);
    EXPECT_EQ(panel.videoChannels, 3);
    EXPECT_EQ(panel.videoWindows, 2);
    EXPECT_EQ(panel.colours[3].blue, 128);
    // The bitmap limit goes to the shared application limits and not into the panel's own record.
    EXPECT_EQ(model::CurrentApplicationLimits().maxBitmaps, 1023);
    EXPECT_EQ(panel.GetModelFileName(), kData + "/TESTPANEL.INI");
    EXPECT_EQ(+r.touchType, 2);
    EXPECT_EQ(+r.touchColumns, 40);
    EXPECT_EQ(+r.touchRows, 8);

    const struct {
        int version;
        bool oldFirmware;
        bool trueType;
        WORD channels, windows;
    } versions[] = {{449, true, false, 3, 2}, {450, false, true, 3, 1}, {600, false, true, 3, 1}};
    // The version is the major number times 100 plus the minor, so 450 is 4.50, where the
    // behaviour changes. The same chunk is read again each time, which means that a reading must
    // clear flags as well as set them: the old firmware flag from 449 has to be gone at 450.
    for (const auto& v : versions) {
        panel.ReadModelDescriptionFile(kData + "/TESTPANEL.INI", v.version, TRUE);
        EXPECT_EQ((r.capabilities & DISPLAY_CAP_OLD_FIRMWARE) != 0, v.oldFirmware) << v.version;
        EXPECT_EQ((r.displayFlags & DISPLAY_FLAG_TRUETYPE_TEXT) != 0, v.trueType) << v.version;
        EXPECT_EQ(panel.videoChannels, v.channels) << v.version;
        EXPECT_EQ(panel.videoWindows, v.windows) << v.version;
    }
}

TEST_F(PanelSetup, TheGenericModelKeepsWhatItLacks) {
    CPanelDisplayData chunk;
    sDISPLAYREC& r = *chunk.GetRecord();
    // Nearly all the low flags are set beforehand, so the reading can be seen to take some away.
    // Under the mask 0x0EE0 the start value leaves 0x0EE0, and the expected 0x0060 means that
    // 0x0080, 0x0200, 0x0400 and 0x0800 were cleared.
    r.displayFlags = 0x0FEF;
    r.capabilities = DISPLAY_CAP_VIDEO;
    chunk.cyclicDataTransfers = 7;
    chunk.ReadModelDescriptionFile(kData + "/GENERIC.INI", 400, FALSE);
    EXPECT_EQ(+r.displayType, 5);
    EXPECT_TRUE(r.capabilities & DISPLAY_CAP_VIDEO);
    EXPECT_EQ(chunk.cyclicDataTransfers, 7);
    EXPECT_EQ(chunk.onOffButton, 0);
    EXPECT_EQ(chunk.firmwareType, 0);
    // Its display's semi-graphics list has two items: sets 2 to 5 go.
    EXPECT_EQ(r.displayFlags & 0x0EE0, 0x0060);
    EXPECT_TRUE(r.displayFlags & DISPLAY_FLAG_PORTRAIT);
}

TEST_F(PanelSetup, ProjectBlockKeepsTheModel) {
    BYTE block[PANEL_MODEL_BLOCK_SIZE] = {};
    panel.GetRecord()->capabilities |= DISPLAY_CAP_PIXEL_ZORDER;
    panel.trendMemoryKb = 0x0160;  // 352 KB of trend buffers
    // Storing fills the block and also adjusts the chunk itself, as the capability check below
    // reads the panel and not the block. The first byte becomes the block's size, and the trend
    // memory is stored low byte first, 0x60 and then 0x01.
    panel.StoreIntoProject(block);
    EXPECT_EQ(block[0], PANEL_MODEL_BLOCK_SIZE);
    EXPECT_EQ(block[122], 0x60) << "the panel option word is the trend memory";
    EXPECT_EQ(block[123], 0x01);
    EXPECT_EQ(block[102], 16);  // rows: the block is filled
    // Colour code 4 clears the 256-colour objects flag.
    EXPECT_FALSE(panel.GetRecord()->capabilities & DISPLAY_CAP_256_COLOUR_OBJECTS);
    EXPECT_EQ(block[124] & 0x01, 0);

    // A new chunk starts as "Unknown" with 4 rows, so the name and the 16 rows can only have come
    // out of the block.
    CPanelDisplayData loaded;
    loaded.LoadFromProject(block);
    const sDISPLAYREC& r = *loaded.GetRecord();
    EXPECT_STREQ(r.modelName, "Test panel 40 x 16");
    EXPECT_EQ(+r.rows, 16);
    EXPECT_EQ(+r.colourCode, 4);
    EXPECT_TRUE(r.capabilities & DISPLAY_CAP_PIXEL_ZORDER);
    EXPECT_EQ(loaded.onOffButton, 1);
    EXPECT_EQ(loaded.brandCode, 2);
    EXPECT_EQ(loaded.internalMemory, 64 * 1024);
    EXPECT_EQ(loaded.trendMemoryKb, 0x0160);
}

TEST_F(PanelSetup, MpiFeatureSetAndSetupSync) {
    const struct {
        LONG onBoard, download;
        DWORD features;
    } cases[] = {{1, 0, 1}, {0, 1, 2}, {1, 1, 3}, {0, 0, 0}};
    for (const auto& c : cases) {
        panel.mpiOnBoard = c.onBoard;
        panel.mpiDownload = c.download;
        // Both fields start at 1 to prove that the call overwrites them. On-board gives bit 0 and
        // download bit 1, so the two together make 3.
        sMPIFEATURESET set{1, 1};
        panel.GetMPIFeatureSet(set);
        EXPECT_EQ(+set.features, c.features);
        EXPECT_EQ(+set.reserved, 0u);
    }
    CTargetSetupData setup;
    setup.GetRecord()->features1 = 0xC0;  // touch objects, trends
    setup.GetRecord()->features2 = 0x25;  // meters, Forth, enhanced fonts
    panel.SyncWithTargetSetup(setup);
    // This is a copy of the flags, taken after the sync; one taken before would still hold the old
    // values.
    const WORD caps = panel.GetRecord()->capabilities;
    EXPECT_TRUE(caps & DISPLAY_CAP_TRENDS);
    EXPECT_TRUE(caps & DISPLAY_CAP_METERS);
    EXPECT_TRUE(caps & DISPLAY_CAP_FORTH);
    EXPECT_TRUE(caps & DISPLAY_CAP_ENHANCED_FONTS);
    EXPECT_FALSE(caps & DISPLAY_CAP_TEXT_OBJECTS);
    EXPECT_TRUE(panel.GetRecord()->displayFlags & DISPLAY_FLAG_TOUCH_OBJECTS);
}

TEST(PanelFile, NumberListsAndBadValues) {
    // Items are separated by bars, each with an optional name before a semicolon, and a colon at
    // the end introduces the zero-based default. An unreadable number still takes up its place,
    // which is why 255 is at position 2 in "x;y|;|255:z", and an unreadable default counts as
    // none. The default is not checked against the list: ":1" has no items and yet a default of 1.
    const struct {
        const char* text;
        std::size_t items;
        int defaultIndex;  // -1 none
        int positionOf255;
    } cases[] = {
        {"small;63|medium;127|large;255:2", 3, 2, 2}, {"63|255", 2, -1, 1}, {"", 0, -1, -1},
        {":1", 0, 1, -1}, {"x;y|;|255:z", 3, -1, 2},  {"|||", 4, -1, -1},
    };
    for (const auto& c : cases) {
        const model::NumberList list = model::ParseNumberList(c.text);
        EXPECT_EQ(list.numbers.size(), c.items) << c.text;
        EXPECT_EQ(list.defaultIndex.value_or(-1), c.defaultIndex) << c.text;
        EXPECT_EQ(list.PositionOf(255), c.positionOf255) << c.text;
        // Positions outside the list give an empty result, which a caller with a default beyond
        // the items relies on.
        EXPECT_FALSE(list.At(-1).has_value());
        EXPECT_FALSE(list.At(99).has_value());
    }
}

TEST_F(PanelSetup, ProjectChunksKeepSetupAndModelBlockInLine) {
    ModelEnvironment env;
    TestImage image(env.document, 1);
    sPROJECT& project = image.Project();
    project.targetSetup.displayType = 3;
    project.targetSetup.protocolNumber = 14;
    project.setupBlock = win32::heapCalloc(model::kSetupBlockSize);
    const VADDR extension = win32::heapCalloc(TARGET_SETUP_EXTENSION_SIZE);
    // The setup block holds the address of the extension at offset 64; it is copied as bytes
    // because the block is a plain byte array.
    std::memcpy(win32::resolve(project.setupBlock).data() + 64, &extension, sizeof extension);
    BYTE* extensionBytes = win32::resolve(extension).data();
    extensionBytes[0] = 1;
    extensionBytes[1] = 0x34;
    project.panelModel = win32::heapCalloc(PANEL_MODEL_BLOCK_SIZE);
    const BYTE* block = win32::resolve(project.panelModel).data();
    {
        // The inner scope ends the chunks' life before the blocks they were built on are read
        // again or freed.
        model::ProjectChunks chunks;
        chunks.Build(project);
        // The setup record is used in place, so a change through the chunk is at once a change of
        // the project.
        EXPECT_EQ(chunks.targetSetup.GetRecord(), &project.targetSetup);
        EXPECT_EQ(chunks.targetSetup.GetExtension()[1], 0x34);
        EXPECT_EQ(+model::CurrentDisplayRecord().rows, 16);  // display type 3
        EXPECT_EQ(block[102], 16);                            // an empty block is filled
        chunks.targetSetup.GetRecord()->commErrorPage = 2;
        // The extension is held as a copy, in contrast to the record. Clearing the byte in the
        // image shows that Commit writes the copy's 0x34 back.
        extensionBytes[1] = 0;
        ASSERT_TRUE(chunks.Commit(project, model::kCommitPerKind));
    }
    EXPECT_EQ(+project.targetSetup.commErrorPage, 2);
    EXPECT_EQ(+project.targetSetup.protocolNumber, 14);
    EXPECT_EQ(extensionBytes[1], 0x34);
    // A wrong row count is put in first, so that the 16 must come from the second Build.
    model::CurrentDisplayRecord().rows = 4;
    {
        model::ProjectChunks chunks;
        chunks.Build(project);  // a filled block is read back
        EXPECT_EQ(+model::CurrentDisplayRecord().rows, 16);
    }
    win32::heapFree(extension);
    win32::heapFree(project.panelModel);
    // The project must not go on naming a block that has been freed.
    project.panelModel = 0;
}

namespace {

// A project of the document's second file type carries no panel settings of
// its own: it takes them from the current panel and the model file.
class OlderProject : public PanelSetup {
protected:
    OlderProject() { env.editor.secondFileType = true; }
    // These two values are in the shared display record and would otherwise carry over into later
    // tests.
    ~OlderProject() override {
        model::CurrentDisplayRecord().colourCode = 1;
        model::CurrentDisplayRecord().touchType = 0;
    }
    ModelEnvironment env;
};

TEST_F(OlderProject, ProjectMemoryComesFromTheCardCode) {
    struct Case { BYTE code; BYTE memory; };
    // Code 0 leaves the 99 in place, and the others replace it. Codes 2 and 3 give 32 and 40, with
    // no driver blocks taken into account, unlike in RecalculateProjectMemory.
    for (const Case& c : {Case{0, 99}, Case{2, 32}, Case{3, 40}, Case{12, 31}, Case{5, 22}}) {
        CTargetSetupData setup;
        setup.GetRecord()->projectMemory = 99;
        setup.GetRecord()->memoryCardCode = c.code;
        setup.ReadModelDescriptionFile(kData + "/TESTPANEL.INI", 400, FALSE);
        EXPECT_EQ(setup.GetRecord()->projectMemory, c.memory) << "code " << int(c.code);
    }
    env.editor.secondFileType = false;
    CTargetSetupData setup;
    setup.GetRecord()->projectMemory = 99;
    setup.GetRecord()->memoryCardCode = 2;
    setup.ReadModelDescriptionFile(kData + "/TESTPANEL.INI", 400, FALSE);
    EXPECT_EQ(setup.GetRecord()->projectMemory, 99) << "a project of the first type keeps its memory";
}

TEST_F(OlderProject, TheFirstSyncTakesTheCurrentPanel) {
    TestImage image(env.document);
    image.Project().extensionFlags = 0x01;  // the project has touch objects
    model::CurrentDisplayRecord().colourCode = 4;
    model::CurrentDisplayRecord().touchType = 3;
    CTargetSetupData setup;
    sTARGSETUP& s = *setup.GetRecord();
    s.features1 = 0x80;  // trends
    s.features2 = 0x25;
    // The panel's own colour code differs from the current display's 4, so the 4 expected after
    // the sync shows which of the two was taken.
    panel.GetRecord()->colourCode = 1;
    panel.SyncWithTargetSetup(setup);
    const sDISPLAYREC& r = *panel.GetRecord();
    EXPECT_EQ(+r.colourCode, 4);
    // The setup has the trend and meter bits set, yet the first sync does not pass them on to the
    // panel; that begins with the later ones.
    EXPECT_EQ(r.capabilities & (DISPLAY_CAP_TRENDS | DISPLAY_CAP_METERS | DISPLAY_CAP_ENHANCED_FONTS), 0);
    EXPECT_EQ(r.displayFlags & (DISPLAY_FLAG_TOUCH | DISPLAY_FLAG_TOUCH_OBJECTS), DISPLAY_FLAG_TOUCH | DISPLAY_FLAG_TOUCH_OBJECTS);
    // Here the sync writes in the other direction: the project's touch object flag ends up in the
    // setup's features. The colour code is noted there too, for the syncs that follow.
    EXPECT_TRUE(s.features1 & 0x40);
    EXPECT_EQ(s.syncedColourCode, 4);

    // Later syncs keep the colour code the setup took, on a four-colour display.
    panel.GetRecord()->displayFlags &= static_cast<WORD>(~DISPLAY_FLAG_FOUR_COLOURS);
    panel.SyncWithTargetSetup(setup);
    EXPECT_EQ(+r.colourCode, 1);
    panel.GetRecord()->displayFlags |= DISPLAY_FLAG_FOUR_COLOURS;
    panel.SyncWithTargetSetup(setup);
    EXPECT_EQ(+r.colourCode, 4);
    EXPECT_TRUE(r.capabilities & DISPLAY_CAP_TRENDS) << "the ordinary sync follows";
}

TEST_F(OlderProject, TheModelBlockNamesNoOrderingOrSecondProtocol) {
    sDISPLAYREC& r = *panel.GetRecord();
    r.capabilities |= DISPLAY_CAP_PIXEL_ZORDER | DISPLAY_CAP_DOUBLE_PROTOCOL | DISPLAY_CAP_GATEWAY;
    r.colourCode = 4;
    BYTE block[PANEL_MODEL_BLOCK_SIZE] = {};
    // As in the other project type, storing changes the chunk as well as the block: both flags
    // disappear from the panel's record, and bits 0x30 of byte 113 are 0.
    panel.StoreIntoProject(block);
    EXPECT_EQ(r.capabilities & (DISPLAY_CAP_PIXEL_ZORDER | DISPLAY_CAP_DOUBLE_PROTOCOL), 0);
    EXPECT_EQ(block[113] & 0x30, 0);
    EXPECT_EQ(block[113] & 0x40, 0x40) << "the gateway stays";

    // The bits are put into the block by hand, so the load has to drop them itself and cannot rely
    // on the store having done so. Byte 120 is changed as well, and the panel's colour code must
    // still be 4 afterwards.
    block[113] |= 0x30;
    block[120] = 1;
    panel.LoadFromProject(block);
    EXPECT_EQ(r.capabilities & (DISPLAY_CAP_PIXEL_ZORDER | DISPLAY_CAP_DOUBLE_PROTOCOL), 0);
    EXPECT_EQ(+r.colourCode, 4) << "the colours are the panel's";
}

}  // namespace
