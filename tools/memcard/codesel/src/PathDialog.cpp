#include "codesel/PathDialog.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "afxui/afxwin.h"
#include "codesel/resource.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32ui/commctrl.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"

namespace fs = std::filesystem;

// --- path checks ---------------------------------------------------------------

bool IsValidFolderName(const char* name) {
    if (name == nullptr || *name == '\0') return false;
    const std::size_t length = std::strlen(name);
    for (const char edge : {name[0], name[length - 1]})
        if (edge == '\t' || edge == ' ' || edge == '.') return false;
    return std::strpbrk(name, "\"*/:<>?\\|") == nullptr;
}

namespace {

constexpr std::size_t kMaxPath = 260;

bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool isFolder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

}  // namespace

int CheckFolderPath(const char* path, bool checkOnly) {
    if (path == nullptr) return 1;
    const std::string copy(path, std::min(std::strlen(path), kMaxPath));
    if (copy.empty() || copy[0] != '/') return 1;
    if (copy.size() == 1) return checkOnly || isFolder(copy) ? 0 : 2;
    std::size_t start = 1;
    for (;;) {
        const std::size_t end = copy.find('/', start);
        const std::string name = copy.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end != std::string::npos && end + 1 == copy.size()) return 1;  // a final "/"
        if (!IsValidFolderName(name.c_str())) return 1;
        if (!checkOnly) {
            const std::string folder = copy.substr(0, end);
            std::error_code error;
            fs::create_directory(folder, error);
            if (!isFolder(folder)) return 2;
        }
        if (end == std::string::npos) return 0;
        start = end + 1;
    }
}

namespace {

void showPathProblem(int result, const char* path) {
    CString text;
    text.Format(result == 1 ? "The folder:\n\n%s\n\nis invalid. Please reenter."
                            : "The folder:\n\n%s\n\ncan not be created. Please double check.",
                path);
    MessageBox(nullptr, text.GetString(), nullptr, MB_OK | MB_ICONWARNING);
}

}  // namespace

