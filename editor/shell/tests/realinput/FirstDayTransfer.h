// The first day's transfer and printout in the started editor: the saved
// project downloaded to a simulated panel over UDP and then over the serial
// line, the connection set each time in the Transfers menu's options, read
// back by an upload into a new project that is saved, and the project's
// documentation printed on a print server of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <utility>
#include <string>
#include <tuple>
#include <vector>

#include "model/chunks/ObDataChunk.h"
#include "model/chunks/ProjectChunks.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectData.h"
#include "sPROJECT.h"
#include "../SimulatedCardPanel.h"
#include "../TrendWindowNotCarried.h"
#include "../UploadedRecords.h"
#include "simpanel/SimPanel.h"
#include "testsupport/PrintedText.h"
#include "testsupport/PrivateCups.h"
#include "testsupport/RealInput.h"
#include "testsupport/SerializedBytes.h"

namespace firstday {

using namespace std::chrono_literals;
using simpanel::Bytes;

using shelltest::kCardLocation;
using shelltest::protocolOf;
using shelltest::withoutStamps;

// The page's records and the upload's comparison, shared with the in-process
// transfer table.
using shelltest::expectUploadedAsSaved;
using shelltest::FullRecord;
using shelltest::headLessColourValue;
using shelltest::NotYetBack;
using shelltest::notYetBackAfterUpload;
using shelltest::PageObjectPart;
using shelltest::pageRecords;

// After a download the panel's resource record says that its card holds a
// project of that protocol, as a panel that took one answers.
inline void holdsProject(simpanel::SimPanel& panel, BYTE protocol) {
    Bytes resource(64, 0);
    resource[6] = resource[9] = resource[11] = resource[14] = protocol;
    panel.setApplicationResource(resource);
}

// The printed document's text, its lines and columns as the printout laid
// them out.
inline std::string pdfText(const std::filesystem::path& pdf) {
    const std::optional<std::string> text = testsupport::printedLines(pdf);
    if (!text) ADD_FAILURE() << "pdftotext cannot read " << pdf;
    return text.value_or(std::string());
}

// Where two downloads' images differ once the stamps are blanked: the
// first and the last byte that differ, or none. The image carries one more
// clock reading of its encoding (seconds, minutes, hours, date) past its
// information block, which two downloads a minute apart do not share.
inline std::optional<std::pair<std::size_t, std::size_t>> differingSpan(const Bytes& one, const Bytes& other) {
    const Bytes a = withoutStamps(one), b = withoutStamps(other);
    std::optional<std::pair<std::size_t, std::size_t>> span;
    for (std::size_t at = 0; at < std::max(a.size(), b.size()); ++at) {
        const bool same = at < a.size() && at < b.size() && a[at] == b[at];
        if (same) continue;
        if (!span) span = std::pair{at, at};
        span->second = at;
    }
    return span;
}

// When the test program started: ctest ends a real-input test 900 s after
// that (cmake/PavTargets.cmake). The day ends itself well before, so that a
// run that goes wrong fails with what the screen showed, and the editor is
// ended and the program folder's settings are put back as the fixture goes.
inline const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();
constexpr std::chrono::seconds kDayEndsAfterStart{780};

// What the user does in the started editor, and what the screen showed.
// Every step waits, with a limit, until the editor takes input again before
// the next one: a step that does not get there fails the test with the
// windows the screen showed, and the scenario ends there instead of typing
// into a box nobody answers.
class TransferSession {
public:
    TransferSession(realinput::Display& display, realinput::Program& pavimo, realinput::Window project,
                    std::chrono::steady_clock::time_point deadline)
        : display_(display), pavimo_(pavimo), project_(project), deadline_(deadline) {}

    // The titles of the windows the screen shows, for a failure's message,
    // and whether the day ran out of time.
    std::string shown() {
        std::string titles;
        for (realinput::Window window : display_.findWindows("."))
            titles += "\n  \"" + display_.title(window) + "\"";
        if (titles.empty()) titles = " none";
        if (std::chrono::steady_clock::now() >= deadline_) titles += "\n(the day's time limit was reached)";
        return titles;
    }

