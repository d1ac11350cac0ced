// The program started as its main starts it: a new keypad, a keypad file
// from the command line, and saving through the File menu's command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "afxui/CDocument.h"
#include "afxui/CFileDialog.h"
#include "afxui/CommandIds.h"
#include "keypad/MirButton.h"
#include "keypad/MirKeyApp.h"
#include "keypad/MirKeyDoc.h"
#include "keypad/MirKeyView.h"
#include "keypad/SymValue.h"
#include "senddlg/SendDlgHost.h"
#include "afxui/CPropertySheet.h"
#include "keypad/MirKeyController.h"
#include "afxui/Gdi.h"
#include "win32ui/clipboard.h"
#include "win32ui/commctrl.h"
#include "win32ui/gdi.h"
#include "win32ui/htmlhelp.h"
#include "win32ui/print.h"
#include "win32ui/messages.h"
#include "win32ui/windows.h"
#include "win32ui/testing.h"
#include "testsupport/MenuItems.h"

using namespace keypad;

namespace {

class KeypadAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("keypad-app-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        // Each canvas's transfer manager keeps its link settings here, not in the program folder.
        senddlg::setHostIdentity(senddlg::HostIdentity{"Quen\\", "KeypadPavimo", folder.string() + "/"});
    }
    void TearDown() override {
        if (app) {
            if (app->m_pMainWnd != nullptr) app->m_pMainWnd->DestroyWindow();
            app->ExitInstance();
            app.reset();
        }
        senddlg::setHostIdentity(std::nullopt);
        std::filesystem::remove_all(folder);
    }

    BOOL start(std::vector<std::string> arguments) {
        args = std::move(arguments);
        std::vector<const char*> argv;
        for (const std::string& arg : args) argv.push_back(arg.c_str());
        app = std::make_unique<CMirKeyApp>();
        app->SetCommandLine(static_cast<int>(argv.size()), argv.data());
        return app->InitInstance();
    }
    std::vector<CDocument*> documents() const {
        return app->m_pDocManager ? app->m_pDocManager->GetTemplates().at(0)->GetDocuments()
                                  : std::vector<CDocument*>{};
    }

    // A keypad file of one key.
    static bool saveKeypadWithAKeyAt(const std::filesystem::path& path, int x, int y) {
        CMirKeyDoc source;
        auto key = std::make_unique<CMirButton>();
        key->InitSymbol(48, 32);
        key->SetBounds({x, y, x + 48, y + 32});
        source.GetModel().AppendChild(std::move(key));
        return source.OnSaveDocument(path.string().c_str()) != FALSE;
    }
    static bool saveKeypadWithAKey(const std::filesystem::path& path) { return saveKeypadWithAKeyAt(path, 16, 32); }

    std::filesystem::path folder;
    std::vector<std::string> args;
    std::unique_ptr<CMirKeyApp> app;
    win32::MessageBoxSink boxes;
};

TEST_F(KeypadAppTest, withoutAFileTheProgramStartsOnANewKeypad) {
    ASSERT_TRUE(start({}));
    const auto docs = documents();
    ASSERT_EQ(docs.size(), 1u);
    auto* doc = dynamic_cast<CMirKeyDoc*>(docs[0]);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetModel().GetIntProperty(CMirKeyModel::NumColors), 16);
    EXPECT_EQ(doc->GetModel().ChildCount(), 0u);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(KeypadAppTest, aKeypadFileOnTheCommandLineOpensAndSavesThroughTheFileMenu) {
    const auto path = folder / "pad.kbd";
    ASSERT_TRUE(saveKeypadWithAKey(path));
    ASSERT_TRUE(start({path.string()}));
    const auto docs = documents();
    ASSERT_EQ(docs.size(), 1u);
    auto* doc = dynamic_cast<CMirKeyDoc*>(docs[0]);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetModel().ChildCount(), 1u);
    EXPECT_STREQ(doc->GetTitle().GetString(), "pad.kbd");

    doc->GetModel().Properties().Set(CMirKeyModel::KeyboardName, std::string("Saved"));
    doc->GetModel().SetModified(true);
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_FALSE(doc->IsModified());

    CMirKeyDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path.string().c_str()));
    EXPECT_EQ(reopened.GetModel().Properties().GetText(CMirKeyModel::KeyboardName), "Saved");
    EXPECT_EQ(reopened.GetModel().ChildCount(), 1u);
}

