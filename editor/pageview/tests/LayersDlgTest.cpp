/*
 * Drives the Layers dialog through clicks, tool bar commands and in-place edits, and checks that
 * the list rows and the project's layers agree. Changes travel from the dialog to the host as
 * configure commands, which the fixture counts to see whether an action changed anything. Message
 * boxes are answered by the fixture, so no test waits for a user. The editor's layer state is
 * shared by all tests and is therefore reset around each one.
 */
#include <gtest/gtest.h>

#include "PageEditFixture.h"
#include "pageview/commands/LayerCmds.h"
#include "pageview/dialogs/LayersDlg.h"
#include "pageview/commands/NotificationCmds.h"
#include "pageview/commands/PageEditStrings.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/StripPictures.h"
#include "win32/messagebox.h"
#include "win32ui/testing.h"

namespace {

// The Layers dialog's four tool bar pictures (bitmap 161).
TEST(LayerBarPictures, EveryButtonHasAPictureOfItsOwn) {
    const QImage image = testsupport::ResourceBitmapImage(IDR_LAYER_TOOLBAR);
    // Four buttons of 16 by 15 pixels lie side by side in one strip.
    EXPECT_EQ(image.size(), QSize(16 * 4, 15));
    testsupport::ExpectPicturesTellApart(image, 16, "layer bar");
}

class LayersDlgTest : public PageEditTest {
protected:
    LayersDlgTest() {
        EditorLayerState() = LayerEditorState{};
        // The handler captures this fixture, so the destructor has to put the previous one back
        // before the object is gone.
        previous_ = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& request) {
            shown.push_back(request.text);
            return answer;
        });
    }
    ~LayersDlgTest() override {
        win32::setMessageBoxPresenter(previous_);
        EditorLayerState() = LayerEditorState{};
    }

    // Reads the three columns of a row: name, shown mark and locked mark.
    std::vector<std::string> Row(CLayersDlg& dialog, int row) {
        std::vector<std::string> texts;
        for (int column = 0; column < 3; ++column)
            texts.emplace_back(static_cast<LPCSTR>(dialog.GetList().GetItemText(row, column)));
        return texts;
    }
    std::size_t Configured() const {
        return std::count_if(host.ran.begin(), host.ran.end(),
                             [](const auto& command) { return command->GetTypeID() == PAVCMD_CONFIGURE_LAYERS; });
    }

    std::vector<std::string> shown;
    // Read when a box comes up, so a test can change the reply between two commands.
    int answer = IDYES;

private:
    win32::MessageBoxPresenter previous_;
};

TEST_F(LayersDlgTest, ShowsTheLayersAndTogglesTheirFlags) {
    CLayersDlg dialog(&host);
    ASSERT_TRUE(dialog.Create());
    // Creating the dialog registers it with the host as an observer.
    EXPECT_EQ(host.observers, std::vector<IMvcObserver*>{&dialog});
    ASSERT_EQ(dialog.GetList().GetItemCount(), 2);
    EXPECT_EQ(Row(dialog, 0), (std::vector<std::string>{"Layer 1", "-", " "})) << "only-active mode is on at start";
    EXPECT_EQ(dialog.GetToolBar().GetCount(), 4);

    dialog.OnCellClick(0, LAYER_COLUMN_SHOW);
    EXPECT_EQ(Configured(), 0u) << "the Show column does not toggle in only-active mode";

    // CheckDlgButton changes the check mark without sending a click, so the handler is called by
    // hand.
    dialog.CheckDlgButton(IDC_ONLY_ACTIVE_LAYER, BST_UNCHECKED);
    dialog.OnOnlyActiveLayer();
    EXPECT_FALSE(EditorLayerState().onlyActive);
    EXPECT_EQ(Row(dialog, 1), (std::vector<std::string>{"Background Layer", "X", " "}));
    dialog.OnCellClick(1, LAYER_COLUMN_SHOW);
    dialog.OnCellClick(1, LAYER_COLUMN_LOCK);
    dialog.OnCellClick(7, LAYER_COLUMN_LOCK);  // no such row: ignored
    EXPECT_EQ(Row(dialog, 1), (std::vector<std::string>{"Background Layer", " ", "X"}));
    // The layer was shown and unlocked; the first click clears the shown flag and the second sets
    // the locked one, which leaves only the latter.
    EXPECT_EQ(host.layers[1].flags, LAYER_LOCKED) << "each change reaches the project at once";
    EXPECT_EQ(Configured(), 3u);
    win32::renderWindowToPng(dialog.GetSafeHwnd(), (testsupport::dialogPictureFolder() / "LayersDialog.png").string());
}

