// The project printout printed into PDF files, which poppler's pdftotext and
// pdftoppm read back; the controller columns come from a test plug-in that
// records what it was handed.
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "model/chunks/ProjectImage.h"
#include "model/alarms/AlarmRecords.h"
#include "printout/ProjectPrintout.h"
#include "sFOLDER.h"
#include "sPASSWORDREC.h"
#include "sPROJECT.h"
#include "testsupport/PrivateCups.h"
#include "testsupport/PrintedText.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32ui/application.h"
#include "win32ui/print.h"
#include "win32ui/window.h"
#include "win32ui/testing.h"

namespace {

using printout::PrintDriver;
using printout::PrintoutHost;

// A movable block holding the records.
template <typename Record>
HGLOBAL blockOf(const std::vector<Record>& records) {
    const HGLOBAL block = GlobalAlloc(GHND, std::max<std::size_t>(1, records.size()) * sizeof(Record));
    std::memcpy(GlobalLock(block), records.data(), records.size() * sizeof(Record));
    GlobalUnlock(block);
    return block;
}

class TestDriver : public PrintDriver {
public:
    TestDriver(HMODULE module, const uPLCSETUP& setup) : module_(module), setup_(setup) {}
    ~TestDriver() override { FreeLibrary(module_); }
    printout::PlcPrintProc PlcPrint() override {
        return reinterpret_cast<printout::PlcPrintProc>(GetProcAddress(module_, "PlcPrint"));
    }
    const uPLCSETUP& Setup() override { return setup_; }

private:
    HMODULE module_;
    uPLCSETUP setup_;
};

class TestHost : public PrintoutHost {
public:
    TestHost() {
        image_ = GlobalAlloc(GHND, sizeof(sPROJECT));
        project_ = static_cast<sPROJECT*>(GlobalLock(image_));
        project_->targetSetup.keysAreaOff = project_->targetSetup.panelAreaOff = 0xFFFF;
        project_->targetSetup.controllerAreaOff = project_->targetSetup.alarmAreaOff = 0xFFFF;
    }
    ~TestHost() override {
        for (const HGLOBAL block : blocks_) GlobalFree(block);
        for (const VADDR block : heapBlocks_) win32::heapFree(block);
        GlobalUnlock(image_);
        GlobalFree(image_);
    }
    sPROJECT& project() { return *project_; }
    WORD addText(const std::string& text) {
        texts_[++lastText_] = text;
        return lastText_;
    }
    template <typename Record>
    HGLOBAL keep(const std::vector<Record>& records) {
        blocks_.push_back(blockOf(records));
        return blocks_.back();
    }
    void addPage(const std::string& name, std::vector<tagFIELDREC> fields = {}) {
        pageFields_.push_back(fields);
        names_.push_back(addText(name));
    }
    // The page records, after every page was added.
    void storePages() {
        ASSERT_TRUE(model::AllocPageRecords(*project_, static_cast<WORD>(names_.size())));
        for (int page = 1; page <= project_->pageCount; ++page) {
            sPAGEREC& record = *model::GetPageRecord(*project_, page);
            record.nameText = names_[static_cast<std::size_t>(page - 1)];
            record.lastUsedRow = 7;
            const auto& fields = pageFields_[static_cast<std::size_t>(page - 1)];
            record.fieldCount = static_cast<WORD>(fields.size());
            if (!fields.empty()) {
                record.fields = win32::heapCalloc(fields.size() * sizeof(tagFIELDREC));
                std::memcpy(win32::resolve(record.fields).data(), fields.data(), fields.size() * sizeof(tagFIELDREC));
                heapBlocks_.push_back(record.fields);
            }
        }
    }

