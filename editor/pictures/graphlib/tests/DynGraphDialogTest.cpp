// The dynamic graphics dialog: the frames it lists, frames replaced from the
// viewer, cleared and dropped, OK's enabling and the frames it hands back.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "afxui/afxwin.h"
#include "draw/ModelPictureServices.h"
#include "graphlib/CDynGraphDlg.h"
#include "graphlib/CProjBmpList.h"
#include "imaging/Dib.h"
#include "imaging/ImageFile.h"
#include "mec/CFileListTree.h"
#include "mec/PavDibInfo.h"
#include "model/pages/BitmapData.h"
#include "sBITMAPENTRY.h"
#include "modelservices/PanelDescription.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/MetafileShapes.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"
#include "win32ui/application.h"
#include "win32ui/shellapi.h"
#include "win32ui/testing.h"
#include "graphlib/resource.h"
#include "GraphLibTestSupport.h"

namespace {

constexpr UINT kIdleUpdateMessage = 0x0363;

// Makes itself the current panel for as long as it lives. The destructor sets the current panel to
// null and does not restore an earlier one, so a test holds one at a time and declares it before
// the dialog, which is then destroyed first.
class ColourPanel : public model::PanelDescription {
public:
    explicit ColourPanel(int bits) : bits_(bits) { model::SetCurrentPanelDescription(this); }
    ~ColourPanel() override { model::SetCurrentPanelDescription(nullptr); }
    int TextRows() const override { return 16; }
    int TextColumns() const override { return 40; }
    int CharWidth() const override { return 8; }
    int CharHeight() const override { return 8; }
    bool HasColour() const override { return true; }
    int ColourBits() const override { return bits_; }
    bool IsPixelAddressed() const override { return true; }
    bool Has256ColourObjects() const override { return false; }

private:
    int bits_;
};

// Returns a new global block that the receiver has to deal with: Frame hands it to a bitmap, while
// the drop test copies its bytes and frees it.
HGLOBAL TrueColourDib(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return imaging::toDibHandle(imaging::Picture{image, 24});
}

// Copies the whole block, as long as GlobalSize reports, so the caller can free the handle
// straight away and still use the bytes.
std::vector<BYTE> BytesOf(HGLOBAL block) {
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    std::vector<BYTE> copy(bytes, bytes + GlobalSize(block));
    GlobalUnlock(block);
    return copy;
}

// Expects a non-null block that starts with a BITMAPINFOHEADER, as a packed DIB does.
WORD BitCountOf(HGLOBAL dib) {
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    const WORD bits = header->biBitCount;
    GlobalUnlock(dib);
    return bits;
}

// The picture is 16 by 16 whatever frame size a test passes to SetFrames. The raw pointer is to be
// put in input, which the fixture deletes, or be owned by the test itself.
CBitmapData* Frame(const std::string& name, QRgb colour) {
    auto* frame = new CBitmapData;
    frame->SetBitmapName(name);
    frame->SetDibHandle(TrueColourDib(16, 16, colour));
    return frame;
}

class DynGraphDialogTest : public ::testing::Test {
protected:
    DynGraphDialogTest() {
        win32::ensureGuiApplication();
        draw::InstallModelPictureServices();
        std::filesystem::create_directories(folder.path() / "Symbols");
        CGraphLibDlg::SetLibraryBase(folder.path().string().c_str());
    }
    ~DynGraphDialogTest() override {
        // Drops scripts that a test registered but never reached, so they cannot run on a dialog
        // of a later test.
        win32::clearDialogScripts();
        CGraphLibDlg::SetLibraryBase("");
        // Input and output are deleted separately, so the two must never share a frame. Null
        // entries, which stand for blank frames, need no check because deleting null does nothing.
        for (CBitmapData* frame : input) delete frame;
        for (CBitmapData* frame : output) delete frame;
    }
    static CDynGraphDlg& DialogOf(win32::DialogPilot& pilot) {
        // The pilot must be driving the dynamic graphics dialog itself; the pilot of a nested
        // bitmap editor does not belong here.
        return *dynamic_cast<CDynGraphDlg*>(CWnd::FromHandle(pilot.dialog()));
    }
    // SendMessage returns after the message has been handled, so a test can read the state of OK
    // on the next line. Tests call this before they check whether OK is enabled.
    static void Idle(win32::DialogPilot& pilot) { ::SendMessage(pilot.dialog(), kIdleUpdateMessage, FALSE, 0); }
    static std::string Caption(CDynGraphListBox& list, int index) {
        CString text;
        list.GetItemText(index, text);
        return text.GetString();
    }

