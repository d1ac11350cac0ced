// The installed suite run as a user runs it from a package: `cmake --install`
// into a folder of the test's own, whose program folder is bind-mounted
// read-only in a private mount namespace for each program started (so that
// not even root writes there). Each row is a program and a feature of it that
// writes a file or a setting: what it writes reaches the user's folders, and
// the installed files stay as they were installed. Beside them, what the
// install itself holds.
#include <gtest/gtest.h>

#include <elf.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "PavimoSession.h"
#include "testsupport/FolderDigest.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"
#include "win32/user_settings.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

int exitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The words that run a command with the folder read-only for it and its
// children: a mount namespace of its own (a user namespace too when the test
// is no root), the folder bound over itself read-only.
std::vector<std::string> readOnlyRun(const fs::path& folder, const std::vector<std::string>& command) {
    std::vector<std::string> words{"-m", "--propagation", "private"};
    if (::geteuid() != 0) words.insert(words.begin(), "-r");
    words.insert(words.end(), {"sh", "-c", "mount --bind -o ro \"$0\" \"$0\" && exec \"$@\"", folder.string()});
    words.insert(words.end(), command.begin(), command.end());
    return words;
}

int runReadOnly(const fs::path& folder, const std::vector<std::string>& command, const fs::path& log) {
    std::string line = "unshare";
    for (const std::string& word : readOnlyRun(folder, command)) line += " " + quoted(word);
    return exitStatus(std::system((line + " >" + quoted(log.string()) + " 2>&1").c_str()));
}

// The suite installed as a package installs it, under `root`/root/usr; the
// install's output goes to `root`/install.log.
void installSuite(const fs::path& root) {
    const fs::path log = root / "install.log";
    const std::string command = "DESTDIR=" + quoted((root / "root").string()) + " " + quoted(PAV_CMAKE_COMMAND) +
                                " --install " + quoted(PAV_BUILD_DIR) + " --prefix /usr >" + quoted(log.string()) +
                                " 2>&1";
    ASSERT_EQ(exitStatus(std::system(command.c_str())), 0) << bytesOf(log);
}

// Whether the file is an ELF object that carries a symbol table.
bool hasSymbolTable(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    Elf64_Ehdr head{};
    if (!in.read(reinterpret_cast<char*>(&head), sizeof head) || std::memcmp(head.e_ident, ELFMAG, SELFMAG) != 0)
        return false;
    in.seekg(static_cast<std::streamoff>(head.e_shoff));
    for (unsigned i = 0; i < head.e_shnum; ++i) {
        Elf64_Shdr section{};
        if (!in.read(reinterpret_cast<char*>(&section), sizeof section)) return false;
        if (section.sh_type == SHT_SYMTAB) return true;
    }
    return false;
}

bool isElf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char magic[SELFMAG] = {};
    return in.read(magic, SELFMAG) && std::memcmp(magic, ELFMAG, SELFMAG) == 0;
}

// What a package ships: the optimised build's programs, libraries and
// plug-ins without their symbol tables (the debug build's as built), and
// none of the tools the build itself runs.
TEST(InstalledSuite, HoldsStrippedProgramsAndNoBuildTools) {
    testsupport::TempFolder root;
    installSuite(root.path());
    if (HasFatalFailure()) return;
    const fs::path usr = root.path() / "root/usr";
    std::size_t objects = 0, withSymbols = 0;
    for (const auto& entry : fs::recursive_directory_iterator(usr / "lib/pavimo")) {
        if (!entry.is_regular_file() || !isElf(entry.path())) continue;
        ++objects;
        if (hasSymbolTable(entry.path())) ++withSymbols;
    }
    EXPECT_GT(objects, 100u);
    EXPECT_EQ(withSymbols, PAV_INSTALL_STRIPPED ? 0u : objects) << "of " << objects << " programs and libraries";
    for (const char* tool : {"MakePanelFont", "ReportTableTool", "mdb_make_database"}) {
        EXPECT_FALSE(fs::exists(usr / "lib/pavimo" / tool)) << tool;
        EXPECT_FALSE(fs::exists(usr / "bin" / tool)) << tool;
    }
}

