// Tags written to text files and read back into dictionaries, through the
// editor started on a sample database: the export writer, the text and
// driver readers, and the writing of groups and rows.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "TagBenchFixture.h"
#include "testsupport/CutWrite.h"
#include "testsupport/DialogPictures.h"
#include "mdb/MDCTagItem.h"
#include "mdb/MDCTagMgr.h"
#include "tagbench/ImportFormatMgr.h"
#include "tagbench/TagExport.h"
#include "tagbench/TagImportRun.h"
#include "tagbench/TagWizards.h"
#include "tagbench/resource.h"

namespace tagbenchtest {
namespace {

// The sample rows and a dictionary of the test plug-in that reads its own
// tag files ("group;name;address" lines).
const std::string kRows = std::string(kSampleRows) + R"sql(
INSERT INTO DictionaryTable VALUES ('Drv', 'Test PLC', 'P32MPLC936.dll', 'Test', 1);
INSERT INTO TagTable VALUES (3, 'Other', 'DB1DW1', 'WORD', 'a,b');
)sql";

// Puts the codes at the front and leaves the rest empty, so UsedColumnCount gives the number of
// codes. The copy does not check for room: there may be no more codes than the list has places.
ColumnList columnsOf(std::initializer_list<int> codes) {
    ColumnList list = EmptyColumnList();
    std::copy(codes.begin(), codes.end(), list.begin());
    return list;
}

// Runs export and import against a database file of its own, through the editor's global
// dictionary manager. The tests read results back through a separate database connection or from
// the bytes of the exported file, not through the code under test.
class TagImportExportTest : public TagBenchFixture {
protected:
    void SetUp() override {
        TagBenchFixture::SetUp();
        database = makeTagDatabase(folder.path() / "t.mdb", kRows);
        ASSERT_TRUE(start({"/nosplash", database}));
        // The separator choice is shared by the whole program, so each test starts with the comma
        // and TearDown sets it again after tests that switch to the semicolon.
        SetCsvSemicolonChoice(false);
    }
    void TearDown() override {
        // The records are plain pointers filled in by the readers, and the test has to free them.
        // This happens before the fixture takes the editor down.
        FreeTagRecords(records);
        SetCsvSemicolonChoice(false);
        TagBenchFixture::TearDown();
    }
    // ExportTags has no parameter for the columns; it takes them from m_exportColumns, which is
    // therefore set first and stays set afterwards. The result is the file's raw bytes, line ends
    // included. EXPECT is used because gtest's ASSERT cannot stand in a function that returns a
    // value.
    std::string exportGroup(const std::string& dictionary, const std::string& group, const std::string& name,
                            std::initializer_list<int> codes, int allGroups = 0) {
        g_pDicMgr->m_exportColumns = columnsOf(codes);
        const std::string path = (folder.path() / name).string();
        EXPECT_EQ(ExportTags(dictionary.c_str(), group.c_str(), allGroups, path.c_str(), 0), 1);
        return fileBytes(path);
    }
    // Lists a group's tags as "name|address|format|comment" in the order they were inserted. The
    // names are bound as parameters, so quotes or umlauts in them need no care.
    std::vector<std::string> tagsOfGroup(const std::string& dictionary, const std::string& group) {
        std::vector<std::string> tags;
        sqlite3* db = nullptr;
        // A connection of its own sees only what the editor has committed, so rows left in an open
        // transaction would be missing here.
        sqlite3_open(database.c_str(), &db);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT t.Tag || '|' || t.Logical_address || '|' || t.Data_Format || '|' || t.Comment "
                           "FROM TagTable t JOIN GroupTable g ON g.GroupId = t.GroupId "
                           "WHERE g.Dictionary = ?1 AND g.\"Group\" = ?2 ORDER BY t.rowid",
                           -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, dictionary.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, group.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(statement) == SQLITE_ROW)
            tags.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return tags;
    }
    // The dictionary must exist: the result is dereferenced without a check.
    CGroupManager& groupsOf(const char* dictionary) { return *g_pDicMgr->FindGroupManager(dictionary); }

    std::string database;
    // Filled by the readers, handed to WriteImportedTags, and freed in TearDown.
    std::vector<MDCTagItem*> records;
};

