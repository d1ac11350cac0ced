/*
 * Checks that project data files and templates survive a round trip through the shell's writer and
 * reader, and that damaged or foreign input is refused with the right message. The tests share the
 * global project, g_hProject with its locked view g_pProject, so a project has to be released
 * before the next one is made or read. A typical test builds an image from a small ini text, saves
 * it, patches bytes of the saved file and reads it back. Results are judged by the return value,
 * by raw bytes of the root record and by the message boxes caught in a sink.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "StringFolder.h"
#include "TemplateFile.h"
#include "UtilityFrame.h"
#include "controllers/KeptProtocolModule.h"
#include "model/chunks/ProjectImage.h"
#include "shell/panel/NewProjectImage.h"
#include "shell/project/ProjectData.h"
#include "shell/project/ProjectDataFile.h"
#include "testsupport/Mutations.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/path.h"
#include "win32ui/testing.h"

namespace {

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the two bytes out instead of casting the pointer, so any offset into the record can be
// read whatever its alignment.
WORD u16At(const BYTE* at) {
    WORD value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Gives a test its own folder and message sink. TearDown releases whatever project is still open,
// so a test may stop at a failed ASSERT without leaving the globals set for the next one.
class DataFileTest : public ::testing::Test {
protected:
    // As the program's start-up does: image blocks come from its allocator.
    void SetUp() override { SetAppFmalloc(&AppFmallocExport); }
    void TearDown() override { releaseProject(); }

    // May be called twice: the handle is zeroed, so TearDown after an explicit release skips the
    // image. The lock is given back before the image is released, and g_pProject is cleared
    // because it points into that image. The kept plug-in is dropped even when no project is open.
    void releaseProject() {
        if (g_hProject) {
            GlobalUnlock(g_hProject);
            model::ReleaseProjectImage(g_hProject);
        }
        g_hProject = 0;
        g_pProject = nullptr;
        controllers::KeptFirstProtocolModule().Release();
    }

    // The ini file is rewritten on each call, so settings of an earlier image in the same test
    // don't carry over. The new image is reached through g_hProject and g_pProject.
    HGLOBAL newImage(const std::string& iniText = "") {
        folder.write("Pavimo32.ini", iniText);
        NewProjectSettings settings;
        settings.iniPath = (folder.path() / "Pavimo32.ini").string();
        settings.description = "This is a Pavimo application";
        return CreateNewProjectImage(0, settings);
    }

    // A data file of a new project, as bytes.
    std::string savedNewProject() {
        // EXPECT is used because the ASSERT macros return without a value and don't compile in a
        // function that returns a string.
        EXPECT_TRUE(newImage());
        EXPECT_TRUE(WriteProjectDataFile(path(), g_hProject)) << shownTexts();
        releaseProject();
        return readText(path());
    }

    std::string path(const char* name = "Plant.mpr") { return (folder.path() / name).string(); }

    // Ends each text with "|", so a comparison with one expected string also checks how many boxes
    // appeared and in what order.
    std::string shownTexts() const {
        std::string texts;
        for (const auto& box : boxes.shown()) texts += box.text + "|";
        return texts;
    }

    testsupport::TempFolder folder;
    win32::MessageBoxSink boxes;
};

TEST_F(DataFileTest, NewImageHasItsDefaults) {
    ASSERT_TRUE(newImage());
    // The record is read by byte offset rather than by member, so a shift in its layout makes the
    // test fail.
    const BYTE* root = reinterpret_cast<const BYTE*>(g_pProject);
    EXPECT_EQ(root[4], 80);
    EXPECT_EQ(root[5], 65);
    EXPECT_EQ(root[855], 1);
    EXPECT_EQ(u16At(root + 866), 9600);
    EXPECT_EQ(root[869], 8);
    EXPECT_EQ(root[870], 1);
    EXPECT_EQ(root[411], 0);
    const WORD pageCount = g_pProject->pageCount;
    ASSERT_EQ(pageCount, 1);
    char name[32];
    RemoveString(model::GetPageRecord(*g_pProject, 1)->nameText, g_pProject, name, sizeof name, FALSE);
    EXPECT_STREQ(name, "Page 1");
    RemoveString(u16At(root + 874), g_pProject, name, sizeof name, FALSE);
    EXPECT_STREQ(name, "ATD\r");
    EXPECT_EQ(u16At(reinterpret_cast<const BYTE*>(win32::resolve(g_pProject->panelModel, 4).data())), 131);
    const VADDR setupBlock = g_pProject->setupBlock;
    EXPECT_NE(setupBlock, 0u);
}

TEST_F(DataFileTest, IniDefaultsAreTakenOnlyWhenValid) {
    // Each row gives an ini text, a byte offset in the root record, the bits to look at and their
    // expected value. AutoLF=1 sets 0x40 in byte 3, while AutoLF=2 leaves it clear. UseFFLF=1 with
    // Protocol=1 gives 0x81 under mask 0xBF, which leaves the AutoLF bit out. A PageWidth of 132
    // replaces the default 80 in byte 4.
    const struct {
        const char* ini;
        int byte;
        int mask;
        int expected;
    } cases[] = {{"", 11, 0xF0, 0x00},
                 {"[Panel Setup]\nDateFormat=MM/DD/YY\n", 11, 0xF0, 0x10},
                 {"[Panel Setup]\nDateFormat=DD/MM/YY\nTimeFormat=24:00:00\n", 11, 0xFF, 0x01},
                 {"[Panel Printer]\nAutoLF=2\n", 3, 0x40, 0x00},
                 {"[Panel Printer]\nAutoLF=1\n", 3, 0x40, 0x40},
                 {"[Panel Printer]\nUseFFLF=1\nProtocol=1\n", 3, 0xBF, 0x81},
                 {"[Panel Printer]\nProtocol=5\n", 3, 0x3F, 0x00},
                 {"[Panel Printer]\nPageWidth=132\nPageLength=72\n", 4, 0xFF, 132},
                 {"[Panel Printer]\nPageLength=72\n", 5, 0xFF, 72},
                 {"[Panel Printer]\nPrinterType=Unknown\n", 10, 0xFF, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(newImage(c.ini));
        EXPECT_EQ(reinterpret_cast<const BYTE*>(g_pProject)[c.byte] & c.mask, c.expected) << c.ini;
        releaseProject();
    }
}

TEST_F(DataFileTest, DataFileIsMagicThenBodyAndReadsBack) {
    const std::string file = savedNewProject();
    ASSERT_GT(file.size(), 19u);
    // The text has 18 characters and the 0x1A after it makes 19, so the body starts at offset 19.
    EXPECT_EQ(file.substr(0, 19), std::string("Mirak Project File\x1A"));
    ASSERT_TRUE(ReadProjectDataFile(path()));
    ASSERT_NE(g_pProject, nullptr);
    const WORD pageCount = g_pProject->pageCount;
    EXPECT_EQ(pageCount, 1);
    EXPECT_EQ(reinterpret_cast<const BYTE*>(g_pProject)[4], 80);
    // Driver 0 is not installed: the open goes on after the message.
    EXPECT_EQ(shownTexts(), "Can not find the driver for this project file|");
    EXPECT_EQ(controllers::KeptFirstProtocolModule().Get(), nullptr);
}

TEST_F(DataFileTest, RefusedFilesShowWhy) {
    const std::string valid = savedNewProject();
    // The body starts right after the first 0x1A, at 19 for a valid file; the offsets patched
    // below count from there.
    const std::size_t body = valid.find('\x1A') + 1;
    const std::size_t versionAt = body + 44 + 3;
    std::string newer = valid;
    newer[versionAt] = 0x39;
    // These four bytes come back in the expected message as 7.01.02.03.
    std::memcpy(&newer[body + 8], "\x07\x01\x02\x03", 4);
    // Made from the newer file, so both refusals apply to it; the expected text shows that the
    // beta message wins.
    std::string beta = newer;
    beta[body + 13] = 1;
    std::string locatorOutside = valid;
    locatorOutside[body] = '\xFF';
    locatorOutside[body + 1] = '\xFF';
    // The first case drops the 0x1A and overwrites the 18 characters before it with as many x, on
    // a copy, so the other cases still start from an intact file.
    const struct {
        std::string bytes;
        const char* message;
    } cases[] = {
        {std::string(valid).erase(body - 1, 1).replace(0, 18, 18, 'x'), "This project file is corrupted. It can not be opened."},
        {"", "This project file is corrupted. It can not be opened."},
        {locatorOutside, "This project file is corrupted. It can not be opened."},
        {newer, "This Project was created with a newer Pavimo ver 7.01.02.03. Can not open with an older Pavimo ver "
                "of 6.10.02.03."},
        {beta, "This Project was created with a Pavimo Beta version. Can not open  with Release version 6.10.2.3"},
    };
    for (const auto& c : cases) {
        folder.write("Bad.mpr", c.bytes);
        boxes.clear();
        EXPECT_FALSE(ReadProjectDataFile(path("Bad.mpr")));
        // A refused file leaves no project behind, which is why the loop needs no release.
        EXPECT_EQ(g_hProject, 0u);
        ASSERT_EQ(boxes.shown().size(), 1u) << c.message;
        EXPECT_EQ(boxes.shown()[0].text, c.message);
    }
    EXPECT_FALSE(ReadProjectDataFile(path("Missing.mpr")));
}

TEST_F(DataFileTest, DevelopmentBuildWarnsAndDecodingGoesOn) {
    std::string file = savedNewProject();
    const std::size_t body = file.find('\x1A') + 1;
    // The same byte that marks a beta file when it is 1; with 2 the reader warns instead of
    // refusing at once.
    file[body + 13] = 2;
    file[body + 47] = 0x20;  // a format the codec does not know: the decode fails after the warning
    folder.write("Dev.mpr", file);
    ReadProjectDataFile(path("Dev.mpr"));
    ASSERT_GE(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "This project was created with Development Build of Pavimo. It's recommended not to use this project "
              "for production purposes.");
}

TEST_F(DataFileTest, FailedWriteKeepsTheOldDataFile) {
    // Both writes get a valid image, so their failure comes from the target path.
    ASSERT_TRUE(newImage());
    EXPECT_FALSE(WriteProjectDataFile((folder.path() / "no-such-folder" / "X.mpr").string(), g_hProject));
    folder.write("Keep.mpr", "old");
    std::filesystem::create_directory(folder.path() / "Keep.mpr.~dir");
    // A target that is a folder cannot be replaced: the write fails and leaves it.
    EXPECT_FALSE(WriteProjectDataFile((folder.path() / "Keep.mpr.~dir").string(), g_hProject));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "Keep.mpr.~dir"));
    EXPECT_EQ(readText(path("Keep.mpr")), "old");
}

TEST_F(DataFileTest, NewProjectDriverIsTheInternalControllersWhateverTargetLibSays) {
    folder.write("Pavimo32.ini", "[Pavimo]\nTargetLib=P32MPLC160.DLL\n");
    const std::string ini = (folder.path() / "Pavimo32.ini").string();
    // The driver choice needs just the record's bytes, so a zeroed array stands in for a project;
    // byte 405 is the one that changes between cases.
    BYTE root[1002] = {};
    const struct {
        BYTE mode;
        // The ini names P32MPLC160.DLL, so modes 0x02 and 0x03, which expect another file, are the
        // cases that prove the entry is not followed.
        const char* file;
    } cases[] = {{0x00, "P32MPLC160.DLL"}, {0x02, "P32MPLC089.DLL"}, {0x03, "P32MPLC089.DLL"}, {0x04, "P32MPLC160.DLL"}};
    for (const auto& c : cases) {
        root[405] = c.mode;
        EXPECT_EQ(GetNewProjectDriverFile(root, ini), c.file) << int(c.mode);
    }
}

TEST_F(DataFileTest, PluginsLoadByBareNameFromTheProgramFolderOnly) {
    const auto load = [](const std::string& name) {
        // The request holds an address in the win32 heap, not a C++ pointer. One extra zeroed byte
        // ends the text, since the copy below leaves the terminator out.
        const VADDR text = win32::heapCalloc(name.size() + 1);
        std::memcpy(win32::resolve(text, name.size() + 1).data(), name.c_str(), name.size());
        sDRIVERREQUEST request{};
        request.kind = DRIVER_REQUEST_BY_NAME;
        request.fileName = text;
        HMODULE module = LoadDriverLibrary(nullptr, 0, request);
        win32::heapFree(text);
        if (module != nullptr) FreeLibrary(module);
        return module != nullptr;
    };
    // Shows that the plug-in is there, so the refusals below are due to the form of the name; the
    // first of them is the full path of this same file.
    EXPECT_TRUE(load("P32MPLC160.DLL"));
    const std::string inFolder = win32::programFolder() + "/P32MPLC160.DLL";
    const struct {
        std::string name;
    } refused[] = {{inFolder}, {"../bin/P32MPLC160.DLL"}, {std::string(300, 'a') + ".DLL"}, {""}};
    for (const auto& c : refused) EXPECT_FALSE(load(c.name)) << c.name;
    // A locator that points outside the body names no driver.
    const BYTE body[4] = {0xFF, 0xFF, 0, 0};
    EXPECT_EQ(LoadDriverLibrary(body, sizeof body, sDRIVERREQUEST{}), nullptr);
}

TEST_F(DataFileTest, DamagedDataFilesNeverCrashTheReader) {
    const std::string valid = savedNewProject();
    testsupport::Mutator mutator;
    for (int i = 0; i < 200; ++i) {
        // Each round damages a fresh copy of the valid file, so damage does not add up.
        const auto bytes = mutator.mutate({valid.begin(), valid.end()});
        folder.write("Damaged.mpr", std::string(bytes.begin(), bytes.end()));
        boxes.clear();
        // Some damage may still leave a readable file. That project is released before the next
        // round; otherwise the user must have been shown a message.
        if (ReadProjectDataFile(path("Damaged.mpr")))
            releaseProject();
        else
            EXPECT_FALSE(boxes.shown().empty());
    }
}

}  // namespace

namespace {

// A picture folder of one 2 x 2 bitmap named "LOGO", as the codec stores it.
std::string oneBitmapFolder() {
    std::string folder(20, '\0');
    folder[0] = 1;  // pictures
    std::string head(19, '\0');
    head.replace(0, 4, "LOGO");
    head[9] = 2;
    head[11] = 2;
    // A 40-byte header, two 4-byte colours for 1 bit per pixel, and two rows padded to 4 bytes: 40
    // + 8 + 8 = 56.
    std::string dib(56, '\0');
    dib[0] = 40;
    dib[4] = 2;
    dib[8] = 2;
    dib[12] = 1;
    dib[14] = 1;
    return folder + head + dib;
}

// Counts by name prefix: rfind with start position 0 can match at the beginning only.
std::size_t temporaryPictureFiles(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("NCode", 0) == 0) ++count;
    return count;
}

// Points TMPDIR at an empty folder of the test's own, so that extracted files left behind can be
// counted without files of other programs getting in.
class TemplateDataFileTest : public DataFileTest {
protected:
    void SetUp() override {
        DataFileTest::SetUp();
        temporary = folder.path() / "tmp";
        std::filesystem::create_directories(temporary);
        // Copied into a string because setenv may invalidate the pointer getenv returned. An unset
        // variable is kept as an empty string, which TearDown turns back into unset.
        previousTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        setenv("TMPDIR", temporary.c_str(), 1);
    }
    void TearDown() override {
        if (previousTmp.empty()) unsetenv("TMPDIR");
        else setenv("TMPDIR", previousTmp.c_str(), 1);
        DataFileTest::TearDown();
    }
    std::filesystem::path temporary;
    std::string previousTmp;
};

TEST_F(TemplateDataFileTest, ATemplateGivesItsProjectDataAndItsPictures) {
    const std::string data = savedNewProject();
    folder.write("New.npt", shelltest::templateFile({{TEMPLATE_ELEMENT_BITMAP_FOLDER, "", oneBitmapFolder()},
                                                     {TEMPLATE_ELEMENT_PROJECT_DATA, "", data}}));
    ASSERT_TRUE(ReadProjectDataFile(path("New.npt"))) << shownTexts();
    ASSERT_NE(g_pProject, nullptr);
    EXPECT_EQ(g_pProject->pageCount, 1);
    // The 1 matches the single picture that oneBitmapFolder puts into the template.
    EXPECT_EQ(u16At(reinterpret_cast<const BYTE*>(g_pProject) + 714), 1) << "the picture folder was read";
    EXPECT_EQ(temporaryPictureFiles(temporary), 0u) << "the extracted folder is removed";
}

TEST_F(TemplateDataFileTest, ATemplateWithoutProjectDataIsRefused) {
    folder.write("New.npt", shelltest::templateFile({{TEMPLATE_ELEMENT_BITMAP_FOLDER, "", oneBitmapFolder()}}));
    EXPECT_FALSE(ReadProjectDataFile(path("New.npt")));
    EXPECT_EQ(shownTexts(), "This project file is corrupted. It can not be opened.|");
    EXPECT_EQ(g_hProject, 0u);
    // The cleanup has to happen on the refused path too, where pictures are present but no project
    // data follows.
    EXPECT_EQ(temporaryPictureFiles(temporary), 0u);
}

}  // namespace
