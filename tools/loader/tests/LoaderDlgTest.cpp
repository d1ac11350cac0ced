// The loader's window against a simulated panel on a pseudo-terminal.
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "LoaderDlg.h"
#include "loader/LoaderLock.h"
#include "afxui/CFileDialog.h"
#include "MirLoader.h"
#include "SettingsDlg.h"
#include "mirloader/resource.h"
#include "simpanel/SimPanel.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/TempFolder.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Lets the window work until the condition holds; false when it never does.
bool settleUntil(const std::function<bool()>& condition) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        win32::DialogPilot::settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void picture(win32::DialogPilot& pilot, const std::string& name) {
    win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / ("loader-" + name + ".png")).string());
}

class Loader : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        ASSERT_TRUE(BindPanelLink(link_));
        ASSERT_TRUE(panel_.startSerial());
        setenv("PAVIMO_COM1", panel_.serialDevice().c_str(), 1);
        options_.portIndex = 0;
        options_.baudIndex = 8;
        options_.firmwareFolder = folder_.path().string() + "/";
        options_.folderGiven = options_.baudGiven = options_.portGiven = true;
    }
    void TearDown() override {
        win32::clearDialogScripts();
        unsetenv("PAVIMO_COM1");
    }
    void identifyAs(std::uint8_t model) {
        Bytes identification(65, 0);
        identification[1] = 5;
        identification[2] = 40;
        identification[3] = model;
        panel_.setIdentification(identification);
    }
    // Runs the window with the script; the step it ended in.
    int run(const std::function<void(CLoaderDlg&, win32::DialogPilot&)>& script) {
        CLoaderDlg dialog(options_, link_);
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) { script(dialog, pilot); });
        dialog.DoModal();
        return dialog.step();
    }
    // From step 1 to the list of boot files.
    void connect(CLoaderDlg& dialog, win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(IDC_STEP_TEXT), "Mirak ausschalten und OK dr\xFC" "cken");
        pilot.press(IDOK);
        EXPECT_EQ(dialog.step(), 2);
        picture(pilot, "step2");
        ASSERT_TRUE(settleUntil([&] { return dialog.step() != 2; }));
        ASSERT_EQ(dialog.step(), 3);
    }

    PanelLinkCalls link_;
    simpanel::SimPanel panel_;
    testsupport::TempFolder folder_;
    LoaderOptions options_;
    win32::MessageBoxSink boxes_;
};

TEST_F(Loader, ConnectsAtTheFastestRateThePanelTakesAndDownloadsTheBoot) {
    identifyAs(60);
    panel_.answerOnlyAtLineSpeeds({9600, 19200});
    std::string boot(3000, 'B');
    for (std::size_t i = 0; i < boot.size(); ++i) boot[i] = char(i * 13);
    folder_.write("Boot60-000100-07.bin", "older");
    folder_.write("Boot60-000200-07.bin", boot);
    folder_.write("Boot61-000300-07.bin", "other model");
    const int end = run([&](CLoaderDlg& dialog, win32::DialogPilot& pilot) {
        EXPECT_FALSE(pilot.isVisible(IDC_SETTINGS)) << "options came from the command line";
        picture(pilot, "step1");
        connect(dialog, pilot);
        EXPECT_EQ(pilot.text(IDC_STEP_TEXT), "Kommunikation hergestellt\nBaudrate: 19200.");
        EXPECT_EQ(dialog.settingsByte() & 0x0F, 7);
        EXPECT_EQ(pilot.items(IDC_BOOT_FILES), (std::vector<std::string>{"BOOT60-000100-07.BIN", "BOOT60-000200-07.BIN"}));
        EXPECT_EQ(pilot.text(IDC_BOOT_FILES), "BOOT60-000200-07.BIN");
        EXPECT_EQ(pilot.text(IDC_STEP_INFO), "Vor dem Download BOOT w\xE4hlen");
        picture(pilot, "step3");
        pilot.press(IDOK);
        ASSERT_TRUE(settleUntil([&] { return dialog.step() != 5; }));
        EXPECT_EQ(dialog.step(), 6);
        EXPECT_EQ(pilot.text(IDC_STEP_TEXT), "BOOT erfolgreich Downgeladen.");
        EXPECT_TRUE(pilot.isVisible(IDC_CLOSE));
        EXPECT_FALSE(pilot.isVisible(IDOK));
        picture(pilot, "step6");
        pilot.press(IDC_CLOSE);
    });
    EXPECT_EQ(end, 6);
    const Bytes stored = panel_.bank(9, 6, 0x8000);
    ASSERT_GE(stored.size(), boot.size());
    EXPECT_EQ(std::string(stored.begin(), stored.begin() + std::ptrdiff_t(boot.size())), boot);
}

