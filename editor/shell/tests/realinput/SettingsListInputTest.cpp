// Every line of Panel Setup's settings list clicked once with the mouse
// through the X server, a row per line, on each shipped model in one start
// of the editor and one sheet: the sheet OKed, opened again (the screenshots
// show the boxes), the project saved and read back in this process. A line
// the model offers as a choice turns its stored bit over; a line the model
// fixes takes the model's value (the list is written whole once changed); a
// line the project keeps nowhere says so. Tied
// backups follow each other, so the second click puts both back. Then a
// click left with Cancel changes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <filesystem>
#include <string>
#include <vector>

#include "../EditorFixture.h"
#include "../ShippedModels.h"
#include "PavimoSession.h"
#include "model/panel/PanelDisplayData.h"
#include "model/panel/PanelFile.h"
#include "sPROJECT.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The sheet's Settings tab and the list's lines, in the
// sheet's own coordinates; the list shows 16 lines at a time.
constexpr int kLineX = 60, kFirstLineY = 79, kLineHeight = 18;
constexpr int kShownLines = 16;
constexpr int kLineCount = 28;
constexpr int kScrolledLines = kLineCount - kShownLines;
constexpr int kTouchScreenLine = 1, kRecipeBackupLine = 5, kEventsBackupLine = 6;

struct Stored {
    sTARGSETUP setup{};
    sDISPLAYREC display{};
};

enum class Kept { PanelOptions, FeaturesB, FeaturesC, DisplayFlags, DisplayCapabilities, Nowhere, ModelMember };

// Where the model file says whether a line is a choice.
enum class Section { Display, Firmware, Current };

struct LineRow {
    const char* text;
    const char* key;  // none: the display's own
    Section section;
    Kept kept;
    unsigned mask;
};

// The list's lines in their order.
const LineRow kLines[kLineCount] = {
    {"Graphics", nullptr, Section::Display, Kept::DisplayFlags, 0x0080},
    {"Touch Screen", "TouchscreenSupport", Section::Display, Kept::DisplayFlags, 0x0008},
    {"Hardware Clock", "HardwareClock", Section::Current, Kept::Nowhere, 0},
    {"Disable Buzzer", "Buzzer", Section::Current, Kept::PanelOptions, 0x10},
    {"Enhanced Fonts", "NiceFontsSupport", Section::Current, Kept::FeaturesC, 0x20},
    {"Recipe Backup", "RecipeBackupSupport", Section::Current, Kept::PanelOptions, 0x40},
    {"Events Backup", "EventBackupSupport", Section::Current, Kept::PanelOptions, 0x80},
    {"Disable Battery LED", "DisableBatteryLED", Section::Current, Kept::PanelOptions, 0x20},
    {"Auxiliary Port", "AuxPort", Section::Current, Kept::Nowhere, 0},
    {"PC/Printer Port", "PrinterPort", Section::Current, Kept::Nowhere, 0},
    {"Multi-Language", "MultiLanguageSupport", Section::Current, Kept::FeaturesB, 0x10},
    {"Report Printout", "ReportPrintoutSupport", Section::Current, Kept::FeaturesB, 0x20},
    {"3D Objects", "OOTCSupport", Section::Current, Kept::FeaturesB, 0x40},
    {"Overlap Bitmaps", "BitmapOverlapSupport", Section::Current, Kept::FeaturesB, 0x01},
    {"Trends", "TrendSupport", Section::Current, Kept::FeaturesB, 0x80},
    {"Instruments", "InstrumentSupport", Section::Current, Kept::FeaturesC, 0x01},
    {"Text Objects", "TextObjectSupport", Section::Current, Kept::FeaturesC, 0x02},
    {"Forth", "ForthSupport", Section::Current, Kept::FeaturesC, 0x04},
    {"PLC References", "MinMaxReferences", Section::Current, Kept::FeaturesC, 0x10},
    {"Update PLC References", "MinMaxRefreshType", Section::Current, Kept::FeaturesC, 0x08},
    {"Firmware Download", "Downloadable", Section::Firmware, Kept::FeaturesC, 0x40},
    {"Extended Data Entry", "ExtDataEntrySupport", Section::Current, Kept::FeaturesC, 0x80},
    {"Pixel and vector graphics", "PixelSVGZOrderSupport", Section::Current, Kept::DisplayCapabilities, 0x0080},
    {"Double  protocol support", "DProtoSupport", Section::Current, Kept::DisplayCapabilities, 0x0200},
    {"256C on Objects", "Object256ColorSupport", Section::Current, Kept::DisplayCapabilities, 0x8000},
    {"TTF Text support", "TTFTextSupport", Section::Current, Kept::DisplayFlags, 0x8000},
    // Kept in the panel model's own member, outside the records compared here.
    {"Enable On/Off Button", "OnOffButton", Section::Current, Kept::ModelMember, 0},
    {"iM Support", "imSupport", Section::Current, Kept::ModelMember, 0},
};

