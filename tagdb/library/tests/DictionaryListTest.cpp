// The dictionary list control: texts on request, sorting by column clicks,
// type-ahead, selection and the double click that confirms the parent.
#include <gtest/gtest.h>

#include "afxui/afxwin.h"
#include "mdb/MDCDicListCtl.h"
#include "win32ui/testing.h"

namespace {

// Takes the place of the dialog around the list. It counts WM_COMMAND messages that carry IDOK and
// passes them on to CWnd, so a test can tell whether a confirmation arrived and how many times.
class Parent : public CWnd {
public:
    int okCount = 0;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == IDOK) ++okCount;
        return CWnd::OnCommand(wParam, lParam);
    }
};

class DictionaryListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent_.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 400, 200), nullptr, 0));
        HWND list = ::CreateWindowEx(0, "SysListView32", "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, 0, 0,
                                     390, 190, parent_.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(10)),
                                     nullptr, nullptr);
        // The control object takes over an existing list view window, so this must succeed before
        // any test calls Init.
        ASSERT_TRUE(list_.SubclassWindow(list));
        // The vector holds addresses inside items_, which lets the tests compare
        // GetSelectedDicItem with &items_[n] by identity instead of by text.
        for (auto& item : items_) pointers_.push_back(&item);
    }
    void TearDown() override {
        // Detached first, because destroying the parent also destroys the child window that list_
        // is still attached to.
        list_.UnsubclassWindow();
        parent_.DestroyWindow();
    }
    std::vector<std::string> column(int sub) {
        std::vector<std::string> texts;
        for (int row = 0; row < list_.GetItemCount(); ++row) texts.push_back(list_.GetItemText(row, sub).str());
        return texts;
    }

    Parent parent_;
    MDCDicListCtl list_;
    MDCDicItem items_[3] = {{"beta", "Modbus RTU", "P32MPLC030.dll", "M1", 1},
                            {"alpha", "Internal controller", "P32MPLC089.dll", "Soft", 2},
                            {"bravo", "Another", "P32MPLC040.dll", "M3", 3}};
    std::vector<MDCDicItem*> pointers_;
};

TEST_F(DictionaryListTest, ShowsEachDictionaryAndSelectsTheFirst) {
    std::vector<MDCDicItem*> none;
    EXPECT_EQ(list_.Init(none), 0);
    EXPECT_EQ(list_.ReInit(pointers_), 1);
    EXPECT_EQ(column(0), (std::vector<std::string>{"beta", "alpha", "bravo"}));
    EXPECT_EQ(column(1), (std::vector<std::string>{"Modbus RTU", "Internal controller", "Another"}));
    // The third column shows the model, not the DLL name that stands third in each item.
    EXPECT_EQ(column(2), (std::vector<std::string>{"M1", "Soft", "M3"}));
    EXPECT_EQ(list_.GetSelectedDicItem(), &items_[0]);
    EXPECT_EQ(list_.SetDictionary("bravo"), 1);
    EXPECT_EQ(list_.GetSelectedDicItem(), &items_[2]);
    EXPECT_EQ(list_.SetDictionary("nobody"), 0);
    EXPECT_EQ(list_.SetDictionary(""), 0);
    // A failed SetDictionary does not keep the earlier choice: bravo was selected before and now
    // nothing is.
    EXPECT_EQ(list_.GetSelectedDicItem(), nullptr);
}

TEST_F(DictionaryListTest, ColumnClicksSortAndTheSameColumnTurnsTheOrder) {
    list_.Init(pointers_);
    list_.SortByColumn(1);
    EXPECT_EQ(column(1), (std::vector<std::string>{"Another", "Internal controller", "Modbus RTU"}));
    // The first click sorted upwards; the second on the same column turns the direction to -1,
    // which the click on column 0 below then inherits.
    list_.SortByColumn(1);
    EXPECT_EQ(column(1), (std::vector<std::string>{"Modbus RTU", "Internal controller", "Another"}));
    list_.SortByColumn(0);
    EXPECT_EQ(list_.GetSortDirection(), -1) << "another column keeps the direction";
    EXPECT_EQ(column(0), (std::vector<std::string>{"bravo", "beta", "alpha"}));
}

TEST_F(DictionaryListTest, TypingSelectsTheNextNameWithThatLetter) {
    list_.Init(pointers_);  // beta is selected
    // The rows are beta, alpha, bravo. The search starts below the selected row 0, passes alpha
    // and stops at bravo in row 2. The next 'b' finds nothing further down and wraps round to
    // beta.
    list_.SelectByCharacter('b');
    EXPECT_EQ(list_.GetSelectedDicItem(), &items_[2]);
    list_.SelectByCharacter('b');
    EXPECT_EQ(list_.GetSelectedDicItem(), &items_[0]) << "continues from the top";
    // No name starts with z, so the selection stays where it was.
    list_.SelectByCharacter('z');
    EXPECT_EQ(list_.GetSelectedDicItem(), &items_[0]);
}

TEST_F(DictionaryListTest, ADoubleClickOnARowConfirmsTheParent) {
    list_.Init(pointers_);
    // The notification goes to the parent, as a real list view would send it. The count rises only
    // if the parent window hands it on to the list and an IDOK command comes back.
    NMITEMACTIVATE activate{};
    activate.hdr.hwndFrom = list_.m_hWnd;
    activate.hdr.idFrom = 10;
    activate.hdr.code = NM_DBLCLK;
    activate.iItem = 1;
    ::SendMessage(parent_.m_hWnd, WM_NOTIFY, 10, reinterpret_cast<LPARAM>(&activate));
    EXPECT_EQ(parent_.okCount, 1);
    // A list view reports -1 when the click hit no row.
    activate.iItem = -1;
    ::SendMessage(parent_.m_hWnd, WM_NOTIFY, 10, reinterpret_cast<LPARAM>(&activate));
    EXPECT_EQ(parent_.okCount, 1) << "not on empty space";
}

}  // namespace
