// The "Memory Use" command in the started editor: the project committed as
// it would leave for the panel, encoded by the panel image codec, and its
// sizes shown against the panel's memory.
#include <cstring>
#include <string>
#include <vector>

// Before the window layer's headers, whose Qt defines "slots".
#include "model/touch/PushTouchCellData.h"

#include "EditorFixture.h"
#include "ProjectRecordOffsets.h"
#include "PanelImageFiles.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "model/panel/PanelDisplayData.h"
#include "model/project/TransferPlcData.h"
#include "model/fields/MsgTextField.h"
#include "model/fields/NumericFields.h"
#include "encoding/ImagePreparation.h"
#include "kernel/objects/PanelWindow.h"
#include "shell/app/Managers.h"
#include "shell/options/OptionsMgr.h"
#include "sDISPLAYREC.h"
#include "shell/document/DocumentChunks.h"
#include "shell/document/MemoryUseCommand.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectData.h"
#include "shell/document/ShellCommands.h"
#include "testsupport/DialogPictures.h"
#include "win32/messagebox.h"
#include "win32ui/testing.h"

namespace {

constexpr int kProjectSize = 882;
constexpr int kSizeTable = 6420;
constexpr int kDetails = 1272;

class MemoryUseCommandTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        shipIniFiles();
        ASSERT_TRUE(start());
        newProjectThroughWizard("M");
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
    }
    HWND frame() const { return app->m_pMainWnd->m_hWnd; }

    CPavimoDoc* doc = nullptr;
};

TEST_F(MemoryUseCommandTest, TheCommandShowsTheSizeOfTheImageTheProjectEncodesTo) {
    // A transfer job in the project: the commit before the encoding writes
    // it into the image, with its conversion lists made again.
    auto* job = new CPlc2PlcJob();
    job->transferSize = 4;
    job->source.address.fill(3);
    job->source.conversionCount = 1;
    job->destinations[0].address.fill(7);
    CTransferPlcData& jobs = doc->GetChunks()->transferJobs;
    ASSERT_TRUE(jobs.InsertJob(job, 0));

    // The size the codec gives the same committed project.
    std::string shown;
    std::string table;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Memory Used");
        shown = pilot.text(kProjectSize);
        pilot.press(kDetails);
        table = pilot.text(kSizeTable);
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(),
                                             (testsupport::dialogPictureFolder() / "Pavimo-MemoryUse.png").string()));
        pilot.press(IDOK);
    });
    boxes.clear();
    // The test panel names no memory: the project's ROM of 16 x 32 KB is
    // what a real model file gives.
    ASSERT_NE(g_pProject, nullptr);
    g_pProject->targetSetup.projectMemory = 16;
    EXPECT_TRUE(win32::chooseMenuBarItem(frame(), ID_MEMORY_USE));
    EXPECT_EQ(win32::pendingDialogScripts(), 0u) << "the dialog opened";
    for (const auto& box : boxes.shown()) ADD_FAILURE() << box.text;

    // The image the command measured is the committed project's: its job
    // is in it, and encoding it again gives the size the dialog showed.
    ASSERT_NE(g_pProject, nullptr);
    EXPECT_EQ(projectrecord::projectWord(*g_pProject, projectrecord::kJobCount), 1);
    sMEMORYUSE record{};
    const DWORD size = ComputeMemoryUse(g_hProject, record, EditorEncodeSettings(*doc));
    ASSERT_GT(size, 37u);
    EXPECT_EQ(shown, transfer::SizeCellText(size));
    EXPECT_NE(table.find("Project Size"), std::string::npos);
    EXPECT_FALSE(transfer::CurrentMemoryCheck().excess.load()) << "a new project fits its panel";
}

// A project that names neither external memory nor a ROM size has nothing
// to be measured against: the dialog beeps and does not open.
TEST_F(MemoryUseCommandTest, WithoutPanelMemoryTheCommandOnlyBeeps) {
    int beeps = 0;
    const win32::MessageBeepHook previous = win32::setMessageBeepHook([&beeps](UINT) { ++beeps; });
    ASSERT_NE(g_pProject, nullptr);
    g_pProject->targetSetup.projectMemory = 0;
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        ADD_FAILURE() << "a dialog stayed open: " << pilot.caption();
        pilot.press(IDOK);
    });
    EXPECT_TRUE(win32::chooseMenuBarItem(frame(), ID_MEMORY_USE));
    EXPECT_EQ(beeps, 1);
    win32::setMessageBeepHook(previous);
    win32::clearDialogScripts();
}

