// "Validate Project Data" in the started editor: the backup question and its
// Save As, the report appended to "ProjectFix.log" in the project folder,
// the repairs of each check and the final messages. The plug-in questions of
// the field checks are answered by a stand-in so each repair can be seen.
// Before any header that brings Qt (its "slots" macro).
#include "model/touch/PushTouchCellData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TouchProjectFixture.h"
#include "afxui/CFileDialog.h"
#include "model/project/MLImp.h"
#include "model/pages/PageData.h"
#include "model/panel/PanelDisplayData.h"
#include "model/text/StaticText.h"
#include "model/alarms/AlarmData.h"
#include "model/alarms/AlarmGroupData.h"
#include "model/fields/FieldRec.h"
#include "sDISPLAYREC.h"
#include "shell/document/DocumentChunks.h"
#include "shell/document/ObValidateCmd.h"
#include "shell/project/ProjectValidation.h"
#include "shell/document/ShellCommands.h"
#include "win32/memory.h"
#include "win32ui/testing.h"

namespace {

// Section headings and the log's title block are underlined with exactly this line, newline
// included, so the expected texts below are built from it.
constexpr const char* kDashes = "--------------------------------------------\n";

// Binary mode keeps the line ends as they were written, which matters because the tests compare
// sizes and offsets in the log. A file that can't be opened yields an empty string, so a missing
// log shows up as a failed text comparison.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The search resumes one character after each hit, not after its end, so overlapping hits would
// count too; the parts searched for here can't overlap themselves.
int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The text of a report's section from its heading to the next heading.
std::string Section(const std::string& report, const std::string& heading) {
    // A heading may be shortened to its start, such as "C. Field". An absent heading gives an
    // empty string, which makes the EXPECT_NE checks on its contents fail rather than pass.
    const auto start = report.find(heading);
    if (start == std::string::npos) return {};
    // Sections are separated by two blank lines, so three newlines in a row mark the end. The
    // result keeps the first of them, the end of the last entry; the last section runs to the end
    // of the text.
    const auto end = report.find("\n\n\n", start + heading.size());
    return report.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

// Answers the plug-in questions as a plug-in that corrects every field would.
class StandInDrivers : public ValidationDrivers {
public:
    // Sets the bit that marks the base as set, so a later run doesn't ask again; the counter
    // proves that.
    bool FixNumericBase(CFieldRec& field) override {
        ++numericBaseFixes;
        field.GetFieldRecord()->display.flags |= 0x08;
        return true;
    }
    // Returns true whether or not it lowered the maximum. What shows a change is the value written
    // back through the reference: 5000 with a limit of 1000 comes back as 1000, while 10 stays 10
    // and isn't logged.
    bool ValidateLimits(CFieldRec&, DWORD& minimum, DWORD& maximum) override {
        if (maximum > limit) maximum = limit;
        (void)minimum;
        return true;
    }
    bool ResetInvalidDataFormat(CFieldRec&) override { return refuseFormats; }
    bool FixExtraAddressElement2(CFieldRec&) override { return sBusChanges; }

    int numericBaseFixes = 0;
    // The default is the largest DWORD, so no maximum is lowered until a test sets a smaller
    // limit.
    DWORD limit = 0xFFFFFFFFu;
    bool refuseFormats = false;
    bool sBusChanges = false;
};

class ProjectValidationTest : public shelltest::TouchProjectFixture {
protected:
    void SetUp() override {
        TouchProjectFixture::SetUp();
        doc = NewProject(false);
        ASSERT_NE(doc, nullptr);
        chunks = doc->GetChunks();
        page = chunks->chunks.pages.FindPage(1);
        ASSERT_NE(page, nullptr);
        ASSERT_FALSE(projectFolder().empty());
    }
    void TearDown() override {
        // The presenter installed by the backup test captures that test's locals by reference.
        // They are gone once the test body returns, so it's replaced before the rest of the
        // teardown runs.
        AfxSetFileDialogPresenter(previousDialogs);
        TouchProjectFixture::TearDown();
    }

    std::filesystem::path projectFolder() const {
        return std::filesystem::path(doc->GetPathName().GetString()).parent_path();
    }
    std::filesystem::path logPath() const { return projectFolder() / "ProjectFix.log"; }
    void runFromMenu() {
        // Forgets the boxes of an earlier run, so shown()[0] and lastMessage() belong to this one.
        // Tests queue their answer before calling this and rely on it surviving the clear.
        boxes.clear();
        EXPECT_TRUE(win32::chooseMenuBarItem(app->m_pMainWnd->m_hWnd, ID_VALIDATE_PROJECT_DATA));
    }
    std::string lastMessage() const { return boxes.shown().empty() ? std::string() : boxes.shown().back().text; }

    // The index in the list is the language index, so further languages must be inserted in the
    // text table before a text with several entries is added.
    CStaticText* addText(const std::vector<std::string>& languages, model::Point cell) {
        auto* text = new CStaticText;
        text->SetPositionInCells(cell);
        text->SetSizeInCells({4, 1});
        EXPECT_TRUE(page->AddObject(chunks, text, false, true));
        for (std::size_t language = 0; language < languages.size(); ++language)
            text->SetText(static_cast<int>(language), languages[language]);
        return text;
    }
    CFieldRec* addField(model::Point cell, BYTE flags) {
        CFieldRec* field = CreateFieldForRecord(2, 0);
        field->Init();
        field->SetPositionInCells(cell);
        field->SetSizeInCells({6, 1});
        field->UpdateRecord();
        tagFIELDREC& record = *field->GetFieldRecord();
        // Written straight into the record after Init and UpdateRecord, so the checks see these
        // values whatever those two calls stored. In flags, 0x08 means the numeric base is set and
        // 0x01 means fixed point.
        record.fieldClass = 2;
        record.display.displayType = 0;
        record.display.flags = flags;
        EXPECT_TRUE(page->AddObject(chunks, field, false, false));
        return field;
    }
    // Runs the checks straight, with the stand-in plug-in; the report.
    std::string validate(int expected) {
        CProjectValidation validation(*chunks, drivers);
        EXPECT_EQ(validation.Run(logPath().string(), "Line1.ppr"), expected);
        return ReadFile(logPath());
    }

    CPavimoDoc* doc = nullptr;
    CDocumentChunks* chunks = nullptr;
    CPageData* page = nullptr;
    StandInDrivers drivers;
    FileDialogPresenter previousDialogs;
};

TEST_F(ProjectValidationTest, TheMenuRunRenumbersDuplicatesDropsEmptyTextsAndASecondRunFindsNothing) {
    ASSERT_TRUE(doc->GetTextTable()->EnableLanguages());
    ASSERT_TRUE(doc->GetTextTable()->InsertLanguage(-1, "Second", 0));
    ASSERT_TRUE(doc->GetTextTable()->InsertLanguage(-1, "Third", 0));
    CStaticText* first = addText({"A", "A", "A"}, {0, 0});
    CStaticText* twin = addText({"B", "B", "B"}, {0, 2});
    CStaticText* six = addText({"C", "C", "C"}, {0, 4});
    CStaticText* third = addText({"D", "D", "D"}, {0, 6});
    CStaticText* empty = addText({"", "", ""}, {3, 8});
    CStaticText* oneLanguage = addText({"", "", "only"}, {3, 10});
    // The numbers are forced once all texts are on the page, so the duplicates exist whatever
    // numbers the texts had after being added.
    first->SetNumber(5);
    twin->SetNumber(5);
    six->SetNumber(6);
    third->SetNumber(5);
    empty->SetNumber(100);
    oneLanguage->SetNumber(101);
    ASSERT_EQ(empty->GetLanguageCount(), 3);
    // Read before the run because the empty text is removed by it, and its pointer must not be
    // used afterwards.
    const DWORD emptyNumber = empty->GetNumber(), keptNumber = oneLanguage->GetNumber();
    // The report is appended, so the check below that the log starts with the title block needs a
    // fresh file.
    ASSERT_FALSE(std::filesystem::exists(logPath()));

    // Building the page may already have marked the document as changed. Clearing the flag makes
    // the later IsModified check prove that the repairs set it.
    doc->SetModifiedFlag(FALSE);
    boxes.queueAnswer(IDNO);  // no backup copy
    runFromMenu();
    // At least two boxes are needed for the question and the final message to be different ones.
    ASSERT_GE(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, "Do you want to make a copy of the project before proceeding? ");
    EXPECT_EQ(lastMessage(), "Project validated & Fixed sucessfully. Please save the project before continuing.\n"
                             "Project Fix details are available in log file " + logPath().string() + ".");
    EXPECT_TRUE(doc->IsModified());

    // The first 5 keeps its number; the later ones take the lowest free
    // numbers, searched from 1 and then past the one given.
    EXPECT_EQ(first->GetNumber(), 5u);
    EXPECT_EQ(six->GetNumber(), 6u);
    EXPECT_EQ(twin->GetNumber(), 1u);
    EXPECT_EQ(third->GetNumber(), 2u);
    EXPECT_EQ(page->FindObject(emptyNumber), nullptr) << "the text empty in all languages goes";
    EXPECT_EQ(page->FindObject(keptNumber), oneLanguage);

    const std::string report = ReadFile(logPath());
    // rfind with position 0 only matches at the very start. The expected text stops before the
    // creation time, which differs on each run.
    EXPECT_EQ(report.rfind(std::string(kDashes) + "Project data validation.\n" + kDashes + "Project Name  : Line1.ppr\n" +
                               "Log file Created on:",
                           0),
              0u)
        << report;
    const std::string duplicates = Section(report, "A. Duplicate Object ID - Fix details.\n");
    EXPECT_EQ(duplicates, "A. Duplicate Object ID - Fix details.\n" + std::string(kDashes) +
                              "   Duplicate Object Id:  5 is validated to   1\n"
                              "   Duplicate Object Id:  5 is validated to   2\n");
    // The expected text runs from the heading up to the next section's letter, so it also proves
    // that this is the only entry: the text filled in just the third language isn't listed. Row
    // and column are the zero-based cell here, {3, 8}.
    EXPECT_NE(report.find("B. Empty Text Objects - Fix details.\n" + std::string(kDashes) +
                          "   Page No:   1 Text Obj at Row: 8 Col: 3\n\n\nC."),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("C. Field Objects - Numeric base fix details.\n" + std::string(kDashes) + "   None.\n"),
              std::string::npos);

    // Nothing left to repair: the second report is appended and all is valid.
    boxes.queueAnswer(IDNO);
    runFromMenu();
    EXPECT_EQ(lastMessage(), "All Objects are valid. No changes required in the project.");
    const std::string both = ReadFile(logPath());
    EXPECT_EQ(Occurrences(both, "Project data validation.\n"), 2);
    // The first report stays untouched at the front of the log, so its length is where the second
    // begins.
    const std::string second = both.substr(report.size());
    // Ten matches the number of sections named in these tests: A to D, F, and H to L.
    EXPECT_EQ(Occurrences(second, "   None.\n"), 10) << second;
    // The 4 counts the newlines around the closing dashes, two before and two after.
    EXPECT_EQ(second.substr(second.size() - 4 - std::string(kDashes).size()), "\n\n" + std::string(kDashes) + "\n\n");
}

TEST_F(ProjectValidationTest, YesToTheBackupSavesACopyUnderTheChosenNameAndTheDocumentKeepsItsOwn) {
    const std::string own = doc->GetPathName().GetString();
    const std::filesystem::path backup = projectFolder() / "Copy1.ppr";
    std::vector<std::string> proposed;
    // Stands in for the user: notes the title, proposed name and first filter, then picks another
    // name and confirms. The old presenter is kept for TearDown.
    previousDialogs = AfxSetFileDialogPresenter([&](CFileDialog& dialog) -> INT_PTR {
        proposed.push_back(std::string(dialog.m_strTitle.GetString()) + "|" + dialog.m_strFileName.GetString() + "|" +
                           (dialog.m_filters.empty() ? "" : dialog.m_filters[0].first.GetString()));
        dialog.m_strFileName = backup.string().c_str();
        return IDOK;
    });
    boxes.queueAnswer(IDYES);
    runFromMenu();
    ASSERT_EQ(proposed.size(), 1u);
    // The proposed name is the document's own, Line1, with "_bak" added and no extension.
    EXPECT_EQ(proposed[0], "Save Project As|Line1_bak|Pavimo projects(*.ppr)");
    EXPECT_TRUE(std::filesystem::exists(backup));
    EXPECT_TRUE(std::filesystem::exists(backup.parent_path() / "Copy1.mpr"));
    EXPECT_EQ(std::string(doc->GetPathName().GetString()), own);
    EXPECT_TRUE(doc->GetDataFilePath().IsEmpty()) << "the next save names its data file after its target";
    EXPECT_EQ(lastMessage(), "All Objects are valid. No changes required in the project.");
}

TEST_F(ProjectValidationTest, ALogThatCannotBeOpenedIsToldAndNothingIsChecked) {
    CStaticText* first = addText({"A"}, {0, 0});
    CStaticText* twin = addText({"B"}, {0, 2});
    twin->SetNumber(first->GetNumber());
    // Opening a folder as a file fails, which brings about the error without touching access
    // rights.
    std::filesystem::create_directories(logPath());  // a folder where the log should be
    boxes.queueAnswer(IDNO);
    runFromMenu();
    EXPECT_EQ(lastMessage(), "The file could not be opened.\n" + logPath().string());
    EXPECT_EQ(twin->GetNumber(), first->GetNumber()) << "no check ran";
}

TEST_F(ProjectValidationTest, FieldChecksAskThePlugInAndLogEachFieldTheyChanged) {
    // Row 2, column 3: numeric base unset (C), limits above the plug-in's (F).
    CFieldRec* plain = addField({3, 2}, 0x00);
    plain->GetFieldRecord()->display.maximum = 5000;
    // Applies to all three fields, so the other two get a maximum of 10 to keep them out of
    // section F.
    drivers.limit = 1000;
    // Row 4: numeric base set; fixed point with more decimals than width - 2 (L).
    CFieldRec* fixed = addField({1, 4}, 0x08 | 0x01);
    fixed->GetFieldRecord()->width = 6;
    // Width 6 leaves room for 6 - 2 = 4 decimals, so 5 is one too many and is cut to 4.
    fixed->GetFieldRecord()->display.decimals = 5;
    fixed->GetFieldRecord()->display.maximum = 10;
    // Row 6: an index field whose extra address carries the scaled flag (I).
    CFieldRec* index = addField({0, 6}, 0x08);
    tagFIELDREC& indexRecord = *index->GetFieldRecord();
    indexRecord.display.maximum = 10;
    indexRecord.indexFlags = 0x01;
    // Zero-filled room for two extra records. The block is addressed by a VADDR and must be
    // resolved before its bytes can be written.
    const VADDR extras = win32::heapCalloc(2 * sizeof(tagFIELDREC));
    // 0x20 is the scaled flag and 0x01 a neighbouring bit, so 0x21 must become 0x01. The second
    // record lacks the scaled flag.
    win32::resolve(extras)[7] = 0x20 | 0x01;
    win32::resolve(extras)[sizeof(tagFIELDREC) + 7] = 0x01;
    indexRecord.extraCount = 2;
    indexRecord.extraRecords = extras;

    const std::string report = validate(0);
    EXPECT_EQ(drivers.numericBaseFixes, 1);
    EXPECT_NE(Section(report, "C. Field").find("   Page No:   1 Field Ob at Row: 2 Col: 3\n"), std::string::npos)
        << report;
    EXPECT_EQ(DWORD{plain->GetFieldRecord()->display.maximum}, 1000u);
    EXPECT_NE(Section(report, "F. Field").find("   Page No:   1 Field Ob at Row: 3 Col: 4\n"), std::string::npos)
        << report;
    EXPECT_EQ(fixed->GetFieldRecord()->display.decimals, 4);
    EXPECT_NE(Section(report, "L. Field").find("   Page No 1 , Object Id " + std::to_string(fixed->GetNumber()) + " \n"),
              std::string::npos)
        << report;
    EXPECT_EQ(win32::resolve(extras)[7], 0x01) << "the scaled flag is cleared, the other bits stay";
    EXPECT_NE(Section(report, "I. Index").find("   Page No:   1 Field Ob at Row: 7 Col: 1\n"), std::string::npos)
        << report;
    EXPECT_NE(Section(report, "H. Field").find("   None.\n"), std::string::npos);
    EXPECT_NE(Section(report, "K. Field").find("   None.\n"), std::string::npos);

    // Every repair holds: a second run finds nothing.
    const std::size_t before = report.size();
    const std::string second = validate(1).substr(before);
    EXPECT_EQ(drivers.numericBaseFixes, 1) << "the base is set now";
    EXPECT_EQ(Occurrences(second, "   None.\n"), 10) << second;

    // A plug-in that refuses the formats and changes S-Bus addresses: H and K.
    drivers.refuseFormats = true;
    drivers.sBusChanges = true;
    // The log now holds three reports, so both earlier lengths are skipped.
    const std::string third = validate(0).substr(before + second.size());
    EXPECT_EQ(Occurrences(Section(third, "H. Field"), " Field Ob at Row:"), 3) << third;
    // All three fields are listed, including the two without extra records: the plug-in's answer
    // alone decides.
    EXPECT_EQ(Occurrences(Section(third, "K. Field"), " Field Ob at Row:"), 3) << third;
    // The field is still on the page, so its record must let go of the block before the test frees
    // it. The checks above are EXPECTs, which don't leave the test early, so this cleanup is
    // reached even when one fails.
    indexRecord.extraCount = 0;
    indexRecord.extraRecords = 0;
    win32::heapFree(extras);
}

TEST_F(ProjectValidationTest, AlarmColoursAreRepairedOnlyOnPanelsWithEnhancedAlarms) {
    auto* alarmClass = new CAlarmGroupData("Pumps");
    chunks->alarms.GetClasses().push_back(alarmClass);
    // The four colour bytes are reached by their offset in the class's stored image; the tests
    // below index them from there.
    BYTE* colours = reinterpret_cast<BYTE*>(&alarmClass->GetImage()) + 46;
    const BYTE zero[4] = {0, 0, 0, 0};
    std::memcpy(colours, zero, sizeof zero);
    sDISPLAYREC& display = model::CurrentDisplayRecord();
    // Cleared explicitly so the first run doesn't depend on the new project's panel. The cast is
    // needed because the operators widen the WORD to int.
    display.displayFlags = static_cast<WORD>(display.displayFlags & ~DISPLAY_FLAG_ENHANCED_ALARMS);
    std::string report = validate(1);
    EXPECT_NE(report.find("D. Alarm Colors - Fix details.\n" + std::string(kDashes) + "   None.\n"), std::string::npos);
    EXPECT_EQ(colours[1], 0);

    display.displayFlags |= DISPLAY_FLAG_ENHANCED_ALARMS;
    report = validate(0);
    // The report includes the first run's text, so a count of one also shows that nothing was
    // logged while the flag was off. One line covers both changed bytes, 1 and 3.
    EXPECT_EQ(Occurrences(report, "   Alarm background  color updated.\n"), 1);
    EXPECT_EQ(colours[0], 0);
    EXPECT_EQ(colours[1], 15);
    EXPECT_EQ(colours[2], 0);
    EXPECT_EQ(colours[3], 15);
}

TEST_F(ProjectValidationTest, FixedFontTouchCellsOfOneCellHeightAreReportedAndLeftAlone) {
    const struct {
        model::Rect rect;
        WORD align;
        bool reported;
    } cases[] = {
        {{16, 24, 64, 32}, 0x4000, true},   // one cell high, fixed font
        {{16, 40, 64, 56}, 0x4000, false},  // two cells high
        {{16, 64, 64, 72}, 0x0000, false},  // not the fixed font
    };
    for (const auto& c : cases) {
        auto* button = new CPushTouchCellData;
        button->SetRect(c.rect);
        ASSERT_TRUE(page->AddObject(chunks, button, false, false));
        button->GetTouchRecord().verticalAlign = c.align;
    }
    // A finding that is only reported still makes Run return 0.
    const std::string report = validate(0);
    const std::string section = Section(report, "J. Touch cell objects");
    EXPECT_NE(section.find("   Please Resize the height of following touch cells.\n"), std::string::npos);
    EXPECT_EQ(Occurrences(section, " Fixed font TC at Row:"), 1) << section;
    // Top 24 / 8 = 3 and left 16 / 8 = 2, each counted from 1, give row 4 and column 3.
    EXPECT_NE(section.find("   Page No:   1 Fixed font TC at Row: 4 Col: 3\n"), std::string::npos) << section;
    EXPECT_EQ(page->GetList(model::PageList::TouchCells).size(), 3u);
}

// The new project's own plug-in (P32MPLC160) answers: a field whose address holds a data
// format the plug-in does not know gets the plug-in's default format.
TEST_F(ProjectValidationTest, ThePlugInOfTheFieldsProtocolResetsAnUnknownDataFormat) {
    CFieldRec* field = addField({2, 5}, 0x08);
    tagFIELDREC& record = *field->GetFieldRecord();
    uPLCADR address{};
    std::memset(address.record.member, 0xEE, sizeof address.record.member);
    // Set after the fill so the protocol stays a known one. The plug-in is then found and only the
    // data format is unknown to it.
    address.record.protocolCode = 0x1000;
    std::memcpy(&record.address, &address, sizeof address);
    // Declared before the validation that is given a reference to it, so it's destroyed after it.
    const std::unique_ptr<ValidationDrivers> plugins = MakePluginValidationDrivers();
    CProjectValidation validation(*chunks, *plugins);
    EXPECT_EQ(validation.Run(logPath().string(), "Line1.ppr"), 0);
    const std::string report = ReadFile(logPath());
    EXPECT_NE(Section(report, "H. Field").find("   Page No:   1 Field Ob at Row: 6 Col: 3\n"), std::string::npos)
        << report;
    // The local address still holds the bytes put in before the run, so any difference was made by
    // the plug-in's reset.
    EXPECT_NE(std::memcmp(&record.address, &address, sizeof address), 0) << "the format was reset";
}

}  // namespace