    sPROJECT* Project() override { return project_; }
    VADDR ProjectAddress() override { return image_; }
    std::string ProjectFileName() override { return "/projects/Line 3/Line3.pdt"; }
    std::string ApplicationTitle() override { return "Line3"; }
    std::optional<std::string> ProjectText(WORD number) override {
        const auto found = texts_.find(number);
        if (found == texts_.end()) return std::nullopt;
        return found->second;
    }
    int DisplayColumns() override { return columns; }
    int DisplayRows() override { return 16; }
    std::string DisplayTypeText() override { return "LCD 40x16"; }
    printout::TransferPort Port() override { return {8, 0, 0}; }
    std::optional<std::vector<std::string>> PageTextImage(int page) override {
        if (onPageImage) onPageImage();
        std::vector<std::string> rows;
        for (int row = 1; row <= 16; ++row) rows.push_back("PAGE" + std::to_string(page) + "ROW" + std::to_string(row));
        return rows;
    }
    PanelFont DisplayFont() override { return panelFont; }
    std::unique_ptr<PrintDriver> LoadFieldDriver(const tagFIELDREC&) override { return load(); }
    std::unique_ptr<PrintDriver> LoadProtocolDriver() override { return load(); }
    std::string AddressText(const uPLCADR&, int) override { return "DB10.DBW4"; }
    BYTE AlarmClassFlags(WORD classNumber) override { return classNumber == 1 ? 0x40 | 0x10 : 0x08; }
    std::vector<printout::MacroGroupPrint> KeyMacros() override { return macros; }
    std::optional<std::string> RecipeValueText(const tagFIELDREC&, int set) override { return std::to_string(set * 100); }

    std::function<void()> onPageImage;
    int columns = 40;
    PanelFont panelFont;
    std::vector<printout::MacroGroupPrint> macros;
    bool withDriver = true;

private:
    std::unique_ptr<PrintDriver> load() {
        if (!withDriver) return nullptr;
        const HMODULE module = LoadLibrary("PrintoutTestDriver.dll");
        if (module == nullptr) return nullptr;
        uPLCSETUP setup{};
        setup.common.nodeId = 7;
        return std::make_unique<TestDriver>(module, setup);
    }
    HGLOBAL image_ = 0;
    sPROJECT* project_ = nullptr;
    std::map<WORD, std::string> texts_;
    WORD lastText_ = 0;
    std::vector<HGLOBAL> blocks_;
    std::vector<VADDR> heapBlocks_;
    std::vector<WORD> names_;
    std::vector<std::vector<tagFIELDREC>> pageFields_;
};

// What the test plug-in was handed.
struct DriverCall {
    WORD size;
    WORD section;
    bool callback;
};
std::vector<DriverCall> driverCalls() {
    const HMODULE module = LoadLibrary("PrintoutTestDriver.dll");
    using Calls = int (*)(WORD*, WORD*, int*, int);
    const auto calls = reinterpret_cast<Calls>(GetProcAddress(module, "PrintoutTestCalls"));
    std::array<WORD, 512> sizes{}, sections{};
    std::array<int, 512> callbacks{};
    const int count = calls != nullptr ? calls(sizes.data(), sections.data(), callbacks.data(), 512) : 0;
    std::vector<DriverCall> result;
    for (int i = 0; i < std::min(count, 512); ++i) result.push_back({sizes[i], sections[i], callbacks[i] != 0});
    FreeLibrary(module);
    return result;
}
void resetDriverCalls() {
    const HMODULE module = LoadLibrary("PrintoutTestDriver.dll");
    if (const auto reset = reinterpret_cast<void (*)()>(GetProcAddress(module, "PrintoutTestReset"))) reset();
    FreeLibrary(module);
}

std::string run(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
    pclose(pipe);
    return output;
}

// Runs of blanks as one: pdftotext spaces the columns its own way.
std::string squeezed(const std::string& text) {
    std::string result;
    for (const char c : text)
        if (c != ' ' || result.empty() || result.back() != ' ') result.push_back(c);
    return result;
}

// Printed text, searched with the blanks squeezed on both sides.
struct Text {
    std::string text;
    std::size_t find(const std::string& part) const { return text.find(squeezed(part)); }
    friend std::ostream& operator<<(std::ostream& out, const Text& printed) { return out << printed.text; }
};

// The text of each sheet, as pdftotext reads it.
std::vector<Text> sheetsOf(const std::string& pdf) {
    const std::string text = run("pdftotext -layout '" + pdf + "' -");
    std::vector<Text> sheets;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1)
        sheets.push_back({squeezed(text.substr(start, end - start))});
    if (start < text.size() && text.find_first_not_of(" \n", start) != std::string::npos)
        sheets.push_back({squeezed(text.substr(start))});
    return sheets;
}

