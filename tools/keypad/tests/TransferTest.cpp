// The keypad's transfers as a user runs them: to the simulated panel over
// the transfer library (its card's file table, the download dialog, the card
// files dialog) and to a simulated memory card through the card program.
// Pictures of dialogs 3002 and 142 are written as "pages/3002.png" and
// "pages/142.png".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestHost.h"
#include "keypad/KeypadImage.h"
#include "afxui/CMDIFrameWnd.h"
#include "afxui/CommandIds.h"
#include "keypad/MirButton.h"
#include "keypad/MirKeyApp.h"
#include "keypad/MirKeyDoc.h"
#include "keypad/MirKeyView.h"
#include "keypad/MirKeyController.h"
#include "keypad/MirKeyModel.h"
#include "keypad/Transfer.h"
#include "senddlg/CDownMgr.h"
#include "win32/registry.h"
#include "win32ui/application.h"
#include "win32ui/commctrl.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

using namespace keypad;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<BYTE>;

// Control ids that the dialog scripts below use: the New File check box, the keyboard list, the
// field kind list, the file tree and the Delete button. The last two constants are the listing
// under which the simulated panel serves the file table and the command by which its recorded
// requests are filtered.
constexpr int kNewFile = 3017;
constexpr int kKeyboards = 3015;
constexpr int kKinds = 3016;
constexpr int kTree = 1073;
constexpr int kDelete = 1075;
constexpr BYTE kCardFileListing = 137;
constexpr BYTE kBlockDownload = 67;

// A keypad image head as the panel's file table carries it: mark 1, the
// name behind its length at byte 12, the field kinds behind their count at
// byte 56 + name length.
Bytes imageHead(const std::string& name, const Bytes& kinds) {
    // For "Two" with kinds 2 and 4 the head is 57 + 3 + 2 = 62 bytes: the name at 13 to 15, the
    // count at 59 and the kinds at 60 and 61.
    Bytes head(57 + name.size() + kinds.size(), 0);
    head[0] = 1;
    head[12] = BYTE(name.size());
    std::memcpy(&head[13], name.data(), name.size());
    head[56 + name.size()] = BYTE(kinds.size());
    std::copy(kinds.begin(), kinds.end(), head.begin() + std::ptrdiff_t(57 + name.size()));
    return head;
}

// A file table record: length with its 5-byte head, type, number, 0, 0, data.
Bytes tableRecord(BYTE type, BYTE number, const Bytes& data, BYTE fourth = 0) {
    // The length is one byte and counts the head too, so the data may hold at most 250 bytes. The
    // 62-byte head of "Two" gives a length of 67.
    Bytes record{BYTE(5 + data.size()), type, number, fourth, 0};
    record.insert(record.end(), data.begin(), data.end());
    return record;
}

// Takes its own copy, so the caller's bytes stay whole. A size above the current one would pad
// with zeros.
Bytes cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Row 0 stands for kind 1 and row 3 for kind 4, hence i + 1. LB_GETSEL gives a positive value for
// a selected row, 0 for an unselected one and LB_ERR, which is negative, for a missing row, so ">
// 0" counts just the selected rows.
std::vector<int> checkedKinds(win32::DialogPilot& dialog) {
    std::vector<int> kinds;
    for (int i = 0; i < 4; ++i)
        if (SendMessage(dialog.control(kKinds), LB_GETSEL, i, 0) > 0) kinds.push_back(i + 1);
    return kinds;
}

// Follows the link to the running test program, so the result does not depend on the working
// directory. This needs a system with /proc.
fs::path programFolder() { return fs::canonical("/proc/self/exe").parent_path(); }

