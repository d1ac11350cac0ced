// The indirect addressing dialog around an embedded field sheet.
#include "FieldSheetFixture.h"
#include "fieldsheet/FieldIndirectDlg.h"
#include "fieldsheet/resource.h"
#include "testsupport/DialogPictures.h"

namespace fieldsheettest {
namespace {

// Drives the indirect addressing dialog through its count, minimum, OK and delete controls and
// checks the entries and the field's record. The fixture turns the field into a selector with the
// range 0 to 0, and run() opens the dialog around a fresh sheet for each script. The scripts look
// at the dialog's working selector and entries while it is open; after OK, the test reads the list
// that the field's record refers to. The range and the entry count move together: the maximum is
// the minimum plus the count minus 1.
class IndirectDlgTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        field->address.record.protocolCode = 0x1000;
        field->display.displayType = 0;
        field->display.flags &= static_cast<BYTE>(~kDispSigned);
        field->display.minimum = 0;
        field->display.maximum = 0;
        field->indexFlags = 1;
    }
    INT_PTR run(const std::function<void(CFieldIndirectDlg&, win32::DialogPilot&)>& script) {
        CFieldPropertySheet sheet(context.get(), &driver, "Field", nullptr, 0, &services);
        sheet.AddControllerPage(FALSE, TRUE);
        // The dialog gets a pointer to the sheet, so the sheet is declared first and outlives it.
        CFieldIndirectDlg dialog(context.get(), &driver, &sheet, nullptr, nullptr);
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            script(dialog, pilot);
            // Closes the dialog for scripts that only look at it. A script that has already ended
            // it, by OK or delete, keeps its own result.
            if (!pilot.ended()) pilot.press(IDCANCEL);
        });
        return dialog.DoModal();
    }
    // Putting text into the control does not move the focus, so the kill-focus notification is
    // sent by hand. Settling afterwards lets the dialog finish before the caller reads the
    // entries.
    static void leaveCount(win32::DialogPilot& pilot, const std::string& count) {
        pilot.setText(IDC_INDIRECT_COUNT, count);
        SendMessage(pilot.dialog(), WM_COMMAND, MAKEWPARAM(IDC_INDIRECT_COUNT, EN_KILLFOCUS),
                    reinterpret_cast<LPARAM>(pilot.control(IDC_INDIRECT_COUNT)));
        win32::DialogPilot::settle();
    }
    // The texts of the selector's entries in the tree.
    static std::vector<std::string> entryTitles(HWND tree) {
        std::vector<std::string> titles;
        // The root is only the way in: the loop starts at its first child and follows the
        // siblings, so the root's own text is not in the result.
        const auto root = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        for (auto item = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
             item != nullptr;
             item = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
            char text[300] = {};
            TVITEM tv{};
            tv.mask = TVIF_TEXT;
            tv.hItem = item;
            tv.pszText = text;
            // The tree copies at most this many characters including the end mark, so longer
            // titles come back cut.
            tv.cchTextMax = sizeof text;
            SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&tv));
            titles.emplace_back(text);
        }
        return titles;
    }

    TestServices services;
};

TEST_F(IndirectDlgTest, ASelectorWithoutEntriesOpensWithOne) {
    run([&](CFieldIndirectDlg& dialog, win32::DialogPilot& pilot) {
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(),
                                             (testsupport::dialogPictureFolder() / "FieldSheet-187.png").string()));
        EXPECT_EQ(dialog.GetEntryCount(), 1);
        EXPECT_EQ(pilot.text(IDC_INDIRECT_COUNT), "1");
        EXPECT_EQ(pilot.text(IDC_INDIRECT_MIN), "0");
        const std::vector<std::string> titles = entryTitles(dialog.GetTree());
        ASSERT_EQ(titles.size(), 1u);
        // rfind with position 0 matches only at the start, so this checks the prefix and leaves
        // the rest of the title open.
        EXPECT_EQ(titles[0].rfind("0:   ", 0), 0u) << titles[0];
        const tagFIELDREC* entry = dialog.GetEntry(0);
        // Of the two lowest bits the first must be clear and the second set, while the selector
        // itself starts with flags 1.
        EXPECT_EQ(entry->indexFlags & 3, 2) << "an entry is not shown as an index and is one";
    });
}

// The count is held between 1 and 256 and the corrected number is shown. A count of 300 becomes
// 256 with maximum 255; 0 and -5 become 1 with maximum 0; 4 stays and gives maximum 3.
TEST_F(IndirectDlgTest, CountAndMinKeepTheEntriesInStepWithTheRange) {
    struct Case {
        const char* count;
        int entries;
        const char* shown;
    } cases[] = {{"300", 256, "256"}, {"0", 1, "1"}, {"-5", 1, "1"}, {"4", 4, "4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        run([&](CFieldIndirectDlg& dialog, win32::DialogPilot& pilot) {
            leaveCount(pilot, c.count);
            EXPECT_EQ(dialog.GetEntryCount(), c.entries);
            EXPECT_EQ(pilot.text(IDC_INDIRECT_COUNT), c.shown);
            const DWORD maximum = dialog.GetWorkingSelector()->display.maximum;
            EXPECT_EQ(maximum, static_cast<DWORD>(c.entries - 1)) << "maximum = minimum + count - 1";
        });
    }
}

