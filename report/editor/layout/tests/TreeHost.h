// A workspace stand-in for the report tree: a window that answers the tree
// control's requests for node texts through the nodes' interfaces, with
// the tree control as its child, and that counts the section-name notices.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "afxui/CWinApp.h"
#include "afxui/afxwin.h"
#include "reportlayout/ReportTree.h"
#include "win32ui/application.h"

// The tree control sends its notifications to its parent, so it is created as a child of the host
// window, whose procedure answers them. Each tree item's lParam must hold a valid ITreeItem
// pointer for as long as its text may be asked for.
class TreeHost {
public:
    TreeHost() : app_("ReportTreeTest") {
        win32::ensureGuiApplication();
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = &procedure;
        windowClass.lpszClassName = "ReportTreeHost";
        RegisterClass(&windowClass);
        host_ = CreateWindowEx(0, "ReportTreeHost", "host", WS_POPUP, 0, 0, 300, 400, nullptr, nullptr, nullptr, nullptr);
        tree.Attach(CreateWindowEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 400, host_,
                                   reinterpret_cast<HMENU>(5), nullptr, nullptr));
        main_.Attach(host_);
        app_.m_pMainWnd = &main_;
        // The count is shared by all hosts, because the static window procedure has no object to
        // keep it in. Each new host starts it at zero, after its windows exist.
        notices() = 0;
    }
    ~TreeHost() {
        app_.m_pMainWnd = nullptr;
        // The wrappers let go of their windows first. DestroyWindow on the host then destroys the
        // tree control with it, and no wrapper is left holding a dead handle.
        tree.Detach();
        main_.Detach();
        DestroyWindow(host_);
    }
    static int& notices() {
        static int count = 0;
        return count;
    }
    // The texts of the node's children as the tree control shows them.
    std::vector<std::string> children(HTREEITEM node) const {
        std::vector<std::string> texts;
        for (HTREEITEM child = tree.GetChildItem(node); child; child = tree.GetNextSiblingItem(child))
            texts.emplace_back(tree.GetItemText(child).GetString());
        return texts;
    }
    // Looks at direct children only and gives the first match, or null when there is none.
    HTREEITEM childNamed(HTREEITEM node, const std::string& text) const {
        for (HTREEITEM child = tree.GetChildItem(node); child; child = tree.GetNextSiblingItem(child))
            if (std::string(tree.GetItemText(child).GetString()) == text) return child;
        return nullptr;
    }

    CTreeCtrl tree;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_SECTION_NAMES_CHANGED) ++notices();
        if (message == WM_NOTIFY) {
            // Every WM_NOTIFY structure begins with the same header, so reading the code through
            // this type is valid; the item may be read only once the code matches.
            auto* notice = reinterpret_cast<NMTVDISPINFO*>(lParam);
            if (notice->hdr.code == TVN_GETDISPINFO) {
                auto* node = reinterpret_cast<ITreeItem*>(notice->item.lParam);
                if (CString* name = node->GetName()) {
                    strncpy(notice->item.pszText, name->GetString(), notice->item.cchTextMax - 1);
                    // strncpy adds no terminator to a name that fills the space. With cchTextMax
                    // 10, nine characters are copied and index 9 is set to zero.
                    notice->item.pszText[notice->item.cchTextMax - 1] = 0;
                }
                return 0;
            }
        }
        return ::DefWindowProc(window, message, wParam, lParam);
    }

    CWinApp app_;
    HWND host_ = nullptr;
    CWnd main_;
};
