// Every file dialog of the suite answers a typed name as its flags say. The
// table of call sites is checked against the code (every site found in the
// sources has its row, and its row the flags written there); each site's
// flags then drive the toolkit's own file dialog, typed into and accepted as
// a person would, with a new name, an existing file, a name in a folder that
// is not there, and a new and an existing name in a write-protected folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "afxui/CFileDialog.h"
#include "win32ui/application.h"
#include "win32ui/commdlg.h"
#include "win32ui/testing.h"

namespace fs = std::filesystem;

namespace {

// How the dialog answers one typed name.
enum class Answer {
    Taken,    // the dialog closes with the name, no question
    Refused,  // a box says why and the dialog stays open
    Asked,    // a yes/no question: No keeps the dialog open, Yes closes it with the name
    Stays,    // the dialog does not take the name and says nothing (Qt's several-files mode)
};
// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// new answer without a name. The "?" is only for values outside the enumeration.
const char* nameOf(Answer answer) {
    switch (answer) {
    case Answer::Taken: return "taken";
    case Answer::Refused: return "refused";
    case Answer::Asked: return "asked";
    case Answer::Stays: return "stays";
    }
    return "?";
}

// Short names keep the rows of the two tables below readable. They are combined as bits, so the
// order in which a row writes them does not matter: O | H | N at a site finds the answers for H |
// O | N.
constexpr DWORD H = OFN_HIDEREADONLY, O = OFN_OVERWRITEPROMPT, P = OFN_PATHMUSTEXIST, F = OFN_FILEMUSTEXIST,
                N = OFN_NOREADONLYRETURN, M = OFN_ALLOWMULTISELECT, E = OFN_EXPLORER;

// The key that joins the two tables: a variant of a site is looked up in kAnswers by both members,
// so equal flags for opening and for saving are different rows.
struct Variant {
    bool open;
    DWORD flags;
};

// What Windows answers for each flag set the suite passes, by the name typed.
struct FlagAnswers {
    Variant variant;
    // The order is the one in which EachSiteAnswersNamesAsItsFlagsSay pairs the answers with its
    // five typed names. Every row below is filled by position, so a member moved here would change
    // the meaning of the rows.
    Answer newName, existing, missingFolder, newInProtected, existingInProtected;
};
// One row for each pair of mode and flags; a second row for the same pair would make the expected
// answer depend on which one is found. A site with a new combination needs a row here first, or
// both the site check and the dialog test fail for it.
const FlagAnswers kAnswers[] = {
    // open: without must-exist a new name is the caller's to make
    {{true, H}, Answer::Taken, Answer::Taken, Answer::Taken, Answer::Taken, Answer::Taken},
    {{true, H | F}, Answer::Refused, Answer::Taken, Answer::Refused, Answer::Refused, Answer::Taken},
    {{true, H | F | P}, Answer::Refused, Answer::Taken, Answer::Refused, Answer::Refused, Answer::Taken},
    {{true, F}, Answer::Refused, Answer::Taken, Answer::Refused, Answer::Refused, Answer::Taken},
    {{true, H | F | P | E}, Answer::Refused, Answer::Taken, Answer::Refused, Answer::Refused, Answer::Taken},
    // the catalogue to open is written to later: nothing write-protected
    {{true, H | O | F}, Answer::Refused, Answer::Taken, Answer::Refused, Answer::Refused, Answer::Taken},
    {{true, H | O | N}, Answer::Taken, Answer::Taken, Answer::Taken, Answer::Refused, Answer::Refused},
    {{true, H | O | M}, Answer::Stays, Answer::Taken, Answer::Stays, Answer::Stays, Answer::Taken},
    // save: a new file is tried in its folder, an existing one asked for when the caller wants it
    {{false, H | O}, Answer::Taken, Answer::Asked, Answer::Refused, Answer::Refused, Answer::Asked},
    {{false, O}, Answer::Taken, Answer::Asked, Answer::Refused, Answer::Refused, Answer::Asked},
    {{false, H | O | P}, Answer::Taken, Answer::Asked, Answer::Refused, Answer::Refused, Answer::Asked},
    {{false, H | O | P | E}, Answer::Taken, Answer::Asked, Answer::Refused, Answer::Refused, Answer::Asked},
    {{false, H | O | N}, Answer::Taken, Answer::Asked, Answer::Refused, Answer::Refused, Answer::Refused},
    {{false, H}, Answer::Taken, Answer::Taken, Answer::Refused, Answer::Refused, Answer::Taken},
};

// A file dialog call site: where it is, the flags written in its statement
// (or where its flags are set), and the flags it passes when it runs (callers
// and subclasses may add some).
struct Site {
    // Relative to the source root and written with forward slashes, because it is compared as text
    // with the paths found by the search.
    const char* file;
    const char* needle;  // text of the line the dialog is made or called on
    // Counted from 1. It tells apart sites whose lines hold the same text, such as the two "fon"
    // save dialogs of MainWindow.cpp.
    int nth;             // which line with that text
    const char* flagsFile;    // where the flags are written (nullptr: the site's file)
    const char* flagsNeedle;  // the statement that writes them (nullptr: the site's)
    // Names as they stand in the source, compared as a set, so order and repetition do not count.
    // This is apart from the variants: the document manager's statement writes two flags, while
    // its open variant also passes must-exist.
    std::set<std::string> written;
    // One entry for each way the site can run. A dialog that both opens and saves has two, and
    // each is tried with all the typed names.
    std::vector<Variant> variants;
};
// A new file dialog in the suite needs a row here, and a dialog that is renamed or gets other
// flags needs its row changed. The needle has to match within a single line of the source.
const Site kSites[] = {
    {"editor/text/src/StringExpImp.cpp", "CFileDialogUC dialog(FALSE", 1, nullptr, nullptr,
     {"OFN_OVERWRITEPROMPT", "OFN_HIDEREADONLY", "OFN_NOREADONLYRETURN"}, {{false, O | H | N}}},
    {"editor/text/src/StringExpImp.cpp", "CFileDialogUC dialog(TRUE", 1, nullptr, nullptr, {"OFN_HIDEREADONLY"}, {{true, H}}},
    {"editor/text/src/TagDbConnectDlg.cpp", "CFileDialog dialog(TRUE", 1, nullptr, nullptr,
     {"OFN_HIDEREADONLY", "OFN_FILEMUSTEXIST", "OFN_PATHMUSTEXIST"}, {{true, H | F | P}}},
    {"editor/config/network/dialogs/src/NetCfgDlg.cpp", "CFileDialog dialog(FALSE", 1, nullptr, nullptr,
     {"OFN_OVERWRITEPROMPT", "OFN_HIDEREADONLY"}, {{false, O | H}}},
    {"editor/config/network/dialogs/src/NetCfgDlg.cpp", "CFileDialog dialog(TRUE", 1, nullptr, nullptr,
     {"OFN_HIDEREADONLY", "OFN_FILEMUSTEXIST"}, {{true, H | F}}},
    {"editor/pictures/catalogues/src/CGraphLibCatWnd.cpp", "CFileDialog dialog(TRUE", 1, nullptr, nullptr,
     {"OFN_HIDEREADONLY", "OFN_OVERWRITEPROMPT", "OFN_ALLOWMULTISELECT"}, {{true, H | O | M}}},
    {"editor/pictures/catalogues/src/CGraphLibCatMgr.cpp", "CFileDialog dialog(TRUE", 1, nullptr, nullptr,
     {"OFN_HIDEREADONLY", "OFN_OVERWRITEPROMPT", "OFN_NOREADONLYRETURN"}, {{true, H | O | N}}},
    {"editor/pictures/catalogues/src/CStockObjCatWnd.cpp", "CFileDialog dialog(TRUE", 1, nullptr, nullptr,
     {"OFN_HIDEREADONLY", "OFN_OVERWRITEPROMPT", "OFN_ALLOWMULTISELECT"}, {{true, H | O | M}}},
    {"editor/pictures/catalogues/src/CPavCatWnd.cpp", "CFileDialog dialog(FALSE, CatalogueString", 1, nullptr, nullptr,
     {"OFN_HIDEREADONLY", "OFN_OVERWRITEPROMPT", "OFN_NOREADONLYRETURN"}, {{false, H | O | N}}},
    {"editor/pictures/catalogues/src/CPavCatWnd.cpp", "CFileDialog dialog(FALSE, defaultExtension", 1, nullptr, nullptr,
     {"OFN_HIDEREADONLY", "OFN_OVERWRITEPROMPT"}, {{false, H | O}}},
    // the image open dialog adds its own flags to what its callers pass
    {"editor/pictures/replace/src/PictureEditing.cpp", "CDIBFileOpenDialog dialog(TRUE", 1,
     "editor/controls/src/CDIBFileOpenDialog.cpp", "m_dwFlags |= OFN_EXPLORER",
     {"OFN_EXPLORER", "OFN_FILEMUSTEXIST", "OFN_PATHMUSTEXIST", "OFN_HIDEREADONLY"}, {{true, H | F | P | E}}},
    {"editor/pageview/src/views/PageViewInsertCommands.cpp", "CDIBFileOpenDialog dialog(TRUE", 1,
     "editor/controls/src/CDIBFileOpenDialog.cpp", "m_dwFlags |= OFN_EXPLORER",
     {"OFN_EXPLORER", "OFN_FILEMUSTEXIST", "OFN_PATHMUSTEXIST", "OFN_HIDEREADONLY"}, {{true, H | F | P | E}}},
    {"editor/controls/src/CDIBFileOpenDialog.cpp", "CFileDialog browse(TRUE", 1, nullptr, "m_dwFlags |= OFN_EXPLORER",
     {"OFN_EXPLORER", "OFN_FILEMUSTEXIST", "OFN_PATHMUSTEXIST", "OFN_HIDEREADONLY"}, {{true, H | F | P | E}}},
    // the document manager's File Open adds must-exist, Save As nothing
    {"editor/shell/src/app/PavDocManager.cpp", "CFileDialog dialog(openFileDialog", 1, nullptr, nullptr,
     {"OFN_HIDEREADONLY", "OFN_OVERWRITEPROMPT"}, {{true, H | O | F}, {false, H | O}}},
    {"editor/shell/src/document/ObValidateCmd.cpp", "CFileDialog dialog(FALSE", 1, nullptr, nullptr,
     {"OFN_HIDEREADONLY", "OFN_OVERWRITEPROMPT"}, {{false, H | O}}},
    {"editor/shell/src/project/EditorTagHost.cpp", "CFileDialog dialog(FALSE", 1, nullptr, nullptr,
     {"OFN_HIDEREADONLY", "OFN_OVERWRITEPROMPT"}, {{false, H | O}}},
    {"editor/shell/src/project/ProjectMgrTagExport.cpp", "CFileDialog dialog(FALSE", 1, nullptr, nullptr,
     {"OFN_HIDEREADONLY", "OFN_OVERWRITEPROMPT"}, {{false, H | O}}},
    {"editor/transfer/images/dialogs/src/ProjectFileDialogs.cpp", "CFileDialog dialog(TRUE", 1, nullptr, nullptr,
     {"OFN_FILEMUSTEXIST", "OFN_PATHMUSTEXIST", "OFN_HIDEREADONLY"}, {{true, H | F | P}}},
    {"platform/afxui/src/CDocument.cpp", "CFileDialog dialog(openFileDialog", 1, nullptr, nullptr,
     {"OFN_HIDEREADONLY", "OFN_OVERWRITEPROMPT"}, {{true, H | O | F}, {false, H | O}}},
    {"report/editor/shell/document/src/CReportPavimoDoc.cpp", "CFileDialog browse(TRUE, \"tpl\"", 1, nullptr, nullptr,
     {"OFN_FILEMUSTEXIST"}, {{true, F}}},
    {"report/editor/shell/document/src/CReportPavimoDoc.cpp", "CFileDialog browse(TRUE, \"mpr\"", 1, nullptr, nullptr,
     {"OFN_FILEMUSTEXIST"}, {{true, F}}},
    {"report/editor/shell/document/src/CReportPavimoDoc.cpp", "CFileDialog browse(FALSE, \"tpl\"", 1, nullptr, nullptr,
     {"OFN_OVERWRITEPROMPT"}, {{false, O}}},
    {"report/editor/dialogs/items/src/BitmapItemSheet.cpp", "CFileDialog dialog(TRUE", 1, nullptr, nullptr,
     {"OFN_HIDEREADONLY", "OFN_FILEMUSTEXIST"}, {{true, H | F}}},
    {"report/reader/src/CPLCData.cpp", "CFileDialog dialog(TRUE", 1, nullptr, nullptr,
     {"OFN_HIDEREADONLY", "OFN_FILEMUSTEXIST"}, {{true, H | F}}},
    {"drivers/softplc/P32MPLC089/ApplicationDialog.cpp", "GetOpenFileName(&choice)", 1, nullptr, "choice.Flags = ",
     {"OFN_FILEMUSTEXIST", "OFN_HIDEREADONLY", "OFN_OVERWRITEPROMPT"}, {{true, F | H}, {false, O | H}}},
    {"tools/glyphs/app/MainWindow.cpp", "CFileDialog dialog(FALSE, \"fon\"", 1, nullptr, nullptr,
     {"OFN_OVERWRITEPROMPT", "OFN_PATHMUSTEXIST", "OFN_HIDEREADONLY"}, {{false, O | P | H}}},
    {"tools/glyphs/app/MainWindow.cpp", "CFileDialog dialog(FALSE, \"fon\"", 2, nullptr, nullptr,
     {"OFN_OVERWRITEPROMPT", "OFN_PATHMUSTEXIST", "OFN_HIDEREADONLY"}, {{false, O | P | H}}},
    {"tools/glyphs/app/MainWindow.cpp", "CFileDialog dialog(TRUE, \"fon\"", 1, nullptr, nullptr,
     {"OFN_FILEMUSTEXIST", "OFN_PATHMUSTEXIST", "OFN_HIDEREADONLY"}, {{true, F | P | H}}},
    {"tools/glyphs/app/RomImport.cpp", "CFileDialog dialog(TRUE, \"rom\"", 1, nullptr, nullptr,
     {"OFN_FILEMUSTEXIST", "OFN_PATHMUSTEXIST", "OFN_HIDEREADONLY"}, {{true, F | P | H}}},
    {"tools/zedoderodizur/src/RecipeCommands.cpp", "CMyFileDialog files(open", 1, nullptr, nullptr,
     {"OFN_HIDEREADONLY", "OFN_FILEMUSTEXIST", "OFN_OVERWRITEPROMPT"}, {{true, H | F}, {false, H | O}}},
    {"tools/zedoderodizur/src/CommandStarters.cpp", "CMyFileDialog files(question.open", 1, nullptr,
     "const DWORD flags = question.open", {"OFN_HIDEREADONLY", "OFN_PATHMUSTEXIST", "OFN_FILEMUSTEXIST", "OFN_OVERWRITEPROMPT"},
     {{true, H | P | F}, {false, H | O | P}}},
    {"tools/zedoderodizur/src/IsagrafDownload.cpp", "CMyFileDialog files(TRUE", 1, nullptr, nullptr,
     {"OFN_HIDEREADONLY", "OFN_FILEMUSTEXIST"}, {{true, H | F}}},
    {"tools/MirNETOPC/server/src/Doc.cpp", "CFileDialog dialog(FALSE, \"xml\"", 1, nullptr, nullptr,
     {"OFN_HIDEREADONLY", "OFN_OVERWRITEPROMPT"}, {{false, H | O}}},
    {"tools/MirNETOPC/server/src/DocumentDialogs.cpp", "CFileDialog dialog(TRUE, \"mdb\"", 1, nullptr, nullptr,
     {"OFN_FILEMUSTEXIST", "OFN_HIDEREADONLY"}, {{true, F | H}}},
    // Export CSV names a new file; Import CSV adds must-exist
    {"tools/MirNETOPC/server/src/CsvTags.cpp", "CFileDialog dialog(TRUE, \"csv\"", 1, nullptr, "DWORD flags = OFN_HIDEREADONLY",
     {"OFN_HIDEREADONLY"}, {{true, H}, {true, H | F}}},
    {"tools/keypad/src/PropSheets.cpp", "CFileDialog dialog(TRUE, \"*.ico\"", 1, nullptr, nullptr, {"OFN_HIDEREADONLY"}, {{true, H}}},
    {"tools/keypad/src/ModelSheet.cpp", "CFileDialog dialog(TRUE, \"*.bmp\"", 1, nullptr, nullptr, {"OFN_HIDEREADONLY"}, {{true, H}}},
    {"tools/keypad/src/KeypadImage.cpp", "CFileDialog dialog(FALSE, \"rom\"", 1, nullptr, nullptr,
     {"OFN_OVERWRITEPROMPT", "OFN_HIDEREADONLY"}, {{false, O | H}}},
    {"tools/loader/src/LoaderDlg.cpp", "CFileDialog open(TRUE", 1, nullptr, nullptr, {"OFN_HIDEREADONLY"}, {{true, H}}},
    {"tagdb/editor/src/ImportWizard.cpp", "CNativeImportFileDialog dialog(", 1, nullptr, ": CFileDialog(TRUE, nullptr, nullptr, OFN_EXPLORER",
     {"OFN_EXPLORER", "OFN_FILEMUSTEXIST", "OFN_PATHMUSTEXIST", "OFN_HIDEREADONLY"}, {{true, H | F | P | E}}},
    {"tagdb/editor/src/ImportWizard.cpp", "CFileDialog dialog(TRUE", 1, nullptr, nullptr,
     {"OFN_FILEMUSTEXIST", "OFN_PATHMUSTEXIST", "OFN_HIDEREADONLY", "OFN_EXPLORER"}, {{true, H | F | P | E}}},
    {"tagdb/editor/src/DicMgr.cpp", "CFileDialog dialog(TRUE, \".mdb\"", 1, nullptr, nullptr,
     {"OFN_HIDEREADONLY", "OFN_FILEMUSTEXIST"}, {{true, H | F}}},
    {"tagdb/editor/src/DicMgr.cpp", "CFileDialog dialog(FALSE, \".mdb\"", 1, nullptr, nullptr, {"OFN_HIDEREADONLY"}, {{false, H}}},
    {"tagdb/editor/src/ExportWizard.cpp", "CFileDialog dialog(FALSE, nullptr, baseName()", 1, nullptr, nullptr,
     {"OFN_EXPLORER", "OFN_HIDEREADONLY", "OFN_PATHMUSTEXIST", "OFN_OVERWRITEPROMPT"}, {{false, E | H | P | O}}},
};

// The macro comes from the build. The test reads the sources while it runs, so the tree must still
// be at that place then.
const fs::path kSources = PAV_SOURCE_ROOT;

// A file that cannot be opened gives an empty list and no error. The search for a needle then
// finds nothing, and the check of the row reports it.
std::vector<std::string> linesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The line (0-based) of the nth line holding the text, -1 when there is none.
int lineOf(const std::vector<std::string>& lines, const std::string& needle, int nth) {
    // The counter goes down only on lines that hold the text, since the second condition is not
    // evaluated for the others. With nth 2 the first hit brings it to 1 and the second to 0, and
    // that line is returned.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(needle) != std::string::npos && --nth == 0) return static_cast<int>(i);
    return -1;
}

// The flag names of the statement starting on that line (up to its ';' or '{').
std::set<std::string> flagsOfStatement(const std::vector<std::string>& lines, int line) {
    // Lines are joined until one holds a ';' or a '{', and that line is taken whole. The added
    // blank keeps a name at the end of one line from running into the next. The caller must pass a
    // valid line: -1 would become a huge index and yield no flags.
    std::string statement;
    for (std::size_t i = static_cast<std::size_t>(line); i < lines.size(); ++i) {
        statement += lines[i] + ' ';
        if (lines[i].find(';') != std::string::npos || lines[i].find('{') != std::string::npos) break;
    }
    std::set<std::string> names;
    static const std::regex flag("OFN_[A-Z]+");
    for (auto it = std::sregex_iterator(statement.begin(), statement.end(), flag); it != std::sregex_iterator(); ++it)
        names.insert(it->str());
    return names;
}

// Checks both directions: each row must still point at a line of the code with the flags it
// states, and each dialog found in the code must have a row. Either check alone would let the
// table drift away from the sources.
TEST(FileDialogSites, EverySiteInTheCodeHasItsRowAndItsFlags) {
    // Every file dialog made or called in the programs' and libraries' code.
    static const std::regex made(
        R"(\b(CFileDialog|CFileDialogUC|CDIBFileOpenDialog|CMyFileDialog|CNativeImportFileDialog)\s+\w+\s*\(|\b(GetOpenFileName|GetSaveFileName)\s*\(\s*&)");
    // Pairs of path and 0-based line, in the same form as the listed ones below, so that the two
    // sets can be compared. Messages add 1 to give the line as an editor shows it.
    std::set<std::pair<std::string, int>> found;
    for (auto it = fs::recursive_directory_iterator(kSources); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        // Skips whole folders, not just their entries. Test code makes dialogs of its own, as
        // tryName does, and those are no sites of the suite; build output and hidden folders are
        // left out too.
        if (it->is_directory() && (name == "build" || name == "tests" || name.starts_with("."))) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        const auto lines = linesOf(it->path());
        // A plain text search comes first, so the slower expression runs only on lines that can
        // match at all. The expression wants a type, a variable and an opening parenthesis, so
        // includes and class declarations do not count as sites.
        for (std::size_t i = 0; i < lines.size(); ++i)
            if ((lines[i].find("FileDialog") != std::string::npos || lines[i].find("FileName(") != std::string::npos) &&
                std::regex_search(lines[i], made))
                found.emplace(fs::relative(it->path(), kSources).generic_string(), static_cast<int>(i));
    }
    std::set<std::pair<std::string, int>> listed;
    for (const Site& site : kSites) {
        const auto lines = linesOf(kSources / site.file);
        const int line = lineOf(lines, site.needle, site.nth);
        // Has to stop the test: the line is used as an index further on, and -1 is not a place in
        // the file.
        ASSERT_GE(line, 0) << site.file << ": no dialog \"" << site.needle << "\" any more";
        listed.emplace(site.file, line);
        // Without a flags file the flags are sought in the site's own file, and without a flags
        // needle in the statement of the site itself. The two are independent: the browse dialog
        // of CDIBFileOpenDialog.cpp has a needle but no other file.
        const fs::path flagsFile = kSources / (site.flagsFile ? site.flagsFile : site.file);
        const auto flagLines = site.flagsFile ? linesOf(flagsFile) : lines;
        const int flagLine = site.flagsNeedle ? lineOf(flagLines, site.flagsNeedle, 1) : line;
        ASSERT_GE(flagLine, 0) << site.file << ": its flags are no longer set by \"" << site.flagsNeedle << "\"";
        EXPECT_EQ(flagsOfStatement(flagLines, flagLine), site.written) << site.file << ":" << line + 1;
        for (const Variant& variant : site.variants) {
            // Checked here as well, so that a combination without answers is reported along with
            // its place in the code, before any dialog is run.
            bool answered = false;
            for (const FlagAnswers& answers : kAnswers)
                answered |= answers.variant.open == variant.open && answers.variant.flags == variant.flags;
            EXPECT_TRUE(answered) << site.file << ":" << line + 1 << ": flags 0x" << std::hex << variant.flags
                                  << " have no row of answers";
        }
    }
    // The other direction: a dialog in the code that no row names.
    for (const auto& [file, line] : found)
        EXPECT_TRUE(listed.count({file, line})) << file << ":" << line + 1 << " shows a file dialog that has no row";
}

// A folder of the test with an existing file, and a write-protected folder
// beside it with one: bind-mounted read-only in a mount namespace of this
// process when it runs as root (whom file modes do not stop), else by its mode.
class FileDialogFlags : public ::testing::Test {
protected:
    // Runs once for the whole suite. The process number in the folder's name keeps runs at the
    // same time apart. The files are written before the folder is protected, as nothing could be
    // put there afterwards.
    static void SetUpTestSuite() {
        root() = fs::temp_directory_path() / ("pav-filedialog-" + std::to_string(::getpid()));
        fs::create_directories(root() / "open");
        fs::create_directories(root() / "protected");
        std::ofstream(root() / "open" / "old.txt") << "old";
        std::ofstream(root() / "protected" / "old.txt") << "old";
        const std::string folder = (root() / "protected").string();
        if (::geteuid() == 0) {
            // Each step needs the one before, and the chain stops at the first that fails. The
            // namespace comes first, then all mounts are made private so that nothing done here
            // spreads outside. Binding the folder onto itself turns it into a mount of its own,
            // and only the remount makes that read-only, since a plain bind ignores the flag.
            mounted() = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                        ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                        ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        } else {
            ::chmod(folder.c_str(), 0555);
        }
        // Asks the system for the result instead of trusting the steps above. When the folder
        // turns out writable, for example because a container forbids mounts, the tests leave its
        // names out.
        protectedHere() = ::access(folder.c_str(), W_OK) != 0;
        win32::ensureGuiApplication();
    }
    static void TearDownTestSuite() {
        const std::string folder = (root() / "protected").string();
        // The read-only mount has to go first, since neither the mode nor the contents could be
        // changed through it. The folder then gets its write permission back, without which its
        // file could not be deleted. Errors of the removal are dropped, so cleaning up fails no
        // test.
        if (mounted()) ::umount2(folder.c_str(), MNT_DETACH);
        ::chmod(folder.c_str(), 0755);
        std::error_code ignored;
        fs::remove_all(root(), ignored);
    }
    static fs::path& root() {
        static fs::path path;
        return path;
    }
    static bool& mounted() {
        static bool value = false;
        return value;
    }
    static bool& protectedHere() {
        static bool value = false;
        return value;
    }

