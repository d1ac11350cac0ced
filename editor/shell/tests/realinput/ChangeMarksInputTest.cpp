// Every command that changes the project marks it changed, driven through
// the X server on a new project made by Ctrl+N: after each row's command the
// title carries the changed mark and closing the program asks (Cancel keeps
// it running); the project is saved and kept as it stands after the row. A
// dialog OKed untouched leaves the mark off. Once the program ended, each
// kept save is opened in this process and holds what its row changed, and
// an untouched row's save holds what the one before it did. One program
// start for all the rows; a command added later joins by one row.
//
// The dialogs whose OK runs one command with every value they show (Page
// Options, Passwords, Languages, Panel Setup, a field's properties) mark the
// project even when nothing was touched; their rows check that the save
// holds what it held. A page added by F7 keeps no link to a next page in a
// form the Page Options dialog writes back in its own (0 becomes the page's
// own number), so the untouched row comes after an OK that set the links.
//
// Not here, as they change nothing the project file holds: the page keys
// (Go to Page, Previous, Next: they choose the page the view shows), Print
// and Print Preview, Memory Use (a report), the transfers (they talk to the
// panel), Zoom and the View menu (how the window shows the project). Not
// in the menus, so no row: Keyboard Macro Editor and Alarms (the frame
// removes both items and hides their buttons; Shift+Ctrl+M reaches a handler
// that does nothing) and Network Setup (offered only with the panel network
// feature). A trend buffer cannot be added on the bare character panel these
// rows are laid out for: it has no trend memory, and the dialog's OK stays
// disabled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "../EditorFixture.h"
#include "../UploadedRecords.h"
#include "model/chunks/ProjectImage.h"
#include "panelreports/PanelReports.h"
#include "panelreports/ReportImage.h"
#include "sPAGEREC.h"
#include "PavimoSession.h"
#include "shell/document/DocumentChunks.h"
#include "testsupport/CutWrite.h"
#include "testsupport/FailingSaves.h"
#include "testsupport/RealInput.h"
#include "testsupport/SerializedBytes.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// What a save holds that the rows change.
struct Saved {
    int pages = 0;
    std::vector<std::vector<BYTE>> pageBytes;  // each page whole, objects and all
    // Each page's options in its project record (links, scroll), less the
    // places of its name and layers, which every save lays out anew.
    std::vector<std::vector<BYTE>> pageHeads;
    std::vector<std::string> pageNames;
    std::map<DWORD, shelltest::FullRecord> objects;  // of the first page
    std::vector<BYTE> passwords;
    int languages = 0;
    int printerParity = -1;  // of the panel printer's port; -1 without a report image
    int reports = -1;
    std::string model;  // the panel model's name
};

// The dialog units of the editor's dialog font, in pixels.
constexpr double kUnitX = 1.74, kUnitY = 1.625;
int unitsX(double units) { return static_cast<int>(units * kUnitX); }
int unitsY(double units) { return static_cast<int>(units * kUnitY); }

class Session {
public:
    Session(realinput::Display& display, realinput::Window project) : display_(display), project_(project) {}

    // Menu keys in the project's window; the dialog they open, waited for
    // and active (0 when it does not show).
    realinput::Window dialog(const std::vector<std::string>& keys, const std::string& title) {
        display_.activate(project_);
        for (const std::string& key : keys) display_.key(key);
        const realinput::Window shown = display_.waitForWindow(title, 30s);
        if (shown != 0) display_.activate(shown);
        return shown;
    }

    // Return on the active dialog, waited for until it closed.
    bool ok(const std::string& title) {
        display_.key("Return");
        return display_.waitForNoWindow(title, 30s);
    }

    void keys(const std::vector<std::string>& keys) {
        display_.activate(project_);
        for (const std::string& key : keys) display_.key(key);
        display_.sync();
    }