TEST_F(LayersDlgTest, InsertsDeletesAndReordersLayers) {
    CLayersDlg dialog(&host);
    ASSERT_TRUE(dialog.Create());
    dialog.SendMessage(WM_COMMAND, ID_LAYER_INSERT);
    // The new layer lands below the two default ones, in row 2, and takes its name from the free
    // id 2.
    EXPECT_EQ(Row(dialog, 2)[0], "Layer 2");
    ASSERT_EQ(host.layers.size(), 3u);
    // The new layer's name opens for editing; Enter keeps it as it is.
    const HWND edit = dialog.GetList().GetEditControl();
    ASSERT_NE(edit, nullptr);
    ::SendMessage(edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(dialog.GetList().GetEditControl(), nullptr);

    // The inserted layer is still the selected row, so the moves carry it from index 2 to 1 and
    // then to 0.
    dialog.SendMessage(WM_COMMAND, ID_LAYER_MOVE_UP);
    EXPECT_EQ(host.layers[1].name, "Layer 2");
    dialog.SendMessage(WM_COMMAND, ID_LAYER_MOVE_UP);
    dialog.SendMessage(WM_COMMAND, ID_LAYER_MOVE_UP);  // the first row goes no higher
    EXPECT_EQ(host.layers[0].name, "Layer 2");

    // The object is put on layer id 2. That layer now stands in row 0, so deleting its objects has
    // to go by id and not by row.
    Add({0, 0, 6, 8}, 2);
    answer = IDNO;
    dialog.SendMessage(WM_COMMAND, ID_LAYER_DELETE);
    EXPECT_EQ(host.layers.size(), 3u) << "No keeps the layer";
    answer = IDYES;
    dialog.SendMessage(WM_COMMAND, ID_LAYER_DELETE);
    EXPECT_EQ(shown.back(), "All objects in the layer will be deleted from all pages. Do you wish to continue?");
    EXPECT_EQ(dialog.GetWorkingLayers().size(), 2u);
    EXPECT_EQ(host.layers.size(), 2u);
    EXPECT_EQ(Page().GetObjectCount(), 0) << "its objects went with it";
}

// A name typed in place is the layer's new name; Escape or an empty name
// keeps the old one, and no layer is deleted while a name is being edited.
TEST_F(LayersDlgTest, RenamesALayerInPlace) {
    CLayersDlg dialog(&host);
    ASSERT_TRUE(dialog.Create());
    // Opens the editor on a row, checks the text it starts with, replaces the text and ends the
    // edit with the given key.
    const auto type = [&](int row, const char* text, UINT key) {
        const HWND edit = dialog.GetList().EditLabel(row);
        // A failed assertion leaves only this lambda; the calling test goes on.
        ASSERT_NE(edit, nullptr);
        // Hides the fixture's list of message texts inside the lambda.
        char shown[64] = {};
        ::GetWindowText(edit, shown, sizeof shown);
        EXPECT_EQ(std::string(shown), host.layers[static_cast<std::size_t>(row)].name) << "the edit starts with the name";
        ::SetWindowText(edit, text);
        ::SendMessage(edit, WM_KEYDOWN, key, 0);
    };
    // The cases build on one another: the second and third expect the name that the first one
    // stored.
    const struct {
        const char* typed;
        UINT key;
        const char* name;
    } cases[] = {
        {"Front", VK_RETURN, "Front"},
        {"Back", VK_ESCAPE, "Front"},
        {"", VK_RETURN, "Front"},
    };
    for (const auto& edit : cases) {
        type(0, edit.typed, edit.key);
        EXPECT_EQ(host.layers[0].name, edit.name) << edit.typed;
        EXPECT_EQ(Row(dialog, 0)[0], edit.name) << edit.typed;
    }
    EXPECT_EQ(Configured(), 1u) << "only the kept name is a change";

    // The editor is left open on purpose. The prepared answer is Yes, so a question that did
    // appear would also delete the layer.
    dialog.GetList().EditLabel(1);
    dialog.SendMessage(WM_COMMAND, ID_LAYER_DELETE);
    EXPECT_TRUE(shown.empty()) << "no question while a name is edited";
    EXPECT_EQ(host.layers.size(), 2u);
}

TEST_F(LayersDlgTest, FollowsTheProject) {
    CLayersDlg dialog(&host);
    ASSERT_TRUE(dialog.Create());
    CSelectLayerCmd select(&host, 1);
    select.Execute();
    // The test delivers the notification itself, and the dialog takes the current layer from the
    // command.
    dialog.OnUpdate(nullptr, &select);
    EXPECT_EQ(dialog.GetCurrentLayer(), 1u);
    // An empty name is refused here as well, so only the second call has an effect.
    dialog.RenameLayer(0, "");
    dialog.RenameLayer(0, "Front");
    EXPECT_EQ(host.layers[0].name, "Front");

    CProjectUnloadCmd unload(&host);
    dialog.OnUpdate(nullptr, &unload);
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr) << "the dialog closes with the project";
    // Closing also takes the dialog off the host's observer list, so no pointer to it stays
    // behind.
    EXPECT_TRUE(host.observers.empty());
}

}  // namespace
