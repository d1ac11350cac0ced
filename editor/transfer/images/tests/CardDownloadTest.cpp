// The card programming sequence over a card program double: the exact
// command lines, the exit statuses that end it, the later runs and what is
// left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "images/CardDownload.h"
#include "memcard/CardExitStatus.h"
#include "testsupport/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(CardCommandLineTest, TheFirstLineFollowsThePanelsFirmwareType) {
    images::CardCommandInputs inputs{"P", "F", "T", "model.dat", 58, 5, false};
    EXPECT_EQ(images::FirstCardCommandLine(inputs),
              R"("P" /pathcode "F" /rom "T" /dfab /dat "model.dat" /code /flagcode 5 /silent)");
    inputs.firmwareOnCard = 0;
    inputs.burnFirmware = true;
    EXPECT_EQ(images::FirstCardCommandLine(inputs), R"("P" /pathcode "F" /rom "T" /dfab /dat "model.dat" /code)");
    inputs.firstFirmwareType = 57;
    EXPECT_EQ(images::FirstCardCommandLine(inputs), R"("P" /pathcode "F" /rom "T" /dfab)");
    EXPECT_EQ(images::FontCardCommandLine("P", "/w/"), R"(P /font "/w/$$$$")");
    EXPECT_EQ(images::FormatCardCommandLine("P", 70, 579), R"("P" /format)");
    EXPECT_EQ(images::FormatCardCommandLine("P", 70, 580), R"("P" /sm /format)");
    EXPECT_EQ(images::FormatCardCommandLine("P", 72, 600), R"("P" /format)");
    EXPECT_EQ(images::DownCardCommandLine("P", {"a.svg", "b.svg"}), R"(P /down "a.svg" "b.svg" 64 )");
}

TEST(CardCommandLineTest, OnlyTheCardProgramsStopCodesEndTheSequence) {
    for (int code : {1, 4098, 4106, 4116})
        EXPECT_TRUE(images::StopsCardSequence(static_cast<DWORD>(memcard::EncodeCardExitStatus(code)))) << code;
    for (int code : {0, -1, 4096, 4107})
        EXPECT_FALSE(images::StopsCardSequence(static_cast<DWORD>(memcard::EncodeCardExitStatus(code)))) << code;
}

class FakeCardHost : public images::CardDownloadHost {
public:
    std::optional<DWORD> Run(const std::string& line, bool poll) override {
        runs.push_back(line);
        polled.push_back(poll);
        if (runs.size() == 1) {
            imageSeen = fs::exists(imagePath);
            return firstStatus;
        }
        return startsLater ? std::optional<DWORD>(0) : std::nullopt;
    }
    bool BuildCardImage(const std::string& path) override {
        imagePath = path;
        std::ofstream(path) << "image";
        // The image build writes the recipe defaults beside the project.
        if (!recipeFile.empty()) std::ofstream(recipeFile) << std::string(40, 'h') << "values";
        return builds;
    }
    bool WriteSmoothFonts(const std::string& folder) override {
        if (!smoothFonts) return false;
        std::ofstream(fs::path(folder) / "$$$$-d.rom") << "font";
        fontFolder = folder;
        return true;
    }
    bool HasSvg() override { return svg; }
    std::vector<std::string> SvgPageFiles() override { return {"/p/Page1.svg"}; }
    bool HasTrueTypeText() override { return true; }
    bool HasAlarmIcons() override { return false; }
    bool HasLargeRecipes() override { return true; }
    std::vector<std::string> TrueTypeFontFiles() override { return {"arial.ttf", "arial.ttf", "../x.ttf", "none.ttf"}; }
    std::string FontsFolder() override { return fonts; }
    void DeleteDocumentTemporaryFiles() override { ++cleanups; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    std::vector<std::string> runs, messages;
    std::vector<bool> polled;
    std::optional<DWORD> firstStatus = 0;
    bool startsLater = true, builds = true, smoothFonts = true, svg = true, imageSeen = false;
    std::string imagePath, fontFolder, fonts, recipeFile;
    int cleanups = 0;
};

class CardDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder.path() / "project");
        fs::create_directories(folder.path() / "work");
        fs::create_directories(folder.path() / "Fonts");
        std::ofstream(folder.path() / "Fonts" / "arial.ttf") << "arial";
        host.fonts = (folder.path() / "Fonts").string();
        settings.command = {"P", "F", (folder.path() / "work" / "burn1").string(), "model.dat", 58, 0, false};
        settings.projectFolder = (folder.path() / "project" / "").string();
        settings.workFolder = (folder.path() / "work").string();
    }
    std::string work(const char* name) const { return (folder.path() / "work" / name).string(); }

    testsupport::TempFolder folder;
    FakeCardHost host;
    images::CardDownloadSettings settings;
};

