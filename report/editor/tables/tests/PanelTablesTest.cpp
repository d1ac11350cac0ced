// The panel setup and the panel printer setup filled from project records
// built in memory: symbols, the network rows, masked upload password,
// stored styles, the printer and report layouts with their numbering.
#include <cstring>
#include <memory>

#include <QImage>

#include <filesystem>

#include "Canvas.h"
#include "TablesFixture.h"
#include "reportshell/CFontContainer.h"
#include "reportshell/DeviceMapping.h"
#include "_sReportFolder.h"
#include "afx/CMemFile.h"
#include "reporttables/CTablePanelPrinterSetup.h"
#include "reporttables/CTablePanelSetup.h"
#include "reporteditor/resource.h"

namespace {

using namespace tablestest;
using namespace projectrecord;

// Filled tables are kept until the test ends, because the tests hold references to them across
// several calls of fill(). Each case changes bytes in image_ first and then asks for a new table,
// so no rows carry over from the case before.
class PanelSetupTable : public TablesTest {
protected:
    // A table filled from the bare record as it stands; it lives as long as the test.
    Probe<CTablePanelSetup>& fill() {
        attachBare();
        // The vector holds pointers rather than tables, so growing it moves the pointers and
        // leaves a reference returned earlier valid.
        tables_.push_back(std::make_unique<Probe<CTablePanelSetup>>());
        tables_.back()->FillFromProject(&project_);
        return *tables_.back();
    }
    std::vector<std::unique_ptr<Probe<CTablePanelSetup>>> tables_;
};

// The gateway flag alone adds nothing: 0/1 gives the no symbol and no address rows, 1/0 adds the
// IP address, and 1/1 adds the gateway address and the subnet mask as well.
TEST_F(PanelSetupTable, NetworkRowsFollowTcpIpAndGateway) {
    const struct {
        BYTE tcpip, gateway;
        bool symbol;
        std::vector<std::string> below;
    } cases[] = {{0, 1, false, {}},
                 {1, 0, true, {"IP address:"}},
                 {1, 1, true, {"IP address:", "Gateway address:", "Subnet mask:"}}};
    for (const auto& c : cases) {
        // The trace number shows both flags: 10 is TCP/IP on with the gateway off, 1 is the
        // reverse.
        SCOPED_TRACE(int(c.tcpip) * 10 + c.gateway);
        image_.setByte(kTcpIpOn, c.tcpip);
        image_.setByte(kGatewayOn, c.gateway);
        image_.setByte(kIpAddress, 192);
        Probe<CTablePanelSetup>& table = fill();
        const int network = rowOf(table, "TCP/IP Network:");
        // rowOf gives -1 for a label that is not found. ASSERT ends the test then, because the row
        // is used as an index below.
        ASSERT_GT(network, 0);
        EXPECT_TRUE(table.shows(network, 1, c.symbol ? IDB_YES_CHECK : IDB_NO_CROSS));
        for (std::size_t i = 0; i < c.below.size(); ++i)
            EXPECT_EQ(text(table, network + 1 + static_cast<int>(i), 0), c.below[i]);
        // The next heading must follow at once, which proves that no further address row was
        // added. With both flags on it stands at network + 4.
        EXPECT_EQ(text(table, network + 1 + static_cast<int>(c.below.size()), 0), "Miscellaneous");
        if (c.tcpip) {
            EXPECT_EQ(text(table, network + 1, 1), "192.0.0.0");
        }
    }
}

// Codes 2 and 32 show that a value outside 1, 4, 8 and 16 falls back to the text of code 1.
TEST_F(PanelSetupTable, ColourCodes) {
    const struct {
        BYTE code;
        const char* text;
    } cases[] = {{1, "B/W"}, {4, "16"}, {8, "256"}, {16, "High color (65536 colors)"}, {2, "B/W"}, {32, "B/W"}};
    for (const auto& c : cases) {
        image_.setByte(kColourCount, c.code);
        Probe<CTablePanelSetup>& table = fill();
        const int row = rowOf(table, "Number of colors:");
        ASSERT_GT(row, 0);
        EXPECT_EQ(text(table, row, 1), c.text) << int(c.code);
    }
}

// The mask has a fixed length: the seven characters of SECRET1 show as eight asterisks, so the
// cell does not tell how long the password is. An empty password gives an empty cell.
TEST_F(PanelSetupTable, UploadPasswordIsMasked) {
    for (const char* password : {"SECRET1", ""}) {
        // All eight bytes are cleared first; otherwise the empty second password would copy
        // nothing and leave SECRET1 in the record from the first pass.
        std::memset(reinterpret_cast<BYTE*>(image_.get()) + kUploadPassword, 0, 8);
        std::memcpy(reinterpret_cast<BYTE*>(image_.get()) + kUploadPassword, password, std::strlen(password));
        Probe<CTablePanelSetup>& table = fill();
        const int row = rowOf(table, "Upload password:");
        ASSERT_GT(row, 0);
        EXPECT_EQ(text(table, row, 1), *password ? "********" : "");
        // The whole table is searched, not just the password row, in case the text turns up under
        // another label. The empty password is left out because searching for an empty string
        // matches at position 0 in any text.
        for (int r = 0; r < table.GetRowCount(); ++r)
            for (int column = 0; column < 2; ++column)
                if (*password) {
                    EXPECT_EQ(text(table, r, column).find(password), std::string::npos);
                }
    }
}

TEST_F(PanelSetupTable, OnlyTheExactDisabledTextGivesTheNoSymbol) {
    const struct {
        const char* text;
        bool noSymbol;
    } cases[] = {{"Disabled", true}, {"disabled", false}, {"Disabled ", false}, {"2 [s]", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(IsDisabledSetting(c.text), c.noSymbol) << c.text;

    // The reader's texts: no page on communication error, and page 3.
    image_.setWord(kCommErrorPage, 0);
    // Page 0 has to end as the no symbol, while page 3 below has to end as text with no bitmap in
    // the cell.
    Probe<CTablePanelSetup>& table = fill();
    const int row = rowOf(table, "Page to display on communication error:");
    ASSERT_GT(row, 0);
    EXPECT_TRUE(table.shows(row, 1, IDB_NO_CROSS));
    image_.setWord(kCommErrorPage, 3);
    Probe<CTablePanelSetup>& paged = fill();
    EXPECT_FALSE(text(paged, row, 1).empty());
    EXPECT_EQ(paged.GetCell(row, 1)->m_pBitmap, nullptr);
}

// The upper rows are checked by fixed number, so a row added or removed above row 6 breaks this
// test even if the labels stay right. The last row is reached through GetRowCount, since the
// number of rows between depends on the record, as with the network addresses.
TEST_F(PanelSetupTable, LayoutOfTheSettingRows) {
    Probe<CTablePanelSetup>& table = fill();
    EXPECT_EQ(text(table, 1, 0), "Panel model");
    EXPECT_EQ(table.GetCell(1, 0)->m_style, 1);
    EXPECT_EQ(table.GetKeepWithNext(1), 1);
    EXPECT_EQ(text(table, 2, 0), "Model:");
    EXPECT_EQ(table.GetCell(2, 0)->m_style, 2);
    EXPECT_EQ(text(table, 6, 0), "Setting");
    EXPECT_EQ(text(table, table.GetRowCount() - 1, 0), "Screen saver for LCD backlight:");
    EXPECT_EQ(table.GetRowHeight(0), 20.0f);
    EXPECT_FALSE(table.CheckEmpty(&project_));
}

// The table drawn into a picture, kept as a PNG for a reader to look at:
// a check mark leaves black pixels in its cell, the blank no symbol none.
TEST_F(PanelSetupTable, DrawsItsSymbols) {
    GetReportDeviceMapping() = CReportDeviceMapping{101.6f, 101.6f, 0, 0};  // 4 pixels a millimetre
    CFontContainer styles;
    // The container is local while the pointer to it is global, so the pointer is cleared at the
    // end of the test, before the container goes. The device mapping is global too and is put back
    // to its default there.
    SetFontContainer(&styles);
    image_.setByte(kTcpIpOn, 1);
    Probe<CTablePanelSetup>& table = fill();
    // The style is changed after fill() has run, so the table is filled a second time to take it
    // up.
    table.m_nNoSymbolStyle = 0;
    table.FillFromProject(&project_);
    const int on = rowOf(table, "TCP/IP Network:");
    const int off = rowOf(table, "Graphics:");
    Canvas canvas(700, 1400);
    table.FitRowHeights(canvas.dc);
    ASSERT_EQ(table.DrawRows(canvas.dc, -1, -1), kRpDone);
    const QImage picture = canvas.image();
    picture.save(QString::fromStdString((std::filesystem::temp_directory_path() / "panel_setup_table.png").string()));
    // Counts pure black pixels in the value cell. The outline is left off to keep borders out of
    // the count, so a cell from 100 to 200 is read from x = 101 to 198. The right edge is also
    // held to the picture width, since pixel() needs coordinates inside the image.
    auto ink = [&](int row) {
        const CSimpleTableCell& cell = *table.GetCell(row, 1);
        int n = 0;
        for (int y = cell.top + 1; y < cell.bottom - 1; ++y)
            for (int x = cell.left + 1; x < std::min(cell.right - 1, picture.width()); ++x)
                n += picture.pixel(x, y) == qRgb(0, 0, 0);
        return n;
    };
    EXPECT_GT(ink(on), 10);
    EXPECT_EQ(ink(off), 0);
    SetFontContainer(nullptr);
    GetReportDeviceMapping() = CReportDeviceMapping{};
}

// One stored file is read under two template versions. Version 50 gives back the written 1 and 3;
// version 49 has to give the defaults 0 and 2, although the same bytes are present.
TEST_F(PanelSetupTable, StoredStylesAndOlderTemplates) {
    CTablePanelSetup written;
    written.m_nYesSymbolStyle = 1;
    written.m_nNoSymbolStyle = 3;
    CMemFile file;
    {
        // The inner block ends the storing archive, which writes out what it still buffers, before
        // the file is rewound for reading.
        CArchive ar(&file, CArchive::store);
        written.Serialize(ar);
    }
    const struct {
        int version;
        BYTE yes, no;
    } cases[] = {{50, 1, 3}, {49, 0, 2}};
    for (const auto& c : cases) {
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        CTablePanelSetup read;
        // Both fields start at 3, so the defaults expected for version 49 must come from Serialize
        // and cannot be left over from the constructor.
        read.m_nYesSymbolStyle = read.m_nNoSymbolStyle = 3;
        SetTemplateFileVersion(c.version);
        read.Serialize(ar);
        EXPECT_EQ(read.m_nYesSymbolStyle, c.yes) << c.version;
        EXPECT_EQ(read.m_nNoSymbolStyle, c.no) << c.version;
    }
    // Styles without a symbol read as the defaults.
    CMemFile odd;
    {
        CArchive ar(&odd, CArchive::store);
        // Builds the stored form by hand: the base table's part, then one byte for the yes style
        // and one for the no style. Neither 4 nor 200 has a symbol, so reading must turn them into
        // 0 and 2.
        CRpTable().Serialize(ar);
        ar << BYTE(4) << BYTE(200);
    }
    odd.SeekToBegin();
    CArchive ar(&odd, CArchive::load);
    SetTemplateFileVersion(50);
    CTablePanelSetup read;
    read.Serialize(ar);
    EXPECT_EQ(read.m_nYesSymbolStyle, 0);
    EXPECT_EQ(read.m_nNoSymbolStyle, 2);
    EXPECT_EQ(read.GetSymbolBitmap(true), UINT(IDB_YES_CHECK));
    EXPECT_EQ(read.GetSymbolBitmap(false), UINT(IDB_NO_CROSS));
}

// Without a report folder the table shows the short printer layout; with one it shows triggers,
// printer, escape sequences and reports. The helpers build the folder inside image_, where links
// are addresses in the image rather than pointers.
class PanelPrinterTable : public TablesTest {
protected:
    // A report folder with `triggers` triggers and `reports` reports of one record and one header item each.
    _sReportFolder& reportFolder(int triggers, int reports) {
        const VADDR folder = image_.block(sizeof(_sReportFolder));
        image_.setDword(kReportSettings, folder);
        image_.setDword(kReportMarks[2], image_.block(4));
        auto& f = *reinterpret_cast<_sReportFolder*>(image_.bytes(folder));
        f.triggerCount = static_cast<WORD>(triggers);
        // The count and the chain length come from the same argument and must agree.
        f.firstTrigger = chain(triggers, sizeof(_sTriggerRecord), offsetof(_sTriggerRecord, next));
        f.reportCount = static_cast<WORD>(reports);
        f.firstReport = chain(reports, sizeof(_sReport), offsetof(_sReport, next));
        // Follows the next links just built; bytes() turns each image address into a pointer that
        // can be written through.
        VADDR report = f.firstReport;
        for (int i = 0; i < reports; ++i) {
            auto& r = *reinterpret_cast<_sReport*>(image_.bytes(report));
            r.printRecordCount = 1;
            r.firstRecord = chain(1, sizeof(_sPrintRecord), offsetof(_sPrintRecord, next));
            r.header.itemCount = 1;
            r.header.first = chain(1, sizeof(_sHFrecord), offsetof(_sHFrecord, next));
            report = r.next;
        }
        return f;
    }
    // `count` zeroed records linked by their next field; the first.
    VADDR chain(int count, std::size_t size, std::size_t next) {
        // For count 2 the first record is linked to the second, whose own link stays 0 and ends
        // the chain. For count 0 the loop does not run and address 0 comes back, which is how an
        // empty list is stored.
        VADDR first = 0, previous = 0;
        for (int i = 0; i < count; ++i) {
            const VADDR record = image_.block(size);
            if (previous) writeField<DWORD>(image_.bytes(previous), next, record);
            else first = record;
            previous = record;
        }
        return first;
    }
};

TEST_F(PanelPrinterTable, PrinterLayoutWithoutReports) {
    attachBare();
    CTablePanelPrinterSetup table;
    table.FillFromProject(&project_);
    ASSERT_EQ(table.GetRowCount(), 7);
    const char* labels[] = {"Printer type:", "Communication port:", "Protocol:", "Printed page size [W x H]:",
                            "New line:", "Page break:"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(text(table, i + 1, 0), labels[i]);
        EXPECT_EQ(table.GetCell(i + 1, 0)->m_style, 7);
    }
    EXPECT_EQ(text(table, 1, 1), "N.A.");
    EXPECT_EQ(table.GetKeepWithNext(0), 1);
    EXPECT_FALSE(table.CheckEmpty(&project_));
}

// A folder without triggers and reports still gives a table with many rows, yet it has to count as
// empty: the flag does not follow the number of rows.
TEST_F(PanelPrinterTable, ReportLayoutWithoutReportsCountsAsEmpty) {
    reportFolder(0, 0);
    attachBare();
    CTablePanelPrinterSetup table;
    table.FillFromProject(&project_);
    EXPECT_EQ(text(table, 1, 0), "Number of triggers:");
    EXPECT_EQ(text(table, 1, 1), "Not defined");
    const int printer = rowOf(table, "Graphics enabled:") - 1;
    ASSERT_GT(printer, 0);
    EXPECT_EQ(text(table, printer, 0), "Printer type:");
    const int sequences = rowOf(table, "Escape sequences list:");
    // The escape sequences take one row each under their heading. With the heading in row 20 and 3
    // sequences, the number of reports stands in row 24.
    EXPECT_EQ(rowOf(table, "Number of reports:"), sequences + 1 + project_.REPGetNumOfEscapeSequences());
    for (int r = printer; r <= sequences + project_.REPGetNumOfEscapeSequences(); ++r)
        EXPECT_EQ(table.GetCell(r, 0)->m_style, 7) << r;
    const int reports = rowOf(table, "Number of reports:");
    ASSERT_EQ(reports, table.GetRowCount() - 1);
    EXPECT_EQ(text(table, reports, 1), "Not defined");
    EXPECT_EQ(table.m_bEmpty, 1);
    EXPECT_TRUE(table.CheckEmpty(&project_));
}

TEST_F(PanelPrinterTable, TriggersReportsItemsAndRecordsCountFromZero) {
    reportFolder(2, 2);
    attachBare();
    CTablePanelPrinterSetup table;
    table.FillFromProject(&project_);
    for (const char* label : {"Trigger #0", "Trigger #1", "Report #0", "Report #1", "Item #0", "Record #0"})
        EXPECT_GT(rowOf(table, label), 0) << label;
    // Two triggers end at #1, so the next label must be missing.
    EXPECT_EQ(rowOf(table, "Trigger #2"), -1);
    EXPECT_EQ(rowOf(table, "Item #1"), -1);
    // A trigger's three rows stay together; its attached report follows in one row (one language).
    const int trigger = rowOf(table, "Trigger #0");
    EXPECT_EQ(table.GetKeepWithNext(trigger), 1);
    EXPECT_EQ(table.GetKeepWithNext(trigger + 2), 1);
    EXPECT_EQ(text(table, trigger + 3, 0), "Attached report:");
    EXPECT_EQ(text(table, trigger + 3, 1).find(" ("), std::string::npos);
    EXPECT_EQ(text(table, trigger + 4, 0), "Trigger #1");
    EXPECT_EQ(text(table, rowOf(table, "Number of reports:"), 1), "2");
    EXPECT_EQ(text(table, rowOf(table, "Number of records"), 1), "1");
    EXPECT_FALSE(table.CheckEmpty(&project_));
}

TEST_F(PanelPrinterTable, LanguageGroupsInTwoLanguages) {
    // The synthetic project's record with a report folder of one report and no triggers.
    sPROJECT* record = attachSynthetic(1, 2);
    auto* root = reinterpret_cast<BYTE*>(record);
    const VADDR folder = image_.block(sizeof(_sReportFolder));
    auto& f = *reinterpret_cast<_sReportFolder*>(image_.bytes(folder));
    f.reportCount = 1;
    f.firstReport = image_.block(sizeof(_sReport));
    const DWORD savedSettings = readField<DWORD>(root, kReportSettings);
    const DWORD savedMark = readField<DWORD>(root, kReportMarks[2]);
    writeField<DWORD>(root, kReportSettings, folder);
    writeField<DWORD>(root, kReportMarks[2], image_.block(4));

    CTablePanelPrinterSetup table;
    table.FillFromProject(&project_);
    // The folder is ours, not the generator's: it is not released with the project.
    writeField<DWORD>(root, kReportSettings, savedSettings);
    // Both values are back before the first ASSERT, which would leave the test at once on failure
    // and skip a later restore.
    writeField<DWORD>(root, kReportMarks[2], savedMark);

    const int name = rowOf(table, "Report name:");
    ASSERT_GT(name, 0);
    // The label stands once, and the second language's row has an empty first cell. Form feed
    // directly after it shows that the name takes two rows and no more.
    EXPECT_EQ(text(table, name + 1, 0), "");
    for (int k = 0; k < 2; ++k) {
        const std::string suffix = datatable::LanguageSuffix(project_, k).GetString();
        ASSERT_FALSE(suffix.empty());
        const std::string value = text(table, name + k, 1);
        // Just the tail is compared, so the test does not depend on the name in front of the
        // suffix.
        EXPECT_EQ(value.substr(value.size() - suffix.size()), suffix) << k;
    }
    EXPECT_EQ(text(table, name + 2, 0), "Form feed:");
}

}  // namespace
