// "&Panel Font..." of the editor: the "Select Font" dialog over the panel
// model's fonts (test fonts on the search path), the character size, where
// the choice is stored and the undoable font change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "glyphs/FonWriter.h"
#include "model/text/StaticText.h"
#include "pageview/views/MirakWindow.h"
#include "pageview/commands/ObjectCmds.h"
#include "pageview/commands/PageCmds.h"
#include "kernel/objects/PanelWindow.h"
#include "images/ProjectFile.h"
#include "modelservices/PanelDescription.h"
#include "projecttext/PanelFontBlock.h"
#include "shell/document/DocumentFileHost.h"
#include "shell/project/ProjectData.h"
#include "shell/project/ProjectSideFiles.h"
#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "testsupport/DialogPictures.h"
#include "projecttext/BusyCursor.h"
#include "projecttext/NiceFont.h"
#include "shell/transfer/DocumentRomImages.h"
#include "win32/ini.h"
#include "win32/memory.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

// Drives the editor's font command with scripted dialog input and checks the project, the undo
// list and the INI files afterwards. The dialog tests write font files into a folder on PATH, open
// a project that lists them, adjust the shared PanelWindow() state, queue a script and send the
// menu command. That order matters: opening the project loads FONTA, and the script runs while the
// command is handled. Later tests reuse the same setup for the smooth-font blocks, the files and
// images made from them, and the download table around file writes. The busy cursor test needs no
// project.
constexpr UINT kPanelFontCommand = 32790;
constexpr int kFontName = 871, kRegular = 872, kDouble = 873, kLarge = 874, kExtraLarge = 875;