    // A drag over the second row of the page as the screen shows it, from
    // its left edge a third of the way in: false when no page shows.
    bool dragOnPage() {
        display_.sync();
        const QRect page = pavimoinput::shownPage(QImage(QString::fromStdString(display_.screenshot("page").string())));
        if (page.isEmpty()) return false;
        const realinput::Geometry client = display_.geometry(project_);
        const int row = page.height() / 4, y = page.top() + row + row / 2 - client.y;
        display_.drag(project_, page.left() + 8 - client.x, y, page.left() + page.width() / 3 - client.x, y);
        return true;
    }

    // A drag of the field inserted on the second row of the page (from its
    // middle, a tenth of the page's width in) down a row and to the right.
    bool dragFieldOnPage() {
        display_.sync();
        const QRect page = pavimoinput::shownPage(QImage(QString::fromStdString(display_.screenshot("page").string())));
        if (page.isEmpty()) return false;
        const realinput::Geometry client = display_.geometry(project_);
        const int row = page.height() / 4, x = page.left() + page.width() / 10 - client.x,
                  y = page.top() + row + row / 2 - client.y;
        display_.drag(project_, x, y, x + page.width() / 4, y + row, 12);
        return true;
    }

    // A right click at a point of the page given in parts of its width and
    // of its rows (a quarter of its height each), then the letter of the
    // context menu's item; false when no page shows.
    bool contextCommandOnPage(double across, double rowsDown, const std::string& letter) {
        display_.activate(project_);
        display_.sync();
        const QRect page = pavimoinput::shownPage(QImage(QString::fromStdString(display_.screenshot("page").string())));
        if (page.isEmpty()) return false;
        const realinput::Geometry client = display_.geometry(project_);
        const int x = page.left() + static_cast<int>(page.width() * across) - client.x,
                  y = page.top() + static_cast<int>(page.height() / 4 * rowsDown) - client.y;
        display_.click(project_, x, y, 3);
        display_.sync();
        std::this_thread::sleep_for(700ms);
        display_.screenshot("context-menu-" + letter);
        display_.key(letter);
        display_.sync();
        return true;
    }

    bool choosePanelModel(realinput::Display& display, int position) {
        return pavimoinput::choosePanelModel(display, project_, position);
    }

    void clickOnScreen(int x, int y) {
        display_.activate(project_);
        pavimoinput::clickOnScreen(display_, project_, x, y);
        display_.sync();
    }

    // Two clicks at a point of the screen, apart enough not to be a double
    // click: the first selects, the second starts an edit of a tree label.
    void clickTwiceOnScreen(int x, int y) {
        display_.activate(project_);
        pavimoinput::clickOnScreen(display_, project_, x, y);
        display_.sync();
        std::this_thread::sleep_for(1500ms);
        pavimoinput::clickOnScreen(display_, project_, x, y);
        display_.sync();
        std::this_thread::sleep_for(500ms);
    }

    bool marked() { return display_.title(project_).find('*') != std::string::npos; }

    // Alt+F4 on the project's window: true when the program asks whether
    // to save (its box is then cancelled, and the program keeps running).
    bool exitAsks() {
        display_.activate(project_);
        display_.key("alt+F4");
        const realinput::Window box = display_.waitForWindow("^Pavimo$", 20s);
        if (box == 0) return false;
        display_.activate(box);
        display_.key("Escape");
        return display_.waitForNoWindow("^Pavimo$", 20s);
    }

private:
    realinput::Display& display_;
    realinput::Window project_;
};

// A change is marked; an untouched dialog leaves the mark off, but for the
// dialogs whose OK puts every value back as one command, undoable like any
// other: they mark the project, and the save holds what it held.
enum class Mark { Changed, Untouched, UntouchedMarks };

struct ChangeRow {
    const char* command;
    // The user's input; false when a window it waits for did not show.
    std::function<bool(Session&, realinput::Display&)> run;
    // What the title shows after it.
    Mark mark;
    // What the save after it holds beside the one before.
    std::function<void(const Saved& before, const Saved& after)> expect;
};

