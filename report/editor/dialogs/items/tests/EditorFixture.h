// A report editor stand-in for the property dialogs: an A4 portrait printer,
// the skeleton of a new report in a tree control, and a layout view and a
// structure window that record the notices they get.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TreeHost.h"
#include "reportitemdialogs/PropertiesCommand.h"
#include "reportitemdialogs/ReportWindows.h"
#include "reportlayout/ContentItems.h"
#include "reportshell/CDeviceInfo.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/print.h"
#include "win32ui/testing.h"

// A window that keeps every message it is sent at or above 9000 with its lParam.
class NoticeWindow {
public:
    NoticeWindow() {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = &procedure;
        windowClass.lpszClassName = "ReportNoticeWindow";
        RegisterClass(&windowClass);
        window = CreateWindowEx(0, "ReportNoticeWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~NoticeWindow() { DestroyWindow(window); }
    NoticeWindow(const NoticeWindow&) = delete;
    NoticeWindow& operator=(const NoticeWindow&) = delete;

    struct Notice {
        UINT message;
        LPARAM lParam;
        bool operator==(const Notice&) const = default;
    };
    std::vector<Notice> notices;
    HWND window = nullptr;

private:
    static LRESULT CALLBACK procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message >= 9000 && message < 10000) {
            auto* self = reinterpret_cast<NoticeWindow*>(GetWindowLongPtr(handle, GWLP_USERDATA));
            if (self) self->notices.push_back({message, lParam});
            return 0;
        }
        return ::DefWindowProc(handle, message, wParam, lParam);
    }
};

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        win32::setInstalledPrintersForTesting(std::vector<std::string>{"PDF"});
        CDeviceInfo& device = GetDeviceInfo();
        ASSERT_TRUE(device.UseDefaultPrinter());
        device.SetPaperSizeCode(9);  // A4
        device.SetOrientation(DMORIENT_PORTRAIT);
        device.ComputePageSize();
        ASSERT_FLOAT_EQ(device.GetPageWidth(), 210.0f);
        ASSERT_FLOAT_EQ(device.GetPageHeight(), 297.0f);
        graph.BuildDefaultReport(nullptr, &report);
        SetLayoutViewWindow(view.window);
        SetStructureWindow(structure.window);
    }
    void TearDown() override {
        SetLayoutViewWindow(nullptr);
        SetStructureWindow(nullptr);
        win32::clearDialogScripts();
        win32::setInstalledPrintersForTesting(std::nullopt);
    }

    // The body band of the table set's section pages.
    CElement& body() { return *report.GetSection(1)->GetPage(1)->GetElement(0); }
    // Puts the item on the body band and fills the tree again.
    template <class Item>
    Item* place(Item* item) {
        body().AddItem(item);
        graph.FillTree(host.tree);
        return item;
    }
    HTREEITEM nodeOf(CObject* object) const {
        std::function<HTREEITEM(HTREEITEM)> find = [&](HTREEITEM node) -> HTREEITEM {
            for (; node != nullptr; node = host.tree.GetNextSiblingItem(node)) {
                auto* data = reinterpret_cast<ITreeItem*>(host.tree.GetItemData(node));
                if (data != nullptr && data->GetObject() == object) return node;
                if (HTREEITEM inner = find(host.tree.GetChildItem(node))) return inner;
            }
            return nullptr;
        };
        return find(host.tree.GetRootItem());
    }
    // Runs the command on the object's node with the script acting on the
    // dialog (or sheet); the dialog's result.
    INT_PTR run(UINT command, CObject* object, const win32::DialogScript& script) {
        win32::scriptNextDialog(script);
        return RunPropertiesCommand(command, host.tree, nodeOf(object));
    }
    // Moves the focus from a control to another one, as tabbing would.
    static void moveFocus(HWND dialog, int from, int to) {
        ::SetFocus(::GetDlgItem(dialog, from));
        win32::DialogPilot::settle();
        ::SetFocus(::GetDlgItem(dialog, to));
        win32::DialogPilot::settle();
    }
    static std::string picture(const std::string& name) {
        return (testsupport::dialogPictureFolder() / name).string();
    }
    // A sheet's pages lie over its tab control, so only pages and dialogs
    // have their layout checked.
    static void savePicture(HWND window, const std::string& name, bool checkLayout = true) {
        EXPECT_TRUE(win32::renderWindowToPng(window, picture(name))) << name;
        if (checkLayout) {
            EXPECT_EQ(win32::findLayoutProblems(window), std::vector<std::string>{}) << name;
        }
    }

    TreeHost host;
    CReport report;
    CReportGraph graph;
    NoticeWindow view;
    NoticeWindow structure;
};

// The page window of a sheet's page, as a pilot.
inline win32::DialogPilot pageOf(CPropertyPage& page) { return win32::DialogPilot(page.m_hWnd); }
