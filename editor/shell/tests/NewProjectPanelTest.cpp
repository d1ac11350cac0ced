// A new project in the started editor takes the panel model of the main INI
// file: its display, colours and capabilities, its special pages, its grid,
// the objects font for touch objects, and a caption that names file and page.
#include <algorithm>
#include <filesystem>
#include <string>

#include "EditorFixture.h"
#include "graphics/SVGOb.h"
#include "model/pages/ShapeData.h"
#include "pageview/commands/ObjectCmds.h"
#include "pageview/views/PageView.h"
#include "model/panel/PanelDisplayData.h"
#include "model/alarms/AlarmOptions.h"
#include "modelservices/PanelDescription.h"
#include "model/touch/TouchCellData.h"
#include "model/touch/TouchKinds.h"
#include "model/touch/TouchPageList.h"
#include "kernel/objects/LayerData.h"
#include "pageview/dialogs/LayersDlg.h"
#include "pageview/commands/PageEditStrings.h"
#include "kernel/objects/PanelWindow.h"
#include "shell/app/Managers.h"
#include "testsupport/DialogPictures.h"
#include "shell/document/DocumentChunks.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectData.h"
#include "win32/ini.h"
#include "win32/memory.h"

namespace {

constexpr UINT kDataEntryScreen = 32812;
constexpr std::size_t kDisplayTypeByte = 12;

class NewProjectPanelTest : public shelltest::EditorFixture {
protected:
    // The program folder with the graphic colour model chosen in the main INI
    // file and a touch font set, as the editor leaves them after such a
    // project was closed.
    void chooseColourModel() {
        std::string main = shelltest::mainIniWithPanelSetup(
            "DisplayType=14\nModelFileName=MC640.dat\nModelCode=640\nModelSWVersion=100\n");
        writeIni("Pavimo32.ini",
                 main + "\n[Touch Font]\nFaceName=DejaVu Sans\nLFData=20,0,0,0,700,0,0,0,0,0,0,0,0\n");
        writeIni("Panels/MC640.dat", shelltest::shippedFile("Panels/MC640.dat"));
    }
    CPavimoDoc* newProject(const std::string& name) {
        shipIniFiles();
        if (!start()) return nullptr;
        newProjectThroughWizard(name);
        return app->GetCurrentDoc();
    }
    std::string ini() const { return (folder.path() / "Pavimo32.ini").string(); }
    static std::string caption(CPavimoDoc* doc) {
        if (doc->GetViews().empty()) return {};
        char text[256] = {};
        GetWindowText(doc->GetViews().front()->GetParentFrame()->m_hWnd, text, sizeof text);
        return text;
    }
};

TEST_F(NewProjectPanelTest, AGraphicColourModelGivesItsPanelToTheNewProject) {
    chooseColourModel();
    CPavimoDoc* doc = newProject("Plant");
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(g_pProject, nullptr);

    const sDISPLAYREC& display = model::CurrentDisplayRecord();
    EXPECT_EQ(display.displayType, 14);
    EXPECT_STREQ(display.modelName, "MC640");
    EXPECT_EQ(reinterpret_cast<const BYTE*>(g_pProject)[kDisplayTypeByte], 14);
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    EXPECT_TRUE(panel.IsPixelAddressed());
    EXPECT_TRUE(panel.HasColour());
    EXPECT_EQ(panel.ColourBits(), 8);
    EXPECT_TRUE(panel.Has256ColourObjects());
    const VADDR report = g_pProject->reportDefinitions;
    EXPECT_NE(report, 0u) << "the default report settings";

    // The panel's built-in screens are there to edit.
    EXPECT_EQ(doc->GetChunks()->chunks.specialPages.size(), 9u);
    EXPECT_TRUE(shelltest::enabledInMenu(app->m_pMainWnd->m_hWnd, kDataEntryScreen));
    // The grid starts at the model's character cell.
    EXPECT_EQ(PanelWindow().gridSizeX, 8);
    EXPECT_EQ(PanelWindow().gridSizeY, 16);

    // A new touch button: the objects font and the 256-colour defaults.
    std::unique_ptr<CTouchCellData> button(CreateTouchObjectOfKind(model::kTouchPushButton));
    ASSERT_NE(button, nullptr);
    const sTOUCHREC& touch = button->GetTouchRecord();
    EXPECT_STREQ(reinterpret_cast<const char*>(touch.logFont + 28), "DejaVu Sans");
    LONG height = 0, weight = 0;
    std::memcpy(&height, touch.logFont, sizeof height);
    std::memcpy(&weight, touch.logFont + 16, sizeof weight);
    EXPECT_EQ(height, 20);
    EXPECT_EQ(weight, 700);
    const WORD background = touch.background, colourB = touch.colourB;
    EXPECT_EQ(background, 182);
    EXPECT_EQ(colourB, 255);

    // The caption names the file and the page shown (the new project is
    // unsaved: "*"), a special page too.
    EXPECT_EQ(caption(doc), "Plant.ppr : Page 1*");
    win32::scriptNextDialog([](win32::DialogPilot& warning) { warning.press(IDOK); });  // the special-page warning
    app->m_pMainWnd->SendMessage(WM_COMMAND, kDataEntryScreen);
    EXPECT_EQ(doc->GetCurrentPage(), static_cast<int>(kDataEntryScreen));
    EXPECT_EQ(caption(doc).rfind("Plant.ppr : ", 0), 0u) << caption(doc);
    EXPECT_EQ(caption(doc).find("Page 1"), std::string::npos) << caption(doc);

    // Closing keeps the model for the next new project.
    boxes.queueAnswer(IDNO);
    doc->OnCloseDocument();
    char name[64] = {};
    GetPrivateProfileString("Panel Setup", "ModelName", "", name, sizeof name, ini().c_str());
    EXPECT_STREQ(name, "MC640");
    EXPECT_EQ(GetPrivateProfileInt("Panel Setup", "DisplayType", 0, ini().c_str()), 14u);
}

// A fresh user's first new project is on the model the editor ships as the
// default, the colour touch panel, with its newest firmware.
TEST_F(NewProjectPanelTest, AFreshUserGetsTheShippedDefaultModel) {
    writeIni("Pavimo32.ini", shelltest::shippedFile("Pavimo32.ini"));
    shipProgramFolder();
    CPavimoDoc* doc = newProject("Fresh");
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(g_pProject, nullptr);
    const sDISPLAYREC& display = model::CurrentDisplayRecord();
    EXPECT_STREQ(display.modelName, "MC640");
    EXPECT_EQ(display.displayType, 14);
    EXPECT_EQ(display.firmwareMajor * 100 + display.firmwareMinor, 530);
    EXPECT_EQ(reinterpret_cast<const BYTE*>(g_pProject)[kDisplayTypeByte], 14);
    EXPECT_TRUE(model::CurrentPanelDescription().IsPixelAddressed());
}

// With no model named the first display that DISPLAYS32.INI lists is taken,
// never a display type it does not know.
TEST_F(NewProjectPanelTest, NoModelNamedTakesTheFirstListedDisplay) {
    writeIni("Pavimo32.ini", shelltest::noModelMainIni());
    CPavimoDoc* doc = newProject("Fresh");
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(g_pProject, nullptr);
    EXPECT_EQ(reinterpret_cast<const BYTE*>(g_pProject)[kDisplayTypeByte], 1);
    EXPECT_EQ(model::CurrentDisplayRecord().displayType, 1);
    EXPECT_STREQ(model::CurrentDisplayRecord().sectionName, "DTYPE1");
    doc->OnCloseDocument();
    EXPECT_EQ(GetPrivateProfileInt("Panel Setup", "DisplayType", 0, ini().c_str()), 1u);
}

// The data model reads the editor's state through the document: the page
// shown and the layer new objects go to.
TEST_F(NewProjectPanelTest, TheModelSeesThePageAndLayerOfTheEditor) {
    CPavimoDoc* doc = newProject("Layered");
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->GetChunks()->chunks.pages.InsertPage(1));
    EXPECT_EQ(doc->GetCurrentPageNumber(), 1);
    doc->SetCurrentPage(2);
    EXPECT_EQ(doc->GetCurrentPageNumber(), 2);
    EXPECT_EQ(model::CurrentEditorState().UsedPageCount(), 2);
    ASSERT_NE(model::CurrentEditorState().CurrentPage(), nullptr) << "the page a recipe menu reads";
    EXPECT_EQ(model::CurrentEditorState().CurrentPage(), doc->FindEntry(2));