// SetUp() opens no project, so a test can write its font files first and then call openProject().
class PanelFontDlgTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        savedPath = path != nullptr ? path : "";
        std::filesystem::create_directories(folder.path() / "fonts");
        // The fonts folder goes in front of the old PATH, so a test font is found before a file of
        // the same name further along.
        setenv("PATH", ((folder.path() / "fonts").string() + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override {
        // The base class tears down while PATH still names the test fonts; the old value comes
        // back afterwards.
        shelltest::EditorFixture::TearDown();
        setenv("PATH", savedPath.c_str(), 1);
    }
    // A font file of that face at the given cell heights (width = height).
    void font(const std::string& face, std::vector<int> heights = {8}) {
        glyphs::FonFileSpec layout;
        // Drops whatever sizes the spec starts with, so the file holds exactly one font per
        // requested height.
        layout.fonts.clear();
        for (int height : heights) {
            glyphs::FonFontSpec size;
            size.width = size.height = height;
            size.first = 0;
            size.last = 255;
            size.faceName = face;
            layout.fonts.push_back(size);
        }
        folder.write("fonts/" + face + ".FON", glyphs::writeFon(layout).bytes);
    }
    // The display description is the copy in the test's own folder, so tests may rewrite it.
    std::string displays() const { return (folder.path() / "DISPLAYS32.INI").string(); }
    std::string section() const { return PanelWindow().display.sectionName; }
    // The project with these fonts listed for its display type, FONTA loaded.
    void openProject(const std::vector<std::string>& listed) {
        shipIniFiles();
        ASSERT_TRUE(start());
        newProjectThroughWizard("Fonts");
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        // A null key deletes the whole section, so the shipped fonts vanish from the list and only
        // the names written next remain. A name is written even if it has no file, as with
        // "MISSING".
        WritePrivateProfileString((section() + " Fonts").c_str(), nullptr, nullptr, displays().c_str());
        for (const std::string& name : listed)
            WritePrivateProfileString((section() + " Fonts").c_str(), name.c_str(), (name + ".FON").c_str(),
                                      displays().c_str());
        // Gives FONTA big characters from code 160 on. FONTB gets no such entry, which is what
        // disables the large sizes for it.
        WritePrivateProfileString("FONTA Font", "BigCharStart", "160", displays().c_str());
        // The big characters come with the download characters.
        WritePrivateProfileString(section().c_str(), "DownloadChar", "0x80,0x9F", displays().c_str());
        // FONTA must have been written with font() before this call. A failed ASSERT here leaves
        // only this helper; the calling test goes on.
        ASSERT_TRUE(doc->GetMirakWindow()->LoadPanelFont("FONTA"));
    }
    // Reads from the display type's section. A missing key gives an empty string, so a comparison
    // with a font name fails plainly.
    std::string stored(const std::string& file, const char* key) const {
        char value[64] = "";
        GetPrivateProfileString(section().c_str(), key, "", value, sizeof value, file.c_str());
        return value;
    }
    // The size code sits one bit up in the edit options: option bits of 6 under the mask read as
    // code 3.
    int sizeCode() const { return (PanelWindow().editOptions & EDIT_TEXT_SIZE_MASK) >> 1; }
    void setSizeCode(int code) {
        // Clears the old code before the new one is put in, leaving the other edit options alone.
        // Code 3 is stored as 3 << 1 = 6.
        PanelWindow().editOptions = static_cast<WORD>((PanelWindow().editOptions & ~EDIT_TEXT_SIZE_MASK) | (code << 1));
    }

    std::string savedPath;
    CPavimoDoc* doc = nullptr;
};

TEST_F(PanelFontDlgTest, AnotherFontBecomesAnUndoableFontChange) {
    for (const char* face : {"FONTA", "FONTB"}) font(face);
    // With all four heights FONTE counts as an enhanced font, so it is offered only where the
    // panel has that capability.
    font("FONTE", {8, 16, 32, 64});
    openProject({"FONTA", "MISSING", "FONTB", "FONTE"});
    PanelWindow().display.capabilities |= text::kEnhancedFontsCapability;
    PanelWindow().display.displayFlags |= 0x20;  // double size
    // Code 1 is the large size, which the dialog must show as checked when it opens.
    setSizeCode(1);
    const std::size_t undo = doc->UndoCount();
    // The script is queued before the command is sent, because SendMessage returns only after the
    // dialog has closed. The captures by reference stay valid for that time.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Select Font");
        // "MISSING" is listed in the INI file but has no font file, so the dialog leaves it out.
        EXPECT_EQ(pilot.items(kFontName), (std::vector<std::string>{"FONTA", "FONTB", "FONTE"}));
        EXPECT_EQ(pilot.text(kFontName), "FONTA");
        EXPECT_TRUE(pilot.isChecked(kLarge));
        EXPECT_TRUE(pilot.isEnabled(kLarge) && pilot.isEnabled(kExtraLarge) && pilot.isEnabled(kDouble));
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "text-select-font.png").string());
        pilot.chooseText(kFontName, "FONTB");
        // FONTB has no big characters: large sizes go, double stays.
        EXPECT_FALSE(pilot.isEnabled(kLarge));
        EXPECT_FALSE(pilot.isEnabled(kExtraLarge));
        EXPECT_TRUE(pilot.isEnabled(kDouble));
        pilot.check(kLarge, false);
        pilot.check(kDouble, true);
        pilot.press(IDOK);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, kPanelFontCommand);
    // The font and the size were both changed, yet one undo entry is added.
    ASSERT_EQ(doc->UndoCount(), undo + 1);
    auto* change = dynamic_cast<CChangeFontCmd*>(doc->PeekUndo());
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->GetOldFont(), CString("FONTA"));
    EXPECT_EQ(change->GetNewFont(), CString("FONTB"));
    EXPECT_STREQ(PanelWindow().fonts[0].faceName, "FONTB");
    // The double size is code 3, so the code went from 1 to 3 with the dialog's OK.
    EXPECT_EQ(sizeCode(), 3);
    // No "Panels" folder: the display description keeps the choice.
    EXPECT_EQ(stored(displays(), "Font"), "FONTB");
    // Undo brings the face name back in the panel window; the size code is not checked here.
    ASSERT_TRUE(doc->Undo());
    EXPECT_STREQ(PanelWindow().fonts[0].faceName, "FONTA");
}

TEST_F(PanelFontDlgTest, TheCurrentFontAgainIsStoredButNotUndoable) {
    font("FONTA");
    openProject({"FONTA"});
    // This folder decides where the choice is stored: with it the font goes to userset.dat as
    // "DefaultFont", without it to DISPLAYS32.INI as "Font".
    std::filesystem::create_directories(folder.path() / "Panels");
    const std::size_t undo = doc->UndoCount();
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(kFontName), "FONTA");
        pilot.press(IDOK);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, kPanelFontCommand);
    // OK with an unchanged font still writes the setting, but adds no undo entry.
    EXPECT_EQ(doc->UndoCount(), undo);
    EXPECT_EQ(stored((folder.path() / "Panels" / "userset.dat").string(), "DefaultFont"), "FONTA");
}