// Gives each test a simulated host, a model with one button to make images from, and a sink that
// collects message boxes. The derived card fixture builds on the same state and calls SetUp and
// TearDown from its own.
class TransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        win32::setManualTimers(true);
        // The transfers' temporary files are sent to this folder through TMPDIR, which is where
        // tempFolderEmpty looks for leftovers. It has to be set before a test starts a transfer.
        temp = fs::path(host.folder()) / "tmp";
        fs::create_directories(temp);
        setenv("TMPDIR", temp.c_str(), 1);
        model.Properties().Set(CMirKeyModel::PanelWidth, int32_t{320});
        model.Properties().Set(CMirKeyModel::PanelHeight, int32_t{240});
        viewport.OnInitialUpdate();
        // The model takes ownership of the button; the raw pointer serves just to size and place
        // it, here 48 by 32 px.
        auto* button = static_cast<CMirButton*>(model.AppendChild(std::make_unique<CMirButton>()));
        button->InitSymbol(48, 32);
        button->SetBounds({16, 16, 64, 48});
    }
    // Undoes state that belongs to the process and not to the fixture. A script left over could be
    // picked up by a later test's dialog, and a card program path left in the registry would spoil
    // the test that expects none to be registered.
    void TearDown() override {
        win32::clearDialogScripts();
        win32::setManualTimers(false);
        unsetenv("TMPDIR");
        RegDeleteTree(HKEY_LOCAL_MACHINE, "Software\\Quen\\MirSSFDC");
    }
    // The transfer gets a callback that writes the fixture's model as an image to the path it is
    // handed. The callback holds a copy of the title but the bare fixture pointer, so a transfer
    // must not outlive its test.
    std::unique_ptr<CKeypadTransfer> makeTransfer(const std::string& title = "Numbers") {
        return std::make_unique<CKeypadTransfer>(
            [this, title](const std::string& path) { return WriteKeypadImage(model, viewport, title, path); });
    }
    // Texts come in the order in which the boxes were shown. Tests that run several cases call
    // boxes.clear() first, so that each compares its own messages alone.
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown()) texts.push_back(box.text);
        return texts;
    }
    // No image or upload file of the transfers is left in the temporary folder.
    bool tempFolderEmpty() const {
        // Looks just for names that start with one of the three prefixes; rfind with position 0 is
        // a "starts with" test. Other files in the folder do not count as leftovers.
        for (const auto& entry : fs::directory_iterator(temp)) {
            const std::string name = entry.path().filename().string();
            for (const char* prefix : {"dnl", "bur", "rom"})  // names keep three letters of a prefix
                if (name.rfind(prefix, 0) == 0) return false;
        }
        return true;
    }
    // A panel with a card whose file table holds the records.
    void cardInPanel(const Bytes& records) {
        // A nonzero byte 12 makes the download see a card; with all 30 bytes zero it stops with
        // "No SSFDC !". The card must be set up before the transfer asks for the listing.
        Bytes properties(30, 0);
        properties[12] = 1;
        host.panel().setCardProperties(properties);
        host.panel().setListing(kCardFileListing, records);
    }
    // One type 4 record and three type 6 keyboards with number 3 left free, so a new keyboard has
    // a gap to fill. The kinds differ per keyboard, which lets a test tell from the checked kinds
    // which one is selected.
    static Bytes keyboards124() {
        return concat({tableRecord(4, 1, imageHead("Code", {})),
                       tableRecord(6, 1, imageHead("One", {1})),
                       tableRecord(6, 2, imageHead("Two", {2, 4})),
                       tableRecord(6, 4, imageHead("Four", {3}))});
    }
    // Bytes 3 and 4 of a request hold the file type and number, as in a table record; the size
    // check keeps both reads in range. It searches the requests of the fixture's host, not those
    // of a second host that a test makes for itself.
    std::vector<Bytes> keyboardRequests(BYTE number) {
        std::vector<Bytes> found;
        for (const auto& r : host.panel().requests())
            if (r.command == kBlockDownload && r.request.size() > 4 && r.request[3] == 6 && r.request[4] == number)
                found.push_back(r.request);
        return found;
    }

    // Declared first and so destroyed last: the temporary folder and the files of the tests lie
    // inside this host's folder.
    TestHost host;
    fs::path temp;
    win32::MessageBoxSink boxes;
    CMirKeyModel model;
    // Holds on to the model, so it must be declared after it; destruction in reverse order then
    // ends the viewport first.
    CMirKeyViewport viewport{model};
};

