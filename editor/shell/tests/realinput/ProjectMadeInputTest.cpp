// The ways a user makes a project, a row each and one start of the editor
// per row, driven through the X server: File > New as a fresh user (the
// shipped default model), File > New after a project on each shipped model
// was closed (the new project takes the model the main settings name), a
// new project on the bare character panel with its model chosen in Panel
// Setup, and a model change after objects were placed. Each row reads the
// Insert menu and the drawing palette from the screen (every item and tool
// enabled exactly when the model's file offers what it needs), saves, starts the editor again on the saved
// project, reads the menu again, saves again, and compares the two saves
// byte for byte.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "PavimoSession.h"
#include "SavedProjectChecks.h"
#include "../ShippedModels.h"
#include "testsupport/ProgramFolderFile.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"
#include "win32/ini.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using shelltest::ShippedModel;

// Where the Insert title of the menu bar shows on the screen, and the
// Insert items a row places by a drag alone (their place among the items).
constexpr int kInsertTitleX = 143, kInsertTitleY = 28;
constexpr int kLineItem = 1, kRectangleItem = 2;

// How the row's project comes to be.
enum class Start {
    Fresh,        // a user who never chose a model: File > New takes the shipped default
    AfterClosed,  // a project on `model` made, saved and closed first, then File > New
    BarePanel,    // the last project was on the bare character panel; `model` chosen in Panel Setup
};

struct MadeProjectRow {
    const char* name;
    Start start;
    const ShippedModel* model;
    // The model chosen in Panel Setup once a line and a rectangle were
    // placed; none: the objects are placed on `model` and it stays.
    const ShippedModel* changedTo = nullptr;
};

void PrintTo(const MadeProjectRow& row, std::ostream* out) { *out << row.name; }

std::string Pattern(const std::vector<bool>& items) {
    std::string out;
    for (bool on : items) out += on ? '+' : '-';
    return out;
}

constexpr const char* kMenuLegend =
    "Insert menu: Text Line Rectangle SVG-Line SVG-Rectangle Oval Color-Box Bitmap | six fields "
    "Dynamic-Graphics Recipe-Menu | seven touch buttons Meter Trend-Window Trend-Time-Field Video | "
    "Special-Characters Import";

// The drawing palette at the right of the window: the top of each drawing
// tool's button on the screen, in the palette's order (its pointer and
// marquee buttons above them have no Insert item), with what the model's
// file must offer for it.
constexpr int kPaletteLeft = 1256, kPaletteRight = 1275, kButtonHeight = 16, kButtonStep = 22;
struct PaletteTool {
    const char* name;
    int top;
    shelltest::Needs needs;
};
std::vector<PaletteTool> PaletteTools() {
    using shelltest::Needs;
    std::vector<PaletteTool> tools;
    const auto run = [&](int top, std::initializer_list<std::pair<const char*, Needs>> buttons) {
        for (const auto& [name, needs] : buttons) tools.push_back({name, top, needs}), top += kButtonStep;
    };
    run(123, {{"Text", Needs::Always}, {"SVG Line", Needs::PixelGraphics}, {"Line", Needs::Always},
              {"SVG Rectangle", Needs::PixelGraphics}, {"Rectangle", Needs::Always}, {"Oval", Needs::PixelGraphics},
              {"Bitmap", Needs::Pictures}, {"Color Box", Needs::PixelGraphics}});
    run(307, {{"Panel Key", Needs::Touch}, {"ASCII Key", Needs::Touch}, {"Push Button", Needs::Touch},
              {"Illuminated Push Button", Needs::Touch}, {"Generic Command", Needs::Touch},
              {"Selector Switch", Needs::Touch}, {"Indicator Light", Needs::Touch}});
    run(469, {{"Meter", Needs::Meters}, {"Trend Window", Needs::Trends}, {"Video", Needs::Video}});
    run(537, {{"Numeric", Needs::Always}, {"Bargraph", Needs::Always}, {"Message", Needs::Always},
              {"Dynamic Graphics", Needs::Pictures}, {"Attribute", Needs::Always}, {"Time", Needs::Always},
              {"Date", Needs::Always}, {"Trend Time Field", Needs::Trends}});
    return tools;
}

// A button drawn enabled has ink of its own (dark or coloured pixels); a
// greyed one is drawn in light greys only.
bool ShownEnabled(const QImage& screen, int top) {
    for (int y = top - 2; y < top + kButtonHeight - 2 && y < screen.height(); ++y)
        for (int x = kPaletteLeft; x < kPaletteRight && x < screen.width(); ++x) {
            const QRgb pixel = screen.pixel(x, y);
            const int high = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
            const int low = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
            if (qGray(pixel) < 100 || high - low > 60) return true;
        }
    return false;
}

