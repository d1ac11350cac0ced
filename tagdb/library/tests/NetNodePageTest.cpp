// The network node page, headless: the grid's layout for the kinds of nodes,
// the dictionaries offered to each node, the path edit reopening the
// database, and the choices handed back to the node items.
#include <gtest/gtest.h>

#include "TagDatabaseFixture.h"
#include "afxui/afxwin.h"
#include "mdb/MDCNetNodePage.h"
#include "testsupport/DialogPictures.h"
#include "win32/module.h"
#include "win32ui/testing.h"

namespace {

using mdbtest::runSql;

// Modbus RTU has two dictionaries, so a node of that brand has a real choice; the other two
// drivers have one each.
const char* const kDictionaries = R"sql(
INSERT INTO DictionaryTable VALUES ('Modbus A', 'Modbus RTU', 'P32MPLC030.dll', 'Generic', 3),
    ('Modbus B', 'Modbus RTU', 'P32MPLC030.dll', 'Generic', 3),
    ('Soft', 'Internal controller', 'P32MPLC089.dll', 'Soft', 1),
    ('Codes', 'DORO CoDeSys', 'P32MPLC175.dll', 'Soft', 1);
)sql";

// Builds a node from the fields that the tests vary. Fields not set here, such as m_bRDAPermitted,
// m_bNoPlcNumber and m_bDictionarySet, keep the defaults of MDCNetNodeItem.
MDCNetNodeItem node(int kind, const char* brand, const char* dictionary = "", const char* address = "",
                    WORD netId = 0, WORD plc = 0) {
    MDCNetNodeItem item;
    item.m_nNodeKind = kind;
    item.m_strBrand = brand;
    item.m_strModel = "Model";
    item.m_strDictionary = dictionary;
    item.m_strAddress = address;
    item.m_wNetIdAndProtocol = netId;
    item.m_wPlcNumber = plc;
    return item;
}

void initGridsByOrdinal() {
    HMODULE library = GetModuleHandle("MDB.dll");
    ASSERT_NE(library, nullptr);
    // MAKEINTRESOURCE passes the number 2 in place of a name, so the function is looked up by its
    // export ordinal. Changing the order of the library's exports would break this call even if
    // each name stayed the same.
    auto initGrids = reinterpret_cast<void (*)()>(GetProcAddress(library, MAKEINTRESOURCE(2)));
    ASSERT_NE(initGrids, nullptr);
    initGrids();
}

class NetNodePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Done before any test creates a grid or a page.
        initGridsByOrdinal();
        path_ = mdbtest::makeTagDatabase(folder_);
        runSql(path_, kDictionaries);
    }
    // Shows the page in a sheet, runs the script on it and presses OK.
    void showPage(MDCNetNodePage& page, const std::function<void(win32::DialogPilot&, HWND)>& script) {
        CPropertySheet sheet("Project");
        sheet.AddPage(&page);
        // The script is registered before DoModal because that call does not return until the
        // sheet is closed. The page's window handle is read inside the script, when the window
        // exists.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            script(pilot, page.m_hWnd);
            pilot.press(IDOK);
        });
        EXPECT_EQ(sheet.DoModal(), IDOK);
    }

    testsupport::TempFolder folder_;
    std::string path_;
    mdbtest::MessageLog messages_;
};

TEST_F(NetNodePageTest, TheKindsOfNodesDecideColumnsAndHeaderRows) {
    struct Case {
        std::vector<MDCNetNodeItem> nodes;
        ROWCOL columns;
        ROWCOL headerRows;
        std::vector<std::string> headers;  // first header row, then the second
    };
    // Three columns are fixed: brand, model and dictionary. Kind 1 adds MirNET#, kind 2 adds PLC
    // #, and kind 3 or a mix of 1 and 2 adds both under a second header row. Address appears once
    // a node of a network kind has one; the address of kind 0 does not count. The mixed case thus
    // gives 2 + 1 + 3 = 6 columns.
    const Case cases[] = {
        {{node(2, "Modbus RTU"), node(2, "Modbus RTU")}, 4, 1,
         {" PLC #", " Controller Brand ", " Controller Model ", " Dictionary "}},
        {{node(1, "Modbus RTU", "", "10.0.0.1")}, 5, 1,
         {"MirNET#", "Address", " Controller Brand ", " Controller Model ", " Dictionary "}},
        {{node(1, "Modbus RTU"), node(2, "Modbus RTU", "", "10.0.0.2")}, 6, 2,
         {"Node Id", "", "Address", " Controller Brand ", " Controller Model ", " Dictionary ", "MirNET#", " PLC #"}},
        {{node(3, "Modbus RTU")}, 5, 2,
         {"Node Id", "", " Controller Brand ", " Controller Model ", " Dictionary ", "MirNET#", " PLC #"}},
        {{node(0, "Modbus RTU", "", "ignored")}, 3, 1, {" Controller Brand ", " Controller Model ", " Dictionary "}},
    };
    for (const Case& c : cases) {
        // Copied because the grid takes pointers to items it may change, while the cases are
        // const.
        std::vector<MDCNetNodeItem> items = c.nodes;
        MDCNetNodeVector list;
        for (auto& item : items) list.push_back(&item);
        CNetNodeGrid grid;
        grid.Init(list, 0);
        EXPECT_EQ(grid.GetColCount(), c.columns);
        EXPECT_EQ(grid.GetHeaderRowCount(), c.headerRows);
        EXPECT_EQ(grid.GetTopRow(), c.headerRows);
        // Row 0 is the first header row and is not part of the row count. Two header rows and two
        // nodes give 2 - 1 + 2 = 3.
        EXPECT_EQ(grid.GetRowCount(), c.headerRows - 1 + items.size());
        std::vector<std::string> headers;
        for (ROWCOL col = 1; col <= grid.GetColCount(); ++col) headers.push_back(grid.GetValueRowCol(0, col).str());
        // In a second header row just the first two columns have texts of their own, below the
        // shared "Node Id".
        if (c.headerRows == 2)
            for (ROWCOL col = 1; col <= 2; ++col) headers.push_back(grid.GetValueRowCol(1, col).str());
        EXPECT_EQ(headers, c.headers) << c.columns;
    }
}

