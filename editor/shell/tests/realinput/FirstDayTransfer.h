// The first day's transfer and printout in the started editor: the saved
// project downloaded to a simulated panel over UDP and then over the serial
// line, the connection set each time in the Transfers menu's options, read
// back by an upload into a new project that is saved, and the project's
// documentation printed on a print server of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <utility>
#include <string>
#include <vector>

#include "model/chunks/ObDataChunk.h"
#include "model/chunks/ProjectChunks.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectData.h"
#include "sPROJECT.h"
#include "simpanel/SimPanel.h"
#include "testsupport/PrivateCups.h"
#include "testsupport/RealInput.h"

namespace firstday {

using namespace std::chrono_literals;
using simpanel::Bytes;

// Where a card panel keeps its project.
constexpr std::uint8_t kCardLocation = 6;

// A card panel of the project's firmware and display that may run the
// project's protocol, with nothing on its card yet: the identification.
inline BYTE protocolOf(const sPROJECT& project) { return reinterpret_cast<const BYTE*>(&project)[81]; }

inline Bytes panelFor(simpanel::SimPanel& panel, const sPROJECT& project) {
    const BYTE* block = model::GetPanelModelBlock(project);
    Bytes identification(65, 0);
    identification[1] = block != nullptr ? block[6] : 0;
    identification[2] = block != nullptr ? block[7] : 0;
    identification[15] = 'p';
    identification[16] = 128;  // a 2 MB card
    identification[17] = 23;   // 512-byte packets
    identification[18] = 64;
    identification[31] = project.targetSetup.displayType;
    // A colour touch panel with pixel graphics, of the project's model.
    identification[5] = 3;
    identification[33] = 2;
    identification[34] = 0x02;
    identification[38] = 1;
    const WORD model = block != nullptr ? static_cast<WORD>(block[4] | block[5] << 8) : 0;
    identification[60] = static_cast<BYTE>(model & 0xFF);
    identification[61] = static_cast<BYTE>(model >> 8 & 0x0F);
    panel.setIdentification(identification);
    panel.setApplicationResource(Bytes(64, 0));
    const BYTE protocol = reinterpret_cast<const BYTE*>(&project)[81];
    Bytes map(35, 0);
    map[2 + protocol / 8] = static_cast<BYTE>(1 << (protocol % 8));
    unsigned sum = 0;
    for (int i = 2; i <= 33; ++i) sum += map[i];
    map[34] = static_cast<BYTE>(sum);
    panel.setConfigurationBlock(19, 64, map);
    return identification;
}

// After a download the panel's resource record says that its card holds a
// project of that protocol, as a panel that took one answers.
inline void holdsProject(simpanel::SimPanel& panel, BYTE protocol) {
    Bytes resource(64, 0);
    resource[6] = resource[9] = resource[11] = resource[14] = protocol;
    panel.setApplicationResource(resource);
}

// The card image less the download's stamp (card prefix bytes 1 to 7), the
// encoding time in the image's information block and the checksum trailer:
// what two downloads of one project share.
inline Bytes withoutStamps(Bytes bytes) {
    constexpr std::size_t kPrefix = 36, kEndOfData = 34, kStampEnd = 8;
    if (bytes.size() < kPrefix + kEndOfData + 3) return bytes;
    for (std::size_t i = 1; i < kStampEnd; ++i) bytes[i] = 0;
    BYTE* image = bytes.data() + kPrefix;
    const std::size_t size = bytes.size() - kPrefix;
    const std::size_t info = image[0] | image[1] << 8;
    for (std::size_t i = info + 4; i < info + 11 && i < size; ++i) image[i] = 0;
    const std::size_t page = image[kEndOfData];
    const std::size_t trailer =
        page == 0 ? size : (page - 1) * 0x8000 + (image[kEndOfData + 1] | image[kEndOfData + 2] << 8);
    for (std::size_t i = trailer; i < size; ++i) image[i] = 0;
    return bytes;
}

// A page object as a project file holds it: its class and the head of its
// record (place, size, colours, transparency, alignment, controller
// reference), less the list index that every save assigns anew.
struct FullRecord {
    std::string className;
    std::vector<BYTE> bytes;
};

// The first page's objects of a project by number, opened in this process
// and closed again; empty when it does not open.
inline std::map<DWORD, FullRecord> pageRecords(CPavimoApp& app, const std::filesystem::path& project) {
    std::map<DWORD, FullRecord> records;
    app.OpenDocumentFile(project.string().c_str());
    CPavimoDoc* doc = app.GetCurrentDoc();
    if (doc == nullptr || doc->GetPageVector()->FindPage(1) == nullptr) return records;
    CObDataChunkVector chunks;
    doc->GetPageVector()->FindPage(1)->CollectObjects(chunks);
    for (CObDataChunk* chunk : chunks) {
        const sOBHDR* head = chunk->GetRecord();
        const auto* first = reinterpret_cast<const BYTE*>(head);
        std::vector<BYTE> bytes(first, first + sizeof(sOBHDR));
        std::memset(bytes.data() + offsetof(sOBHDR, link), 0, sizeof head->link);
        const DWORD number = head->objectNumber;
        records[number] = {chunk->GetRuntimeClass()->m_lpszClassName, bytes};
    }
    doc->OnCloseDocument();
    return records;
}

// The printed document's text, as pdftotext reads it.
inline std::string pdfText(const std::filesystem::path& pdf) {
    const std::filesystem::path text = pdf.string() + ".txt";
    const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + text.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(text);
    std::stringstream read;
    read << in.rdbuf();
    return read.str();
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

// What the user does in the started editor, and what the screen showed.
class TransferSession {
public:
    TransferSession(realinput::Display& display, realinput::Window project) : display_(display), project_(project) {}

    // Transfers > Options..., the Ports page: the Ethernet link to the
    // address typed, or the serial link on the first port of the list.
    void useEthernet(const std::string& address) {
        const realinput::Window sheet = openOptions();
        ASSERT_NE(sheet, 0u) << "the transfer options did not open";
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
        closeOptions(sheet);
    }
    void useSerial() {
        const realinput::Window sheet = openOptions();
        ASSERT_NE(sheet, 0u) << "the transfer options did not open";
        display_.click(sheet, kSerialRadioX, kLinkRadioY);
        display_.click(sheet, kPortListX, kPortListY);
        display_.click(sheet, kPortListX, kFirstPortY);
        display_.sync();
        display_.screenshot("options-serial");
        closeOptions(sheet);
    }

    // A transfer started with its key (F2 download, F3 upload), the
    // questions on the way answered with `answers` in order of their
    // titles, run until the progress dialog shows its OK, which is pressed:
    // false when it never did.
    bool transfer(const char* keyName, const std::string& step,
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
                const auto shown = display_.findWindows("^Communication Status$");
                progress = shown.empty() ? 0 : shown.front();
                for (const auto& [title, keys] : answers)
                    for (realinput::Window box : display_.findWindows("^" + title + "$")) {
                        display_.screenshot(step + "-asked-" + std::to_string(++questions_));
                        display_.activate(box);
                        display_.key(keys);
                    }
                return progress != 0 && okShown(progress);
            },
            120s);
        display_.screenshot(step);
        if (!ended || refused) return false;
        display_.activate(progress);
        display_.key("Return");
        const bool closed = display_.waitForNoWindow("^Communication Status$", 30s);
        display_.activate(project_);
        return closed;
    }