// No dialog is scripted here, since both cases have to end with a message before the download
// dialog opens. The second case has a card, but its table record carries 1 where the other records
// have 0 in the fourth head byte.
TEST_F(TransferTest, aPanelWithoutACardOrWithABadFileTableStopsTheDownloadAndLeavesItEnabled) {
    struct Case {
        const char* name;
        bool card;
        Bytes records;
        std::string message;
    } cases[] = {
        {"no card", false, {}, "No SSFDC !"},
        {"fourth head byte", true, tableRecord(6, 1, imageHead("One", {1}), 1),
         "No SSFDC information!\nCheck if SSFDC card is inserted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host per case keeps the card state of one case from reaching the next.
        TestHost fresh;
        boxes.clear();
        if (c.card) {
            Bytes properties(30, 0);
            properties[16] = 1;
            fresh.panel().setCardProperties(properties);
            fresh.panel().setListing(kCardFileListing, c.records);
        } else {
            fresh.panel().setCardProperties(Bytes(30, 0));
        }
        auto transfer = makeTransfer();
        transfer->DownloadToPanel();
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        EXPECT_TRUE(transfer->CanDownloadToPanel());
        EXPECT_EQ(win32::pendingDialogScripts(), 0u);
        EXPECT_TRUE(tempFolderEmpty()) << "the image file is not left behind";
    }
}

// Follows one download from the dialog to the bytes stored in the panel. Numbers 1, 2 and 4 are
// taken, so New File has to pick 3 and leave the others alone.
TEST_F(TransferTest, newFileOnAPanelWithKeyboardsOneTwoFourDownloadsKeyboardThree) {
    cardInPanel(keyboards124());
    auto transfer = makeTransfer();
    // Queued before DownloadToPanel, because that call runs the dialog and comes back after it has
    // ended. The checks inside therefore run in the middle of the call below.
    win32::scriptNextDialog([](win32::DialogPilot& dialog) {
        EXPECT_EQ(dialog.caption(), "Download");
        // "Code" is missing from the list, as its record has type 4 and the dialog offers type 6
        // alone.
        EXPECT_EQ(dialog.items(kKeyboards), (std::vector<std::string>{"One", "Two", "Four"}));
        EXPECT_EQ(dialog.items(kKinds),
                  (std::vector<std::string>{"Decimal Numeric Field", "Hex Numeric Field", "ASCII", "Message"}));
        EXPECT_TRUE(dialog.isChecked(kNewFile));
        EXPECT_FALSE(dialog.isEnabled(kKeyboards));
        EXPECT_FALSE(dialog.isEnabled(kKinds));
        dialog.check(kNewFile, false);
        EXPECT_TRUE(dialog.isEnabled(kKeyboards));
        // Row 1 is "Two", whose head holds kinds 2 and 4. The kinds shown thus come from the
        // card's table, not from the image about to be sent.
        ASSERT_TRUE(dialog.choose(kKeyboards, 1));
        EXPECT_EQ(checkedKinds(dialog), (std::vector<int>{2, 4}));
        fs::create_directories("pages");
        EXPECT_TRUE(win32::renderWindowToPng(dialog.dialog(), "pages/3002.png"));
        // Checking New File clears the visible selection but remembers it, so unchecking brings
        // row 1 back. The last check before OK makes this a download to a new number.
        dialog.check(kNewFile, true);
        EXPECT_EQ(dialog.selection(kKeyboards), -1);
        dialog.check(kNewFile, false);
        EXPECT_EQ(dialog.selection(kKeyboards), 1) << "the selection comes back";
        dialog.check(kNewFile, true);
        dialog.press(IDOK);
    });
    transfer->DownloadToPanel();
    // front() is evaluated only when the check fails, and then there is at least one message, so
    // the empty list is not touched.
    EXPECT_TRUE(messages().empty()) << messages().front();
    ASSERT_TRUE(transfer->IsUsed());
    EXPECT_FALSE(transfer->CanDownloadToPanel()) << "no second download while one runs";
    CDownloadDlg& window = transfer->Manager().TransferWindow();
    // The transfer goes on after DownloadToPanel has returned and needs the message loop to
    // advance. Both conditions are awaited because the OK button, pressed further down, has to be
    // enabled by then.
    ASSERT_TRUE(TestHost::pumpUntil(
        [&] { return window.IsBusy() == 0 && IsWindowEnabled(GetDlgItem(window.GetSafeHwnd(), IDOK)); }));
    EXPECT_FALSE(keyboardRequests(3).empty());
    EXPECT_TRUE(keyboardRequests(1).empty() && keyboardRequests(2).empty() && keyboardRequests(4).empty());
    const Bytes stored = host.panel().bank(9, 6, 32768);
    // "Numbers" fills bytes 13 to 19, so more than 20 bytes are enough for the reads below. The
    // stored image has the layout that imageHead builds: mark at 0, name length at 12, name from
    // 13.
    ASSERT_GT(stored.size(), 20u);
    EXPECT_EQ(stored[0], 1);
    EXPECT_EQ(std::string(stored.begin() + 13, stored.begin() + 13 + stored[12]), "Numbers");
    // Closing the transfer window is what makes the next download possible; the end of the sending
    // alone is not checked to do so.
    win32::DialogPilot(window.GetSafeHwnd()).press(IDOK);
    EXPECT_TRUE(transfer->CanDownloadToPanel());
    EXPECT_TRUE(tempFolderEmpty());
}

// Runs two ways through the dialog: overwriting row 1, which is number 2, and an empty table,
// where New File has to give number 1.
TEST_F(TransferTest, overwritingNeedsAChosenKeyboardAndAnEmptyCardOffersOnlyANewFile) {
    struct Case {
        const char* name;
        Bytes records;
        int choose;  // -1: leave the list unselected
        BYTE number;
    } cases[] = {
        {"overwrite Two", keyboards124(), 1, 2},
        {"empty card", Bytes{0}, -1, 1},  // a zero length ends the table at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost fresh;
        Bytes properties(30, 0);
        properties[12] = 1;
        fresh.panel().setCardProperties(properties);
        fresh.panel().setListing(kCardFileListing, c.records);
        boxes.clear();
        auto transfer = makeTransfer();
        // Capturing the case by reference is sound because the script runs inside DownloadToPanel,
        // within the same pass of the loop.
        win32::scriptNextDialog([&](win32::DialogPilot& dialog) {
            if (c.choose < 0) {
                EXPECT_TRUE(dialog.items(kKeyboards).empty());
                dialog.press(IDOK);
                return;
            }
            dialog.check(kNewFile, false);
            // OK without a selection must show the message and keep the dialog open, so that the
            // same dialog can be confirmed once a keyboard is chosen.
            dialog.press(IDOK);
            EXPECT_FALSE(dialog.ended()) << "nothing chosen to overwrite";
            EXPECT_EQ(messages(), std::vector<std::string>{"Please, select the file you want overwrite."});
            dialog.choose(kKeyboards, c.choose);
            dialog.press(IDOK);
        });
        transfer->DownloadToPanel();
        // Zero pending scripts means the dialog did open. It is asserted because the steps below
        // need a transfer that has started.
        ASSERT_EQ(win32::pendingDialogScripts(), 0u);
        CDownloadDlg& window = transfer->Manager().TransferWindow();
        ASSERT_TRUE(TestHost::pumpUntil(
            [&] { return window.IsBusy() == 0 && IsWindowEnabled(GetDlgItem(window.GetSafeHwnd(), IDOK)); }));
        std::vector<Bytes> written;
        // The filter is written out here since keyboardRequests reads the fixture's host and this
        // case uses its own.
        for (const auto& r : fresh.panel().requests())
            if (r.command == kBlockDownload && r.request.size() > 4 && r.request[3] == 6) written.push_back(r.request);
        // Without this the loop below would pass on an empty list and prove nothing.
        ASSERT_FALSE(written.empty());
        for (const Bytes& request : written) EXPECT_EQ(request[4], c.number);
        win32::DialogPilot(window.GetSafeHwnd()).press(IDOK);
    }
}

// The type 9 record "Other" is in the table but must not appear in the tree, which groups types 4
// and 6 under two roots.
TEST_F(TransferTest, theCardFilesDialogListsCodeFilesAndKeyboardsAndDeletesTheChosenOne) {
    cardInPanel(concat({keyboards124(), tableRecord(9, 1, imageHead("Other", {}))}));
    auto transfer = makeTransfer();
    win32::scriptNextDialog([&](win32::DialogPilot& dialog) {
        EXPECT_EQ(dialog.caption(), "SSFDC files");
        HWND tree = dialog.control(kTree);
        // The relation, such as TVGN_CHILD, travels in wParam and the item in lParam. TVGN_ROOT
        // needs no item, so null is passed for it; a null result ends the loops below.
        auto next = [tree](HTREEITEM item, UINT code) {
            return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
        };
        // Reads a label into a local buffer of 64 characters, terminator included, which is ample
        // for the short names used here.
        auto text = [tree](HTREEITEM item) {
            char buffer[64] = {};
            TVITEM info{};
            info.mask = TVIF_TEXT;
            info.hItem = item;
            info.pszText = buffer;
            info.cchTextMax = sizeof buffer;
            SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&info));
            return std::string(buffer);
        };
        std::vector<std::string> shown;
        // Flattens the two levels into one list with children indented by two spaces, so a single
        // comparison covers grouping, order and names.
        for (HTREEITEM root = next(nullptr, TVGN_ROOT); root; root = next(root, TVGN_NEXT)) {
            shown.push_back(text(root));
            for (HTREEITEM child = next(root, TVGN_CHILD); child; child = next(child, TVGN_NEXT))
                shown.push_back("  " + text(child));
        }
        EXPECT_EQ(shown, (std::vector<std::string>{"Mips Code Files", "  Code", "Keyboards", "  One", "  Two", "  Four"}));
        EXPECT_FALSE(dialog.isEnabled(kDelete));
        // The second root is "Keyboards", and its second child is "Two", number 2. The delete must
        // carry that number, not the row index 1.
        HTREEITEM keyboards = next(next(nullptr, TVGN_ROOT), TVGN_NEXT);
        SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(keyboards));
        EXPECT_FALSE(dialog.isEnabled(kDelete)) << "a root is no file";
        HTREEITEM two = next(next(keyboards, TVGN_CHILD), TVGN_NEXT);
        SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(two));
        EXPECT_TRUE(dialog.isEnabled(kDelete));
        fs::create_directories("pages");
        EXPECT_TRUE(win32::renderWindowToPng(dialog.dialog(), "pages/142.png"));
        dialog.press(kDelete);
        // Exactly one request may name keyboard 2. The press has sent it by the time it returns,
        // as no message loop is run in between.
        std::vector<Bytes> deletes = keyboardRequests(2);
        ASSERT_EQ(deletes.size(), 1u);
        EXPECT_GE(deletes[0][1], 128) << "a delete, not a download";
        EXPECT_FALSE(dialog.isEnabled(kDelete)) << "the tree was loaded again";
        dialog.press(IDOK);
    });
    transfer->CardFiles();
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    EXPECT_FALSE(transfer->IsUsed());
}