    // Members are destroyed after the destructor body, so the library base is already reset when
    // this folder object goes.
    testsupport::TempFolder folder;
    CBitmapDataVector input;
    CBitmapDataVector output;
};

// Frames past the number of frames are not listed; a frame replaced from
// the viewer and then deleted is "Blank" and comes back as a null entry;
// OK waits for a change.
TEST_F(DynGraphDialogTest, AReplacedAndDeletedFrameComesBackEmpty) {
    ColourPanel panel(8);
    input.push_back(Frame("P0", qRgb(255, 0, 0)));
    input.push_back(nullptr);
    input.push_back(Frame("P2", qRgb(0, 255, 0)));
    QImage image(10, 6, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 255));
    // The file's stem is what the caption is expected to show after Replace: "valve.bmp" gives "6
    // : valve".
    const std::string file = (folder.path() / "Symbols" / "valve.bmp").string();
    ASSERT_TRUE(imaging::saveBmp(imaging::Picture{image, 24}, file, 24));

    // Declared outside the script so that the handle can still be tested after DoModal has
    // returned and the list window is gone.
    HGLOBAL shownPicture = 0;
    CDynGraphDlg dialog(nullptr, &panel, nullptr);
    dialog.SetFrames(&input, 32, 24);
    // Two of the three input frames are in use, so P2 must appear neither in the list nor in the
    // result.
    dialog.SetFrameCount(2);
    // The offset is added to the index in the captions: index 0 reads 5 and index 1 reads 6.
    dialog.SetNumberOffset(5);
    // The script has to be registered before DoModal, which blocks until the dialog closes. It
    // captures the locals by reference, which works because they outlive that call.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Dynamic Graphics");
        CDynGraphListBox& list = DialogOf(pilot).GetFrameList();
        // A failed ASSERT in here leaves the lambda, not the test body, so the lines after DoModal
        // still run.
        ASSERT_EQ(list.GetCount(), 2) << "the third frame is past the count";
        EXPECT_EQ(Caption(list, 0), "5 : P0");
        EXPECT_EQ(Caption(list, 1), "6 : Blank");
        Idle(pilot);
        EXPECT_FALSE(pilot.isEnabled(IDOK));
        DialogOf(pilot).GetLibraryTree()->OnFileSelected(file.c_str());
        Idle(pilot);
        EXPECT_FALSE(pilot.isEnabled(IDOK)) << "a shown picture is no change";
        ExpectLibraryWindowIcon(pilot.dialog());
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(),
                                 (testsupport::dialogPictureFolder() / "controls-dynamic-graphics-354.png").string());

        // Replace acts on the selected frame, so the blank one is selected first; the picture it
        // takes is the library file chosen above.
        list.SetCurSel(1);
        ::SendMessage(pilot.dialog(), WM_COMMAND, ID_DYNGRAPH_REPLACE, 0);
        EXPECT_EQ(Caption(list, 1), "6 : valve");
        Idle(pilot);
        EXPECT_TRUE(pilot.isEnabled(IDOK));
        // Selecting again keeps the delete independent of where Replace left the selection.
        list.SetCurSel(1);
        ::SendMessage(pilot.dialog(), WM_COMMAND, ID_DYNGRAPH_DELETE, 0);
        EXPECT_EQ(Caption(list, 1), "6 : Blank");
        EXPECT_EQ(list.GetCurSel(), 1);
        shownPicture = list.GetFrameImage(0);
        pilot.press(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(GlobalSize(shownPicture), 0u) << "the list's pictures go with its window";
    dialog.GetFrames(output);
    ASSERT_EQ(output.size(), 2u);
    ASSERT_NE(output[0], nullptr);
    EXPECT_EQ(output[0]->GetBitmapName(), "P0");
    // The source picture is 16 by 16, so 32 by 24 can only come from the size given to SetFrames.
    EXPECT_EQ(output[0]->GetRect().Width(), 32);
    EXPECT_EQ(output[0]->GetRect().Height(), 24);
    EXPECT_EQ(output[0]->GetPlacement().pageCode, 200) << "a new frame is on no page";
    EXPECT_EQ(output[1], nullptr);
    EXPECT_NE(input.size(), 0u) << "the caller's frames are untouched";
    EXPECT_NE((*&input)[0]->GetDibHandle(), HGLOBAL{});
}