TEST_F(KeypadAppTest, aFileThatIsNoKeypadEndsTheStartAfterTheFrameworkMessage) {
    const auto path = folder / "bad.kbd";
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    std::fputs("not a keypad", file);
    std::fclose(file);
    EXPECT_FALSE(start({path.string()}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Unexpected file format.");
}

TEST_F(KeypadAppTest, exportToRomFileWritesTheImageWhereTheUserChose) {
    const auto path = folder / "pad.kbd";
    ASSERT_TRUE(saveKeypadWithAKey(path));
    ASSERT_TRUE(start({path.string()}));
    const auto image = folder / "chosen.rom";
    std::vector<std::string> asked;
    bool cancel = true;
    const FileDialogPresenter previous = AfxSetFileDialogPresenter([&](CFileDialog& dialog) -> INT_PTR {
        asked.push_back(std::string(dialog.m_strFileName.GetString()) + "." + dialog.m_strDefExt.GetString());
        if (cancel) return IDCANCEL;
        dialog.m_strFileName = image.string().c_str();
        return IDOK;
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_EXPORT_ROM, 0);
    EXPECT_FALSE(std::filesystem::exists(image));
    cancel = false;
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_EXPORT_ROM, 0);
    AfxSetFileDialogPresenter(previous);

    EXPECT_EQ(asked, (std::vector<std::string>{"MirKeyboard.rom", "MirKeyboard.rom"}));
    ASSERT_TRUE(std::filesystem::exists(image));
    std::ifstream in(image, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // The image carries the document's title as its name.
    ASSERT_GT(bytes.size(), 20u);
    EXPECT_EQ(std::string(bytes.begin() + 13, bytes.begin() + 20), "pad.kbd");
    EXPECT_TRUE(boxes.shown().empty());
}

// Keys placed with the Edit menu and the mouse, undone, saved, closed and
// opened again; the window is written as "pages/KeypadPavimo_Main.png".
TEST_F(KeypadAppTest, keysPlacedWithTheMouseAreSavedAndComeBackWhereTheyWere) {
    ASSERT_TRUE(start({}));
    HWND main = app->m_pMainWnd->GetSafeHwnd();
    auto* frame = dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<CMirKeyView*>(frame->MDIGetActive()->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetViewport(), nullptr);
    // The canvas covers the default 640 x 400 panel and its last pixels.
    EXPECT_EQ(view->GetTotalSize().cx, 641);
    EXPECT_EQ(view->GetTotalSize().cy, 401);
    auto click = [&](int x, int y) { view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); };

    ASSERT_TRUE(win32::chooseMenuBarItem(main, ID_INSERT_BUTTON));
    click(13, 20);
    ASSERT_TRUE(win32::chooseMenuBarItem(main, ID_INSERT_VALUE));
    click(100, 70);  // 12.5 cells round away to 13
    ASSERT_TRUE(win32::chooseMenuBarItem(main, ID_INSERT_BUTTON));
    click(200, 200);
    ASSERT_TRUE(win32::chooseMenuBarItem(main, ID_EDIT_UNDO));  // the third key goes again
    ASSERT_TRUE(win32::chooseMenuBarItem(main, ID_INSERT_BUTTON));
    click(636, 10);  // no room: refused
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown().back().text, "Out of bounds!");

    auto* doc = view->GetDocument();
    ASSERT_EQ(doc->GetModel().ChildCount(), 2u);
    EXPECT_TRUE(doc->IsModified());
    click(20, 20);
    EXPECT_EQ(view->GetController()->SelectionText(), "x:16 y:16 w:48 h:32");
    win32::DialogPilot::settle();
    std::filesystem::create_directories("pages");
    EXPECT_TRUE(win32::renderWindowToPng(main, "pages/KeypadPavimo_Main.png"));

    const auto path = folder / "placed.kbd";
    const FileDialogPresenter previous = AfxSetFileDialogPresenter([&](CFileDialog& dialog) -> INT_PTR {
        dialog.m_strFileName = path.string().c_str();
        return IDOK;
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_CLOSE, 0);
    EXPECT_TRUE(documents().empty());
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    AfxSetFileDialogPresenter(previous);

    const auto docs = documents();
    ASSERT_EQ(docs.size(), 1u);
    const CMirKeyModel& model = dynamic_cast<CMirKeyDoc*>(docs[0])->GetModel();
    ASSERT_EQ(model.ChildCount(), 2u);
    EXPECT_NE(dynamic_cast<CMirButton*>(model.GetChild(0)), nullptr);
    EXPECT_EQ(model.GetChild(0)->GetBounds(), (diagram::ODRect{16, 16, 64, 48}));
    EXPECT_NE(dynamic_cast<CSymValue*>(model.GetChild(1)), nullptr);
    EXPECT_EQ(model.GetChild(1)->GetBounds(), (diagram::ODRect{104, 64, 152, 96}));
    EXPECT_FALSE(docs[0]->IsModified());
}

// Delete, Cut, Copy and Paste of the Edit menu work on the selected keys,
// each one undo step, and are offered only when they have something to do.
TEST_F(KeypadAppTest, theEditMenuDeletesCutsCopiesAndPastesTheSelectedKeys) {
    ASSERT_TRUE(start({}));
    HWND main = app->m_pMainWnd->GetSafeHwnd();
    auto* frame = dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<CMirKeyView*>(frame->MDIGetActive()->GetActiveView());
    ASSERT_NE(view, nullptr);
    const CMirKeyModel& model = view->GetDocument()->GetModel();
    auto click = [&](int x, int y) {
        view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    };
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    ASSERT_TRUE(win32::chooseMenuBarItem(main, ID_INSERT_BUTTON));
    click(13, 20);
    ASSERT_EQ(model.ChildCount(), 1u);
    view->GetController()->ClearSelection();
    EXPECT_FALSE(win32::chooseMenuBarItem(main, ID_EDIT_COPY)) << "nothing is selected";
    EXPECT_FALSE(win32::chooseMenuBarItem(main, ID_EDIT_CLEAR));
    EXPECT_FALSE(win32::chooseMenuBarItem(main, ID_EDIT_PASTE)) << "nothing was copied";

    click(20, 20);
    ASSERT_TRUE(win32::chooseMenuBarItem(main, ID_EDIT_COPY));
    ASSERT_TRUE(win32::chooseMenuBarItem(main, ID_EDIT_PASTE));
    ASSERT_EQ(model.ChildCount(), 2u);
    EXPECT_NE(dynamic_cast<const CMirButton*>(model.GetChild(1)), nullptr);
    EXPECT_EQ(model.GetChild(1)->GetBounds(), model.GetChild(0)->GetBounds());
    EXPECT_NE(model.GetChild(1)->GetId(), model.GetChild(0)->GetId());
    ASSERT_EQ(view->GetController()->GetSelection().size(), 1u);
    EXPECT_EQ(view->GetController()->GetSelection()[0], model.GetChild(1)) << "the pasted key is selected";

    ASSERT_TRUE(win32::chooseMenuBarItem(main, ID_EDIT_CLEAR));
    EXPECT_EQ(model.ChildCount(), 1u);
    EXPECT_FALSE(win32::chooseMenuBarItem(main, ID_EDIT_CLEAR));

    click(20, 20);
    ASSERT_TRUE(win32::chooseMenuBarItem(main, ID_EDIT_CUT));
    EXPECT_EQ(model.ChildCount(), 0u);
    ASSERT_TRUE(win32::chooseMenuBarItem(main, ID_EDIT_PASTE));
    EXPECT_EQ(model.ChildCount(), 1u);
    ASSERT_TRUE(win32::chooseMenuBarItem(main, ID_EDIT_UNDO));  // the paste
    ASSERT_TRUE(win32::chooseMenuBarItem(main, ID_EDIT_UNDO));  // the cut
    EXPECT_EQ(model.ChildCount(), 1u);
    EXPECT_TRUE(boxes.shown().empty());
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

// Save As names the keypad by its new file in the captions and the Window
// menu; a dragged key's place is in the status bar at once; Page Setup
// chooses the printer's paper.
TEST_F(KeypadAppTest, saveAsRenamesTheWindowsADragShowsItsPlaceAndPageSetupIsOffered) {
    const auto path = folder / "pad.kbd";
    ASSERT_TRUE(saveKeypadWithAKey(path));  // a key at 16, 32 of 48 x 32
    ASSERT_TRUE(start({}));
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    const HWND main = frame->GetSafeHwnd();
    const auto caption = [](HWND window) {
        char text[256] = "";
        ::GetWindowText(window, text, sizeof text);
        return std::string(text);
    };
    CMDIChildWnd* child = frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(caption(child->GetSafeHwnd()), "KeypadPavimo1");

    const auto saved = folder / "saved.kbd";
    const FileDialogPresenter previous = AfxSetFileDialogPresenter([&](CFileDialog& dialog) -> INT_PTR {
        dialog.m_strFileName = saved.string().c_str();
        return IDOK;
    });
    ASSERT_TRUE(win32::chooseMenuBarItem(main, ID_FILE_SAVE_AS));
    AfxSetFileDialogPresenter(previous);
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(caption(child->GetSafeHwnd()), "saved.kbd");
    EXPECT_NE(caption(main).find("saved.kbd"), std::string::npos) << caption(main);
    bool listed = false;
    for (const win32::PopupMenuEntry& entry : win32::openMenuBarPopup(main, 3)) {
        EXPECT_EQ(entry.text.find("KeypadPavimo1"), std::string::npos) << entry.text;
        listed = listed || entry.text.find("saved.kbd") != std::string::npos;
    }
    EXPECT_TRUE(listed);

    app->m_pMainWnd->DestroyWindow();
    app->ExitInstance();
    app.reset();
    ASSERT_TRUE(start({path.string()}));
    frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    auto* view = dynamic_cast<CMirKeyView*>(frame->MDIGetActive()->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 40));
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(62, 70));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(62, 70));
    EXPECT_STREQ(frame->GetStatusBar().GetPaneText(2).GetString(), "x:48 y:64 w:48 h:32");

    int setups = 0;
    win32::setPrintDialogPresenter([&](const win32::PrintDialogRequest&) {
        ++setups;
        return win32::PrintDialogAnswer{};
    });
    EXPECT_TRUE(win32::chooseMenuBarItem(frame->GetSafeHwnd(), 57605));
    win32::setPrintDialogPresenter({});
    EXPECT_EQ(setups, 1);
}