    // Transfers > Options..., the Ports page: the Ethernet link to the
    // address typed, or the serial link on the first port of the list.
    void useEthernet(const std::string& address) {
        const realinput::Window sheet = openOptions();
        ASSERT_NE(sheet, 0u) << "the transfer options did not open; shown:" << shown();
        display_.click(sheet, kEthernetRadioX, kLinkRadioY);
        // Each of the address's four fields emptied and typed.
        unsigned octets[4] = {};
        ASSERT_EQ(std::sscanf(address.c_str(), "%u.%u.%u.%u", &octets[0], &octets[1], &octets[2], &octets[3]), 4);
        for (int field = 0; field < 4; ++field) {
            display_.click(sheet, kAddressX + field * kAddressFieldStep, kAddressY);
            display_.key("End BackSpace BackSpace BackSpace");
            display_.type(std::to_string(octets[field]));
        }
        display_.sync();
        display_.screenshot("options-ethernet");
        closeOptions(sheet, "options-ethernet");
    }
    void useSerial() {
        const realinput::Window sheet = openOptions();
        ASSERT_NE(sheet, 0u) << "the transfer options did not open; shown:" << shown();
        display_.click(sheet, kSerialRadioX, kLinkRadioY);
        display_.click(sheet, kPortListX, kPortListY);
        display_.click(sheet, kPortListX, kFirstPortY);
        display_.sync();
        display_.screenshot("options-serial");
        closeOptions(sheet, "options-serial");
    }

    // A transfer started with its key (F2 download, F3 upload), the
    // questions on the way answered with `answers` in order of their
    // titles, run until the progress dialog shows its OK, which is pressed,
    // and the editor takes input again. Fails the test (fatally) when it
    // does not get there.
    void transfer(const char* keyName, const std::string& step,
                  const std::map<std::string, std::string>& answers = {}) {
        display_.activate(project_);
        display_.key(keyName);
        // An Ethernet link is probed under a progress dialog of its own,
        // which closes once the panel answered.
        realinput::Window progress = 0;
        bool refused = false;
        const bool ended = realinput::Display::waitUntil(
            [&] {
                // The memory check shows only when the panel cannot take the project.
                for (realinput::Window memory : display_.findWindows("^Memory used$")) {
                    display_.screenshot(step + "-memory-used");
                    display_.activate(memory);
                    display_.key("Return");
                    refused = true;
                }
                if (refused) return true;
                const auto shownNow = display_.findWindows("^Communication Status$");
                progress = shownNow.empty() ? 0 : shownNow.front();
                for (const auto& [title, keys] : answers)
                    for (realinput::Window box : display_.findWindows("^" + title + "$")) {
                        display_.screenshot(step + "-asked-" + std::to_string(++questions_));
                        display_.activate(box);
                        display_.key(keys);
                    }
                return progress != 0 && okShown(progress);
            },
            limit(kTransferLimit));
        display_.screenshot(step);
        ASSERT_FALSE(refused) << step << ": the panel's memory cannot take the project";
        ASSERT_TRUE(ended) << step << ": the transfer did not end; shown:" << shown();
        display_.activate(progress);
        display_.key("Return");
        ASSERT_TRUE(display_.waitForNoWindow("^Communication Status$", limit(kStepLimit)))
            << step << ": the progress dialog stays open; shown:" << shown();
        takesInputAgain(step);
    }