    EditorLayerState().currentLayer = 3;
    std::unique_ptr<CTouchCellData> button(CreateTouchObjectOfKind(model::kTouchPushButton));
    ASSERT_NE(button, nullptr);
    const WORD layer = button->GetTouchRecord().head.layer;
    EXPECT_EQ(layer, 3);
    EditorLayerState().currentLayer = 0;
}

// "&Layers..." opens the one Layers dialog of the project, and the dialog
// goes with the project.
TEST_F(NewProjectPanelTest, TheLayersCommandOpensOneLayersDialog) {
    CPavimoDoc* doc = newProject("Layers");
    ASSERT_NE(doc, nullptr);
    const HWND frame = app->m_pMainWnd->m_hWnd;
    EXPECT_TRUE(shelltest::enabledInMenu(frame, ID_PROJECT_LAYERS));
    EXPECT_EQ(g_pProjectMgr->GetLayersDialog(), nullptr);
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_PROJECT_LAYERS);
    CLayersDlg* dialog = g_pProjectMgr->GetLayersDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog->m_hWnd));
    char caption[64] = {};
    GetWindowText(dialog->m_hWnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "Layers");
    EXPECT_EQ(dialog->GetWorkingLayers().size(), doc->GetLayers().size());
    win32::renderWindowToPng(dialog->m_hWnd, (testsupport::dialogPictureFolder() / "Pavimo_Layers.png").string());
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_PROJECT_LAYERS);
    EXPECT_EQ(g_pProjectMgr->GetLayersDialog(), dialog) << "one dialog";

    doc->OnCloseDocument();
    EXPECT_EQ(g_pProjectMgr->GetLayersDialog(), nullptr);
}

