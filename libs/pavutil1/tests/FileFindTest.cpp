/*
 * Checks how the library finds files: single lookups by name, lookups of panel fonts, files named
 * after a module, and pattern searches that run over several calls. The lookups overwrite the
 * caller's name buffer with the full path, so the tests check the buffer as well as the result. A
 * pattern search starts with FindFirst and goes on with FindNext, which gets no handle: the search
 * state lives in the library until FileFindInterrupt ends it. The fixture therefore ends any
 * search and restores the current folder after each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FileFind.h"
#include "testsupport/TempFolder.h"
#include "win32/module.h"
#include "win32/path.h"
#include "win32/user_settings.h"

namespace {

namespace fs = std::filesystem;

// Each test starts in a fresh temporary folder and returns to where it was,
// since the searches change the current folder.
class FileFind : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        fs::current_path(folder_.path());
    }
    // The search is ended before the folder changes back. folder_ is destroyed after TearDown, so
    // by then the process no longer stands in it.
    void TearDown() override {
        FileFindInterrupt();
        fs::current_path(previous_);
    }
    std::string programFile(const char* name) { return (fs::path(win32::programFolder()) / name).string(); }

    testsupport::TempFolder folder_;
    fs::path previous_;
};

std::string find(const std::string& name, DWORD size, BOOL& found) {
    // The filler leaves no terminator behind the name except the one copied with it, so a function
    // that relies on zeroed memory is caught.
    std::vector<char> buffer(size, '#');
    std::memcpy(buffer.data(), name.c_str(), std::min<std::size_t>(name.size() + 1, size));
    found = FindFile(buffer.data(), size, nullptr);
    // After a failure the buffer may lack a terminator, so the length is bounded by its size.
    return found ? std::string(buffer.data()) : std::string(buffer.data(), strnlen(buffer.data(), size));
}

// Case is ignored in the search, and the result has the spelling on disk: p32pavutil1.SO comes
// back as P32PAVUTIL1.so.
TEST_F(FileFind, FindsInTheProgramAndTheCurrentFolder) {
    folder_.write("Local.ini", "x");
    const std::string local = (folder_.path() / "Local.ini").string();
    const struct {
        std::string name;
        DWORD size;
        BOOL found;
        std::string path;
    } cases[] = {
        {"P32PAVUTIL1.so", 260, TRUE, programFile("P32PAVUTIL1.so")},
        {"p32pavutil1.SO", 255, TRUE, programFile("P32PAVUTIL1.so")},
        {"P32PAVUTIL1.so", 1024, TRUE, programFile("P32PAVUTIL1.so")},
        {"local.ini", 260, TRUE, local},
        {"Nowhere.ini", 260, FALSE, "Nowhere.ini"},
        // The full path does not fit the buffer: the name is left as it was.
        {"Local.ini", 12, FALSE, "Local.ini"},
    };
    for (const auto& c : cases) {
        BOOL found = FALSE;
        const std::string result = find(c.name, c.size, found);
        EXPECT_EQ(found, c.found) << c.name << " in " << c.size;
        EXPECT_EQ(result, c.path) << c.name << " in " << c.size;
    }
}

// The user's fonts folder is searched for panel fonts only, and before the
// rest of the search path; a name with a folder stays that file.
TEST_F(FileFind, PanelFontsAreLookedUpInTheUsersFontsFolderFirst) {
    const fs::path fonts = win32::userFontsFolder();
    fs::create_directories(fonts);
    std::ofstream(fonts / "OwnOnly.fon") << "user";
    std::ofstream(fonts / "Both.fon") << "user";
    // Both.fon now exists in two places, so the returned path tells which folder was searched
    // first.
    folder_.write("Both.fon", "here");
    const std::string here = (folder_.path() / "Both.fon").string();
    // The same name gives different results by function: Both.fon is the user's copy for
    // FindPanelFontFile and the current folder's copy for FindFile, which does not find
    // OwnOnly.fon at all.
    const struct {
        std::string name;
        bool panelFont;
        BOOL found;
        std::string path;
    } cases[] = {
        {"ownonly.FON", true, TRUE, (fonts / "OwnOnly.fon").string()},
        {"Both.fon", true, TRUE, (fonts / "Both.fon").string()},
        {here, true, TRUE, here},
        {"OwnOnly.fon", false, FALSE, "OwnOnly.fon"},
        {"Both.fon", false, TRUE, here},
        {"Nowhere.fon", true, FALSE, "Nowhere.fon"},
    };
    for (const auto& c : cases) {
        std::array<char, 260> buffer{};
        std::memcpy(buffer.data(), c.name.c_str(), c.name.size() + 1);
        const BOOL found = c.panelFont ? FindPanelFontFile(buffer.data(), buffer.size())
                                       : FindFile(buffer.data(), buffer.size(), nullptr);
        EXPECT_EQ(found, c.found) << c.name << (c.panelFont ? " as a panel font" : "");
        EXPECT_EQ(std::string(buffer.data()), c.path) << c.name << (c.panelFont ? " as a panel font" : "");
    }
    // The checks above are not fatal, so this line is reached even when one fails, and no font is
    // left to be found by a later test.
    fs::remove_all(fonts);
}

TEST_F(FileFind, RefusesANameWithoutRoomForItsEnd) {
    // Four characters fill the array and leave no terminator, so the function must stop at the
    // given size instead of reading on.
    char name[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(FindFile(name, sizeof name, nullptr), FALSE);
    EXPECT_EQ(FindFile(nullptr, 260, nullptr), FALSE);
}

TEST_F(FileFind, FindsTheIniFileNamedAfterTheModule) {
    folder_.write("P32PAVUTIL1.ini", "[x]\n");
    // GetModuleHandle takes no reference, so there is nothing to free; the library must already be
    // loaded in the process.
    const HMODULE library = GetModuleHandle("P32PAVUTIL1.dll");
    ASSERT_NE(library, nullptr);
    std::array<char, 260> path{};
    ASSERT_EQ(GetIniFileName(library, path.data(), path.size()), TRUE);
    EXPECT_EQ(fs::path(path.data()), folder_.path() / "P32PAVUTIL1.ini");
    EXPECT_EQ(GetHelpFileName(library, path.data(), path.size()), FALSE);
    // P32PAVUTIL1.ini alone has 15 characters, so 8 bytes cannot hold the path and the call must
    // fail.
    EXPECT_EQ(GetIniFileName(library, path.data(), 8), FALSE);
}

// Collects the results of a whole search in the order they come. The pattern is taken by value and
// widened to MAX_PATH because FindFirst writes the first path found over it. Both search functions
// return 0 for a hit; a first call without one gives an empty list.
std::vector<std::string> searchAll(std::string pattern, DWORD flags) {
    std::vector<std::string> found;
    pattern.resize(MAX_PATH, '\0');
    if (FindFirst(nullptr, pattern.data(), 0, flags) != 0) return found;
    found.emplace_back(pattern.c_str());
    std::array<char, MAX_PATH> next{};
    while (FindNext(next.data()) == 0) found.emplace_back(next.data());
    return found;
}

TEST_F(FileFind, SearchesThePatternFolderThenTheModuleFolder) {
    testsupport::TempFolder other;
    other.write("b.pu1find", "");
    other.write("A.pu1find", "");
    other.write("c.other", "");
    const std::string prefix = other.path().string() + "/";
    // b is written before A, yet A must come first: the results are in name order, not in order of
    // creation.
    EXPECT_EQ(searchAll(prefix + "*.pu1find", PAVUTIL1_FIND_ONE_STAGE),
              (std::vector<std::string>{prefix + "A.pu1find", prefix + "b.pu1find"}));
    // The search leaves the current folder at the pattern's folder.
    EXPECT_EQ(fs::current_path(), other.path());

    // Stage 1 alone: the module's folder, with the whole pattern as the name.
    const std::string programFolder = fs::path(win32::programFolder()).string() + "/";
    EXPECT_EQ(searchAll("P32PAVUTIL1.so", 1 | PAVUTIL1_FIND_ONE_STAGE),
              (std::vector<std::string>{programFolder + "P32PAVUTIL1.so"}));

    // All stages: the pattern's folder first, then the library's folder.
    other.write("P32PAVUTIL1.so", "");
    EXPECT_EQ(searchAll(prefix + "P32PAVUTIL1.so", 0),
              (std::vector<std::string>{prefix + "P32PAVUTIL1.so", programFolder + "P32PAVUTIL1.so"}));
    EXPECT_TRUE(searchAll(prefix + "*.none", 0).empty());
    EXPECT_TRUE(searchAll("*.none", 7).empty());
}

TEST_F(FileFind, AnInterruptedSearchHasNoNextFile) {
    folder_.write("one.pu1find", "");
    // The second file matters: without it FindNext would fail even if the interrupt did nothing.
    folder_.write("two.pu1find", "");
    char pattern[MAX_PATH] = "*.pu1find";
    ASSERT_EQ(FindFirst(nullptr, pattern, 0, PAVUTIL1_FIND_ONE_STAGE), 0u);
    // A pattern without a folder gives back a bare file name.
    EXPECT_STREQ(pattern, "one.pu1find");
    FileFindInterrupt();
    char next[MAX_PATH] = {};
    EXPECT_EQ(FindNext(next), 1u);
}

}  // namespace