void samePages(const Saved& before, const Saved& after) {
    EXPECT_EQ(after.pages, before.pages);
    EXPECT_TRUE(after.pageBytes == before.pageBytes) << "a page differs";
    ASSERT_EQ(after.pageHeads.size(), before.pageHeads.size());
    for (std::size_t page = 0; page < before.pageHeads.size(); ++page)
        for (std::size_t at = 0; at < before.pageHeads[page].size(); ++at)
            EXPECT_EQ(int(after.pageHeads[page][at]), int(before.pageHeads[page][at]))
                << "page " << page + 1 << ", option byte " << at;
}
void unchanged(const Saved& before, const Saved& after) {
    samePages(before, after);
    EXPECT_TRUE(after.passwords == before.passwords) << "the passwords differ";
}

// Where the main window's tool bar shows its Undo and Redo buttons.
constexpr int kToolBarY = 50, kUndoButtonX = 189, kRedoButtonX = 212;

// Where the project tree shows the first page's node on the screen.
constexpr int kFirstPageNodeX = 115, kFirstPageNodeY = 138;

bool untouchedDialog(Session& s, const std::vector<std::string>& keys, const std::string& title) {
    if (s.dialog(keys, title) == 0) return false;
    return s.ok(title);
}

// A move the page refuses says so in a box, which would take the keys of
// the rows after it.
void answerARefusedMove(realinput::Display& d, const std::string& shot) {
    if (realinput::Display::waitUntil([&] { return !d.findWindows("^Error$").empty(); }, 3s)) {
        d.screenshot(shot);
        d.key("Return");
        ADD_FAILURE() << "the move was refused";
    }
}
void anObjectMoved(const Saved& before, const Saved& after) {
    ASSERT_EQ(after.objects.size(), before.objects.size());
    bool moved = false;
    for (const auto& [number, record] : before.objects)
        if (const auto found = after.objects.find(number); found != after.objects.end())
            moved = moved || found->second.head != record.head;
    EXPECT_TRUE(moved) << "no object moved";
}