// What a command printed on its standard output.
std::string outputOf(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
        ::pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// `make install` into a prefix (no DESTDIR: no package's triggers follow) leaves
// the desktop knowing each file type and its program: asked of that prefix's
// own caches alone, with a fresh home and the prefix's programs first on PATH.
TEST(InstalledSuite, AnInstallIntoAPrefixTellsTheDesktopItsFileTypesAndTheirPrograms) {
    testsupport::TempFolder root;
    const fs::path prefix = root.path() / "prefix";
    const fs::path log = root.path() / "install.log";
    const std::string install = "env -u DESTDIR " + quoted(PAV_CMAKE_COMMAND) + " --install " + quoted(PAV_BUILD_DIR) +
                                " --prefix " + quoted(prefix.string()) + " >" + quoted(log.string()) + " 2>&1";
    ASSERT_EQ(exitStatus(std::system(install.c_str())), 0) << bytesOf(log);
    for (const char* folder : {"home", "data", "config", "etc"}) fs::create_directories(root.path() / folder);
    const std::string environment =
        "env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID HOME=" +
        quoted((root.path() / "home").string()) + " XDG_DATA_HOME=" + quoted((root.path() / "data").string()) +
        " XDG_CONFIG_HOME=" + quoted((root.path() / "config").string()) +
        " XDG_CONFIG_DIRS=" + quoted((root.path() / "etc").string()) +
        " XDG_DATA_DIRS=" + quoted((prefix / "share").string()) + " PATH=" + quoted((prefix / "bin").string()) +
        ":\"$PATH\" ";
    const fs::path samples = root.path() / "samples";
    fs::create_directories(samples);
    struct Case {
        fs::path file;  // a name alone is made in the samples folder
        const char* type;
        const char* program;
    };
    const Case cases[] = {
        {"Demo.ppr", "application/x-pavimo-project", "pavimo-pavimo.desktop"},
        {"DEMO.MPR", "application/x-pavimo-project-data", "pavimo-pavimo.desktop"},
        {"first.tpl", "application/x-pavimo-report-template", "pavimo-reportpavimo.desktop"},
        {"Keys.kbd", "application/x-pavimo-keypad", "pavimo-keypadpavimo.desktop"},
        {prefix / "lib/pavimo/temp2000.mdb", "application/x-pavimo-tag-database", "pavimo-tagbnch.desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        const fs::path file = c.file.is_absolute() ? c.file : samples / c.file;
        if (!c.file.is_absolute()) std::ofstream(file, std::ios::binary) << std::string("\x01\x02\x03\x04\x00", 5);
        const std::string told = outputOf(environment + "gio info -a standard::content-type " + quoted(file.string()));
        EXPECT_NE(told.find(std::string("standard::content-type: ") + c.type), std::string::npos) << told;
        EXPECT_EQ(outputOf(environment + "xdg-mime query default " + c.type), c.program);
        // The desktop-entry cache, which the desktops that do not read every entry themselves ask.
        EXPECT_NE(bytesOf(prefix / "share/applications/mimeinfo.cache").find(std::string("\n") + c.type + "=" + c.program),
                  std::string::npos);
    }
}

// The installed suite, installed once for the rows below (the test runs in a
// process of its own).
class ReadOnlyInstall : public ::testing::Test {
protected:
    void SetUp() override {
        installSuite(root_.path());
        if (HasFatalFailure()) return;
        const fs::path probe = root_.path() / "probe.log";
        if (runReadOnly(folder(), {"sh", "-c", "! touch \"$0/probe\"", folder().string()}, probe) != 0)
            GTEST_SKIP() << "no private mount namespace with a read-only program folder here (namespaces refused?): "
                         << bytesOf(probe);
        before_ = testsupport::folderDigests(folder());
    }
    void TearDown() override {
        if (!before_.empty()) {
            EXPECT_EQ(testsupport::folderDigests(folder()), before_) << "an installed file was written";
        }
    }
    fs::path folder() const { return root_.path() / "root/usr/lib/pavimo"; }
    fs::path program(const std::string& name) const { return root_.path() / "root/usr/bin" / name; }
    // Started as a desktop starts it: in the user's home.
    realinput::Program startReadOnly(realinput::Display& display, const std::string& name,
                                     const std::vector<std::string>& arguments = {}) {
        std::vector<std::string> command{program(name).string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return display.start("/usr/bin/unshare", readOnlyRun(folder(), command), {}, home());
    }
    static fs::path home() { return std::getenv("HOME"); }
    // The window manager's close; a question on the way (save the changes?)
    // is answered No.
    static void close(realinput::Display& display, realinput::Window main, realinput::Program& started) {
        display.activate(main);
        display.key("alt+F4");
        if (!started.waitForExit(30s)) {
            display.screenshot("close-asked");
            display.key("n");
        }
        EXPECT_TRUE(started.waitForExit(30s)) << "the program still runs after its window was closed";
    }
    // Types a path into the file dialog that comes up over the window and takes it.
    static void answerFileDialog(realinput::Display& display, realinput::Window owner, const fs::path& file) {
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() != owner; }, 30s))
            << "no file dialog";
        display.key("ctrl+a");
        display.type(file.string());
        display.key("Return");
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() == owner; }, 30s))
            << "the file dialog stays";
    }

    testsupport::TempFolder root_;
    std::map<std::string, std::size_t> before_;
};

