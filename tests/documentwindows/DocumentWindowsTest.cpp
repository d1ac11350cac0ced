// The document windows of the multi-document programs, driven through the X
// server as a person does: two documents open, the Window menu cascades and
// tiles them (each then shows its caption bar, the active one in the active
// caption colour) and lists them, Ctrl+F4 closes the active one and the
// caption's close box the other. Maximised, the active one's boxes are on
// the frame's menu bar. The captions are read from the screen: a
// document window is no X window of its own.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The layer's caption colours (navy active, grey inactive) and the caption's
// height with the frame's border above it.
const QColor kActiveCaption(0, 0, 128);
const QColor kInactiveCaption(128, 128, 128);
constexpr int kCaptionHeight = 19;
constexpr int kBorder = 2;
constexpr int kLeastCaptionWidth = 150;
constexpr int kSplashWidth = 160;

// A caption bar found on the screen: its top row and the run of its colour
// along that row, in window coordinates.
struct Band {
    int top = 0;
    int left = 0;
    int right = 0;
    int width() const { return right - left + 1; }
};

// The bands of one colour inside the window: rows with a long run of it,
// as high as a caption at least (a shadow line is one row).
std::vector<Band> bandsOf(const QImage& screen, const realinput::Geometry& window, const QColor& colour) {
    std::vector<Band> bands;
    int rowsInBand = 0;
    Band current;
    for (int y = 0; y < window.height; ++y) {
        int bestLeft = 0, bestRight = -1, runLeft = -1;
        for (int x = 0; x <= window.width; ++x) {
            const bool on = x < window.width && screen.pixelColor(window.x + x, window.y + y) == colour;
            if (on && runLeft < 0) runLeft = x;
            if (!on && runLeft >= 0) {
                if (x - 1 - runLeft > bestRight - bestLeft) bestLeft = runLeft, bestRight = x - 1;
                runLeft = -1;
            }
        }
        const bool longRun = y < window.height - 1 && bestRight - bestLeft + 1 >= kLeastCaptionWidth;
        if (longRun && rowsInBand == 0) current = Band{y, bestLeft, bestRight};
        if (longRun) {
            ++rowsInBand;
            continue;
        }
        // The empty client area shares the inactive caption's grey: a band
        // is no higher than a caption.
        if (rowsInBand >= kCaptionHeight - 6 && rowsInBand <= kCaptionHeight + 1) bands.push_back(current);
        rowsInBand = 0;
    }
    return bands;
}

struct Captions {
    std::vector<Band> active;
    std::vector<Band> inactive;
};

void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    const std::string text = message != nullptr ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(code, SQLITE_OK) << text;
}

// A tag database of one dictionary with two groups.
std::string makeDatabase(const fs::path& path) {
    std::ifstream script(MDB_SCHEMA_SCRIPT);
    std::stringstream text;
    text << script.rdbuf();
    runSql(path.string(), text.str() + R"sql(
INSERT INTO DictionaryTable VALUES ('Line', 'Modbus/TCP', 'P32MPLC160.dll', 'Generic ModbusTCP', 1);
INSERT INTO GroupTable (GroupId, Dictionary, "Group") VALUES (1, 'Line', 'Pumps');
INSERT INTO GroupTable (GroupId, Dictionary, "Group") VALUES (2, 'Line', 'Valves');
)sql");
    return path.string();
}

bool titleHas(realinput::Display& display, realinput::Window main, const std::string& text) {
    const bool shown =
        realinput::Display::waitUntil([&] { return display.title(main).find(text) != std::string::npos; }, 30s);
    if (!shown) display.screenshot("title-without-" + std::to_string(text.size()));
    return shown;
}

// TagBench's groups open by a double click in the dictionary tree: its root
// selected, opened with the dictionary below, the groups one row apart.
void openTwoGroups(realinput::Display& display, realinput::Window main) {
    constexpr int kRootX = 72, kRootY = 84, kGroupX = 106, kGroupY = 121, kTreeRowHeight = 18;
    display.click(main, kRootX, kRootY);
    display.key("Right");
    display.key("Down");
    display.key("Right");
    display.sync();
    display.doubleClick(main, kGroupX, kGroupY);
    ASSERT_TRUE(titleHas(display, main, ": Line : Pumps")) << display.title(main);
    display.doubleClick(main, kGroupX, kGroupY + kTreeRowHeight);
    ASSERT_TRUE(titleHas(display, main, ": Line : Valves")) << display.title(main);
}

// KeypadPavimo starts with a new keypad; Ctrl+N makes the second.
void openSecondKeypad(realinput::Display& display, realinput::Window main) {
    display.key("ctrl+n");
    ASSERT_TRUE(titleHas(display, main, "KeypadPavimo2")) << display.title(main);
}