// On a panel that takes touch cells' looks as pictures, the command
// numbers the cells' state pictures for the encoding (from 0; an equal cell
// shares them) and frees the table afterwards.
TEST_F(MemoryUseCommandTest, TouchCellPicturesAreNumberedForTheEncoding) {
    sDISPLAYREC& display = model::CurrentDisplayRecord();
    const WORD flags = display.displayFlags;
    display.displayFlags = static_cast<WORD>(flags | 0x0080);
    CPageData* page = doc->GetPageVector()->FindPage(1);
    ASSERT_NE(page, nullptr);
    auto* first = new CPushTouchCellData();
    auto* same = new CPushTouchCellData();
    first->SetRectExact({0, 0, 16, 16});
    same->SetRectExact({32, 0, 48, 16});
    page->AddObject(doc->GetServices(), first, false, true);
    page->AddObject(doc->GetServices(), same, false, true);
    ASSERT_NE(g_pProject, nullptr);
    g_pProject->targetSetup.projectMemory = 16;
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); });
    EXPECT_TRUE(win32::chooseMenuBarItem(frame(), ID_MEMORY_USE));
    display.displayFlags = flags;
    EXPECT_EQ(first->GetTouchRecord().stateImages[0], 0);
    EXPECT_EQ(first->GetTouchRecord().stateImages[1], 1);
    EXPECT_EQ(same->GetTouchRecord().stateImages[1], 1);
    EXPECT_EQ(LONG{same->GetTouchRecord().sharedImages}, 0);
    EXPECT_EQ(projectrecord::projectDword(*g_pProject, projectrecord::kLanguagePictures), 0u) << "freed again";
}

// On a panel that draws no TrueType text itself, the command draws a
// TrueType message field's messages for the encoding: equal messages share
// one picture, the field's record names their numbers while the codec
// runs, and the numbers and pictures go again after it.
// A panel that takes TrueType texts as pictures, with a TrueType message
// field on page 1; the panel's flags come back at the end of the test.
class TrueTypePictureTest : public MemoryUseCommandTest {
protected:
    void SetUp() override {
        MemoryUseCommandTest::SetUp();
        sDISPLAYREC& display = model::CurrentDisplayRecord();
        flags = display.displayFlags;
        capabilities = display.capabilities;
        display.displayFlags = static_cast<WORD>(flags | DISPLAY_FLAG_TRUETYPE_TEXT);
        display.capabilities = static_cast<WORD>(capabilities | DISPLAY_CAP_PIXEL_ZORDER);
        CPageData* page = doc->GetPageVector()->FindPage(1);
        ASSERT_NE(page, nullptr);
        field = new CTTFMsgTextField();
        field->Init();
        field->SetFontKind(CHUNK_FONT_TRUETYPE);
        field->SetRectExact({0, 0, 64, 16});
        CMsgString& messages = *field->GetMessageLists()[0];
        messages.DeleteAll();
        for (const char* text : {"Stopped", "Running", "Stopped"}) messages.Append(model::NewMessage(text));
        page->AddObject(doc->GetServices(), field, false, true);
        ASSERT_EQ(field->GetKindCode(), TTF_MSG_FIELD_KIND);
        ASSERT_NE(g_pProject, nullptr);
        g_pProject->targetSetup.projectMemory = 16;
    }
    void TearDown() override {
        restoreFlags();
        MemoryUseCommandTest::TearDown();
    }
    void restoreFlags() {
        sDISPLAYREC& display = model::CurrentDisplayRecord();
        display.displayFlags = flags;
        display.capabilities = capabilities;
    }

    CTTFMsgTextField* field = nullptr;
    WORD flags = 0;
    WORD capabilities = 0;
};