// The started program reaches the transfers through its Edit menu; while
// one runs, Exit is off and the canvas does not close.
TEST_F(TransferTest, theStartedProgramDownloadsFromItsMenuAndKeepsTheCanvasWhileItRuns) {
    cardInPanel(keyboards124());
    // This document serves just to put a keypad file on disk, which the program then opens from
    // its command line.
    CMirKeyDoc source;
    auto key = std::make_unique<CMirButton>();
    key->InitSymbol(48, 32);
    key->SetBounds({16, 32, 64, 64});
    source.GetModel().AppendChild(std::move(key));
    const fs::path file = fs::path(host.folder()) / "pad.kbd";
    ASSERT_TRUE(source.OnSaveDocument(file.string().c_str()));

    CMirKeyApp app;
    // Holds the argument alone, without a program name in front. The pointer refers to the text of
    // "file", which therefore has to stay alive.
    const char* argv[] = {file.c_str()};
    app.SetCommandLine(1, argv);
    ASSERT_TRUE(app.InitInstance());
    HWND main = app.m_pMainWnd->GetSafeHwnd();
    auto* frame = dynamic_cast<CMDIFrameWnd*>(app.m_pMainWnd);
    auto* view = dynamic_cast<CMirKeyView*>(frame->MDIGetActive()->GetActiveView());
    ASSERT_NE(view, nullptr);
    // Opens the menus anew on each call, so the answer reflects the current state. A command found
    // in none of the six menus is reported as a failure, which keeps a missing entry from passing
    // as a disabled one.
    auto enabled = [main](UINT command) {
        for (int menu = 0; menu < 6; ++menu)
            for (const win32::PopupMenuEntry& entry : win32::openMenuBarPopup(main, menu))
                if (entry.id == command) return entry.enabled;
        ADD_FAILURE() << command << " is in no menu";
        return false;
    };
    EXPECT_TRUE(enabled(ID_DOWNLOAD_PANEL));
    EXPECT_TRUE(enabled(ID_CARD_FILES));
    // No card program is registered: the one in the program folder is found.
    EXPECT_TRUE(enabled(ID_DOWNLOAD_CARD)) << "the card program beside this one";
    std::string parameters;
    win32::scriptNextDialog([&](win32::DialogPilot& dialog) {
        parameters = dialog.caption();
        dialog.press(IDCANCEL);
    });
    ASSERT_TRUE(win32::chooseMenuBarItem(main, ID_COMM_PARAMETERS));
    EXPECT_FALSE(parameters.empty()) << "the transfer library's settings dialog ran";

    // New File is checked when the dialog opens, so OK alone starts a download to the free number
    // 3.
    win32::scriptNextDialog([](win32::DialogPilot& dialog) { dialog.press(IDOK); });
    ASSERT_TRUE(win32::chooseMenuBarItem(main, ID_DOWNLOAD_PANEL));
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    EXPECT_FALSE(enabled(ID_DOWNLOAD_PANEL));
    EXPECT_FALSE(enabled(ID_CARD_FILES));
    EXPECT_FALSE(enabled(ID_APP_EXIT));
    // Sent straight to the frame as a command. The document must refuse to close while the
    // transfer runs, because the view's controller holds that transfer.
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_CLOSE, 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"Downloading !"});
    EXPECT_EQ(view->GetDocument()->GetViews().size(), 1u) << "the canvas stays";

    CDownloadDlg& window = view->GetController()->GetTransfer()->Manager().TransferWindow();
    ASSERT_TRUE(TestHost::pumpUntil(
        [&] { return window.IsBusy() == 0 && IsWindowEnabled(GetDlgItem(window.GetSafeHwnd(), IDOK)); }));
    // The title in the stored image is now the document's file name, "pad.kbd", and no longer the
    // fixture's "Numbers".
    const Bytes stored = host.panel().bank(9, 6, 32768);
    ASSERT_GT(stored.size(), 20u);
    EXPECT_EQ(std::string(stored.begin() + 13, stored.begin() + 13 + stored[12]), "pad.kbd");
    EXPECT_FALSE(keyboardRequests(3).empty());
    win32::DialogPilot(window.GetSafeHwnd()).press(IDOK);
    EXPECT_TRUE(enabled(ID_APP_EXIT));
    app.m_pMainWnd->DestroyWindow();
    app.ExitInstance();
}

