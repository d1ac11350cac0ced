/*
 * Exercises the win32 path functions against real folders and against plain strings. The lookup
 * tests build a small tree in a temporary folder, ask for its names in another case or with
 * backslashes, and compare the spelling that comes back. The string functions run through tables
 * of inputs and expected results, and a failing row prints its input. The disk tests need a file
 * system that tells names differing only in case apart, and one test moves the process's current
 * folder for a moment.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "testsupport/TempFolder.h"
#include "win32/path.h"

namespace fs = std::filesystem;

namespace {

// Creates the missing parent folders first, since an output stream does not make them. The stream
// is a temporary, so the file is complete and closed on return. A new file also moves its folder's
// change time, which the listing test depends on.
void touch(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

} // namespace

// Each component is matched on its own, so `\data\SUB\file.txt` becomes `/Data/Sub/File.TXT`. A
// `..` is kept in place instead of being folded away, and a separator at the end survives as one
// slash.
TEST(ResolvePath, FindsExistingComponentsWhateverTheirCaseWithEitherSeparator)
{
    testsupport::TempFolder temp;
    const std::string root = temp.path().string();
    touch(temp.path() / "Data" / "Sub" / "File.TXT");
    fs::create_directories(temp.path() / "Panels");

    struct Case {
        std::string given;
        std::string expected;
    } cases[] = {
        {root + "/Data/Sub/File.TXT", root + "/Data/Sub/File.TXT"},
        {root + "\\data\\SUB\\file.txt", root + "/Data/Sub/File.TXT"},
        {root + "/DATA\\sub/FILE.txt", root + "/Data/Sub/File.TXT"},
        // the part that does not exist yet keeps its spelling
        {root + "\\data\\sub\\New\\Name.ini", root + "/Data/Sub/New/Name.ini"},
        {root + "\\PANELS\\", root + "/Panels/"},
        {root + "\\data\\..\\panels", root + "/Data/../Panels"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win32::resolvePath(c.given), c.expected) << c.given;
}

// The lookup ignores case for files too, so `\data\file.txt` is found and then rejected for not
// being a folder. An empty name is not taken for the current folder.
TEST(IsFolder, NamesExistingFoldersWhateverTheirCaseButNoFiles)
{
    testsupport::TempFolder temp;
    const std::string root = temp.path().string();
    touch(temp.path() / "Data" / "File.TXT");

    struct Case {
        std::string given;
        bool folder;
    } cases[] = {
        {root + "/Data", true},
        {root + "\\DATA\\", true},
        {root + "\\data\\file.txt", false},
        {root + "/Missing", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win32::isFolder(c.given), c.folder) << c.given;
}

TEST(ResolvePath, PrefersTheExactSpellingWhenSeveralNamesDifferOnlyInCase)
{
    testsupport::TempFolder temp;
    touch(temp.path() / "a.ini");
    touch(temp.path() / "A.INI");
    const std::string root = temp.path().string();
    EXPECT_EQ(win32::resolvePath(root + "\\A.INI"), root + "/A.INI");
    EXPECT_EQ(win32::resolvePath(root + "\\a.ini"), root + "/a.ini");
    // `A.ini` matches neither file exactly, and the order in which a folder lists its names is not
    // defined, so either existing spelling is accepted. What may not come back is the unmatched
    // `A.ini`.
    const std::string either = win32::resolvePath(root + "\\A.ini");
    EXPECT_TRUE(either == root + "/a.ini" || either == root + "/A.INI") << either;
}

TEST(ResolvePath, RelativeNamesAreFoundInTheCurrentFolder)
{
    testsupport::TempFolder temp;
    touch(temp.path() / "Config" / "Pavimo32.ini");
    // The current folder belongs to the whole process. It is put back before the result is
    // checked, so a failing check cannot leave later tests inside a folder that is about to be
    // removed.
    const fs::path before = fs::current_path();
    fs::current_path(temp.path());
    const std::string resolved = win32::resolvePath("config\\PAVIMO32.INI");
    fs::current_path(before);
    // The answer stays relative: the current folder serves the lookup but is not put in front of
    // the name.
    EXPECT_EQ(resolved, "Config/Pavimo32.ini");
}

// The folder's listing is kept between lookups: every change to the folder,
// right after a lookup or long after it, shows in the next.
TEST(ResolvePath, FollowsEveryChangeToAFolderItListedBefore)
{
    testsupport::TempFolder temp;
    const std::string root = temp.path().string();
    touch(temp.path() / "Kept.ini");
    // An old change time lets the listing be kept; the next change moves it.
    int minutesAgo = 10;
    // Each call sets a time one minute later than the call before: 10 minutes ago, then 9, down to
    // 6 for the five settled steps. Two settled states therefore never share a change time, and
    // all of them look old. More than ten settled steps would reach the present.
    const auto settle = [&] {
        fs::last_write_time(temp.path(), fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo--));
    };
    // The steps build on one another, so their order matters. `Kept.ini` has to be gone before
    // `KEPT.INI` is created, or the last lookup would have two candidates.
    struct Step {
        const char* change;  // a file created ("+name"), removed ("-name") or renamed ("old>new")
        bool settled;        // the folder's change time set back after the change
        const char* asked;
        const char* found;   // "" when the name keeps its spelling
    } steps[] = {
        {"", true, "KEPT.INI", "Kept.ini"},
        {"+Later.ini", false, "LATER.INI", "Later.ini"},
        {"+Older.ini", true, "OLDER.INI", "Older.ini"},
        {"Older.ini>Moved.ini", true, "OLDER.INI", ""},
        {"", true, "MOVED.INI", "Moved.ini"},
        {"-Kept.ini", true, "KEPT.INI", ""},
        {"+KEPT.INI", false, "kept.ini", "KEPT.INI"},
    };
    for (const Step& step : steps) {
        const std::string change = step.change;
        if (change.starts_with('+')) {
            touch(temp.path() / change.substr(1));
        } else if (change.starts_with('-')) {
            fs::remove(temp.path() / change.substr(1));
        } else if (const auto arrow = change.find('>'); arrow != std::string::npos) {
            // For `Older.ini>Moved.ini` the arrow is at index 9: the nine characters before it are
            // the old name and everything from index 10 is the new one.
            fs::rename(temp.path() / change.substr(0, arrow), temp.path() / change.substr(arrow + 1));
        }
        if (step.settled)
            settle();
        // An empty `found` means no match is expected, so the asked spelling itself is the answer,
        // as for `OLDER.INI` after the rename.
        const std::string expected = root + "/" + (*step.found ? step.found : step.asked);
        EXPECT_EQ(win32::resolvePath(root + "\\" + step.asked), expected) << step.change << " " << step.asked;
    }
}

// The drive letter is dropped whatever it is, and a drive without a slash still leads to the root:
// `D:x.ini` gives `/x.ini`. A device name has no drive prefix, so only its separators change and
// both leading slashes stay.
TEST(ToNativeSeparators, MapsDrivePrefixesToTheRoot)
{
    struct Case {
        const char* given;
        const char* expected;
    } cases[] = {
        {"C:\\Data\\x.ini", "/Data/x.ini"},
        {"c:/Data/x.ini", "/Data/x.ini"},
        {"C:", "/"},
        {"D:x.ini", "/x.ini"},
        {"folder\\file", "folder/file"},
        {"\\\\.\\COM1", "//./COM1"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win32::toNativeSeparators(c.given), c.expected) << c.given;
}

// A path into the folder comes back relative to it; a neighbour whose name
// only begins like the folder stays whole.
TEST(PathInFolder, IsRelativeInsideTheFolderAndWholeOutside)
{
    struct Case {
        const char* folder;
        const char* path;
        const char* stored;
    } cases[] = {
        {"/opt/pav", "/opt/pav/Panels/MC640.dat", "Panels/MC640.dat"},
        {"/opt/pav/", "/opt/pav/P32MPLC001.so", "P32MPLC001.so"},
        {"/opt/pav", "/opt/pav/", ""},
        {"/opt/pav", "/opt/pav", ""},
        {"/opt/pav", "/opt/pav2/Panels/MC640.dat", "/opt/pav2/Panels/MC640.dat"},
        {"/opt/pav", "/home/u/MC640.dat", "/home/u/MC640.dat"},
        {"/opt/pav", "MC640.dat", "MC640.dat"},
        {"/opt/pav", "C:\\opt\\pav\\Panels\\X.dat", "Panels/X.dat"},
        {"", "/opt/pav/X.dat", "/opt/pav/X.dat"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win32::pathInFolder(c.folder, c.path), c.stored) << c.folder << " " << c.path;
}

// The extension starts at the last dot, and a dot that opens the name does not count. A drive
// colon ends the folder part as a separator does, so `C:file.txt` is not bare. `/file` keeps `/`
// as its folder, because an empty folder is the result for bare names.
TEST(PathParts, SplitWithEitherSeparator)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* file;
        const char* extension;
        bool bare;
    } cases[] = {
        {"C:\\Prog\\Pavimo32.ini", "C:\\Prog", "Pavimo32.ini", ".ini", false},
        {"/opt/prog/P32MPLC140.so", "/opt/prog", "P32MPLC140.so", ".so", false},
        {"dir/sub\\name.tar.gz", "dir/sub", "name.tar.gz", ".gz", false},
        {"Displays32.ini", "", "Displays32.ini", ".ini", true},
        {"noext", "", "noext", "", true},
        {".hidden", "", ".hidden", "", true},
        {"/file", "/", "file", "", false},
        {"C:file.txt", "C:", "file.txt", ".txt", false},
        {"folder\\", "folder", "", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(win32::folderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(win32::fileNameOf(c.path), c.file) << c.path;
        EXPECT_EQ(win32::extensionOf(c.path), c.extension) << c.path;
        EXPECT_EQ(win32::isBareFileName(c.path), c.bare) << c.path;
    }
}

TEST(JoinPath, PutsOneSeparatorBetweenTheParts)
{
    EXPECT_EQ(win32::joinPath("/a", "b.ini"), "/a/b.ini");
    EXPECT_EQ(win32::joinPath("/a/", "b.ini"), "/a/b.ini");
    // A backslash already at the end counts as the separator and is left as it is. An empty folder
    // adds no slash, which would turn a relative name into one at the root, and a second part that
    // starts at the root replaces the first.
    EXPECT_EQ(win32::joinPath("/a\\", "b.ini"), "/a\\b.ini");
    EXPECT_EQ(win32::joinPath("", "b.ini"), "b.ini");
    EXPECT_EQ(win32::joinPath("/a", "/b/c"), "/b/c");
}

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram)
{
    const std::string folder = win32::programFolder();
    // On Linux this link names the binary being run, so the expected folder depends neither on the
    // current folder nor on how the test was started.
    EXPECT_EQ(fs::path(folder), fs::read_symlink("/proc/self/exe").parent_path());
    EXPECT_TRUE(fs::is_directory(folder));
}