TEST_F(TrueTypePictureTest, ATrueTypeMessageFieldsMessagesArePicturesForTheEncoding) {

    std::vector<DWORD> numbers;
    DWORD pictures = 0;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // The dialog shows the encoded sizes: the preparation is still in place.
        const auto block = win32::resolve(field->GetTrueTypeImageBlock(), field->GetTrueTypeImageCount() * sizeof(DWORD));
        for (std::size_t i = 0; i + sizeof(DWORD) <= block.size(); i += sizeof(DWORD)) {
            DWORD number = 0;
            std::memcpy(&number, block.data() + i, sizeof number);
            numbers.push_back(number);
        }
        pictures = encoding::ImageCount(encoding::TrueTypeImageTable(*g_pProject));
        pilot.press(IDOK);
    });
    boxes.clear();
    EXPECT_TRUE(win32::chooseMenuBarItem(frame(), ID_MEMORY_USE));
    restoreFlags();
    EXPECT_EQ(win32::pendingDialogScripts(), 0u) << "the dialog opened";
    for (const auto& box : boxes.shown()) ADD_FAILURE() << box.text;
    EXPECT_EQ(numbers, (std::vector<DWORD>{1, 2, 1}));
    EXPECT_EQ(pictures, 2u);
    EXPECT_EQ(field->GetTrueTypeImageCount(), 0u) << "freed after the encoding";
    EXPECT_EQ(field->GetTrueTypeImageBlock(), 0u);
    EXPECT_EQ(encoding::TrueTypeImageTable(*g_pProject), 0u);
}

// The ROM file for the card draws the same pictures; they go when the file
// is written, as after every image that leaves the editor.
TEST_F(TrueTypePictureTest, AWrittenRomFileFreesThePicturesItsImageDrew) {
    constexpr std::size_t kMemoryKind = 404;  // external memory: no ROM options asked
    reinterpret_cast<BYTE*>(g_pProject)[kMemoryKind] = 1;
    const std::string rom = (folder.path() / "Panel1.rom").string();
    boxes.clear();
    doc->WriteRomFile(rom.c_str());
    for (const auto& box : boxes.shown()) ADD_FAILURE() << box.text;
    EXPECT_EQ(field->GetTrueTypeImageCount(), 0u);
    EXPECT_EQ(field->GetTrueTypeImageBlock(), 0u);
    EXPECT_EQ(encoding::TrueTypeImageTable(*g_pProject), 0u);
}

}  // namespace

// Without a panel the encoding takes the recipe memory of the project's
// model file for its firmware; the generic description and an invalid file
// give none.
TEST_F(MemoryUseCommandTest, TheModelFileGivesTheRecipeMemory) {
    const std::string model = "[Model]\nModelName=Recipe Panel\nMfgCode=77\n[Display]\nDisplayCode=12\n"
                              "[Attributes]\nVersions=v450\nRecipeSize=8 KByte\nRecipeSizeNetwork=2048\n"
                              "[Attributes.v0450]\nRecipeSize=16384\n";
    const auto file = folder.write("Panels/Recipe.dat", model);
    EXPECT_EQ(ModelFileRecipeMemory(file.string(), 300, false), 8192);
    EXPECT_EQ(ModelFileRecipeMemory(file.string(), 450, false), 16384);
    EXPECT_EQ(ModelFileRecipeMemory(file.string(), 300, true), 2048);
    const auto generic = folder.write("Panels/Generic.dat", model);
    EXPECT_EQ(ModelFileRecipeMemory(generic.string(), 300, false), std::nullopt);
    const auto invalid = folder.write("Panels/Broken.dat", "[Attributes]\nRecipeSize=4096\n");
    EXPECT_EQ(ModelFileRecipeMemory(invalid.string(), 300, false), std::nullopt);
    EXPECT_EQ(ModelFileRecipeMemory("", 300, false), std::nullopt);
}

