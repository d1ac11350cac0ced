// Project information fields: the defaults, computed values from the clock,
// the recorded files and a loaded project, the inserted numbering, the stored
// form, and the "Fields definition" page driven headless.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "afx/Exceptions.h"
#include "reportshell/CFieldContainer.h"
#include "reportshell/DateTimeFormat.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/SyntheticProject.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

// Checks a CFieldContainer from its defaults through computed values and storage to the two
// property pages that edit it. A field's kind decides where its value comes from: 0 gives the
// typed text, 1 to 8 are worked out from the clock, the recorded files or the project. The project
// and template paths are reached through free functions and shared by all containers, so a path
// set in one test is still there in the next. The page tests script a modal sheet first and then
// open it. The array gives the default names in their order.
const char* const kDefaultNames[] = {
    "Printing date and time", "Project creation date and time", "Template creation date and time", "Project name",
    "Template name", "Panel type", "PLC type", "Used language(s)", "Document title", "Author", "Document number",
    "Revision", "Company", "Revised by", "Accepted by", "References", "Project description", "Note"};

std::vector<std::string> namesOf(const CFieldDescArray& fields) {
    std::vector<std::string> names;
    for (const auto& field : fields) names.emplace_back(field->m_strName.GetString());
    return names;
}

TEST(FieldContainer, ANewContainerHoldsTheEighteenDefaultsAllInserted) {
    CFieldContainer fields;
    EXPECT_EQ(namesOf(fields.GetFields()), std::vector<std::string>(std::begin(kDefaultNames), std::end(kDefaultNames)));
    // The kinds do not follow the positions: the project name at position 3 is kind 6 and the
    // panel type at position 5 is kind 4. Templates store the kind, so these numbers must stay as
    // they are.
    const int kinds[] = {1, 2, 3, 6, 7, 4, 5, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 18; ++i) EXPECT_EQ(fields.GetFields()[static_cast<size_t>(i)]->m_nKind, kinds[i]) << i;
    EXPECT_EQ(fields.GetInsertedCount(), 18);
    // With 18 fields the last index is 17. Past either end the answer is an empty text, not an
    // error.
    EXPECT_EQ(fields.GetFieldName(18), "");
    EXPECT_EQ(fields.GetFieldName(-1), "");
    EXPECT_EQ(fields.GetFieldValue(18), "") << "an index past the fields";
    EXPECT_EQ(fields.GetFieldValue(-5), "");
    EXPECT_EQ(fields.FindByName("author"), -1) << "names compare exactly";
    EXPECT_EQ(fields.FindByName("Author"), 9);
}

// Kinds come from template files; one this editor does not know shows nothing.
TEST(FieldContainer, AKindOutsideTheTableGivesNoValue) {
    CFieldContainer fields;
    fields.GetFields().clear();
    // 9 is the first number after the known kinds 1 to 8; the other two are the extremes an index
    // check could miss. All three carry a typed text that must not show through.
    for (int kind : {9, -1, 0x7FFFFFFF}) fields.GetFields().push_back(std::make_unique<CFieldDesc>("Odd", CString("typed"), kind));
    fields.GetFields().push_back(std::make_unique<CFieldDesc>("Odd", CString("typed"), 0));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fields.GetFieldValue(i), "") << i;
        EXPECT_EQ(fields.GetInsertedValue(i), "") << i;
    }
    EXPECT_EQ(fields.GetFieldValue(3), "typed");
    // The lookup stops at field 0, whose kind 9 gives nothing, and does not go on to field 3,
    // which would give "typed".
    EXPECT_EQ(fields.GetValueByName("Odd"), "") << "the first of the name decides";
}