TEST_F(CardDownloadTest, AFullSequenceRunsCodeFontsPagesGraphicsFontFilesAndRecipes) {
    // One left from an earlier build goes first.
    std::ofstream(folder.path() / "project" / "Recipedefault.dat") << "stale";
    host.recipeFile = (folder.path() / "project" / "Recipedefault.dat").string();
    ASSERT_TRUE(images::RunCardDownload(host, settings));
    const std::string p = settings.projectFolder;
    const std::vector<std::string> expected = {
        R"("P" /pathcode "F" /rom ")" + settings.command.image + R"(" /dfab /dat "model.dat" /code /silent)",
        R"(P /font ")" + (folder.path() / "work" / "").string() + R"($$$$")",
        R"(P /down "/p/Page1.svg" 64 )",
        R"(P /down ")" + p + R"(Graphics.gfx" 64 )",
        R"(P /down ")" + work("arial.ttf") + R"(" 64 )",
        R"(P /del recipe.dat /down ")" + p + R"(Recipedefault.dat" 64 )",
    };
    EXPECT_EQ(host.runs, expected);
    EXPECT_EQ(host.polled.front(), true);
    EXPECT_EQ(host.messages, std::vector<std::string>{"Font file none.ttf not found "});
    EXPECT_TRUE(host.imageSeen);
    EXPECT_FALSE(fs::exists(settings.command.image));
    EXPECT_FALSE(fs::exists(work("$$$$-d.rom")));
    EXPECT_FALSE(fs::exists(work("arial.ttf"))) << "the copy goes after its run";
    std::ifstream recipe(folder.path() / "project" / "Recipedefault.dat");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(recipe), {}), "values");
    EXPECT_EQ(host.cleanups, 1);
}

TEST_F(CardDownloadTest, AStopStatusOrAProgramThatCannotStartEndsAfterTheFirstRun) {
    host.firstStatus = static_cast<DWORD>(memcard::EncodeCardExitStatus(4106));
    EXPECT_FALSE(images::RunCardDownload(host, settings));
    EXPECT_EQ(host.runs.size(), 1u);
    EXPECT_FALSE(fs::exists(settings.command.image));
    EXPECT_EQ(host.cleanups, 1);

    FakeCardHost missing;
    missing.firstStatus = std::nullopt;
    EXPECT_FALSE(images::RunCardDownload(missing, settings));
    EXPECT_EQ(missing.messages, std::vector<std::string>{"MirSSFDC application not installed properly!"});
    EXPECT_FALSE(fs::exists(settings.command.image));
}

TEST_F(CardDownloadTest, ALaterRunThatCannotStartIsToldAndTheSequenceGoesOn) {
    host.startsLater = false;
    host.smoothFonts = false;
    EXPECT_TRUE(images::RunCardDownload(host, settings));
    EXPECT_EQ(host.messages, (std::vector<std::string>{"Failed during SVG Download", "Failed during TTF Download",
                                                        "Failed during TTF file Download", "Font file none.ttf not found "}));
}

}  // namespace