TEST_F(Loader, AnOlderPanelGetsTheFileWithoutItsHeader) {
    identifyAs(0);
    std::string file(30, '\0');
    file[12] = 1;
    file[23] = 4;  // header: 23 + 1 + 4 = 28 bytes
    file += std::string(500, 'C');
    folder_.write("Boot05-000100-07.bin", file);
    run([&](CLoaderDlg& dialog, win32::DialogPilot& pilot) {
        connect(dialog, pilot);
        pilot.press(IDOK);
        ASSERT_TRUE(settleUntil([&] { return dialog.step() != 5; }));
        EXPECT_EQ(dialog.step(), 6);
        pilot.press(IDC_CLOSE);
    });
    const Bytes stored = panel_.bank(10, 2, 0x8000);
    ASSERT_GE(stored.size(), file.size() - 28);
    EXPECT_EQ(std::string(stored.begin(), stored.begin() + std::ptrdiff_t(file.size() - 28)), file.substr(28));
}

TEST_F(Loader, ARefusedDownloadEndsInStepFour) {
    identifyAs(60);
    folder_.write("Boot60-000100-07.bin", std::string(400, 'D'));
    run([&](CLoaderDlg& dialog, win32::DialogPilot& pilot) {
        connect(dialog, pilot);
        panel_.misbehave({.refuseBlocks = 1000});
        pilot.press(IDOK);
        ASSERT_TRUE(settleUntil([&] { return dialog.step() != 5; }));
        EXPECT_EQ(dialog.step(), 4);
        EXPECT_EQ(pilot.text(IDC_STEP_TEXT), "Kommunikation kann nicht hergestellt werden.\nBitte \xFC" "berpr\xFC" "fen Sie das Kabel.");
        EXPECT_TRUE(pilot.isVisible(IDC_START));
        picture(pilot, "step4");
        pilot.press(IDC_START);
        EXPECT_EQ(dialog.step(), 1);
        pilot.press(IDCANCEL);
    });
}

TEST_F(Loader, TheWatchdogEndsADownloadThatMakesNoProgress) {
    identifyAs(60);
    folder_.write("Boot60-000100-07.bin", std::string(400, 'E'));
    win32::setManualTimers(true);
    run([&](CLoaderDlg& dialog, win32::DialogPilot& pilot) {
        connect(dialog, pilot);
        panel_.misbehave({.alwaysSilent = true});
        pilot.press(IDOK);
        EXPECT_EQ(dialog.step(), 5);
        picture(pilot, "step5");
        ASSERT_TRUE(win32::isTimerActive(pilot.dialog(), kWatchdogTimer));
        win32::fireTimer(pilot.dialog(), kWatchdogTimer);  // the first period is free
        settleUntil([] { return true; });
        EXPECT_EQ(dialog.step(), 5);
        win32::fireTimer(pilot.dialog(), kWatchdogTimer);
        ASSERT_TRUE(settleUntil([&] { return dialog.step() != 5; }));
        EXPECT_EQ(dialog.step(), 4);
        EXPECT_FALSE(win32::isTimerActive(pilot.dialog(), kWatchdogTimer));
        pilot.press(IDC_CLOSE);
    });
    win32::setManualTimers(false);
}

TEST_F(Loader, AFileThatCannotBeLoadedKeepsTheChoiceAndSearchFindsAnother) {
    identifyAs(60);
    std::filesystem::create_directories(folder_.path() / "elsewhere");
    const std::string chosen = folder_.write("elsewhere/mine.bin", std::string(300, 'F')).string();
    std::vector<CFileDialog> asked;
    const FileDialogPresenter previous = AfxSetFileDialogPresenter([&](CFileDialog& dialog) {
        asked.push_back(dialog);
        dialog.m_strFileName = chosen.c_str();
        return INT_PTR(IDOK);
    });
    run([&](CLoaderDlg& dialog, win32::DialogPilot& pilot) {
        connect(dialog, pilot);
        EXPECT_TRUE(pilot.items(IDC_BOOT_FILES).empty());
        pilot.press(IDOK);
        EXPECT_EQ(dialog.step(), 3);
        ASSERT_EQ(boxes_.shown().size(), 1u);
        EXPECT_EQ(boxes_.shown()[0].text, "Ausgew\xE4hlte Datei nicht OK");

        pilot.press(IDC_SEARCH);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(asked[0].m_bOpenFileDialog);
        EXPECT_EQ(std::string(asked[0].m_strDefExt.GetString()), "bin");
        EXPECT_EQ(std::string(asked[0].m_strFileName.GetString()), options_.firmwareFolder + "*.bin");
        ASSERT_EQ(asked[0].m_filters.size(), 2u);
        EXPECT_EQ(std::string(asked[0].m_filters[0].second.GetString()), "*.bin");
        EXPECT_EQ(pilot.text(IDC_BOOT_FILES), "mine.bin");
        pilot.press(IDOK);
        ASSERT_TRUE(settleUntil([&] { return dialog.step() != 5; }));
        EXPECT_EQ(dialog.step(), 6);
        EXPECT_EQ(dialog.image(), Bytes(300, 'F'));
        pilot.press(IDC_CLOSE);
    });
    AfxSetFileDialogPresenter(previous);
}