std::optional<bool> storedBit(const Stored& stored, const LineRow& line) {
    switch (line.kept) {
    case Kept::PanelOptions: return (stored.setup.panelBlockFlags & line.mask) != 0;
    case Kept::FeaturesB: return (stored.setup.features1 & line.mask) != 0;
    case Kept::FeaturesC: return (stored.setup.features2 & line.mask) != 0;
    case Kept::DisplayFlags: return (stored.display.displayFlags & line.mask) != 0;
    case Kept::DisplayCapabilities: return (stored.display.capabilities & line.mask) != 0;
    default: return std::nullopt;
    }
}

// What the model file says of a line: a choice (a list) makes it live; a
// plain value fixes it at that value, which a changed list stores; no value
// leaves the stored one.
struct ModelSays {
    bool live = false;
    std::optional<bool> forced;
};

ModelSays modelSays(const model::CPanelFile& file, const LineRow& line, int firmware) {
    if (line.key == nullptr) return {};
    const int version = line.section == Section::Display    ? model::CPanelFile::kDisplay
                        : line.section == Section::Firmware ? model::CPanelFile::kFirmware
                                                            : firmware;
    const auto value = file.GetString(line.key, version);
    if (!value) return {};
    if (value->find('|') != std::string::npos) return {true, std::nullopt};
    // The project's own bit shows beside a fixed 256-colour key.
    if (line.kept == Kept::DisplayCapabilities && line.mask == 0x8000) return {};
    return {false, std::strtol(value->c_str(), nullptr, 10) != 0};
}

class SettingsListInputTest : public shelltest::EditorFixture,
                              public ::testing::WithParamInterface<shelltest::ShippedModel> {
protected:
    static realinput::Window openSettings(realinput::Display& display, realinput::Window project) {
        return pavimoinput::openPanelSetupSettings(display, project);
    }

    static int lineY(int shownAt) { return kFirstLineY + kLineHeight * shownAt; }

    // The list scrolled from its top to its end by the mouse wheel, three
    // lines a notch.
    static void scrollToEnd(realinput::Display& display, realinput::Window sheet) {
        display.clickTimes(sheet, kLineX, lineY(kShownLines / 2), kScrolledLines / 3, 5);
    }

    // Each line clicked once, from the top; the question about the touch
    // cells a touch screen turned off removes is answered with OK.
    static void clickEveryLine(realinput::Display& display, realinput::Window sheet) {
        for (int line = 0; line < kLineCount; ++line) {
            if (line == kShownLines) scrollToEnd(display, sheet);
            display.click(sheet, kLineX, lineY(line < kShownLines ? line : line - kScrolledLines));
            if (line == kTouchScreenLine && !display.findWindows("^Pavimo$").empty()) display.key("Return");
        }
    }

    // The key on the sheet, right after the clicks in the list (Return
    // there is the sheet's OK); a question the editor asks on the way is
    // answered with its default button. False when the sheet stays.
    static bool closeWith(realinput::Display& display, const std::string& key) {
        display.key(key);
        return realinput::Display::waitUntil(
            [&] {
                if (display.findWindows("^Panel Setup$").empty()) return true;
                if (!display.findWindows("^Pavimo$").empty()) display.key("Return");
                return false;
            },
            30s);
    }

    static fs::path keep(const fs::path& from, const fs::path& to) {
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(from))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
        return to / "Demo.ppr";
    }

    Stored storedIn(const fs::path& project) {
        Stored stored;
        app->OpenDocumentFile(project.string().c_str());
        CPavimoDoc* doc = app->GetCurrentDoc();
        if (doc == nullptr) {
            ADD_FAILURE() << project << " does not open here";
            return stored;
        }
        std::memcpy(&stored.setup, &doc->GetProject()->targetSetup, sizeof stored.setup);
        std::memcpy(&stored.display, doc->GetPanelModelChunk()->GetRecord(), sizeof stored.display);
        doc->OnCloseDocument();
        return stored;
    }
};

