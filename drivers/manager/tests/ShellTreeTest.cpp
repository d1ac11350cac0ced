// The folder tree: id lists, the file filter, folder and file paths, and
// walking to a path, over folders made in a temporary documents folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "mec/CShellTree.h"

namespace fs = std::filesystem;

namespace {

// An id of the given total size, its bytes after the size field filled.
void putId(BYTE* at, WORD size) {
    std::memcpy(at, &size, sizeof size);
    std::memset(at + sizeof size, 'a', size - sizeof size);
}

TEST(ShellPidlTest, SizesAndConcatenationKeepOneTerminator) {
    BYTE list[24] = {};
    putId(list, 10);
    putId(list + 10, 12);
    EXPECT_EQ(CShellPidl::GetSize(list), 24u);
    EXPECT_EQ(CShellPidl::GetSize(nullptr), 0u);
    EXPECT_EQ(CShellPidl::Next(list), list + 10);
    EXPECT_EQ(CShellPidl::Next(list + 22), nullptr) << "the terminator has no next id";

    LPITEMIDLIST joined = CShellPidl::ConcatPidls(list, list);
    EXPECT_EQ(CShellPidl::GetSize(joined), 46u);
    CShellPidl::Free(joined);

    LPITEMIDLIST first = CShellPidl::CopyItemID(list);
    EXPECT_EQ(CShellPidl::GetSize(first), 12u);
    LPITEMIDLIST root = CShellPidl::CreateItemID("/");
    LPITEMIDLIST name = CShellPidl::CreateItemID("pics");
    LPITEMIDLIST path = CShellPidl::ConcatPidls(root, name);
    CString text;
    ASSERT_TRUE(CShellPidl::GetPathFromIDList(path, text));
    EXPECT_STREQ(text, "/pics");
    for (LPITEMIDLIST block : {first, root, name, path}) CShellPidl::Free(block);
}

class ShellTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        documents = fs::temp_directory_path() / ("shelltree-" + std::to_string(::getpid()));
        fs::remove_all(documents);
        fs::create_directories(documents / "pics" / "deeper");
        for (const char* file : {"pics/a.bmp", "pics/a.jpg", "pics/x.y.bmp", "pics/noext", "top.bmp"})
            std::ofstream(documents / file) << "x";
        ::setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
        ASSERT_TRUE(host.CreateEx(0, "Static", "host", WS_POPUP, CRect(0, 0, 300, 300), nullptr, 0));
        ASSERT_TRUE(tree.CreateEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 300, 300), &host, 7));
        tree.LoadTree();
    }
    void TearDown() override {
        host.DestroyWindow();
        ::unsetenv("XDG_DOCUMENTS_DIR");
        fs::remove_all(documents);
    }

    HTREEITEM child(HTREEITEM parent, const char* text) {
        tree.Expand(parent, TVE_EXPAND);
        for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
            if (tree.GetItemText(item) == text) return item;
        return nullptr;
    }
    HTREEITEM pics() { return child(tree.GetRootItem(), "pics"); }
    CString selectedPath() {
        CString path;
        tree.GetItemPath(tree.GetSelectedItem(), path);
        return path;
    }

    fs::path documents;
    CWnd host;
    CShellTree tree;
};

TEST_F(ShellTreeTest, RootHoldsTheDocumentsFolderAndTheFileSystemRoot) {
    const HTREEITEM first = tree.GetRootItem();
    CString path;
    ASSERT_TRUE(tree.GetItemPath(first, path));
    EXPECT_STREQ(path, documents.c_str());
    ASSERT_TRUE(tree.GetItemPath(tree.GetNextSiblingItem(first), path));
    EXPECT_STREQ(path, "/");
    EXPECT_EQ(tree.GetItemType(first), 3);
    EXPECT_EQ(tree.GetItemType(nullptr), 0);
}

TEST_F(ShellTreeTest, FilterDecidesWhichFilesShow) {
    ASSERT_NE(pics(), nullptr);
    EXPECT_EQ(child(pics(), "a.bmp"), nullptr) << "without a filter no file shows";
    EXPECT_NE(child(pics(), "deeper"), nullptr) << "folders always show";

    tree.SetFilterExt("*.BMP");
    EXPECT_NE(child(pics(), "a.bmp"), nullptr);
    EXPECT_NE(child(pics(), "x.y.bmp"), nullptr);
    EXPECT_EQ(child(pics(), "a.jpg"), nullptr);
    EXPECT_EQ(child(pics(), "noext"), nullptr);
    EXPECT_NE(child(tree.GetRootItem(), "top.bmp"), nullptr) << "an expanded folder is refreshed at once";

    // The same patterns in other letter case refresh nothing: an item kept
    // by hand survives.
    const HTREEITEM kept = tree.InsertPidlItem((documents / "pics" / "a.jpg").c_str(), pics());
    ASSERT_NE(kept, nullptr);
    tree.SetFilterExt("*.bmp");
    EXPECT_NE(child(pics(), "a.jpg"), nullptr);
    tree.SetFilterExt("*.JPG; *.gif");
    EXPECT_EQ(child(pics(), "a.bmp"), nullptr);
    EXPECT_NE(child(pics(), "a.jpg"), nullptr);
}