TEST_F(IndirectDlgTest, ANewMinimumRetitlesTheEntries) {
    run([&](CFieldIndirectDlg& dialog, win32::DialogPilot& pilot) {
        leaveCount(pilot, "4");
        // Setting the text is enough for the minimum; no kill-focus message is sent as for the
        // count. With four entries, a minimum of 10 gives the titles 10 to 13 and the maximum 13.
        pilot.setText(IDC_INDIRECT_MIN, "10");
        win32::DialogPilot::settle();
        std::vector<std::string> prefixes;
        // The number before the colon is the entry's value in the range; the rest of the title is
        // not compared.
        for (const std::string& title : entryTitles(dialog.GetTree())) prefixes.push_back(title.substr(0, title.find(':')));
        EXPECT_EQ(prefixes, (std::vector<std::string>{"10", "11", "12", "13"}));
        EXPECT_EQ(dialog.GetEntryCount(), 4);
        const DWORD minimum = dialog.GetWorkingSelector()->display.minimum;
        const DWORD maximum = dialog.GetWorkingSelector()->display.maximum;
        EXPECT_EQ(minimum, 10u);
        EXPECT_EQ(maximum, 13u);
    });
}

TEST_F(IndirectDlgTest, OkWritesTheEntriesInOrderAndFreesWhatTheyReplace) {
    // The field starts with two entries of its own.
    tagFIELDREC old[2] = {*field, *field};
    // Keys 40 and 41 tell the two stored entries apart, so reading 41 from entry 1 shows that they
    // were loaded in order.
    old[0].address.record.nodeKey = 40;
    old[1].address.record.nodeKey = 41;
    // extraRecords holds a value from heapAlloc and not a plain pointer; resolve turns it into
    // bytes for a given size.
    field->extraRecords = win32::heapAlloc(sizeof old);
    std::memcpy(win32::resolve(field->extraRecords, sizeof old).data(), old, sizeof old);
    field->extraCount = 2;
    // With the minimum 0 this makes a range of two, matching the two stored records.
    field->display.maximum = 1;
    // Counted with the old list in place. OK swaps one list for another, so an equal count
    // afterwards means that the old list and the working copies were freed.
    const std::size_t blocksBefore = win32::liveBlockCount();

    EXPECT_EQ(run([&](CFieldIndirectDlg& dialog, win32::DialogPilot& pilot) {
                  EXPECT_EQ(dialog.GetEntryCount(), 2);
                  EXPECT_EQ(WORD{dialog.GetEntry(1)->address.record.nodeKey}, 41) << "the field's own entries";
                  leaveCount(pilot, "3");
                  // The numbers 100 to 102 mark each entry's position, so the loop at the end can
                  // check the order in the written list.
                  for (int i = 0; i < 3; ++i) dialog.GetEntry(i)->address.record.tagIndex = static_cast<WORD>(100 + i);
                  pilot.press(IDOK);
              }),
              1);
    EXPECT_EQ(win32::liveBlockCount(), blocksBefore) << "the replaced list and the dialog's copies are gone";
    ASSERT_EQ(WORD{field->extraCount}, 3);
    const std::span<BYTE> list = win32::resolve(field->extraRecords, 3 * sizeof(tagFIELDREC));
    ASSERT_FALSE(list.empty());
    for (int i = 0; i < 3; ++i) {
        tagFIELDREC entry;
        std::memcpy(&entry, list.data() + i * sizeof entry, sizeof entry);
        EXPECT_EQ(WORD{entry.address.record.tagIndex}, 100 + i);
    }
    // The new list belongs to the field's record after OK, so the test has to free it.
    win32::heapFree(field->extraRecords);
}

TEST_F(IndirectDlgTest, AnExtraCountBeyondItsBlockGivesNoEntriesFromIt) {
    field->extraRecords = win32::heapAlloc(sizeof(tagFIELDREC));
    // The block has room for one record but the count claims 50. Nothing is taken from such a
    // list, not even the record that would fit.
    field->extraCount = 50;
    run([&](CFieldIndirectDlg& dialog, win32::DialogPilot&) {
        EXPECT_EQ(dialog.GetEntryCount(), 1) << "the list is refused; the selector gets one new entry";
    });
    win32::heapFree(field->extraRecords);
}

TEST_F(IndirectDlgTest, TheDeleteButtonEndsWithTheDeleteValue) {
    win32::MessageBoxSink boxes;
    boxes.queueAnswer(IDOK);
    EXPECT_EQ(run([&](CFieldIndirectDlg&, win32::DialogPilot& pilot) {
                  SendMessage(pilot.dialog(), WM_COMMAND, fieldsheet::kDeleteFieldButton, 0);
              }),
              fieldsheet::kDeleteField);
}

}  // namespace
}  // namespace fieldsheettest
