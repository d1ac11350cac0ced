// The print setup dialog's surroundings: the report skeleton with table items
// on the table set's body band, a synthetic project of ten pages with its
// panel page list, a first-run settings store with a template folder, and a
// stand-in layout view that records what it is sent and answers a template
// request the way the view does.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "reportitemdialogs/TableDialogs.h"
#include "reportprint/CCommonPrintDlg.h"
#include "reportprint/PrintSelection.h"
#include "reportshell/CStoredSetting.h"
#include "reporttableitems/DisplayPreviewItem.h"
#include "reporttableitems/TableItems.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"
#include "testsupport/SyntheticProject.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"
#include "win32/registry.h"

// A window that keeps every message it is sent from 9000 on, and hands the
// template requests to the test.
class StandInView {
public:
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    StandInView() {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = &procedure;
        windowClass.lpszClassName = "PrintStandInView";
        RegisterClass(&windowClass);
        window = CreateWindowEx(0, "PrintStandInView", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~StandInView() { DestroyWindow(window); }
    StandInView(const StandInView&) = delete;
    StandInView& operator=(const StandInView&) = delete;

    std::vector<UINT> numbers() const {
        std::vector<UINT> all;
        for (const Message& m : messages) all.push_back(m.message);
        return all;
    }

    HWND window = nullptr;
    std::vector<Message> messages;
    // 9746: the dialog's window and the template's file name.
    std::function<void(HWND dialog, const std::string& name)> onLoadTemplate;
    // 9747: the dialog's window.
    std::function<void(HWND dialog)> onPrinterChanged;

private:
    static LRESULT CALLBACK procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<StandInView*>(GetWindowLongPtr(handle, GWLP_USERDATA));
        if (self == nullptr || message < 9000 || message >= 10000) return ::DefWindowProc(handle, message, wParam, lParam);
        self->messages.push_back({message, wParam, lParam});
        if (message == WM_PRINT_LOAD_TEMPLATE && self->onLoadTemplate)
            self->onLoadTemplate(reinterpret_cast<HWND>(wParam), reinterpret_cast<const char*>(lParam));
        if (message == WM_PRINT_PRINTER_CHANGED && self->onPrinterChanged)
            self->onPrinterChanged(reinterpret_cast<HWND>(wParam));
        return 0;
    }
};

class PrintFixture : public EditorFixture {
protected:
    static constexpr int kProjectPages = 10;
    static constexpr const char* kBase = "Software\\Quen\\Report";

    void SetUp() override {
        EditorFixture::SetUp();
        RegDeleteTree(HKEY_CURRENT_USER, kBase);
        SetLayoutViewWindow(stand.window);
        testsupport::SyntheticProjectSpec wanted;
        wanted.pages = kProjectPages;
        wanted.fieldsPerPage = 1;
        wanted.languages = 1;
        wanted.recipes = false;
        synthetic = testsupport::BuildSyntheticProject(wanted);
        project.setProjectHandle(static_cast<sPROJECT*>(GlobalLock(synthetic)));
        ASSERT_EQ(project.GetNumOfPages(), kProjectPages);
        for (int p = 0; p < kProjectPages; ++p) pages.m_entries.push_back({project.GetPageName(p).GetString(), 1});
        settings.SetTemplateDirectory(folder.path().string().c_str());
        boxes.clear();
    }
    void TearDown() override {
        RegDeleteTree(HKEY_CURRENT_USER, kBase);
        if (synthetic != 0) {
            GlobalUnlock(synthetic);
            testsupport::ReleaseProject(synthetic);
        }
        EditorFixture::TearDown();
    }

    // A table item of the kind on the body band of the table set.
    CBasicItem* addTable(int kind) {
        CBasicItem* item = kind == CTableMirakPageViewItem::kKind ? static_cast<CBasicItem*>(new CTableMirakPageViewItem())
                                                                 : tableitems::CreateTableItem(kind);
        body().AddItem(item);
        return item;
    }
    CTableMirakPageViewItem* addDisplayPreview() { return static_cast<CTableMirakPageViewItem*>(addTable(13)); }

    PrintSelectionSources sources(const char* templatePath = "/templates/Plant.tpl") {
        PrintSelectionSources from;
        from.templatePath = templatePath;
        from.report = &report;
        from.graph = &graph;
        from.project = &project;
        from.panelPages = &pages;
        return from;
    }
    void build() { BuildPrintSelection(selection, sources(), true); }

    // Builds the selection and runs the dialog for printing (or preview)
    // with the script acting on it; the dialog's result.
    INT_PTR runDialog(const win32::DialogScript& script, bool preview = false) {
        build();
        selection->m_bPreview = preview ? 1 : 0;
        dialog = std::make_unique<CCommonPrintDlg>();
        dialog->SetPrintSelection(selection.get());
        dialog->SetClosingMessage(preview ? WM_PREVIEW_SELECTION_DONE : WM_PRINT_SELECTION_DONE);
        dialog->SetDocument(&document);
        dialog->SetDevice(&GetDeviceInfo());
        dialog->SetReportGraph(&graph);
        dialog->SetSettings(&settings);
        win32::scriptNextDialog(script);
        return dialog->Run();
    }

    // Clicks the node's check picture (or, with `onLabel`, its text's end).
    void clickNode(HTREEITEM node, bool onLabel = false) {
        CTreeCtrl& tree = dialog->GetTree();
        RECT rect{};
        ASSERT_TRUE(tree.GetItemRect(node, &rect, TRUE));
        POINT at{onLabel ? rect.right - 2 : rect.left + 4, (rect.top + rect.bottom) / 2};
        tree.ClientToScreen(&at);
        ::SetCursorPos(at.x, at.y);
        NMHDR notice{tree.m_hWnd, IDC_PRINT_TREE, static_cast<UINT>(NM_CLICK)};
        ::SendMessage(dialog->m_hWnd, WM_NOTIFY, IDC_PRINT_TREE, reinterpret_cast<LPARAM>(&notice));
        win32::DialogPilot::settle();
    }
    int imageOf(HTREEITEM node) {
        int image = -1, selected = -1;
        dialog->GetTree().GetItemImage(node, image, selected);
        return image;
    }

    // A stored number; -1 when the value is missing.
    static long stored(const char* group, const char* name) {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, (std::string(kBase) + "\\" + group).c_str(), 0, KEY_READ, &key) !=
            ERROR_SUCCESS)
            return -1;
        DWORD value = 0, size = sizeof value, type = 0;
        const bool found = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS;
        RegCloseKey(key);
        return found ? static_cast<long>(value) : -1;
    }
    std::vector<std::string> shownTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown()) texts.push_back(box.text);
        return texts;
    }

    win32::MessageBoxSink boxes;
    StandInView stand;
    HGLOBAL synthetic = 0;
    CProject project;
    CPanelPageList pages;
    CStoredSetting settings;
    testsupport::TempFolder folder;
    CDocument document;
    std::unique_ptr<CPrintSelection> selection;
    std::unique_ptr<CCommonPrintDlg> dialog;
};
