// The panel's IP address on Panel Setup's External Devices page, typed as a
// person types it, driven through the X server: a click into the first
// field and the address key by key, the digits over what the field held.
// Each row OKs the sheet and saves; the saves are read back in this process.
// A number over 255 is refused with a message (answered with Return) and 255
// is put in its place.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../EditorFixture.h"
#include "../ShippedModels.h"
#include "PavimoSession.h"
#include "pageview/commands/SetupCmds.h"
#include "sPROJECT.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The first field of the page's address control, in the sheet's client
// coordinates (the page's dialog units placed in the sheet).
constexpr int kFirstFieldX = 14 + 96 * 7 / 4, kFirstFieldY = 40 + 14 * 13 / 8;
constexpr int kDevicesPage = 2;  // the pages from the first: model, settings, devices

struct AddressRow {
    const char* what;
    // "=text" is typed key by key; "!" is the refusal, answered with Return.
    std::vector<std::string> steps;
    std::array<int, 4> saved;
};

const AddressRow kRows[] = {
    {"an address typed over the new project's", {"=192.168.0.10"}, {192, 168, 0, 10}},
    {"three digits move on by themselves", {"=10.020.003.4"}, {10, 20, 3, 4}},
    {"a number over 255 is refused and 255 put in", {"=300", "!", "=.168.0.10"}, {255, 168, 0, 10}},
};

class PanelAddressInputTest : public shelltest::EditorFixture {
protected:
    std::array<int, 4> savedAddress(const fs::path& project) {
        app->OpenDocumentFile(project.string().c_str());
        CPavimoDoc* doc = app->GetCurrentDoc();
        if (doc == nullptr) {
            ADD_FAILURE() << project << " does not open here";
            return {};
        }
        // The address follows the board's in-use byte in the project's TCP/IP block.
        const auto* block = reinterpret_cast<const BYTE*>(doc->GetProject()) + kTcpIpBlockAt;
        const std::array<int, 4> address{block[1], block[2], block[3], block[4]};
        doc->OnCloseDocument();
        return address;
    }
};

// Return on the sheet; a question the editor asks on the way is answered
// with its default button. False when the sheet stays.
bool okSheet(realinput::Display& display) {
    display.key("Return");
    return realinput::Display::waitUntil(
        [&] {
            if (display.findWindows("^Panel Setup$").empty()) return true;
            if (!display.findWindows("^Pavimo$").empty()) display.key("Return");
            return false;
        },
        30s);
}

TEST_F(PanelAddressInputTest, TheAddressTypedKeyByKeyIsTheOneSavedAndANumberOver255IsRefused) {
    testsupport::TempFolder projects;
    std::vector<fs::path> saves;
    {
        const pavimoinput::KeptEditorSettings settings;
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = pavimoinput::newProject(display, projects.path());
        ASSERT_NE(project, 0u) << "the new project did not open";
        ASSERT_TRUE(pavimoinput::choosePanelModel(display, project, shelltest::kMC640.listPosition));
        int row = 0;
        for (const AddressRow& each : kRows) {
            SCOPED_TRACE(each.what);
            const realinput::Window sheet = pavimoinput::openFromMenu(display, project, "alt+n", "s", "^Panel Setup$");
            ASSERT_NE(sheet, 0u) << "Panel Setup did not open";
            for (int page = 0; page < kDevicesPage; ++page) display.key("ctrl+Page_Down");
            display.sync();
            display.click(sheet, kFirstFieldX, kFirstFieldY);
            for (const std::string& step : each.steps) {
                if (step != "!") {
                    display.type(step.substr(1));
                    continue;
                }
                const realinput::Window refusal = display.waitForWindow("^Error$", 30s);
                EXPECT_NE(refusal, 0u) << "no message refused the number";
                if (refusal == 0) continue;
                display.screenshot("refused-" + std::to_string(row));
                display.activate(refusal);
                display.key("Return");
                ASSERT_TRUE(display.waitForNoWindow("^Error$")) << "the message stays";
                display.activate(sheet);
            }
            display.sync();
            display.screenshot("typed-" + std::to_string(row));
            EXPECT_TRUE(display.findWindows("^Error$").empty()) << "a message refused what was typed";
            ASSERT_TRUE(okSheet(display)) << "Return does not close Panel Setup";
            saves.push_back(pavimoinput::saveAndKeep(display, project, projects.path(), folder.path(),
                                                     "row-" + std::to_string(row++)));
        }
        display.activate(project);
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
    }

    shipProgramFolder();
    ASSERT_TRUE(start());
    ASSERT_EQ(saves.size(), std::size(kRows));
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        SCOPED_TRACE(kRows[i].what);
        EXPECT_EQ(savedAddress(saves[i]), kRows[i].saved);
    }
}

}  // namespace