TEST_F(Loader, SettingsAndHelp) {
    options_ = LoaderOptions{};
    options_.firmwareFolder = folder_.path().string() + "/";
    run([&](CLoaderDlg& dialog, win32::DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isVisible(IDC_SETTINGS));
        win32::scriptNextDialog([&](win32::DialogPilot& settings) {
            EXPECT_EQ(settings.caption(), "Einstellungen");
            EXPECT_EQ(settings.items(IDC_BAUD), (std::vector<std::string>{"9600", "19200", "38400"}));
            const auto ports = settings.items(IDC_PORT);
            EXPECT_NE(std::find(ports.begin(), ports.end(), "COM1"), ports.end());
            picture(settings, "settings");
            settings.setText(IDC_FW_FOLDER, "/fw/boot");
            settings.choose(IDC_BAUD, 1);
            settings.press(IDOK);
        });
        pilot.press(IDC_SETTINGS);
        EXPECT_EQ(dialog.options().firmwareFolder, "/fw/boot/");
        EXPECT_EQ(dialog.options().baudIndex, 7);
        win32::scriptNextDialog([&](win32::DialogPilot& help) {
            EXPECT_EQ(help.text(IDC_HELP_TEXT).rfind("MirLoader wird verwendet wenn der BOOT des Panels zerst\xF6rt ist.", 0), 0u);
            picture(help, "help");
            help.press(IDOK);
        });
        SendMessage(pilot.dialog(), 0x0053, 0, 0);
        pilot.press(IDCANCEL);
    });
    LoaderOptions read;
    EXPECT_TRUE(ReadLoaderRegistry(read).empty());
    EXPECT_EQ(read.firmwareFolder, "/fw/boot/");
    EXPECT_EQ(read.baudIndex, 7);
    EXPECT_EQ(read.portIndex, 0);
}

TEST(LoaderProgram, CorrectionsAndHelpAreShownBeforeTheWindow) {
    win32::MessageBoxSink boxes;
    const char* argv[] = {"MirLoader", "/Baud", "9", "/Com", "40", "/?"};
    EXPECT_EQ(MirLoaderMain(6, argv), 0);
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[0].text, "Baudrate zu gro\xDF. Wird auf 38400 gesetzt!");
    EXPECT_EQ(boxes.shown()[1].text, "Com Port stimmt nicht. Wird auf COM2 gesetzt!");
    EXPECT_EQ(boxes.shown()[2].text.rfind("MirLoader wird verwendet", 0), 0u);
}

}  // namespace

// The editor's firmware rescue finds the window open and asks for it: the
// window takes the request on its next look and comes to the front.
TEST_F(Loader, TheEditorsRaiseRequestBringsTheWindowUp) {
    win32::setManualTimers(true);
    run([&](CLoaderDlg&, win32::DialogPilot& pilot) {
        ASSERT_TRUE(win32::isTimerActive(pilot.dialog(), kRaiseTimer));
        ShowWindow(pilot.dialog(), SW_SHOWMINIMIZED);
        win32::fireTimer(pilot.dialog(), kRaiseTimer);
        settleUntil([] { return true; });
        EXPECT_TRUE(IsIconic(pilot.dialog())) << "no request, no raise";
        ASSERT_TRUE(loader::RequestLoaderRaise());
        win32::fireTimer(pilot.dialog(), kRaiseTimer);
        settleUntil([&] { return IsIconic(pilot.dialog()) == FALSE; });
        EXPECT_FALSE(IsIconic(pilot.dialog()));
        EXPECT_TRUE(IsWindowVisible(pilot.dialog()));
        EXPECT_FALSE(loader::TakeLoaderRaiseRequest()) << "the window took the request";
        pilot.press(IDC_CLOSE);
    });
    win32::setManualTimers(false);
}