    // Panel > Panel Setup, External Devices: the Ethernet board the
    // project's controller talks through, checked unless it is.
    void giveEthernetBoard() {
        display_.activate(project_);
        display_.key("alt+n");
        display_.key("s");
        const realinput::Window setup = display_.waitForWindow("^Panel Setup$", 30s);
        ASSERT_NE(setup, 0u) << "Panel Setup did not open";
        display_.activate(setup);
        display_.click(setup, kDevicesTabX, kTabY);
        display_.sync();
        display_.screenshot("external-devices");
        display_.click(setup, kBoardX, kBoardY);
        display_.sync();
        display_.screenshot("ethernet-board");
        display_.key("Return");
        ASSERT_TRUE(display_.waitForNoWindow("^Panel Setup$", 60s)) << "Panel Setup stays open";
        display_.activate(project_);
    }

    // File > New with a project open, the new one named "Demo" and placed
    // in `location`: true once the wizard is done.
    bool newProject(const std::filesystem::path& location) {
        display_.activate(project_);
        display_.key("alt+f");
        display_.key("n");
        const realinput::Window wizard = display_.waitForWindow("^New Project$", 30s);
        if (wizard == 0) return false;
        display_.activate(wizard);
        display_.click(wizard, 370, 77);  // "Project name"
        display_.type("Demo");
        display_.click(wizard, 360, 129);  // "Location"
        display_.key("ctrl+a");
        display_.type(location.string());
        display_.key("Return");
        // A controller the editor cannot find is confirmed.
        const bool shown = realinput::Display::waitUntil(
            [&] {
                for (realinput::Window box : display_.findWindows("^Pavimo$")) {
                    display_.activate(box);
                    display_.key("Return");
                }
                return display_.findWindows("^New Project$").empty() && display_.findWindows("^Pavimo$").empty();
            },
            60s);
        display_.sync();
        display_.screenshot("new-project");
        display_.activate(project_);
        return shown;
    }

