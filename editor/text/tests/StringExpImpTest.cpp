// The project string export and import over a document double with real
// pages, objects and alarms: the file's layout, the round trip of every
// text, and the failures the import lists.
#include <gtest/gtest.h>

#include "testsupport/TempFolder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "PageCmdTestHost.h"
#include "model/project/MLImp.h"
#include "model/panel/PanelDisplayData.h"
#include "model/text/StaticText.h"
#include "model/alarms/AlarmBlock.h"
#include "model/fields/MsgTextField.h"
#include "model/macros/DisplayTextPrimitive.h"
#include "model/macros/MacroKeyData.h"
#include "model/touch/SwitchTouchCellData.h"
#include "model/touch/PushTouchCellData.h"
#include "projecttext/CsvFile.h"
#include "projecttext/ReplaceStringCmds.h"
#include "projecttext/StringExpImp.h"

namespace {

// The engine with the user's part recorded: all languages are chosen.
class RecordingExpImp : public CStringExpImp {
public:
    using CStringExpImp::CStringExpImp;
    // What the user would have been shown, in order; the tests compare the whole list, so an extra
    // message fails them too.
    std::vector<std::string> messages;
    int errorLists = 0;
    // The answer ChooseImportColumns gives. -1 for both takes every language from its own column;
    // column 3 with language 0 puts that one file column into the first language.
    int column = -1, language = -1;

protected:
    // Returning TRUE stands for the user confirming the choice, so the import always goes on.
    BOOL ChooseImportColumns(const CStringArray&, int& c, int& l) override {
        c = column;
        l = language;
        return TRUE;
    }
    void ShowMessage(const CString& text, UINT) override { messages.push_back(text.str()); }
    void ShowImportErrors(const std::vector<CImportError>&) override { ++errorLists; }
};

class StringExpImpTest : public ::testing::Test {
protected:
    // The project has ten pages, named P1 to P10. The alarm set is reached through a global that
    // points into host, so the destructor has to clear it before host goes.
    StringExpImpTest() : host(10) {
        model::SetDocumentAlarmSet(&host.alarms);
        // A folder of its own: tests run side by side in separate processes.
        path = (folder.path() / "strings.csv").string();
    }
    ~StringExpImpTest() override { model::SetDocumentAlarmSet(nullptr); }

    CPageData& Page(int number) { return *host.pages.FindPage(number); }

    // Makes an object, gives it its number and adds it to the page. The number is set first
    // because records name objects by it, in hex like the page: number 0x1a on page 10 becomes
    // ST-a-1a.
    template <class T>
    T* Add(int page, DWORD number, model::Rect rect = {0, 0, 80, 16}) {
        auto* object = new T;
        object->SetNumber(number);
        object->SetRectExact(rect);
        EXPECT_TRUE(Page(page).AddObject(&host.env.document, object, false, true));
        return object;
    }

    // Appends a block whose alarms count from 1. The newest block's number is GetBlockCount()
    // right after the call, which the tests use to address it.
    CAlarmBlock& AddAlarms(int count) {
        auto* block = new CAlarmBlock;
        block->AddRecords(count);
        block->SetBlockSize(count);
        host.alarms.AddBlock(block);
        return *block;
    }