TEST_F(TagImportExportTest, ExportWritesOneLinePerTagWithTheExtensionsSeparator) {
    // The same two tags go out three times, and only the extension changes what stands between the
    // fields: a comma, a tab, a blank. X.TXT shows that capitals make no difference.
    EXPECT_EQ(exportGroup("D1", "G", "x.csv", {kTagName, kTagAddress}), "Speed,DB10DW4\r\nStart,DB10DW5\r\n");
    EXPECT_EQ(exportGroup("D1", "G", "X.TXT", {kTagName, kTagAddress}), "Speed\tDB10DW4\r\nStart\tDB10DW5\r\n");
    EXPECT_EQ(exportGroup("D1", "G", "x.sdf", {kTagName, kTagAddress}), "Speed DB10DW4\r\nStart DB10DW5\r\n");
    SetCsvSemicolonChoice(true);
    // Start has no comment but keeps its empty field, so the group stays in the third column. The
    // columns follow the order of the codes, not that of the table.
    EXPECT_EQ(exportGroup("D1", "G", "y.CSV", {kTagName, kTagComment, kTagGroup}), "Speed;rpm;G\r\nStart;;G\r\n");
}

TEST_F(TagImportExportTest, AFieldHoldingTheSeparatorIsQuotedSoItReadsBackWhole) {
    const std::string text = exportGroup("D2", "H", "q.csv", {kTagName, kTagComment});
    EXPECT_EQ(text, "Other,\"a,b\"\r\n");
    // Reads the file just written with the same columns. Without the quotes the line would fall
    // into three fields and the comment would come back as "a".
    ASSERT_EQ(ReadTextFile("D2", records, (folder.path() / "q.csv").c_str(), 0, 1, 0, columnsOf({kTagName, kTagComment})),
              1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_STREQ(records[0]->m_strComment.GetString(), "a,b");
}

TEST_F(TagImportExportTest, AllGroupsAreWrittenInGroupListOrder) {
    auto& groups = groupsOf("D1");
    ASSERT_NE(groups.CreateGroup("Later"), nullptr);
    MDCTagMgr tags("D1");
    // The tag manager works on the connection of the group manager, so the tag it creates is in
    // the database the export reads.
    ASSERT_TRUE(tags.InitDictionary(groups.GetDbMgr(), "D1"));
    LONG later = 0;
    // CreateTag takes the group's number, not its name, so the number of the new group has to be
    // looked up first.
    ASSERT_TRUE(groups.GetGroupId("Later", later));
    ASSERT_TRUE(tags.CreateTag(later, "Third", "DB10DW6", "WORD", ""));
    // With allGroups set the group name is left empty. Later comes after G, as it was created
    // after it.
    EXPECT_EQ(exportGroup("D1", "", "all.txt", {kTagGroup, kTagName}, 1), "G\tSpeed\r\nG\tStart\r\nLater\tThird\r\n");
}

TEST_F(TagImportExportTest, AFileThatCannotBeCreatedIsReportedAndNothingIsWritten) {
    g_pDicMgr->m_exportColumns = columnsOf({kTagName});
    // The folder "missing" is never made, so opening the file for writing fails.
    const std::string path = (folder.path() / "missing" / "x.csv").string();
    EXPECT_EQ(ExportTags("D1", "G", 0, path.c_str(), 0), 0);
    // One message, although the return value reports the failure too.
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_NE(texts()[0].find("could not be created"), std::string::npos);
}

TEST_F(TagImportExportTest, AnExportTheDiskCutsShortLeavesTheFileThatWasThereAndSaysSo) {
    const ColumnList columns = columnsOf({kTagName, kTagComment});
    const std::string kept = (folder.path() / "export" / "kept.csv").string();
    std::filesystem::create_directories(folder.path() / "export");
    // The helper calls the function with a path and a round number and learns from its result
    // whether the write went through. The checks on the kept file are the helper's; the function
    // adds the one on the message.
    testsupport::expectACutWriteKeepsTheFile(kept, [&](const std::string& path, int round) {
        boxes.clear();
        MDCTagItem tag;
        tag.m_strTag = "Speed";
        // The letter changes with the round (a, b, c and so on), so the content of one round can
        // be told from that of another. The 3000 characters give a write that can be cut in the
        // middle.
        tag.m_strComment = std::string(3000, static_cast<char>('a' + round)).c_str();
        // The list points at a tag on the stack; it must not be freed by whoever receives it.
        const std::vector<MDCTagItem*> tags{&tag};
        const bool written = WriteTagTextFile(path.c_str(), "D1", &tags, 0, columns) != FALSE;
        // A message appears exactly when the write failed: none after a success, one after a
        // failure.
        EXPECT_EQ(texts().size(), written ? 0u : 1u) << "the failed export was not shown";
        return written;
    });
}

TEST_F(TagImportExportTest, TextImportFromTheStartRowIntoTheDefaultGroupCountsOnlyNewNames) {
    const std::string path =
        folder.write("in.csv", "Name,Address,Format,Comment\r\nA1,DB10 DW1,WORD,first\r\n#note\r\nA2,DB10 DW2\r\nA1,DB10 DW3,,again\r\n")
            .string();
    // Start row 2 passes over the head line. Three records remain, A1, A2 and A1 again, because
    // the "#note" line is a comment. The reader does not look for repeated names; that is left to
    // the writer.
    ASSERT_EQ(ReadTextFile("D2", records, path.c_str(), 0, 2, 0, columnsOf({kTagName, kTagAddress, kTagFormat, kTagComment})),
              1);
    ASSERT_EQ(records.size(), 3u);
    // The file has no group column, so the reader puts in the default group's name.
    EXPECT_STREQ(records[0]->m_strGroup.GetString(), "New group");
    EXPECT_TRUE(records[1]->m_strComment.IsEmpty()) << "a short line leaves the rest empty";

    const ImportWriteResult result = WriteImportedTags(groupsOf("D2"), records, false);
    // Three records but two imported: the second A1 meets the first, which has just been written,
    // and is refused.
    EXPECT_EQ(result.imported, 2);
    EXPECT_FALSE(result.groupFailed);
    const std::vector<std::string> stored = tagsOfGroup("D2", "New group");
    ASSERT_EQ(stored.size(), 2u);
    // Only the name is compared, which leaves the test independent of how address and format are
    // stored.
    EXPECT_EQ(stored[0].substr(0, 3), "A1|");
    EXPECT_EQ(stored[1].substr(0, 3), "A2|");
    const std::vector<std::string> shown = texts();
    // One message for the repeated name, then the one with the total.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "The Tag 'A1' already exists in this group 'New group'");
    EXPECT_EQ(shown[1], "2'  tags have been imported into the Dictionary D2");
}

// A row whose address the driver refuses is not imported under another
// address: it is left out, named in the report, and not counted.
TEST_F(TagImportExportTest, ATextRowWhoseAddressTheDriverRefusesIsLeftOutAndNotCounted) {
    const std::string path = folder.write("in.csv", "Pump1,40001,first pump\r\nA2,DB10 DW2,,second\r\n").string();
    TagConversionReport report;
    // Reading still succeeds with a refused row in the file. The row goes into the report with its
    // name and address as they stood in the file, and not into the records, so the writer never
    // meets it.
    ASSERT_EQ(ReadTextFile("D2", records, path.c_str(), 0, 1, 0,
                           columnsOf({kTagName, kTagAddress, kTagFormat, kTagComment}), &report),
              1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_STREQ(records[0]->m_strTag.GetString(), "A2");
    ASSERT_EQ(report.refused.size(), 1u);
    EXPECT_STREQ(report.refused[0].tag.GetString(), "Pump1");
    EXPECT_STREQ(report.refused[0].address.GetString(), "40001");
    // The count covers what was written, one tag of two lines.
    EXPECT_EQ(WriteImportedTags(groupsOf("D2"), records, false).imported, 1);
    const std::vector<std::string> stored = tagsOfGroup("D2", "New group");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].substr(0, 3), "A2|");
}