TEST_F(PanelFontDlgTest, WithoutBigCharactersOrDoubleSizeOnlyRegularIsLeft) {
    font("FONTB");
    font("FONTA");
    openProject({"FONTA", "FONTB"});
    // A null value deletes the key, so FONTA has no big characters either, whichever of the two
    // fonts is looked at.
    WritePrivateProfileString("FONTA Font", "BigCharStart", nullptr, displays().c_str());
    ASSERT_TRUE(doc->GetMirakWindow()->LoadPanelFont("FONTB"));
    // Takes away the double size; the loaded FONTB already rules out the two large ones.
    PanelWindow().display.displayFlags &= static_cast<WORD>(~0x20);
    // Code 2 is a size the dialog cannot offer now. It shows regular instead, but must not write
    // that back on Cancel.
    setSizeCode(2);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        for (int id : {kDouble, kLarge, kExtraLarge}) EXPECT_FALSE(pilot.isEnabled(id)) << id;
        EXPECT_TRUE(pilot.isChecked(kRegular));
        pilot.press(IDCANCEL);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, kPanelFontCommand);
    EXPECT_EQ(sizeCode(), 2) << "Cancel keeps the character size";
}

TEST_F(PanelFontDlgTest, AtMostTenFontsAndNoEnhancedFontThePanelCannotShow) {
    std::vector<std::string> listed{"FONTA", "FONTE"};
    font("FONTA");
    font("FONTE", {8, 16, 32, 64});
    font("FONTH", {8, 16, 32});  // no 8 x 8 x 8: not enhanced
    listed.push_back("FONTH");
    // Makes thirteen listed names in all. FONTE is skipped without using up a place, so the ten
    // shown are FONTA, FONTH and F0 to F7; F8 and F9 fall off the end.
    for (int i = 0; i < 10; ++i) {
        listed.push_back("F" + std::to_string(i));
        font(listed.back());
    }
    openProject(listed);
    // Done after openProject(), which sets up the panel's display data.
    PanelWindow().display.capabilities &= static_cast<WORD>(~text::kEnhancedFontsCapability);
    // The check looks at the font's sizes and not at the panel: it holds although the capability
    // was just cleared.
    EXPECT_TRUE(text::IsEnhancedFont("FONTE"));
    EXPECT_FALSE(text::IsEnhancedFont("FONTH"));
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(kFontName),
                  (std::vector<std::string>{"FONTA", "FONTH", "F0", "F1", "F2", "F3", "F4", "F5", "F6", "F7"}));
        pilot.press(IDCANCEL);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, kPanelFontCommand);
}

TEST_F(PanelFontDlgTest, ASimpleFontInAProjectWithEnhancedTextsIsAskedFor) {
    font("FONTA");
    font("FONTB");
    openProject({"FONTA", "FONTB"});
    auto* textObject = new CStaticText();
    textObject->SetDefaults();
    textObject->SetRectExact({8, 8, 40, 16});
    // The text must be in the project before the dialog opens, since it is what makes the change
    // to a simple font raise the question.
    ASSERT_NE(doc->RunCommand(new CInsertObCmd(doc, textObject, 1)), 0);
    PanelWindow().display.capabilities |= text::kSmoothFontsCapability | text::kEnhancedFontsCapability;
    PanelWindow().display.displayFlags |= 0x20;
    setSizeCode(0);
    // Counted after the insertion, so the text's own undo entry does not disturb the comparison at
    // the end.
    const std::size_t undo = doc->UndoCount();
    // Earlier boxes are forgotten, so the count of one below means the question alone.
    boxes.clear();
    // The answer has to wait in the queue, because the question appears inside the script's press
    // of OK.
    boxes.queueAnswer(IDCANCEL);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.chooseText(kFontName, "FONTB");
        pilot.check(kRegular, false);
        pilot.check(kDouble, true);
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended()) << "Cancel in the question keeps the dialog open";
        // The first Cancel answered the question; this one closes the dialog, which is still open.
        pilot.press(IDCANCEL);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, kPanelFontCommand);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(std::string(boxes.shown()[0].text),
              "You have selected a simple font.\nSome parts of your project are using enhanced fonts\nand will be "
              "deleted if you choose OK");
    EXPECT_EQ(doc->UndoCount(), undo);
    EXPECT_EQ(sizeCode(), 0) << "the dialog's Cancel keeps the character size";
    EXPECT_STREQ(PanelWindow().fonts[0].faceName, "FONTA");
}