    // Panel > Panel Setup, External Devices: the Ethernet board the
    // project's controller talks through, checked unless it is.
    void giveEthernetBoard() {
        display_.activate(project_);
        display_.key("alt+n");
        display_.key("s");
        const realinput::Window setup = display_.waitForWindow("^Panel Setup$", limit(kStepLimit));
        ASSERT_NE(setup, 0u) << "Panel Setup did not open; shown:" << shown();
        display_.activate(setup);
        display_.click(setup, kDevicesTabX, kTabY);
        display_.sync();
        display_.screenshot("external-devices");
        display_.click(setup, kBoardX, kBoardY);
        display_.sync();
        display_.screenshot("ethernet-board");
        display_.key("Return");
        ASSERT_TRUE(display_.waitForNoWindow("^Panel Setup$", limit(kStepLimit)))
            << "Panel Setup stays open; shown:" << shown();
        takesInputAgain("ethernet-board");
    }

    // File > New with a project open, the new one named "Demo" and placed
    // in `location`, what the editor asks on the way confirmed.
    void newProject(const std::filesystem::path& location) {
        display_.activate(project_);
        display_.key("alt+f");
        display_.key("n");
        const realinput::Window wizard = display_.waitForWindow("^New Project$", limit(kStepLimit));
        ASSERT_NE(wizard, 0u) << "the new-project dialog did not open; shown:" << shown();
        display_.activate(wizard);
        display_.click(wizard, 370, 77);  // "Project name"
        display_.type("Demo");
        display_.click(wizard, 360, 129);  // "Location"
        display_.key("ctrl+a");
        display_.type(location.string());
        display_.key("Return");
        // A controller the editor cannot find is confirmed.
        const bool done = realinput::Display::waitUntil(
            [&] {
                for (realinput::Window box : display_.findWindows("^Pavimo$")) {
                    display_.activate(box);
                    display_.key("Return");
                }
                return display_.findWindows("^New Project$").empty() && display_.findWindows("^Pavimo$").empty();
            },
            limit(kStepLimit));
        display_.sync();
        display_.screenshot("new-project");
        ASSERT_TRUE(done) << "the new project did not open; shown:" << shown();
        takesInputAgain("new-project");
    }

    // Ctrl+S, until the data file is there and the title has lost its mark
    // of unsaved changes.
    void save(const std::filesystem::path& data) {
        display_.activate(project_);
        display_.key("ctrl+s");
        const bool saved = realinput::Display::waitUntil(
            [&] {
                return std::filesystem::exists(data) && display_.title(project_).find('*') == std::string::npos;
            },
            limit(kStepLimit));
        display_.screenshot("uploaded-saved");
        ASSERT_TRUE(saved) << data << " was not saved; the title says \"" << display_.title(project_)
                           << "\"; shown:" << shown();
        takesInputAgain("uploaded-saved");
    }

    // File > Print: every section, then the system's print dialog on the
    // print server's printer, until both are gone.
    void printAll() {
        display_.activate(project_);
        display_.key("ctrl+p");
        const realinput::Window sections = display_.waitForWindow("^Print $", limit(kStepLimit));
        ASSERT_NE(sections, 0u) << "the print dialog did not open; shown:" << shown();
        display_.activate(sections);
        display_.key("alt+a");
        display_.sync();
        display_.screenshot("print-sections");
        display_.key("Return");
        const realinput::Window printer = display_.waitForWindow("^Print$", limit(kStepLimit));
        ASSERT_NE(printer, 0u) << "no printer dialog; shown:" << shown();
        display_.activate(printer);
        display_.screenshot("printer-dialog");
        display_.key("Return");
        ASSERT_TRUE(display_.waitForNoWindow("^Print ?$", limit(kStepLimit))) << "the print dialogs stay; shown:" << shown();
        takesInputAgain("printed");
    }