// On a 16-bit panel a dropped true-colour picture is kept at 16 bits, named
// by the "PavDibInfo" record that came with it; a drop beside the frames
// takes nothing.
TEST_F(DynGraphDialogTest, ADroppedTrueColourPictureIsKeptAtSixteenBitsOnASixteenBitPanel) {
    ColourPanel panel(16);
    input.push_back(Frame("P0", qRgb(255, 0, 0)));
    CDynGraphDlg dialog(nullptr, &panel, nullptr);
    dialog.SetFrames(&input, 16, 16);
    dialog.SetFrameCount(1);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        CDynGraphListBox& list = DialogOf(pilot).GetFrameList();
        // The row's rectangle gives the drop points: 3 pixels in from its corner lies on frame 0,
        // while a height of 2000 is far below the single row.
        RECT item{};
        ::SendMessage(list.m_hWnd, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
        COleDataObject data;
        const HGLOBAL dib = TrueColourDib(8, 8, qRgb(10, 200, 30));
        data.SetData(CF_DIB, BytesOf(dib));
        GlobalFree(dib);
        sPAVDIBINFO info{};
        std::strcpy(info.name, "PUMPON");
        // The record travels as the raw bytes of the struct. The fields other than the name are
        // zero from the initialisation above.
        std::vector<BYTE> record(sizeof info);
        std::memcpy(record.data(), &info, sizeof info);
        data.SetData(RegisterClipboardFormat(PAVDIBINFO_FORMAT_NAME), record);
        EXPECT_EQ(list.OnDragOverItem(&data, 0, CPoint(item.left + 3, item.top + 3)), DROPEFFECT(DROPEFFECT_COPY));
        EXPECT_EQ(list.OnDragOverItem(&data, 0, CPoint(item.left + 3, 2000)), DROPEFFECT(DROPEFFECT_NONE));
        EXPECT_FALSE(list.OnDropItem(&data, DROPEFFECT_COPY, CPoint(item.left + 3, 2000)));
        ASSERT_TRUE(list.OnDropItem(&data, DROPEFFECT_COPY, CPoint(item.left + 3, item.top + 3)));
        EXPECT_EQ(Caption(list, 0), "0 : PUMPON");
        // The dropped DIB was made at 24 bits, so 16 here shows that it was converted on the drop,
        // before OK is pressed.
        EXPECT_EQ(BitCountOf(list.GetFrameImage(0)), 16);
        Idle(pilot);
        pilot.press(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    dialog.GetFrames(output);
    ASSERT_EQ(output.size(), 1u);
    ASSERT_NE(output[0], nullptr);
    EXPECT_EQ(output[0]->GetBitmapName(), "PUMPON");
    EXPECT_EQ(BitCountOf(output[0]->GetDibHandle()), 16);
}

// A dropped metafile comes in drawn to fit the panel display and named by
// its file; a damaged one changes nothing and says the file could not be opened.
TEST_F(DynGraphDialogTest, ADroppedMetafileFileBecomesTheFrameAndADamagedOneChangesNothing) {
    ColourPanel panel(24);
    input.push_back(Frame("P0", qRgb(255, 0, 0)));
    input.push_back(Frame("P1", qRgb(0, 255, 0)));
    CDynGraphDlg dialog(nullptr, &panel, nullptr);
    dialog.SetFrames(&input, 16, 16);
    dialog.SetFrameCount(2);
    // Collects the message boxes shown while it is in scope, so the script can count them and read
    // their text.
    win32::MessageBoxSink boxes;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        CDynGraphListBox& list = DialogOf(pilot).GetFrameList();
        // Builds a one-file drop and aims it at the given row, whose rectangle is asked for on
        // each call. It returns what OnDropItem answered.
        const auto dropOn = [&](int index, const char* file) {
            RECT item{};
            ::SendMessage(list.m_hWnd, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item));
            COleDataObject data;
            const HGLOBAL files = win32::ui::makeDropFilesBlock({testsupport::metafileFolder() + "/" + file});
            data.SetData(CF_HDROP, BytesOf(files));
            GlobalFree(files);
            return list.OnDropItem(&data, DROPEFFECT_COPY, CPoint(item.left + 3, item.top + 3));
        };
        EXPECT_TRUE(dropOn(0, "shapes.emf"));
        EXPECT_EQ(Caption(list, 0), "0 : shapes");
        const imaging::Picture dropped = imaging::fromDibHandle(list.GetFrameImage(0));
        // The reference shapes are drawn at the size the dropped picture turned out to have, so
        // the test does not fix that size. The limit of 0.97 leaves room for small differences in
        // drawing.
        EXPECT_GE(testsupport::filledAreaAgreement(dropped.image, testsupport::drawMetafileShapes(dropped.image.size())), 0.97);
        EXPECT_TRUE(boxes.shown().empty());
        // The result of this drop is not looked at; the unchanged caption and the single message
        // are what count.
        dropOn(1, "cut.wmf");
        EXPECT_EQ(Caption(list, 1), "1 : P1");
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "The file could not be opened.");
        pilot.press(IDCANCEL);
    });
    dialog.DoModal();
}

