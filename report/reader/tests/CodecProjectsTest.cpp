// Projects as the codecs hand them to the report editor: the synthetic
// project of protocol 30 read back from a project file body and from a panel
// image. Every field address of the first page prints as the plug-in of
// protocol 30 writes it for the same bytes.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProjectRecordOffsets.h"
#include "SyntheticImages.h"
#include "TestProject.h"
#include "rpproject/CProject.h"
#include "testsupport/SyntheticProject.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/path.h"
#include "DrawingCanvas.h"
#include "testsupport/DialogPictures.h"
#include "glyphs/FonWriter.h"
#include "testsupport/TempFolder.h"
#include "win32ui/application.h"

#include <QImage>
#include <fstream>

namespace {

using namespace projectrecord;

// Strides and byte offsets for walking page and field records. The address of field 2, for
// example, starts at 2 * 111 + 63 = 285 in the field table.
constexpr std::size_t kPageRecordSize = 76;
constexpr std::size_t kPageFieldCount = 50;
constexpr std::size_t kPageFields = 52;
constexpr std::size_t kFieldRecordSize = 111;
constexpr std::size_t kFieldAddress = 63;

// The caller owns the returned project and gives it back with testsupport::ReleaseProject.
HGLOBAL buildProject() {
    return testsupport::BuildSyntheticProject(
        {.pages = 2, .fieldsPerPage = 6, .seed = 3, .languages = 2, .recipes = false});
}

// Each field address of page 0 formatted by the reader and by the plug-in itself.
void expectAddressesAsThePluginWrites(HGLOBAL handle) {
    auto* root = static_cast<sPROJECT*>(GlobalLock(handle));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(projectWord(*root, kProtocolNumber), testsupport::kSyntheticProtocol);
    CProject project;
    // Plug-ins are searched for in the program's own folder. If none is found there, the
    // comparison below would have nothing to check, so the helper stops.
    project.GetPLCData().FindAllLibraries((win32::programFolder() + "/").c_str());
    ASSERT_GT(project.GetPLCData().EnumDLLs(), 0);
    project.setProjectHandle(root);

    // Loaded directly as well, so that the expected text comes straight from the exported function
    // and not through the reader's own call path. FreeLibrary below balances this load.
    HMODULE plugin = LoadLibrary("P32MPLC014.DLL");
    ASSERT_NE(plugin, nullptr);
    const auto write =
        reinterpret_cast<CPLCParam::WriteAddressProc>(GetProcAddress(plugin, "ExpWriteLogicalAddressString"));
    ASSERT_NE(write, nullptr);

    const rpproject::ImageView image(root);
    const rpproject::BlockView page = image.follow(kPages).record(0, kPageRecordSize);
    const WORD fields = page.word(kPageFieldCount);
    ASSERT_GT(fields, 0);
    uPLCSETUP setup{};
    // Copied out of the image, as the record's byte offset need not be aligned for the structure.
    std::memcpy(&setup, bytesOf(*root) + kCommRecord, sizeof setup);
    int written = 0;
    for (WORD i = 0; i < fields; ++i) {
        const rpproject::BlockView field = page.follow(kPageFields).record(i, kFieldRecordSize);
        ASSERT_FALSE(field.empty());
        uPLCADR address{};
        std::memcpy(&address, field.data() + kFieldAddress, sizeof address);
        char expected[256] = {};
        // The plug-in receives pointers it could write through, so it works on copies, and the
        // reader then gets the setup and address unchanged.
        uPLCSETUP copy = setup;
        uPLCADR addressCopy = address;
        if (!write(expected, root, &copy, &addressCopy, 0, 0, 0)) continue;  // not an address field
        ++written;
        EXPECT_STREQ(project.GetPLCData().GetPLCAddress(30, root, &setup, address, true, 0, 0, true, &project, 0),
                     expected)
            << "field " << i;
    }
    // Fields the plug-in declines are skipped, so without this check the test would pass even if
    // not a single address had been compared.
    EXPECT_GT(written, 0);
    FreeLibrary(plugin);
    GlobalUnlock(handle);
}

// Answers message boxes with IDOK so that a run without a user does not wait, and puts the
// previous presenter back afterwards.
class QuietBoxes : public ::testing::Test {
protected:
    QuietBoxes() { saved_ = win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return IDOK; }); }
    ~QuietBoxes() override { win32::setMessageBoxPresenter(saved_); }
    win32::MessageBoxPresenter saved_;
};