class ProjectMadeInputTest : public ::testing::TestWithParam<MadeProjectRow> {
protected:
    // The program folder's settings files as the build left them, and a
    // user without copies of them (a fresh user) unless the row says
    // otherwise.
    testsupport::ProgramFolderFile main_{"Pavimo32.ini", testsupport::ProgramFolderFile::AsItIs{}};
    testsupport::ProgramFolderFile user_{"Panels/userset.dat", testsupport::ProgramFolderFile::AsItIs{}};
    testsupport::TempFolder projects_, kept_;

    void SetUp() override { forgetUser(); }
    void TearDown() override { forgetUser(); }

    void forgetUser() {
        std::remove(main_.userCopy().c_str());
        std::remove(user_.userCopy().c_str());
    }

    // The Insert menu opened from its title and read from the screen, then
    // closed again; empty when it did not show.
    std::vector<pavimoinput::ShownMenuItem> insertMenu(realinput::Display& display, realinput::Window project,
                                                       const std::string& step) {
        std::vector<pavimoinput::ShownMenuItem> items;
        for (int tries = 0; tries < 3 && items.empty(); ++tries) {
            display.activate(project);
            pavimoinput::clickOnScreen(display, project, kInsertTitleX, kInsertTitleY);
            realinput::Display::waitUntil(
                [&] {
                    items = pavimoinput::shownMenuRows(display.screenshot("insert-menu-" + step), kInsertTitleX,
                                                       kInsertTitleY);
                    return !items.empty();
                },
                3s);
            if (items.empty()) display.key("Escape");
        }
        return items;
    }

    void expectMenuOf(realinput::Display& display, realinput::Window project, const ShippedModel& model,
                      const std::string& step) {
        const std::vector<pavimoinput::ShownMenuItem> items = insertMenu(display, project, step);
        display.key("Escape");
        display.sync();
        std::vector<bool> shown;
        for (const pavimoinput::ShownMenuItem& item : items) shown.push_back(item.enabled);
        EXPECT_EQ(Pattern(shown), Pattern(shelltest::expectedInsertMenu(model)))
            << step << " on " << model.name << ": " << kMenuLegend;
        expectPaletteOf(display, project, model, step);
    }

    // The palette as the screen shows it, the pointer off it, until its
    // buttons say what the model offers (the palette is brought up to date
    // when the editor is idle): each tool enabled exactly when the model's
    // file offers what it needs.
    void expectPaletteOf(realinput::Display& display, realinput::Window project, const ShippedModel& model,
                         const std::string& step) {
        const std::vector<PaletteTool> tools = PaletteTools();
        std::vector<bool> expected, shown;
        for (const PaletteTool& tool : tools) expected.push_back(shelltest::allows(model, tool.needs));
        const realinput::Geometry client = display.geometry(project);
        display.moveTo(project, 5 - client.x, 980 - client.y);
        realinput::Display::waitUntil(
            [&] {
                const QImage screen(QString::fromStdString(display.screenshot("palette-" + step).string()));
                shown.clear();
                for (const PaletteTool& tool : tools) shown.push_back(ShownEnabled(screen, tool.top));
                return shown == expected;
            },
            5s);
        std::string legend;
        for (const PaletteTool& tool : tools) legend += std::string(" ") + tool.name;
        EXPECT_EQ(Pattern(shown), Pattern(expected)) << step << " on " << model.name << ": the palette's tools:" << legend;
    }

    // The page as the screen shows it, the pointer moved off it first.
    QRect pageOf(realinput::Display& display, realinput::Window project, const std::string& step) {
        const realinput::Geometry client = display.geometry(project);
        display.moveTo(project, 5 - client.x, 980 - client.y);
        display.sync();
        const fs::path shot = display.screenshot("page-" + step);
        const QRect page = pavimoinput::shownPage(QImage(QString::fromStdString(shot.string())));
        EXPECT_FALSE(page.isEmpty()) << "no page on " << shot;
        return page;
    }

    // The Insert item chosen with the mouse and drawn by a drag across
    // `where` (screen coordinates).
    void drawWith(realinput::Display& display, realinput::Window project, int item, const QRect& where) {
        const std::vector<pavimoinput::ShownMenuItem> items = insertMenu(display, project, "draw");
        ASSERT_GT(items.size(), static_cast<std::size_t>(item)) << "the Insert menu did not show";
        ASSERT_TRUE(items[item].enabled) << "Insert item " << item << " is greyed";
        pavimoinput::clickOnScreen(display, project, kInsertTitleX + 30, items[item].y);
        display.sync();
        const realinput::Geometry client = display.geometry(project);
        display.drag(project, where.left() - client.x, where.top() - client.y, where.right() - client.x,
                     where.bottom() - client.y);
        display.sync();
    }