// The search gives the lowest unused number from 1 up to the limit, or -1 when none is left: with
// 1 to 9 taken, the card limit gives -1 and the panel limit still gives 10.
TEST(TransferHelpers, newFileNumbersAndFieldKindTexts) {
    EXPECT_EQ(FirstFreeKeyboardNumber({1, 2, 4}, kLastPanelKeyboard), 3);
    EXPECT_EQ(FirstFreeKeyboardNumber({}, kLastCardKeyboard), 1);
    EXPECT_EQ(FirstFreeKeyboardNumber({1, 2, 3, 4, 5, 6, 7, 8, 9}, kLastCardKeyboard), -1);
    EXPECT_EQ(FirstFreeKeyboardNumber({1, 2, 3, 4, 5, 6, 7, 8, 9}, kLastPanelKeyboard), 10);
    // The text starts with a space and adds each kind with a space after it, in the order of the
    // head, not sorted. The cut head had 57 + 4 + 2 = 63 bytes; at 62 its count still says 2, but
    // just the first kind at byte 61 is there to read.
    struct Case {
        Bytes head;
        std::string text;
    } cases[] = {
        {imageHead("K", {3, 1}), " 3 1 "},
        {imageHead("K", {0, 2, 7, 4}), " 2 4 "},  // kinds outside 1 to 4 are skipped
        {imageHead("K", {}), " "},
        {Bytes(13, 0), " "},                       // no keypad image
        {cut(imageHead("Name", {1, 2}), 62), " 1 "},  // the head ends inside the kinds
    };
    for (const Case& c : cases) EXPECT_EQ(FieldKindsText(c.head), c.text);
}