TEST(FieldContainer, ThePrintingTimeComesFromTheClockInTheStoredStyles) {
    CFieldContainer fields;
    std::tm when{};
    // Years count from 1900 and months from 0, so 124 and 2 stand for March 2024.
    when.tm_year = 124;
    when.tm_mon = 2;
    when.tm_mday = 25;
    when.tm_hour = 14;
    when.tm_min = 5;
    when.tm_sec = 9;
    // -1 lets mktime find out whether summer time holds, so the hour stays 14 in the local zone.
    when.tm_isdst = -1;
    const std::time_t moment = std::mktime(&when);
    // The value is worked out when asked for, so replacing the clock is enough to fix the expected
    // text.
    fields.SetClock([moment] { return moment; });
    EXPECT_EQ(fields.GetFieldValue(0), "14:05:09 25/03/2024");
    EXPECT_EQ(fields.GetValueByName("Printing date and time"), "14:05:09 25/03/2024");
}

TEST(FieldContainer, FilesGiveTheirNamesAndTimesOnceRecorded) {
    CFieldContainer fields;
    const testsupport::TempFolder folder;
    const std::string project = (folder.path() / "Plant.mpr").string();
    // The stream is a temporary that closes at the end of this statement. It must be closed before
    // the times are set below, or a late write would move them.
    std::ofstream(project) << "x";
    // Kind 7 is empty while no template was opened in this run.
    EXPECT_EQ(fields.GetFieldValue(4), "");
    EXPECT_EQ(fields.GetFieldValue(2), "");
    // Written long ago: the time shown is the file's birth where the file
    // system keeps one, else this.
    constexpr std::time_t kWritten = 1078236309;
    // The first entry is the access time and the second the modification time. The birth time
    // cannot be set this way, which is why it is read back next.
    const timespec times[2] = {{kWritten, 0}, {kWritten, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, project.c_str(), times, 0), 0);
    struct statx info {};
    ASSERT_EQ(statx(AT_FDCWD, project.c_str(), 0, STATX_BTIME, &info), 0);
    // The mask tells whether the file system delivered a birth time. The expected value follows
    // the same choice, so the test holds on both sorts of file system.
    const std::time_t born = (info.stx_mask & STATX_BTIME) ? static_cast<std::time_t>(info.stx_btime.tv_sec) : kWritten;
    GetProjectFileDesc().SetPath(project.c_str());
    EXPECT_EQ(fields.GetFieldValue(3), "Plant.mpr");
    EXPECT_EQ(fields.GetFieldValue(1), FormatFieldTime(born));
    // Guards the line above, which would also hold if both sides were empty.
    EXPECT_NE(fields.GetFieldValue(1), "");
    EXPECT_EQ(fields.GetFieldValue(4), "");

    // The path stays recorded after this test. The checks for an empty template name above
    // therefore need a process in which no template path has been set before.
    GetTemplateFileDesc().SetPath("C:\\templates\\Gone.tpl");
    EXPECT_EQ(fields.GetFieldValue(4), "Gone.tpl") << "the name is known without the file";
    EXPECT_EQ(fields.GetFieldValue(2), "") << "a file that cannot be read has no time";
}

TEST(FieldContainer, InsertedFieldsAreNumberedWithoutTheClearedOnes) {
    CFieldContainer fields;
    fields.GetFields()[9]->m_strValue = "Ann";
    fields.GetFields()[10]->m_strValue = "42";
    EXPECT_EQ(fields.GetInsertedName(9), "Author");
    // Clearing the flag closes the gap in the inserted numbering: number 9 was Author and is now
    // Document number, which stays at position 10 in the full list. The valid numbers then run
    // from 0 to 16.
    fields.GetFields()[9]->m_bIncluded = false;
    EXPECT_EQ(fields.GetInsertedCount(), 17);
    EXPECT_EQ(fields.GetInsertedName(9), "Document number");
    EXPECT_EQ(fields.GetInsertedValue(9), "42");
    EXPECT_EQ(fields.GetInsertedName(17), "");
    EXPECT_EQ(fields.GetInsertedValue(-1), "");

    // The first Author is the one cleared above. It is still found, so a lookup by name does not
    // heed the inserted flag.
    fields.GetFields().push_back(std::make_unique<CFieldDesc>("Author", CString("Bob"), 0));
    EXPECT_EQ(fields.GetValueByName("Author"), "Ann") << "the first of two fields of one name";
}