    // Exports with no language list, which gives the single column "Default", and returns the raw
    // bytes. Reading in binary keeps line ends and UTF-16 bytes as they were written.
    std::string Exported(BOOL unicode) {
        RecordingExpImp engine(&host, nullptr, FALSE);
        EXPECT_TRUE(engine.ExportToFile(path.c_str(), unicode, 0));
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Binary mode again, so the "\r\n" in the test's strings reaches the file unchanged on any
    // platform.
    void Write(const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }

    pagecmdtest::FakePageHost host;
    testsupport::TempFolder folder;
    std::string path;
};

// Replaces the whole first message list. The field must have been through Init, or at(0) finds no
// list and throws.
void SetMessages(CMsgTextField& field, const std::vector<std::string>& texts) {
    CMsgString& list = *field.GetMessageLists().at(0);
    list.DeleteAll();
    for (const std::string& text : texts) list.Append(model::NewMessage(text.c_str()));
}

std::vector<std::string> Messages(const CMsgTextField& field) {
    std::vector<std::string> texts;
    for (const CLightMLStringBasic* message : field.GetMessageLists().at(0)->GetStringVector())
        texts.push_back(message->GetLanguage(0).str());
    return texts;
}

// Splits at "\r\n" only, so a lone line feed stays inside its line. "a\r\nb" gives two lines and
// "a\r\n" gives one: an unfinished last line is kept, an empty one is not added.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

TEST_F(StringExpImpTest, OneLanguageExportLayoutAndRecords) {
    Add<CStaticText>(10, 0x1a)->SetText(0, "a;b");
    Add<CStaticText>(10, 0x1b)->SetText(0, "   ");  // blank: no record
    Add<CStaticText>(10, 0x1c)->SetText(0, "say \"hi\"");
    CAlarmBlock& block = AddAlarms(2);
    block.GetRecord(2)->PutLanguageText(0, "Overheat");  // alarm 1 is empty everywhere: no record

    const std::vector<std::string> lines = Lines(Exported(FALSE));
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "#" + std::string(67, '-'));
    EXPECT_EQ(lines[1], "# Version ID: 2.1");
    EXPECT_EQ(lines[2], "# Filename: " + std::filesystem::path(path).filename().string());
    EXPECT_EQ(lines[3], "# Created:  Thursday,  01.01.1970 - 00:00");
    EXPECT_EQ(lines[5], lines[0]);
    EXPECT_EQ(lines[6], "Details;Size;Default");
    EXPECT_EQ(lines[7], "PG-1;41 Chars;P1");
    const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("PG-10;41 Chars;P10"));
    // The size hint lies between identifier and text; the CSV file quotes a
    // field holding the separator or a quote.
    const auto text = [&](const std::string& id) {
        // The search starts behind the identifier's separator, so the semicolon it finds ends the
        // size field. Everything after it is returned, further semicolons and quotes included.
        for (const std::string& line : lines)
            if (line.rfind(id + ";", 0) == 0) return line.substr(line.find(';', id.size() + 1) + 1);
        return std::string("(none)");
    };
    EXPECT_EQ(text("ST-a-1a"), "\"a;b\"");
    EXPECT_EQ(text("ST-a-1c"), "\"say \"\"hi\"\"\"");
    // For an alarm the size is the display's number of columns, not the length of the text.
    EXPECT_TRUE(has("AL-1-2;" + std::to_string(model::CurrentDisplayRecord().columns) + " Chars;Overheat"));
    for (const std::string& line : lines) {
        // rfind with position 0 matches only at the start of the line, so the identifier appearing
        // inside a text would not count.
        EXPECT_NE(line.rfind("ST-a-1b", 0), 0u) << "a blank text has no record";
        EXPECT_NE(line.rfind("AL-1-1", 0), 0u) << "an alarm empty everywhere has no record";
    }
    RecordingExpImp engine(&host, nullptr, FALSE);
    // 10 pages, 3 static texts and 1 for the alarms. The blank text ST-a-1b is counted although it
    // gets no record, so the count can exceed the number of records written.
    EXPECT_EQ(engine.CountExportRecords(), 10 + 3 + 1);
}

TEST_F(StringExpImpTest, UnicodeExportStartsWithTheMark) {
    const std::string bytes = Exported(TRUE);
    ASSERT_GE(bytes.size(), 4u);
    // FF FE is the byte order mark of little-endian UTF-16; the '#' after it therefore comes as
    // its code followed by a zero byte.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
    EXPECT_EQ(bytes[2], '#');
    EXPECT_EQ(bytes[3], '\0');
}

