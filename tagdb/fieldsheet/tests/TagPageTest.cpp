// The tag reference page on a tag database made with the library's script.
#include <algorithm>
#include <string>

#include "FieldSheetFixture.h"
#include "TagDatabaseFixture.h"
#include "fieldsheet/FieldNetNodePpg.h"
#include "fieldsheet/TagDriverPpg.h"
#include "mdb/MDCDbMgr.h"
#include "mdb/MDCTagMgr.h"
#include "fieldsheet/resource.h"
#include "afxui/CToolBar.h"
#include "testsupport/DialogPictures.h"

namespace fieldsheettest {
namespace {

// Puts a small tag database behind the tag page and checks which groups and tags it offers, how a
// choice reaches the field and when a changed or missing tag is reported. The rows include an
// internal group, which comes first, and a tag whose address the plug-in cannot accept, so that
// both kinds of filtering show. The fixture loads the rows through tags_, which the page reaches
// through the services. A test that adds rows later has to get the tag lists read again before the
// page can show them.
const char* const kContent = R"sql(
INSERT INTO DictionaryTable VALUES ('Line', 'Siemens 3964R', 'P32MPLC014.dll', 'S5', 1);
INSERT INTO GroupTable (GroupId, Dictionary, "Group") VALUES (1, 'Line', '###CheckSumGroup###'), (2, 'Line', 'Motors'),
    (3, 'Line', 'Valves');
INSERT INTO TagTable VALUES (2, 'Speed', 'DB10 DW4', 'WORD(Bin)', 'motor speed'),
    (2, 'Torque', 'DB10 DW6', 'WORD(Bin)', ''), (3, 'Open', 'DB11 DW0', 'WORD(Bin)', 'valve open'),
    (3, 'Broken', 'nowhere', 'no such format', ''), (1, 'Sum', 'DB12 DW0', 'WORD(Bin)', '');
)sql";

class TagPageTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        path_ = mdbtest::makeTagDatabase(folder_);
        // The rows must be in the database before InitDictionary reads the groups and tags of the
        // dictionary.
        mdbtest::runSql(path_, kContent);
        ASSERT_TRUE(database_.Init(path_.c_str()));
        ASSERT_TRUE(tags_.InitDictionary(&database_, "Line"));
        services.groups = &tags_;
        field->address.record.protocolCode = 0x1000;
    }
    // Runs the sheet with the tag page; the script gets its pilot.
    INT_PTR run(const std::function<void(CTagDriverPpg&, CFieldPropertySheet&, win32::DialogPilot&)>& script,
                const std::function<void()>& beforeOpen = {}) {
        CFieldPropertySheet sheet(context.get(), &driver, "Field", nullptr, 0, &services);
        // The first argument is TRUE here, and with tag groups in the services the sheet makes a
        // tag page as its controller page.
        CFieldDriverPpg* controller = sheet.AddControllerPage(TRUE, TRUE);
        auto* page = dynamic_cast<CTagDriverPpg*>(controller);
        EXPECT_NE(page, nullptr) << "a project with tags gets the tag page";
        // A value that no test expects from a sheet; the script is not run without a tag page.
        if (page == nullptr) return -1;
        // Runs when the sheet already exists but is not open, so a test can change the field
        // behind the sheet's back.
        if (beforeOpen) beforeOpen();
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            // Made inside the script, because the page has its window only while the sheet is
            // open.
            win32::DialogPilot pagePilot(page->m_hWnd);
            script(*page, sheet, pagePilot);
            if (!pilot.ended()) pilot.press(IDCANCEL);
        });
        return sheet.DoModal();
    }

    // Members are destroyed in reverse order, so the database object goes before the folder that
    // holds its file.
    testsupport::TempFolder folder_;
    std::string path_;
    MDCDbMgr database_;
    MDCTagMgr tags_{"Line"};
    TestServices services;
};