TEST_F(NetNodePageTest, RowsShowNumbersProtocolsAndShadedEmptyControllerNumbers) {
    // One word carries both net id and protocol: 0x1005 shows as id 5 with the primary protocol,
    // and 0x2006 names the secondary one. Kinds 3 and 1 together need two header rows, 0 and 1, so
    // items[0] is in row 2.
    std::vector<MDCNetNodeItem> items = {node(3, "Modbus RTU", "", "", 0x1005, 7), node(1, "Modbus RTU", "", "", 0x2006),
                                         node(3, "Other", "", "", 0xFFFF, 9)};
    items[2].m_bNoPlcNumber = 1;
    items[1].m_bRDAPermitted = 0;
    MDCNetNodeVector list{&items[0], &items[1], &items[2]};
    CNetNodeGrid grid;
    grid.Init(list, 0);
    EXPECT_EQ(grid.GetValueRowCol(2, 1), "5");
    EXPECT_EQ(grid.GetValueRowCol(2, 2), "7");
    EXPECT_EQ(grid.GetValueRowCol(2, 3), "Modbus RTU (Primary protocol)");
    EXPECT_EQ(grid.GetValueRowCol(3, 3), "Modbus RTU (Secondary protocol)");
    EXPECT_EQ(grid.GetValueRowCol(4, 3), "Other") << "0xFFFF names no protocol";
    // Two reasons lead to the same empty cell: row 3 is a node of kind 1, which has no controller
    // number, and row 4 has m_bNoPlcNumber set, which hides its 9.
    for (ROWCOL row : {3u, 4u}) {
        CGXStyle style;
        grid.GetStyleRowCol(row, 2, style);
        EXPECT_TRUE(style.shaded) << row;
        EXPECT_EQ(style.value, "") << row;
    }
    EXPECT_EQ(grid.GetNode(3), &items[1]);

    // The call rebuilds the rows instead of adding to them. Two permitted nodes below header row 1
    // give 3 rows; with all three permitted it is 4.
    grid.InsertNetNodes(1);
    EXPECT_EQ(grid.GetRowCount(), 3u) << "only the nodes that permit remote access";
    items[1].m_bRDAPermitted = 1;
    grid.InsertNetNodes(1);
    EXPECT_EQ(grid.GetRowCount(), 4u) << "every node permits it: all are shown";

    grid.SelectRow(&items[2]);
    EXPECT_EQ(grid.GetSelectedRow(), 4);
    grid.HideDictionaryColumn(1);
    EXPECT_TRUE(grid.IsColHidden(grid.GetDictionaryColumn()));
}