// Export, change every text, import: each text is back byte for byte, in
// both encodings, and the import says it completed.
TEST_F(StringExpImpTest, ExportThenImportRestoresEveryText) {
    // Both passes work on the same project, and the objects of the first are still there in the
    // second. Object numbers must not repeat on a page, hence the second set of numbers below.
    for (const BOOL unicode : {FALSE, TRUE}) {
        SCOPED_TRACE(unicode ? "UTF-16" : "ANSI");
        // One text for each thing the file has to protect: the separator, quotes, a line break,
        // nothing at all, and a separator at the very end.
        const std::string texts[] = {"a;b", "say \"hi\"", "two\r\nlines", "plain", "trail;"};
        std::vector<CStaticText*> labels;
        for (DWORD i = 0; i < std::size(texts); ++i) {
            labels.push_back(Add<CStaticText>(3, 0x40 + i + (unicode ? 0x10 : 0)));
            labels.back()->SetText(0, texts[i]);
        }
        auto* trueType = Add<CTTFText>(3, unicode ? 0x70 : 0x60);
        trueType->UseTrueTypeFont(false);
        trueType->SetText(0, "line 1\r\nline \"2\";");
        CAlarmBlock& block = AddAlarms(1);
        const int blockNumber = host.alarms.GetBlockCount();
        block.GetRecord(1)->PutLanguageText(0, "Tank; \"high\"");
        host.pages.SetPageName(4, "Pump;\"A\"", 0);
        auto* field = Add<CMsgTextField>(5, unicode ? 0x81 : 0x80);
        field->Init();
        // Eight characters leave room for both messages, which have 3 and 5, so they can come back
        // uncut.
        field->GetFieldRecord()->width = 8;
        SetMessages(*field, {"m;1", "m \"2\""});
        auto* button = Add<CPushTouchCellData>(5, unicode ? 0x91 : 0x90);
        button->SetText(0, "Go;\"now\"");
        auto* selector = Add<CSwitchTouchCellData>(5, unicode ? 0xa1 : 0xa0);
        selector->SetStateText(0, "off;0");
        selector->SetStateText(1, "on \"1\"");

        // The export has to come before the changes. Overwriting everything afterwards makes a
        // text that the import skips show up as "changed".
        const std::string exported = Exported(unicode);
        for (CStaticText* label : labels) label->SetText(0, "changed");
        trueType->SetText(0, "changed");
        block.GetRecord(1)->PutLanguageText(0, "changed");
        host.pages.SetPageName(4, "changed", 0);
        SetMessages(*field, {"changed", "changed"});
        button->SetText(0, "changed");
        selector->SetStateText(0, "changed");
        selector->SetStateText(1, "changed");

        RecordingExpImp engine(&host, nullptr, FALSE);
        // The result is 1 only when no record failed; the failing imports further down return 0.
        EXPECT_EQ(engine.ImportFromFile(path.c_str()), 1);
        EXPECT_TRUE(engine.GetImportErrors().empty());
        for (std::size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i]->GetText(0), texts[i]);
        EXPECT_EQ(trueType->GetText(0), "line 1\r\nline \"2\";");
        EXPECT_EQ(block.GetRecord(1)->GetLanguageText(0), CString("Tank; \"high\""));
        EXPECT_EQ(host.PageName(4), "Pump;\"A\"");
        EXPECT_EQ(Messages(*field), (std::vector<std::string>{"m;1", "m \"2\""}));
        EXPECT_EQ(button->GetText(0), "Go;\"now\"");
        EXPECT_EQ(selector->GetTextForExport(0, 0), "off;0");
        EXPECT_EQ(selector->GetTextForExport(0, 1), "on \"1\"");
        EXPECT_EQ(engine.messages, std::vector<std::string>{"String import completed"});
        (void)blockNumber;
    }
}