    // Alt+F4 on the project, its changes not kept, until the program ended.
    void close() {
        display_.activate(project_);
        display_.key("alt+F4");
        realinput::Display::waitUntil(
            [&] {
                for (realinput::Window box : display_.findWindows("^Pavimo$")) {
                    display_.activate(box);
                    display_.key("n");
                }
                return !pavimo_.running();
            },
            limit(kStepLimit));
        ASSERT_TRUE(pavimo_.waitForExit(std::max(limit(10s), std::chrono::milliseconds(3000)))) << "Pavimo still runs after its window was closed; shown:" << shown();
        EXPECT_EQ(pavimo_.exitCode(), 0);
    }

private:
    // Bounds on the waits, far above what a step takes on a loaded machine
    // with the sanitizers; they only end a run that fails anyway.
    static constexpr std::chrono::seconds kTransferLimit{180};
    static constexpr std::chrono::seconds kStepLimit{60};
    // A step's limit, cut to what is left of the day's time: every step
    // near its own limit must not add up past the test's.
    std::chrono::milliseconds limit(std::chrono::milliseconds step) const {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
        return std::clamp(left, std::chrono::milliseconds(0), step);
    }
    static constexpr int kDevicesTabX = 230, kTabY = 23;
    static constexpr int kBoardX = 33, kBoardY = 62;
    // The Ports page on a 1280 by 1024 screen with the program folder's fonts.
    static constexpr int kSerialRadioX = 46, kEthernetRadioX = 179, kLinkRadioY = 70;
    static constexpr int kPortListX = 171, kPortListY = 121, kFirstPortY = 141;
    static constexpr int kAddressX = 281, kAddressFieldStep = 46, kAddressY = 123;

    // No box or progress dialog of the editor shows and the project's window
    // takes the focus again: the editor waits for input. (Its processor
    // time does not stand still while it waits: its timers keep ticking.)
    void takesInputAgain(const std::string& step) {
        const bool back = realinput::Display::waitUntil(
            [&] {
                if (!display_.findWindows("^Pavimo$").empty() || !display_.findWindows("^Communication Status$").empty())
                    return false;
                display_.activate(project_);
                return display_.activeWindow() == project_;
            },
            limit(kStepLimit));
        ASSERT_TRUE(back) << step << ": the project's window does not take the focus again; shown:" << shown();
    }

    realinput::Window openOptions() {
        display_.activate(project_);
        display_.key("alt+t");
        display_.key("o");
        // The sheet bears no title of its own: the window that takes the focus.
        realinput::Window sheet = 0;
        realinput::Display::waitUntil(
            [&] {
                const realinput::Window active = display_.activeWindow();
                if (active != project_ && active != 0 && display_.geometry(active).width > 400) sheet = active;
                return sheet != 0;
            },
            limit(kStepLimit));
        if (sheet == 0) display_.screenshot("no-options");
        return sheet;
    }
    void closeOptions(realinput::Window sheet, const std::string& step) {
        display_.activate(sheet);
        display_.key("Return");
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return display_.activeWindow() != sheet; }, limit(kStepLimit)))
            << "the options stay open; shown:" << shown();
        takesInputAgain(step);
    }
    // The progress dialog's OK shows once the transfer ended (it is hidden
    // while the worker runs, where Cancel shows to its right): ink in the
    // button's place of the dialog on a screenshot.
    bool okShown(realinput::Window progress) {
        const realinput::Geometry at = display_.geometry(progress);
        const std::filesystem::path shot = display_.screenshot("progress-now");
        QImage screen(QString::fromStdString(shot.string()));
        if (screen.isNull()) return false;
        int ink = 0;
        for (int y = at.y + kOkTop; y < at.y + kOkBottom && y < screen.height(); ++y)
            for (int x = at.x + kOkLeft; x < at.x + kOkRight && x < screen.width(); ++x)
                ink += qGray(screen.pixel(x, y)) < 80;
        return ink > 20;
    }
    // The OK button's place in the progress dialog, in client pixels.
    static constexpr int kOkLeft = 66, kOkRight = 144, kOkTop = 126, kOkBottom = 146;

    realinput::Display& display_;
    realinput::Program& pavimo_;
    realinput::Window project_;
    std::chrono::steady_clock::time_point deadline_;
    int questions_ = 0;
};

// What the day's transfers and printout left: the project images the panel
// took over each link, whether it ran the project after each, the project
// the upload made and saved, the text of the printed documentation.
struct TransferDay {
    Bytes overUdp, overSerial;
    bool startedOverUdp = false, startedOverSerial = false;
    std::filesystem::path uploaded;
    std::string printed;
};

