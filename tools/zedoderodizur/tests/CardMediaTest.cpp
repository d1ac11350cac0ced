// The memory card through a stand-in card program, and the USB stick folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CardMedia.h"
#include "win32/registry.h"

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class CardMedia : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("card-media-" + std::to_string(::getpid()));
        fs::create_directories(folder / "program folder");
        log = folder / "arguments.txt";
        ::setenv("CARD_TEST_LOG", log.c_str(), 1);
        ::setenv("CARD_TEST_STATUS", "0", 1);
    }
    void TearDown() override { fs::remove_all(folder); }

    // A card program that logs its arguments one a line, writes "CARD" into
    // the file of an upload and ends with CARD_TEST_STATUS.
    fs::path installProgram(const char* name) {
        const fs::path program = folder / "program folder" / name;
        writeText(program,
                  "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$CARD_TEST_LOG\"\n"
                  "if [ \"$1\" = /upl ]; then printf CARD > \"$2\"; fi\nexit $CARD_TEST_STATUS\n");
        fs::permissions(program, fs::perms::owner_all);
        return program;
    }

    fs::path folder;
    fs::path log;
};

TEST_F(CardMedia, TheLoaderBesideTheProgramIsPreferred) {
    CMirSSFDC card;
    card.Locate((folder / "program folder").string());
    EXPECT_FALSE(card.IsAvailable());
    const fs::path ssfdc = installProgram("MirSSFDC");
    card.Locate((folder / "program folder").string());
    EXPECT_EQ(card.ProgramPath(), ssfdc.string());
    const fs::path loader = installProgram("MirLoad");
    card.Locate((folder / "program folder").string());
    EXPECT_EQ(card.ProgramPath(), loader.string());
}

TEST_F(CardMedia, TheMachinesFullPathComesFirstWhenItNamesAFile) {
    installProgram("MirSSFDC");
    const fs::path loader = installProgram("MirLoad");
    const fs::path registered = folder / "elsewhere" / "card program";
    fs::create_directories(registered.parent_path());
    writeText(registered, "");
    const auto registerPath = [](const std::string& path) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quen\\MirSSFDC", &key), ERROR_SUCCESS);
        RegSetValueEx(key, "FullPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()), DWORD(path.size() + 1));
        RegCloseKey(key);
    };
    const struct {
        std::string value;
        fs::path chosen;
    } cases[] = {{registered.string(), registered}, {(folder / "missing").string(), loader}, {"", loader}};
    CMirSSFDC card;
    for (const auto& c : cases) {
        registerPath(c.value);
        card.Locate((folder / "program folder").string());
        EXPECT_EQ(card.ProgramPath(), c.chosen.string()) << c.value;
    }
    RegDeleteTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quen\\MirSSFDC");
}

TEST_F(CardMedia, UploadGivesTheCardFileOnlyWhenTheProgramSucceeds) {
    CMirSSFDC card;
    card.SetProgramPath(installProgram("MirSSFDC").string());
    const std::string temp = card.UploadFromCard("recipe.dat");
    ASSERT_FALSE(temp.empty());
    EXPECT_TRUE(fs::path(temp).filename().string().starts_with("kelo-ssfdc"));
    EXPECT_EQ(readText(temp), "CARD");
    EXPECT_EQ(readText(log), "/upl\n" + temp + "\nrecipe.dat\n/silent\n");
    fs::remove(temp);

    ::setenv("CARD_TEST_STATUS", "100", 1);  // the first card error
    EXPECT_EQ(card.UploadFromCard("recipe.dat"), "");
}

TEST_F(CardMedia, DownloadRunsOnlyForAReadableFileAndReportsTheProgramsStatus) {
    CMirSSFDC card;
    card.SetProgramPath(installProgram("MirSSFDC").string());
    EXPECT_FALSE(card.DownloadToCard((folder / "missing").string(), 64));
    EXPECT_FALSE(fs::exists(log));
    const fs::path file = folder / "with blank.dat";
    writeText(file, "x");
    EXPECT_TRUE(card.DownloadToCard(file.string(), 64));
    EXPECT_EQ(readText(log), "/down\n" + file.string() + "\n64\n/silent\n");
    for (const char* status : {"100", "1", "255", "7"}) {
        ::setenv("CARD_TEST_STATUS", status, 1);
        EXPECT_FALSE(card.DownloadToCard(file.string(), 64)) << status;
    }
    card.SetProgramPath((folder / "gone").string());
    ::setenv("CARD_TEST_STATUS", "0", 1);
    EXPECT_FALSE(card.DownloadToCard(file.string(), 64));
}

TEST_F(CardMedia, OnlyRecipeCommandsRunOnCardAndStick) {
    for (int command : {-2, -1, 2, 3}) EXPECT_FALSE(CMirSSFDC::IsCommandSupported(command)) << command;
    EXPECT_TRUE(CUsbStick::IsCommandSupported(0));
    EXPECT_TRUE(CUsbStick::IsCommandSupported(1));
}

TEST_F(CardMedia, StickFolderIsMadeAndFilesFoundWhateverTheirCase) {
    CUsbStick stick;
    stick.SetRoot((folder / "stick").string());
    fs::create_directories(folder / "stick");
    const fs::path file = folder / "file.dat";
    writeText(file, "DATA");
    ASSERT_TRUE(stick.CopyToStick(file.string(), "RECIPE.DAT"));
    EXPECT_EQ(readText(folder / "stick" / "MIRAK" / "RECIPE.DAT"), "DATA");
    const std::string back = stick.CopyFromStick("recipe.dat");
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(readText(back), "DATA");
    fs::remove(back);
    EXPECT_EQ(stick.CopyFromStick("rcpfdsc.dat"), "");
    EXPECT_FALSE(stick.CopyToStick((folder / "missing").string(), "x"));
}

}  // namespace