TEST_F(ReadOnlyInstall, WhatTheProgramsWriteReachesTheUsersFolders) {
    {
        SCOPED_TRACE("the simulated card of the card program is the user's data");
        const fs::path card = fs::path(win32::userDataFolder()) / "ssfdc.img";
        fs::remove(card);
        unsetenv("PAVIMO_SSFDC_IMAGE");
        const fs::path log = root_.path() / "card.log";
        EXPECT_EQ(runReadOnly(folder(), {program("MirSSFDC").string(), "/card", "16", "/format", "/silent"}, log), 0)
            << bytesOf(log);
        EXPECT_TRUE(fs::is_regular_file(card)) << bytesOf(log);
        fs::remove(card);
    }
    {
        SCOPED_TRACE("the OPC server's log, asked for in the user's copy of its settings, is the user's data");
        const fs::path settings = fs::path(win32::userSettingsFolder()) / "MirNETOPC.ini";
        const fs::path logFile = fs::path(win32::userDataFolder()) / "MirNETOPC.log";
        fs::create_directories(settings.parent_path());
        const bool hadSettings = fs::exists(settings);
        const std::string keptSettings = bytesOf(settings);
        std::ofstream(settings) << "[Settings]\nLogFile=Y\n";
        fs::remove(logFile);
        {
            realinput::Display display;
            realinput::Program server = startReadOnly(display, "MirNETOPC", {"/nologo"});
            const realinput::Window main = display.waitForWindow("MirNETOPC", 60s);
            EXPECT_NE(main, 0u) << "the server's window did not show";
            if (main != 0) {
                display.activate(main);
                display.key("alt+F4");
            }
            EXPECT_TRUE(server.waitForExit(60s)) << "the server still runs after its window was closed";
        }
        if (hadSettings) std::ofstream(settings) << keptSettings;
        else fs::remove(settings);
        EXPECT_NE(bytesOf(logFile).find("OPC server executable started"), std::string::npos) << "no log in " << logFile;
        fs::remove(logFile);
    }
    // The windowed programs, each with a feature that writes a file or a setting.
    {
        SCOPED_TRACE("a panel printer defined in the editor is the user's setting");
        const fs::path definition = fs::path(win32::userSettingsFolder()) / "mine.prn";
        const fs::path projects = root_.path() / "projects";
        fs::create_directories(projects);
        realinput::Display display;
        realinput::Program pavimo = startReadOnly(display, "Pavimo");
        const realinput::Window project = pavimoinput::newProject(display, projects);
        ASSERT_NE(project, 0u) << "the new project did not open";
        // File > Triggers... asks for the panel printer first on a project that has none.
        display.key("alt+f");
        display.key("t");
        const realinput::Window setup = display.waitForWindow("^Printer Setup$", 30s);
        ASSERT_NE(setup, 0u);
        display.activate(setup);
        display.key("alt+a");
        const realinput::Window properties = display.waitForWindow("^Printer Properties$", 30s);
        ASSERT_NE(properties, 0u);
        display.activate(properties);
        display.key("Return");
        ASSERT_TRUE(display.waitForNoWindow("^Printer Properties$", 30s));
        // The file name is asked next.
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() != setup; }, 30s));
        display.type("mine");
        display.key("Return");
        const bool written = realinput::Display::waitUntil([&] { return fs::is_regular_file(definition); }, 30s);
        display.screenshot("printer-added");
        EXPECT_TRUE(written) << "no printer definition in " << definition;
        display.activate(setup);
        display.key("Return");
        EXPECT_TRUE(display.waitForNoWindow("^Printer Setup$", 30s));
        const realinput::Window triggers = display.waitForWindow("^Triggers$", 30s);
        if (triggers != 0) {
            display.activate(triggers);
            display.key("Escape");
            EXPECT_TRUE(display.waitForNoWindow("^Triggers$", 30s));
        }
        close(display, project, pavimo);
    }
    {
        SCOPED_TRACE("a graphics catalogue made in the editor is the user's data, listed at the next start");
        const fs::path users = fs::path(win32::userDataFolder()) / "Symbols";
        const fs::path catalogue = users / "mine.pca";
        fs::remove_all(users);
        const fs::path picture = home() / "pump.bmp";
        fs::copy_file(folder() / "Symbols/lamp.bmp", picture, fs::copy_options::overwrite_existing);
        const fs::path projects = root_.path() / "catalogue projects";
        fs::create_directories(projects);
        {
            realinput::Display display;
            realinput::Program pavimo = startReadOnly(display, "Pavimo");
            const realinput::Window project = pavimoinput::newProject(display, projects);
            ASSERT_NE(project, 0u) << "the new project did not open";
            display.click(project, 49, 59);  // the workspace's Graphics tab
            // The empty catalogue's menu, Import...: a new catalogue is named first.
            display.click(project, 120, 380, 3);
            display.click(project, 172, 502);
            ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() != project; }, 30s))
                << "no file dialog";
            display.screenshot("catalogue-named");
            // It opens in the user's folder with no name: a name alone is enough.
            display.type("mine");
            display.key("Return");
            answerFileDialog(display, project, picture);
            EXPECT_TRUE(realinput::Display::waitUntil([&] { return fs::is_regular_file(catalogue); }, 30s))
                << "no catalogue in " << users;
            display.screenshot("catalogue-imported");
            // The project itself is saved where the user put it.
            display.activate(project);
            display.key("ctrl+s");
            const auto saved = [&] {
                for (const auto& entry : fs::recursive_directory_iterator(projects))
                    if (entry.path().extension() == ".ppr") return true;
                return false;
            };
            EXPECT_TRUE(realinput::Display::waitUntil(saved, 30s)) << "no project saved under " << projects;
            close(display, project, pavimo);
        }
        EXPECT_TRUE(fs::is_regular_file(users / "mine/1.bmp")) << "the picture is not kept with the catalogue";
        // The next start lists it and opens it: an import goes straight into it.
        realinput::Display display;
        realinput::Program pavimo = startReadOnly(display, "Pavimo");
        const realinput::Window main = display.waitForWindow("^Pavimo$", 60s);
        ASSERT_NE(main, 0u);
        display.activate(main);
        display.click(main, 49, 59);
        display.screenshot("catalogue-listed");
        display.click(main, 120, 380, 3);
        display.click(main, 172, 502);
        answerFileDialog(display, main, picture);
        EXPECT_TRUE(realinput::Display::waitUntil([&] { return fs::is_regular_file(users / "mine/2.bmp"); }, 30s))
            << "the catalogue of the last start is not the one open";
        close(display, main, pavimo);
    }
    {
        SCOPED_TRACE("a font saved as in GlyphBench goes to the user's fonts folder");
        const fs::path font = fs::path(win32::userFontsFolder()) / "PF6X8.FON";
        fs::remove(font);
        realinput::Display display;
        realinput::Program bench = startReadOnly(display, "GlyphBench", {"-f" + (folder() / "PF6X8.FON").string()});
        const realinput::Window main = display.waitForWindow("^GlyphBench - ", 60s);
        ASSERT_NE(main, 0u);
        display.activate(main);
        display.key("alt+f");
        display.key("a");  // Save As..., which proposes the font's name in the user's fonts folder
        ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() != main; }, 30s))
            << "no file dialog";
        display.key("Return");
        EXPECT_TRUE(realinput::Display::waitUntil([&] { return fs::is_regular_file(font); }, 30s))
            << "the font was not saved in " << font.parent_path();
        close(display, main, bench);
    }
    {
        SCOPED_TRACE("the loader's firmware folder is the user's setting");
        realinput::Display display;
        realinput::Program loader = startReadOnly(display, "MirLoader");
        const realinput::Window main = display.waitForWindow("^MirLoader$", 60s);
        ASSERT_NE(main, 0u);
        display.activate(main);
        display.click(main, 65, 191);  // "Einstellungen..."
        const realinput::Window settings = display.waitForWindow("^Einstellungen$", 30s);
        ASSERT_NE(settings, 0u);
        display.activate(settings);
        display.key("ctrl+a");
        display.type("/opt/fw");
        display.key("Return");
        EXPECT_TRUE(display.waitForNoWindow("^Einstellungen$", 30s));
        EXPECT_EQ(realinput::classesRegistryText("Quen Pavimo\\MirLoader", "FWDir"), "/opt/fw/");
        close(display, main, loader);
    }
    {
        SCOPED_TRACE("a keypad is saved where the user names it");
        const fs::path saved = home() / "pad1.kbd";
        realinput::Display display;
        realinput::Program keypad = startReadOnly(display, "KeypadPavimo");
        const realinput::Window main = display.waitForWindow("^KeypadPavimo - KeypadPavimo1$", 60s);
        ASSERT_NE(main, 0u);
        display.activate(main);
        display.key("ctrl+s");
        answerFileDialog(display, main, saved);
        EXPECT_TRUE(realinput::Display::waitUntil([&] { return fs::is_regular_file(saved); }, 30s)) << saved;
        close(display, main, keypad);
    }
    {
        SCOPED_TRACE("a report template is saved where the user names it");
        const fs::path saved = home() / "first.tpl";
        realinput::Display display;
        realinput::Program report = startReadOnly(display, "ReportPavimo", {"/nosplash"});
        const realinput::Window main = display.waitForWindow("^Report Pavimo - Untitled$", 60s);
        ASSERT_NE(main, 0u);
        display.activate(main);
        display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View
        display.sync();  // the View menu is open before Left moves on
        display.key("Left");
        display.key("a");  // Save template as...
        answerFileDialog(display, main, saved);
        EXPECT_TRUE(realinput::Display::waitUntil([&] { return fs::is_regular_file(saved); }, 30s)) << saved;
        close(display, main, report);
    }
    {
        SCOPED_TRACE("the data exchanger's chosen command is the user's setting");
        realinput::Display display;
        realinput::Program zedo = startReadOnly(display, "MirZedoDerodizur");
        const realinput::Window main = display.waitForWindow("^MirZedoDerodizur$", 60s);
        ASSERT_NE(main, 0u);
        display.activate(main);
        display.click(main, 240, 30);  // the command list's drop-down
        display.key("Down");
        display.key("Return");
        close(display, main, zedo);
        EXPECT_EQ(realinput::userRegistryNumber("Software\\QUEN R&D\\MirZedoDerodizur\\Preferences", "Last Option"), 1u);
    }
    {
        SCOPED_TRACE("TagBench: a new database from the installed, read-only template is the user's, where the user "
                     "chose, and the settings are kept when it ends");
        // A package may install its data read-only.
        const fs::path shippedTemplate = folder() / "temp2000.mdb";
        fs::permissions(shippedTemplate, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const fs::path chosen = home() / "tag databases";
        fs::create_directories(chosen);
        const fs::path database = chosen / "plant.mdb";
        fs::remove(database);
        realinput::Display display;
        realinput::Program bench = startReadOnly(display, "TagBnch");
        // Its splash bears the same title, takes keys while it shows and
        // may be gone by the time its size is asked.
        realinput::Window main = 0;
        realinput::Display::waitUntil([&] {
            const std::vector<realinput::Window> found = display.findWindows("^TagBench");
            const std::optional<realinput::Geometry> size =
                found.size() == 1 ? display.shownGeometry(found.front()) : std::nullopt;
            main = size && size->width > 160 ? found.front() : 0;
            return main != 0;
        });
        ASSERT_NE(main, 0u) << "the main window did not show alone";
        display.activate(main);
        display.key("alt+f");
        display.key("n");
        const realinput::Window newDatabase = display.waitForWindow("^New Tag Database$", 30s);
        ASSERT_NE(newDatabase, 0u);
        display.activate(newDatabase);
        display.type("plant");
        display.key("Tab End shift+Home");
        display.type(chosen.string());
        display.key("Return");
        EXPECT_TRUE(display.waitForNoWindow("^New Tag Database$", 30s));
        EXPECT_TRUE(realinput::Display::waitUntil([&] { return fs::is_regular_file(database); }, 30s)) << database;
        const mode_t mask = ::umask(0);
        ::umask(mask);
        const auto mode = static_cast<mode_t>(fs::status(database).permissions() & fs::perms::mask);
        EXPECT_EQ(mode, 0666 & ~mask) << "the new database took the template's mode";

        display.activate(main);
        display.key("alt+f");
        display.key("x");
        EXPECT_TRUE(bench.waitForExit(30s)) << "File > Exit did not end TagBench";
        EXPECT_TRUE(realinput::userRegistryNumber("Software\\Quen\\TagBench\\Grid Colors", "Background").has_value());
    }
}

}  // namespace
