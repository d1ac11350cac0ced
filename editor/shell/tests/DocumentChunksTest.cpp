// Projects with objects of every family go through the editor's save, close
// and open: the reopened document holds the same pages, objects, key macros
// and languages, on character panels and on graphic panels; within one load
// two saves write the same data file.
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Before the window layer, whose Qt headers define "slots".
#include "model/touch/PushTouchCellData.h"

#include "glyphs/FonWriter.h"
#include "TouchProjectFixture.h"
#include "kernel/objects/PanelWindow.h"
#include "testsupport/TempFolder.h"
#include "win32ui/gdi.h"
#include "afxui/CFileDialog.h"
#include "model/pages/BitmapData.h"
#include "model/text/FontData.h"
#include "model/panel/PanelDisplayData.h"
#include "model/chunks/ProjectChunks.h"
#include "model/pages/ShapeData.h"
#include "model/fields/FieldRec.h"
#include "model/fields/MsgString.h"
#include "model/fields/MsgTextField.h"
#include "model/fields/TrueTypeMessageBlock.h"
#include "model/macros/MacroKeyData.h"
#include "sDISPLAYREC.h"
#include "sBITMAPENTRY.h"
#include "shell/document/DocumentChunks.h"
#include "shell/panel/PanelFontSwitches.h"
#include "model/panel/PanelFile.h"
#include "model/panel/PanelMap.h"
#include "shell/panel/PanelDisplaySync.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/SpecialPageTable.h"
#include "shell/project/ProjectData.h"
#include "win32/memory.h"
#include "NetworkFolder.h"
#include "sNETNODEREC.h"
#include "testsupport/TestDibs.h"

namespace {

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a page holds, in a form that compares.
struct ObjectView {
    int page;
    BYTE kind;
    DWORD number;
    model::Rect rect;
    std::string detail;
    bool operator==(const ObjectView&) const = default;
};
void PrintTo(const ObjectView& v, std::ostream* os) {
    *os << "{p" << v.page << " k" << int(v.kind) << " n" << v.number << " " << v.rect.left << "," << v.rect.top << "," << v.rect.right << "," << v.rect.bottom << " " << v.detail << "}";
}

// Character pages keep the numbers of some objects only: there the view
// leaves numbers out (they are checked to be unique).
std::vector<ObjectView> ViewOf(const CDocumentChunks& chunks, bool withNumbers = true) {
    std::vector<ObjectView> views;
    for (const CPageVector* list : {&chunks.chunks.pages, static_cast<const CPageVector*>(&chunks.chunks.specialPages)}) {
        for (const CPageData* page : *list) {
            CObDataChunkVector objects;
            page->CollectObjects(objects);
            for (CObDataChunk* object : objects) {
                std::string detail;
                if (auto* bitmap = dynamic_cast<CBitmapData*>(object)) detail = bitmap->GetBitmapName();
                views.push_back({page->GetPageNumber(), object->GetKindCode(), withNumbers ? object->GetNumber() : 0,
                                 object->GetRect(), detail});
            }
            objects.clear();
        }
    }
    std::sort(views.begin(), views.end(), [](const ObjectView& a, const ObjectView& b) {
        return std::tie(a.page, a.number, a.kind, a.rect.left, a.rect.top) <
               std::tie(b.page, b.number, b.kind, b.rect.left, b.rect.top);
    });
    return views;
}


std::vector<WORD> KeyCodes(CMacroKeyDataVector* list) {
    std::vector<WORD> codes;
    if (list)
        for (const CMacroKeyData* key : list->Keys()) codes.push_back(key->GetKeyCode());
    return codes;
}

class DocumentChunksTest : public shelltest::TouchProjectFixture {
protected:

    void saveAs(CPavimoDoc* doc, const std::filesystem::path& target) {
        answer = target.string();
        doc->OnFileSaveAs();
        answer.clear();
    }
    CPavimoDoc* open(const std::filesystem::path& header) {
        app->OpenDocumentFile(header.string().c_str());
        return app->GetCurrentDoc();
    }
    std::filesystem::path at(const char* name) { return folder.path() / "projects" / name; }