int count(const Text& printed, const std::string& wanted) {
    const std::string& text = printed.text;
    const std::string part = squeezed(wanted);
    int found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

class ProjectPrintoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        win32::setInstalledPrintersForTesting(std::vector<std::string>{"PDF"});
        pdf = (folder.path() / "printout.pdf").string();
        win32::setPrintDialogPresenter([this](const win32::PrintDialogRequest& request) {
            dialogFlags = request.flags;
            return win32::PrintDialogAnswer{true, "", pdf};
        });
        printout::ForgetChosenPrinter();
        // Held for the test, so that the plug-in's record outlives each use.
        driverModule = LoadLibrary("PrintoutTestDriver.dll");
        resetDriverCalls();
    }
    void TearDown() override {
        FreeLibrary(driverModule);
        win32::setPrintDialogPresenter({});
        win32::setInstalledPrintersForTesting(std::nullopt);
        printout::ForgetChosenPrinter();
    }
    std::vector<Text> print(int sections, printout::PrintMode mode = {}) {
        if (host.project().pageCount == 0 && host.project().pages == 0) host.storePages();
        EXPECT_EQ(printout::PrintProject(nullptr, nullptr, sections, mode, host), 1);
        return sheetsOf(pdf);
    }
    static Text all(const std::vector<Text>& sheets) {
        Text text;
        for (const Text& sheet : sheets) text.text += sheet.text;
        return text;
    }

    testsupport::TempFolder folder;
    std::string pdf;
    DWORD dialogFlags = 0;
    HMODULE driverModule = nullptr;
    TestHost host;
};

using win32::DialogPilot;

// The dialog's answer for the boxes checked at OK, and what it enables.
TEST_F(ProjectPrintoutTest, TheDialogAnswersTheCheckedSectionsPlusThree) {
    struct Case {
        std::vector<int> clicks;  // boxes clicked after opening (Summary starts checked)
        bool cancel;
        INT_PTR result;
    } cases[] = {
        {{102}, false, 2},                // nothing checked
        {{102, 110}, false, 0x13},        // only Alarms
        {{}, false, 0x02 + 3},            // Summary as it opens
        {{101}, false, 0x7F + 3},         // All checks every box
        {{110}, true, 2},                 // Cancel
    };
    for (const Case& c : cases) {
        bool modesStartDisabled = false;
        win32::scriptNextDialog([&](DialogPilot& dialog) {
            modesStartDisabled = !dialog.isEnabled(117) && !dialog.isEnabled(118) && dialog.isChecked(116);
            for (const int box : c.clicks) dialog.press(box);
            dialog.press(c.cancel ? IDCANCEL : IDOK);
        });
        EXPECT_EQ(printout::RunPrintDialog(nullptr), c.result) << c.result;
        EXPECT_TRUE(modesStartDisabled);
    }
    // All disables the other boxes; Pages enables the modes, which OK keeps.
    win32::scriptNextDialog([&](DialogPilot& dialog) {
        dialog.press(101);
        EXPECT_FALSE(dialog.isEnabled(106));
        EXPECT_TRUE(dialog.isChecked(114));
        dialog.press(101);
        EXPECT_TRUE(dialog.isEnabled(106));
        EXPECT_FALSE(dialog.isChecked(102));
        dialog.press(106);
        EXPECT_TRUE(dialog.isEnabled(117));
        dialog.press(117);
        dialog.press(118);
        dialog.press(IDOK);
    });
    EXPECT_EQ(printout::RunPrintDialog(nullptr), 0x04 + 3);
    EXPECT_TRUE(printout::LastPrintMode().graphic);
    EXPECT_TRUE(printout::LastPrintMode().formFeed);
}

