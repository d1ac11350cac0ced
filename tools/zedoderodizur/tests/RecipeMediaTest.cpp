// Recipes to and from a USB stick and a memory card (a stand-in card program
// that keeps its card as a folder).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "LargeRecipeData.h"
#include "RecipeMedia.h"
#include "zedoderodizur/resource.h"
#include "win32/path.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Binary mode keeps each CR in the result, so the tests can compare "\r\n" as written. A file that
// cannot be opened gives an empty string, which then fails the comparison instead of throwing.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// One template serves every id, because the tests here judge by the returned IDS_ values and not
// by the messages shown.
class NoUi : public RecipeTextUi {
public:
    std::string LoadText(unsigned) override { return "message %d %d %d"; }
    void Show(const std::string& message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

Bytes description() {
    RecipeFieldItemRecord r{};
    r.typeCode = kRecipeWord;
    r.subFormat = 1;
    r.displayFormat = 0x30;
    Bytes out{1, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0};  // page 2: 2 sets, 1 item
    // The record goes in as its bytes in memory, so the layout of RecipeFieldItemRecord is itself
    // the file format. A member added or moved there changes what these tests feed in.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&r);
    out.insert(out.end(), bytes, bytes + sizeof r);
    return out;
}

class RecipeMedia : public ::testing::Test {
protected:
    // The process id in the folder name keeps test programs running at the same time apart. Stick
    // and card get separate folders, so a file found in one cannot have come from the other.
    void SetUp() override {
        folder = fs::temp_directory_path() / ("recipe-media-" + std::to_string(::getpid()));
        fs::create_directories(folder / "stick" / "MIRAK");
        fs::create_directories(folder / "card");
        stick.SetRoot((folder / "stick").string());
        // The stand-in keeps the card's files in a folder: /upl copies a card
        // file out, /down copies the PC file in under its own name.
        const fs::path program = folder / "MirSSFDC";
        // The script takes the PC file as its second argument and, for /upl, the card's file name
        // as its third. A failed cp ends it with status 100. The temporary stream closes at the
        // end of the statement, so the script is complete before it is run.
        std::ofstream(program) << "#!/bin/sh\ncard=\"" << (folder / "card").string()
                               << "\"\nif [ \"$1\" = /upl ]; then cp \"$card/$3\" \"$2\" || exit 100; fi\n"
                                  "if [ \"$1\" = /down ]; then cp \"$2\" \"$card/\" || exit 100; fi\nexit 0\n";
        fs::permissions(program, fs::perms::owner_all);
        card.SetProgramPath(program.string());
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    CMirSSFDC card;
    CUsbStick stick;
    NoUi ui;
};

TEST_F(RecipeMedia, StickUploadReadsTheShortDescriptionAndDownloadWritesRecipeDat) {
    const fs::path mirak = folder / "stick" / "MIRAK";
    writeBytes(mirak / "rcpfdsc.dat", description());
    // Two sets of one word take four bytes. The last word equals the sum of the bytes before it:
    // 0x10 + 0x20 = 0x30. Keep that when changing the values.
    writeBytes(mirak / "recipe.dat", {0x10, 0x00, 0x20, 0x00, 0x30, 0x00});
    const fs::path text = folder / "stick.csv";
    EXPECT_EQ(UploadRecipesFromMedia(kLinkUsbStick, text.string(), card, stick, ui), IDS_LARGE_RECIPES_UPLOAD_DONE);
    EXPECT_TRUE(readText(text).starts_with("#Page 02,Item,DS1,DS2\r\nWORD,,16,32\r\n"));

    // With the lower-case file gone, RECIPE.DAT can only come from the download, even on a file
    // system that ignores case.
    fs::remove(mirak / "recipe.dat");
    EXPECT_EQ(DownloadRecipesToMedia(kLinkUsbStick, text.string(), card, stick, ui), IDS_LARGE_RECIPE_DOWNLOAD_DONE);
    // The length 6 is needed: without it the string would end at the first zero byte.
    EXPECT_EQ(readText(mirak / "RECIPE.DAT"), std::string("\x10\x00\x20\x00\x30\x00", 6));
}

TEST_F(RecipeMedia, CardRoundTripAndFailures) {
    writeBytes(folder / "card" / "recipefielddesc.dat", description());
    writeBytes(folder / "card" / "recipe.dat", {1, 0, 2, 0, 3, 0});
    const fs::path text = folder / "card.csv";
    // The download below reads the text written here, so the test stops if this step fails.
    ASSERT_EQ(UploadRecipesFromMedia(kLinkMemoryCard, text.string(), card, stick, ui), IDS_LARGE_RECIPES_UPLOAD_DONE);
    fs::remove(folder / "card" / "recipe.dat");
    ASSERT_EQ(DownloadRecipesToMedia(kLinkMemoryCard, text.string(), card, stick, ui), IDS_LARGE_RECIPE_DOWNLOAD_DONE);
    EXPECT_EQ(readText(folder / "card" / "recipe.dat"), std::string("\x01\x00\x02\x00\x03\x00", 6));

    // A card without recipes, and a text file that does not fit the format.
    fs::remove(folder / "card" / "recipe.dat");
    EXPECT_EQ(UploadRecipesFromMedia(kLinkMemoryCard, text.string(), card, stick, ui), IDS_UPLOAD_ERROR);
    // One data set where the description has two, and no format data behind it.
    std::ofstream(text) << "#Page 02,Item,DS1\nWORD,,1\n";
    EXPECT_EQ(DownloadRecipesToMedia(kLinkMemoryCard, text.string(), card, stick, ui), IDS_RECIPE_DOWNLOAD_ERROR);
    // The file was removed before the failed upload, so finding it here would mean that the
    // refused text still reached the card.
    EXPECT_FALSE(fs::exists(folder / "card" / "recipe.dat"));
}

// The card program of the suite over a simulated card image.
TEST_F(RecipeMedia, TheCardProgramKeepsRecipesOnASimulatedCard) {
    ::setenv("PAVIMO_SSFDC_IMAGE", (folder / "card.img").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string program = (fs::path(win32::programFolder()) / "MirSSFDC").string();
    card.SetProgramPath(program);
    // Starts at 1, so a status that Run leaves unset cannot pass for the 0 expected below.
    DWORD status = 1;
    ASSERT_TRUE(CMirSSFDC::Run("\"" + program + "\" /card 16 /format", &status));
    ASSERT_EQ(status, 0u);
    const fs::path described = folder / "recipefielddesc.dat";
    writeBytes(described, description());
    ASSERT_TRUE(card.DownloadToCard(described.string(), 64));

    const fs::path text = folder / "card.csv";
    // 513 is 0x0201: its two bytes differ, so a swapped byte order would come back as 258.
    std::ofstream(text, std::ios::binary) << "#Page 02,Item,DS1,DS2\r\nWORD,,513,7\r\n";
    EXPECT_EQ(DownloadRecipesToMedia(kLinkMemoryCard, text.string(), card, stick, ui), IDS_LARGE_RECIPE_DOWNLOAD_DONE);
    // Reading back into a new file keeps the text written by hand from passing as the card's
    // content.
    const fs::path back = folder / "back.csv";
    EXPECT_EQ(UploadRecipesFromMedia(kLinkMemoryCard, back.string(), card, stick, ui), IDS_LARGE_RECIPES_UPLOAD_DONE);
    EXPECT_TRUE(readText(back).starts_with("#Page 02,Item,DS1,DS2\r\nWORD,,513,7\r\n")) << readText(back);

    // A card the program cannot use: the download fails instead of counting as done.
    ::setenv("PAVIMO_SSFDC_IMAGE", (folder / "no card.img").c_str(), 1);
    // The image named now was never created. The variable is read from the environment the card
    // program is started with, so the change counts from this call on.
    EXPECT_EQ(DownloadRecipesToMedia(kLinkMemoryCard, text.string(), card, stick, ui), IDS_RECIPE_DOWNLOAD_ERROR);
    ::unsetenv("PAVIMO_SSFDC_IMAGE");
}

}  // namespace