int ValidateFolder(const char* path) {
    int result = CheckFolderPath(path, true);
    if (result != 0) {
        showPathProblem(result, path != nullptr ? path : "");
        return result;
    }
    if (!exists(path)) {
        CString question;
        question.Format("The folder:\n\n%s\n\ndoes not exist. Do you want the folder to be created?", path);
        if (MessageBox(nullptr, question.GetString(), nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return -1;
        result = CheckFolderPath(path, false);
        if (result != 0) {
            showPathProblem(result, path);
            return result;
        }
    }
    return 0;
}

// --- the browsing window ---------------------------------------------------------

// The browsing window's state: the folder of every tree item (its item data
// is the index here) and whether its sub-folders were listed yet.
class CPathDialogSub {
public:
    explicit CPathDialogSub(CPathDialog& owner) : m_owner(owner) {}

    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void onInit(HWND window);
    void onSelectionChanged(HTREEITEM item);
    void OnChangeEditPath();
    void OnOK();
    HTREEITEM addItem(HTREEITEM parent, const std::string& path, const std::string& label);
    void listChildren(HTREEITEM item);
    void selectFolder(const std::string& folder);
    HWND tree() const { return GetDlgItem(m_window, IDC_BROWSE_TREE); }
    void enableOK(bool enable) const { EnableWindow(GetDlgItem(m_window, IDOK), enable); }

    CPathDialog& m_owner;
    HWND m_window = nullptr;
    struct Node {
        std::string path;
        bool listed = false;
    };
    std::vector<Node> m_nodes;
};

HTREEITEM CPathDialogSub::addItem(HTREEITEM parent, const std::string& path, const std::string& label) {
    m_nodes.push_back({path, false});
    TVINSERTSTRUCT insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    std::string text = label;
    insert.item.pszText = text.data();
    insert.item.lParam = static_cast<LPARAM>(m_nodes.size() - 1);
    return reinterpret_cast<HTREEITEM>(SendMessage(tree(), TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
}

void CPathDialogSub::listChildren(HTREEITEM item) {
    TVITEM read{};
    read.mask = TVIF_PARAM;
    read.hItem = item;
    if (!SendMessage(tree(), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&read))) return;
    const std::size_t index = static_cast<std::size_t>(read.lParam);
    if (index >= m_nodes.size() || m_nodes[index].listed) return;
    m_nodes[index].listed = true;
    const std::string folder = m_nodes[index].path;
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        if (it->is_directory(kind)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) addItem(item, (folder == "/" ? "/" : folder + "/") + name, name);
    SendMessage(tree(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
}

void CPathDialogSub::selectFolder(const std::string& folder) {
    HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessage(tree(), TVM_GETNEXTITEM, TVGN_ROOT, 0));
    const fs::path wanted = fs::path(folder).lexically_normal();
    for (auto part = std::next(wanted.begin()); item != nullptr && part != wanted.end(); ++part) {
        if (part->empty()) break;
        listChildren(item);
        HTREEITEM child = reinterpret_cast<HTREEITEM>(SendMessage(tree(), TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
        for (; child != nullptr;
             child = reinterpret_cast<HTREEITEM>(SendMessage(tree(), TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child)))) {
            TVITEM read{};
            read.mask = TVIF_PARAM;
            read.hItem = child;
            SendMessage(tree(), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&read));
            if (fs::path(m_nodes[static_cast<std::size_t>(read.lParam)].path).filename() == *part) break;
        }
        if (child == nullptr) break;
        item = child;
    }
    if (item != nullptr) SendMessage(tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    onSelectionChanged(item);
}

void CPathDialogSub::onInit(HWND window) {
    m_window = window;
    if (m_owner.m_caption != nullptr) SetWindowText(window, m_owner.m_caption);
    SetDlgItemText(window, IDC_BROWSE_INSTRUCTION, m_owner.m_instruction != nullptr ? m_owner.m_instruction : "");
    addItem(TVI_ROOT, "/", "/");
    std::error_code error;
    const std::string initial = m_owner.m_initial != nullptr ? m_owner.m_initial : fs::current_path(error).string();
    selectFolder(initial);
}

void CPathDialogSub::onSelectionChanged(HTREEITEM item) {
    std::string path;
    TVITEM read{};
    read.mask = TVIF_PARAM;
    read.hItem = item;
    if (item != nullptr && SendMessage(tree(), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&read)))
        path = m_nodes[static_cast<std::size_t>(read.lParam)].path;
    enableOK(!path.empty());
    SetDlgItemText(m_window, IDC_BROWSE_STATUS, path.c_str());
    SetDlgItemText(m_window, IDC_BROWSE_PATH, path.c_str());
}

void CPathDialogSub::OnChangeEditPath() {
    char text[kMaxPath + 1] = {};
    GetDlgItemText(m_window, IDC_BROWSE_PATH, text, sizeof text);
    m_owner.m_chosen = text;
    enableOK(text[0] != '\0');
}

void CPathDialogSub::OnOK() {
    char text[kMaxPath + 1] = {};
    GetDlgItemText(m_window, IDC_BROWSE_PATH, text, sizeof text);
    m_owner.m_chosen = text;
    if (ValidateFolder(text) != 0) {
        SetFocus(GetDlgItem(m_window, IDC_BROWSE_PATH));
        return;
    }
    m_owner.m_accepted = true;
    EndDialog(m_window, IDOK);
}

INT_PTR CALLBACK CPathDialogSub::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CPathDialogSub*>(GetWindowLongPtr(window, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        self = reinterpret_cast<CPathDialogSub*>(lParam);
        SetWindowLongPtr(window, DWLP_USER, lParam);
        self->onInit(window);
        return TRUE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (self != nullptr && header->idFrom == IDC_BROWSE_TREE && header->code == TVN_SELCHANGED) {
            const auto* change = reinterpret_cast<const NMTREEVIEW*>(lParam);
            self->listChildren(change->itemNew.hItem);
            self->onSelectionChanged(change->itemNew.hItem);
        }
        return FALSE;
    }
    case WM_COMMAND:
        if (self == nullptr) return FALSE;
        if (LOWORD(wParam) == IDOK) self->OnOK();
        else if (LOWORD(wParam) == IDCANCEL) EndDialog(window, IDCANCEL);
        else if (LOWORD(wParam) == IDC_BROWSE_PATH && HIWORD(wParam) == EN_CHANGE) self->OnChangeEditPath();
        return TRUE;
    default: return FALSE;
    }
}

// --- the browser ------------------------------------------------------------------

CPathDialog::CPathDialog(const char* caption, const char* instruction, const char* initialFolder, CWnd* owner)
    : m_caption(caption), m_instruction(instruction), m_initial(initialFolder), m_owner(owner) {}

INT_PTR CPathDialog::DoModal() {
    static const char anchor = 0;
    m_accepted = false;
    CPathDialogSub sub(*this);
    const HWND owner = m_owner != nullptr ? m_owner->GetSafeHwnd() : nullptr;
    DialogBoxParam(win32::moduleOfAddress(&anchor), MAKEINTRESOURCE(IDD_FOLDER_BROWSER), owner, CPathDialogSub::procedure,
                   reinterpret_cast<LPARAM>(&sub));
    return m_accepted ? IDOK : -1;
}