// An alarm block of 16 alarms with 3 texts prints those three, numbered from
// the block's first alarm; a long block runs onto a second sheet, and each
// sheet's footer names the section and its number.
TEST_F(ProjectPrintoutTest, AlarmsAreNumberedFromTheirBlockAndEverySheetHasItsFooter) {
    std::vector<sALARMREC> first(16), second(90);
    first[2] = {host.addText("Oil pressure low"), 1, 12, 0, {}};
    first[7] = {host.addText("Door open"), 2, 0, 0, {}};
    first[15] = {host.addText("Motor hot"), 1, 3, 0, {}};
    for (std::size_t i = 0; i < second.size(); ++i) second[i] = {host.addText("Valve " + std::to_string(i)), 2, 0, 0, {}};
    std::vector<sALARMBLOCK> blocks(2);
    blocks[0].recordCount = 16;
    blocks[0].firstAlarm = 33;
    blocks[0].flags = 1;
    blocks[0].records = host.keep(first);
    blocks[1].recordCount = 90;
    blocks[1].firstAlarm = 100;
    blocks[1].records = host.keep(second);
    host.project().alarmBlockCount = 2;
    host.project().alarmBlocks = host.keep(blocks);
    const std::vector<Text> sheets = print(printout::kSectionAlarms);
    ASSERT_GE(sheets.size(), 2u);
    const Text text = all(sheets);
    EXPECT_NE(text.find("ALARMS:"), std::string::npos);
    EXPECT_NE(text.find("Go to page when alarm on: Enabled"), std::string::npos);
    EXPECT_NE(text.find("35   12    Y N Y N   Oil pressure low"), std::string::npos) << text;
    EXPECT_NE(text.find("40   0     N Y N N   Door open"), std::string::npos);
    EXPECT_NE(text.find("48   3     Y N Y N   Motor hot"), std::string::npos);
    EXPECT_EQ(count(text, "Address:            DB10.DBW4"), 2);
    for (std::size_t sheet = 0; sheet < sheets.size(); ++sheet) {
        const std::string footer = "Print Alarms               " + std::to_string(sheet + 1);
        EXPECT_NE(sheets[sheet].find(footer), std::string::npos) << sheets[sheet];
        EXPECT_NE(sheets[sheet].find("This is a Line3 application"), std::string::npos);
    }
    EXPECT_EQ(text.find("Summary"), std::string::npos);
}

// The summary's printer port, date and time formats and controller lines.
TEST_F(ProjectPrintoutTest, TheSummaryReadsThePanelSetupAndAsksThePluginForTheModel) {
    struct Case {
        BYTE dateTime;
        BYTE options;
        const char* lines[3];
    } cases[] = {
        {16, 0x00, {"Date format:        MM/DD/YY", "Time format:        12:00:00", "Auto LF:            CR only"}},
        {1, 0xC1, {"Date format:        DD/MM/YY", "Time format:        24:00:00", "Use FF:             use FF"}},
    };
    for (const Case& c : cases) {
        host.project().targetSetup.printerPort = 0x98;
        host.project().targetSetup.dateTimeFormat = c.dateTime;
        host.project().targetSetup.printerOptions = c.options;
        const Text text = all(print(printout::kSectionSummary));
        for (const char* expected : c.lines) EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        EXPECT_NE(text.find("Printer port:       38400 Baud"), std::string::npos) << text;
        EXPECT_NE(text.find("Parity None"), std::string::npos);
        EXPECT_NE(text.find("Stop bit(s) 2"), std::string::npos);
        EXPECT_NE(text.find("8 bits"), std::string::npos);
        EXPECT_NE(text.find("PLC Model:          Test Model"), std::string::npos);
        EXPECT_NE(text.find("PLC Slave:          7"), std::string::npos);
        EXPECT_NE(text.find("Extra controller line"), std::string::npos);
        EXPECT_NE(text.find("ALARMS AREA:        Disabled"), std::string::npos);
        EXPECT_NE(text.find("COMM ERROR PAGE:    Disabled"), std::string::npos);
        EXPECT_NE(text.find("Print Summary"), std::string::npos);
    }
    // Without the plug-in the controller block is a blank line.
    host.withDriver = false;
    EXPECT_EQ(all(print(printout::kSectionSummary)).find("PLC Model:"), std::string::npos);
}