TEST_F(TagImportExportTest, TheDriversOwnTagFileNamesItsGroups) {
    const std::string path = folder.write("tags.txt", "Main.Sub;A;D1\r\nMain;B;D2\r\n;C;D3\r\n").string();
    CImportFormatMgr formats;
    // This loads the driver into the format manager's own CPlcMgr, which the import below uses to
    // read the file.
    formats.LoadDriverFormats("P32MPLC936.dll");
    uPLCADR scratch{};
    // The driver is set up for the dictionary's model before it is asked to read. The address it
    // fills in is not needed afterwards.
    formats.GetPlcMgr().InitPLCDriver(&scratch, groupsOf("Drv").GetModelId());
    ASSERT_EQ(ImportCustomTagFile("Drv", records, formats.GetPlcMgr(), path.c_str(), -1), 1);
    ASSERT_EQ(records.size(), 3u);
    // The dot in "Main.Sub" becomes an underscore, so the group is stored as Main_Sub.
    EXPECT_STREQ(records[0]->m_strGroup.GetString(), "Main_Sub");
    EXPECT_STREQ(records[1]->m_strGroup.GetString(), "Main");
    // A line without a group leaves the name empty here; the writer then puts the tag into "New
    // group", as the last of the three counts below shows.
    EXPECT_TRUE(records[2]->m_strGroup.IsEmpty());

    EXPECT_EQ(WriteImportedTags(groupsOf("Drv"), records, true).imported, 3);
    EXPECT_EQ(tagsOfGroup("Drv", "Main_Sub").size(), 1u);
    EXPECT_EQ(tagsOfGroup("Drv", "Main").size(), 1u);
    EXPECT_EQ(tagsOfGroup("Drv", "New group").size(), 1u);

    // A CPlcMgr into which no driver was loaded.
    CPlcMgr none;
    EXPECT_EQ(ImportCustomTagFile("Drv", records, none, path.c_str(), -1), 0) << "no driver, nothing read";
}