TEST_F(TagPageTest, AnInternalFirstGroupIsPassedOverAndAllGroupsListsGroupAndTag) {
    context->newField = 1;  // a new field asks for a tag
    run([&](CTagDriverPpg& page, CFieldPropertySheet&, win32::DialogPilot& pilot) {
        EXPECT_TRUE(win32::renderWindowToPng(GetParent(page.m_hWnd),
                                             (testsupport::dialogPictureFolder() / "FieldSheet-382.png").string()));
        // The internal group is missing from the groups, so Motors is the first choice and its
        // tags fill the second list.
        EXPECT_EQ(pilot.items(IDC_TAG_GROUP), (std::vector<std::string>{"Motors", "Valves", "< All Groups >"}));
        EXPECT_EQ(pilot.text(IDC_TAG_GROUP), "Motors");
        EXPECT_EQ(pilot.items(IDC_TAG_TAG), (std::vector<std::string>{"Speed", "Torque"}));
        EXPECT_EQ(pilot.text(IDC_TAG_DICTIONARY), "Line");
        ASSERT_TRUE(pilot.chooseText(IDC_TAG_GROUP, "< All Groups >"));
        // The combined list does include the internal group's tag. Valves.Broken is left out,
        // since its address is not one the plug-in accepts.
        EXPECT_EQ(pilot.items(IDC_TAG_TAG),
                  (std::vector<std::string>{"###CheckSumGroup###.Sum", "Motors.Speed", "Motors.Torque", "Valves.Open"}))
            << "every tag the plug-in accepts, in the database's order";
    });
}

TEST_F(TagPageTest, ChoosingATagWritesItsAddressAndUntickingGivesThePluginItsOwn) {
    context->newField = 1;
    run([&](CTagDriverPpg& page, CFieldPropertySheet& sheet, win32::DialogPilot& pilot) {
        // Choosing the group also picks its first tag, so Valves.Open is bound without a second
        // choice.
        ASSERT_TRUE(pilot.chooseText(IDC_TAG_GROUP, "Valves"));
        EXPECT_EQ(page.GetTagName(), "Valves.Open");
        EXPECT_EQ(pilot.text(IDC_TAG_COMMENT), "valve open");
        char text[64] = {};
        // The driver turns the field's address back into text, which shows that the tag's address
        // was really written into the record.
        driver.GetLogicalAddress(text, &context->nodeSetup, &field->address);
        EXPECT_STREQ(text, "DB11 DW0");
        EXPECT_FALSE(IsWindowEnabled(GetWindow(page.GetDriverDialog(), GW_CHILD))) << "a bound tag is read-only";

        // Unticking drops the tag and group names and locks the group list, but OK stays enabled
        // although the new field then has no tag.
        pilot.check(IDC_TAG_ENABLE, false);
        EXPECT_FALSE(page.TagsEnabled());
        EXPECT_EQ(page.GetTagName(), "");
        EXPECT_TRUE(page.GetGroupName().IsEmpty());
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(sheet.m_hWnd, IDOK)));
        EXPECT_FALSE(pilot.isEnabled(IDC_TAG_GROUP));
        EXPECT_TRUE(IsWindowEnabled(GetWindow(page.GetDriverDialog(), GW_CHILD))) << "the plug-in's controls are back";
    });
}

// "..." opens "Edit Tags" on the dictionary at the chosen group and tag;
// after OK the page reads the dictionary's tags again.
TEST_F(TagPageTest, TheEditButtonOpensEditTagsAndRereadsTheTags) {
    context->newField = 1;
    LONG valves = 0;
    ASSERT_TRUE(tags_.GetGroupId("Valves", valves));
    int calls = 0;
    services.editTags = [&](tagFIELDREC&, MDCGroupMgr& dictionary, LONG groupId, const CString& tag) {
        ++calls;
        EXPECT_EQ(&dictionary, &tags_);
        EXPECT_EQ(groupId, valves);
        EXPECT_EQ(tag, "Open");
        // The row is added only while the edit call runs, so finding Close afterwards proves that
        // the lists were read again.
        mdbtest::runSql(path_, "INSERT INTO TagTable (GroupId, Tag, Logical_address, Data_Format, Comment) "
                               "VALUES (" + std::to_string(valves) + ", 'Close', 'DB11 DW2', 'WORD', '');");
        // Stands for an editor closed with OK.
        return true;
    };
    run([&](CTagDriverPpg& page, CFieldPropertySheet&, win32::DialogPilot& pilot) {
        ASSERT_TRUE(pilot.chooseText(IDC_TAG_GROUP, "Valves"));
        EXPECT_EQ(page.GetTagName(), "Valves.Open");
        pilot.press(IDC_TAG_EDIT);
        EXPECT_EQ(calls, 1);
        EXPECT_NE(tags_.GetTagItem(valves, "Close"), nullptr) << "the tag lists were read again";
        const auto items = pilot.items(IDC_TAG_TAG);
        EXPECT_NE(std::find(items.begin(), items.end(), "Close"), items.end());
    });
}