TEST_F(ShellTreeTest, FilterTable) {
    struct Case { const char* filter; const char* name; BOOL passes; };
    for (const Case& c : {Case{"", "a.bmp", FALSE}, Case{"*.BMP", "a.bmp", TRUE}, Case{"*.BMP", "A.BMP", TRUE},
                          Case{"*.BMP", "a.jpg", FALSE}, Case{"*.BMP", "x.y.bmp", TRUE}, Case{"*.BMP", "bmp", FALSE},
                          Case{"*.JPG;  *.BMP ", "a.bmp", TRUE}, Case{";;*.BMP", "a.bmp", TRUE}}) {
        tree.SetFilterExt(c.filter);
        EXPECT_EQ(tree.FilterFileType(c.name), c.passes) << c.filter << " / " << c.name;
    }
}

TEST_F(ShellTreeTest, DirectoryOfAFileEndsInASlashOfAFolderNot) {
    tree.SetFilterExt("*.BMP");
    CString directory;
    ASSERT_TRUE(tree.GetItemDirectory(child(pics(), "a.bmp"), directory));
    EXPECT_STREQ(directory, ((documents / "pics").string() + "/").c_str());
    ASSERT_TRUE(tree.GetItemDirectory(pics(), directory));
    EXPECT_STREQ(directory, (documents / "pics").c_str());
}

TEST_F(ShellTreeTest, TunnelTreeWalksToFolders) {
    const CString folder = (documents / "pics" / "deeper").c_str();
    tree.TunnelTree(folder + "/");
    EXPECT_STREQ(selectedPath(), folder);
    tree.TunnelTree(folder);
    EXPECT_STREQ(selectedPath(), (documents / "pics").c_str()) << "without the slash its parent is selected";
    CString backslashed = folder + "\\";
    backslashed.Replace('/', '\\');
    backslashed.SetAt(0, '/');
    tree.TunnelTree(backslashed);
    EXPECT_STREQ(selectedPath(), folder) << "backslashes separate as well";

    tree.TunnelTree("/");
    const CString before = selectedPath();
    for (const char* network : {"\\\\host\\share\\", "//host/share/"}) {
        tree.TunnelTree(network);
        EXPECT_STREQ(selectedPath(), before) << network;
    }
    // Paths are compared upper-cased with the text as given.
    EXPECT_EQ(tree.GetDriveTreeItem(tree.GetRootItem(), "/tmp", 1), nullptr);
    EXPECT_NE(tree.GetDriveTreeItem(tree.GetRootItem(), "/", 1), nullptr);
}

TEST_F(ShellTreeTest, DocumentsFolderAsTheRoot) {
    tree.LoadTree(CSIDL_PERSONAL);
    CString path;
    ASSERT_TRUE(tree.GetItemPath(tree.GetRootItem(), path));
    EXPECT_STREQ(path, (documents / "pics").c_str()) << "the folder's entries make the root";
    EXPECT_EQ(tree.GetSelectedItem(), tree.GetRootItem());
    tree.LoadTree(CString((documents / "pics").c_str()));
    ASSERT_TRUE(tree.GetItemPath(tree.GetRootItem(), path));
    EXPECT_STREQ(path, (documents / "pics").c_str());
    EXPECT_EQ(tree.GetNextSiblingItem(tree.GetRootItem()), nullptr);
    EXPECT_TRUE(tree.GetItemState(tree.GetRootItem(), TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST_F(ShellTreeTest, SelectingAFileTellsItsPath) {
    struct Listening : CShellTree {
        CString heard;
        void OnFileSelected(const CString& path) override { heard = path; }
    };
    Listening listening;
    ASSERT_TRUE(listening.CreateEx(0, WC_TREEVIEW, "", WS_CHILD, CRect(0, 0, 100, 100), &host, 8));
    listening.LoadTree();
    listening.SetFilterExt("*.BMP");
    listening.TunnelTree((documents / "top.bmp").c_str());
    HTREEITEM file = listening.GetChildItem(listening.GetRootItem());
    while (file != nullptr && listening.GetItemText(file) != "top.bmp") file = listening.GetNextSiblingItem(file);
    ASSERT_NE(file, nullptr);
    listening.SelectItem(file);
    EXPECT_STREQ(listening.heard, (documents / "top.bmp").c_str());
}

}  // namespace
