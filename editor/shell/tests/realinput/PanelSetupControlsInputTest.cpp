// Every control of Panel Setup's pages and of the Passwords dialog, a row
// each, set by the mouse and the keyboard through the X server on each
// shipped model, in one start of the editor per model:
//   - every page visited and OKed untouched, then saved: what a fresh
//     project's sheet writes;
//   - every row set in one sheet, OK, saved: each row's value is in the
//     records read back in this process;
//   - the sheet opened again, every page shown (the screenshots show the
//     values) and OKed untouched, saved: the data file is byte for byte
//     the one before;
//   - every row set again and the sheet left with Escape, saved: the data
//     file is still the same;
//   - the project of the rows, as a download carries it (its panel image
//     opened again as a project): each row the image carries holds its
//     value there too.
// The Passwords dialog goes the same way. A control whose value the
// project keeps nowhere, or that the model does not let the user change,
// has a row that says so and is not clicked.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <strings.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../EditorFixture.h"
#include "../PanelImageFiles.h"
#include "../ShippedModels.h"
#include "PavimoSession.h"
#include "SavedProjectChecks.h"
#include "model/chunks/ProjectChunks.h"
#include "model/panel/PanelDisplayData.h"
#include "model/panel/PanelFile.h"
#include "model/panel/PanelRPTData.h"
#include "pageview/commands/SetupCmds.h"
#include "sPASSWORDHEADER.h"
#include "sPASSWORDREC.h"
#include "sPROJECT.h"
#include "shell/project/ProjectData.h"
#include "shell/document/DocumentChunks.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"
#include "win32ui/testing.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using pavimoinput::chooseInCombo;

// The sheet's pages in their order, reached from the first with Ctrl+PgDn.
enum Page { kModelPage, kSettingsPage, kDevicesPage, kPassthroughPage, kMiscPage, kPageCount };
const char* const kPageNames[kPageCount] = {"model", "settings", "devices", "passthrough", "misc"};

// Dialog units of the pages' templates (all in one font) to the sheet's
// client coordinates, and of the Passwords dialog to its own.
constexpr int kPageLeft = 14, kPageTop = 40;
int pageX(int du) { return kPageLeft + du * 7 / 4; }
int pageY(int du) { return kPageTop + du * 13 / 8; }
int dialogX(int du) { return du * 7 / 4; }
int dialogY(int du) { return du * 13 / 8; }

// What the saves keep of the controls.
struct Saved {
    std::string data;  // the data file's bytes
    sTARGSETUP setup{};
    std::vector<BYTE> block;  // the project's panel model block
    sPASSTHROUGH passthrough{};
    std::array<BYTE, kTcpIpBlockSize> tcpIp{};
    std::string uploadPassword;
    std::vector<sPASSWORDREC> passwords;
    unsigned timeout = 0;
    unsigned passwordFlags = 0;
    bool downloaded = false;  // read from the project's panel image

    unsigned trendKb() const { return block.size() > 123 ? unsigned(block[122] | block[123] << 8) : 0; }
    unsigned commandMenu() const { return block.size() > 124 ? block[124] & kPanelModelCommandMenuBits : 0; }
    unsigned colourCode() const { return block.size() > 120 ? block[120] : 0; }
    bool colourDisplay() const { return block.size() > 113 && ((block[112] | block[113] << 8) & 0x0200) != 0; }
};

// The model as the rows need it: its name and file, and the firmware the
// new project took.
struct Model {
    const shelltest::ShippedModel& shipped;
    const model::CPanelFile& file;
    int firmware = 0;

    bool named(const char* name) const { return std::strcmp(shipped.name, name) == 0; }
    bool isList(const char* key, int version) const {
        const auto value = file.GetString(key, version);
        return value && value->find('|') != std::string::npos;
    }
    bool plainOn(const char* key) const {
        const auto value = file.GetString(key, firmware);
        return value && value->find_first_of("|;") == std::string::npos && std::strtol(value->c_str(), nullptr, 10) != 0;
    }
};

using Set = std::function<void(realinput::Display&, realinput::Window sheet, const Model&)>;
using Expect = std::function<void(const Saved& before, const Saved& after, const Model&)>;