// The smooth fonts of the panel manager: one block per larger size that a
// text of the project uses, with only its characters when asked.
TEST_F(PanelFontDlgTest, SmoothFontsAreBuiltForTheSizesInUse) {
    font("FONTA");
    openProject({"FONTA"});
    ASSERT_NE(g_pProjectMgr, nullptr);
    // This is the panel manager's own object, which the card writer also uses, as the counts at
    // the end show.
    text::CNiceFont& fonts = g_pProjectMgr->GetPanelMgr()->GetNiceFont();
    EXPECT_FALSE(fonts.Build(TRUE)) << "no larger text yet";
    EXPECT_EQ(fonts.GetBlockCount(), 0);
    auto* textObject = new CStaticText();
    textObject->SetDefaults();
    textObject->SetText(0, "AB");
    // The grid code makes the text a larger one; without it there would be nothing to build, as in
    // the first Build().
    textObject->GetRecord()->gridCode = 4;  // double size
    textObject->SetRectExact({0, 0, 32, 16});
    ASSERT_NE(doc->RunCommand(new CInsertObCmd(doc, textObject, 1)), 0);
    ASSERT_TRUE(fonts.Build(TRUE));
    ASSERT_EQ(fonts.GetBlockCount(), 1);
    const text::CNiceFont::Entry& entry = fonts.GetEntry(0);
    EXPECT_EQ(entry.sizeKind, text::kNiceDouble);
    // With a single block the total is just that block's size.
    EXPECT_EQ(fonts.GetTotalSize(), entry.size);
    const auto* block = static_cast<const BYTE*>(GlobalLock(entry.handle));
    ASSERT_NE(block, nullptr);
    // Byte 12 is the length of the name that follows from byte 13, so later fields move with it.
    // For "FONTA" n is 5, and the first character code is at 34 + 5 = 39.
    const std::size_t n = block[12];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block + 13), n), "FONTA");
    EXPECT_EQ(block[21 + n], 1) << "only the text's characters";
    EXPECT_EQ(block[27 + n], 2);
    EXPECT_EQ(block[32 + n], 16);
    EXPECT_EQ(block[34 + n], 'A');
    GlobalUnlock(entry.handle);
    // The block is unlocked before it is freed. WriteSmoothFonts() below then has to build its
    // own.
    fonts.FreeNiceFontImages();

    // The card's smooth-font file of that size: the head {2, kind, 0, 0},
    // then the block.
    PanelWindow().display.capabilities |= text::kSmoothFontsCapability;
    const std::filesystem::path cardFolder = folder.path() / "card";
    std::filesystem::create_directories(cardFolder);
    CDocumentCardHost card(*doc);
    // Appending an empty path adds a trailing separator, so the string names a folder to which a
    // file name can be joined.
    ASSERT_TRUE(card.WriteSmoothFonts((cardFolder / "").string()));
    std::ifstream written(cardFolder / "$$$$-d.rom", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(written), {}};
    ASSERT_GT(bytes.size(), 4u);
    // The length is given because the head contains zero bytes, at which a plain C string would
    // end.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x02\x02\0\0", 4));
    // The name is 13 bytes into the block and the block 4 bytes into the file, so it begins at
    // byte 17.
    EXPECT_EQ(bytes.substr(4 + 13, 5), "FONTA");
    EXPECT_FALSE(std::filesystem::exists(cardFolder / "$$$$-l.rom")) << "no large text";
    // Writing the card leaves no blocks behind in the shared object.
    EXPECT_EQ(fonts.GetBlockCount(), 0);
    EXPECT_EQ(fonts.GetTotalSize(), 0u);
}