// The grid changed in the keyboard sheet opened from the Edit menu halves
// every key; undo gives keys and grid back, also to a key whose halved place
// (52, 24) is off the grid of 8 x 16 it came from.
TEST_F(KeypadAppTest, theKeyboardSheetOfTheEditMenuRescalesTheKeysAndUndoRestoresThem) {
    const struct {
        int x, y;
        diagram::ODRect halved;
    } cases[] = {{16, 32, {8, 16, 32, 32}}, {104, 48, {52, 24, 76, 40}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "a key at " << c.x << ", " << c.y);
        const auto path = folder / "pad.kbd";
        ASSERT_TRUE(saveKeypadWithAKeyAt(path, c.x, c.y));  // 48 x 32
        ASSERT_TRUE(start({path.string()}));
        HWND main = app->m_pMainWnd->GetSafeHwnd();
        auto* doc = dynamic_cast<CMirKeyDoc*>(documents().at(0));
        const diagram::CODComponent* key = doc->GetModel().GetChild(0);
        win32::scriptNextDialog([](win32::DialogPilot& sheet) {
            // The Panel tab clicked as a user does.
            const HWND tab = sheet.control(AFX_IDC_TAB_CONTROL);
            ASSERT_NE(tab, nullptr);
            RECT rect{};
            SendMessage(tab, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect));
            const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
            SendMessage(tab, WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessage(tab, WM_LBUTTONUP, 0, at);
            win32::DialogPilot::settle();
            HWND page = nullptr;
            for (HWND child = GetWindow(sheet.dialog(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                if (GetDlgItem(child, 1003) != nullptr) page = child;
            ASSERT_NE(page, nullptr);
            win32::DialogPilot panel(page);
            panel.setText(1003, "4");
            panel.setText(1004, "8");
            sheet.press(IDOK);
        });
        ASSERT_TRUE(win32::chooseMenuBarItem(main, ID_KEYBOARD_PROPERTIES));
        EXPECT_EQ(win32::pendingDialogScripts(), 0u);
        EXPECT_EQ(key->GetBounds(), c.halved);
        ASSERT_TRUE(win32::chooseMenuBarItem(main, ID_EDIT_UNDO));  // the sheet's OK, grid width and height at once
        EXPECT_EQ(key->GetBounds(), (diagram::ODRect{c.x, c.y, c.x + 48, c.y + 32}));
        EXPECT_FALSE(win32::chooseMenuBarItem(main, ID_EDIT_UNDO));
        EXPECT_EQ(doc->GetModel().GetIntProperty(CMirKeyModel::GridWidth), 8);
        EXPECT_TRUE(boxes.shown().empty());
        app->m_pMainWnd->DestroyWindow();
        app->ExitInstance();
        app.reset();
    }
}

// The shell: the status bar follows the mouse and the selection, every help
// request opens the editor's topic, and the about box shows the version; the
// about box is written as "pages/100.png".
TEST_F(KeypadAppTest, theStatusBarHelpAndAboutBoxOfTheMainFrame) {
    const auto path = folder / "pad.kbd";
    ASSERT_TRUE(saveKeypadWithAKey(path));  // a key at 16, 32 of 48 x 32
    ASSERT_TRUE(start({path.string()}));
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CMirKeyStatusBar& bar = frame->GetStatusBar();
    ASSERT_EQ(bar.GetCount(), 6);
    auto* view = dynamic_cast<CMirKeyView*>(frame->MDIGetActive()->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 40));
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(30, 45));
    EXPECT_STREQ(bar.GetPaneText(1).GetString(), "x:30 y:45");
    EXPECT_STREQ(bar.GetPaneText(2).GetString(), "x:16 y:32 w:48 h:32");
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 300));
    EXPECT_STREQ(bar.GetPaneText(2).GetString(), "-  -");
    bar.ShowSelection(1, 2, -1, -1);
    EXPECT_STREQ(bar.GetPaneText(2).GetString(), "-  -");
    bar.ShowPosition(3, 4);
    EXPECT_STREQ(bar.GetPaneText(1).GetString(), "x:3 y:4");

    win32::clearHelpRequests();
    const HWND main = frame->GetSafeHwnd();
    ASSERT_TRUE(win32::chooseMenuBarItem(main, 57667));
    frame->SendMessage(WM_COMMAND, 57670, 0);  // F1
    const auto requests = win32::helpRequests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.file, frame->GetHelpFile() + "::Reference/Tools_Menu/Keypad_Pavimo/Tools_Keypad_Pavimo.htm");
        EXPECT_EQ(request.caller, main);
    }
    EXPECT_EQ(std::filesystem::path(frame->GetHelpFile()).filename(), "Pavimo.chm");

    std::string about;
    win32::scriptNextDialog([&](win32::DialogPilot& dialog) {
        about = dialog.text(1086);
        std::filesystem::create_directories("pages");
        win32::renderWindowToPng(dialog.dialog(), "pages/100.png");
        dialog.press(IDOK);
    });
    ASSERT_TRUE(win32::chooseMenuBarItem(main, 57664));
    EXPECT_EQ(about, "Keypad Pavimo\nVersion 1.07.00");
}