// The started editor makes the pictures of alarm texts that panels with
// TrueType texts show.
TEST_F(NewProjectPanelTest, AlarmTextsBecomePictures) {
    chooseColourModel();
    ASSERT_NE(newProject("Alarms"), nullptr);
    CAlarmRecord record;
    record.PutLanguageText(0, "Pressure low");
    record.SetImageRect(0, MAKELONG(120, 20));
    const HGLOBAL picture = record.RenderTextImage(0);
    ASSERT_NE(picture, 0u);
    BITMAPINFOHEADER header{};
    const auto bytes = win32::resolve(picture);
    ASSERT_GE(bytes.size(), sizeof header);
    std::memcpy(&header, bytes.data(), sizeof header);
    EXPECT_EQ(header.biWidth, 120);
    EXPECT_EQ(header.biBitCount, 1);
    // The text is drawn: the picture is not all black.
    const auto pixels = bytes.subspan(header.biSize + 2 * sizeof(RGBQUAD));
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](BYTE b) { return b != 0; }));
    GlobalFree(picture);
}

// On a graphic panel the editor shows an oval as an oval, and a saved and
// reopened project shows it so again.
TEST_F(NewProjectPanelTest, AnOvalComesBackAsAnOvalAfterSaveAndReopen) {
    chooseColourModel();
    CPavimoDoc* doc = newProject("Shapes");
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CPageView*>(doc->GetViews().front());
    ASSERT_NE(view, nullptr);
    auto* oval = new COvalData();
    oval->SetRectExact({8, 8, 40, 24});
    ASSERT_NE(doc->RunCommand(new CInsertObCmd(doc, oval, 1)), 0);
    EXPECT_NE(dynamic_cast<COvalOb*>(view->GetFirstSelectedOb()), nullptr);

    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    view = dynamic_cast<CPageView*>(doc->GetViews().front());
    ASSERT_NE(view, nullptr);
    int ovals = 0;
    for (CPavOb* object : view->GetPageObjects().GetObjects())
        if (auto* shown = dynamic_cast<COvalOb*>(object)) {
            ++ovals;
            EXPECT_EQ(shown->GetRect(), (model::Rect{8, 8, 40, 24}));
        }
    EXPECT_EQ(ovals, 1);
}

}  // namespace