    // A line and a rectangle in the page's upper left part: on a graphic
    // page within its first four rows of character cells, which every
    // shipped model has; on a character page (four rows) a line in the
    // first row and a rectangle over the next two.
    void placeObjects(realinput::Display& display, realinput::Window project) {
        const QRect page = pageOf(display, project, "before-objects");
        if (page.isEmpty()) return;
        const bool characterPage = page.height() * 4 < page.width();
        const int w = page.width() / 10, h = characterPage ? page.height() / 4 : page.height() / 40;
        const int lineY = page.top() + h / 2;
        drawWith(display, project, kLineItem, QRect(QPoint(page.left() + w / 2, lineY), QPoint(page.left() + w, lineY)));
        if (HasFatalFailure()) return;
        drawWith(display, project, kRectangleItem,
                 QRect(QPoint(page.left() + 2 * w, page.top() + h + h / 2), QPoint(page.left() + 3 * w, page.top() + 3 * h)));
        display.screenshot("objects-placed");
    }

    bool closeProject(realinput::Display& display, realinput::Window project) {
        display.activate(project);
        display.key("alt+f");
        display.key("c");
        return display.waitForNoWindow("^Pavimo - Demo", 60s);
    }
};

TEST_P(ProjectMadeInputTest, TheInsertMenuOffersWhatTheModelFileOffersAndTheReopenedProjectSavesTheSame) {
    const MadeProjectRow& row = GetParam();
    const ShippedModel& model = row.changedTo ? *row.changedTo : *row.model;
    if (row.start == Start::BarePanel)
        for (const auto& [key, value] : pavimoinput::kBareCharacterPanelSetup)
            WritePrivateProfileString("Panel Setup", key, value, main_.path().c_str());
    const fs::path made = projects_.path() / "made";
    fs::create_directories(made);
    fs::path saved, resaved;
    {
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        if (row.start == Start::AfterClosed) {
            const fs::path closed = projects_.path() / "closed";
            fs::create_directories(closed);
            const realinput::Window first = pavimoinput::newProject(display, closed);
            ASSERT_NE(first, 0u) << "the first new project did not open";
            ASSERT_TRUE(pavimoinput::choosePanelModel(display, first, row.model->listPosition)) << "Panel Setup";
            ASSERT_TRUE(pavimoinput::saveByKey(display, first)) << "the first project was not saved";
            ASSERT_TRUE(closeProject(display, first)) << "the first project's window stays";
        }
        const realinput::Window project = pavimoinput::newProject(display, made);
        ASSERT_NE(project, 0u) << "the new project did not open";
        if (row.start == Start::BarePanel) {
            ASSERT_TRUE(pavimoinput::choosePanelModel(display, project, row.model->listPosition)) << "Panel Setup";
        }
        placeObjects(display, project);
        if (HasFatalFailure()) return;
        if (row.changedTo) {
            ASSERT_TRUE(pavimoinput::choosePanelModel(display, project, row.changedTo->listPosition))
                << "Panel Setup";
        }
        expectMenuOf(display, project, model, "made");
        saved = pavimoinput::saveAndKeep(display, project, made, kept_.path(), "saved");
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
        EXPECT_EQ(pavimo.exitCode(), 0);
    }
    {
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo", {(made / "Demo.ppr").string()});
        const realinput::Window project = display.waitForWindow("^Pavimo - Demo", 60s);
        ASSERT_NE(project, 0u) << "the saved project did not open";
        display.sync();
        expectMenuOf(display, project, model, "reopened");
        // Save writes a changed project only: everything moved a grid step
        // right and back, the page view focused by a click on empty page.
        const QRect page = pageOf(display, project, "reopened");
        ASSERT_FALSE(page.isEmpty());
        pavimoinput::clickOnScreen(display, project, page.right() - 4, page.bottom() - 4);
        display.key("ctrl+a");
        display.key("Right");
        display.key("Left");
        resaved = pavimoinput::saveAndKeep(display, project, made, kept_.path(), "resaved");
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
        EXPECT_EQ(pavimo.exitCode(), 0);
    }
    pavimoinput::expectSameFiles(saved, resaved, "saved, reopened and saved again");
}

const MadeProjectRow kRows[] = {
    {"NewWithTheDefaultModel", Start::Fresh, &shelltest::kMC640},
    {"NewAfterAnMK40ProjectWasClosed", Start::AfterClosed, &shelltest::kMK40},
    {"NewAfterAnMG320ProjectWasClosed", Start::AfterClosed, &shelltest::kMG320},
    {"NewAfterAnMC640ProjectWasClosed", Start::AfterClosed, &shelltest::kMC640},
    {"NewAfterAnMC800ProjectWasClosed", Start::AfterClosed, &shelltest::kMC800},
    {"BarePanelThenMC640InPanelSetup", Start::BarePanel, &shelltest::kMC640},
    {"ObjectsOnMC640ThenMG320", Start::Fresh, &shelltest::kMC640, &shelltest::kMG320},
    {"ObjectsOnMG320ThenMK40", Start::BarePanel, &shelltest::kMG320, &shelltest::kMK40},
    {"ObjectsOnMK40ThenMC640", Start::BarePanel, &shelltest::kMK40, &shelltest::kMC640},
};

INSTANTIATE_TEST_SUITE_P(WaysToMakeAProject, ProjectMadeInputTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<MadeProjectRow>& info) { return std::string(info.param.name); });

}  // namespace