// Every text of every table of a database as Python's sqlite3 reads it
// (UTF-8 or an error), one row a line, "|" between the values.
std::string textsReadByPython(const std::string& path) {
    // Python decodes each text as strict UTF-8 and stops with an error on other bytes.
    // PYTHONIOENCODING fixes the output to UTF-8 whatever the locale, and 2>&1 brings the error
    // text into the same output. The path stands in single quotes, so it may not contain one.
    const std::string command =
        "PYTHONIOENCODING=utf-8 python3 -c 'import sqlite3, sys\n"
        "db = sqlite3.connect(sys.argv[1])\n"
        "for (table,) in db.execute(\"SELECT name FROM sqlite_master WHERE type = ?\", (\"table\",)).fetchall():\n"
        "    for row in db.execute(\"SELECT * FROM \\\"%s\\\"\" % table):\n"
        "        print(\"|\".join(str(value) for value in row))\n"
        "' '" + path + "' 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        // Reads until fread gives 0, so output longer than one buffer arrives whole.
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
        // The word "failed" is what the tests look for: it is added when python3 ends with an
        // error, for instance on a text that is not UTF-8.
        if (::pclose(pipe) != 0) output += "\n(python3 failed)";
    }
    return output;
}

// A tag file in cp1252, the program's code page: group, tag, address, format
// and comment with umlauts and degree signs.
constexpr const char* kCp1252Tags = "S\xFC" "d,Pumpe S\xFC" "d 5\xB0" "C,DB10 DW1,WORD(Bin),K\xFC" "hlung 5\xB0" "C\r\n";

// The database holds UTF-8, which any reader takes; the program's files stay
// in its code page: the export gives back the imported bytes.
TEST_F(TagImportExportTest, TextsAreStoredAsUtf8AndExportedInTheProgramsCodePage) {
    const std::string path = folder.write("in.csv", kCp1252Tags).string();
    const ColumnList all = columnsOf({kTagGroup, kTagName, kTagAddress, kTagFormat, kTagComment});
    // The group comes from the file's first column this time, not from the default.
    ASSERT_EQ(ReadTextFile("D2", records, path.c_str(), 1, 1, 0, all), 1);
    ASSERT_EQ(WriteImportedTags(groupsOf("D2"), records, true).imported, 1);

    const std::string read = textsReadByPython(database);
    // In the file ü is the single byte FC; in the database it must be the two bytes C3 BC. The
    // escapes here give the UTF-8 form, so the search fails if the bytes were stored unchanged.
    EXPECT_NE(read.find("Pumpe S\u00FCd 5\u00B0C|DB10 DW1|WORD(Bin)|K\u00FChlung 5\u00B0C"), std::string::npos) << read;
    EXPECT_NE(read.find("|D2|S\u00FCd"), std::string::npos) << read;
    EXPECT_EQ(read.find("failed"), std::string::npos) << read;
    // The group is asked for by its cp1252 name, and the whole file is compared: after import,
    // storage and export the bytes are those that were read.
    EXPECT_EQ(exportGroup("D2", "S\xFC" "d", "out.csv", {kTagGroup, kTagName, kTagAddress, kTagFormat, kTagComment}),
              kCp1252Tags);
}

// A file written when texts were stored in cp1252 still opens: its texts read
// back as they were, its dictionary's groups are found by name, and once the
// program opened it every reader can take it.
TEST_F(TagImportExportTest, ADatabaseHoldingCp1252TextsReadsBackAndIsStoredAsUtf8) {
    // SetUp has already started the editor on the sample database; that frame has to go before it
    // is started on another file.
    closeFrame();
    // The literal is put together from pieces because a raw string does not process \xFC. The
    // pieces also end right after the escape, since a following hex digit such as the c of "che"
    // would be taken as part of it.
    const std::string legacy = makeTagDatabase(folder.path() / "old.mdb", R"sql(
INSERT INTO DictionaryTable VALUES ('K)sql" "\xFC" R"sql(che', 'Siemens 3964R', 'P32MPLC014.dll', 'AG115 CPU 945', 2);
INSERT INTO GroupTable (GroupId, Dictionary, "Group") VALUES (1, 'K)sql" "\xFC" R"sql(che', 'S)sql" "\xFC" R"sql(d');
INSERT INTO TagTable VALUES (1, 'Pumpe S)sql" "\xFC" "d 5\xB0" R"sql(C', 'DB10 DW1', 'WORD(Bin)', 'K)sql" "\xFC" "hlung 5\xB0" R"sql(C');
)sql");
    // Checked before the editor touches the file: were the texts UTF-8 from the start, the rest of
    // the test would prove nothing.
    ASSERT_NE(textsReadByPython(legacy).find("failed"), std::string::npos) << "the file holds cp1252 bytes";
    // Opening the file is the step that turns its texts into UTF-8; the same Python reading that
    // failed above works afterwards.
    ASSERT_TRUE(start({"/nosplash", legacy}));
    // Inside the program names are in cp1252, so the lookup uses the byte FC although the file now
    // holds UTF-8.
    ASSERT_NE(g_pDicMgr->FindGroupManager("K\xFC" "che"), nullptr);
    EXPECT_EQ(exportGroup("K\xFC" "che", "S\xFC" "d", "old.csv", {kTagGroup, kTagName, kTagAddress, kTagFormat, kTagComment}),
              kCp1252Tags);
    const std::string read = textsReadByPython(legacy);
    EXPECT_NE(read.find("Pumpe S\u00FCd 5\u00B0C|DB10 DW1|WORD(Bin)|K\u00FChlung 5\u00B0C"), std::string::npos) << read;
    EXPECT_EQ(read.find("failed"), std::string::npos) << read;
}