// With "Download Fonts" on a panel with enhanced and smooth fonts, the
// smooth fonts of the sizes the project uses count beside the image.
TEST_F(MemoryUseCommandTest, SmoothFontsCountBesideTheImage) {
    CPageData* page = doc->GetPageVector()->FindPage(1);
    ASSERT_NE(page, nullptr);
    auto* field = new CNumericField();
    field->Init();
    field->GetRecord()->gridCode = 4;  // double-size text
    field->SetPositionInCells({1, 1});
    field->SetSizeInCells({4, 1});
    field->UpdateRecord();
    page->AddObject(doc->GetServices(), field, false, true);
    sDISPLAYREC& display = PanelWindow().display;
    const WORD capabilities = display.capabilities;
    display.capabilities |= 0x0006;  // enhanced and smooth fonts
    ASSERT_NE(g_pOptionsMgr, nullptr);
    g_pOptionsMgr->bDownloadFonts = TRUE;
    sMEMORYUSE record{};
    ComputeMemoryUse(g_hProject, record, EditorEncodeSettings(*doc));
    EXPECT_GT(record.smoothFontSize, 0u);
    EXPECT_GE(record.extraSize, record.smoothFontSize);

    g_pOptionsMgr->bDownloadFonts = FALSE;
    sMEMORYUSE without{};
    ComputeMemoryUse(g_hProject, without, EditorEncodeSettings(*doc));
    EXPECT_EQ(without.smoothFontSize, 0u);
    EXPECT_EQ(without.extraSize + record.smoothFontSize, record.extraSize);
    display.capabilities = capabilities;
}

#include "model/pages/PageLayers.h"
#include "model/pages/CellLayerCodec.h"
#include "model/text/StaticText.h"

namespace {

// A character panel that keeps attributes: during the encoding the planes of
// a page carry the marks of its large text and of its touch area, and once
// the command is over they are the edited page's again.
class TextPanelMarksTest : public MemoryUseCommandTest {
protected:
    void SetUp() override {
        // The display type names no panel font: with one, the encoding
        // writes large texts as blocks of its glyphs, which carry no marks.
        std::string displays = shelltest::shippedFile("DISPLAYS32.INI");
        const std::string font = "Font=PF6X8\n";
        ASSERT_NE(displays.find(font), std::string::npos);
        displays.erase(displays.find(font), font.size());
        writeIni("DISPLAYS32.INI", displays);
        MemoryUseCommandTest::SetUp();
        if (HasFatalFailure()) return;
        KeepAttributes();
    }
    // The test panel's record says the panel keeps an attribute plane.
    void KeepAttributes() {
        sDISPLAYREC& display = model::CurrentDisplayRecord();
        display.displayFlags = static_cast<WORD>(display.displayFlags | 0x0080);
        ASSERT_FALSE(model::CurrentPanelDescription().IsPixelAddressed());
        ASSERT_TRUE(model::CurrentPanelDescription().HasCharAttributes());
        // The pages were made for the panel as it was.
        for (CPageData* page : *doc->GetPageVector()) page->GetEditBuffer().AdaptToPanelModel(model::CurrentPanelDescription());
    }
    // Page 1's cells as the image holds them.
    std::vector<model::EditCell> StoredCells() {
        std::vector<model::EditCell> cells(model::kWorkCells, model::EditCell{CELL_ORDINARY, ' ', 0, 0, 0, 0, 0});
        const auto characters = model::PageLayerSlot(*g_pProject, model::LayerKind::Characters, 0, 0);
        const auto attributes = model::PageLayerSlot(*g_pProject, model::LayerKind::Attributes, 0, 0);
        if (!characters || !attributes) return {};
        const std::size_t count = model::DecodeRleCells(characters.Get(), cells, model::CellByte::Character);
        model::DecodeRleCells(attributes.Get(), cells, model::CellByte::Attribute);
        cells.resize(count);
        return cells;
    }
    int Columns() const { return model::CurrentPanelDescription().TextColumns(); }
    model::EditCell Cell(const std::vector<model::EditCell>& cells, int row, int column) {
        const std::size_t at = static_cast<std::size_t>(row * Columns() + column);
        return at < cells.size() ? cells[at] : model::EditCell{};
    }
    // Runs Memory Use; what the planes held while its dialog was open.
    std::vector<model::EditCell> CellsDuringMemoryUse() {
        g_pProject->targetSetup.projectMemory = 16;
        std::vector<model::EditCell> during;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            during = StoredCells();
            pilot.press(IDOK);
        });
        EXPECT_TRUE(win32::chooseMenuBarItem(frame(), ID_MEMORY_USE));
        return during;
    }
};

