// A dynamic graphic field in the started editor: placed with its tool, its
// frames chosen in the dynamic graphics dialog from the project's pictures
// and from a picture file, kept through save and reopen, and taken back and
// given again by undo and redo.
#include <QImage>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "fields/FieldDynGraph.h"
#include "fields/FieldPps.h"
#include "graphlib/CDynGraphDlg.h"
#include "graphlib/CProjBmpList.h"
#include "afxui/CTabWnd.h"
#include "imaging/Dib.h"
#include "imaging/ImageFile.h"
#include "mec/CFileListTree.h"
#include "model/pages/BitmapData.h"
#include "model/pages/PageData.h"
#include "model/fields/DynGraphicField.h"
#include "pageview/views/PageView.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/ShellCommands.h"
#include "win32ui/testing.h"

namespace {

constexpr UINT kDynGraphTool = 32802;
constexpr int kFrameBar = 1093;
constexpr UINT kReplaceFrame = 32954;
constexpr UINT kIdleUpdateMessage = 0x0363;

// What the editor keeps of a frame: its name and its picture.
struct FrameSeen {
    std::string name;
    QImage picture;
    bool operator==(const FrameSeen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FrameSeen& frame) {
    return out << '"' << frame.name << "\" " << frame.picture.width() << " x " << frame.picture.height();
}

QImage Filled(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

CDynGraphicField* GraphicFieldOf(CPavimoDoc* doc, int page) {
    CObDataChunkVector objects;
    doc->FindEntry(page)->CollectObjects(objects);
    CDynGraphicField* found = nullptr;
    for (CObDataChunk* object : objects)
        if (auto* field = dynamic_cast<CDynGraphicField*>(object); field && !found) found = field;
    objects.clear();
    return found;
}

// The frames the field holds; an empty frame is an empty entry.
std::vector<FrameSeen> FramesOf(const CDynGraphicField* field) {
    std::vector<FrameSeen> seen;
    if (!field || !field->GetImageList()) return seen;
    for (const CBitmapData* frame : *field->GetImageList()) {
        if (!frame) {
            seen.push_back({});
            continue;
        }
        const imaging::Picture picture = imaging::fromDibHandle(frame->GetDibHandle());
        seen.push_back({frame->GetBitmapName(), picture.image.convertToFormat(QImage::Format_RGB32)});
    }
    return seen;
}

class DynamicGraphicFieldTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        shipIniFiles();
        // A graphic 256-colour panel, which offers the dynamic graphic field.
        std::string main = shelltest::mainIniWithPanelSetup(
            "DisplayType=14\nModelFileName=MC640.dat\nModelCode=640\nModelSWVersion=100\n");
        writeIni("Pavimo32.ini", main);
        writeIni("Panels/MC640.dat", shelltest::shippedFile("Panels/MC640.dat"));
        ASSERT_TRUE(start());
        newProjectThroughWizard("Frames");
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override {
        win32::clearDialogScripts();
        shelltest::EditorFixture::TearDown();
    }

    CPageView* View() { return dynamic_cast<CPageView*>(doc->GetViews().front()); }
    CPavOb* FieldObject() {
        for (CPavOb* object : View()->GetPageObjects().GetObjects())
            if (dynamic_cast<CFieldDynGraphOb*>(object)) return object;
        return nullptr;
    }
    static CFieldPps& SheetOf(win32::DialogPilot& sheet) {
        return *dynamic_cast<CFieldPps*>(CWnd::FromHandlePermanent(sheet.dialog()));
    }

    // The field's tool dragged over the page: its sheet comes first, where
    // the reference is chosen in the controller's address dialog.
    void PlaceField() {
        CPageView* view = View();
        view->SetCurrentTool(kDynGraphTool);
        win32::scriptNextDialog([](win32::DialogPilot& sheet) {
            win32::DialogPilot general(SheetOf(sheet).GetActivePage()->GetSafeHwnd());
            win32::scriptNextDialog([](win32::DialogPilot& address) { address.press(IDOK); });
            general.press(IDC_FIELD_BROWSE);
            EXPECT_FALSE(general.text(IDC_FIELD_REFERENCE).empty());
            sheet.press(IDOK);
        });
        PostMessage(view->GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, 60));
        PostMessage(view->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(80, 60));
        view->OnLButtonDownAt(MK_LBUTTON, 16, 16);
    }