// An empty project says so for each of the three lists.
TEST_F(ProjectPrintoutTest, AnEmptyProjectSaysItHasNoAlarmsPasswordsOrMacros) {
    const Text text = all(print(printout::kSectionAll));
    EXPECT_NE(text.find("This project contains no alarms."), std::string::npos) << text;
    EXPECT_NE(text.find("This project contains no passwords."), std::string::npos);
    EXPECT_NE(text.find("This project contains no keyboard macros."), std::string::npos);
    EXPECT_NE(text.find("Print All"), std::string::npos);
}

// Passwords print as asterisks with their rights; macros with their keys.
TEST_F(ProjectPrintoutTest, PasswordsHideTheirDigitsAndMacrosListTheirActions) {
    std::vector<sPASSWORDREC> passwords(2);
    std::strcpy(passwords[0].password, "1234");
    passwords[0].rights = 0x01 | 0x04 | 0x80;
    passwords[0].fromPage = 1;
    passwords[0].toPage = 20;
    std::strcpy(passwords[1].password, "9");
    host.project().passwordCount = 2;
    host.project().passwords = host.keep(passwords);
    host.macros = {{0x8003, {{"F 1", {{1, {"Go to page 4"}}, {2, {"Beep", "Clear"}}}}}}};
    const Text text = all(print(printout::kSectionPasswords | printout::kSectionMacros));
    EXPECT_EQ(text.find("1234"), std::string::npos);
    EXPECT_NE(text.find("********     Y N Y N N N Y 1   20"), std::string::npos) << text;
    EXPECT_NE(text.find("********     N N N N N N N 0   0"), std::string::npos);
    EXPECT_NE(text.find("Page 3 macros"), std::string::npos);
    EXPECT_NE(text.find("Panel Key: F 1, state: pressed"), std::string::npos);
    EXPECT_NE(text.find("Panel Key: F 1, state: released"), std::string::npos);
    EXPECT_NE(text.find("        Go to page 4"), std::string::npos);
    EXPECT_NE(text.find("Print Passwords"), std::string::npos);
}

tagFIELDREC field(WORD fieldClass, BYTE usage = 0, BYTE attribute = 0) {
    tagFIELDREC record{};
    record.fieldClass = fieldClass;
    record.usage = usage;
    record.attribute = attribute;
    return record;
}

// A page in text mode: its title, rulers, image rows and the field list
// whose rows the plug-in wrote, cut at the length it answered.
TEST_F(ProjectPrintoutTest, PagesPrintTheirImageAndTheFieldRowsThePluginWrites) {
    // A recipe field with eight parameter sets, and a message field whose
    // entry for the values 3 to 5 prints three numbered lines.
    tagFIELDREC recipe = field(2, 2);
    recipe.recipeFolder.count = 1;
    recipe.recipeFolder.kind = 1;
    recipe.recipeFolder.block = host.keep(std::vector<sFOLDERREC>{{0, 7, 0, 5, {}}});
    tagFIELDREC message = field(2);
    message.display.displayType = 1;
    message.messageCount = 2;
    message.messageList = host.keep(std::vector<sFOLDERREC>{{0, 0, host.addText("Stopped"), 0, {}},
                                                           {3, 5, host.addText("Running"), 0, {}}});
    host.addPage("Start", {field(2, 0, 0x01), field(0), recipe, message, field(2, 1, 0x80)});
    host.addPage("Empty");
    const Text text = all(print(printout::kSectionPages));
    EXPECT_NE(text.find("Page num.   1   = Start"), std::string::npos) << text;
    EXPECT_NE(text.find("Page num.   2   = Empty"), std::string::npos);
    EXPECT_NE(text.find("PAGE1ROW5"), std::string::npos);
    EXPECT_NE(text.find("-5"), std::string::npos);
    EXPECT_NE(text.find("PAGE1ROW8"), std::string::npos);
    EXPECT_EQ(text.find("PAGE1ROW9"), std::string::npos);
    EXPECT_NE(text.find("Num Row Col Type |Node|Slave"), std::string::npos);
    EXPECT_NE(text.find("ROW 0  PLC BLINK WORD"), std::string::npos) << text;
    EXPECT_NE(text.find("ROW 1 DATE NORM WORD"), std::string::npos);
    EXPECT_NE(text.find("ROW 2  REC NORM WORD"), std::string::npos);
    EXPECT_NE(text.find("ROW 4  PRC DYN WORD"), std::string::npos);
    EXPECT_EQ(text.find("TRAILING"), std::string::npos);
    EXPECT_NE(text.find(" 0 Stopped\n 1 Running\n 2 Running\n 3 Running\n"), std::string::npos) << text;
    // Eight parameter sets: two groups, the second headed 7 to 12 with 9 to 12 empty.
    EXPECT_NE(text.find("Recipe Configuration Data. Num Param Sets: 8"), std::string::npos);
    EXPECT_NE(text.find("Param Set   7 | Param Set   8 | Param Set   9"), std::string::npos);
    EXPECT_NE(text.find("700|            800|              -|              -"), std::string::npos) << text;
    EXPECT_NE(text.find("Print Pages"), std::string::npos);
    // The plug-in saw the whole request, sections 2 and 3 per field, and a
    // callback at offset 8 that answers "go on".
    const std::vector<DriverCall> calls = driverCalls();
    ASSERT_EQ(calls.size(), 10u);
    for (const DriverCall& call : calls) EXPECT_EQ(call.size, 68);
    EXPECT_EQ(calls[0].section, 2);
    EXPECT_EQ(calls[1].section, 3);
}