TEST_F(NetNodePageTest, EachNodeIsOfferedTheDictionariesOfItsDriver) {
    // One node for each way of matching: a dictionary that exists is kept; one that is gone is
    // replaced by the first of the same driver; "dORO ISaGRAF" is matched to the driver "Internal
    // controller"; "dORO CoDeSys" finds "DORO CoDeSys" despite the letter case; an unknown brand
    // finds nothing.
    std::vector<MDCNetNodeItem> items = {
        node(2, "Modbus RTU", "Modbus B", "", 0, 1), node(2, "Modbus RTU", "Gone", "10.1.1.1", 0, 2),
        node(2, "dORO ISaGRAF", "", "", 0, 3),        node(2, "dORO CoDeSys", "", "", 0, 4),
        node(1, "Unknown", "Kept", "", 0x1009, 0)};
    MDCNetNodeVector list;
    for (auto& item : items) list.push_back(&item);
    MDCNetNodePage page(path_.c_str(), 1);
    page.Init(list);
    showPage(page, [&](win32::DialogPilot&, HWND) {
        CNetNodeGrid* grid = page.GetGrid();
        const ROWCOL last = grid->GetDictionaryColumn();
        std::vector<std::string> values, choices;
        for (ROWCOL row = grid->GetTopRow(); row <= grid->GetRowCount(); ++row) {
            CGXStyle style;
            grid->GetStyleRowCol(row, last, style);
            values.push_back(style.value.str());
            choices.push_back(style.choiceList.str());
            EXPECT_EQ(style.control, static_cast<UINT>(IDS_CTRL_DICTIONARY_COMBO));
        }
        EXPECT_EQ(values, (std::vector<std::string>{"Modbus B", "Modbus A", "Soft", "Codes", " < No Match > "}));
        // The choices are separated by line breaks and include the other dictionaries of the
        // driver, not just the selected one.
        EXPECT_EQ(choices[0], "Modbus A\nModbus B");
        EXPECT_EQ(choices[2], "Soft");
        EXPECT_EQ(choices[4], "");
        win32::renderWindowToPng(::GetParent(page.m_hWnd),
                                 (testsupport::dialogPictureFolder() / "mdb-network-nodes.png").string());
    });
    // The choices reach the items through this call, made here after the sheet has closed.
    page.UpdateNetNodeVector();
    // For the last node the grid showed the "no match" text, but that text is not written back:
    // "Kept" stays, and the 0 in m_bDictionarySet tells the caller that it has no dictionary
    // behind it.
    const std::pair<const char*, int> expected[] = {
        {"Modbus B", 1}, {"Modbus A", 1}, {"Soft", 1}, {"Codes", 1}, {"Kept", 0}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].m_strDictionary, expected[i].first) << i;
        EXPECT_EQ(items[i].m_bDictionarySet, expected[i].second) << i;
    }
    EXPECT_EQ(page.GetDbFilePath(), path_.c_str());
    EXPECT_EQ(page.IsTagEnabled(), 1);
}

TEST_F(NetNodePageTest, ThePathEditReopensTheDatabaseOnlyForAnExistingFile) {
    std::vector<MDCNetNodeItem> items = {node(2, "Modbus RTU")};
    MDCNetNodeVector list{&items[0]};
    // An empty path starts the page without a database, so the first row has nothing to offer.
    MDCNetNodePage page("", 1);
    page.Init(list);
    showPage(page, [&](win32::DialogPilot& pilot, HWND pageWindow) {
        CNetNodeGrid* grid = page.GetGrid();
        const ROWCOL last = grid->GetDictionaryColumn();
        EXPECT_EQ(grid->GetValueRowCol(1, last), " < No Match > ");
        // The edit and the check box are children of the page, not of the sheet, so they are
        // reached through a pilot for the page's window.
        win32::DialogPilot inPage(pageWindow);
        // A missing file and then a folder are typed first. Neither may become the database path,
        // which matters because the edit passes through many unfinished paths while someone types.
        inPage.setText(IDC_MDB_DATABASE_EDIT, (folder_.path() / "nothing.mdb").string());
        EXPECT_EQ(page.GetDbFilePath(), "");
        inPage.setText(IDC_MDB_DATABASE_EDIT, folder_.path().string());
        EXPECT_EQ(page.GetDbFilePath(), "");
        inPage.setText(IDC_MDB_DATABASE_EDIT, path_);
        // An existing file is opened at once, without a press on the refresh button, and the
        // grid's dictionaries are filled from it.
        EXPECT_EQ(page.GetDbFilePath(), path_.c_str());
        EXPECT_EQ(grid->GetValueRowCol(1, last), "Modbus A");

        // Switching tags off disables the path edit, the refresh button and the grid together.
        inPage.check(IDC_MDB_ENABLE_TAGS, false);
        EXPECT_FALSE(inPage.isEnabled(IDC_MDB_DATABASE_EDIT));
        EXPECT_FALSE(inPage.isEnabled(IDC_MDB_REFRESH));
        EXPECT_FALSE(::IsWindowEnabled(grid->m_hWnd));
    });
    EXPECT_EQ(page.IsTagEnabled(), 0);
    // The dictionary is handed back even though tags are switched off; the caller has to ask
    // IsTagEnabled for that.
    page.UpdateNetNodeVector();
    EXPECT_EQ(items[0].m_strDictionary, "Modbus A");
    EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(NetNodePageTest, AnUnopenablePathLeavesThePageWithoutADatabase) {
    std::vector<MDCNetNodeItem> items = {node(2, "Modbus RTU", "Modbus A")};
    MDCNetNodeVector list{&items[0]};
    MDCNetNodePage page((folder_.path() / "missing.mdb").string().c_str(), 0);
    page.Init(list);
    showPage(page, [&](win32::DialogPilot&, HWND) {
        EXPECT_EQ(page.GetGrid()->GetValueRowCol(1, page.GetGrid()->GetDictionaryColumn()), " < No Match > ");
    });
    // The page reports an empty path rather than the one it could not open.
    EXPECT_EQ(page.GetDbFilePath(), "");
    page.UpdateNetNodeVector();
    EXPECT_EQ(items[0].m_bDictionarySet, 0);
    EXPECT_EQ(items[0].m_strDictionary, "Modbus A") << "the text stays";
}

}  // namespace