    // The field's properties opened on the page, its frames page set to
    // `count` frames and the dynamic graphics dialog run with `choose`.
    BOOL EditFrames(int count, const std::function<void(CDynGraphDlg&, win32::DialogPilot&)>& choose) {
        CPavOb* object = FieldObject();
        if (!object) return FALSE;
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            CFieldPps& pps = SheetOf(sheet);
            pps.SetActivePage(2);
            auto* frames = dynamic_cast<CFieldAnimatePpg2*>(pps.GetActivePage());
            ASSERT_NE(frames, nullptr);
            win32::DialogPilot page(frames->GetSafeHwnd());
            page.setText(IDC_FRAMES_COUNT, std::to_string(count));
            win32::scriptNextDialog([&](win32::DialogPilot& editor) {
                auto* dialog = dynamic_cast<CDynGraphDlg*>(CWnd::FromHandle(editor.dialog()));
                ASSERT_NE(dialog, nullptr);
                choose(*dialog, editor);
                ::SendMessage(editor.dialog(), kIdleUpdateMessage, FALSE, 0);
                editor.press(IDOK);
            });
            page.press(IDC_FRAMES_EDIT);
            sheet.press(IDOK);
        });
        const model::Rect r = object->GetRect();
        return View()->EditObProperties(object, CPoint(r.left + 1, r.top + 1));
    }

    CPavimoDoc* doc = nullptr;
};

TEST_F(DynamicGraphicFieldTest, FramesFromTheProjectAndAFileAreKeptAndUndone) {
    // A picture of the project, placed on the page in the panel's colours
    // (the colour reduction is answered as offered), and a 256-colour file.
    const QImage pump = Filled(20, 12, qRgb(255, 0, 0));
    win32::scriptNextDialog([](win32::DialogPilot& reduction) { reduction.press(IDOK); });
    ASSERT_TRUE(View()->ImportPicture(imaging::toDibHandle({pump, 24}), "PUMP"));
    ASSERT_EQ(win32::pendingDialogScripts(), 0u);
    const std::string file = (folder.path() / "valve.bmp").string();
    ASSERT_TRUE(imaging::saveBmp({Filled(16, 8, qRgb(0, 0, 255)), 24}, file, 8));

    PlaceField();
    CDynGraphicField* placed = GraphicFieldOf(doc, 1);
    ASSERT_NE(placed, nullptr);
    const std::vector<FrameSeen> before = FramesOf(placed);

    std::vector<std::string> captions;
    const BOOL changed = EditFrames(2, [&](CDynGraphDlg& dialog, win32::DialogPilot& editor) {
        CDynGraphListBox& list = dialog.GetFrameList();
        // Frame 0 from the Project tab.
        dialog.GetTabWnd()->ActivateTab(CGraphLibDlg::kFromProject);
        CProjBmpList* project = dialog.GetProjectList();
        HTREEITEM pumpItem = nullptr;
        for (HTREEITEM item = project->GetChildItem(project->GetRootItem()); item;
             item = project->GetNextSiblingItem(item))
            if (project->GetItemBitmap(item) && project->GetItemBitmap(item)->GetBitmapName() == "PUMP") pumpItem = item;
        ASSERT_NE(pumpItem, nullptr) << "the Project tab lists the page's picture";
        project->SelectItem(pumpItem);
        list.SetCurSel(0);
        editor.pressToolbarButton(kFrameBar, kReplaceFrame);
        // Frame 1 from the file on the Disk tab.
        dialog.GetTabWnd()->ActivateTab(CGraphLibDlg::kFromDisk);
        dialog.GetDiskTree()->OnFileSelected(file.c_str());
        list.SetCurSel(1);
        editor.pressToolbarButton(kFrameBar, kReplaceFrame);
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetItemText(i, text);
            captions.push_back(text.GetString());
        }
    });
    EXPECT_TRUE(changed) << "the page takes the changed field";
    EXPECT_EQ(captions, (std::vector<std::string>{"0 : PUMP", "1 : valve"}));
    const std::vector<FrameSeen> edited = FramesOf(GraphicFieldOf(doc, 1));
    ASSERT_EQ(edited.size(), 2u);
    EXPECT_EQ(edited[0].name, "PUMP");
    EXPECT_EQ(edited[0].picture.size(), pump.size());
    EXPECT_EQ(edited[1].name, "valve");
    EXPECT_EQ(edited[1].picture.size(), QSize(16, 8));

    // Undo gives the field its frames from before, redo the chosen ones.
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_EDIT_UNDO_ACTION);
    EXPECT_EQ(FramesOf(GraphicFieldOf(doc, 1)), before);
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_EDIT_REDO_ACTION);
    EXPECT_EQ(FramesOf(GraphicFieldOf(doc, 1)), edited);

    CPavimoDoc* reopened = saveCloseReopen(doc);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(FramesOf(GraphicFieldOf(reopened, 1)), edited);
    // The frames are the field's: the page's own pictures are as before.
    std::vector<std::string> pagePictures;
    CObDataChunkVector objects;
    reopened->FindEntry(1)->CollectObjects(objects);
    for (CObDataChunk* object : objects)
        if (auto* bitmap = dynamic_cast<CBitmapData*>(object)) pagePictures.push_back(bitmap->GetBitmapName());
    objects.clear();
    EXPECT_EQ(pagePictures, (std::vector<std::string>{"PUMP"}));
}

}  // namespace