struct ControlRow {
    Page page;
    const char* control;
    // Whether the model offers the control to the user; a row the model
    // offers nowhere says why in `notKept`.
    std::function<bool(const Model&)> offered;
    Set set;
    Expect expect;
    const char* notKept = nullptr;
    // Why the panel image does not carry it, where it does not.
    const char* notDownloaded = nullptr;
};

// Single clicks, the pointer a pixel apart each time: a move waits until
// the pointer moved, and clicks in one place would make double clicks.
void clickTimes(realinput::Display& display, realinput::Window window, int x, int y, int times) {
    for (int i = 0; i < times; ++i) {
        display.click(window, x + i % 2, y);
        display.sync();
    }
}

// An edit's text replaced by typing (selected with the keys, as the digit
// edits take no Ctrl+A).
void typeInto(realinput::Display& display, realinput::Window window, int x, int y, const std::string& text) {
    display.click(window, x, y);
    display.key("Home");
    display.key("shift+End");
    display.type(text);
}

// An address typed into an address control as a person types it: a click
// into its first field, then the address key by key, dots and all, over
// what the fields held.
void typeAddress(realinput::Display& display, realinput::Window window, int x, int y, const std::string& address) {
    display.click(window, x, y);
    display.type(address);
}

bool always(const Model&) { return true; }