    template <typename T>
    T* Add(CDocumentChunks& chunks, int page, T* object, model::Rect rect) {
        object->SetRectExact(rect);
        EXPECT_TRUE(chunks.chunks.pages.FindPage(page)->AddObject(&chunks, object, false, false));
        return object;
    }

    // A shape, a field, a touch object, key macros and a second language on
    // two pages; pictures too when asked.
    void Fill(CPavimoDoc& doc, bool graphic, bool pictures) {
        CDocumentChunks& chunks = *doc.GetChunks();
        ASSERT_TRUE(chunks.chunks.pages.InsertPage(1));
        if (pictures) {
            auto* logo = Add(chunks, 1, new CBitmapData(), {0, 0, 8, 8});
            logo->SetBitmapName("LOGO");
            logo->SetDibHandle(testsupport::SeededDib(1));
            auto* again = Add(chunks, 2, new CBitmapData(), {16, 8, 24, 16});
            again->SetBitmapName("LOGO");
            again->SetDibHandle(testsupport::SeededDib(1));
        }
        if (graphic) {
            Add(chunks, 1, new COvalData(), {40, 40, 104, 72});
            Add(chunks, 2, new CRectData(), {8, 64, 56, 80});
        } else {
            Add(chunks, 1, new CCharRectData(), {0, 16, 48, 32});
        }
        auto* field = static_cast<CFieldRec*>(CreateFieldForRecord(2, 0));
        field->Init();
        field->GetFieldRecord()->fieldClass = 2;
        field->SetPositionInCells({10, 3});
        field->SetSizeInCells({4, 1});
        field->UpdateRecord();
        ASSERT_TRUE(chunks.chunks.pages.FindPage(1)->AddObject(&chunks, field, false, false));
        auto* button = new CPushTouchCellData;
        button->SetRect({96, 0, 144, 16});
        ASSERT_TRUE(chunks.chunks.pages.FindPage(2)->AddObject(&chunks, button, false, false));
        for (CPageData* page : chunks.chunks.pages) page->RebuildDrawList();

        chunks.KeyMacros().SetPageCount(2);
        chunks.KeyMacros().GlobalKeys().Append(new CMacroKeyData(10));
        chunks.KeyMacros().GetKeyMacros(2)->Append(new CMacroKeyData(5));

        ASSERT_TRUE(chunks.chunks.languages.EnableLanguages());
        ASSERT_TRUE(chunks.chunks.languages.InsertLanguage(-1, "Deutsch", 0));
        doc.SetDataChanged(TRUE);
    }

    static void ExpectSameProject(CDocumentChunks& chunks, const std::vector<ObjectView>& objects, bool graphic) {
        EXPECT_EQ(chunks.chunks.pages.size(), 2u);
        EXPECT_EQ(ViewOf(chunks, graphic), objects);
        std::vector<ObjectView> numbered = ViewOf(chunks);
        std::set<DWORD> numbers;
        for (const ObjectView& view : numbered) {
            EXPECT_NE(view.number, 0u);
            EXPECT_TRUE(numbers.insert(view.number).second) << "number " << view.number << " twice";
        }
        EXPECT_EQ(KeyCodes(&chunks.KeyMacros().GlobalKeys()), std::vector<WORD>{10});
        EXPECT_EQ(KeyCodes(chunks.KeyMacros().GetKeyMacros(2)), std::vector<WORD>{5});
        EXPECT_EQ(chunks.chunks.languages.GetLanguageCount(), 2);
    }

    void FileRoundTrip(bool graphic) {
        CPavimoDoc* doc = NewProject(graphic);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->GetCommitTarget(), graphic ? kCommitGraphicPanel : kCommitTextPanel);
        Fill(*doc, graphic, false);
        const std::vector<ObjectView> objects = ViewOf(*doc->GetChunks(), graphic);
        ASSERT_EQ(objects.size(), graphic ? 4u : 3u);
        saveAs(doc, at("A.ppr"));
        doc->OnCloseDocument();
        ASSERT_EQ(g_hProject, 0u);

        doc = open(at("A.ppr"));
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(doc->GetChunks(), nullptr);
        ExpectSameProject(*doc->GetChunks(), objects, graphic);
        // The graphic capability comes from a panel model file, which this
        // program folder does not have.
        if (graphic) model::CurrentDisplayRecord().capabilities |= DISPLAY_CAP_PIXEL_ZORDER;