struct ProgramCase {
    const char* name;
    const char* program;
    bool takesDatabase;
    const char* mainTitle;  // the main window's title before its documents
    const char* first;      // what the main title shows of each document
    const char* second;
    std::function<void(realinput::Display&, realinput::Window)> openTwo;
    bool closeStartingDocument = false;  // it starts with a document open
};

void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.name; }

class DocumentWindowsTest : public ::testing::TestWithParam<ProgramCase> {
protected:
    void start() {
        const ProgramCase& c = GetParam();
        std::vector<std::string> arguments;
        if (c.takesDatabase) arguments.push_back(makeDatabase(folder_.path() / "line.mdb"));
        program_ = display_.start(c.program, arguments);
        // A splash may show alone first, small and with the same title, or
        // with another title, and be gone by the time its size is asked.
        realinput::Display::waitUntil([&] {
            const std::vector<realinput::Window> shown = display_.windowsOf(program_);
            main_ = 0;
            if (shown.size() != 1 || display_.title(shown.front()).rfind(c.mainTitle, 0) != 0) return false;
            const std::optional<realinput::Geometry> size = display_.shownGeometry(shown.front());
            if (size && size->width > kSplashWidth) main_ = shown.front();
            return main_ != 0;
        }, 90s);
        ASSERT_NE(main_, 0u) << "the main window did not show alone";
        display_.activate(main_);
        display_.sync();
    }
    Captions captions(const std::string& name) {
        const QImage screen(QString::fromStdString(display_.screenshot(name).string()));
        const realinput::Geometry window = display_.geometry(main_);
        return {bandsOf(screen, window, kActiveCaption), bandsOf(screen, window, kInactiveCaption)};
    }
    // Waits until the screen shows so many active and inactive captions.
    Captions waitForCaptions(const std::string& name, std::size_t active, std::size_t inactive) {
        Captions seen;
        realinput::Display::waitUntil([&] {
            seen = captions(name);
            return seen.active.size() == active && seen.inactive.size() == inactive;
        }, 20s);
        return seen;
    }
    // The middle of the restore box among the boxes at the right end of the
    // menu bar, found by the close box's black cross (the rightmost black
    // of the bar's rows); none when the bar shows no boxes.
    struct BarBox {
        int x = 0;
        int y = 0;
    };
    std::optional<BarBox> restoreBoxOnMenuBar(const std::string& name) {
        const QImage screen(QString::fromStdString(display_.screenshot(name).string()));
        const realinput::Geometry window = display_.geometry(main_);
        int right = -1, top = -1, bottom = -1;
        for (int y = 0; y < kCaptionHeight + 4; ++y)
            for (int x = window.width - 1; x >= window.width - 3 * kCaptionHeight; --x)
                if (screen.pixelColor(window.x + x, window.y + y) == QColor(Qt::black)) {
                    right = std::max(right, x);
                    if (top < 0) top = y;
                    bottom = y;
                    break;
                }
        if (right < 0) return std::nullopt;
        // The cross is inset four pixels in a box of the caption's side less two.
        const int side = kCaptionHeight - 2;
        const int closeMiddle = right + 4 - side / 2;
        return BarBox{closeMiddle - side - 2, (top + bottom) / 2};
    }
    void windowMenu(const std::string& mnemonic) {
        display_.key("alt+w");
        display_.key(mnemonic);
        display_.sync();
    }

    testsupport::TempFolder folder_;
    realinput::Display display_;
    realinput::Program program_;
    realinput::Window main_ = 0;
};