// The saved project opened in the started editor as a double click opens
// it; the Ethernet board given in Panel Setup; downloaded over UDP, then over
// the serial line (COM1, the simulated panel's pseudo-terminal); uploaded
// into a new project in `uploadFolder`, which is saved; its documentation
// printed, every section, on the print server's only printer; the program
// closed. `app` is this process's editor, which reads the saved project for
// the panel's identification.
inline void runTransferDay(CPavimoApp& app, const std::filesystem::path& saved,
                           const std::filesystem::path& uploadFolder, TransferDay& day) {
    simpanel::SimPanel panel;
    ASSERT_TRUE(panel.startUdp());
    ASSERT_TRUE(panel.startSerial());
    app.OpenDocumentFile(saved.string().c_str());
    ASSERT_NE(app.GetCurrentDoc(), nullptr) << saved << " does not open here";
    // A card panel with the card file system, with nothing on its card yet.
    shelltest::colourTouchCardPanelFor(panel, *g_pProject, true);
    const BYTE protocol = protocolOf(*g_pProject);
    app.GetCurrentDoc()->OnCloseDocument();
    // Up before the editor starts, which finds this server and its printer.
    testsupport::PrivateCups cups;
    ASSERT_TRUE(cups.started()) << cups.error();
    ASSERT_EQ(cups.run({"lpadmin", "-d", cups.queue()}), 0);

    realinput::Display display;
    realinput::Program pavimo = display.start("Pavimo", {saved.string()}, {{"PAVIMO_COM1", panel.serialDevice()}});
    const auto deadline = kProgramStart + kDayEndsAfterStart;
    const auto left = [&](std::chrono::milliseconds most) {
        return std::clamp(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()),
                          std::chrono::milliseconds(0), most);
    };
    const realinput::Window project = display.waitForWindow("^Pavimo - Demo", left(60s));
    ASSERT_NE(project, 0u) << "the saved project did not open";
    display.sync();
    TransferSession session(display, pavimo, project, deadline);
    session.giveEthernetBoard();
    if (::testing::Test::HasFatalFailure()) return;
    // The panel runs its project: the download asks to switch it to
    // configuration mode, which the user accepts, and runs it again after.
    session.useEthernet(panel.address());
    if (::testing::Test::HasFatalFailure()) return;
    session.transfer("F2", "download-udp", {{"Pavimo", "Return"}});
    if (::testing::Test::HasFatalFailure()) return;
    day.overUdp = panel.bank(2, kCardLocation, 32768);
    day.startedOverUdp = panel.mode() == 1;
    ASSERT_FALSE(day.overUdp.empty()) << "nothing reached the panel over UDP (the download-udp screenshot shows why)";
    // The panel holds the project now, as its resource record says; the
    // serial download does not switch modes, and the panel is put back into
    // configuration mode so that only the start command after it runs the
    // project again.
    holdsProject(panel, protocol);
    panel.setMode(0);
    // The card blanked, so that what it holds after is what the serial line carried.
    panel.setBank(2, kCardLocation, 32768, Bytes(day.overUdp.size(), 0));
    session.useSerial();
    if (::testing::Test::HasFatalFailure()) return;
    session.transfer("F2", "download-serial", {{"Pavimo", "Return"}});
    if (::testing::Test::HasFatalFailure()) return;
    day.overSerial = panel.bank(2, kCardLocation, 32768);
    day.startedOverSerial = panel.mode() == 1;
    ASSERT_TRUE(std::any_of(day.overSerial.begin(), day.overSerial.end(), [](BYTE b) { return b != 0; }))
        << "nothing reached the panel over the serial line (the download-serial screenshot shows why)";

    // The new project's changes are not kept when the upload replaces it.
    session.newProject(uploadFolder);
    if (::testing::Test::HasFatalFailure()) return;
    session.transfer("F3", "upload", {{"Pavimo", "n"}, {"Panel Model Selection", "Return"}});
    if (::testing::Test::HasFatalFailure()) return;
    display.screenshot("uploaded");
    day.uploaded = uploadFolder / "Demo.ppr";
    session.save(uploadFolder / "Demo.mpr");
    if (::testing::Test::HasFatalFailure()) return;

    session.printAll();
    if (::testing::Test::HasFatalFailure()) return;
    const auto documents = cups.documents(1, std::chrono::duration_cast<std::chrono::seconds>(left(120s)));
    display.screenshot("printed");
    EXPECT_EQ(documents.size(), 1u) << "the printer received nothing";
    if (!documents.empty()) day.printed = pdfText(documents.front());
    session.close();
}