// The card program through its registry path: a stand-in that prints one
// keyboard line, and the real program over a simulated card.
class CardTransferTest : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        // Passed through the environment because the card program runs as a process of its own and
        // inherits it. The file lies in the host's folder, so each test has its own card.
        setenv("PAVIMO_SSFDC_IMAGE", (fs::path(host.folder()) / "card.img").c_str(), 1);
        // The card program's errors share the pipe with its listing: the
        // window layer's notice of a missing runtime folder must not come first.
        const fs::path runtime = fs::path(host.folder()) / "runtime";
        fs::create_directories(runtime);
        // Owner-only access, as the XDG rules require of a runtime folder.
        fs::permissions(runtime, fs::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("PAVIMO_SSFDC_IMAGE");
        TransferTest::TearDown();
    }
    // Must run before the download that is to use the path. The stored size counts the terminating
    // zero, as REG_SZ expects, and the fixture's TearDown deletes the key.
    void registerProgram(const std::string& path) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Quen\\MirSSFDC", 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueEx(key, "FullPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()), DWORD(path.size() + 1));
        RegCloseKey(key);
    }
    static std::string cardProgram() { return (programFolder() / "MirSSFDC").string(); }
    // The card program's answer to the arguments, its output and status.
    static std::pair<std::string, int> runCard(const std::string& arguments) {
        // The quotes keep a program path with spaces in one piece, and 2>&1 puts errors into the
        // same text as the output. Reading to the end before pclose lets the program finish;
        // pclose gives the wait status, which is 0 on success.
        FILE* pipe = ::popen(("\"" + cardProgram() + "\" " + arguments + " 2>&1").c_str(), "r");
        std::string out;
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
        return {out, ::pclose(pipe)};
    }
    void formattedCard() { ASSERT_EQ(runCard("/card 16 /format /silent").second, 0); }
    // Field bits map to kinds by position: 0b1010 has bits 1 and 3 set and gives kinds 2 and 4,
    // while 0b0001 gives kind 1. The value stays in the shared model afterwards. The image goes to
    // the host's folder, outside the one checked for leftovers.
    void keyboardOnCard(int number, const std::string& title) {
        const std::string file = (fs::path(host.folder()) / ("k" + std::to_string(number) + ".rom")).string();
        model.Properties().Set(CMirKeyModel::AssociatedFields, int32_t{number == 2 ? 0b1010 : 0b0001});
        ASSERT_TRUE(WriteKeypadImage(model, viewport, title, file));
        ASSERT_EQ(runCard("/diswcedlg /wince \"" + file + "\" 6 " + std::to_string(number)).second, 0);
    }
    // Returns what the dialog ended with: the chosen keyboard number, or 0 after Cancel. The
    // script has to be queued before DoModal, which blocks until the dialog ends.
    static int burnerResult(const std::string& program, const win32::DialogScript& script) {
        win32::scriptNextDialog(script);
        CSsfdcCardBurnerDlg dialog(program);
        return static_cast<int>(dialog.DoModal());
    }
};