// The card and USB image builder's smooth fonts: the images without the
// card program's head, named after the panel font's file, and none for the
// card once that file is gone. Its bitmap master data is the image
// metafile that names "PavImgMF.dat".
TEST_F(PanelFontDlgTest, TheImageBuilderTakesTheSmoothFontsOfThePanelFont) {
    font("FONTA");
    openProject({"FONTA"});
    PanelWindow().display.capabilities |= text::kSmoothFontsCapability;
    auto* textObject = new CStaticText();
    textObject->SetDefaults();
    textObject->SetText(0, "AB");
    textObject->GetRecord()->gridCode = 4;  // double size
    textObject->SetRectExact({0, 0, 32, 16});
    ASSERT_NE(doc->RunCommand(new CInsertObCmd(doc, textObject, 1)), 0);

    CDocumentRomHost rom(*doc);
    EXPECT_TRUE(RomPanelOfDocument(*doc).smoothFonts);
    EXPECT_TRUE(rom.SmoothFontSourceExists());
    EXPECT_EQ(rom.SmoothFontFileName(), "FONTA");
    const auto images = rom.SmoothFontImages();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].first, text::kNiceDouble);
    // Here the name is at byte 13, against byte 17 in the card's file, since the four head bytes
    // are absent.
    EXPECT_EQ(images[0].second.substr(13, 5), "FONTA") << "the block as built, no head";
    const std::string master = rom.BitmapMasterData();
    ASSERT_EQ(master.size(), kEmptyImageMetafileSize);
    EXPECT_EQ(master.substr(13, 12), "PavImgMF.dat");

    // The font stays loaded in the editor; only its file goes. The same host object must notice,
    // so the source is looked up again at each call.
    std::filesystem::remove(folder.path() / "fonts" / "FONTA.FON");
    EXPECT_FALSE(rom.SmoothFontSourceExists());
    CDocumentCardHost card(*doc);
    const std::filesystem::path cardFolder = folder.path() / "card";
    std::filesystem::create_directories(cardFolder);
    EXPECT_FALSE(card.WriteSmoothFonts((cardFolder / "").string()));
    EXPECT_FALSE(std::filesystem::exists(cardFolder / "$$$$-d.rom"));
}

// Around the write of a file the download character set is what the file
// takes: none for the project data file, the set without big characters for
// an EPROM file of a project that keeps none; afterwards the editor has the
// full set again. The element files leave it alone.
TEST_F(PanelFontDlgTest, TheDownloadCharacterSetIsRebuiltAroundAFileWrite) {
    font("FONTA");
    openProject({"FONTA"});
    ASSERT_EQ(model::CurrentPanelDescription().DisplayFlags() & 0x0010, 0) << "not a semi-graphics panel";
    auto* root = reinterpret_cast<BYTE*>(g_pProject);
    // Reads the handle anew each time, because a rebuild may replace it. Copying the bytes works
    // at any offset, aligned or not.
    const auto handle = [&] {
        HGLOBAL table = 0;
        std::memcpy(&table, root + text::kDownloadTableAt, sizeof table);
        return table;
    };
    ASSERT_NE(handle(), HGLOBAL(0)) << "the panel font built the set";
    // The 160 is the "BigCharStart" that openProject() wrote for FONTA.
    ASSERT_EQ(root[text::kDownloadBigStartAt], 160);
    const struct {
        int type;
        BYTE fullTable;        // byte 510 before the write
        bool tableDuring;      // a table while the file is written
        BYTE fullTableDuring;  // byte 510 then
    } cases[] = {
        {images::PROJECT_FILE_DATA, 160, false, 160},
        {images::PROJECT_FILE_EPROM, 0, true, 0},
        {images::PROJECT_FILE_EPROM, 160, true, 160},
        {images::PROJECT_FILE_NETWORK, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Each round sets its own start value, since the round before may have left 160 or 0.
        root[text::kDownloadBigStartAt] = c.fullTable;
        CDocumentFileHost host(doc, g_hProject);
        host.BeforeWrite(c.type);
        EXPECT_EQ(handle() != 0, c.tableDuring);
        EXPECT_EQ(root[text::kDownloadBigStartAt], c.fullTableDuring);
        host.AfterWrite(c.type, true);
        EXPECT_NE(handle(), HGLOBAL(0));
        // The second case starts at 0 and ends at 160, so the rebuild takes the value from the
        // font. The network file rebuilds nothing and keeps its 0.
        EXPECT_EQ(root[text::kDownloadBigStartAt], c.type == images::PROJECT_FILE_NETWORK ? 0 : 160);
    }
}

// The program's busy cursor: eight frames of the hourglass, 150 ms each.
TEST(BusyCursorTest, TheProgramsAnimatedCursorLoads) {
    // This test has no editor fixture to start the program, so the GUI application is set up here.
    win32::ensureGuiApplication();
    const HCURSOR cursor = text::LoadAnimatedCursor(text::kBusyCursorId);
    ASSERT_NE(cursor, nullptr);
    win32::AnimatedCursorDescription description;
    ASSERT_TRUE(win32::describeAnimatedCursor(cursor, description));
    EXPECT_EQ(description.frames, 8);
    EXPECT_EQ(description.sequence, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Eight times 150 ms makes 1200 ms for a full turn.
    EXPECT_EQ(description.milliseconds, std::vector<int>(8, 150));
    // An id that cannot be loaded as an animated cursor gives null.
    EXPECT_EQ(text::LoadAnimatedCursor(483), nullptr);
    DestroyCursor(cursor);
}

}  // namespace