// A picture of the wizard as it shows its current page.
void picture(const win32::DialogPilot& wizard, const char* name) {
    // The picture is there to be looked at; its result is not checked.
    win32::renderWindowToPng(wizard.dialog(), (testsupport::dialogPictureFolder() / name).string());
}

// The database columns picked as a user does: select, then Add.
void addColumn(HWND page, int index) {
    ::SendDlgItemMessage(page, IDC_WIZ_DB_COLUMNS, LB_SETSEL, FALSE, -1);
    ::SendDlgItemMessage(page, IDC_WIZ_DB_COLUMNS, LB_SETSEL, TRUE, index);
    // The list box allows several selections, and Add works on what is selected. The first message
    // clears them all, so that exactly one column is added.
    win32::DialogPilot(page).press(IDC_EXP_ADD);
}

TEST_F(TagImportExportTest, TheExportWizardCollectsColumnsGroupAndFileAndWritesThem) {
    const std::string target = (folder.path() / "out.csv").string();
    // With no column preset, the first Next has to be refused.
    g_pDicMgr->m_exportColumns = EmptyColumnList();
    // The script is stored now and runs while RunTagExport below holds the wizard open, so target
    // has to live until then.
    win32::scriptNextDialog([&](win32::DialogPilot& wizard) {
        EXPECT_EQ(wizard.caption(), "Tag Export");
        CPropertySheet* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(wizard.dialog()));
        ASSERT_NE(sheet, nullptr);
        wizard.press(ID_WIZNEXT);
        // Still on page 0, and the refusal has shown the message that is compared at the end.
        EXPECT_EQ(sheet->GetActiveIndex(), 0) << "no column chosen";
        HWND page = sheet->GetActivePage()->m_hWnd;
        // The column codes serve as positions in the list of database columns. Tag name is added
        // twice on purpose: the list must hold it once.
        addColumn(page, kTagName);
        addColumn(page, kTagName);
        addColumn(page, kTagComment);
        EXPECT_EQ(win32::DialogPilot(page).items(IDC_EXP_COLUMNS), (std::vector<std::string>{"Tag name", "Comments"}));
        picture(wizard, "tagbench-export-columns.png");
        wizard.press(ID_WIZNEXT);
        ASSERT_EQ(sheet->GetActiveIndex(), 1);
        win32::DialogPilot dictionaries(sheet->GetActivePage()->m_hWnd);
        EXPECT_EQ(dictionaries.text(IDC_EXP_DICTIONARY), "D2") << "the preset dictionary";
        // D2 has the single group H, which leaves nothing to choose.
        EXPECT_FALSE(dictionaries.isVisible(IDC_EXP_ALL_GROUPS)) << "one group: no choice";
        picture(wizard, "tagbench-export-dictionary.png");
        wizard.press(ID_WIZNEXT);
        ASSERT_EQ(sheet->GetActiveIndex(), 2);
        win32::DialogPilot file(sheet->GetActivePage()->m_hWnd);
        const std::string proposed = file.text(IDC_EXP_FILE);
        // The last nine characters of the proposal are "/D2-H.CSV", made of the dictionary and the
        // group; the folder before them depends on the machine.
        EXPECT_EQ(proposed.substr(proposed.size() - 9), "/D2-H.CSV");
        // Replaces the proposal, so that the export lands in the test's own folder.
        file.setText(IDC_EXP_FILE, target);
        picture(wizard, "tagbench-export-file.png");
        wizard.press(ID_WIZNEXT);
        ASSERT_EQ(sheet->GetActiveIndex(), 3);
        win32::DialogPilot summary(sheet->GetActivePage()->m_hWnd);
        EXPECT_EQ(summary.text(IDC_EXP_SUMMARY),
                  "You have selected to export the dictionary 'D2' and 'H' group(s) to the file '" + target + "'");
        EXPECT_FALSE(summary.isVisible(IDC_EXP_WARNING));
        picture(wizard, "tagbench-export-summary.png");
        wizard.press(ID_WIZFINISH);
    });
    // Returns once the wizard is closed and the file is written.
    RunTagExport("D2");
    EXPECT_EQ(fileBytes(target), "Other,\"a,b\"\r\n");
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "No columns have been selected for export. To continue further atleast one column should be exported"}));
    // Place 1 is the second column chosen. The wizard's choice is kept in the dictionary manager.
    EXPECT_EQ(g_pDicMgr->m_exportColumns[1], kTagComment) << "the column list stays for the next export";
}