// A right click offers the key's menu on a key and the keyboard's menu on
// the empty canvas, whose "Properties" opens the keyboard sheet.
TEST_F(KeypadAppTest, aRightClickOffersTheMenuOfWhatIsUnderThePointer) {
    const auto path = folder / "pad.kbd";
    ASSERT_TRUE(saveKeypadWithAKey(path));  // a key at 16, 32 of 48 x 32
    ASSERT_TRUE(start({path.string()}));
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    auto* view = dynamic_cast<CMirKeyView*>(frame->MDIGetActive()->GetActiveView());
    ASSERT_NE(view, nullptr);
    auto rightClick = [&](int x, int y) {
        view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
        view->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(x, y));
    };
    win32::PopupMenuSink menus;
    auto texts = [&](std::size_t index) {
        std::vector<std::string> shown;
        for (const auto& item : menus.shown().at(index).items)
            if (!item.separator) shown.push_back(item.text);
        return shown;
    };
    rightClick(20, 40);
    ASSERT_EQ(menus.shown().size(), 1u);
    EXPECT_EQ(texts(0), (std::vector<std::string>{"Cut", "Copy", "Paste", "Properties"}));
    EXPECT_EQ(view->GetController()->GetSelection().size(), 1u);

    bool sheetOpened = false;
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        sheetOpened = sheet.caption() == "Model properies";
        sheet.press(IDCANCEL);
    });
    menus.queueChoice(ID_KEYBOARD_PROPERTIES);
    rightClick(300, 300);
    ASSERT_EQ(menus.shown().size(), 2u);
    EXPECT_EQ(texts(1), std::vector<std::string>{"Properties"});
    EXPECT_TRUE(sheetOpened);
    EXPECT_TRUE(view->GetController()->GetSelection().empty());
}

// The keypad area between the keys shows the background colour; on a
// 2-colour panel it is drawn through a one-bit bitmap, so only black and
// white remain of a grey.
TEST_F(KeypadAppTest, onATwoColourPanelTheKeypadBackgroundIsBlackAndWhiteOnly) {
    ASSERT_TRUE(start({}));
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    auto* view = dynamic_cast<CMirKeyView*>(frame->MDIGetActive()->GetActiveView());
    ASSERT_NE(view, nullptr);
    CMirKeyModel& model = view->GetDocument()->GetModel();
    for (int x : {16, 128}) {
        auto key = std::make_unique<CMirButton>();
        key->InitSymbol(48, 32);
        key->SetBounds({x, 32, x + 48, 64});
        model.AppendChild(std::move(key));
    }
    model.Properties().Set(CMirKeyModel::BackColor, diagram::ODColor{0x808080});
    auto coloursBetweenTheKeys = [&] {
        const HDC dc = CreateCompatibleDC(nullptr);
        const HBITMAP bitmap = CreateBitmap(200, 100, 1, 32, nullptr);
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        CDC canvas;
        canvas.Attach(dc);
        view->OnDraw(&canvas);
        canvas.Detach();
        std::set<COLORREF> colours;
        for (int y = 36; y < 60; ++y)
            for (int x = 70; x < 120; ++x) colours.insert(GetPixel(dc, x, y) & 0xFFFFFF);
        SelectObject(dc, old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        DeleteDC(dc);
        return colours;
    };
    EXPECT_EQ(coloursBetweenTheKeys(), std::set<COLORREF>{0x808080});
    model.Properties().Set(CMirKeyModel::NumColors, int32_t{2});
    model.SetColorCount(2);
    const std::set<COLORREF> twoColours = coloursBetweenTheKeys();
    EXPECT_FALSE(twoColours.empty());
    for (COLORREF colour : twoColours) EXPECT_TRUE(colour == 0 || colour == 0xFFFFFF) << std::hex << colour;
}

// The View menu's zoom: the canvas, the drawing and the mouse follow it,
// and one logical unit stays one panel pixel; its Grid item hides the grid.
TEST_F(KeypadAppTest, zoomingScalesTheCanvasTheDrawingAndTheClicks) {
    ASSERT_TRUE(start({}));
    HWND main = app->m_pMainWnd->GetSafeHwnd();
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    auto* view = dynamic_cast<CMirKeyView*>(frame->MDIGetActive()->GetActiveView());
    ASSERT_NE(view, nullptr);
    auto pixelAt = [&](int x, int y) {
        const HDC dc = CreateCompatibleDC(nullptr);
        const HBITMAP bitmap = CreateBitmap(300, 200, 1, 32, nullptr);
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        CDC canvas;
        canvas.Attach(dc);
        view->OnDraw(&canvas);
        canvas.Detach();
        const COLORREF colour = GetPixel(dc, x, y) & 0xFFFFFF;
        SelectObject(dc, old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        DeleteDC(dc);
        return colour;
    };

    app->m_pMainWnd->SendMessage(WM_COMMAND, 44555, 0);  // Zoom Percent > 200%
    EXPECT_EQ(view->GetTotalSize().cx, 1282);
    EXPECT_EQ(view->GetTotalSize().cy, 802);
    ASSERT_TRUE(win32::chooseMenuBarItem(main, ID_INSERT_BUTTON));
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(27, 41));  // panel 13, 20
    CMirKeyModel& model = view->GetDocument()->GetModel();
    ASSERT_EQ(model.ChildCount(), 1u);
    EXPECT_EQ(model.GetChild(0)->GetBounds(), (diagram::ODRect{16, 16, 64, 48}));
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 300));  // panel 150, 150: off the key
    EXPECT_EQ(pixelAt(120, 90), 0xC0C0C0u) << "panel 60, 45 is the key's face";

    ASSERT_TRUE(win32::chooseMenuBarItem(main, 44561));  // normal
    EXPECT_EQ(view->GetTotalSize().cx, 641);
    EXPECT_EQ(view->GetTotalSize().cy, 401);
    EXPECT_EQ(pixelAt(120, 90), 0xFFFFFFu) << "off the key at 100 %";
    EXPECT_EQ(pixelAt(60, 45), 0xC0C0C0u);
    // View > Grid hides the grid's points and shows them again.
    EXPECT_EQ(pixelAt(200, 192), 0xA0A0A0u) << "a grid point of 8 x 16";
    ASSERT_TRUE(win32::chooseMenuBarItem(main, 44534));
    EXPECT_EQ(pixelAt(200, 192), 0xFFFFFFu);
    ASSERT_TRUE(win32::chooseMenuBarItem(main, 44534));
    EXPECT_EQ(pixelAt(200, 192), 0xA0A0A0u);

    ASSERT_TRUE(win32::chooseMenuBarItem(main, 44560));  // to fit
    CRect client;
    view->GetClientRect(&client);
    EXPECT_LE(view->GetTotalSize().cx, std::max<LONG>(client.Width(), 64));
    EXPECT_LE(view->GetTotalSize().cy, std::max<LONG>(client.Height(), 40));
    EXPECT_LE(view->GetViewport()->GetZoom(), 100);
}