    // The path is filled only when the name was taken. The boxes hold the texts of the window
    // layer's boxes and of the toolkit's own, while the questions count only yes/no boxes of the
    // window layer.
    struct Tried {
        bool taken = false;
        std::string path;
        std::vector<std::string> boxes;
        int questions = 0;
    };

    // Runs the dialog and, inside it, acts on it as a person would.
    static INT_PTR runWith(CFileDialog& dialog, const std::function<void(QFileDialog&)>& act) {
        // DoModal does not return until the dialog closes, so the action is queued first and runs
        // in the dialog's own event loop. The flag catches the case in which the timer fires and
        // finds no toolkit file dialog.
        bool reached = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            reached = true;
            act(*box);
            // A dialog that did not take the name is still open here. Closing it lets DoModal
            // return with something other than IDOK, which tryName reads as "not taken".
            if (box->isVisible()) box->reject();
        });
        const INT_PTR result = dialog.DoModal();
        EXPECT_TRUE(reached) << "no toolkit file dialog was shown";
        return result;
    }

    // Types the name into the dialog and presses its Open or Save button.
    static void typeAndAccept(QFileDialog& box, const std::string& path) {
        // The widgets are found by the object names that Qt gives them inside its own file dialog.
        // A native dialog of the desktop would not have them.
        auto* edit = box.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromLocal8Bit(path.c_str()));
        auto* buttons = box.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(buttons, nullptr);
        // The button depends on the mode: a dialog for opening has an Open button, one for saving
        // a Save button, and asking for the wrong one gives null.
        QPushButton* accept = buttons->button(box.acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open
                                                                                         : QDialogButtonBox::Save);
        ASSERT_NE(accept, nullptr);
        // A box of the toolkit's own (not the window layer's) would wait for
        // an answer forever: it is noted and closed.
        QTimer::singleShot(0, [] {
            if (auto* other = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                toolkitBoxes().push_back(other->text().toStdString());
                other->reject();
            }
        });
        // Comes after the timer is set, because the click may not return while a box waits. If no
        // such box appears, the timer fires later, finds none and does nothing.
        accept->click();
    }
    static std::vector<std::string>& toolkitBoxes() {
        static std::vector<std::string> texts;
        return texts;
    }

    static Tried tryName(const Variant& variant, const std::string& path, int questionAnswer) {
        win32::MessageBoxSink boxes;
        // A sink with an empty queue would have no chosen answer to give. Several equal ones are
        // queued so that a dialog that asks more than once gets the same reply each time.
        for (int i = 0; i < 4; ++i) boxes.queueAnswer(questionAnswer);
        CFileDialog dialog(variant.open ? TRUE : FALSE, nullptr, nullptr, variant.flags, "Text (*.txt)|*.txt|All (*.*)|*.*||");
        // The dialog starts in the typed name's folder where there is one, as
        // a person would go there first.
        const fs::path folder = fs::path(path).parent_path();
        // For a name in the missing folder there is nowhere to start, so the dialog begins in
        // "open" and the full path is typed from there.
        dialog.m_strInitialDir = (fs::is_directory(folder) ? folder : root() / "open").string().c_str();
        Tried tried;
        // The list is static and would otherwise still hold the boxes of the name tried before.
        toolkitBoxes().clear();
        tried.taken = runWith(dialog, [&](QFileDialog& box) { typeAndAccept(box, path); }) == IDOK;
        if (tried.taken) tried.path = dialog.GetPathName().GetString();
        for (const std::string& text : toolkitBoxes()) tried.boxes.push_back("(the toolkit's own box) " + text);
        for (const auto& shown : boxes.shown()) {
            tried.boxes.push_back(shown.text);
            // The type also carries the icon and the default button, so only the bits for the set
            // of buttons are compared: MB_YESNO with MB_ICONWARNING is 0x34, and the mask leaves
            // 0x04, which is MB_YESNO.
            if ((shown.type & MB_TYPEMASK) == MB_YESNO) ++tried.questions;
        }
        return tried;
    }

    // Checks one typed name against its expected answer.
    static void expectAnswer(const Variant& variant, const std::string& path, Answer expected, const std::string& what) {
        const std::string name = fs::path(path).filename().string();
        // The first run answers No to any question. For names that are taken, refused or ignored
        // this makes no difference, as no question is expected; for "asked" it shows that No
        // leaves the dialog open.
        const Tried first = tryName(variant, path, IDNO);
        switch (expected) {
        case Answer::Taken:
            EXPECT_TRUE(first.taken) << what << (first.boxes.empty() ? "" : ": " + first.boxes.front());
            EXPECT_TRUE(first.boxes.empty()) << what << ": " << (first.boxes.empty() ? "" : first.boxes.front());
            EXPECT_EQ(first.path, path) << what;
            break;
        case Answer::Refused:
            EXPECT_FALSE(first.taken) << what;
            // Stops here when there is no box, as the next line reads the first one. It leaves
            // only this function; the names that follow are still tried.
            ASSERT_EQ(first.boxes.size(), 1u) << what << ": one box says why";
            EXPECT_EQ(first.questions, 0) << what << ": " << first.boxes.front();
            break;
        case Answer::Stays:
            EXPECT_FALSE(first.taken) << what;
            EXPECT_TRUE(first.boxes.empty()) << what;
            break;
        case Answer::Asked: {
            EXPECT_FALSE(first.taken) << what << ": No keeps the dialog open";
            ASSERT_EQ(first.questions, 1) << what;
            EXPECT_NE(first.boxes.front().find(name), std::string::npos) << what << ": " << first.boxes.front();
            // A second run from the start, because the first dialog was closed after the No.
            // Together the two show that the answer decides: the same name is not taken with No
            // and is taken with Yes.
            const Tried yes = tryName(variant, path, IDYES);
            EXPECT_TRUE(yes.taken) << what << ": Yes takes the name";
            EXPECT_EQ(yes.path, path) << what;
            break;
        }
        }
    }
};