TEST_P(DocumentWindowsTest, TheWindowMenuArrangesCaptionedDocumentsAndCtrlF4AndTheCloseBoxCloseThem) {
    const ProgramCase& c = GetParam();
    start();
    ASSERT_NO_FATAL_FAILURE(c.openTwo(display_, main_));

    // Opened maximised: the active document fills the client area, its
    // caption merged into the frame's.
    Captions seen = captions("maximized");
    EXPECT_TRUE(seen.active.empty() && seen.inactive.empty()) << "a caption shows over maximised documents";

    // Its boxes sit at the right end of the frame's menu bar: the restore
    // box, left of the close box, gives the document its caption back.
    const std::optional<BarBox> restore = restoreBoxOnMenuBar("maximized-boxes");
    ASSERT_TRUE(restore.has_value()) << "the maximised document has no boxes on the menu bar";
    display_.click(main_, restore->x, restore->y);
    EXPECT_TRUE(realinput::Display::waitUntil([&] { return captions("restored").active.size() == 1; }, 20s))
        << "the menu bar's restore box did not restore the document";

    // Cascade: both show their captions, the active one in front and
    // furthest down and right.
    windowMenu("c");
    seen = waitForCaptions("cascaded", 1, 1);
    ASSERT_EQ(seen.active.size(), 1u) << "Window > Cascade shows no active caption";
    ASSERT_EQ(seen.inactive.size(), 1u) << "Window > Cascade shows no inactive caption";
    EXPECT_GT(seen.active.front().top, seen.inactive.front().top);
    EXPECT_GT(seen.active.front().left, seen.inactive.front().left);
    const Band front = seen.active.front();

    // The Window menu lists the documents: the first becomes the active one.
    windowMenu("1");
    EXPECT_TRUE(titleHas(display_, main_, c.first)) << display_.title(main_);
    seen = waitForCaptions("first-listed", 1, 1);
    ASSERT_EQ(seen.active.size(), 1u);
    EXPECT_LT(seen.active.front().top, front.top) << "the first document's caption does not show active";

    // Tile: one above the other, each as wide as the client area.
    windowMenu("t");
    seen = waitForCaptions("tiled", 1, 1);
    ASSERT_EQ(seen.active.size() + seen.inactive.size(), 2u) << "Window > Tile shows not two captions";
    EXPECT_EQ(seen.active.front().left, seen.inactive.front().left);
    EXPECT_GT(std::abs(seen.active.front().top - seen.inactive.front().top), 4 * kCaptionHeight);
    EXPECT_GE(seen.active.front().width(), front.width());

    // Ctrl+F4 closes the active document (the first); the other is active.
    display_.key("ctrl+F4");
    EXPECT_TRUE(titleHas(display_, main_, c.second)) << display_.title(main_);
    seen = waitForCaptions("ctrl-f4", 1, 0);
    ASSERT_EQ(seen.active.size(), 1u) << "Ctrl+F4 left not one document";
    EXPECT_TRUE(seen.inactive.empty());

    // The close box at the caption's right end closes the last one.
    const Band last = seen.active.front();
    const int side = kCaptionHeight - 2;
    display_.click(main_, last.right - side / 2, last.top + 1 + side / 2);
    EXPECT_TRUE(realinput::Display::waitUntil([&] { return display_.title(main_) == c.mainTitle; }, 30s))
        << "the close box left: " << display_.title(main_);
    seen = waitForCaptions("all-closed", 0, 0);
    EXPECT_TRUE(seen.active.empty());

    display_.activate(main_);
    display_.key("alt+F4");
    ASSERT_TRUE(program_.waitForExit(30s)) << c.program << " still runs";
    EXPECT_EQ(program_.exitCode(), 0);
}

// The empty work area of the programs that share the multi-document client
// window: a double click on it, with no document open, leaves the program
// answering its menus (Help > About opens and closes) and ending as a
// person ends it.
class EmptyWorkAreaTest : public DocumentWindowsTest {};

TEST_P(EmptyWorkAreaTest, ADoubleClickOnTheEmptyWorkAreaLeavesTheProgramAnswering) {
    const ProgramCase& c = GetParam();
    start();
    if (c.closeStartingDocument) {
        display_.key("ctrl+F4");
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return display_.title(main_) == c.mainTitle; }, 30s))
            << "the document it starts with is still open: " << display_.title(main_);
    }
    const realinput::Geometry window = display_.geometry(main_);
    const int x = window.width * 2 / 3;
    const int y = window.height / 2;
    display_.doubleClick(main_, x, y);
    display_.screenshot("double-clicked");
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round == 1 ? "after the double click" : "after a second one");
        display_.activate(main_);
        // About is the second item of each Help menu (the editor's has no mnemonic).
        display_.key("alt+h");
        display_.key("Down");
        display_.key("Return");
        const realinput::Window about = display_.waitForWindow("^About ", 30s);
        ASSERT_NE(about, 0u) << "Help > About did not open: the program stopped answering";
        display_.activate(about);
        display_.key("Escape");
        ASSERT_TRUE(display_.waitForNoWindow("^About ")) << "the About box stays open";
        if (round == 1) display_.doubleClick(main_, x, y);
    }
    display_.activate(main_);
    display_.key("alt+F4");
    ASSERT_TRUE(program_.waitForExit(30s)) << c.program << " still runs";
    EXPECT_EQ(program_.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, EmptyWorkAreaTest,
    ::testing::Values(ProgramCase{"Pavimo", "Pavimo", false, "Pavimo", "", "", nullptr, false},
                      ProgramCase{"TagBench", "TagBnch", true, "TagBench", "", "", nullptr, false},
                      ProgramCase{"KeypadPavimo", "KeypadPavimo", false, "KeypadPavimo", "", "", nullptr, true}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Programs, DocumentWindowsTest,
    ::testing::Values(ProgramCase{"TagBench", "TagBnch", true, "TagBench", ": Line : Pumps", ": Line : Valves", openTwoGroups},
                      ProgramCase{"KeypadPavimo", "KeypadPavimo", false, "KeypadPavimo", "KeypadPavimo1", "KeypadPavimo2",
                                  openSecondKeypad}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.name); });

}  // namespace
