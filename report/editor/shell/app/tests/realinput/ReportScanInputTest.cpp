// ReportPavimo under real input while New template finds the controller
// plug-ins: the scan hands window messages on, so the menus open and the
// window manager's close arrives meanwhile. A command given then runs once the
// new template is whole; a close given then ends the program after the scan.
//
// The program runs from a folder of its own, which holds links to the build's
// program folder, a copy of the program (the folder it finds its plug-ins in
// is its own) and, of the controller plug-ins, one under many names, so that
// the scan lasts long enough for a person's keys and no longer: the build's
// other plug-ins would add their loading (minutes with the sanitizers) and
// nothing this test reads.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "NewTemplate.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kPluginNames = 400;
constexpr auto kScanLimit = 300s;

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The report part of a template file: its tree and its own path, up to the
// text styles (the printer settings behind them follow the machine's printers).
std::string reportPartOf(const std::string& bytes) { return bytes.substr(0, bytes.find("CFontContainer")); }

std::string extraPluginName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "P32MPLC9%03d.so", n);
    return name;
}

// A name the scan takes for a controller plug-in ("p32mplc*.DLL", of either case).
bool isControllerPlugin(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name.rfind("p32mplc", 0) == 0;
}

class ReportScanInput : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path bin = realinput::programFolder();
        programs_ = folder_.path() / "bin";
        fs::create_directory(programs_);
        for (const fs::directory_entry& entry : fs::directory_iterator(bin))
            if (entry.path().filename() != "ReportPavimo" && !isControllerPlugin(entry.path().filename().string()))
                fs::create_symlink(entry.path(), programs_ / entry.path().filename());
        fs::copy_file(bin / "ReportPavimo", programs_ / "ReportPavimo");
        const fs::path plugin = bin / "P32MPLC101.so";
        ASSERT_TRUE(fs::exists(plugin));
        fs::create_symlink(plugin, programs_ / plugin.filename());
        for (int n = 0; n < kPluginNames; ++n) fs::create_symlink(plugin, programs_ / extraPluginName(n));
    }

    // Starts the program from its own folder and waits for its first template.
    realinput::Window start() {
        report_ = display_.start((programs_ / "ReportPavimo").string(), {"/nosplash"});
        const realinput::Window main = display_.waitForWindow("^Report Pavimo - Untitled$", kScanLimit);
        if (main == 0) return 0;
        EXPECT_TRUE(report_.waitUntilResting(kScanLimit));
        display_.activate(main);
        return main;
    }

    // New template... from the File menu, answered with OK (a new template):
    // the scan runs from then on.
    void newTemplate(realinput::Window main) {
        reportinput::openFileMenu(display_, report_);
        display_.key("Return");  // its first item, which has no letter
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return display_.activeWindow() != main; }, 30s));
        display_.key("Return");
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return display_.activeWindow() == main; }, 30s));
    }

    // Types a path into the file dialog that comes up over the main window.
    void answerFileDialog(realinput::Window main, const fs::path& file, std::chrono::milliseconds limit) {
        const bool shown = realinput::Display::waitUntil([&] { return display_.activeWindow() != main; }, limit);
        if (!shown) display_.screenshot("no-file-dialog");
        ASSERT_TRUE(shown) << "no file dialog";
        display_.key("ctrl+a");
        display_.type(file.string());
        display_.key("Return");
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return display_.activeWindow() == main; }, 30s))
            << "the file dialog stays";
    }

    bool listsEveryPlugin() {
        for (int n = 0; n < kPluginNames; ++n) {
            const std::string entry = "Software\\Quen\\Report\\PLCDrivers\\" + extraPluginName(n).substr(0, 11) + ".DLL";
            if (!realinput::userRegistryText(entry + "\\FullPath", "")) return false;
        }
        return true;
    }

    testsupport::TempFolder folder_;
    fs::path programs_;
    realinput::Display display_;
    realinput::Program report_;
};

// Open template given from the menu while the new template's scan runs: the
// template opened is the one shown and saved afterwards, whole, not the new
// one under the opened template's name.
TEST_F(ReportScanInput, OpenTemplateDuringTheScanOpensItAfterTheScan) {
    const fs::path saved = folder_.path() / "saved.tpl";
    const realinput::Window main = start();
    ASSERT_NE(main, 0u);
    reportinput::openFileMenu(display_, report_);
    display_.key("a");  // Save template as...
    answerFileDialog(main, saved, 30s);
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return fs::exists(saved) && fs::file_size(saved) > 0; }, 30s));
    ASSERT_TRUE(report_.waitUntilResting());
    const std::string original = bytesOf(saved);

    newTemplate(main);
    reportinput::openFileMenu(display_, report_);
    display_.key("Down Return");  // Open template, the second item, which has no letter
    answerFileDialog(main, saved, kScanLimit);
    ASSERT_TRUE(report_.waitUntilResting(kScanLimit));

    fs::remove(saved);
    reportinput::openFileMenu(display_, report_);
    display_.key("s");  // Save template
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return fs::exists(saved) && fs::file_size(saved) > 0; }, 30s))
        << "Save template did not write the opened template";
    ASSERT_TRUE(report_.waitUntilResting());
    EXPECT_EQ(reportPartOf(bytesOf(saved)), reportPartOf(original)) << "the template saved is not the one opened";
    display_.screenshot("opened-after-scan");

    display_.key("alt+F4");
    ASSERT_TRUE(report_.waitForExit(30s)) << "ReportPavimo still runs";
    EXPECT_EQ(report_.exitCode(), 0);
}

// A key of the menus' accelerators (Ctrl+O, Open project...) pressed while the
// scan runs is kept too: its dialog comes up once the scan is over.
TEST_F(ReportScanInput, AKeyCommandDuringTheScanRunsAfterIt) {
    const realinput::Window main = start();
    ASSERT_NE(main, 0u);
    newTemplate(main);
    display_.key("ctrl+o");
    ASSERT_TRUE(report_.waitUntilResting(kScanLimit));
    const bool asked = realinput::Display::waitUntil([&] { return display_.activeWindow() != main; }, 30s);
    display_.screenshot("key-command-after-scan");
    ASSERT_TRUE(asked) << "Open project did not ask for a project";
    display_.key("Escape");
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display_.activeWindow() == main; }, 30s));
    display_.key("alt+F4");
    ASSERT_TRUE(report_.waitForExit(30s)) << "ReportPavimo still runs";
    EXPECT_EQ(report_.exitCode(), 0);
}

// The window manager's close while the scan runs ends the program once the
// scan has listed every plug-in.
TEST_F(ReportScanInput, CloseDuringTheScanEndsTheProgramAfterIt) {
    const realinput::Window main = start();
    ASSERT_NE(main, 0u);
    newTemplate(main);
    display_.key("alt+F4");
    ASSERT_TRUE(report_.waitForExit(kScanLimit)) << "ReportPavimo still runs";
    EXPECT_EQ(report_.exitCode(), 0);
    EXPECT_TRUE(listsEveryPlugin()) << "the program ended before the scan did";
}

}  // namespace