TEST(FieldContainer, TheFieldListOffersEveryNameInOrder) {
    win32::ensureGuiApplication();
    // There is no CBS_SORT among the styles, so the box keeps the strings in the order they were
    // added.
    const HWND window = CreateWindowEx(0, "COMBOBOX", "", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 100, 100, nullptr, nullptr,
                                       nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    CComboBox combo;
    combo.Attach(window);
    const auto shown = [&] {
        std::vector<std::string> texts;
        for (int i = 0; i < combo.GetCount(); ++i) {
            // CB_GETLBTEXT is given no buffer size, so the array must hold the longest name. That
            // is "Template creation date and time", 31 characters and a terminator.
            char text[64] = "";
            combo.SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            texts.emplace_back(text);
        }
        return texts;
    };
    CFieldContainer fields;
    // An entry left from earlier use must vanish when the box is filled.
    combo.AddString("stale");
    EXPECT_TRUE(fields.FillFieldCombo(&combo));
    EXPECT_EQ(shown(), std::vector<std::string>(std::begin(kDefaultNames), std::end(kDefaultNames)));
    fields.GetFields().clear();
    // Without fields the result is false, yet the box is still emptied.
    EXPECT_FALSE(fields.FillFieldCombo(&combo));
    EXPECT_EQ(combo.GetCount(), 0);
    combo.DestroyWindow();
}

TEST(FieldContainer, ProjectValuesNeedALoadedProject) {
    win32::ensureGuiApplication();
    const win32::MessageBoxSink boxes;  // no plug-in is installed for the projects' protocol
    CFieldContainer fields;
    for (int i : {5, 6, 7}) EXPECT_EQ(fields.GetFieldValue(i), "") << "no project: " << i;
    CProject project;
    // A project object alone is not enough; until project data is attached the language field
    // stays empty.
    fields.SetProject(&project);
    EXPECT_EQ(fields.GetFieldValue(7), "") << "nothing loaded";

    struct Case {
        int languages;
        std::vector<int> selected;
    };
    // One language gives a fixed sentence, three with 0 and 2 selected give two names joined by a
    // comma, and three with only 1 selected give one name without a comma.
    const Case cases[] = {{1, {}}, {3, {0, 2}}, {3, {1}}};
    for (const Case& c : cases) {
        testsupport::SyntheticProjectSpec spec;
        spec.pages = 1;
        spec.fieldsPerPage = 1;
        spec.languages = c.languages;
        const HGLOBAL handle = testsupport::BuildSyntheticProject(spec);
        CProject loaded;
        // The project data lies in a global memory block that must stay locked while loaded uses
        // it.
        loaded.setProjectHandle(static_cast<sPROJECT*>(GlobalLock(handle)));
        fields.SetProject(&loaded);
        std::string expected = "Single language project";
        if (c.languages > 1) {
            expected.clear();
            // All marks are cleared first, so the expected text does not depend on what the
            // synthetic project selects by itself.
            for (CLngDesc& language : loaded.languageList()) language.selected = 0;
            for (int n : c.selected) {
                loaded.languageList()[static_cast<size_t>(n)].selected = 1;
                const std::string name = loaded.GetLanguageName(n, true).GetString();
                // An empty name would make the expected list meaningless, so the test stops here.
                ASSERT_FALSE(name.empty());
                expected += (expected.empty() ? "" : ", ") + name;
            }
        }
        EXPECT_EQ(fields.GetFieldValue(7), expected.c_str()) << c.languages;
        EXPECT_EQ(fields.GetFieldValue(6), loaded.GPIPLCModel());
        EXPECT_EQ(fields.GetFieldValue(5), loaded.GPIDisplayModel());
        // The container is detached first: the block is released just below, and loaded ends with
        // this pass of the loop.
        fields.SetProject(nullptr);
        GlobalUnlock(handle);
        testsupport::ReleaseProject(handle);
    }
}

TEST(FieldContainer, StoresItsFieldsAndReadsThemBackInPlaceOfItsOwn) {
    CFieldContainer source;
    // The container now differs from a new one in its count, so the 2 read back further down can
    // only come from the bytes.
    source.GetFields().resize(2);
    source.GetFields()[1]->m_strValue = "v";
    source.GetFields()[1]->m_bIncluded = false;
    const std::vector<BYTE> bytes = storedBytes(source);
    CFieldContainer read;
    loadBytes(read, bytes);
    ASSERT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read.GetFieldName(1), "Project creation date and time");
    EXPECT_EQ(read.GetFields()[1]->m_strValue, "v");
    EXPECT_EQ(read.GetFields()[1]->m_nKind, 2);
    EXPECT_FALSE(read.GetFields()[1]->m_bIncluded);
    // Storing what was read must give the same bytes, which also covers the parts not compared one
    // by one.
    EXPECT_EQ(storedBytes(read), bytes);

    // A count that the bytes do not hold ends the read with an error.
    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 3);
    CFieldContainer broken;
    bool failed = false;
    try {
        loadBytes(broken, cut);
    } catch (CArchiveException* e) {
        // The cause is read before Delete, because the exception may not be touched afterwards.
        failed = e->m_cause == CArchiveException::endOfFile;
        e->Delete();
    }
    EXPECT_TRUE(failed);
    // Eighteen are left, so the fields read before the end of the bytes have not reached the
    // container.
    EXPECT_EQ(broken.GetCount(), 18) << "a failed read keeps the fields";

    // A second field that refers back to the first would be owned twice.
    CFieldContainer one;
    one.GetFields().resize(1);
    std::vector<BYTE> twice = storedBytes(one);
    // The low byte of the count goes from 1 to 2, and the two bytes added below form the second
    // entry. The archive numbers the class 1 and the first object 2, so that entry names the
    // object already read.
    twice[0] = 2;
    twice.push_back(2);  // the object read as number 2
    twice.push_back(0);
    CFieldContainer repeated;
    failed = false;
    try {
        loadBytes(repeated, twice);
    } catch (CArchiveException* e) {
        failed = e->m_cause == CArchiveException::badIndex;
        e->Delete();
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(repeated.GetCount(), 18);
}