// Export Tags starts on the dictionary the tree is on, also when its current
// item is one of that dictionary's groups.
TEST_F(TagImportExportTest, TheExportStartsOnTheTreesCurrentDictionary) {
    const HTREEITEM dictionary = tree()->FindDictionaryItem("D2");
    ASSERT_NE(dictionary, nullptr);
    // The second item is the dictionary's first child, a group. Its dictionary has to be found
    // through its parent.
    for (const HTREEITEM item : {dictionary, tree()->GetChildItem(dictionary)}) {
        ASSERT_NE(item, nullptr);
        tree()->SelectItem(item);
        std::string preset;
        win32::scriptNextDialog([&](win32::DialogPilot& wizard) {
            CPropertySheet* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(wizard.dialog()));
            ASSERT_NE(sheet, nullptr);
            // Goes straight to the dictionary page, past the check for chosen columns that Next
            // makes on page 0.
            sheet->SetActivePage(1);
            preset = win32::DialogPilot(sheet->GetActivePage()->m_hWnd).text(IDC_EXP_DICTIONARY);
            wizard.press(IDCANCEL);
        });
        // The command runs to its end inside SendMessage, cancelled wizard included, so preset is
        // filled when the next line reads it.
        app->m_pMainWnd->SendMessage(WM_COMMAND, ID_EXPORT_TAGS);
        EXPECT_EQ(preset, "D2");
    }
}

TEST_F(TagImportExportTest, TheImportWizardMakesANewDictionaryFromACsvFile) {
    const std::string source = folder.write("in.csv", "Name,Address\r\nT1,DB10 DW1\r\nT2,DB10 DW2\r\n").string();
    // The file exists, so its refusal below can only be due to its extension.
    folder.write("tags.dat", "x");
    // The new dictionary has no driver yet; the wizard takes the one used last, with its model.
    // The last check of the test finds this driver in the database.
    g_pDicMgr->m_strLastDriverFile = "P32MPLC014.dll";
    g_pDicMgr->m_nLastModel = 2;
    g_pDicMgr->m_importColumns = columnsOf({kTagName, kTagAddress});
    win32::scriptNextDialog([&](win32::DialogPilot& wizard) {
        EXPECT_EQ(wizard.caption(), "Tag Import");
        CPropertySheet* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(wizard.dialog()));
        ASSERT_NE(sheet, nullptr);
        win32::DialogPilot dictionary(sheet->GetActivePage()->m_hWnd);
        // D1 is in the sample database, so Next must stay on the page and say why.
        dictionary.setText(IDC_IMP_DICTIONARY, "D1");
        wizard.press(ID_WIZNEXT);
        EXPECT_EQ(sheet->GetActiveIndex(), 0) << "an existing dictionary";
        dictionary.setText(IDC_IMP_DICTIONARY, "Imp");
        picture(wizard, "tagbench-import-dictionary.png");
        wizard.press(ID_WIZNEXT);
        ASSERT_EQ(sheet->GetActiveIndex(), 1);
        win32::DialogPilot file(sheet->GetActivePage()->m_hWnd);
        // The choice of the generic import is not visible in every case; it is pressed only where
        // it is shown.
        if (file.isVisible(IDC_IMP_GENERIC)) file.press(IDC_IMP_GENERIC);
        file.setText(IDC_IMP_GENERIC_FILE, (folder.path() / "tags.dat").string());
        wizard.press(ID_WIZNEXT);
        // Here the extension is right but the file does not exist. Both refusals leave the wizard
        // on page 1.
        file.setText(IDC_IMP_GENERIC_FILE, (folder.path() / "gone.csv").string());
        wizard.press(ID_WIZNEXT);
        EXPECT_EQ(sheet->GetActiveIndex(), 1);
        file.setText(IDC_IMP_GENERIC_FILE, source);
        picture(wizard, "tagbench-import-file.png");
        wizard.press(ID_WIZNEXT);
        ASSERT_EQ(sheet->GetActiveIndex(), 2);
        win32::DialogPilot columns(sheet->GetActivePage()->m_hWnd);
        // The columns page starts from m_importColumns, set before the wizard was opened.
        EXPECT_EQ(columns.items(IDC_IMP_COLUMNS), (std::vector<std::string>{"Tag name", "Logical address"}));
        // Row 1 of the file holds the headings "Name,Address". From row 2 on there are two tags,
        // the number the last message gives.
        columns.setText(IDC_IMP_START_ROW, "2");
        picture(wizard, "tagbench-import-columns.png");
        wizard.press(ID_WIZNEXT);
        ASSERT_EQ(sheet->GetActiveIndex(), 3);
        EXPECT_NE(win32::DialogPilot(sheet->GetActivePage()->m_hWnd).text(IDC_IMP_SUMMARY).find("'New group'"),
                  std::string::npos);
        picture(wizard, "tagbench-import-summary.png");
        wizard.press(ID_WIZFINISH);
    });
    RunTagImport();
    const std::vector<std::string> shown = texts();
    // Three refusals by the wizard and the closing count, in the order they were caused.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], "The Dictionary already exist in the database. Select another name");
    EXPECT_EQ(shown[1], "Invalid file format type / file extension. Select a valid format");
    EXPECT_EQ(shown[2], "The file is not available. Select an existing file");
    EXPECT_EQ(shown[3], "2'  tags have been imported into the Dictionary Imp");
    const std::vector<std::string> stored = tagsOfGroup("Imp", "New group");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].substr(0, 3), "T1|");
    // The dictionary must be known to the running program as well as stored in the database.
    EXPECT_NE(g_pDicMgr->FindGroupManager("Imp"), nullptr);
    EXPECT_EQ(queryText(database, "SELECT DllName FROM DictionaryTable WHERE Dictionary = 'Imp'"), "P32MPLC014.dll");
}

