// The key configuration (dialog 628) driven headlessly on a copy of a key
// list: what the two bars offer, adding and deleting keys, and what the
// document's list keeps on OK and on Cancel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "macrodlg/CMacroDlgConfigureKeys.h"
#include "model/macros/MacroKeyData.h"
#include "model/macros/MacroKeyDataVector.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/StripPictures.h"
#include "win32ui/testing.h"

namespace {

using win32::DialogPilot;

// Key codes in list order, so a comparison also checks where a key was inserted.
std::vector<int> Codes(const CMacroKeyDataVector& list) {
    std::vector<int> codes;
    for (const CMacroKeyData* key : list.Keys()) codes.push_back(key->GetKeyCode());
    return codes;
}

// GetItemCount answers for the selected folder, so each folder is selected in turn. Folder 0 is
// selected again at the end, because the tests go on to address its items by index.
std::vector<int> FolderSizes(CGfxOutBarCtrl& bar) {
    std::vector<int> sizes;
    for (int folder = 0; folder < bar.GetFolderCount(); ++folder) {
        bar.SetSelFolder(folder);
        sizes.push_back(bar.GetItemCount());
    }
    bar.SetSelFolder(0);
    return sizes;
}

class ConfigureKeys : public ::testing::Test {
protected:
    ConfigureKeys() {
        // Four keys, of which the configured bar shows two. The other two must still survive every
        // edit, which the comparisons of the whole list check.
        for (WORD code : {WORD{33}, WORD{5}, WORD{0x201}, WORD{253}}) documentList.Append(new CMacroKeyData(code));
    }
    // Removes a script left over when a test ends before its dialog opened, so the next test does
    // not run it.
    ~ConfigureKeys() override { win32::clearDialogScripts(); }
    // Valid just while the pilot's dialog is open, as the permanent handle map is what leads back
    // to the C++ object.
    static CMacroDlgConfigureKeys& DialogOf(DialogPilot& pilot) {
        return *dynamic_cast<CMacroDlgConfigureKeys*>(CWnd::FromHandlePermanent(pilot.dialog()));
    }

    CMacroKeyDataVector documentList;
};

// The bars' key pictures, large (632, 30 pixels) and small (633, 16 pixels):
// one for each of the 66 panel keys, each its own.
TEST(ConfigureKeysPictures, EveryKeyHasAPictureOfItsOwnInBothSizes) {
    // The pictures lie side by side in one strip: 66 * 30 = 1980 by 30 pixels, and 66 * 16 = 1056
    // by 16.
    for (const auto& [id, side] : {std::pair{632u, 30}, std::pair{633u, 16}}) {
        const QImage image = testsupport::ResourceBitmapImage(id);
        EXPECT_EQ(image.size(), QSize(side * 66, side)) << id;
        testsupport::ExpectPicturesTellApart(image, side, "key pictures " + std::to_string(id));
    }
}

// A double click, a right click on an item of the bar, as the mouse makes them.
LPARAM IconCentre(CGfxOutBarCtrl& bar, int item) {
    // Mouse messages carry the position in lParam, x in the low word and y in the high word, so
    // the bar finds the item by hit testing as with a real mouse.
    const CRect icon = bar.GetIconRect(item);
    return MAKELPARAM((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);
}
void DoubleClick(CGfxOutBarCtrl& bar, int item) { bar.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, IconCentre(bar, item)); }
void RightClick(CGfxOutBarCtrl& bar, int item) { bar.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, IconCentre(bar, item)); }