TEST_F(QuietBoxes, ProjectFileBodyReadBack) {
    mprjtest::Codec codec;
    ASSERT_NE(codec.saveProject, nullptr);
    const HGLOBAL built = buildProject();
    const std::vector<BYTE> body = mprjtest::Save(codec, built);
    // Released before loading, so the project checked below can come only from the saved bytes.
    testsupport::ReleaseProject(built);
    ASSERT_FALSE(body.empty());
    const HGLOBAL loaded = mprjtest::Load(codec, body);
    ASSERT_NE(loaded, 0u);
    expectAddressesAsThePluginWrites(loaded);
    testsupport::ReleaseProject(loaded);
}

TEST_F(QuietBoxes, PanelImageReadBack) {
    savegettest::ImageSession session;
    ASSERT_NE(session.codec.saveProject, nullptr);
    const HGLOBAL built = buildProject();
    // The project is fitted to the panel's memory before it is saved as an image.
    ASSERT_TRUE(session.fitPanelMemory(built));
    HGLOBAL image = 0;
    ASSERT_GT(session.save(built, image), 0);
    testsupport::ReleaseProject(built);
    ASSERT_NE(image, 0u);
    const HGLOBAL uploaded = session.upload(image);
    // The image is a single global block and goes back through GlobalFree, unlike the projects.
    // Freeing it before the check means that the uploaded project has to stand on its own.
    GlobalFree(image);
    ASSERT_NE(uploaded, 0u);
    expectAddressesAsThePluginWrites(uploaded);
    testsupport::ReleaseProject(uploaded);
}

// Every page of a model project read back through the disk codec becomes a
// PNG, drawn with a panel model of its display type and a panel font.
TEST_F(QuietBoxes, EveryPageOfAModelProjectBecomesAPicture) {
    // Qt needs its application object before text can be drawn with fonts.
    win32::ensureGuiApplication();
    mprjtest::Codec codec;
    ASSERT_NE(codec.saveProject, nullptr);
    const HGLOBAL built = buildProject();
    const std::vector<BYTE> body = mprjtest::Save(codec, built);
    testsupport::ReleaseProject(built);
    const HGLOBAL loaded = mprjtest::Load(codec, body);
    ASSERT_NE(loaded, 0u);
    auto* root = static_cast<sPROJECT*>(GlobalLock(loaded));
    const rpproject::ImageView image(root);

    testsupport::TempFolder folder;
    // The path is static state shared by the whole program, so it is saved here and restored after
    // the pictures are made.
    const CString savedIni = CDisplaysInfo::GetDisplaysIniPath();
    {
        // The inner scope ends the project's life before the memory it points into is unlocked and
        // released.
        CProject project;
        project.setProjectHandle(root);
        const std::string ini = (folder.path() / "Displays32.ini").string();
        // The section name is built from the project's own display type, so the model matches
        // whatever type was read back. The temporary stream closes at the end of the statement, so
        // the file is complete when LoadModels reads it.
        std::ofstream(ini) << "[Panel Model]\nColor model=DTYPE" << project.GPIDisplayType() << "\n[DTYPE"
                           << project.GPIDisplayType()
                           << "]\nColumns=40\nRows=16\nCharWidth=8\nCharHeight=16\nFont=MODEL\n";
        // The font file must carry the name stored in the project; if that is blank, the name from
        // the model's Font entry is used.
        std::string fontName = image.root().text(kPanelFontName, 8);
        if (fontName.empty()) fontName = "MODEL";
        glyphs::FonFontSpec font;
        font.width = 8;
        font.height = 16;
        folder.write(fontName + ".FON", glyphs::writeFon({{font}}).bytes);
        CDisplaysInfo::SetDisplaysIniPath(ini.c_str());
        project.GetDisplayInfo()->LoadModels();
        project.displayFontFolder = (folder.path().string() + "/").c_str();
        ASSERT_GT(project.GetNumOfPages(), 0);
        for (int page = 0; page < project.GetNumOfPages(); ++page) {
            CBitmap target;
            ASSERT_EQ(project.CreatePage(page, &target, static_cast<HDC>(nullptr), 0, true), 1);
            const QImage* picture = win32::imageOfBitmap(static_cast<HBITMAP>(target));
            ASSERT_NE(picture, nullptr);
            // 40 columns of 8 pixels make 320, plus 31 gives 351.
            EXPECT_EQ(picture->width(), 40 * 8 + 31);
            const std::string name = "rpproject-model-page-" + std::to_string(page) + ".png";
            // Written outside the temporary folder, so the pictures remain after the test.
            const auto path = testsupport::dialogPictureFolder() / name;
            ASSERT_TRUE(picture->save(QString::fromStdString(path.string()))) << name;
        }
    }
    CDisplaysInfo::SetDisplaysIniPath(savedIni);
    GlobalUnlock(loaded);
    testsupport::ReleaseProject(loaded);
}

}  // namespace
