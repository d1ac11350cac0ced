// The panel setup sheet's own operations: model and firmware changes from
// the snapshots, the memory figures and the refusals that keep the model.
#include "PanelSetupFixture.h"

#include "model/panel/PanelFile.h"
#include "setup/PanelSetupContext.h"
#include "win32ui/testing.h"

namespace setuptest {
namespace {

using SheetTest = PanelSetupFixture;

// Byte copies of the three records, so one state can be compared with another after the live
// objects have moved on. The defaulted comparison goes through the vectors byte by byte, so a
// difference in a field that no test names still counts.
struct Chunks {
    std::vector<BYTE> panel, setup, passthrough;
    bool operator==(const Chunks&) const = default;
};

Chunks chunksOf(const CPanelDisplayData& panel, const CTargetSetupData& setup, CPanelRPTData& passthrough) {
    return {bytesOf(*panel.GetRecord()), bytesOf(*setup.GetRecord()), bytesOf(*passthrough.GetRecord())};
}

// Beta is reached by two routes, straight from the opening model and by way of Generic with an
// edit in between, and both must end in the same bytes. The copies are taken before the first
// sheet exists, so both routes begin from the same records.
TEST_F(SheetTest, EveryModelChangeStartsFromTheSnapshots) {
    const CPanelDisplayData startPanel(panelModel);
    const CTargetSetupData startSetup(targetSetup);
    const CPanelRPTData startPassthrough(passthrough);
    Chunks direct;
    {
        // This sheet lives only inside the block, so it is gone before the records are put back
        // and the second sheet opens on them.
        auto sheet = makeSheet();
        sheet->OpenCurrentModel();
        ASSERT_TRUE(sheet->ChangePanelModel("Beta"));
        direct = chunksOf(panelModel, targetSetup, passthrough);
    }
    panelModel = startPanel;
    targetSetup = startSetup;
    passthrough = startPassthrough;
    auto sheet = makeSheet();
    sheet->OpenCurrentModel();
    ASSERT_TRUE(sheet->ChangePanelModel("Generic"));
    passthrough.GetRecord()->baudRate = 1200;  // a page's edit, undone by the next change
    ASSERT_TRUE(sheet->ChangePanelModel("Beta"));
    EXPECT_TRUE(chunksOf(panelModel, targetSetup, passthrough) == direct);
    EXPECT_EQ(setup::CurrentPanelSetup().modelName, "Beta");
    EXPECT_EQ(setup::CurrentPanelSetup().panelFile, sheet->CurrentFile());
    EXPECT_EQ(panelModel.GetRecord()->mfgCode, 11);
}

TEST_F(SheetTest, TheGenericModelKeepsTheDisplayCodeAndIsNotResetFirst) {
    // Both bits are set before the sheet opens, so they belong to its starting state. Their fate
    // below therefore shows whether a change resets the record, not whether it drops a later edit.
    panelModel.GetRecord()->displayFlags |= DISPLAY_FLAG_HIGHLIGHT;
    panelModel.GetRecord()->capabilities |= DISPLAY_CAP_PIXEL_ZORDER;
    auto sheet = makeSheet();
    sheet->OpenCurrentModel();
    ASSERT_TRUE(sheet->ChangePanelModel("Generic"));
    EXPECT_EQ(panelModel.GetRecord()->displayType, 7) << "the generic file's own code is 9";
    EXPECT_NE(panelModel.GetRecord()->displayFlags & DISPLAY_FLAG_HIGHLIGHT, 0) << "kept, not reset";
    EXPECT_NE(panelModel.GetRecord()->capabilities & DISPLAY_CAP_PIXEL_ZORDER, 0);
    ASSERT_TRUE(sheet->ChangePanelModel("Beta"));
    EXPECT_EQ(panelModel.GetRecord()->displayType, 9);
    EXPECT_EQ(panelModel.GetRecord()->displayFlags & DISPLAY_FLAG_HIGHLIGHT, 0) << "a plain model starts from defaults";
}

TEST_F(SheetTest, AMonochromeProjectStaysMonochromeOnAColourModel) {
    panelModel.GetRecord()->colourCode = 1;
    // The operator ~ yields an int, and the cast brings the mask back to a WORD. The project is
    // made monochrome in both places that record it, and a change that restored only one would
    // leave the record contradicting itself.
    panelModel.GetRecord()->displayFlags &= static_cast<WORD>(~DISPLAY_FLAG_FOUR_COLOURS);
    auto sheet = makeSheet();
    sheet->OpenCurrentModel();
    ASSERT_TRUE(sheet->ChangePanelModel("Alpha"));
    EXPECT_EQ(panelModel.GetRecord()->colourCode, 1);
    EXPECT_EQ(panelModel.GetRecord()->displayFlags & DISPLAY_FLAG_FOUR_COLOURS, 0);
}

TEST_F(SheetTest, TheUseGatewayByteFollowsTheModelsGatewaySupport) {
    const struct Case {
        BYTE inUse;
        const char* model;
        BYTE useGateway;
    } cases[] = {{1, "Beta", 1}, {1, "Alpha", 0}, {0, "Beta", 0}};
    for (const Case& c : cases) {
        ethernet[setup::kEthernetInUse] = c.inUse;
        // 7 is neither of the expected answers, so a change that never wrote the byte would fail
        // in each case, also where 0 is expected.
        ethernet[setup::kEthernetUseGateway] = 7;
        auto sheet = makeSheet();
        sheet->OpenCurrentModel();
        ASSERT_TRUE(sheet->ChangePanelModel(c.model));
        EXPECT_EQ(ethernet[setup::kEthernetUseGateway], c.useGateway) << c.model << " " << int(c.inUse);
    }
}

TEST_F(SheetTest, MemoryFigures) {
    // Driver memory is charged in whole blocks: 32768 bytes take one and leave 10, one byte more
    // takes a second and leaves 9. Backup memory comes off in plain bytes, so 21 * 32768 - 8192
    // leaves 679936. At index 2 a driver of 500000 bytes would fill 16 blocks, yet all 33 stay
    // available.
    const struct Case {
        int index;
        LONG driverSize;
        LONG backup;
        LONG available;
        LONG cardCode;
    } cases[] = {
        // InternalProjectMemory 10, block 32 KB: a driver of 0 bytes is one block.
        {0, 0, 0, 10 * 32768, 1},
        {0, 32768, 0, 10 * 32768, 1},
        {0, 32769, 0, 9 * 32768, 1},
        {1, 40000, 8192, 21 * 32768 - 8192, 2},
        // InternalProjectMemory 32: the driver lives outside the project memory.
        {2, 500000, 0, 33 * 32768, 3},
    };
    for (const Case& c : cases) {
        auto sheet = makeSheet();
        sheet->OpenCurrentModel();
        // The size goes in before the update, so that the figures read below take it into account.
        sheet->SetDriverSize(c.driverSize);
        sheet->UpdateMemoryFigures(c.index, c.backup);
        const setup::PanelMemoryFigures& m = sheet->Memory();
        EXPECT_EQ(m.availableProjectMemory, c.available) << c.index << " " << c.driverSize;
        EXPECT_EQ(m.cardSizeCode, c.cardCode) << c.index;
        EXPECT_EQ(m.memoryIndex, c.index);
        EXPECT_EQ(m.backupMemory, c.backup);
    }
    // A model without a memory card keeps the code.
    panelModel.GetRecord()->mfgCode = 11;
    // The code 11, which Beta writes in the first test, makes the new sheet open another model.
    // Index 1 gave card code 2 in the table and leaves it at 0 here.
    auto sheet = makeSheet();
    sheet->OpenCurrentModel();
    sheet->UpdateMemoryFigures(1, 0);
    EXPECT_EQ(sheet->Memory().cardSizeCode, 0);
    EXPECT_EQ(sheet->Memory().panelMemory, 256 * 32768);
}

TEST_F(SheetTest, ARefusedModelLeavesEverythingAsItWas) {
    writeModel("Broken.dat", "[Model]\nModelName=Broken\nMfgCode=12\n[Display]\nDisplayCode=5\n");
    // The two cases fail at different stages: Missing has no model file to read, while Broken.dat
    // is found and then refused for its display code 5.
    const struct Case {
        const char* model;
        const char* message;
    } cases[] = {
        {"Missing", "There was a problem loading the panel descriptor file."},
        {"Broken", "(Error :  Invalid Display Code:  5)"},
    };
    for (const Case& c : cases) {
        auto sheet = makeSheet();
        sheet->OpenCurrentModel();
        // Taken after the model is opened, so anything that opening does to the records is not
        // held against the refused change.
        const Chunks before = chunksOf(panelModel, targetSetup, passthrough);
        const model::CPanelFile* file = sheet->CurrentFile();
        win32::MessageBoxSink boxes;
        EXPECT_FALSE(sheet->ChangePanelModel(c.model));
        // An assertion rather than an expectation, because the next line indexes the first box.
        ASSERT_EQ(boxes.shown().size(), 1u) << c.model;
        EXPECT_NE(boxes.shown()[0].text.find(c.message), std::string::npos) << boxes.shown()[0].text;
        EXPECT_TRUE(chunksOf(panelModel, targetSetup, passthrough) == before) << c.model;
        EXPECT_EQ(sheet->CurrentFile(), file);
        EXPECT_EQ(setup::CurrentPanelSetup().modelName, "Alpha");
    }
}

TEST_F(SheetTest, AFirmwareChangeKeepsTheColourCountAndTheModelsChoices) {
    // Only the colour code is set here. Unlike in the monochrome test, the four-colours bit stays
    // as the fixture has it, and it must be clear after the change.
    panelModel.GetRecord()->colourCode = 1;
    panelModel.GetRecord()->capabilities |= DISPLAY_CAP_DOUBLE_PROTOCOL;
    auto sheet = makeSheet();
    sheet->OpenCurrentModel();
    sheet->ChangeFirmwareVersion(400);
    EXPECT_EQ(setup::CurrentPanelSetup().firmwareVersion, 400);
    EXPECT_EQ(sheet->FirmwareVersion(), 450) << "the sheet's own version stays";
    EXPECT_EQ(panelModel.GetRecord()->colourCode, 1);
    EXPECT_EQ(panelModel.GetRecord()->displayFlags & DISPLAY_FLAG_FOUR_COLOURS, 0);
    EXPECT_NE(panelModel.GetRecord()->capabilities & DISPLAY_CAP_DOUBLE_PROTOCOL, 0) << "a choice of the model";
}

TEST_F(SheetTest, WithoutAModelFileThereIsNoCurrentFileAndNoFigures) {
    // No model file carries the code 99, so the sheet opens without one.
    panelModel.GetRecord()->mfgCode = 99;
    auto sheet = makeSheet();
    sheet->OpenCurrentModel();
    EXPECT_EQ(setup::CurrentPanelSetup().panelFile, nullptr);
    // The backup of 100 must not show up below: without a file the update leaves even the figures
    // that it could simply copy from its arguments.
    sheet->UpdateMemoryFigures(1, 100);
    EXPECT_EQ(sheet->Memory().availableProjectMemory, 0);
    EXPECT_EQ(sheet->Memory().backupMemory, 0);
}

}  // namespace
}  // namespace setuptest