    // File > Print: every section, then the system's print dialog on the
    // print server's printer.
    void printAll() {
        display_.activate(project_);
        display_.key("ctrl+p");
        const realinput::Window sections = display_.waitForWindow("^Print $", 30s);
        ASSERT_NE(sections, 0u) << "the print dialog did not open";
        display_.activate(sections);
        display_.key("alt+a");
        display_.sync();
        display_.screenshot("print-sections");
        display_.key("Return");
        const realinput::Window printer = display_.waitForWindow("^Print$", 30s);
        ASSERT_NE(printer, 0u) << "no printer dialog";
        display_.activate(printer);
        display_.screenshot("printer-dialog");
        display_.key("Return");
    }

private:
    static constexpr int kDevicesTabX = 230, kTabY = 23;
    static constexpr int kBoardX = 33, kBoardY = 62;
    // The Ports page on a 1280 by 1024 screen with the program folder's fonts.
    static constexpr int kSerialRadioX = 46, kEthernetRadioX = 179, kLinkRadioY = 70;
    static constexpr int kPortListX = 171, kPortListY = 121, kFirstPortY = 141;
    static constexpr int kAddressX = 281, kAddressFieldStep = 46, kAddressY = 123;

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
            30s);
        if (sheet == 0) display_.screenshot("no-options");
        return sheet;
    }
    void closeOptions(realinput::Window sheet) {
        display_.activate(sheet);
        display_.key("Return");
        EXPECT_TRUE(realinput::Display::waitUntil([&] { return display_.activeWindow() != sheet; }, 30s))
            << "the options stay open";
        display_.activate(project_);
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
    realinput::Window project_;
    int questions_ = 0;
};

// What the day's transfers and printout left: the project images the panel
// took over each link, the project the upload made and saved, the text of
// the printed documentation.
struct TransferDay {
    Bytes overUdp, overSerial;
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
    panelFor(panel, *g_pProject);
    const BYTE protocol = protocolOf(*g_pProject);
    app.GetCurrentDoc()->OnCloseDocument();
    // Up before the editor starts, which finds this server and its printer.
    testsupport::PrivateCups cups;
    ASSERT_TRUE(cups.started()) << cups.error();
    ASSERT_EQ(cups.run({"lpadmin", "-d", cups.queue()}), 0);

    realinput::Display display;
    realinput::Program pavimo = display.start("Pavimo", {saved.string()}, {{"PAVIMO_COM1", panel.serialDevice()}});
    const realinput::Window project = display.waitForWindow("^Pavimo - Demo", 60s);
    ASSERT_NE(project, 0u) << "the saved project did not open";
    display.sync();
    TransferSession session(display, project);
    session.giveEthernetBoard();
    // The panel runs its project: the download asks to switch it to
    // configuration mode, which the user accepts.
    session.useEthernet(panel.address());
    EXPECT_TRUE(session.transfer("F2", "download-udp", {{"Pavimo", "Return"}})) << "the download over UDP";
    day.overUdp = panel.bank(2, kCardLocation, 32768);
    session.useSerial();
    EXPECT_TRUE(session.transfer("F2", "download-serial", {{"Pavimo", "Return"}})) << "the download over the serial line";
    day.overSerial = panel.bank(2, kCardLocation, 32768);
    holdsProject(panel, protocol);

