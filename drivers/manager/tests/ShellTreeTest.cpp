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

namespace {

// Folders the desktop names, each in its own place under a temporary home.
class SpecialFolderTest : public ShellTreeTest {
protected:
    void SetUp() override {
        ShellTreeTest::SetUp();
        home = documents / "home";
        fs::create_directories(home / ".config");
        fs::create_directories(home / "Bilder" / "icons");
        savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        std::ofstream(home / ".config" / "user-dirs.dirs") << "# written by the desktop\n"
                                                               "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                                                               "XDG_MUSIC_DIR=\"$HOME/Musik\"\n";
    }
    void TearDown() override {
        ::setenv("HOME", savedHome.c_str(), 1);
        ShellTreeTest::TearDown();
    }
    CString rootPath() {
        CString path;
        tree.GetItemPath(tree.GetRootItem(), path);
        return path;
    }
    fs::path home;
    std::string savedHome;
};

TEST_F(SpecialFolderTest, FoldersComeFromTheDesktopsNaming) {
    struct Case { int folder; BOOL create; BOOL found; fs::path path; };
    const Case cases[] = {
        {CSIDL_PERSONAL, FALSE, TRUE, documents},             // the variable wins over the file
        {CSIDL_MYPICTURES, FALSE, TRUE, home / "Bilder"},     // "$HOME" in the file is the home folder
        {CSIDL_PROFILE, FALSE, TRUE, home},
        {CSIDL_MYMUSIC, FALSE, FALSE, {}},                    // named but not there
        {CSIDL_MYMUSIC, TRUE, TRUE, home / "Musik"},          // made when asked to
        {CSIDL_MYVIDEO, TRUE, FALSE, {}},                     // not named at all
        {CSIDL_DESKTOP, FALSE, FALSE, {}},                    // no path: the namespace itself
        {CSIDL_DRIVES, FALSE, FALSE, {}},
        {0x7F, FALSE, FALSE, {}},
    };
    for (const Case& c : cases) {
        char path[MAX_PATH] = {};
        EXPECT_EQ(SHGetSpecialFolderPath(nullptr, path, c.folder, c.create), c.found) << c.folder;
        if (c.found) {
            EXPECT_STREQ(path, c.path.c_str()) << c.folder;
        }
    }
    ::unsetenv("XDG_DOCUMENTS_DIR");
    char path[MAX_PATH] = {};
    ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, FALSE));
    EXPECT_STREQ(path, home.c_str()) << "documents go home when the desktop names no folder";
}

TEST_F(SpecialFolderTest, LoadTreeTakesTheRootFromTheFolder) {
    tree.LoadTree(CSIDL_MYPICTURES);
    EXPECT_STREQ(rootPath(), (home / "Bilder" / "icons").c_str());
    EXPECT_EQ(tree.GetSelectedItem(), tree.GetRootItem());

    tree.LoadTree(CSIDL_DRIVES);
    CString path;
    ASSERT_TRUE(tree.GetItemPath(tree.GetRootItem(), path));
    EXPECT_EQ(path.Left(1), "/");
    EXPECT_NE(path, "/") << "the drives' folder holds the root's entries";

    for (int missing : {CSIDL_MYVIDEO, CSIDL_DESKTOP}) {
        tree.LoadTree(missing);
        EXPECT_STREQ(rootPath(), documents.c_str()) << "the whole namespace instead: " << missing;
        EXPECT_EQ(tree.GetSelectedItem(), tree.GetRootItem());
    }
}

TEST_F(ShellTreeTest, ItemsShowTheSystemIconsOpenFoldersTheirOpenIcon) {
    ASSERT_NE(tree.GetImageList(TVSIL_NORMAL), nullptr) << "the tree takes the system image list";
    const int folder = CShellPidl::GetItemIcon(CString(documents.c_str()), SHGFI_SMALLICON);
    const int open = CShellPidl::GetItemIcon(CString(documents.c_str()), SHGFI_SMALLICON | SHGFI_OPENICON);
    ASSERT_GE(folder, 0);
    EXPECT_NE(folder, open);

    tree.SetFilterExt("*.BMP");
    int image = -1, selected = -1;
    tree.Expand(pics(), TVE_EXPAND);
    ASSERT_TRUE(tree.GetItemImage(pics(), image, selected));
    EXPECT_EQ(image, open) << "an opened folder shows its open icon";
    tree.Expand(pics(), TVE_COLLAPSE);
    ASSERT_TRUE(tree.GetItemImage(pics(), image, selected));
    EXPECT_EQ(image, folder);
    EXPECT_EQ(selected, folder);

    const HTREEITEM file = child(pics(), "a.bmp");
    ASSERT_TRUE(tree.GetItemImage(file, image, selected));
    EXPECT_EQ(image, CShellPidl::GetItemIcon(CString((documents / "pics" / "a.bmp").c_str()), SHGFI_SMALLICON));
    EXPECT_NE(image, folder);
    EXPECT_EQ(CShellPidl::GetItemIcon(CString((documents / "missing.bmp").c_str()), SHGFI_SMALLICON), -1);
}

TEST_F(ShellTreeTest, ClickOnTheSelectedFileTellsItAgain) {
    struct Listening : CShellTree {
        int heard = 0;
        void OnFileSelected(const CString&) override { ++heard; }
    };
    Listening listening;
    ASSERT_TRUE(listening.CreateEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &host, 8));
    host.ShowWindow(SW_SHOW);
    listening.LoadTree(CString(documents.c_str()));
    listening.SetFilterExt("*.BMP");
    HTREEITEM file = listening.GetChildItem(listening.GetRootItem());
    while (file != nullptr && listening.GetItemText(file) != "top.bmp") file = listening.GetNextSiblingItem(file);
    ASSERT_NE(file, nullptr);
    CRect line;
    ASSERT_TRUE(listening.GetItemRect(file, &line, TRUE));
    const LPARAM centre = MAKELPARAM((line.left + line.right) / 2, (line.top + line.bottom) / 2);
    const auto click = [&] {
        listening.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, centre);
        listening.SendMessage(WM_LBUTTONUP, 0, centre);
    };
    click();
    EXPECT_EQ(listening.heard, 1) << "a click that selects tells once, through the selection";
    click();
    EXPECT_EQ(listening.heard, 2) << "a click on the selected file tells again";
}

}  // namespace