TEST_F(TextPanelMarksTest, MemoryUseEncodesTheMarksOfLargeTextsAndTouchAreasAndLeavesThePageClean) {
    CPageData* page = doc->GetPageVector()->FindPage(1);
    ASSERT_NE(page, nullptr);
    auto* text = new CStaticText("AB");
    text->SetRectExact(model::CellRectToPixels({2, 0, 6, 2}));
    text->GetRecord()->gridCode = CELL_LARGE_BLOCK;
    ASSERT_TRUE(page->AddObject(doc->GetServices(), text, false, true));
    auto* touch = new CPushTouchCellData();
    touch->SetRectExact(model::CellRectToPixels({8, 1, 10, 3}));
    touch->GetRecord()->fieldRef[7] = 192;
    ASSERT_TRUE(page->AddObject(doc->GetServices(), touch, false, true));
    const DWORD number = text->GetRecord()->objectNumber;
    ASSERT_LT(number, 256u);

    auto during = CellsDuringMemoryUse();
    ASSERT_FALSE(during.empty());
    EXPECT_EQ(Cell(during, 0, 2).character, number);
    EXPECT_EQ(Cell(during, 0, 2).attribute, 0x80 | 0x40);
    EXPECT_EQ(Cell(during, 1, 3).attribute, 0x80 | (1 << 1));
    EXPECT_EQ(Cell(during, 1, 8).attribute >> 4, 3) << "odd row, even column";
    EXPECT_EQ(Cell(during, 2, 9).attribute >> 4, 2) << "even row, odd column";
    EXPECT_EQ(Cell(during, 0, 0).attribute, 0);

    auto after = StoredCells();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 10; ++column) EXPECT_EQ(Cell(after, row, column).attribute, 0) << row << "," << column;

    // The project file keeps the page as edited: saved and opened again,
    // its planes carry none of the panel's marks.
    CPavimoDoc* reopened = saveCloseReopen(doc);
    ASSERT_NE(reopened, nullptr);
    doc = reopened;
    after = StoredCells();
    ASSERT_FALSE(after.empty());
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 10; ++column) {
            EXPECT_EQ(Cell(after, row, column).attribute, 0) << row << "," << column;
            EXPECT_NE(Cell(after, row, column).character, number) << row << "," << column;
        }
}

}  // namespace

#include "transfer/CodecCalls.h"
#include "win32/memory.h"

namespace {

// The encodings of the editor hand the codec the current panel model: on a
// model whose display flags carry bit 14 the image's panel setup block has
// bit 6 of its byte 23 set, on one without it clear.
TEST_F(MemoryUseCommandTest, TheImageIsWrittenForTheCurrentPanelModelsCapabilities) {
    sDISPLAYREC& display = PanelWindow().display;
    const WORD flags = display.displayFlags;
    const struct {
        WORD flags;
        bool setupBit;
    } cases[] = {{static_cast<WORD>(flags & ~0x4000), false}, {static_cast<WORD>(flags | 0x4000), true}};
    for (const auto& c : cases) {
        display.displayFlags = c.flags;
        HGLOBAL image = 0;
        sMEMORYUSE use{};
        const LONG size = transfer::EncodePanelImage({static_cast<DWORD>(g_hProject), 0, 0}, &image, nullptr, nullptr,
                                                     false, {}, &use, EditorEncodeSettings(*doc));
        ASSERT_GT(size, 37) << c.flags;
        const auto bytes = win32::resolve(image, static_cast<std::size_t>(size));
        const DWORD setup = static_cast<DWORD>(bytes[2] | bytes[3] << 8);
        ASSERT_LT(setup + 23, bytes.size());
        EXPECT_EQ((bytes[setup + 23] & 0x40) != 0, c.setupBit) << "display flags " << std::hex << c.flags;
        GlobalFree(image);
    }
    display.displayFlags = flags;
}

}  // namespace