// The space in the script's name and in the title, the three-digit number and the text after the
// blank line all test how the dialog starts the program and reads its listing. For arguments other
// than /kbd the script prints nothing, so no image comes back and no kinds are checked.
TEST_F(CardTransferTest, aStandInProgramsLineForKeyboard123Gives123) {
    const fs::path standIn = fs::path(host.folder()) / "stand in.sh";
    // The stream is a temporary and closes at the end of the statement, so the script is complete
    // and no longer open for writing when it is run.
    std::ofstream(standIn) << "#!/bin/sh\n"
                              "[ \"$1\" = /kbd ] && printf '  6 123\\t\"Big one\"\\t1-00\\n\\nrest\\n'\n"
                              "exit 0\n";
    fs::permissions(standIn, fs::perms::owner_all);
    const int number = burnerResult(standIn.string(), [](win32::DialogPilot& dialog) {
        EXPECT_EQ(dialog.items(kKeyboards), std::vector<std::string>{"Big one"});
        EXPECT_TRUE(checkedKinds(dialog).empty()) << "no image came back";
        dialog.check(kNewFile, false);
        EXPECT_EQ(dialog.selection(kKeyboards), 0);
        dialog.press(IDOK);
    });
    EXPECT_EQ(number, 123);
    EXPECT_TRUE(tempFolderEmpty()) << "the dialog removes its upload file";
}