TEST_F(FileDialogFlags, EachSiteAnswersNamesAsItsFlagsSay) {
    const std::string open = (root() / "open").string(), locked = (root() / "protected").string();
    // Never created, so every name in it lies in a folder that does not exist.
    const std::string missing = (root() / "gone").string();
    for (const Site& site : kSites) {
        for (const Variant& variant : site.variants) {
            const FlagAnswers* answers = nullptr;
            for (const FlagAnswers& row : kAnswers)
                if (row.variant.open == variant.open && row.variant.flags == variant.flags) answers = &row;
            // Must hold before the answers are read below, as a variant without a row leaves the
            // pointer null.
            ASSERT_NE(answers, nullptr) << site.file;
            std::ostringstream what;
            what << site.file << " " << site.needle << " (" << (variant.open ? "open" : "save") << ", flags 0x" << std::hex
                 << variant.flags << ")";
            // The same names are typed again for each site, so a dialog may not leave a file
            // behind. If a save dialog that tries out new1.txt kept it, the next site with an
            // overwrite question would be asked instead of taking the name.
            const std::pair<std::string, Answer> cases[] = {
                {open + "/new1.txt", answers->newName},
                {open + "/old.txt", answers->existing},
                {missing + "/new1.txt", answers->missingFolder},
                {locked + "/new1.txt", answers->newInProtected},
                {locked + "/old.txt", answers->existingInProtected},
            };
            for (const auto& [path, expected] : cases) {
                // Only the names in the protected folder depend on the protection; the other three
                // are checked in any case.
                if (!protectedHere() && path.starts_with(locked)) continue;
                expectAnswer(variant, path, expected, what.str() + " " + path + " " + nameOf(expected));
            }
        }
    }
    // Reported at the end, after the remaining names have been tried, so the run is marked as
    // incomplete without losing what it could check.
    if (!protectedHere()) GTEST_SKIP() << "no write-protected folder could be made here; its names were left out";
}