// Runs the page in a real property sheet. The sheet refers to the page inside the container, so
// both live in the fixture for the whole test.
class FieldsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        sheet.AddPage(&fields.GetFieldsPage());
    }
    void run(const std::function<void(win32::DialogPilot&)>& script) {
        // The script has to be registered before DoModal, which does not return until the sheet
        // closes. The page has its own window inside the sheet, hence the second pilot.
        win32::scriptNextDialog([&](win32::DialogPilot& sheetPilot) {
            win32::DialogPilot pilot(fields.GetFieldsPage().m_hWnd);
            script(pilot);
            // Ends the modal loop; without it DoModal would never come back.
            sheetPilot.press(IDCANCEL);
        });
        sheet.DoModal();
    }
    std::vector<std::string> shownTexts() {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown()) texts.push_back(box.text);
        return texts;
    }

    // Declared before the sheet, so it is destroyed after it: the sheet must not outlive the page
    // it holds.
    CFieldContainer fields;
    CPropertySheet sheet{"Preferences"};
    win32::MessageBoxSink boxes;
};

TEST_F(FieldsPageTest, TheFirstSixteenFieldsKeepTheirNamesAndPlaces) {
    run([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(IDC_DEFINED_FIELD_LIST), namesOf(fields.GetFields()));
        EXPECT_EQ(pilot.selection(IDC_DEFINED_FIELD_LIST), 0);
        EXPECT_FALSE(pilot.isEnabled(IDC_FIELD_VALUE)) << "the printing time is computed";
        EXPECT_EQ(win32::findLayoutProblems(fields.GetFieldsPage().m_hWnd), std::vector<std::string>{});
        SECListBoxEditorEx& editor = fields.GetFieldsPage().GetListEditor();
        // Entries 0 to 15 are fixed, so renaming 3 and deleting 15 are refused, while 16 and 17
        // may be renamed or deleted.
        EXPECT_FALSE(editor.RenameEntry(3, "Mine"));
        EXPECT_TRUE(editor.RenameEntry(17, "Remarks"));
        EXPECT_FALSE(editor.DeleteEntry(15));
        // The move is refused although this entry could be renamed just above.
        EXPECT_FALSE(editor.MoveEntry(17, TRUE));
        // The entry after it slides from 17 to 16, which leaves 17 fields. The new one therefore
        // gets index 17 and the count is back at 18.
        EXPECT_TRUE(editor.DeleteEntry(16));
        EXPECT_EQ(editor.NewEntry("Site"), 17);
        pilot.choose(IDC_DEFINED_FIELD_LIST, 17);
        EXPECT_TRUE(pilot.isEnabled(IDC_FIELD_VALUE)) << "a new field holds a typed value";
        pilot.setText(IDC_FIELD_VALUE, "North");
        // Going to another entry and back shows that the typed text is kept with its own field and
        // does not leak into Author.
        pilot.choose(IDC_DEFINED_FIELD_LIST, 9);
        EXPECT_EQ(pilot.text(IDC_FIELD_VALUE), "");
        pilot.choose(IDC_DEFINED_FIELD_LIST, 17);
        EXPECT_EQ(pilot.text(IDC_FIELD_VALUE), "North");
        win32::renderWindowToPng(fields.GetFieldsPage().m_hWnd,
                                 (testsupport::dialogPictureFolder() / "report-fields-definition.png").string());
    });
    // One box for each refused call, in the order of the calls.
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Default entries can not be renamed.",
                                                      "Default entries can not be deleted.",
                                                      "Default entries can not be moved."}));
    // The sheet was closed with Cancel, yet the edits stand: the page's list works on the
    // container's fields directly.
    ASSERT_EQ(fields.GetCount(), 18);
    EXPECT_EQ(fields.GetFieldName(3), "Project name");
    EXPECT_EQ(fields.GetFieldName(16), "Remarks");
    const CFieldDesc& added = *fields.GetFields()[17];
    EXPECT_EQ(added.m_strName, "Site");
    EXPECT_EQ(added.m_nKind, 0);
    EXPECT_TRUE(added.m_bIncluded);
    EXPECT_EQ(added.m_strValue, "North");
}