    // The new project's changes are not kept when the upload replaces it.
    ASSERT_TRUE(session.newProject(uploadFolder)) << "the new project did not open";
    EXPECT_TRUE(session.transfer("F3", "upload", {{"Pavimo", "n"}, {"Panel Model Selection", "Return"}}))
        << "the upload";
    display.screenshot("uploaded");
    day.uploaded = uploadFolder / "Demo.ppr";
    display.activate(project);
    display.key("ctrl+s");
    EXPECT_TRUE(realinput::Display::waitUntil([&] { return std::filesystem::exists(uploadFolder / "Demo.mpr"); }, 60s))
        << "the uploaded project was not saved";
    display.screenshot("uploaded-saved");

    session.printAll();
    const auto documents = cups.documents(1, std::chrono::seconds(120));
    display.screenshot("printed");
    EXPECT_EQ(documents.size(), 1u) << "the printer received nothing";
    if (!documents.empty()) day.printed = pdfText(documents.front());

    display.activate(project);
    display.key("alt+F4");
    realinput::Display::waitUntil(
        [&] {
            for (realinput::Window box : display.findWindows("^Pavimo$")) {
                display.activate(box);
                display.key("n");
            }
            return !pavimo.running();
        },
        60s);
    ASSERT_TRUE(pavimo.waitForExit(10s)) << "Pavimo still runs after its window was closed";
    EXPECT_EQ(pavimo.exitCode(), 0);
}

// Every object of the saved project's first page comes back from the
// upload as the same class with the same record head, byte for byte.
inline void expectUploadedAsSaved(const std::map<DWORD, FullRecord>& saved,
                                  const std::map<DWORD, FullRecord>& uploaded) {
    EXPECT_EQ(uploaded.size(), saved.size()) << "objects on the uploaded page";
    for (const auto& [number, record] : saved) {
        const auto found = uploaded.find(number);
        if (found == uploaded.end()) {
            ADD_FAILURE() << record.className << " " << number << " did not come back";
            continue;
        }
        EXPECT_EQ(found->second.className, record.className) << "object " << number;
        EXPECT_EQ(found->second.bytes.size(), record.bytes.size()) << record.className << " " << number;
        for (std::size_t at = 0; at < record.bytes.size() && at < found->second.bytes.size(); ++at)
            if (record.bytes[at] != found->second.bytes[at])
                ADD_FAILURE() << record.className << " " << number << " byte " << at << ": "
                              << static_cast<int>(record.bytes[at]) << " came back as "
                              << static_cast<int>(found->second.bytes[at]);
    }
}

// The printed documentation of `project` (its data file): the header with
// its file, the controller as its plug-in names it, the page list and the
// footer of every section.
inline void expectPrinted(const std::string& printed, const std::filesystem::path& project) {
    for (const std::string& text :
         {"Project filename:              " + project.string(), std::string("PLC Model:                     Generic ModbusTCP"),
          std::string("Page num.   1   = Page 1"), std::string("Print All")})
        EXPECT_NE(printed.find(text), std::string::npos) << "the printout lacks \"" << text << "\":\n" << printed;
    EXPECT_TRUE(std::regex_search(printed, std::regex("\n 1        30 +[0-9]+ +Page 1 *\n")))
        << "the page list lacks page 1:\n" << printed;
}

// The panel took one image over both links, up to the clock readings.
inline void expectOneImageOverBothLinks(const TransferDay& day) {
    ASSERT_FALSE(day.overUdp.empty()) << "nothing reached the panel over UDP";
    EXPECT_EQ(day.overSerial.size(), day.overUdp.size()) << "the serial line carried another image";
    if (const auto span = differingSpan(day.overUdp, day.overSerial))
        EXPECT_LT(span->second - span->first, 7u)
            << "the serial line carried another image: bytes " << span->first << " to " << span->second << " differ";
}

}  // namespace firstday