// A key dragged with the mouse in the started program moves on the grid; a
// drag of its corner handle resizes it; each is one undo step. The value
// box's font follows a handle's drag as it follows the scaling command.
TEST_F(KeypadAppTest, dragsMoveAndResizeTheKeysWithTheMouse) {
    const auto path = folder / "pad.kbd";
    ASSERT_TRUE(saveKeypadWithAKey(path));  // a key at 16, 32 of 48 x 32, grid 16
    ASSERT_TRUE(start({path.string()}));
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    auto* view = dynamic_cast<CMirKeyView*>(frame->MDIGetActive()->GetActiveView());
    ASSERT_NE(view, nullptr);
    CMirKeyModel& model = view->GetDocument()->GetModel();
    const diagram::CODComponent* key = model.GetChild(0);
    auto drag = [&](int fromX, int fromY, int toX, int toY) {
        view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(fromX, fromY));
        view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(toX, toY));
        view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(toX, toY));
    };

    drag(30, 40, 62, 70);  // 32, 30 further: the corner goes to 48, 64
    EXPECT_EQ(key->GetBounds(), (diagram::ODRect{48, 64, 96, 96}));
    EXPECT_EQ(view->GetController()->SelectionText(), "x:48 y:64 w:48 h:32");
    drag(96, 96, 130, 125);  // the bottom right handle to 128, 128
    EXPECT_EQ(key->GetBounds(), (diagram::ODRect{48, 64, 128, 128}));
    EXPECT_EQ(view->GetController()->SelectionText(), "x:48 y:64 w:80 h:64");
    EXPECT_TRUE(view->GetDocument()->IsModified());

    ASSERT_TRUE(win32::chooseMenuBarItem(app->m_pMainWnd->GetSafeHwnd(), ID_EDIT_UNDO));
    EXPECT_EQ(key->GetBounds(), (diagram::ODRect{48, 64, 96, 96}));
    ASSERT_TRUE(win32::chooseMenuBarItem(app->m_pMainWnd->GetSafeHwnd(), ID_EDIT_UNDO));
    EXPECT_EQ(key->GetBounds(), (diagram::ODRect{16, 32, 64, 64}));
    // A move while the button is up (its release went elsewhere) ends the drag.
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 40));
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
    EXPECT_EQ(key->GetBounds(), (diagram::ODRect{16, 32, 64, 64}));

    // A value box of 4 rows and large font dragged to 2 rows takes double.
    ASSERT_TRUE(win32::chooseMenuBarItem(app->m_pMainWnd->GetSafeHwnd(), ID_INSERT_VALUE));
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 160));
    auto* box = dynamic_cast<CSymValue*>(model.GetChild(1));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetBounds(), (diagram::ODRect{200, 160, 248, 192}));
    drag(248, 192, 248, 224);  // 4 rows of 16
    box->Properties().Set(CSymValue::FontSize, int32_t{2});
    drag(248, 224, 248, 192);  // back to 2 rows
    EXPECT_EQ(box->GetBounds(), (diagram::ODRect{200, 160, 248, 192}));
    EXPECT_EQ(box->Properties().GetInt(CSymValue::FontSize), 1);
    ASSERT_TRUE(win32::chooseMenuBarItem(app->m_pMainWnd->GetSafeHwnd(), ID_EDIT_UNDO));
    EXPECT_EQ(box->Properties().GetInt(CSymValue::FontSize), 2);
}