// Each page of both wizards names its step and what it asks in the header
// band above it (the import's file page: its edit and "..." under "Select a
// file to import").
TEST_F(TagImportExportTest, TheWizardPagesNameTheirStepInTheHeader) {
    using Steps = std::vector<std::pair<std::string, std::string>>;
    // The texts are compared exactly, and the export's carry a blank at their end. The summary
    // page, the fourth in both wizards, is not listed and so not visited.
    const struct {
        bool import;
        Steps steps;
    } wizards[] = {
        {true, {{"Step 1", "Select target dictionary"}, {"Step 2", "Select a file to import"},
                          {"Step 3", "Column configuration"}}},
        {false, {{"Step 1 ", "Column Configuration"}, {"Step 2 ", "Select dictionary and group "},
                          {"Step 3 ", "Select target file name"}}},
    };
    for (const auto& w : wizards) {
        Steps shown;
        win32::scriptNextDialog([&](win32::DialogPilot& wizard) {
            CPropertySheet* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(wizard.dialog()));
            ASSERT_NE(sheet, nullptr);
            // SetActivePage walks through the pages without Next, so nothing has to be filled in
            // on the way.
            for (int i = 0; i < static_cast<int>(w.steps.size()); ++i) {
                ASSERT_TRUE(sheet->SetActivePage(i));
                shown.emplace_back(wizard.text(AFX_IDC_WIZARD_HEADER_TITLE), wizard.text(AFX_IDC_WIZARD_HEADER_SUBTITLE));
                EXPECT_TRUE(wizard.isVisible(AFX_IDC_WIZARD_HEADER_SUBTITLE));
                RECT header{}, page{};
                ::GetWindowRect(::GetDlgItem(wizard.dialog(), AFX_IDC_WIZARD_HEADER_SUBTITLE), &header);
                ::GetWindowRect(sheet->GetActivePage()->m_hWnd, &page);
                // Both rectangles are in screen coordinates, which makes them comparable although
                // the windows have different parents.
                EXPECT_GE(page.top, header.bottom) << "the page lies under the header";
            }
            sheet->SetActivePage(1);
            picture(wizard, w.import ? "tagbench-import-file-header.png" : "tagbench-export-dictionary-header.png");
            // Cancel ends the wizard without writing, so the export run finds the same state.
            wizard.press(IDCANCEL);
        });
        if (w.import) RunTagImport();
        else RunTagExport("D2");
        EXPECT_EQ(shown, w.steps);
    }
}