TEST_F(FileDialogFlags, TheChosenFilterAndTheReadOnlyBoxAreWrittenBack) {
    const std::string old = (root() / "open" / "old.txt").string();
    const struct {
        const char* what;
        DWORD flags;
        bool boxShown;
        // A tick is a click on the box and turns its state round. In the last row OFN_READONLY
        // shows the box ticked, the click clears it, and the flag must be gone afterwards.
        bool tick;
        DWORD readOnlyAfter;
    } cases[] = {
        {"hidden box", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, false, false, 0},
        {"box left clear", OFN_FILEMUSTEXIST, true, false, 0},
        {"box ticked", OFN_FILEMUSTEXIST, true, true, OFN_READONLY},
        {"box shown ticked, cleared", OFN_FILEMUSTEXIST | OFN_READONLY, true, true, 0},
    };
    for (const auto& c : cases) {
        CFileDialog dialog(TRUE, nullptr, nullptr, c.flags, "Text (*.txt)|*.txt|All (*.*)|*.*||");
        bool shown = false;
        const INT_PTR result = runWith(dialog, [&](QFileDialog& box) {
            auto* check = box.findChild<QCheckBox*>(QStringLiteral("readOnlyBox"));
            // The box may exist without being shown, so being visible is what counts.
            shown = check != nullptr && check->isVisible();
            if (shown && c.tick) check->click();
            auto* types = box.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            // Setting the index does not emit the signal that a person's choice does, so the
            // signal is sent by hand; otherwise the dialog would show the second filter without
            // acting on it.
            types->setCurrentIndex(1);
            emit types->activated(1);
            typeAndAccept(box, old);
        });
        ASSERT_EQ(result, IDOK) << c.what;
        EXPECT_EQ(shown, c.boxShown) << c.what;
        EXPECT_EQ(dialog.m_dwFlags & OFN_READONLY, c.readOnlyAfter) << c.what;
        // The combo box counts from 0 and the filter index from 1, so the entry picked at 1 comes
        // back as 2.
        EXPECT_EQ(dialog.m_nFilterIndex, 2) << c.what << ": the second filter was picked";
    }
    // The Windows call writes the same back into its record.
    char path[260] = "";
    OPENFILENAME choice{};
    choice.lStructSize = sizeof choice;
    // Names and patterns in turn, each closed by a zero byte, with one more zero to end the list:
    // the last is the one the compiler adds to the literal. CFileDialog above takes the same list
    // with bars instead.
    choice.lpstrFilter = "Text (*.txt)\0*.txt\0All (*.*)\0*.*\0";
    choice.nFilterIndex = 1;
    // The buffer is both input and output. Empty at the start, it proposes no name; afterwards it
    // holds the full path, and its size bounds what may be written.
    choice.lpstrFile = path;
    choice.nMaxFile = sizeof path;
    choice.Flags = OFN_FILEMUSTEXIST;
    // The call below blocks like DoModal, so the action is queued ahead of it. runWith cannot be
    // used, as it takes a CFileDialog and here the plain function is called.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->findChild<QCheckBox*>(QStringLiteral("readOnlyBox"))->click();
        auto* types = box->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        types->setCurrentIndex(1);
        emit types->activated(1);
        typeAndAccept(*box, old);
        // If the name was not accepted, closing the dialog lets the call return and the test fail
        // instead of waiting forever.
        if (box->isVisible()) box->reject();
    });
    ASSERT_TRUE(GetOpenFileName(&choice));
    EXPECT_STREQ(path, old.c_str());
    EXPECT_EQ(choice.nFilterIndex, 2u);
    EXPECT_EQ(choice.Flags & OFN_READONLY, DWORD{OFN_READONLY});
}

}  // namespace