// On an 80-column display a row with its end mark is wider than the normal
// font's line: every row is still printed whole, mark included, on the
// sheet, its columns as the rulers give them.
TEST_F(ProjectPrintoutTest, AnEightyColumnImageKeepsEveryRowWithItsMarkOnTheSheet) {
    host.columns = 80;
    host.addPage("Wide");
    print(printout::kSectionPages);
    const std::optional<std::string> lines = testsupport::printedLines(pdf);
    ASSERT_TRUE(lines);
    std::string ruler(80, '-');
    for (std::size_t column = 10; column < 80; column += 10) ruler[column] = '|';
    EXPECT_NE(lines->find("\n" + ruler + "\n"), std::string::npos) << *lines;
    for (int row = 1; row <= 8; ++row) {
        std::string expected = "PAGE1ROW" + std::to_string(row);
        expected.resize(80, ' ');
        expected += row % 5 == 0 ? "-" + std::to_string(row) : std::string("|");
        EXPECT_NE(lines->find("\n" + expected + "\n"), std::string::npos) << "row " << row << ":\n" << *lines;
    }
}

// Variables: every page's field list without its image; a list that runs
// over the sheet end starts the next sheet with its header again.
TEST_F(ProjectPrintoutTest, VariablesPrintFieldListsWhoseHeaderRepeatsOnEverySheet) {
    host.addPage("Long", std::vector<tagFIELDREC>(150, field(2)));
    host.addPage("Short", {field(1)});
    const std::vector<Text> sheets = print(printout::kSectionVariables);
    ASSERT_GE(sheets.size(), 2u);
    const Text text = all(sheets);
    EXPECT_EQ(text.find("PAGE1ROW1"), std::string::npos) << "no page images";
    EXPECT_NE(text.find("Page num.   2   = Short"), std::string::npos);
    EXPECT_NE(text.find("ROW 149  PLC NORM WORD"), std::string::npos);
    EXPECT_NE(text.find("ROW 0 TIME NORM WORD"), std::string::npos);
    for (std::size_t sheet = 1; sheet < sheets.size(); ++sheet) {
        EXPECT_NE(sheets[sheet].find("Num Row Col Type |Node|Slave"), std::string::npos) << sheet << sheets[sheet].text;
        EXPECT_NE(sheets[sheet].find("Print Variables"), std::string::npos) << sheet;
    }
    EXPECT_EQ(count(text, "Num Row Col Type |Node|Slave"), static_cast<int>(sheets.size()) + 1);
}