namespace {

// The box of the page's ink (any channel below 224) in a 96 dpi rendering
// of the PDF's first page, as pdftoppm draws it.
struct Ink {
    int left = -1, top = -1, right = -1, bottom = -1;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

Ink inkOfFirstPage(const std::filesystem::path& pdf) {
    const auto image = pdf.parent_path() / "page";
    const std::string command = "pdftoppm -r 96 -f 1 -l 1 -singlefile '" + pdf.string() + "' '" + image.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(image.string() + ".ppm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, top = 0;
    in >> magic >> width >> height >> top;
    in.get();
    if (magic != "P6" || width <= 0 || height <= 0) return {};
    std::vector<unsigned char> pixels(std::size_t(width) * height * 3);
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    Ink ink;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &pixels[(std::size_t(y) * width + x) * 3];
            if (p[0] >= 224 && p[1] >= 224 && p[2] >= 224) continue;
            if (ink.left < 0 || x < ink.left) ink.left = x;
            if (ink.top < 0 || y < ink.top) ink.top = y;
            ink.right = std::max(ink.right, x + 1);
            ink.bottom = std::max(ink.bottom, y + 1);
        }
    return ink;
}

}  // namespace

// File > Print prints the canvas through the chosen printer, a PDF file
// here: the key at its screen size, without the grid or the selection's
// handles; the document's title names the job. A cancelled dialog prints
// nothing. The PDF is kept as "pages/KeypadPavimo_Print.pdf". The preview
// shows the same page and prints it; Print Setup's printer is the one that
// printing directly uses.
TEST_F(KeypadAppTest, printingPutsTheKeypadOnAPageOfThePdfPrinter) {
    const auto path = folder / "pad.kbd";
    ASSERT_TRUE(saveKeypadWithAKey(path));  // a key at 16, 32 of 48 x 32
    ASSERT_TRUE(start({path.string()}));
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    auto* view = dynamic_cast<CMirKeyView*>(frame->MDIGetActive()->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 40));  // selected: handles on screen
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(30, 40));
    const auto pdf = folder / "printed.pdf";
    bool answer = false;
    win32::setInstalledPrintersForTesting(std::vector<std::string>{"PDF"});
    win32::setPrintDialogPresenter([&](const win32::PrintDialogRequest&) {
        win32::PrintDialogAnswer chosen;
        chosen.ok = answer;
        chosen.outputFile = pdf.string();
        return chosen;
    });
    struct Restore {
        ~Restore() {
            win32::setPrintDialogPresenter({});
            win32::setInstalledPrintersForTesting(std::nullopt);
        }
    } restore;

    ASSERT_TRUE(win32::chooseMenuBarItem(app->m_pMainWnd->GetSafeHwnd(), 57607));
    EXPECT_FALSE(std::filesystem::exists(pdf)) << "cancelled";
    answer = true;
    ASSERT_TRUE(win32::chooseMenuBarItem(app->m_pMainWnd->GetSafeHwnd(), 57607));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::filesystem::create_directories("pages");
    std::filesystem::copy_file(pdf, "pages/KeypadPavimo_Print.pdf", std::filesystem::copy_options::overwrite_existing);

    const std::string info = "pdfinfo '" + pdf.string() + "' > '" + (folder / "info.txt").string() + "'";
    ASSERT_EQ(std::system(info.c_str()), 0);
    std::ifstream infoFile(folder / "info.txt");
    const std::string infoText((std::istreambuf_iterator<char>(infoFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(infoText.find("pad.kbd"), std::string::npos) << infoText;
    const std::size_t pages = infoText.find("Pages:");
    ASSERT_NE(pages, std::string::npos);
    EXPECT_EQ(std::stoi(infoText.substr(pages + 6)), 1) << infoText;
    const Ink ink = inkOfFirstPage(pdf);
    EXPECT_NEAR(ink.Width(), 48, 1);
    EXPECT_NEAR(ink.Height(), 32, 1);

    // File > Print Preview shows the page shrunk; its "Print..." prints it.
    std::filesystem::remove(pdf);
    int inked = 0;
    win32::scriptNextDialog([&](win32::DialogPilot& dialog) {
        auto* preview = dynamic_cast<CPrintPreviewDlg*>(CWnd::FromHandlePermanent(dialog.dialog()));
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(preview->GetPicture(), nullptr);
        const HDC dc = CreateCompatibleDC(nullptr);
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(preview->GetPicture()));
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if ((GetPixel(dc, x, y) & 0xFFFFFF) != 0xFFFFFF) ++inked;
        SelectObject(dc, old);
        DeleteDC(dc);
        win32::DialogPilot::settle();
        win32::renderWindowToPng(dialog.dialog(), "pages/PrintPreview.png");
        dialog.press(IDOK);
    });
    ASSERT_TRUE(win32::chooseMenuBarItem(app->m_pMainWnd->GetSafeHwnd(), 57609));
    EXPECT_GT(inked, 100) << "the key shows near the page's corner";
    EXPECT_TRUE(std::filesystem::exists(pdf));

    // File > Print Setup chooses the printer that printing directly uses
    // without asking: here a PDF file.
    const auto chosen = folder / "chosen.pdf";
    int asked = 0;
    win32::setPrintDialogPresenter([&](const win32::PrintDialogRequest& request) {
        ++asked;
        EXPECT_TRUE(request.flags & PD_PRINTSETUP);
        win32::PrintDialogAnswer answer;
        answer.ok = true;
        answer.outputFile = chosen.string();
        return answer;
    });
    // Print Setup is on menu 128, shown while no keypad is open.
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_CLOSE, 0);
    ASSERT_TRUE(documents().empty());
    ASSERT_TRUE(win32::chooseMenuBarItem(app->m_pMainWnd->GetSafeHwnd(), 57606));
    EXPECT_EQ(asked, 1);
    const FileDialogPresenter previous = AfxSetFileDialogPresenter([&](CFileDialog& dialog) -> INT_PTR {
        dialog.m_strFileName = path.string().c_str();
        return IDOK;
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    AfxSetFileDialogPresenter(previous);
    ASSERT_EQ(documents().size(), 1u);
    app->m_pMainWnd->SendMessage(WM_COMMAND, 57608, 0);
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(std::filesystem::exists(chosen));
    const Ink direct = inkOfFirstPage(chosen);
    EXPECT_NEAR(direct.Width(), 48, 1);
}

// The main frame's tool bars: "File", "Zoom/Pan" and "Symbols" with the
// commands of their resources, docked at the top with the zoom bar left of
// the "File" bar; their buttons run the commands and follow their states;
// View > Toolbar hides and shows them.
TEST_F(KeypadAppTest, theToolBarsAreDockedAtTheTopAndRunTheirCommands) {
    ASSERT_TRUE(start({}));
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<CMirKeyView*>(frame->MDIGetActive()->GetActiveView());
    ASSERT_NE(view, nullptr);
    struct Bar {
        CToolBar* bar;
        const char* title;
        std::vector<UINT> commands;  // 0: a separator
    };
    const std::vector<Bar> bars{
        {&frame->GetZoomBar(), "Zoom/Pan", {44558, 44560, 44559, 44562}},
        {&frame->GetFileBar(), "File", {57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57643, 57644, 0, 57607, 57664, 57669}},
        {&frame->GetSymbolBar(), "Symbols", {32772, 0, 32778, 32783, 32781, 32790, 32771, 32780}},
    };
    const auto& places = frame->GetBarPlaces();
    ASSERT_EQ(places.size(), bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(bars[i].title);
        EXPECT_EQ(places[i].bar, bars[i].bar) << "docking order";
        EXPECT_EQ(places[i].side, static_cast<DWORD>(CBRS_ALIGN_TOP));
        EXPECT_FALSE(places[i].floating);
        char title[40] = "";
        ::GetWindowText(bars[i].bar->GetSafeHwnd(), title, sizeof title);
        EXPECT_STREQ(title, bars[i].title);
        std::vector<UINT> commands;
        for (int b = 0; b < bars[i].bar->GetCount(); ++b) commands.push_back(bars[i].bar->GetItemID(b));
        EXPECT_EQ(commands, bars[i].commands);
    }
    EXPECT_EQ(frame->GetDockingSides(), static_cast<DWORD>(CBRS_ALIGN_ANY));
    EXPECT_STREQ(frame->GetSymbolBar().RequestToolTip(32790, FALSE, FALSE).GetString(), "Burn to SSFDC card");

    // The symbol bar's "Button" waits for a click; "Select" gives it up.
    CMirKeyModel& model = view->GetDocument()->GetModel();
    frame->UpdateBarsCmdUI();
    ASSERT_TRUE(frame->GetSymbolBar().ClickButton(32771));
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(13, 20));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(13, 20));
    EXPECT_EQ(model.ChildCount(), 1u);
    ASSERT_TRUE(frame->GetSymbolBar().ClickButton(32780));
    ASSERT_TRUE(frame->GetSymbolBar().ClickButton(32772));
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 200));
    EXPECT_EQ(model.ChildCount(), 1u);
    // No card program is registered here: the one beside this program turns its
    // button on, like its menu item (the download itself is the transfer tests').
    frame->UpdateBarsCmdUI();
    EXPECT_NE(frame->GetSymbolBar().SendMessage(TB_ISBUTTONENABLED, 32790, 0), 0);
    // Zoom to Selection needs a selection.
    EXPECT_FALSE(frame->GetZoomBar().ClickButton(44559));
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    frame->UpdateBarsCmdUI();
    ASSERT_TRUE(frame->GetZoomBar().ClickButton(44559));
    EXPECT_GT(view->GetViewport()->GetZoom(), 100) << "a 48 x 32 key fills the window";

    // "Zoom" asks for a percentage; one outside 10 to 1000 is refused there.
    // The dialog is written as "pages/145.png".
    win32::scriptNextDialog([](win32::DialogPilot& dialog) {
        dialog.setText(CZoomDlg::IDC_PERCENT, "5");
        dialog.press(IDOK);
        win32::DialogPilot::settle();
        dialog.setText(CZoomDlg::IDC_PERCENT, "250");
        std::filesystem::create_directories("pages");
        win32::renderWindowToPng(dialog.dialog(), "pages/145.png");
        dialog.press(IDOK);
    });
    ASSERT_TRUE(frame->GetZoomBar().ClickButton(44558));
    EXPECT_EQ(view->GetViewport()->GetZoom(), 250);
    EXPECT_EQ(view->GetTotalSize().cx, 1602);
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_NE(boxes.shown().back().text.find("10"), std::string::npos) << boxes.shown().back().text;

    ASSERT_TRUE(win32::chooseMenuBarItem(frame->GetSafeHwnd(), 59392));
    for (const Bar& bar : bars) EXPECT_FALSE(frame->IsBarVisible(bar.bar));
    ASSERT_TRUE(win32::chooseMenuBarItem(frame->GetSafeHwnd(), 59392));
    for (const Bar& bar : bars) EXPECT_TRUE(frame->IsBarVisible(bar.bar));
    ASSERT_TRUE(win32::chooseMenuBarItem(frame->GetSafeHwnd(), 59393));
    EXPECT_FALSE(frame->GetStatusBar().GetStyle() & WS_VISIBLE);
}