const ChangeRow kRows[] = {
    {"Page > Add Page (F7)", [](Session& s, realinput::Display&) { s.keys({"F7"}); return true; }, Mark::Changed,
     [](const Saved& before, const Saved& after) { EXPECT_EQ(after.pages, before.pages + 1); }},
    {"Page > Page Options, the last page's Previous Page link cleared",
     [](Session& s, realinput::Display& d) {
         const realinput::Window w = s.dialog({"alt+p", "o"}, "^Page Options$");
         if (w == 0) return false;
         d.click(w, unitsX(168), unitsY(35));
         d.sync();
         d.screenshot("page-options-link");
         return s.ok("^Page Options$");
     },
     Mark::Changed,
     [](const Saved& before, const Saved& after) {
         EXPECT_EQ(after.pages, before.pages);
         EXPECT_FALSE(after.pageHeads == before.pageHeads) << "no page's record took the link";
     }},
    {"Page > Page Options, the link ticked again",
     [](Session& s, realinput::Display& d) {
         const realinput::Window w = s.dialog({"alt+p", "o"}, "^Page Options$");
         if (w == 0) return false;
         d.click(w, unitsX(168), unitsY(35));
         d.sync();
         d.screenshot("page-options-link-again");
         return s.ok("^Page Options$");
     },
     Mark::Changed,
     [](const Saved& before, const Saved& after) {
         EXPECT_EQ(after.pages, before.pages);
         EXPECT_FALSE(after.pageHeads == before.pageHeads) << "no page's record took the link back";
     }},
    {"Page > Page Options, OK untouched (after an OK that set the links)",
     [](Session& s, realinput::Display&) { return untouchedDialog(s, {"alt+p", "o"}, "^Page Options$"); }, Mark::UntouchedMarks,
     unchanged},
    {"Page > Delete Page (Shift+F7), Yes",
     [](Session& s, realinput::Display& d) {
         s.keys({"shift+F7"});
         if (d.waitForWindow("^Pavimo$", 20s) == 0) return false;
         d.key("y");
         return d.waitForNoWindow("^Pavimo$", 20s);
     },
     Mark::Changed, [](const Saved& before, const Saved& after) { EXPECT_EQ(after.pages, before.pages - 1); }},
    {"Project tree: the page renamed (a click on its selected node, the name typed, Return)",
     [](Session& s, realinput::Display& d) {
         s.clickTwiceOnScreen(kFirstPageNodeX, kFirstPageNodeY);
         d.key("End shift+Home");
         d.type("Start");
         d.screenshot("renamed");
         d.key("Return");
         return true;
     },
     Mark::Changed,
     [](const Saved& before, const Saved& after) {
         ASSERT_EQ(after.pageNames.size(), before.pageNames.size());
         ASSERT_FALSE(after.pageNames.empty());
         EXPECT_NE(after.pageNames[0].find("Start"), std::string::npos) << after.pageNames[0];
     }},
    {"Insert > Date, dragged on the page, OK",
     [](Session& s, realinput::Display& d) {
         s.keys({"ctrl+d"});
         if (!s.dragOnPage()) return false;
         const realinput::Window w = d.waitForWindow("^Date", 30s);
         if (w == 0) return false;
         d.activate(w);
         return s.ok("^Date");
     },
     Mark::Changed, [](const Saved& before, const Saved& after) { EXPECT_EQ(after.objects.size(), before.objects.size() + 1); }},
    {"Return on the selected field: its properties, OK untouched (the sheet's OK puts its values back)",
     [](Session& s, realinput::Display& d) {
         s.keys({"Return"});
         const realinput::Window w = d.waitForWindow("^Date", 30s);
         if (w == 0) return false;
         d.activate(w);
         return s.ok("^Date");
     },
     Mark::UntouchedMarks, unchanged},
    {"Left on the selected field (moved a step)",
     [](Session& s, realinput::Display& d) {
         s.keys({"Left"});
         answerARefusedMove(d, "move-refused");
         return true;
     },
     Mark::Changed, anObjectMoved},
    {"Delete on the selected field (Edit > Delete)",
     [](Session& s, realinput::Display&) {
         s.keys({"Delete"});
         return true;
     },
     Mark::Changed, [](const Saved&, const Saved& after) { EXPECT_TRUE(after.objects.empty()); }},
    {"Edit > Undo (Ctrl+Z): the deleted field back",
     [](Session& s, realinput::Display&) {
         s.keys({"ctrl+z"});
         return true;
     },
     Mark::Changed,
     [](const Saved& before, const Saved& after) { EXPECT_EQ(after.objects.size(), before.objects.size() + 1); }},
    {"The tool bar's Redo button: the field deleted again",
     [](Session& s, realinput::Display&) {
         s.clickOnScreen(kRedoButtonX, kToolBarY);
         return true;
     },
     Mark::Changed, [](const Saved&, const Saved& after) { EXPECT_TRUE(after.objects.empty()); }},
    {"The tool bar's Undo button: the field back",
     [](Session& s, realinput::Display&) {
         s.clickOnScreen(kUndoButtonX, kToolBarY);
         return true;
     },
     Mark::Changed,
     [](const Saved& before, const Saved& after) { EXPECT_EQ(after.objects.size(), before.objects.size() + 1); }},
    {"The field dragged with the mouse to another place",
     [](Session& s, realinput::Display& d) {
         if (!s.dragFieldOnPage()) return false;
         answerARefusedMove(d, "drag-refused");
         return true;
     },
     Mark::Changed, anObjectMoved},
    {"The field's context menu (a right click on it) > Cut",
     [](Session& s, realinput::Display&) { return s.contextCommandOnPage(0.35, 2.5, "t"); }, Mark::Changed,
     [](const Saved&, const Saved& after) { EXPECT_TRUE(after.objects.empty()); }},
    {"The page's context menu (a right click where no object is) > Paste",
     [](Session& s, realinput::Display&) { return s.contextCommandOnPage(0.8, 3.5, "p"); }, Mark::Changed,
     [](const Saved& before, const Saved& after) { EXPECT_EQ(after.objects.size(), before.objects.size() + 1); }},
    {"Page > Insert Page (Alt+Ins)", [](Session& s, realinput::Display&) { s.keys({"alt+Insert"}); return true; },
     Mark::Changed, [](const Saved& before, const Saved& after) { EXPECT_EQ(after.pages, before.pages + 1); }},
    {"Project > Passwords, OK untouched",
     [](Session& s, realinput::Display&) { return untouchedDialog(s, {"alt+r", "p"}, "^Passwords$"); }, Mark::UntouchedMarks,
     unchanged},
    {"Project > Passwords, a password typed",
     [](Session& s, realinput::Display& d) {
         const realinput::Window w = s.dialog({"alt+r", "p"}, "^Passwords$");
         if (w == 0) return false;
         d.click(w, unitsX(37), unitsY(36));
         d.type("4321");
         d.screenshot("password-typed");
         return s.ok("^Passwords$");
     },
     Mark::Changed,
     [](const Saved& before, const Saved& after) {
         EXPECT_FALSE(after.passwords == before.passwords) << "the password typed is not saved";
     }},
    {"Project > Trend Buffers, OK untouched",
     [](Session& s, realinput::Display&) {
         return untouchedDialog(s, {"alt+r", "b"}, "^Configure Trend Buffers$");
     },
     Mark::Untouched, unchanged},
    {"Project > Languages, OK untouched",
     [](Session& s, realinput::Display&) { return untouchedDialog(s, {"alt+r", "l"}, "^Configure Languages$"); },
     Mark::UntouchedMarks, unchanged},
    {"Project > Reports: the Printer Setup it shows first, Odd parity chosen, OK; Reports then cancelled",
     [](Session& s, realinput::Display& d) {
         const realinput::Window w = s.dialog({"alt+r", "r"}, "^Printer Setup$");
         if (w == 0) return false;
         d.key("alt+o");
         d.sync();
         d.screenshot("printer-odd");
         if (!s.ok("^Printer Setup$")) return false;
         const realinput::Window list = d.waitForWindow("^Reports$", 30s);
         if (list == 0) return false;
         d.activate(list);
         d.key("Escape");
         return d.waitForNoWindow("^Reports$", 30s);
     },
     Mark::Changed,
     [](const Saved& before, const Saved& after) {
         EXPECT_NE(before.printerParity, 1);
         EXPECT_EQ(after.printerParity, 1) << "the parity chosen (Odd, the second) is not saved";
     }},
    {"Project > Languages, a language added by the dialog's tool bar, OK",
     [](Session& s, realinput::Display& d) {
         const realinput::Window w = s.dialog({"alt+r", "l"}, "^Configure Languages$");
         if (w == 0) return false;
         d.click(w, unitsX(7) + 8, unitsY(5) + 7);  // the tool bar's first button, Add
         d.sync();
         d.screenshot("language-added");
         d.click(w, unitsX(248), unitsY(31));  // OK
         return d.waitForNoWindow("^Configure Languages$", 30s);
     },
     Mark::Changed,
     [](const Saved& before, const Saved& after) { EXPECT_EQ(after.languages, before.languages + 1); }},
    {"Panel > Panel Setup, OK untouched",
     [](Session& s, realinput::Display&) { return untouchedDialog(s, {"alt+n", "s"}, "^Panel Setup$"); },
     Mark::UntouchedMarks, unchanged},
    {"Panel > Panel Font (Ctrl+F), OK untouched",
     [](Session& s, realinput::Display&) { return untouchedDialog(s, {"ctrl+f"}, "Font"); }, Mark::Untouched,
     unchanged},
    // Last, as the page the rows before it are laid out for changes.
    {"Panel > Panel Setup, another model chosen from its list, OK",
     [](Session& s, realinput::Display& d) { return s.choosePanelModel(d, 0); }, Mark::Changed,
     [](const Saved& before, const Saved& after) {
         EXPECT_FALSE(after.model.empty());
         EXPECT_NE(after.model, before.model) << "the model chosen is not saved";
     }},
};