        // Saved again under other names, within one load: the same bodies,
        // and the project they hold opens with the same chunks.
        saveAs(doc, at("B.ppr"));
        saveAs(doc, at("C.ppr"));
        EXPECT_EQ(readText(at("B.mpr")), readText(at("C.mpr")));
        doc->OnCloseDocument();
        doc = open(at("C.ppr"));
        ASSERT_NE(doc, nullptr);
        ExpectSameProject(*doc->GetChunks(), objects, graphic);
    }

    // Committed into the image and built again from it, with pictures.
    void ImageRoundTrip(bool graphic) {
        CPavimoDoc* doc = NewProject(graphic);
        ASSERT_NE(doc, nullptr);
        Fill(*doc, graphic, true);
        const std::vector<ObjectView> objects = ViewOf(*doc->GetChunks(), graphic);
        doc->CommitToImage(doc->GetCommitTarget());
        CDocumentChunks rebuilt;
        EXPECT_FALSE(rebuilt.HasTouchObjectOfKind(2));
        rebuilt.BuildChunks(*g_pProject, false);
        ExpectSameProject(rebuilt, objects, graphic);
        EXPECT_TRUE(rebuilt.HasTouchObjectOfKind(2));  // the push button
        EXPECT_FALSE(rebuilt.HasTouchObjectOfKind(11));
        // A second commit of the rebuilt chunks gives what the first gave.
        doc->CommitToImage(doc->GetCommitTarget());
        CDocumentChunks again;
        again.BuildChunks(*g_pProject, false);
        EXPECT_EQ(ViewOf(again, graphic), ViewOf(rebuilt, graphic));
    }

    shelltest::FileDialogAnswer files;
    std::string& answer = files.answer;
};

TEST_F(DocumentChunksTest, CharacterPanelProjectKeepsEveryObjectThroughSaveAndOpen) { FileRoundTrip(false); }

TEST_F(DocumentChunksTest, GraphicPanelProjectKeepsEveryObjectThroughSaveAndOpen) { FileRoundTrip(true); }

TEST_F(DocumentChunksTest, CharacterPanelChunksComeBackFromTheCommittedImage) { ImageRoundTrip(false); }

TEST_F(DocumentChunksTest, GraphicPanelChunksComeBackFromTheCommittedImage) { ImageRoundTrip(true); }

// An object made from a record takes the record when it is whole; a record
// cut short is refused rather than read past its end (each record lies in a
// block of its own length, so a read past it is seen).
TEST_F(DocumentChunksTest, AnObjectIsMadeFromAWholeRecordOnlyAndAShortOneIsRefused) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    CDocumentChunks& chunks = *doc->GetChunks();
    auto* field = static_cast<CFieldRec*>(CreateFieldForRecord(2, 0));
    field->Init();
    std::unique_ptr<CObDataChunk> kinds[] = {std::unique_ptr<CObDataChunk>(new CCharRectData()),
                                             std::unique_ptr<CObDataChunk>(new CPushTouchCellData()),
                                             std::unique_ptr<CObDataChunk>(field)};
    for (const auto& kind : kinds) {
        const BYTE type = kind->GetRecord()->type;
        SCOPED_TRACE("type " + std::to_string(type));
        kind->SetRectExact({8, 16, 56, 32});
        kind->GetRecord()->objectNumber = 7;
        const std::size_t size = kind->GetRecordSize();
        ASSERT_GT(size, sizeof(sOBHDR));
        std::vector<BYTE> whole(size);
        std::memcpy(whole.data(), kind->GetRecord(), sizeof(sOBHDR));
        std::unique_ptr<CObDataChunk> made(chunks.CreateObjectChunk(type, kind->GetRecord()->subKind, whole));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetRecord()->type, type);
        EXPECT_EQ(made->GetNumber(), 7u) << "the record was not taken";
        for (const std::size_t shortBy : {std::size_t{1}, size - sizeof(sOBHDR) + 1, size - 8}) {
            const std::vector<BYTE> cut(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(shortBy));
            EXPECT_EQ(chunks.CreateObjectChunk(type, kind->GetRecord()->subKind, cut), nullptr)
                << cut.size() << " of " << size << " bytes";
        }
        std::unique_ptr<CObDataChunk> fresh(chunks.CreateObjectChunk(type, kind->GetRecord()->subKind, {}));
        ASSERT_NE(fresh, nullptr) << "without a record a new object";
        EXPECT_NE(fresh->GetNumber(), 7u);
    }
}