const ControlRow kSheetRows[] = {
    // Settings page (the check list has a table of its own).
    {kSettingsPage, "Colors", [](const Model& m) { return m.isList("Colors", model::CPanelFile::kDisplay); },
     [](realinput::Display& d, realinput::Window s, const Model& m) {
         // The project shows the list's last choice on the colour models;
         // MG320's new project is monochrome, the first.
         chooseInCombo(d, s, pageX(236), pageY(14), m.named("MG320") ? "Down" : "Up");
     },
     [](const Saved& before, const Saved& after, const Model& m) {
         EXPECT_NE(after.colourCode(), before.colourCode()) << "another entry was chosen";
         EXPECT_GE(m.file.GetList("Colors", model::CPanelFile::kDisplay).PositionOf(LONG(after.colourCode())), 0)
             << "colour count " << after.colourCode() << " is one of the model's";
         EXPECT_EQ(after.colourDisplay(), after.colourCode() >= 2) << "the colour display bit follows the count";
     }},
    {kSettingsPage, "Recipe Size", nullptr, nullptr, nullptr,
     "shown from the model file only: the page stores nothing of it"},
    {kSettingsPage, "Available Alarms", nullptr, nullptr, nullptr,
     "shown from the model file only: the page stores nothing of it"},
    {kSettingsPage, "Memory Type", nullptr, nullptr, nullptr,
     "placed outside the page, a single fixed item on every shipped model; the card size follows the panel memory"},
    {kSettingsPage, "Time Format", always,
     [](realinput::Display& d, realinput::Window s, const Model&) { chooseInCombo(d, s, pageX(236), pageY(84), "Down"); },
     [](const Saved&, const Saved& after, const Model&) {
         EXPECT_EQ(after.setup.dateTimeFormat & 0x0F, 1) << "24 Hour";
     }},
    {kSettingsPage, "Date Format", always,
     [](realinput::Display& d, realinput::Window s, const Model&) { chooseInCombo(d, s, pageX(236), pageY(102), "Down"); },
     [](const Saved&, const Saved& after, const Model&) {
         EXPECT_EQ(after.setup.dateTimeFormat >> 4, 1) << "MM/DD/YY";
     }},
    {kSettingsPage, "Trend buffers", [](const Model& m) { return m.plainOn("TrendSupport") || m.isList("TrendSupport", m.firmware); },
     [](realinput::Display& d, realinput::Window s, const Model&) { clickTimes(d, s, pageX(267), pageY(124), 2); },
     [](const Saved& before, const Saved& after, const Model& m) {
         if ((before.setup.features1 & 0x80) == 0) return;  // trends off: the spin is off
         const unsigned modelDefault = unsigned(m.file.GetSize("MemoryForTrends", m.firmware).value_or(0) / 1024);
         const unsigned was = before.trendKb() != 0 ? before.trendKb() : modelDefault;
         // The project file keeps at most 1024 K: the first step down from
         // a larger default lands there.
         EXPECT_EQ(after.trendKb(), was > 1024 ? 1024 - 32 : was - 64) << "two steps of 32 K down";
         if (m.file.UsesMemoryCard() && after.downloaded) {
             // Right as the image has it: a card panel's image keeps the
             // card's size code with bit 7 set where a panel with built-in
             // memory keeps its project memory less one, and an upload reads
             // that byte plus one as the project memory (133 for code 4) and
             // its low bits as the card's code. What the image carries of the
             // memory is the card's code.
             EXPECT_EQ(int(after.setup.memoryCardCode), int(before.setup.memoryCardCode));
         } else if (m.file.UsesMemoryCard()) {
             EXPECT_EQ(int(after.setup.projectMemory), 255) << "a 16 MB card holds more blocks than the byte counts";
         } else {
             EXPECT_EQ(int(after.setup.projectMemory), int(before.setup.projectMemory) + 2)
                 << "the 64 K given back are two blocks of project memory";
         }
     }},
    // External Devices page.
    {kDevicesPage, "Ethernet Board", nullptr, nullptr, nullptr,
     "fixed by every shipped model (\"TcpIpSupport\" a plain value): the box shows it and cannot be changed"},
    {kDevicesPage, "IP address", [](const Model& m) { return m.plainOn("TcpIpSupport"); },
     [](realinput::Display& d, realinput::Window s, const Model&) {
         typeAddress(d, s, pageX(96), pageY(14), "192.168.100.200");
     },
     [](const Saved&, const Saved& after, const Model&) {
         EXPECT_EQ(std::vector<int>(after.tcpIp.begin() + 1, after.tcpIp.begin() + 5), (std::vector<int>{192, 168, 100, 200}));
     }},
    {kDevicesPage, "Ethernet Settings: subnet mask and default gateway", [](const Model& m) { return m.plainOn("GatewaySupport") && m.plainOn("TcpIpSupport"); },
     [](realinput::Display& d, realinput::Window s, const Model&) {
         d.click(s, pageX(202), pageY(14));
         const realinput::Window dialog = d.waitForWindow("^Ethernet Settings$", 30s);
         if (dialog == 0) return;
         d.activate(dialog);
         typeAddress(d, dialog, dialogX(96), dialogY(34), "255.255.255.0");
         typeAddress(d, dialog, dialogX(96), dialogY(54), "192.168.100.1");
         d.key("Return");
         EXPECT_TRUE(d.waitForNoWindow("^Ethernet Settings$", 30s)) << "OK did not close Ethernet Settings";
         d.activate(s);
     },
     [](const Saved&, const Saved& after, const Model&) {
         EXPECT_EQ(std::vector<int>(after.tcpIp.begin() + 10, after.tcpIp.begin() + 14), (std::vector<int>{255, 255, 255, 0}))
             << "subnet mask";
         EXPECT_EQ(std::vector<int>(after.tcpIp.begin() + 6, after.tcpIp.begin() + 10), (std::vector<int>{192, 168, 100, 1}))
             << "default gateway";
         EXPECT_EQ(after.tcpIp[5], 1) << "OK in Ethernet Settings sets the gateway in use";
     }},
    {kDevicesPage, "PLC port and PC/Printer port", nullptr, nullptr, nullptr,
     "shown only with TCA11 or the programmable interface, which no shipped model has"},
    {kDevicesPage, "Keyboard, TCM Model, Remote I/O", nullptr, nullptr, nullptr, "never shown; nothing of them is stored"},
    // Passthrough page: the project's defaults are 9600, None, 8, 1.
    {kPassthroughPage, "Baud Rate", always,
     [](realinput::Display& d, realinput::Window s, const Model&) { chooseInCombo(d, s, pageX(38), pageY(54), "Up"); },
     [](const Saved&, const Saved& after, const Model&) { EXPECT_EQ(unsigned(after.passthrough.baudRate), 4800u); }},
    {kPassthroughPage, "Parity", always,
     [](realinput::Display& d, realinput::Window s, const Model&) { chooseInCombo(d, s, pageX(106), pageY(54), "Down"); },
     [](const Saved&, const Saved& after, const Model&) { EXPECT_EQ(unsigned(after.passthrough.parity), 1u) << "Odd"; }},
    {kPassthroughPage, "Data Bits", always,
     [](realinput::Display& d, realinput::Window s, const Model&) { chooseInCombo(d, s, pageX(174), pageY(54), "Up"); },
     [](const Saved&, const Saved& after, const Model&) { EXPECT_EQ(unsigned(after.passthrough.dataBits), 7u); }},
    {kPassthroughPage, "Stop Bits", always,
     [](realinput::Display& d, realinput::Window s, const Model&) { chooseInCombo(d, s, pageX(242), pageY(54), "Down"); },
     [](const Saved&, const Saved& after, const Model&) { EXPECT_EQ(unsigned(after.passthrough.stopBits), 2u); }},
    {kPassthroughPage, "Mode and the six command edits", nullptr, nullptr, nullptr,
     "no shipped model names \"HWPassthroughSupport\" or \"RemoteHWPassthroughSupport\": both radios and the edits are off"},
    // Miscellaneous page.
    {kMiscPage, "Display Page on Comm Errror: page", [](const Model& m) { return m.plainOn("CommErrorPageSupport"); },
     [](realinput::Display& d, realinput::Window s, const Model&) { typeInto(d, s, pageX(239), pageY(12), "3"); },
     [](const Saved&, const Saved& after, const Model&) { EXPECT_EQ(unsigned(after.setup.commErrorPage), 3u); }},
    {kMiscPage, "Time Out for Panel Menu Command", [](const Model& m) { return m.plainOn("CmdTimeOutSupport"); },
     [](realinput::Display& d, realinput::Window s, const Model&) { clickTimes(d, s, pageX(259), pageY(27), 3); },
     [](const Saved& before, const Saved& after, const Model&) {
         EXPECT_EQ(unsigned(after.setup.commandMenuTimeout), unsigned(before.setup.commandMenuTimeout) + 3) << "three seconds up";
     }},
    // Its seconds typed into the spin's edit, where the other time-outs click the arrows.
    {kMiscPage, "Time Out for Data Entry", [](const Model& m) { return m.plainOn("DataTimeOutSupport"); },
     [](realinput::Display& d, realinput::Window s, const Model&) { typeInto(d, s, pageX(230), pageY(48), "17"); },
     [](const Saved& before, const Saved& after, const Model&) {
         EXPECT_EQ(unsigned(after.setup.dataEntryTimeout), (unsigned(before.setup.dataEntryTimeout) & 0x80u) | 17u)
             << "17 s typed, the time-out still on";
     }},
    {kMiscPage, "Time Out for Field Selection Entry", [](const Model& m) { return m.plainOn("FieldSelTimeOutSupport"); },
     [](realinput::Display& d, realinput::Window s, const Model&) { clickTimes(d, s, pageX(259), pageY(63), 3); },
     [](const Saved& before, const Saved& after, const Model&) {
         EXPECT_EQ(unsigned(after.setup.fieldSelectTimeout), unsigned(before.setup.fieldSelectTimeout) + 3) << "three seconds up";
     }},
    {kMiscPage, "LCD Screen Saver", [](const Model& m) { return m.isList("ScreenSaverSupport", m.firmware); },
     [](realinput::Display& d, realinput::Window s, const Model&) {
         d.click(s, pageX(13), pageY(85));
         d.sync();
         clickTimes(d, s, pageX(259), pageY(81), 3);
     },
     [](const Saved& before, const Saved& after, const Model&) {
         EXPECT_EQ(unsigned(before.setup.screenSaverSeconds), 0u) << "off in a new project";
         EXPECT_EQ(unsigned(after.setup.screenSaverSeconds), 4u) << "ticked, 1 s, three seconds up";
     }},
    {kMiscPage, "Command menu access: delay and macro command only", [](const Model& m) { return m.plainOn("CmdMenuMacroSupport"); },
     [](realinput::Display& d, realinput::Window s, const Model&) {
         clickTimes(d, s, pageX(259), pageY(110), 3);
         d.click(s, pageX(85), pageY(114));
     },
     [](const Saved&, const Saved& after, const Model&) {
         EXPECT_EQ(after.commandMenu(), (5u << 3) | 0x04u) << "macro command only, 2 s and three up";
     }},
    {kMiscPage, "Panel Upload Protection Password", always,
     [](realinput::Display& d, realinput::Window s, const Model&) { typeInto(d, s, pageX(239), pageY(140), "4711"); },
     [](const Saved&, const Saved& after, const Model&) { EXPECT_EQ(after.uploadPassword, "4711"); }},
    {kMiscPage, "Numeric field filling char", nullptr, nullptr, nullptr,
     "the page hands it to the panel setup record, which has no place for it"},
};