// The field names tag 1 of the project's list, whose database address is not
// the field's.
TEST_F(TagPageTest, AChangedTagIsReportedOnceWhenThePageBecomesActive) {
    services.tagList = {"Motors.Speed"};
    // The list is counted from 1: index 1 names its first entry, Motors.Speed.
    field->address.record.tagListIndex = 1;
    win32::MessageBoxSink boxes;
    run([&](CTagDriverPpg& page, CFieldPropertySheet& sheet, win32::DialogPilot&) {
        // Opening the sheet has already made the page active once. This second call must not bring
        // up the message again, so one box is expected in all.
        page.OnSetActive();
    });
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text.rfind("The  tag \"Motors.Speed\" assigned to this field has been modified.", 0), 0u)
        << boxes.shown()[0].text;
    char text[64] = {};
    driver.GetLogicalAddress(text, &context->nodeSetup, &field->address);
    EXPECT_STRNE(text, "DB10 DW4") << "the field keeps its address";
}

TEST_F(TagPageTest, AFieldOfAnotherControllerThanTheSheetsCopyIsNotCompared) {
    services.tagList = {"Motors.Speed"};
    field->address.record.tagListIndex = 1;
    win32::MessageBoxSink boxes;
    run([&](CTagDriverPpg&, CFieldPropertySheet&, win32::DialogPilot&) {},
        [&] { field->address.record.nodeKey = 3; });
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(TagPageTest, AMissingTagIsReported) {
    services.tagList = {"Motors.Gone"};
    field->address.record.tagListIndex = 1;
    win32::MessageBoxSink boxes;
    // The empty script is enough, since the report already comes while the sheet opens.
    run([&](CTagDriverPpg&, CFieldPropertySheet&, win32::DialogPilot&) {});
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "The tag \" Motors.Gone\" is not found in the database.");
}

TEST_F(TagPageTest, TheTagCombosTipShowsItsTextCutToTheTipsLength) {
    const std::string name(100, 'x');
    mdbtest::runSql(path_, "INSERT INTO TagTable VALUES (2, '" + name + "', 'DB10 DW8', 'WORD(Bin)', '');");
    // The lists were read in SetUp, so the new tag has to be read in before the page opens.
    tags_.ReInitTagVectors();
    context->newField = 1;
    run([&](CTagDriverPpg& page, CFieldPropertySheet&, win32::DialogPilot& pilot) {
        ASSERT_TRUE(pilot.chooseText(IDC_TAG_TAG, name));
        NMTTDISPINFO narrow{};
        // With TTF_IDISHWND the id field carries the control's window handle; the wide request
        // below has no such flag and passes the control id instead.
        narrow.hdr = {page.m_hWnd, reinterpret_cast<UINT_PTR>(pilot.control(IDC_TAG_TAG)), TTN_NEEDTEXTA};
        narrow.uFlags = TTF_IDISHWND;
        SendMessage(page.m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&narrow));
        ASSERT_NE(narrow.lpszText, nullptr);
        // The narrow tip buffer has 80 characters including the end mark, so 79 of the 100 remain.
        EXPECT_EQ(std::string(narrow.lpszText), name.substr(0, 79));
        NMTTDISPINFOW wide{};
        wide.hdr = {page.m_hWnd, IDC_TAG_TAG, TTN_NEEDTEXTW};
        SendMessage(page.m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&wide));
        ASSERT_NE(wide.lpszText, nullptr);
        EXPECT_EQ(std::char_traits<WCHAR>::length(wide.lpszText), 100u) << "the wide form holds up to 159";
    });
}

TEST_F(TagPageTest, OnlyInternalGroupsLeaveTheTagListEmpty) {
    mdbtest::runSql(path_, "DELETE FROM GroupTable WHERE GroupId IN (2, 3);"
                           "INSERT INTO GroupTable (GroupId, Dictionary, \"Group\") VALUES (4, 'Line', '###PLCPARAMDATA_GROUP###');");
    // Reads the changed groups again. What remains are the groups 1 and 4, both internal, so only
    // the entry for all groups is offered and no tag is listed.
    ASSERT_TRUE(tags_.InitDictionary(&database_, "Line"));
    context->newField = 1;
    run([&](CTagDriverPpg&, CFieldPropertySheet&, win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(IDC_TAG_GROUP), (std::vector<std::string>{"< All Groups >"}));
        EXPECT_TRUE(pilot.items(IDC_TAG_TAG).empty());
    });
}

}  // namespace
}  // namespace fieldsheettest