// The project's firmware version against its panel model file.
class FirmwareOnBuildTest : public DocumentChunksTest {
protected:
    void SetUp() override {
        folder.write("Panels/Line.dat", "[Model]\nModelName=Line\nMfgCode=77\n[Attributes]\nVersions=v510,v530\n");
        folder.write("Panels/Generic.dat",
                     "[Model]\nModelName=Generic\nMfgCode=-1\n[Attributes]\nVersions=v100,v200\n");
        DocumentChunksTest::SetUp();
    }
    // A project of the panel model 77 with the firmware version, built again
    // from its image as an open builds it; the messages shown on the way.
    std::vector<std::string> BuildWithVersion(int version, int& kept) {
        std::filesystem::create_directories(folder.path() / "projects");
        newProjectThroughWizard("Line1");
        CPavimoDoc* doc = app->GetCurrentDoc();
        BYTE* block = doc ? model::GetPanelModelBlock(*g_pProject) : nullptr;
        if (block == nullptr) return {"no project"};
        sDISPLAYREC& display = model::CurrentDisplayRecord();
        display.mfgCode = 77;
        display.firmwareMajor = static_cast<BYTE>(version / 100);
        display.firmwareMinor = static_cast<BYTE>(version % 100);
        doc->CommitToImage(doc->GetCommitTarget());
        // This program folder has no panel font file, so the new project's
        // image names none; an opened project that names none says so.
        for (std::size_t at : {494, 734}) std::memcpy(reinterpret_cast<char*>(g_pProject) + at, "PF6X8", 6);
        boxes.clear();
        doc->BuildFromImage(g_pProject, FALSE);
        kept = display.firmwareMajor * 100 + display.firmwareMinor;
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown()) texts.push_back(box.text);
        return texts;
    }
};

TEST_F(FirmwareOnBuildTest, MissingAndUnknownVersionsAreReplacedWithAMessage) {
    int kept = 0;
    EXPECT_EQ(BuildWithVersion(0, kept),
              std::vector<std::string>{"The project does not contain the panel firmware version.\n  Please open the "
                                       "Panel Setup dialog and select the correct version number."});
    EXPECT_EQ(kept, 530);
    // The image keeps the substitute.
    EXPECT_EQ(model::GetPanelModelBlock(*g_pProject)[6], 5);
    EXPECT_EQ(model::GetPanelModelBlock(*g_pProject)[7], 30);
}

TEST_F(FirmwareOnBuildTest, AVersionTheFileDoesNotListBecomesTheNextOne) {
    int kept = 0;
    EXPECT_EQ(BuildWithVersion(520, kept),
              std::vector<std::string>{"The project contains FW version 5.20 not described in the Panel Database.\nIt "
                                       "will be substituted by version 5.30.\""});
    EXPECT_EQ(kept, 530);
}

TEST_F(FirmwareOnBuildTest, AListedVersionStaysAndANewProjectIsQuiet) {
    std::filesystem::create_directories(folder.path() / "projects");
    boxes.clear();
    newProjectThroughWizard("Quiet");
    ASSERT_NE(app->GetCurrentDoc(), nullptr);
    EXPECT_TRUE(boxes.shown().empty());
    // The generic panel's default version.
    EXPECT_EQ(model::CurrentDisplayRecord().firmwareMajor * 100 + model::CurrentDisplayRecord().firmwareMinor, 200);
    app->GetCurrentDoc()->OnCloseDocument();

    int kept = 0;
    EXPECT_TRUE(BuildWithVersion(510, kept).empty());
    EXPECT_EQ(kept, 510);
}