// The Passwords dialog's rows: the first (the system password) and two
// more, and the time-out in seconds.
constexpr int kPasswordColumn = 37, kRightsColumn = 71, kRightsStep = 28;
int passwordRowY(int row) { return dialogY(36 + 14 * row); }
int rightX(int right) { return dialogX(kRightsColumn + kRightsStep * right); }
enum Right { kConf, kTime, kAck, kPrint, kPage, kAutoLogin, kAutoLogout };

void setPasswords(realinput::Display& d, realinput::Window dialog, bool secondsTimeout) {
    typeInto(d, dialog, dialogX(kPasswordColumn), passwordRowY(0), "1234");
    d.click(dialog, rightX(kAutoLogout), passwordRowY(0));
    typeInto(d, dialog, dialogX(kPasswordColumn), passwordRowY(1), "5678");
    for (Right right : {kConf, kPrint, kAutoLogin}) d.click(dialog, rightX(right), passwordRowY(1));
    typeInto(d, dialog, dialogX(kPasswordColumn), passwordRowY(2), "2468");
    d.click(dialog, rightX(kTime), passwordRowY(2));
    if (secondsTimeout) typeInto(d, dialog, dialogX(86), dialogY(157), "300");
}

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class PanelSetupControlsInputTest : public shelltest::EditorFixture,
                                    public ::testing::WithParamInterface<shelltest::ShippedModel> {
protected:
    static realinput::Window openSheet(realinput::Display& display, realinput::Window project) {
        return pavimoinput::openFromMenu(display, project, "alt+n", "s", "^Panel Setup$");
    }

    static realinput::Window openPasswords(realinput::Display& display, realinput::Window project) {
        return pavimoinput::openFromMenu(display, project, "alt+r", "p", "^Passwords$");
    }

    // Every page shown once, from the first, a screenshot each.
    static void showEveryPage(realinput::Display& display, const std::string& step) {
        for (int page = 0; page < kPageCount; ++page) {
            if (page > 0) display.key("ctrl+Page_Down");
            display.sync();
            display.screenshot(step + "-" + kPageNames[page]);
        }
    }

    // The rows the model offers, set page by page.
    static void setRows(realinput::Display& display, realinput::Window sheet, const Model& model,
                        const std::string& step) {
        int shown = kModelPage;
        for (const ControlRow& row : kSheetRows) {
            if (row.set == nullptr || !row.offered(model)) continue;
            while (shown < row.page) {
                display.screenshot(step + "-" + kPageNames[shown]);
                display.key("ctrl+Page_Down");
                display.sync();
                ++shown;
            }
            row.set(display, sheet, model);
        }
        display.screenshot(step + "-" + kPageNames[shown]);
    }

    // The key on the dialog; a question the editor asks on the way is
    // answered with its default button. False when the dialog stays.
    static bool closeWith(realinput::Display& display, const std::string& title, const std::string& key) {
        display.key(key);
        return realinput::Display::waitUntil(
            [&] {
                if (display.findWindows(title).empty()) return true;
                if (!display.findWindows("^Pavimo$").empty()) display.key("Return");
                return false;
            },
            30s);
    }

    Saved savedIn(const fs::path& project) {
        app->OpenDocumentFile(project.string().c_str());
        CPavimoDoc* doc = app->GetCurrentDoc();
        if (doc == nullptr) {
            ADD_FAILURE() << project << " does not open here";
            return {};
        }
        Saved saved = savedOf(*doc);
        saved.data = fileBytes(project.parent_path() / "Demo.mpr");
        doc->OnCloseDocument();
        return saved;
    }

    // The saved project as a download carries it: its panel image, as the
    // panel keeps it, opened again as a project (an image protected by an
    // upload password asks for it).
    Saved downloadedFrom(const fs::path& project, const std::string& step, const std::string& uploadPassword) {
        const auto givePassword = [&] {
            if (uploadPassword.empty()) return;
            win32::scriptNextDialog([&](win32::DialogPilot& dialog) {
                for (HWND child = GetWindow(dialog.dialog(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                    char name[16] = {};
                    GetClassName(child, name, sizeof name);
                    if (strcasecmp(name, "Edit") == 0) dialog.setText(GetDlgCtrlID(child), uploadPassword);
                }
                dialog.press(IDOK);
            });
        };
        CPavimoDoc* panel =
            pavimoinput::openAsDownloaded(*app, project, folder.path() / "downloaded" / step / "Panel.ROM", givePassword);
        if (panel == nullptr) return {};
        Saved downloaded = savedOf(*panel);
        downloaded.downloaded = true;
        panel->SetModifiedFlag(FALSE);
        panel->OnCloseDocument();
        return downloaded;
    }

    static Saved savedOf(CPavimoDoc& document) {
        Saved saved;
        CPavimoDoc* doc = &document;
        sPROJECT& image = *doc->GetProject();
        std::memcpy(&saved.setup, &image.targetSetup, sizeof saved.setup);
        // The block as the file holds it: the sheet writes into it beside the chunk.
        if (const BYTE* block = model::GetPanelModelBlock(image)) saved.block.assign(block, block + PANEL_MODEL_BLOCK_SIZE);
        std::memcpy(&saved.passthrough, doc->GetChunks()->report.GetRecord(), sizeof saved.passthrough);
        std::memcpy(saved.tcpIp.data(), reinterpret_cast<const BYTE*>(&image) + kTcpIpBlockAt, kTcpIpBlockSize);
        saved.uploadPassword = UploadPasswordOf(image);
        const sPASSWORDHEADER header = PasswordHeaderOf(image);
        saved.timeout = header.timeout;
        saved.passwordFlags = header.flags;
        if (header.count != 0 && header.records != 0) {
            const auto* records = static_cast<const sPASSWORDREC*>(GlobalLock(header.records));
            if (records != nullptr) saved.passwords.assign(records, records + header.count);
            GlobalUnlock(header.records);
        }
        return saved;
    }
};

void expectSameData(const Saved& before, const Saved& after, const std::string& what) {
    EXPECT_EQ(before.data.size(), after.data.size()) << what;
    if (before.data == after.data) return;
    std::size_t at = 0;
    while (at < before.data.size() && at < after.data.size() && before.data[at] == after.data[at]) ++at;
    ADD_FAILURE() << what << ": the data file differs first at byte " << at;
    const auto* x = reinterpret_cast<const BYTE*>(&before.setup);
    const auto* y = reinterpret_cast<const BYTE*>(&after.setup);
    for (std::size_t i = 0; i < sizeof(sTARGSETUP); ++i)
        if (x[i] != y[i]) ADD_FAILURE() << what << ": setup byte " << i << ": " << int(x[i]) << " became " << int(y[i]);
    for (std::size_t i = 0; i < before.block.size() && i < after.block.size(); ++i)
        if (before.block[i] != after.block[i])
            ADD_FAILURE() << what << ": panel model block byte " << i << ": " << int(before.block[i]) << " became "
                          << int(after.block[i]);
}

// A new project's sheet OKed untouched stores what its pages show where the
// project held nothing: the time-outs the model keeps on (1 s, the least the
// control shows) and the command menu access "on delay" with 2 s. The rest
// stays as it was.
void expectFreshSheetStoresOnlyWhatItShows(const Saved& chosen, const Saved& fresh, const Model& m) {
    const std::pair<std::size_t, const char*> forced[] = {
        {418, "CmdTimeOutSupport"}, {419, "FieldSelTimeOutSupport"}, {420, "DataTimeOutSupport"}};
    const auto* x = reinterpret_cast<const BYTE*>(&chosen.setup);
    const auto* y = reinterpret_cast<const BYTE*>(&fresh.setup);
    for (std::size_t i = 0; i < sizeof(sTARGSETUP); ++i) {
        int expected = x[i];
        for (const auto& [at, key] : forced)
            if (at == i && x[i] == 0 && m.plainOn(key)) expected = 0x81;
        EXPECT_EQ(int(y[i]), expected) << "setup byte " << i;
    }
    ASSERT_EQ(chosen.block.size(), fresh.block.size());
    for (std::size_t i = 0; i < chosen.block.size(); ++i) {
        const int expected = i == kPanelModelCommandMenuAt && (chosen.block[i] & kPanelModelCommandMenuBits) == 0
                                 ? (chosen.block[i] & 0x03) | (2 << 3)
                                 : chosen.block[i];
        EXPECT_EQ(int(fresh.block[i]), expected) << "panel model block byte " << i;
    }
    EXPECT_EQ(std::memcmp(&chosen.passthrough, &fresh.passthrough, sizeof chosen.passthrough), 0) << "passthrough";
    // A board the model builds in is in use from the page's first showing,
    // with the gateway the model supports.
    auto tcpIp = chosen.tcpIp;
    if (tcpIp[0] == 0 && m.plainOn("TcpIpSupport")) {
        tcpIp[0] = 1;
        tcpIp[5] = m.plainOn("GatewaySupport") ? 1 : 0;
    }
    EXPECT_EQ(fresh.tcpIp, tcpIp);
    EXPECT_EQ(chosen.uploadPassword, fresh.uploadPassword);
}

TEST_P(PanelSetupControlsInputTest, EachControlKeepsWhatTheUserSetAndAnUntouchedOrCancelledDialogNothing) {
    const shelltest::ShippedModel& shipped = GetParam();
    const model::CPanelFile file((realinput::programFolder() / "Panels" / (std::string(shipped.name) + ".dat")).string());
    // The new project takes the model's latest firmware.
    Model model{shipped, file, file.ShowOnlyVersions().empty() ? 0 : int(file.ShowOnlyVersions().back())};
    const bool secondsTimeout = std::strcmp(shipped.name, "MC800") != 0;  // MC800's firmware takes hours
    testsupport::TempFolder projects;
    struct Step {
        const char* name;
        fs::path kept;
    };
    std::vector<Step> steps;
    const auto keep = [&](realinput::Display& display, realinput::Window project, const char* name) {
        steps.push_back({name, pavimoinput::saveAndKeep(display, project, projects.path(), folder.path(), name)});
    };
    // After a dialog that should change nothing: saved when the project says
    // it changed (Save is off otherwise), else the files as the last save
    // left them.
    std::vector<std::string> marked;
    const auto keepUnchanged = [&](realinput::Display& display, realinput::Program& pavimo, realinput::Window project,
                                   const char* name) {
        pavimo.waitUntilResting(30s, 100ms);
        if (display.title(project).find('*') != std::string::npos) {
            marked.push_back(name);
            keep(display, project, name);
            return;
        }
        const fs::path kept = folder.path() / name;
        fs::create_directories(kept);
        for (const auto& entry : fs::directory_iterator(projects.path()))
            if (entry.is_regular_file()) fs::copy_file(entry.path(), kept / entry.path().filename());
        steps.push_back({name, kept / "Demo.ppr"});
    };
    {
        const pavimoinput::KeptEditorSettings settings;
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = pavimoinput::newProject(display, projects.path());
        ASSERT_NE(project, 0u) << "the new project did not open";
        ASSERT_TRUE(pavimoinput::choosePanelModel(display, project, shipped.listPosition));
        keep(display, project, "chosen");

        ASSERT_NE(openSheet(display, project), 0u) << "Panel Setup did not open";
        showEveryPage(display, "fresh");
        ASSERT_TRUE(closeWith(display, "^Panel Setup$", "Return"));
        keepUnchanged(display, pavimo, project, "fresh");

        realinput::Window sheet = openSheet(display, project);
        ASSERT_NE(sheet, 0u);
        setRows(display, sheet, model, "set");
        ASSERT_TRUE(closeWith(display, "^Panel Setup$", "Return")) << "Return does not close Panel Setup";
        keep(display, project, "set");

        ASSERT_NE(openSheet(display, project), 0u);
        showEveryPage(display, "again");
        ASSERT_TRUE(closeWith(display, "^Panel Setup$", "Return"));
        keepUnchanged(display, pavimo, project, "again");

        sheet = openSheet(display, project);
        ASSERT_NE(sheet, 0u);
        setRows(display, sheet, model, "cancelled");
        ASSERT_TRUE(closeWith(display, "^Panel Setup$", "Escape")) << "Escape does not close Panel Setup";
        keepUnchanged(display, pavimo, project, "cancelled");

        realinput::Window dialog = openPasswords(display, project);
        ASSERT_NE(dialog, 0u) << "Passwords did not open";
        setPasswords(display, dialog, secondsTimeout);
        display.screenshot("passwords-set");
        ASSERT_TRUE(closeWith(display, "^Passwords$", "Return")) << "OK did not close Passwords";
        keep(display, project, "passwords");
        ASSERT_NE(openPasswords(display, project), 0u);
        display.screenshot("passwords-again");
        ASSERT_TRUE(closeWith(display, "^Passwords$", "Return"));
        keepUnchanged(display, pavimo, project, "passwords-again");
        dialog = openPasswords(display, project);
        ASSERT_NE(dialog, 0u);
        typeInto(display, dialog, dialogX(kPasswordColumn), passwordRowY(0), "9999");
        display.click(dialog, rightX(kConf), passwordRowY(1));
        ASSERT_TRUE(closeWith(display, "^Passwords$", "Escape"));
        keepUnchanged(display, pavimo, project, "passwords-cancelled");

        display.activate(project);
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
    }

    shipProgramFolder();
    ASSERT_TRUE(start());
    std::vector<Saved> saved;
    for (const Step& step : steps) saved.push_back(savedIn(step.kept));
    ASSERT_EQ(saved.size(), 8u);
    const Saved &chosen = saved[0], &fresh = saved[1], &set = saved[2], &again = saved[3], &cancelled = saved[4];
    const Saved &passwords = saved[5], &passwordsAgain = saved[6], &passwordsCancelled = saved[7];
    const Saved downloaded = downloadedFrom(steps[2].kept, "set", set.uploadPassword);
    const Saved passwordsDownloaded = downloadedFrom(steps[5].kept, "passwords", passwords.uploadPassword);
    {
        SCOPED_TRACE("a new project's sheet, every page shown, OKed untouched");
        expectFreshSheetStoresOnlyWhatItShows(chosen, fresh, model);
    }

    for (const ControlRow& row : kSheetRows) {
        SCOPED_TRACE(std::string(kPageNames[row.page]) + " page, " + row.control);
        if (row.set == nullptr) {
            std::cout << shipped.name << ": " << kPageNames[row.page] << " page, " << row.control << ": " << row.notKept
                      << "\n";
            continue;
        }
        if (!row.offered(model)) {
            std::cout << shipped.name << ": " << kPageNames[row.page] << " page, " << row.control
                      << ": not offered by this model\n";
            continue;
        }
        row.expect(fresh, set, model);
        if (row.notDownloaded != nullptr) {
            std::cout << shipped.name << ": " << kPageNames[row.page] << " page, " << row.control
                      << " is not downloaded: " << row.notDownloaded << "\n";
            continue;
        }
        SCOPED_TRACE("as downloaded");
        row.expect(fresh, downloaded, model);
    }
    for (const std::string& step : marked) std::cout << shipped.name << ": " << step << " marked the project changed\n";
    expectSameData(set, again, "the sheet opened again and OKed untouched");
    expectSameData(again, cancelled, "the sheet's rows set again and left with Escape");

    for (const auto& [what, kept] : {std::pair<const char*, const Saved*>{"saved", &passwords},
                                     std::pair<const char*, const Saved*>{"as downloaded", &passwordsDownloaded}}) {
        SCOPED_TRACE(std::string("Passwords, ") + what);
        ASSERT_EQ(kept->passwords.size(), 3u) << "three rows have a password";
        const struct {
            const char* password;
            unsigned rights;
        } expected[] = {{"1234", 0x1F | 0x80}, {"5678", 0x01 | 0x08 | 0x40}, {"2468", 0x02}};
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            const sPASSWORDREC& record = kept->passwords[i];
            EXPECT_STREQ(record.password, expected[i].password) << "row " << i + 1;
            EXPECT_EQ(unsigned(record.rights), expected[i].rights) << "row " << i + 1;
            EXPECT_EQ(unsigned(record.fromPage), 1u) << "row " << i + 1 << ": the project has one page";
            EXPECT_EQ(unsigned(record.toPage), 1u) << "row " << i + 1;
        }
        if (secondsTimeout) {
            EXPECT_EQ(kept->timeout, 300u) << "300 s typed";
        }
    }
    std::cout << shipped.name << ": Passwords, data entry pages: a one-page project offers page 1 only\n";
    expectSameData(passwords, passwordsAgain, "Passwords opened again and OKed untouched");
    expectSameData(passwordsAgain, passwordsCancelled, "Passwords changed and left with Escape");
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, PanelSetupControlsInputTest,
                         ::testing::Values(shelltest::kMG320, shelltest::kMC640, shelltest::kMK40, shelltest::kMC800),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