// Wherever the sheet breaks fall (they move with the printer font's
// height), every sheet holds field rows under the column header, and the
// printout ends on the sheet with its last row, not on an empty one.
TEST_F(ProjectPrintoutTest, EverySheetOfTheVariablesHoldsRowsUnderTheirHeader) {
    const std::string header = "Num Row Col Type |Node|Slave";
    // More lengths than a sheet has lines: the list's end meets every line.
    for (int rows = 30; rows <= 110; ++rows) {
        TestHost lengths;
        lengths.addPage("Long", std::vector<tagFIELDREC>(static_cast<std::size_t>(rows), field(2)));
        lengths.addPage("Short", {field(1)});
        lengths.storePages();
        ASSERT_EQ(printout::PrintProject(nullptr, nullptr, printout::kSectionVariables, {}, lengths), 1);
        const std::vector<Text> sheets = sheetsOf(pdf);
        for (std::size_t sheet = 0; sheet < sheets.size(); ++sheet) {
            const std::size_t firstRow = sheets[sheet].find("ROW ");
            ASSERT_NE(firstRow, std::string::npos) << rows << " rows: sheet " << sheet << " holds no row\n" << sheets[sheet];
            EXPECT_LT(sheets[sheet].find(header), firstRow) << rows << " rows: sheet " << sheet << "\n" << sheets[sheet];
        }
        EXPECT_NE(sheets.back().find("ROW 0 TIME NORM WORD"), std::string::npos) << rows;
    }
}

// The plug-in is asked for the model and the extra line, and its callback works.
TEST_F(ProjectPrintoutTest, ThePluginGetsSectionsFourAndFiveWithAWorkingCallback) {
    print(printout::kSectionSummary);
    const std::vector<DriverCall> calls = driverCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].section, 4);
    EXPECT_EQ(calls[1].section, 5);
    EXPECT_TRUE(calls[1].callback);
}

// Form feed starts every page on a new sheet.
TEST_F(ProjectPrintoutTest, FormFeedStartsEveryPageOnANewSheet) {
    host.addPage("One");
    host.addPage("Two");
    host.addPage("Three");
    const std::vector<Text> sheets = print(printout::kSectionPages, {false, true});
    // The header's sheet, then one sheet per page.
    ASSERT_EQ(sheets.size(), 4u);
    for (int page = 1; page <= 3; ++page)
        EXPECT_NE(sheets[static_cast<std::size_t>(page)].find("PAGE" + std::to_string(page) + "ROW1"), std::string::npos);
}

// Graphic mode draws the rows as pictures in the panel font: no longer text
// for pdftotext, but ink for pdftoppm.
TEST_F(ProjectPrintoutTest, GraphicModeDrawsThePageInThePanelFont) {
    host.addPage("Pictured");
    // Without a panel font the rows stay printer text.
    EXPECT_NE(all(print(printout::kSectionPages, {true, false})).find("PAGE1ROW1"), std::string::npos);
    host.panelFont = {nullptr, "DejaVu Sans Mono", 6, 8};
    const Text text = all(print(printout::kSectionPages, {true, false}));
    EXPECT_NE(text.find("Page num.   1   = Pictured"), std::string::npos);
    EXPECT_EQ(text.find("PAGE1ROW1"), std::string::npos) << text;
    const std::string raster = (folder.path() / "sheet").string();
    ASSERT_EQ(std::system(("pdftoppm -r 48 -png -singlefile '" + pdf + "' '" + raster + "'").c_str()), 0);
    const QImage sheet(QString::fromStdString(raster + ".png"));
    ASSERT_FALSE(sheet.isNull());
    int dark = 0;
    for (int y = sheet.height() / 20; y < sheet.height() / 2; ++y)
        for (int x = 0; x < sheet.width(); ++x) dark += qGray(sheet.pixel(x, y)) < 128;
    EXPECT_GT(dark, 500);
}