// A line of a printed field list: the field's type and its controller
// address (none for a date or a time).
struct PrintedField {
    std::string type;
    std::string address;
};

// The printed documentation of `project` (its data file), a project of one
// page on the 80 by 30 colour touch display with `fields` the page's fields
// in their order, as the printout laid it out: the header with its file, the
// controller as its plug-in names it, the page list with the page's field
// count, every sheet's footer, the page's text image (30 rows of 80 columns,
// every fifth numbered) and the field list, a line per field.
inline void expectPrinted(const std::string& printed, const std::filesystem::path& project,
                          const std::vector<PrintedField>& fields) {
    for (const std::string& text :
         {"Project filename:   " + project.string(), std::string("PLC Model:          Generic ModbusTCP"),
          std::string("Page num.   1   = Page 1"), std::string("Print All")})
        EXPECT_NE(printed.find(text), std::string::npos) << "the printout lacks \"" << text << "\":\n" << printed;
    const std::regex pageList("\n 1 +30 +" + std::to_string(fields.size()) + " +Page 1 *\n");
    EXPECT_TRUE(std::regex_search(printed, pageList)) << "the page list lacks page 1 with its fields:\n" << printed;
    const std::regex imageRow("^[^|\n]{80}(\\||-[0-9]+) *$");
    std::istringstream lines(printed);
    std::vector<std::string> rowEnds;
    for (std::string line; std::getline(lines, line);)
        if (std::smatch row; std::regex_match(line, row, imageRow)) rowEnds.push_back(row[1]);
    ASSERT_EQ(rowEnds.size(), 30u) << "the page image's rows:\n" << printed;
    for (std::size_t row = 1; row <= rowEnds.size(); ++row)
        EXPECT_EQ(rowEnds[row - 1], row % 5 == 0 ? "-" + std::to_string(row) : "|") << "page image row " << row;
    // Number, row and column, then type, node and slave, then the address.
    for (std::size_t at = 0; at < fields.size(); ++at) {
        const std::string line = "\n +" + std::to_string(at + 1) + " +[0-9]+ +[0-9]+ +" + fields[at].type +
                                 "\\| +0 \\| +1 +" + (fields[at].address.empty() ? "" : fields[at].address + " ");
        EXPECT_TRUE(std::regex_search(printed, std::regex(line)))
            << "the field list lacks field " << at + 1 << ", " << fields[at].type << " " << fields[at].address << ":\n"
            << printed;
    }
}

// The panel took one image over both links, up to the clock readings, and
// ran it after each.
inline void expectOneImageOverBothLinks(const TransferDay& day) {
    ASSERT_FALSE(day.overUdp.empty()) << "nothing reached the panel over UDP";
    EXPECT_TRUE(day.startedOverUdp) << "the panel was not switched to operation mode after the download over UDP";
    EXPECT_TRUE(day.startedOverSerial) << "the panel did not take the start command after the serial download";
    EXPECT_EQ(day.overSerial.size(), day.overUdp.size()) << "the serial line carried another image";
    if (const auto span = differingSpan(day.overUdp, day.overSerial)) {
        EXPECT_LT(span->second - span->first, 7u)
            << "the serial line carried another image: bytes " << span->first << " to " << span->second << " differ";
    }
}

}  // namespace firstday