TEST_P(SettingsListInputTest, EachLineTheModelOffersTurnsOverAndTheOthersStay) {
    const shelltest::ShippedModel& model = GetParam();
    testsupport::TempFolder projects;
    fs::path chosen, clicked, cancelled;
    {
        const pavimoinput::KeptEditorSettings settings;
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = pavimoinput::newProject(display, projects.path());
        ASSERT_NE(project, 0u) << "the new project did not open";
        ASSERT_TRUE(pavimoinput::choosePanelModel(display, project, model.listPosition));
        display.activate(project);
        ASSERT_TRUE(pavimoinput::saveByKey(display, project));
        chosen = keep(projects.path(), folder.path() / "chosen");

        const realinput::Window sheet = openSettings(display, project);
        ASSERT_NE(sheet, 0u) << "Panel Setup did not open";
        display.screenshot("before");
        clickEveryLine(display, sheet);
        display.screenshot("clicked-end");
        ASSERT_TRUE(closeWith(display, "Return")) << "Return does not close Panel Setup";
        // Opened again, the boxes show what was set; the screenshots show the
        // list's top and its end.
        const realinput::Window again = openSettings(display, project);
        ASSERT_NE(again, 0u) << "Panel Setup did not open again";
        display.screenshot("again-top");
        scrollToEnd(display, again);
        display.screenshot("again-end");
        ASSERT_TRUE(closeWith(display, "Escape"));
        display.activate(project);
        pavimoinput::saveByKey(display, project);
        clicked = keep(projects.path(), folder.path() / "clicked");

        // Every line clicked again, then Cancel: nothing changes.
        const realinput::Window left = openSettings(display, project);
        ASSERT_NE(left, 0u);
        clickEveryLine(display, left);
        ASSERT_TRUE(closeWith(display, "Escape"));
        display.activate(project);
        pavimoinput::saveByKey(display, project);
        cancelled = keep(projects.path(), folder.path() / "cancelled");
        display.activate(project);
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
    }

    shipProgramFolder();
    ASSERT_TRUE(start());
    const Stored before = storedIn(chosen), after = storedIn(clicked), untouched = storedIn(cancelled);
    const model::CPanelFile file((realinput::programFolder() / "Panels" / (std::string(model.name) + ".dat")).string());
    const int firmware = 100 * before.display.firmwareMajor + before.display.firmwareMinor;
    LONG tied = 0;
    const bool backupsTied = file.GetSupport("RecipeEventBackupTied", firmware, tied, true) && tied != 0;
    const auto recipeBefore = storedBit(before, kLines[kRecipeBackupLine]);
    for (int line = 0; line < kLineCount; ++line) {
        const LineRow& row = kLines[line];
        const auto was = storedBit(before, row);
        if (!was) continue;  // kept nowhere in these records
        const ModelSays says = modelSays(file, row, firmware);
        bool expected = says.live ? !*was : says.forced.value_or(*was);
        // Each click on a tied backup sets both: the second puts the first back.
        if (says.live && backupsTied && (line == kRecipeBackupLine || line == kEventsBackupLine))
            expected = *recipeBefore;
        EXPECT_EQ(*storedBit(after, row), expected)
            << model.name << ", " << row.text
            << (says.live ? ": offered, so it turns over" : says.forced ? ": fixed at the model's value" : ": stays");
    }
    EXPECT_EQ(std::memcmp(&after.setup, &untouched.setup, sizeof after.setup), 0) << "Cancel changed the setup record";
    EXPECT_EQ(std::memcmp(&after.display, &untouched.display, sizeof after.display), 0)
        << "Cancel changed the display record";
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, SettingsListInputTest,
                         ::testing::Values(shelltest::kMG320, shelltest::kMC640, shelltest::kMK40, shelltest::kMC800),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