class ChangeMarksInputTest : public shelltest::EditorFixture {
protected:
    Saved savedIn(const fs::path& project) {
        Saved saved;
        app->OpenDocumentFile(project.string().c_str());
        CPavimoDoc* doc = app->GetCurrentDoc();
        if (doc == nullptr || doc->GetPageVector() == nullptr) {
            ADD_FAILURE() << project << " does not open here";
            return saved;
        }
        CPageVector* pages = doc->GetPageVector();
        saved.pages = pages->GetPageCount();
        for (int page = 1; page <= saved.pages; ++page)
            if (CPageData* data = pages->FindPage(page)) saved.pageBytes.push_back(testsupport::SerializeToBytes(*data));
        for (int page = 1; page <= saved.pages; ++page)
            if (const sPAGEREC* record = model::GetPageRecord(*doc->GetProject(), page)) {
                std::vector<BYTE> options(std::begin(record->options1), std::end(record->options1));
                options.insert(options.end(), std::begin(record->options2), std::end(record->options2));
                options.insert(options.end(), std::begin(record->options3), std::end(record->options3));
                saved.pageHeads.push_back(std::move(options));
            }
        for (int page = 1; page <= saved.pages; ++page) saved.pageNames.push_back(pages->GetPageDisplayName(page));
        saved.objects = shelltest::pageRecordsOf(*doc);
        const CPasswordData& passwords = doc->GetChunks()->passwords;
        saved.passwords = {passwords.GetCount(), BYTE(passwords.GetTimeout()), BYTE(passwords.GetTimeout() >> 8)};
        for (const CPasswordRecord* record : passwords.Records()) {
            if (record == nullptr) continue;
            const auto* bytes = reinterpret_cast<const BYTE*>(&record->Record());
            saved.passwords.insert(saved.passwords.end(), bytes, bytes + sizeof(sPASSWORDREC));
        }
        saved.languages = doc->GetChunks()->chunks.languages.GetLanguageCount();
        if (CPanelDisplayData* panel = doc->GetPanelModelChunk()) saved.model = panel->GetRecord()->modelName;
        if (const sREPORTIMAGE* image = GetReportImage(*doc->GetProject())) {
            const CPanelReports set(*image, saved.languages);
            saved.printerParity = set.port.parity;
            saved.reports = static_cast<int>(set.reports.size());
        }
        doc->OnCloseDocument();
        return saved;
    }
};