// The keys of accelerator table 128 become their commands wherever the
// focus is: Ctrl+Z and Alt+Backspace undo, Ctrl+Y redoes, F1 opens help.
TEST_F(KeypadAppTest, theAcceleratorKeysRunTheirCommands) {
    ASSERT_TRUE(start({}));
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    auto* view = dynamic_cast<CMirKeyView*>(frame->MDIGetActive()->GetActiveView());
    ASSERT_NE(view, nullptr);
    enum : int { Plain = 0, Shift = 1, Control = 2, Alt = 4 };
    auto press = [&](WPARAM key, int modifiers) {
        // The modifiers are held as the key messages left them.
        for (const auto [flag, modifier] : {std::pair{Shift, VK_SHIFT}, std::pair{Control, VK_CONTROL}, std::pair{Alt, VK_MENU}})
            view->SendMessage((modifiers & flag) ? WM_KEYDOWN : WM_KEYUP, modifier, 0);
        MSG message{view->GetSafeHwnd(), (modifiers & Alt) ? UINT(WM_SYSKEYDOWN) : UINT(WM_KEYDOWN), key, 0, 0, {}};
        const BOOL translated = frame->PreTranslateMessage(&message);
        for (const int modifier : {VK_SHIFT, VK_CONTROL, VK_MENU}) view->SendMessage(WM_KEYUP, modifier, 0);
        return translated != FALSE;
    };
    // Open, Save and Print are answered with Cancel; Paste finds nothing.
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    const FileDialogPresenter previous = AfxSetFileDialogPresenter([](CFileDialog&) -> INT_PTR { return IDCANCEL; });
    win32::setPrintDialogPresenter([](const win32::PrintDialogRequest&) { return win32::PrintDialogAnswer{}; });
    struct Key {
        WPARAM key;
        int modifiers;
        bool command;
    };
    for (const Key k : {Key{'N', Control, true}, Key{'O', Control, true}, Key{'S', Control, true}, Key{'P', Control, true},
                        Key{'C', Control, true}, Key{VK_INSERT, Control, true}, Key{'V', Control, true},
                        Key{VK_INSERT, Shift, true}, Key{'X', Control, true}, Key{VK_DELETE, Shift, true},
                        Key{'Z', Control, true}, Key{VK_BACK, Alt, true}, Key{'Y', Control, true},
                        Key{VK_DELETE, Plain, true}, Key{0x70, Plain, true}, Key{0x70, Shift, true}, Key{0x75, Plain, true},
                        Key{0x75, Shift, true}, Key{'Z', Plain, false}, Key{'Q', Control, false}}) {
        SCOPED_TRACE(testing::Message() << k.key << " with " << k.modifiers);
        EXPECT_EQ(press(k.key, k.modifiers), k.command);
    }
    AfxSetFileDialogPresenter(previous);
    win32::setPrintDialogPresenter({});
    // Ctrl+N made a second keypad, the one edited below.
    ASSERT_EQ(documents().size(), 2u);
    view = dynamic_cast<CMirKeyView*>(frame->MDIGetActive()->GetActiveView());
    ASSERT_NE(view, nullptr);
    CMirKeyModel& model = view->GetDocument()->GetModel();
    ASSERT_TRUE(win32::chooseMenuBarItem(frame->GetSafeHwnd(), ID_INSERT_BUTTON));
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(13, 20));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(13, 20));
    ASSERT_EQ(model.ChildCount(), 1u);
    EXPECT_TRUE(press('Z', Control));
    EXPECT_EQ(model.ChildCount(), 0u);
    EXPECT_TRUE(press('Y', Control));
    EXPECT_EQ(model.ChildCount(), 1u);
    EXPECT_TRUE(press(VK_BACK, Alt));
    EXPECT_EQ(model.ChildCount(), 0u);
    const std::size_t helps = win32::helpRequests().size();
    EXPECT_TRUE(press(0x70, Plain));
    EXPECT_EQ(win32::helpRequests().size(), helps + 1);
}

