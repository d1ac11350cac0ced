// The open dialog's multiple selection: what GetOpenFileName writes for one
// and for several chosen files, the buffer it must fit, and the reading of
// that form back into paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32ui/commdlg.h"
#include "win32ui/filedialog_qt.h"

namespace {

class FileDialogTest : public ::testing::Test {
protected:
    ~FileDialogTest() override {
        win32::setFileDialogChooser({});
        win32::setFileDialogFilesChooser({});
    }
    // GetOpenFileName over a buffer of that size, first filled with 'x'.
    static BOOL Open(std::vector<char>& buffer, DWORD flags) {
        OPENFILENAME choice{};
        choice.lStructSize = sizeof choice;
        choice.lpstrFile = buffer.data();
        choice.nMaxFile = static_cast<DWORD>(buffer.size());
        choice.Flags = flags;
        return GetOpenFileName(&choice);
    }
};

TEST_F(FileDialogTest, SeveralChosenFilesAreWrittenAsTheirFolderAndNames) {
    const struct {
        const char* what;
        std::vector<std::string> chosen;
        std::string written;  // empty: refused
    } cases[] = {
        {"one file", {"/data/pics/a.bmp"}, std::string("/data/pics/a.bmp\0\0", 18)},
        {"two files", {"/data/pics/a.bmp", "/data/pics/b.png"}, std::string("/data/pics\0a.bmp\0b.png\0\0", 24)},
        {"two folders", {"/data/pics/a.bmp", "/data/other/b.png"}, ""},
        {"an empty path", {"/data/pics/a.bmp", ""}, ""},
        {"no path", {}, ""},
    };
    for (const auto& c : cases) {
        DWORD flagsSeen = 0;
        win32::setFileDialogFilesChooser([&](const win32::FileDialogRequest& request) {
            flagsSeen = request.flags;
            return std::optional<std::vector<std::string>>(c.chosen);
        });
        std::vector<char> buffer(64, 'x');
        const BOOL chosen = Open(buffer, OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST);
        EXPECT_NE(flagsSeen & OFN_ALLOWMULTISELECT, 0u) << c.what;
        EXPECT_EQ(chosen != FALSE, !c.written.empty()) << c.what;
        if (c.written.empty()) {
            EXPECT_EQ(buffer, std::vector<char>(64, 'x')) << c.what << ": the buffer stays as it was";
            continue;
        }
        EXPECT_EQ(std::string(buffer.data(), c.written.size()), c.written) << c.what;
        EXPECT_EQ(win32::parseFileSelection(buffer.data(), buffer.size()), c.chosen) << c.what;
    }
}

TEST_F(FileDialogTest, ASelectionThatDoesNotFitTheBufferIsRefused) {
    win32::setFileDialogFilesChooser([](const win32::FileDialogRequest&) {
        return std::optional<std::vector<std::string>>({"/p/a.bmp", "/p/b.bmp"});
    });
    static const char kWritten[] = "/p\0a.bmp\0b.bmp\0";  // and the literal's own closing NUL
    const std::string written(kWritten, sizeof kWritten);
    std::vector<char> tight(written.size(), 'x'), short_(written.size() - 1, 'x');
    EXPECT_TRUE(Open(tight, OFN_ALLOWMULTISELECT));
    EXPECT_EQ(std::string(tight.data(), tight.size()), written);
    EXPECT_FALSE(Open(short_, OFN_ALLOWMULTISELECT));
    EXPECT_EQ(short_, std::vector<char>(written.size() - 1, 'x'));
}

// Without a chooser of several files the dialog asks for one; without the
// flag it writes one path as before, whatever a files chooser would say.
TEST_F(FileDialogTest, TheOnePathChooserAnswersBothKindsOfDialog) {
    win32::setFileDialogChooser([](const win32::FileDialogRequest&) { return std::optional<std::string>("/p/one.bmp"); });
    std::vector<char> buffer(32, 'x');
    ASSERT_TRUE(Open(buffer, OFN_ALLOWMULTISELECT));
    EXPECT_EQ(win32::parseFileSelection(buffer.data(), buffer.size()), std::vector<std::string>{"/p/one.bmp"});
    win32::setFileDialogFilesChooser([](const win32::FileDialogRequest&) {
        return std::optional<std::vector<std::string>>({"/p/a.bmp", "/p/b.bmp"});
    });
    std::vector<char> single(32, 'x');
    ASSERT_TRUE(Open(single, OFN_FILEMUSTEXIST));
    EXPECT_STREQ(single.data(), "/p/one.bmp");
    win32::setFileDialogFilesChooser([](const win32::FileDialogRequest&) { return std::nullopt; });
    EXPECT_FALSE(Open(buffer, OFN_ALLOWMULTISELECT)) << "Cancel";
}

TEST_F(FileDialogTest, ABrokenSelectionBlockGivesNoPath) {
    const struct {
        const char* what;
        std::string block;
        std::vector<std::string> paths;
    } cases[] = {
        {"empty", std::string("\0", 1), {}},
        {"no closing NUL", std::string("/p\0a.bmp", 8), {}},
        {"a name without its NUL", "/p/a.bmp", {}},
        {"folder with a separator", std::string("/p/\0a.bmp\0\0", 11), {"/p/a.bmp"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win32::parseFileSelection(c.block.data(), c.block.size()), c.paths) << c.what;
    EXPECT_TRUE(win32::parseFileSelection(nullptr, 10).empty());
}

}  // namespace

namespace {

// A filter name that carries its patterns already, as Windows programs write
// them, is shown once; other names get theirs in brackets.
TEST(FileDialogFilters, ANameThatShowsItsPatternsKeepsThemOnce) {
    win32::FileDialogRequest request;
    request.filters = {{"Keypad Pavimo Files (*.kbd)", "*.kbd"},
                       {"Pictures", "*.bmp;*.png"},
                       {"Bitmaps (*.bmp)", "*.bmp;*.dib"},
                       {"All Files (*.*)", "*.*"}};
    EXPECT_EQ(win32::QtNameFilters(request),
              (std::vector<std::string>{"Keypad Pavimo Files (*.kbd)", "Pictures (*.bmp *.png)",
                                        "Bitmaps (*.bmp) (*.bmp *.dib)", "All Files (*.*)"}));
}

}  // namespace