// The project's files copied to `keptIn`/`step`: the kept project.
fs::path keep(const fs::path& from, const fs::path& keptIn, const std::string& step) {
    const fs::path kept = keptIn / step;
    fs::create_directories(kept);
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), kept / entry.path().filename(), fs::copy_options::overwrite_existing);
    return kept / "Demo.ppr";
}

TEST_F(ChangeMarksInputTest, EveryChangeIsMarkedAsksOnExitAndIsSaved) {
    testsupport::TempFolder projects;
    std::vector<fs::path> saves;  // the new project, then after each row
    std::vector<bool> marked, asked;
    {
        const pavimoinput::KeptEditorSettings settings;
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = pavimoinput::newProject(display, projects.path());
        ASSERT_NE(project, 0u) << "the new project did not open";
        Session session(display, project);
        display.activate(project);
        display.key("ctrl+s");
        display.sync();
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return fs::exists(projects.path() / "Demo.ppr"); }, 60s));
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return !session.marked(); }, 30s));
        saves.push_back(keep(projects.path(), folder.path(), "new"));
        int step = 0;
        for (const ChangeRow& row : kRows) {
            SCOPED_TRACE(row.command);
            ASSERT_TRUE(row.run(session, display)) << "a window of the command did not show or close";
            display.sync();
            // A change shows its mark at once; an untouched dialog is given
            // a moment to show one wrongly.
            const bool isMarked =
                realinput::Display::waitUntil([&] { return session.marked(); }, row.mark == Mark::Untouched ? 2s : 20s);
            display.screenshot("row-" + std::to_string(step));
            marked.push_back(isMarked);
            asked.push_back(isMarked && row.mark == Mark::Changed && session.exitAsks());
            const std::string name = "row-" + std::to_string(step++);
            if (isMarked)
                saves.push_back(pavimoinput::saveAndKeep(display, project, projects.path(), folder.path(), name));
            else
                saves.push_back(keep(projects.path(), folder.path(), name));
        }
        display.activate(project);
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
    }

    shipProgramFolder();
    ASSERT_TRUE(start());
    std::vector<Saved> read;
    for (const fs::path& save : saves) read.push_back(savedIn(save));
    ASSERT_EQ(read.size(), std::size(kRows) + 1);
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        SCOPED_TRACE(kRows[i].command);
        const Mark mark = kRows[i].mark;
        EXPECT_EQ(marked[i], mark != Mark::Untouched)
            << (mark == Mark::Untouched ? "an untouched dialog marked the project" : "the title shows no change");
        if (mark == Mark::Changed) {
            EXPECT_TRUE(asked[i]) << "closing the program did not ask to save the change";
        }
        kRows[i].expect(read[i], read[i + 1]);
    }
}