// A 320 x 240 panel in a window smaller than it scrolls 321 x 241 pixels:
// the bars' ranges cover the panel and its last pixels, and at the far end
// the drawing and the mouse are moved by the scroll position.
TEST_F(KeypadAppTest, aPanelLargerThanTheWindowScrollsItsCanvas) {
    const auto path = folder / "small.kbd";
    {
        CMirKeyDoc source;
        source.GetModel().Properties().Set(CMirKeyModel::PanelWidth, int32_t{320});
        source.GetModel().Properties().Set(CMirKeyModel::PanelHeight, int32_t{240});
        auto key = std::make_unique<CMirButton>();
        key->InitSymbol(48, 32);
        key->SetBounds({256, 192, 304, 224});  // near the panel's far corner
        source.GetModel().AppendChild(std::move(key));
        ASSERT_TRUE(source.OnSaveDocument(path.string().c_str()));
    }
    ASSERT_TRUE(start({path.string()}));
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    auto* view = dynamic_cast<CMirKeyView*>(frame->MDIGetActive()->GetActiveView());
    ASSERT_NE(view, nullptr);
    CMDIChildWnd* child = frame->MDIGetActive();
    if (child->IsMaximized()) child->MDIRestore();
    child->MoveWindow(0, 0, 260, 200);
    win32::DialogPilot::settle();
    CRect client;
    view->GetClientRect(&client);
    ASSERT_LT(client.Width(), 321);
    ASSERT_LT(client.Height(), 241);

    for (const auto [bar, extent] : {std::pair{SB_HORZ, 321}, std::pair{SB_VERT, 241}}) {
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
        ASSERT_TRUE(::GetScrollInfo(view->GetSafeHwnd(), bar, &info));
        EXPECT_EQ(info.nMin, 0);
        EXPECT_EQ(info.nMax, extent - 1);
        EXPECT_EQ(static_cast<int>(info.nPage), bar == SB_HORZ ? client.Width() : client.Height());
    }
    view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    const CPoint at = view->GetDeviceScrollPosition();
    EXPECT_EQ(at.x, 321 - client.Width());
    EXPECT_EQ(at.y, 241 - client.Height());

    // The key's face shows moved by the scroll position, and a click there selects it.
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
    CDC canvas;
    canvas.Attach(dc);
    view->OnDraw(&canvas);
    canvas.Detach();
    EXPECT_EQ(GetPixel(dc, 280 - at.x, 208 - at.y) & 0xFFFFFF, 0xC0C0C0u);
    SelectObject(dc, old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    DeleteDC(dc);
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(280 - at.x, 208 - at.y));
    EXPECT_STREQ(frame->GetStatusBar().GetPaneText(1).GetString(), "x:280 y:208");
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(280 - at.x, 208 - at.y));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(280 - at.x, 208 - at.y));
    EXPECT_EQ(view->GetController()->SelectionText(), "x:256 y:192 w:48 h:32");

    // The zoom bar's pan tool drags the canvas back towards its corner; the
    // key is not moved by it. The select tool ends panning.
    frame->UpdateBarsCmdUI();
    ASSERT_TRUE(frame->GetZoomBar().ClickButton(44562));
    EXPECT_TRUE(view->IsPanning());
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 35));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(50, 35));
    EXPECT_EQ(view->GetDeviceScrollPosition().x, at.x - 30);
    EXPECT_EQ(view->GetDeviceScrollPosition().y, at.y - 15);
    EXPECT_EQ(view->GetDocument()->GetModel().GetChild(0)->GetBounds(), (diagram::ODRect{256, 192, 304, 224}));
    ASSERT_TRUE(frame->GetSymbolBar().ClickButton(32772));
    EXPECT_FALSE(view->IsPanning());
}


// Every command the program gives a menu text stands in its menus with that
// text, and the frame's command routing reaches a handler for it: the menu
// of a keypad window, and once the last one closed the menu without one.
TEST_F(KeypadAppTest, theMenusHoldEachCommandWithItsTextAndAHandler) {
    ASSERT_TRUE(start({}));
    auto* frame = dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    struct Row {
        const char* path;
        UINT command;
        const char* text;
        // The diagram kit's component list behind Components... is not built.
        bool handled = true;
    };
    auto check = [&](const std::vector<Row>& rows) {
        const auto items = testsupport::menuItems(::GetMenu(frame->m_hWnd));
        for (const Row& row : rows) {
            SCOPED_TRACE(row.text);
            EXPECT_TRUE(testsupport::holds(items, row.command, {row.path, row.text})) << row.command << " is not in the menus";
            AFX_CMDHANDLERINFO handler;
            EXPECT_EQ(frame->OnCmdMsg(row.command, CN_COMMAND, nullptr, &handler) != FALSE, row.handled)
                << row.command;
        }
    };
    check({
        {"&File", 57600, "&New\tCtrl+N"},            {"&File", 57601, "&Open...\tCtrl+O"},
        {"&File", 57602, "&Close"},                   {"&File", 57603, "&Save\tCtrl+S"},
        {"&File", 57604, "Save &As..."},              {"&File", 32779, "Export to ROM file"},
        {"&File", 32781, "Download to Panel"},        {"&File", 32790, "Download to SSFDC card"},
        {"&File", 57605, "Page Set&up..."},           {"&File", 57607, "&Print...\tCtrl+P"},
        {"&File", 57609, "Print Pre&view"},           {"&File", 57665, "E&xit"},
        {"&Edit", 57643, "&Undo\tCtrl+Z"},           {"&Edit", 57644, "&Redo\tCtrl+Y"},
        {"&Edit", 57635, "Cu&t\tCtrl+X"},            {"&Edit", 57634, "&Copy\tCtrl+C"},
        {"&Edit", 57637, "&Paste\tCtrl+V"},          {"&Edit", 57632, "&Delete\tDel"},
        {"&Edit", 44552, "C&omponents...", false},    {"&Edit", 32783, "Communication Parameters..."},
        {"&Edit", 32778, "Keyboard"},                 {"&Edit", 32788, "SSFDC"},
        {"&View", 59392, "&Toolbar"},                 {"&View", 59393, "&Status Bar"},
        {"&View", 44534, "&Grid"},                    {"&View", 44561, "&Zoom Normal"},
        {"&View > Zoom &Percent", 44556, "&50%"},     {"&View > Zoom &Percent", 44557, "&75%"},
        {"&View > Zoom &Percent", 44554, "&100%"},    {"&View > Zoom &Percent", 44555, "&200%"},
        {"&View", 44558, "Zoom C&ustom..."},          {"&View", 44560, "Zoom to &Fit"},
        {"&Window", 57648, "&New Window"},            {"&Window", 57650, "&Cascade"},
        {"&Window", 57651, "&Tile"},                  {"&Window", 57649, "&Arrange Icons"},
        {"&Help", 57667, "&Help Topics"},             {"&Help", 57664, "&About Keypad Pavimo..."},
    });
    // New Window opens a second window onto the keypad; Close closes the
    // keypad with both.
    ASSERT_EQ(documents().size(), 1u);
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_WINDOW_NEW, 0);
    EXPECT_EQ(documents().front()->GetViews().size(), 2u);
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_CLOSE, 0);
    ASSERT_TRUE(documents().empty());
    check({
        {"&File", 57600, "&New\tCtrl+N"},   {"&File", 57601, "&Open...\tCtrl+O"},
        {"&File", 57606, "P&rint Setup..."}, {"&File", 57665, "E&xit"},
        {"&View", 59392, "&Toolbar"},       {"&View", 59393, "&Status Bar"},
        {"&Help", 57667, "&Help Topics"},   {"&Help", 57664, "&About Keypad Pavimo..."},
    });
}

}  // namespace