// The failures of the import, each in a file of its own.
TEST_F(StringExpImpTest, ImportFailuresAreListedOrStopTheImport) {
    auto* label = Add<CStaticText>(2, 5);
    label->SetText(0, "old");
    const std::string head = "#\r\n# Version ID: 2.1\r\n#\r\nDetails;Size;Default\r\n";
    struct Case {
        const char* name;
        std::string file;
        int result;
        std::vector<std::string> errorDetails;
        std::vector<std::string> messages;
        std::string labelAfter;
    };
    const Case cases[] = {
        {"duplicate", head + "ST-2-5;x;one\r\nST-2-5;x;two\r\n", 0, {"Duplicate Object ID"}, {}, "one"},
        {"unknown object", head + "ST-2-6;x;one\r\nST-2-ffffffffff;x;two\r\nZZ-1;x;y\r\n", 0,
         {"Object not found in project", "Object not found in project", "Object not found in project"}, {}, "old"},
        {"no version", "Details;Size;Default\r\nST-2-5;x;new\r\n", 0, {},
         {"You are trying to Import from older version of CSV file. Please Export the Strings with the current "
          "version before Importing."},
         "old"},
        {"fatal line", head + "ST-2-5;x;new\r\nST-2-5;x\"y;z\r\nPG-1;x;never\r\n", 0, {},
         {"File " + path + ": Fatal error in line 6"}, "new"},
        {"old indexed messages", "# Version ID: 2.0\r\nDetails;Size;Default\r\nIMF-2-9-1-1;x;a\r\nIMF-2-9-1-2;x;b\r\n",
         0, {"Object not found in project", "Object not found in project"},
         {"Importing  from older version of CSV file. Strings for Index Message are not imported ."}, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one project, so label and page name go back to their starting texts
        // before each.
        label->SetText(0, "old");
        host.pages.SetPageName(1, "P1", 0);
        Write(c.file);
        // A new engine per case starts with empty lists of errors and messages.
        RecordingExpImp engine(&host, nullptr, FALSE);
        EXPECT_EQ(engine.ImportFromFile(path.c_str()), c.result);
        std::vector<std::string> details;
        for (const CImportError& error : engine.GetImportErrors()) details.push_back(error.detail.str());
        EXPECT_EQ(details, c.errorDetails);
        EXPECT_EQ(engine.messages, c.messages);
        EXPECT_EQ(label->GetText(0), c.labelAfter);
        // Also holds for the fatal case, whose PG-1 record stands behind the broken line.
        EXPECT_EQ(host.PageName(1), "P1");
    }
}

TEST_F(StringExpImpTest, OldFilesReadPageNumbersInHexAndUnicodeOnesAreRefused) {
    // Before version 2 page numbers were hexadecimal: PG-a is page 10, and
    // PG-10 page 16, which this project does not have.
    Write("# Version ID: 1.5\r\nDetails;Size;Default\r\nPG-a;x;Ten\r\nPG-10;x;Sixteen\r\n");
    RecordingExpImp engine(&host, nullptr, FALSE);
    EXPECT_EQ(engine.ImportFromFile(path.c_str()), 0);
    EXPECT_EQ(host.PageName(10), "Ten");
    ASSERT_EQ(engine.GetImportErrors().size(), 1u);
    EXPECT_EQ(engine.GetImportErrors()[0].line, 4);
    // The escape \xFEFF ends at '#', which is no hex digit. It is the byte order mark that shows
    // the file to be UTF-16.
    std::u16string wide = u"\xFEFF# Version ID: 1.5\r\nDetails;Size;Default\r\nPG-1;x;New\r\n";
    std::string bytes;
    for (char16_t unit : wide) {
        // Low byte first, so the mark becomes FF FE as in the program's own exports.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    Write(bytes);
    RecordingExpImp refused(&host, nullptr, FALSE);
    EXPECT_EQ(refused.ImportFromFile(path.c_str()), 0);
    EXPECT_EQ(refused.messages,
              std::vector<std::string>{"Invalid csv file. UniCode support is available from version 2.0 of csv file. "});
    EXPECT_EQ(host.PageName(1), "P1");
}

// Two languages: the header names them, all languages come back at once,
// and one column can go into one language.
TEST_F(StringExpImpTest, TwoLanguagesRoundTripAndOneColumnIntoOneLanguage) {
    // The languages are added before LoadFromImage, which reads them from the project; loaded
    // earlier, the list would not have them.
    host.image.AddLanguages(2);
    CMLImp languages;
    languages.LoadFromImage(&host.image.Project());
    ASSERT_TRUE(languages.RenameLanguage(0, "English"));
    ASSERT_TRUE(languages.RenameLanguage(1, "Deutsch"));
    auto* label = Add<CStaticText>(2, 0x31);
    label->SetText(0, "Start;");
    label->SetText(1, "Anfang \"A\"");

    // Given a language list, the export writes one column for each language under its name, in
    // place of "Default".
    RecordingExpImp exporter(&host, &languages, FALSE);
    ASSERT_TRUE(exporter.ExportToFile(path.c_str(), FALSE, 0));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::string> lines = Lines({std::istreambuf_iterator<char>(in), {}});
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[6], "Details;Size;English;Deutsch");

    // Both languages are overwritten so that each must come from the file to pass.
    label->SetText(0, "x");
    label->SetText(1, "y");
    RecordingExpImp all(&host, &languages, FALSE);
    EXPECT_EQ(all.ImportFromFile(path.c_str()), 1);
    EXPECT_EQ(label->GetText(0), "Start;");
    EXPECT_EQ(label->GetText(1), "Anfang \"A\"");

    label->SetText(0, "x");
    label->SetText(1, "y");
    RecordingExpImp one(&host, &languages, FALSE);
    // Columns count from 0 with Details and Size included: 2 is English, 3 is Deutsch. The file is
    // still the one exported above.
    one.column = 3;  // the German column into the first language
    one.language = 0;
    EXPECT_EQ(one.ImportFromFile(path.c_str()), 1);
    EXPECT_EQ(label->GetText(0), "Anfang \"A\"");
    // The second language keeps "y": importing one column leaves the other languages alone.
    EXPECT_EQ(label->GetText(1), "y");
}

// The display-text commands of the key macros, named by table, key, event
// slot and position, as their packed tables will hold them.
class MacroTextTest : public StringExpImpTest {
protected:
    // A record is named MC-table-key-slot-position. Table, key and position count from 0, and the
    // key is its place in the table, not its code 33 or 34. The pressed text is MC-0-0-1-1, the
    // released one MC-1-0-5-0.
    MacroTextTest() {
        // Table 0: a key whose pressed macro shows a text after a page command;
        // table 1: a key whose released macro shows one.
        first.GetPrimitiveList(KEY_EVENT_PRESSED)->Append(new CPrimitiveData);
        // The plain command stands at position 0, so this text gets position 1; the import must
        // count every command, not just the display texts.
        first.GetPrimitiveList(KEY_EVENT_PRESSED)->Append(pressed = new CPrimitiveDisplayText);
        second.GetPrimitiveList(KEY_EVENT_RELEASED)->Append(released = new CPrimitiveDisplayText);
        host.keyTables = {{&first}, {&second}};
    }
    CLightMLStringBasic Texts(std::vector<std::string> texts) {
        CLightMLStringBasic text(static_cast<int>(texts.size()));
        for (std::size_t i = 0; i < texts.size(); ++i) text.PutLanguage(static_cast<int>(i), texts[i].c_str());
        return text;
    }
    // Returns only the macro records. They stay whole although Lines splits at line breaks,
    // because a break inside a text is written as backslash characters.
    std::vector<std::string> Records(BOOL unicode, CMLImp* languages) {
        RecordingExpImp engine(&host, languages, FALSE);
        EXPECT_TRUE(engine.ExportToFile(path.c_str(), unicode, 0));
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> records;
        for (const std::string& line : Lines({std::istreambuf_iterator<char>(in), {}}))
            if (line.rfind("MC-", 0) == 0) records.push_back(line);
        return records;
    }
    CMacroKeyData first{33};
    CMacroKeyData second{34};
    CPrimitiveDisplayText* pressed = nullptr;
    CPrimitiveDisplayText* released = nullptr;
};

TEST_F(MacroTextTest, OneLanguageCarriesTheInlineTextThereAndBack) {
    pressed->SetPosition(1, 1);
    pressed->SetText(Texts({"Tank; \"full\"\r\nnow"}));
    // Columns 35 to 40 are left on the line, so "ABCDEFGHIJ" is exported as "ABCDEF" with size 6.
    released->SetPosition(1, 35);  // six characters fit from column 35
    released->SetText(Texts({"ABCDEFGHIJ"}));
    // The size counts the stored text, not its form in the file: "Tank; " 6, the quoted word 6,
    // the line break 2 and "now" 3 make 17.
    EXPECT_EQ(Records(FALSE, nullptr), (std::vector<std::string>{"MC-0-0-1-1;17 Chars;\"Tank; \"\"full\"\"\\r\\nnow\"",
                                                                  "MC-1-0-5-0;6 Chars;ABCDEF"}));
    pressed->SetText(Texts({"changed"}));
    released->SetText(Texts({"changed"}));
    RecordingExpImp engine(&host, nullptr, FALSE);
    EXPECT_EQ(engine.ImportFromFile(path.c_str()), 1);
    EXPECT_EQ(pressed->GetText().GetLanguage(0).str(), "Tank; \"full\"\r\nnow");
    EXPECT_EQ(released->GetText().GetLanguage(0).str(), "ABCDEF");
    EXPECT_EQ(released->GetCharacterCount(), 6);
}

TEST_F(MacroTextTest, LanguagesTravelInTheirColumnsAndAreCutToWhatThePanelHolds) {
    host.image.AddLanguages(2);
    CMLImp languages;
    languages.LoadFromImage(&host.image.Project());
    // The size in the record is that of the longest language: 5 against 6 + 2 + 5 gives 13.
    pressed->SetText(Texts({"Start", "Anfang\r\njetzt"}));
    released->SetText(Texts({"", "Stopp"}));
    for (const BOOL unicode : {FALSE, TRUE}) {
        SCOPED_TRACE(unicode ? "UTF-16" : "ANSI");
        const std::vector<std::string> records = Records(unicode, &languages);
        // In UTF-16 a zero byte follows every character, so Records finds no "MC-" and has nothing
        // to compare. The import below is checked for both encodings.
        if (!unicode)
            EXPECT_EQ(records, (std::vector<std::string>{"MC-0-0-1-1;13 Chars;Start;Anfang\\r\\njetzt",
                                                          "MC-1-0-5-0;5 Chars;;Stopp"}));
        pressed->SetText(Texts({"x", "y"}));
        released->SetText(Texts({"x", "y"}));
        RecordingExpImp engine(&host, &languages, FALSE);
        EXPECT_EQ(engine.ImportFromFile(path.c_str()), 1);
        EXPECT_EQ(pressed->GetText().GetLanguage(1).str(), "Anfang\r\njetzt");
        // An empty column is a text too: it replaces the "x" set before the import and is not
        // skipped.
        EXPECT_EQ(released->GetText().GetLanguage(0).str(), "");
        EXPECT_EQ(released->GetText().GetLanguage(1).str(), "Stopp");
    }
    const std::string head = "# Version ID: 2.1\r\nDetails;Size;A;B\r\n";
    // A text that is too long is cut to kMacroTextChars and still counts as imported, so the
    // result is 1 with no error.
    Write(head + "MC-0-0-1-1;x;" + std::string(200, 'a') + ";b\r\n");
    RecordingExpImp engine(&host, &languages, FALSE);
    EXPECT_EQ(engine.ImportFromFile(path.c_str()), 1);
    EXPECT_EQ(pressed->GetText().GetLanguage(0).str(), std::string(CStringExpImp::kMacroTextChars, 'a'));
}

TEST_F(MacroTextTest, RecordsNamingNoDisplayTextFailWithoutAKind) {
    pressed->SetText(Texts({"kept"}));
    // The page command before it, a slot without a macro, a table and a key
    // that do not exist, numbers missing.
    Write("# Version ID: 2.1\r\nDetails;Size;Default\r\nMC-0-0-1-0;x;a\r\nMC-0-0-0-1;x;a\r\n"
          "MC-2-0-1-1;x;a\r\nMC-0-1-1-1;x;a\r\nMC-0-0-1;x;a\r\n");
    RecordingExpImp engine(&host, nullptr, FALSE);
    EXPECT_EQ(engine.ImportFromFile(path.c_str()), 0);
    // One error for each of the five records: a bad record does not keep the following ones from
    // being tried.
    ASSERT_EQ(engine.GetImportErrors().size(), 5u);
    for (const CImportError& error : engine.GetImportErrors()) {
        EXPECT_TRUE(error.kind.IsEmpty());
        EXPECT_EQ(error.detail.str(), "Object not found in project");
    }
    // The first two records name the right key with a wrong position or slot; neither may fall
    // through to the text next to it.
    EXPECT_EQ(pressed->GetText().GetLanguage(0).str(), "kept");
}

// Undo puts back the stored text, not the import form of it: a stored text
// with the two characters "\n" stays as it was.
TEST_F(StringExpImpTest, ReplaceCommandsUndoToTheStoredText) {
    auto* label = Add<CStaticText>(1, 7);
    label->SetText(0, "path\\name");
    // The arguments name language 0, page 1 and object 7. The new text is in import form: its
    // backslash and n become a real line break in Execute.
    CReplaceStringCmd replace(&host, 0, 1, 7, CString("new\\nline"));
    replace.Execute();
    EXPECT_EQ(label->GetText(0), "new\nline");
    replace.Unexecute();
    EXPECT_EQ(label->GetText(0), "path\\name");

    CAlarmBlock& block = AddAlarms(1);
    block.GetRecord(1)->PutLanguageText(0, "a\\nb");
    // The block just added is the last, so the block count is its number; alarm 1 is its only
    // record.
    CReplaceAlarmStringCmd alarm(&host, 0, host.alarms.GetBlockCount(), 1, CString("x"));
    alarm.Execute();
    EXPECT_EQ(block.GetRecord(1)->GetLanguageText(0), CString("x"));
    alarm.Unexecute();
    EXPECT_EQ(block.GetRecord(1)->GetLanguageText(0), CString("a\\nb"));

    // With no object 99 on the page both calls return 1 and there is nothing to put back.
    CReplaceStringCmd missing(&host, 0, 1, 99, CString("x"));
    EXPECT_EQ(missing.Execute(), 1);
    EXPECT_EQ(missing.Unexecute(), 1);
}

}  // namespace