// The program-wide display properties are the panel setup part of the
// display record: the key dialog, the macro editor and the shapes read them.
TEST(PanelDisplaySyncTest, TheSetupPartOfTheDisplayRecordBecomesTheProperties) {
    struct Case {
        WORD displayFlags, touchType;
        BYTE major, minor;
        WORD capabilities;
        bool popup;
    };
    for (const Case c : {Case{0x0008, 2, 5, 30, 0x0180, true}, Case{0xFFF7, 0xFFFF, 0, 0, 0x0000, false}}) {
        sDISPLAYREC record{};
        record.displayFlags = c.displayFlags;
        record.touchType = c.touchType;
        record.firmwareMajor = c.major;
        record.firmwareMinor = c.minor;
        record.capabilities = c.capabilities;
        const model::PanelDisplayProperties properties = PanelDisplayPropertiesOf(record);
        EXPECT_EQ(properties.popupSupport, c.popup);
        EXPECT_EQ(properties.keyDialogValue, static_cast<SHORT>(c.touchType));
        EXPECT_EQ(properties.firmwareMajor, c.major);
        EXPECT_EQ(properties.firmwareMinor, c.minor);
        EXPECT_EQ(properties.flags, c.capabilities);
    }
}

// A build takes the panel of the image, with its reconciled firmware, into
// the properties; closing the project leaves the defaults.
TEST_F(FirmwareOnBuildTest, TheDisplayPropertiesFollowTheBuiltPanelUntilItCloses) {
    std::filesystem::create_directories(folder.path() / "projects");
    newProjectThroughWizard("Line1");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    sDISPLAYREC& display = model::CurrentDisplayRecord();
    display.mfgCode = 77;
    display.firmwareMajor = 5;
    display.firmwareMinor = 20;
    display.capabilities |= model::kDisplayPixelObjects | 0x0100;
    doc->CommitToImage(doc->GetCommitTarget());
    model::CurrentPanelDisplayProperties() = {};
    doc->BuildFromImage(g_pProject, TRUE);

    const model::PanelDisplayProperties& properties = model::CurrentPanelDisplayProperties();
    EXPECT_EQ(properties.firmwareMajor * 100 + properties.firmwareMinor, 530);
    EXPECT_EQ(properties.flags & (model::kDisplayPixelObjects | 0x0100), model::kDisplayPixelObjects | 0x0100);
    EXPECT_EQ(properties.keyDialogValue, static_cast<SHORT>(display.touchType));

    // A command that changed the panel model is followed.
    display.capabilities &= static_cast<WORD>(~model::kDisplayPixelObjects);
    doc->OnCommandExecuted(nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(properties.flags & model::kDisplayPixelObjects, 0);

    doc->OnCloseDocument();
    EXPECT_EQ(model::CurrentPanelDisplayProperties().flags, 0);
    EXPECT_EQ(model::CurrentPanelDisplayProperties().firmwareMajor, 0);
}

// Before an image leaves the editor the internal controller takes the
// protocol number its driver runs under, and the commit keeps it.
TEST_F(DocumentChunksTest, TheInternalControllersProtocolSurvivesTheCommit) {
    std::filesystem::create_directories(folder.path() / "projects");
    newProjectThroughWizard("Line1");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    shelltest::InternalControllerSlot controller(89);
    ASSERT_TRUE(controller.installed());
    g_pProject->targetSetup.protocolNumber = 214;
    reinterpret_cast<BYTE*>(g_pProject)[81] = 214;

    doc->PrepareControllerTags();
    doc->CommitToImage(doc->GetCommitTarget());
    EXPECT_EQ(WORD{g_pProject->targetSetup.protocolNumber}, 107);
    EXPECT_EQ(reinterpret_cast<BYTE*>(g_pProject)[81], 107);

}

// A panel that routes between networks gets a subnet mask when the project
// has none, and the gateway's use flag when a gateway is set; a controller
// of the network whose plug-in is missing is named in one message.
TEST_F(DocumentChunksTest, ABuildFillsTheNetworkDefaultsAndNamesMissingPlugins) {
    std::filesystem::create_directories(folder.path() / "projects");
    newProjectThroughWizard("Line1");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    model::CurrentDisplayRecord().capabilities |= 0x0800;
    doc->CommitToImage(doc->GetCommitTarget());
    struct Case {
        std::array<BYTE, 4> mask;
        BYTE gateway;
        std::array<BYTE, 4> expectedMask;
        BYTE expectedUse;
    };
    for (const Case& c : {Case{{0, 0, 0, 0}, 10, {255, 255, 255, 0}, 1}, Case{{255, 255, 0, 0}, 0, {255, 255, 0, 0}, 0}}) {
        BYTE* bytes = reinterpret_cast<BYTE*>(g_pProject);
        std::copy(c.mask.begin(), c.mask.end(), bytes + 952);
        bytes[942] = c.gateway;
        bytes[947] = 0;
        doc->BuildFromImage(g_pProject, TRUE);
        bytes = reinterpret_cast<BYTE*>(g_pProject);
        EXPECT_TRUE(std::equal(c.expectedMask.begin(), c.expectedMask.end(), bytes + 952)) << int(c.gateway);
        EXPECT_EQ(bytes[947], c.expectedUse);
    }

    reinterpret_cast<BYTE*>(g_pProject)[411] = 1;
    sNETNODEREC node{};
    node.nodeId = 3;
    const WORD notInstalled = 66;
    std::memcpy(node.moreData + 5, &notInstalled, sizeof notInstalled);
    ASSERT_TRUE(ExpRegisterNetNodeData(&g_pProject->network, &node));
    boxes.clear();
    doc->BuildFromImage(g_pProject, TRUE);
    ASSERT_EQ(boxes.shown().size(), 1u);
    const std::string& text = boxes.shown()[0].text;
    EXPECT_EQ(text.rfind("The following dll's configured for Mirnet/RizAvi are Missing ...       \n", 0), 0u) << text;
    // One line for the one missing plug-in.
    EXPECT_NE(text.find("\nP32"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST_F(DocumentChunksTest, FitZoomFollowsTheFrameOfTheFirstView) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->GetViews().empty());
    CFrameWnd* frame = doc->GetViews().front()->GetParentFrame();
    ASSERT_NE(frame, nullptr);
    // Cells of 8 x 8 pixels.
    const int pageWidth = doc->GetMirakWindow()->GetPageColumnCount() * 8;
    const int pageHeight = doc->GetMirakWindow()->GetPageRowCount() * 8;
    frame->MoveWindow(0, 0, 100, 100, FALSE);
    EXPECT_EQ(doc->GetFitZoom(), 50);
    frame->MoveWindow(0, 0, 8000, 8000, FALSE);
    EXPECT_EQ(doc->GetFitZoom(), 800);
    frame->MoveWindow(0, 0, 1000, 1000, FALSE);
    CRect client;
    frame->GetClientRect(&client);
    EXPECT_EQ(doc->GetFitZoom(), FitZoom(client.Width(), client.Height(), pageWidth, pageHeight));
    EXPECT_GT(doc->GetFitZoom(), 50);
    CPavimoDoc empty;
    EXPECT_EQ(empty.GetFitZoom(), 50);
}

// Images that leave the editor carry the texts of the TrueType message
// fields; an image from a ROM file gives them back to the fields.
TEST_F(DocumentChunksTest, ExportedImagesCarryTheTrueTypeMessageTexts) {
    CPavimoDoc* doc = NewProject(true);
    ASSERT_NE(doc, nullptr);
    model::CurrentDisplayRecord().displayFlags |= DISPLAY_FLAG_TRUETYPE_TEXT;
    CDocumentChunks& chunks = *doc->GetChunks();
    auto* field = new CTTFMsgTextField;
    field->Init();
    field->SetFontKind(CHUNK_FONT_TRUETYPE);
    field->SetRectExact({0, 0, 64, 16});
    CMsgString& messages = *field->GetMessageLists()[0];
    messages.DeleteAll();
    for (const char* text : {"Open", "Closed"}) messages.Append(model::NewMessage(text));
    ASSERT_TRUE(chunks.chunks.pages.FindPage(1)->AddObject(&chunks, field, false, false));
    ASSERT_TRUE(field->GetKindCode() == 38 || field->GetKindCode() == 39);
    const DWORD number = field->GetNumber();
    const auto* table = win32::resolveAs<sTTFMSGBLOCK>(g_pProject->setupBlock + 56);
    ASSERT_NE(table, nullptr);

    // A save leaves the table alone; an export writes it, and again the same.
    doc->CommitToImage(doc->GetCommitTarget());
    EXPECT_EQ(table->fieldCount, 0u);
    for (int round = 0; round < 2; ++round) {
        doc->SetImageExport(TRUE, (folder.path() / "Line1.rom").string().c_str());
        doc->CommitToImage(doc->GetCommitTarget());
        doc->SetImageExport(FALSE);
        ASSERT_EQ(table->fieldCount, 1u);
        EXPECT_EQ(win32::resolveAs<sTTFMSGFIELD>(table->fields)->objectNumber, number);
    }

    // The fields of the image built again take their texts from the table
    // (as many as each field holds messages: a decoded panel image keeps
    // their number).
    messages.DeleteAll();
    ASSERT_TRUE(doc->BuildFromRomImage());
    auto* loaded = dynamic_cast<CTTFMsgTextField*>(doc->GetChunks()->chunks.pages.FindPage(1)->FindObject(number));
    ASSERT_NE(loaded, nullptr);
    CMsgString& back = *loaded->GetMessageLists()[0];
    ASSERT_FALSE(back.GetStringVector().empty());
    EXPECT_EQ(std::string(back.GetStringVector()[0]->GetLanguage(0).str()), "Open");
    back.DeleteAll();
    for (const char* text : {"", ""}) back.Append(model::NewMessage(text));
    EXPECT_EQ(doc->GetChunks()->LoadMessageFieldTable(*g_pProject), 1);
    std::vector<std::string> texts;
    for (const CLightMLStringBasic* message : back.GetStringVector()) texts.push_back(message->GetLanguage(0).str());
    EXPECT_EQ(texts, (std::vector<std::string>{"Open", "Closed"}));
}

// Switching the panel font bitmap on builds it from the panel font of the
// display model while a project is open.
TEST_F(DocumentChunksTest, ThePanelFontBitmapIsThePanelFontsGlyphs) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    glyphs::FonFileSpec layout;
    layout.fonts[0].first = 0;
    layout.fonts[0].last = 255;
    layout.fonts[0].faceName = "SWITCHFT";
    testsupport::TempFolder fonts;
    const std::string file = fonts.write("SWITCHFT.FON", glyphs::writeFon(layout).bytes).string();
    ASSERT_GT(AddFontResource(file.c_str()), 0);
    sPANELWINDOW& panel = PanelWindow();
    std::strcpy(panel.fonts[0].faceName, "SWITCHFT");
    panel.fontCount = 1;
    panel.display.charWidth = 8;
    panel.display.charHeight = 8;
    SetPanelFontBitmapMode(true, *g_pProject, 0);
    const auto descriptor = win32::resolve(g_pProject->graphicFont);
    ASSERT_EQ(descriptor.size(), FONTDESC_GLYPHS_OFFSET + 256u * 8);
    EXPECT_EQ(descriptor[FONTDESC_WIDTH_OFFSET], 8);
    EXPECT_EQ(descriptor[FONTDESC_HEIGHT_OFFSET], 8);
    for (int code : {0x20, 0x41, 0xFE})
        EXPECT_EQ(descriptor[FONTDESC_GLYPHS_OFFSET + 8 * code + 1], BYTE(~glyphs::patternByte(code, 0, 1, 8)));
    EXPECT_EQ(GetPanelFontPages(*g_pProject), +g_pProject->pageCount);

    // Switched off, the bitmap goes; without an open project nothing builds it.
    SetPanelFontBitmapMode(false, *g_pProject, 0);
    EXPECT_EQ(+g_pProject->graphicFont, 0u);
    doc->OnCloseDocument();
    sPROJECT bare{};
    SetPanelFontBitmapMode(true, bare, 0);
    EXPECT_EQ(+bare.graphicFont, 0u);
    RemoveFontResource(file.c_str());
}

TEST(PanelModelFilesTest, VersionsOfTheList) {
    testsupport::TempFolder folder;
    const struct {
        const char* list;
        std::vector<WORD> versions;
    } cases[] = {
        {"v100,v510,v530", {0, 100, 510, 530}},
        {"530, V510", {0, 510, 530}},
        {"", {0}},
    };
    for (const auto& c : cases) {
        folder.write("P.dat", std::string("[Attributes]\nVersions=") + c.list + "\n");
        EXPECT_EQ(model::CPanelFile((folder.path() / "P.dat").string()).Versions(), c.versions) << c.list;
    }
    EXPECT_EQ(model::CPanelFile((folder.path() / "None.dat").string()).Versions(), std::vector<WORD>{0});
}

TEST(PanelModelFilesTest, TheModelsFileOrTheGenericOne) {
    testsupport::TempFolder folder;
    const std::string panels = (folder.path() / "Panels").string();
    EXPECT_EQ(panelfiles::FindModelFileByCode(40, panels), "");
    folder.write("Panels/B.dat", "[Model]\nModelName=B\nMfgCode=40\n");
    folder.write("Panels/Generic.dat", "[Model]\nModelName=Generic\nMfgCode=-1\n");
    folder.write("Panels/C.txt", "[Model]\nModelName=C\nMfgCode=41\n");
    EXPECT_EQ(std::filesystem::path(panelfiles::FindModelFileByCode(40, panels)).filename(), "B.dat");
    EXPECT_EQ(std::filesystem::path(panelfiles::FindModelFileByCode(41, panels)).filename(), "Generic.dat");
}

// Each job's image record followed by its destinations' addresses.
std::vector<std::vector<BYTE>> JobImages(const CTransferPlcData& jobs) {
    std::vector<std::vector<BYTE>> images;
    for (int i = 1; i <= jobs.GetJobCount(); ++i) {
        const CPlc2PlcJob& job = *jobs.GetJob(i);
        const sTFRJOB record = job.ToRecord();
        std::vector<BYTE> bytes(reinterpret_cast<const BYTE*>(&record), reinterpret_cast<const BYTE*>(&record + 1));
        for (const CPlc2PlcDest& destination : job.destinations)
            bytes.insert(bytes.end(), destination.address.begin(), destination.address.end());
        images.push_back(bytes);
    }
    return images;
}

// Transfer jobs with their ends go into the committed image, come back from
// it, and stay through save, close and open.
class TransferJobsTest : public DocumentChunksTest {
protected:
    void RoundTrip(bool graphic) {
        CPavimoDoc* doc = NewProject(graphic);
        ASSERT_NE(doc, nullptr);
        CTransferPlcData& jobs = doc->GetChunks()->transferJobs;
        for (BYTE seed : {BYTE{3}, BYTE{9}}) {
            auto* job = new CPlc2PlcJob();
            job->transferSize = static_cast<WORD>(2 * seed);
            job->cyclic = seed == 3;
            job->cycleTime = seed == 3 ? 0x83 : 0;
            job->source.address.fill(seed);
            job->source.conversionCount = 1;
            job->source.conversions[0] = 1;
            job->destinations[0].address.fill(static_cast<BYTE>(seed + 100));
            ASSERT_TRUE(jobs.InsertJob(job, jobs.GetJobCount()));
        }
        // The conversion lists are the plug-ins' answer, made again by every
        // commit (this project's plug-in converts nothing); the rest is the
        // jobs' own.
        doc->CommitToImage(doc->GetCommitTarget());
        EXPECT_EQ(jobs.GetJob(1)->source.conversionCount, 0);
        const auto expected = JobImages(jobs);
        CDocumentChunks rebuilt;
        rebuilt.BuildChunks(*g_pProject, false);
        EXPECT_EQ(JobImages(rebuilt.transferJobs), expected);

        saveAs(doc, at(graphic ? "G.ppr" : "T.ppr"));
        doc->OnCloseDocument();
        doc = open(at(graphic ? "G.ppr" : "T.ppr"));
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(doc->GetChunks(), nullptr);
        EXPECT_EQ(JobImages(doc->GetChunks()->transferJobs), expected);
        doc->OnCloseDocument();
    }
};

TEST_F(TransferJobsTest, CharacterPanelProjectKeepsItsJobs) { RoundTrip(false); }

TEST_F(TransferJobsTest, GraphicPanelProjectKeepsItsJobs) { RoundTrip(true); }

}  // namespace