TEST_F(ConfigureKeys, AddingAndDeletingKeysChangeTheCopyTheDocumentGetsOnOk) {
    win32::PopupMenuSink menus;
    // Queued before the dialog starts, because the right click inside the script opens the menu
    // and takes this choice at once.
    menus.queueChoice(ID_OUTBAR_DELETE_KEY);
    win32::scriptNextDialog([](DialogPilot& pilot) {
        CMacroDlgConfigureKeys& dialog = DialogOf(pilot);
        // 35 + 16 + 13 = 64, the 66 panel keys less the two shown in the configured bar.
        EXPECT_EQ(FolderSizes(dialog.m_availableBar), (std::vector<int>{35, 16, 13}));
        ASSERT_EQ(dialog.m_configuredBar.GetItemCount(), 2);
        EXPECT_EQ(dialog.m_configuredBar.GetItemData(0), 33u);
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(),
                                 (testsupport::dialogPictureFolder() / "macro-628-configure-keys.png").string());

        // Read before the double click, since the added key leaves the available bar and the items
        // after it move up.
        const DWORD second = dialog.m_availableBar.GetItemData(1);
        DoubleClick(dialog.m_availableBar, 1);
        EXPECT_EQ(dialog.m_availableBar.GetItemCount(), 34);
        ASSERT_EQ(dialog.m_configuredBar.GetItemCount(), 3);
        EXPECT_EQ(dialog.m_configuredBar.GetItemData(2), second);
        // The new key goes to the end of the list, behind the two keys that the bar does not show.
        EXPECT_EQ(Codes(*dialog.m_pKeyList), (std::vector<int>{33, 5, 0x201, 253, static_cast<int>(second)}));

        RightClick(dialog.m_configuredBar, 0);  // F1 goes back
        EXPECT_EQ(dialog.m_configuredBar.GetItemCount(), 2);
        // The key returns to its old place at the front of the folder, not to the end.
        EXPECT_EQ(dialog.m_availableBar.GetItemData(0), 33u);
        pilot.press(IDOK);
    });
    std::unique_ptr<CMacroKeyDataVector> applied;
    // The callback receives ownership of the edited copy, and the function itself leaves the
    // document's list alone. That allows both lists to be compared afterwards.
    ASSERT_TRUE(macrodlg::ConfigureKeysOnCopy(documentList, nullptr,
                                              [&](std::unique_ptr<CMacroKeyDataVector> copy) { applied = std::move(copy); }));
    ASSERT_TRUE(applied);
    // Four keys, plus one added, less one deleted.
    ASSERT_EQ(applied->Keys().size(), 4u);
    EXPECT_EQ(Codes(documentList), (std::vector<int>{33, 5, 0x201, 253}));
    ASSERT_EQ(menus.shown().size(), 1u);
    EXPECT_EQ(menus.shown()[0].items.at(0).text, "&Add Key");
    EXPECT_FALSE(menus.shown()[0].items.at(0).enabled) << "the configured keys can only be deleted";
    EXPECT_EQ(menus.shown()[0].items.at(1).text, "&Delete Key");
}

TEST_F(ConfigureKeys, CancelLeavesTheDocumentsListAsItWas) {
    win32::scriptNextDialog([](DialogPilot& pilot) {
        CMacroDlgConfigureKeys& dialog = DialogOf(pilot);
        DoubleClick(dialog.m_availableBar, 0);
        DoubleClick(dialog.m_configuredBar, 0);  // the configured bar adds nothing
        // Two keys at the start plus the one added from the available bar; the second double click
        // left the count alone.
        EXPECT_EQ(dialog.m_configuredBar.GetItemCount(), 3);
        pilot.press(IDCANCEL);
    });
    bool applied = false;
    // On Cancel the function returns false and does not call the callback, so the edited copy is
    // dropped.
    EXPECT_FALSE(macrodlg::ConfigureKeysOnCopy(documentList, nullptr,
                                               [&](std::unique_ptr<CMacroKeyDataVector>) { applied = true; }));
    EXPECT_FALSE(applied);
    EXPECT_EQ(Codes(documentList), (std::vector<int>{33, 5, 0x201, 253}));
}

TEST_F(ConfigureKeys, NoticesFromOtherBarsOrWithoutARecordAreRefused) {
    win32::scriptNextDialog([](DialogPilot& pilot) {
        OUTBAR_INFO other{0, nullptr, 0, 0, 1234};
        // The three answers differ: -1 for a notice without a record, 0 for a record that names
        // bar 1234, and 1 for the move notice that names 6395.
        EXPECT_EQ(::SendMessage(pilot.dialog(), WM_OUTBAR_NOTIFY, OUTBAR_ADD_KEY, 0), -1);
        EXPECT_EQ(::SendMessage(pilot.dialog(), WM_OUTBAR_NOTIFY, OUTBAR_ADD_KEY, reinterpret_cast<LPARAM>(&other)), 0);
        OUTBAR_INFO moved{0, nullptr, 0, 1, 6395};
        EXPECT_EQ(::SendMessage(pilot.dialog(), WM_OUTBAR_NOTIFY, OUTBAR_ITEM_MOVED, reinterpret_cast<LPARAM>(&moved)), 1);
        pilot.press(IDCANCEL);
    });
    EXPECT_FALSE(macrodlg::ConfigureKeysOnCopy(documentList, nullptr, [](std::unique_ptr<CMacroKeyDataVector>) {}));
}

}  // namespace