// Uses the real card program both to prepare the card and to receive the download, then reads the
// result back from its listing.
TEST_F(CardTransferTest, theCardProgramWritesNewKeyboardThreeBesidesOneTwoFour) {
    formattedCard();
    keyboardOnCard(1, "One");
    keyboardOnCard(2, "Two");
    keyboardOnCard(4, "Four");
    registerProgram(cardProgram());
    auto transfer = makeTransfer("Numbers");
    ASSERT_TRUE(transfer->CanDownloadToCard());
    win32::scriptNextDialog([](win32::DialogPilot& dialog) {
        EXPECT_EQ(dialog.items(kKeyboards), (std::vector<std::string>{"One", "Two", "Four"}));
        EXPECT_TRUE(dialog.isChecked(kNewFile));
        EXPECT_TRUE(checkedKinds(dialog).empty());
        dialog.check(kNewFile, false);
        // Unlike the panel's dialog, this one selects row 0 as soon as New File is unchecked. The
        // kinds follow the selection: 1 for "One", then 2 and 4 for "Two".
        EXPECT_EQ(dialog.selection(kKeyboards), 0) << "the first keyboard is selected";
        EXPECT_EQ(checkedKinds(dialog), std::vector<int>{1});
        dialog.choose(kKeyboards, 1);
        EXPECT_EQ(checkedKinds(dialog), (std::vector<int>{2, 4}));
        dialog.check(kNewFile, true);
        dialog.press(IDOK);
    });
    // Returns while the card program may still be writing. The loop that follows polls until no
    // write is left; listing the card earlier could miss the new keyboard.
    transfer->DownloadToCard();
    EXPECT_TRUE(messages().empty());
    while (transfer->PollCardWrites()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(messages().empty());
    // A listing line has the type, the number, a tab and the quoted title. Finding 3 beside an
    // unchanged 4 shows that the gap was filled and nothing overwritten.
    const std::string listing = runCard("/kbd").first;
    EXPECT_NE(listing.find("6 3\t\"Numbers\""), std::string::npos) << listing;
    EXPECT_NE(listing.find("6 4\t\"Four\""), std::string::npos) << listing;
    EXPECT_TRUE(tempFolderEmpty()) << "neither the burn nor the rom file is left";
}

TEST_F(CardTransferTest, anEmptyCardGivesKeyboardOneAndAFullOneRefusesANewFile) {
    formattedCard();
    EXPECT_EQ(burnerResult(cardProgram(),
                           [](win32::DialogPilot& dialog) {
                               EXPECT_TRUE(dialog.items(kKeyboards).empty());
                               dialog.check(kNewFile, false);
                               EXPECT_TRUE(dialog.isChecked(kNewFile)) << "an empty list keeps New File";
                               dialog.press(IDOK);
                           }),
              1);
    // Fills 1 to 9, the whole range of a card. The dialog before this wrote nothing, so the card
    // was still empty.
    for (int number = 1; number <= 9; ++number) keyboardOnCard(number, "K" + std::to_string(number));
    EXPECT_EQ(burnerResult(cardProgram(),
                           [this](win32::DialogPilot& dialog) {
                               EXPECT_EQ(dialog.items(kKeyboards).size(), 9u);
                               // With no free number, OK on New File asks for a keyboard to
                               // overwrite and leaves the dialog open. Cancel is then needed to
                               // end it, which gives 0.
                               dialog.press(IDOK);
                               EXPECT_FALSE(dialog.ended());
                               EXPECT_EQ(messages(),
                                         std::vector<std::string>{"Please, select the file you want overwrite."});
                               dialog.press(IDCANCEL);
                           }),
              0);
}

// The missing program also yields no listing, so the dialog opens with an empty list and offers
// keyboard 1. The failure is reported when the write is started, which leaves nothing to poll and
// no image behind.
TEST_F(CardTransferTest, aCardProgramThatCannotStartIsReportedWithItsPath) {
    const std::string missing = (fs::path(host.folder()) / "no such program").string();
    registerProgram(missing);
    auto transfer = makeTransfer();
    win32::scriptNextDialog([](win32::DialogPilot& dialog) { dialog.press(IDOK); });  // empty list: keyboard 1
    transfer->DownloadToCard();
    EXPECT_EQ(messages(), std::vector<std::string>{"Can not start the card program:\n" + missing});
    EXPECT_FALSE(transfer->PollCardWrites());
    EXPECT_TRUE(tempFolderEmpty());
}

// The started program's card command: the write runs detached and the
// canvas's timer on the UI loop removes the image once it ended; a program
// that ends with a status no card program gives is reported.
TEST_F(CardTransferTest, theStartedProgramWatchesTheDetachedCardWriteOnItsTimer) {
    // The script answers the listing request at once with nothing, and holds any other call until
    // the release file exists. The test thus decides how long the write lasts and can look at the
    // state in between.
    const fs::path standIn = fs::path(host.folder()) / "card.sh";
    const fs::path release = fs::path(host.folder()) / "release";
    std::ofstream(standIn) << "#!/bin/sh\n"
                              "[ \"$1\" = /kbd ] && exit 0\n"
                              "while [ ! -e '" << release.string() << "' ]; do sleep 0.05; done\n"
                              "exit 7\n";
    fs::permissions(standIn, fs::perms::owner_all);
    registerProgram(standIn.string());
    CMirKeyApp app;
    ASSERT_TRUE(app.InitInstance());
    HWND main = app.m_pMainWnd->GetSafeHwnd();
    auto* frame = dynamic_cast<CMDIFrameWnd*>(app.m_pMainWnd);
    auto* view = dynamic_cast<CMirKeyView*>(frame->MDIGetActive()->GetActiveView());
    ASSERT_NE(view, nullptr);
    // The program was started without a file, so the key is added to the model of the canvas it
    // opened by itself.
    auto* key = static_cast<CMirButton*>(view->GetDocument()->GetModel().AppendChild(std::make_unique<CMirButton>()));
    key->InitSymbol(48, 32);
    key->SetBounds({16, 16, 64, 48});

    win32::scriptNextDialog([](win32::DialogPilot& dialog) { dialog.press(IDOK); });
    ASSERT_TRUE(win32::chooseMenuBarItem(main, ID_DOWNLOAD_CARD));
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    ASSERT_TRUE(win32::isTimerActive(view->GetSafeHwnd(), 1));
    EXPECT_FALSE(tempFolderEmpty()) << "the write still has its image";
    // Timers are manual in this fixture, so the test fires this one itself. While the script still
    // waits, a tick has to leave the timer running and report nothing.
    win32::fireTimer(view->GetSafeHwnd(), 1);
    EXPECT_TRUE(win32::isTimerActive(view->GetSafeHwnd(), 1));
    EXPECT_TRUE(messages().empty());

    // Opening the stream creates the file, and its existence is all that the script waits for.
    std::ofstream(release) << "";
    // The script notices the file after its current sleep, so one tick may come too early. Each
    // pass fires the timer again until the view has stopped it, which is the sign that the write
    // has ended.
    ASSERT_TRUE(TestHost::pumpUntil([&] {
        win32::fireTimer(view->GetSafeHwnd(), 1);
        return !win32::isTimerActive(view->GetSafeHwnd(), 1);
    }));
    EXPECT_TRUE(tempFolderEmpty());
    EXPECT_EQ(messages(), std::vector<std::string>{"The card program did not run:\n" + standIn.string()});
    app.m_pMainWnd->DestroyWindow();
    app.ExitInstance();
}

// No installation wrote the card program's path: the card program of the
// program folder, where the build puts it, is the one.
TEST_F(CardTransferTest, withoutARegisteredProgramTheOneInTheProgramFolderIsTaken) {
    // Relies on no path being registered, as TearDown removes the key after each test. The lookup
    // then falls back to the program folder.
    EXPECT_TRUE(makeTransfer()->CanDownloadToCard());
    EXPECT_EQ(ReadCardProgramPath(), cardProgram());
}

}  // namespace