TEST_F(FieldsPageTest, AComputedFieldShowsItsValueAndTakesNoTyping) {
    GetProjectFileDesc().SetPath("/nowhere/Line 4.mpr");
    run([&](win32::DialogPilot& pilot) {
        pilot.choose(IDC_DEFINED_FIELD_LIST, 3);
        EXPECT_EQ(pilot.text(IDC_FIELD_VALUE), "Line 4.mpr");
        EXPECT_FALSE(pilot.isEnabled(IDC_FIELD_VALUE));
        pilot.choose(IDC_DEFINED_FIELD_LIST, 40);
        EXPECT_EQ(pilot.text(IDC_FIELD_VALUE), "Line 4.mpr") << "an index past the fields changes nothing";
    });
    // The computed name is only shown. It must not be written into the field, or a template would
    // store the name of one project.
    EXPECT_EQ(fields.GetFields()[3]->m_strValue, "");
}

// The container hands its fields to the project information table's page.
TEST(FieldContainer, TheTablesPageEditsTheContainersFields) {
    win32::ensureGuiApplication();
    CFieldContainer fields;
    CPropertySheet sheet{"Project Information Table Properties"};
    sheet.AddPage(&fields.GetProjectInfoFieldsPage());
    win32::scriptNextDialog([&](win32::DialogPilot& sheetPilot) {
        // Entry 9 of the check list is Author. The sheet is closed with OK here, and the flag is
        // looked at once DoModal has returned.
        fields.GetProjectInfoFieldsPage().GetCheckList().SetCheck(9, FALSE);
        sheetPilot.press(IDOK);
    });
    sheet.DoModal();
    EXPECT_FALSE(fields.GetFields()[9]->m_bIncluded);
    EXPECT_EQ(fields.GetInsertedCount(), 17);
}

}  // namespace