// Modify on an empty frame: the bitmap editor gets a blank picture of the
// frame size; OK gives the frame that picture under a new "B_" name.
TEST_F(DynGraphDialogTest, AnEmptyFrameDrawnInTheBitmapEditorGetsANewName) {
    ColourPanel panel(8);
    // A null entry is a valid frame without a picture, and SetFrameCount(1) makes it the one
    // listed.
    input.push_back(nullptr);
    // The project already has a "B_1"; the field's pages give no document,
    // so the current one is the project.
    BitmapsDocument project;
    project.bitmaps.push_back(Frame("B_1", qRgb(1, 2, 3)));
    model::SetCurrentDoc(&project);
    // B_1 is in neither input nor output, so the fixture would not delete it; this pointer does.
    // Locals go in reverse order, so the current document is cleared first, then the bitmap is
    // freed, then the project goes.
    const std::unique_ptr<CBitmapData> firstBitmap(project.bitmaps[0]);
    struct Current {
        ~Current() { model::SetCurrentDoc(nullptr); }
    } current;
    CDynGraphDlg dialog(nullptr, &panel, nullptr);
    dialog.SetFrames(&input, 20, 12);
    dialog.SetFrameCount(1);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        CDynGraphListBox& list = DialogOf(pilot).GetFrameList();
        list.SetCurSel(0);
        bool edited = false;
        // The editor opens while the outer script is still running, so its own script must be
        // registered before the Modify command is sent. That command returns after the editor has
        // closed, which is why the flag can be checked right after it.
        win32::scriptNextDialog([&](win32::DialogPilot& editor) {
            edited = true;
            editor.press(IDOK);
        });
        // The count covers the bitmaps that were inserted and leaves out the tree's root, so one
        // project bitmap gives 1.
        EXPECT_EQ(DialogOf(pilot).GetProjectList()->GetAddedCount(), 1) << "the Project tab lists B_1";
        ::SendMessage(pilot.dialog(), WM_COMMAND, ID_DYNGRAPH_MODIFY, 0);
        EXPECT_TRUE(edited);
        ASSERT_NE(list.GetFrameImage(0), HGLOBAL{});
        // B_1 is taken in the project, so the next free number is expected.
        EXPECT_EQ(Caption(list, 0), "0 : B_2");
        EXPECT_EQ(pilot.text(IDC_GRAPHLIB_NAME), "B_2");
        Idle(pilot);
        pilot.press(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    dialog.GetFrames(output);
    ASSERT_EQ(output.size(), 1u);
    ASSERT_NE(output[0], nullptr);
    EXPECT_EQ(output[0]->GetBitmapName(), "B_2");
    const imaging::Picture drawn = imaging::fromDibHandle(output[0]->GetDibHandle());
    // The frame had no picture to take a size from, so 20 by 12 must be the frame size passed to
    // SetFrames.
    EXPECT_EQ(drawn.width(), 20);
    EXPECT_EQ(drawn.image.height(), 12);
}

// On a monochrome panel a frame drawn in the bitmap editor comes back in
// black and white, whatever two colours its picture had.
TEST_F(DynGraphDialogTest, AFrameEditedOnAMonochromePanelComesBackInBlackAndWhite) {
    class MonochromePanel : public ColourPanel {
    public:
        // The base constructor registers the panel as current, and one colour bit goes with the
        // HasColour override below.
        MonochromePanel() : ColourPanel(1) {}
        bool HasColour() const override { return false; }
    } panel;
    // An 8 x 4 two-colour picture in red and green.
    const DWORD rowBytes = 4, height = 4;
    // Eight pixels at one bit fill 1 byte, which DIB rows pad to 4. The block is therefore 40
    // bytes of header, 8 of colour table and 16 of pixels, 64 in all. The pixels stay zero from
    // GMEM_ZEROINIT, so they all use the first colour.
    const DWORD size = sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD) + rowBytes * height;
    const HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* bytes = static_cast<BYTE*>(GlobalLock(dib));
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 8;
    header.biHeight = static_cast<LONG>(height);
    header.biPlanes = 1;
    header.biBitCount = 1;
    header.biClrUsed = 2;
    std::memcpy(bytes, &header, sizeof header);
    // RGBQUAD is ordered blue, green, red, so the first entry is red at 200 and the second is
    // green at 200.
    const RGBQUAD colours[2] = {{0, 0, 200, 0}, {0, 200, 0, 0}};
    std::memcpy(bytes + sizeof header, colours, sizeof colours);
    GlobalUnlock(dib);
    auto* frame = new CBitmapData;
    // Once in input the frame is deleted by the fixture, even if a later step ends the test early.
    input.push_back(frame);
    frame->SetBitmapName("MONO");
    frame->SetDibHandle(dib);
    CDynGraphDlg dialog(nullptr, &panel, nullptr);
    dialog.SetFrames(&input, 8, 4);
    dialog.SetFrameCount(1);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        DialogOf(pilot).GetFrameList().SetCurSel(0);
        // The editor is closed with OK and nothing drawn, so the change of colours comes from the
        // round trip alone.
        win32::scriptNextDialog([](win32::DialogPilot& editor) { editor.press(IDOK); });
        ::SendMessage(pilot.dialog(), WM_COMMAND, ID_DYNGRAPH_MODIFY, 0);
        Idle(pilot);
        pilot.press(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    dialog.GetFrames(output);
    ASSERT_EQ(output.size(), 1u);
    ASSERT_NE(output[0], nullptr);
    // This has to be an ASSERT: the lines below read a two-entry colour table straight after the
    // header, which is where a 1-bit DIB keeps it.
    ASSERT_EQ(BitCountOf(output[0]->GetDibHandle()), 1);
    const auto* result = static_cast<const BYTE*>(GlobalLock(output[0]->GetDibHandle()));
    RGBQUAD table[2];
    // The table is copied out while the block is locked, so the checks below do not touch the
    // block after GlobalUnlock.
    std::memcpy(table, result + sizeof(BITMAPINFOHEADER), sizeof table);
    GlobalUnlock(output[0]->GetDibHandle());
    // The order matters as well as the colours: entry 0 must be black and entry 1 white, in place
    // of the red and green put in.
    EXPECT_EQ((std::vector<int>{table[0].rgbRed, table[0].rgbGreen, table[0].rgbBlue}), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ((std::vector<int>{table[1].rgbRed, table[1].rgbGreen, table[1].rgbBlue}),
              (std::vector<int>{255, 255, 255}));
}

}  // namespace