enum class SaveAsTarget { NewName, ExistingFile, ReadOnlyFolder, FullDisk };

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// File > Save As of a saved project with a page added, row by row in a
// program of its own. Onto a new name and, after the question, onto an
// existing project the project is written there whole: the title names it
// without the changed mark, closing asks nothing, and the project opened
// again here has the added page. A read-only folder the save dialog refuses
// itself; onto a full disk the editor says so once; both times nothing is
// left in the folder, the project keeps its name and its changed mark,
// closing asks, and the files it was saved to stay as they were.
TEST_F(ChangeMarksInputTest, SaveAsWritesTheProjectWholeAndAFailedOneSaysSoOnceLeavesNothingAndKeepsTheChange) {
    struct Row {
        const char* what;
        SaveAsTarget target;
    };
    const Row rows[] = {
        {"a new name", SaveAsTarget::NewName},
        {"an existing project", SaveAsTarget::ExistingFile},
        {"a read-only folder", SaveAsTarget::ReadOnlyFolder},
        {"a full disk", SaveAsTarget::FullDisk},
    };
    std::vector<fs::path> written;  // the projects the good rows saved
    testsupport::TempFolder work;
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const fs::path projects = work.path() / ("row" + std::to_string(number++));
        const fs::path into = projects / "into";
        fs::create_directories(into);
        const fs::path target = into / "New.ppr";
        if (row.target == SaveAsTarget::ExistingFile) std::ofstream(target) << "other";
        if (row.target == SaveAsTarget::ReadOnlyFolder && !testsupport::readOnlyFolderHolds(into)) {
            std::cout << "no private mount namespace with a read-only folder here\n";
            continue;
        }
        const bool fails = row.target == SaveAsTarget::ReadOnlyFolder || row.target == SaveAsTarget::FullDisk;

        const pavimoinput::KeptEditorSettings settings;
        realinput::Display display;
        std::optional<testsupport::IgnoredFileSizeSignal> ignored;
        if (row.target == SaveAsTarget::FullDisk) ignored.emplace();
        realinput::Program pavimo = row.target == SaveAsTarget::ReadOnlyFolder
                                        ? display.start("/usr/bin/unshare", testsupport::readOnlyFolderRun(into, "Pavimo"))
                                        : display.start("Pavimo");
        ignored.reset();
        const realinput::Window project = pavimoinput::newProject(display, projects);
        ASSERT_NE(project, 0u) << "the new project did not open";
        Session session(display, project);
        display.activate(project);
        ASSERT_TRUE(pavimoinput::saveByKey(display, project)) << "the new project was not saved";
        const std::string header = bytesOf(projects / "Demo.ppr"), data = bytesOf(projects / "Demo.mpr");
        ASSERT_FALSE(data.empty());
        session.keys({"F7"});
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return session.marked(); }, 20s)) << "the added page is not marked";
        const std::string caption = display.title(project);
        const std::size_t windows = display.windowsOf(pavimo).size();

        if (row.target == SaveAsTarget::FullDisk) {
            ASSERT_TRUE(testsupport::setFileSizeLimit(pavimo.pid(), 16));
        }
        display.activate(project);
        display.key("alt+f");
        display.key("a");
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.windowsOf(pavimo).size() == windows + 1; }, 30s))
            << "no save dialog";
        display.sync();
        display.key("ctrl+a");
        display.type(target.string());
        display.screenshot("save-as-typed");
        display.key("Return");
        if (row.target == SaveAsTarget::ExistingFile) {
            ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.windowsOf(pavimo).size() == windows + 2; }, 30s))
                << "replacing the project was not asked";
            display.screenshot("replace-asked");
            display.key("y");
        }
        if (row.target == SaveAsTarget::ReadOnlyFolder) {
            // The dialog's own box over it; the dialog stays and is cancelled.
            ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.windowsOf(pavimo).size() == windows + 2; }, 30s))
                << "the save dialog took a name in a write-protected folder";
            display.screenshot("save-dialog-refused");
            display.key("Return");
            ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.windowsOf(pavimo).size() == windows + 1; }, 10s));
            display.key("Escape");
        }
        if (row.target == SaveAsTarget::FullDisk) {
            const realinput::Window failure = display.waitForWindow("^Pavimo$", 60s);
            ASSERT_NE(failure, 0u) << "the failed Save As says nothing";
            display.screenshot("failed");
            display.activate(failure);
            display.key("Return");
            ASSERT_TRUE(display.waitForNoWindow("^Pavimo$", 10s));
            display.sync();
            EXPECT_FALSE(realinput::Display::waitUntil([&] { return !display.findWindows("^Pavimo$").empty(); }, 3s))
                << "a second message";
            ASSERT_TRUE(testsupport::setFileSizeLimit(pavimo.pid(), RLIM_INFINITY));
        }
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.windowsOf(pavimo).size() == windows; }, 60s))
            << "a window of the Save As stays";
        display.sync();
        display.screenshot("after-save-as");
        if (fails) {
            EXPECT_TRUE(testsupport::namesUnder(into).empty()) << "the failed Save As left a file";
            EXPECT_EQ(display.title(project), caption);
            EXPECT_TRUE(session.marked()) << "the project lost its changed mark";
            EXPECT_TRUE(session.exitAsks()) << "closing did not ask about the change";
        } else {
            EXPECT_TRUE(realinput::Display::waitUntil(
                [&] { return display.title(project).find("New") != std::string::npos; }, 30s))
                << display.title(project);
            EXPECT_FALSE(session.marked()) << "the saved project is marked changed: " << display.title(project);
            EXPECT_TRUE(fs::exists(into / "New.mpr"));
            written.push_back(target);
        }
        EXPECT_EQ(bytesOf(projects / "Demo.ppr"), header) << "the open project's header was written";
        EXPECT_EQ(bytesOf(projects / "Demo.mpr"), data) << "the open project's data was written";
        display.activate(project);
        display.key("alt+F4");
        if (fails) {
            // The question about the change: No.
            ASSERT_NE(display.waitForWindow("^Pavimo$", 30s), 0u) << "closing did not ask about the change";
            display.key("n");
        }
        const bool ended = pavimo.waitForExit(60s);
        if (!ended) display.screenshot("still-running");
        ASSERT_TRUE(ended) << (fails ? "Pavimo still runs" : "closing asked after the project was saved");
    }

    // Each project the Save As wrote opens here with the page added.
    shipProgramFolder();
    ASSERT_TRUE(start());
    for (const fs::path& save : written) {
        SCOPED_TRACE(save.string());
        EXPECT_EQ(savedIn(save).pages, 2);
    }
}

}  // namespace