// Cancel in the abort dialog drops the job: no PDF is left.
// The owner stays disabled while the job runs, the abort dialog answers.
TEST_F(ProjectPrintoutTest, CancelInTheAbortDialogLeavesNoFile) {
    const HWND owner = CreateWindowEx(0, "STATIC", "Editor", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                      nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    for (int page = 1; page <= 30; ++page) host.addPage("Page " + std::to_string(page));
    bool ownerDisabled = false, shown = false;
    host.onPageImage = [&] {
        HWND dialog = printout::CurrentAbortDialog();
        if (dialog == nullptr) return;
        ownerDisabled = !IsWindowEnabled(owner);
        DialogPilot pilot(dialog);
        shown = pilot.caption() == "Printing" && pilot.isEnabled(IDCANCEL);
        pilot.press(IDCANCEL);
    };
    host.storePages();
    EXPECT_EQ(printout::PrintProject(owner, nullptr, printout::kSectionPages, {}, host), 1);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(printout::CurrentAbortDialog(), nullptr);
    DestroyWindow(owner);
}

// No printer: the message, and no job.
TEST_F(ProjectPrintoutTest, WithoutAPrinterTheUserIsTold) {
    win32::setPrintDialogPresenter([](const win32::PrintDialogRequest&) { return win32::PrintDialogAnswer{}; });
    win32::MessageBoxSink sink;
    host.storePages();
    EXPECT_EQ(printout::PrintProject(nullptr, nullptr, printout::kSectionAlarms, {}, host), 0);
    ASSERT_EQ(sink.shown().size(), 1u);
    EXPECT_EQ(sink.shown()[0].text, "Cannot print or printout cancelled.");
}

// On a printer of the system (a print server of the test's own): the dialog
// offers the project's pages, the range 2 to 3 chosen there prints those two
// pages only, and the printer receives them.
class SystemPrinterPrintoutTest : public ProjectPrintoutTest {
protected:
    testsupport::PrivateCups cups;  // up before the first printer is made
};

TEST_F(SystemPrinterPrintoutTest, PagesTwoToThreeArriveAtASystemPrinter) {
    ASSERT_TRUE(cups.started()) << cups.error();
    win32::setInstalledPrintersForTesting(std::nullopt);
    win32::PrintDialogRequest asked;
    win32::setPrintDialogPresenter([&](const win32::PrintDialogRequest& request) {
        asked = request;
        win32::PrintDialogAnswer answer;
        answer.ok = true;
        answer.printer = cups.queue();
        answer.pageRange = true;
        answer.fromPage = 2;
        answer.toPage = 3;
        return answer;
    });
    for (const char* name : {"One", "Two", "Three", "Four"}) host.addPage(name);
    host.storePages();
    EXPECT_EQ(printout::PrintProject(nullptr, nullptr, printout::kSectionPages, {false, true}, host), 1);
    EXPECT_EQ(asked.minPage, 1);
    EXPECT_EQ(asked.maxPage, 4);
    EXPECT_EQ(asked.flags & PD_NOPAGENUMS, 0u);
    const auto documents = cups.documents(1, std::chrono::seconds(60));
    ASSERT_EQ(documents.size(), 1u);
    const std::vector<Text> sheets = sheetsOf(documents.front().string());
    // The header's sheet, then one sheet per page printed (form feed).
    ASSERT_EQ(sheets.size(), 3u) << all(sheets);
    EXPECT_NE(run("pdfinfo '" + documents.front().string() + "'").find("Pages:           3"), std::string::npos);
    EXPECT_NE(sheets[1].find("Page num.   2   = Two"), std::string::npos) << sheets[1];
    EXPECT_NE(sheets[2].find("Page num.   3   = Three"), std::string::npos) << sheets[2];
    const Text text = all(sheets);
    EXPECT_EQ(text.find("= One"), std::string::npos);
    EXPECT_EQ(text.find("= Four"), std::string::npos);
    // The queue's printer prints from 18 pt in and 36 pt down: every sheet's
    // first characters stand inside that area, none cut off at the edge.
    const auto corners = testsupport::printedTextCorners(documents.front());
    ASSERT_TRUE(corners && corners->size() == 3u);
    for (const testsupport::TextCorner& corner : *corners) {
        EXPECT_GT(corner.words, 0);
        EXPECT_GE(corner.left, 18 - 0.5);
        EXPECT_GE(corner.top, 36 - 2.0);
    }
}

}  // namespace