TEST_F(TagImportExportTest, AnOverwriteThatIsCancelledLeavesTheDictionaryUnderItsName) {
    tree()->SelectItem(tree()->FindDictionaryItem("D2"));
    // Answers the question whether to overwrite the selected dictionary, which comes before the
    // wizard; it has to be queued beforehand.
    boxes.queueAnswer(IDYES);
    win32::scriptNextDialog([&](win32::DialogPilot& wizard) {
        // While the wizard is open the old dictionary is only set aside under the name !@D2#!.
        // Nothing of it is deleted yet, and that is what lets Cancel bring it back.
        EXPECT_EQ(queryText(database, "SELECT COUNT(*) FROM DictionaryTable WHERE Dictionary = '!@D2#!'"), "1");
        wizard.press(IDCANCEL);
    });
    RunTagImport();
    EXPECT_EQ(queryText(database, "SELECT COUNT(*) FROM DictionaryTable WHERE Dictionary = 'D2'"), "1");
    // Its one tag is still there and still joined to a group of D2.
    EXPECT_EQ(queryText(database, "SELECT COUNT(*) FROM TagTable t JOIN GroupTable g ON g.GroupId = t.GroupId "
                                  "WHERE g.Dictionary = 'D2'"),
              "1");
    // The rename has to be undone in three places: the database, the dictionary manager and the
    // tree.
    ASSERT_NE(g_pDicMgr->FindGroupManager("D2"), nullptr);
    EXPECT_NE(tree()->FindDictionaryItem("D2"), nullptr);
}

TEST_F(TagImportExportTest, AnOverwriteReplacesTheDictionaryOnlyAfterItsTagsAreWritten) {
    const std::string source = folder.write("new.csv", "N1,DB10 DW1\r\n").string();
    g_pDicMgr->m_importColumns = columnsOf({kTagName, kTagAddress});
    tree()->SelectItem(tree()->FindDictionaryItem("D2"));
    boxes.queueAnswer(IDYES);
    win32::scriptNextDialog([&](win32::DialogPilot& wizard) {
        CPropertySheet* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(wizard.dialog()));
        // The page shows the name of the dictionary to be replaced, not the one it is set aside
        // under.
        EXPECT_EQ(win32::DialogPilot(sheet->GetActivePage()->m_hWnd).text(IDC_IMP_DICTIONARY), "D2");
        wizard.press(ID_WIZNEXT);
        win32::DialogPilot file(sheet->GetActivePage()->m_hWnd);
        if (file.isVisible(IDC_IMP_GENERIC)) file.press(IDC_IMP_GENERIC);
        file.setText(IDC_IMP_GENERIC_FILE, source);
        wizard.press(ID_WIZNEXT);
        // The second Next in a row accepts the columns page as it stands, with the preset name and
        // address; it leads to the summary, where Finish is pressed.
        wizard.press(ID_WIZNEXT);
        wizard.press(ID_WIZFINISH);
    });
    RunTagImport();
    // The new dictionary has the old name but is not merged with the old one: group H is gone and
    // only N1 in "New group" is there.
    EXPECT_EQ(tagsOfGroup("D2", "H").size(), 0u) << "the old groups are gone";
    EXPECT_EQ(tagsOfGroup("D2", "New group").size(), 1u);
    // After a finished import no dictionary set aside under a "!@" name may remain.
    EXPECT_EQ(queryText(database, "SELECT COUNT(*) FROM DictionaryTable WHERE Dictionary LIKE '!@%'"), "0");
}

TEST(TagWizardTypes, ANameWithoutExtensionTakesTheChosenTypes) {
    // Starts from a known choice, since the calls below change it as a side effect.
    SetCsvSemicolonChoice(false);
    // The type number does two things for a bare name: it adds the extension and, for this one,
    // turns the semicolon on.
    EXPECT_STREQ(ApplyFileTypeChoice("tags", 4, true).GetString(), "tags.csv");
    EXPECT_TRUE(CsvSemicolonChoice());
    // The name already has an extension, so the type number is ignored, for the name and for the
    // separator.
    EXPECT_STREQ(ApplyFileTypeChoice("tags.csv", 3, true).GetString(), "tags.csv");
    EXPECT_TRUE(CsvSemicolonChoice()) << "a name with an extension keeps the choice";
    EXPECT_STREQ(ApplyFileTypeChoice("tags", 2, false).GetString(), "tags.csv") << "the list without the workbook";
    EXPECT_FALSE(CsvSemicolonChoice());
    // The same number 4 gave .csv above: what a number means depends on whether the list has the
    // workbook.
    EXPECT_STREQ(ApplyFileTypeChoice("tags", 4, false).GetString(), "tags.txt");
    // For this type no extension is added.
    EXPECT_STREQ(ApplyFileTypeChoice("tags", 6, true).GetString(), "tags");
}

}  // namespace
}  // namespace tagbenchtest
