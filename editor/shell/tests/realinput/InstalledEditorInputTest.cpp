// The suite installed as a Linux program: `cmake --install` into a folder of
// the test's own, the program folder made read-only, the editor started from
// the installed bin/ and its page zoomed from the tool bar. What the editor
// keeps when it ends goes to the user's settings folder; the installed files
// stay byte for byte as installed, and the zoom comes back.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "PavimoSession.h"
#include "ProjectZoom.h"
#include "testsupport/FolderDigest.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"
#include "win32/ini.h"
#include "win32/user_settings.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Reads the whole file unformatted. A file that can't be opened gives an empty string, so the
// failure messages below can call this on a log or settings copy that was never written.
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// DESTDIR goes in front of the /usr prefix, so files land in destdir/usr/... and the real /usr is
// left alone. Both output streams go to the log, whose folder must already exist because the shell
// opens it before cmake runs.
bool install(const fs::path& destdir, const fs::path& log) {
    const std::string command = "DESTDIR='" + destdir.string() + "' '" PAV_CMAKE_COMMAND "' --install '" PAV_BUILD_DIR
                                "' --prefix /usr >'" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code: a shell ended by a signal, or one that
    // could not be started, counts as a failed install too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Taking away clears the write bit of owner, group and others; giving back sets only the owner's.
// A file of mode 0664 becomes 0444 and then 0644, so modes are not restored exactly.
void setWritable(const fs::path& folder, bool writable) {
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const auto how = writable ? fs::perm_options::add : fs::perm_options::remove;
    std::error_code ignored;
    fs::permissions(folder, writable ? fs::perms::owner_write : write, how, ignored);
    // Symbolic links are passed over because fs::permissions follows them and would change the
    // target, which may lie outside the folder.
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored))
        if (!entry.is_symlink()) fs::permissions(entry.path(), writable ? fs::perms::owner_write : write, how, ignored);
}

// The installed program folder read-only for the test's time, as a system
// installation leaves it (root writes there all the same: the bytes are compared).
struct ReadOnlyFolder {
    explicit ReadOnlyFolder(fs::path folder) : path(std::move(folder)) { setWritable(path, false); }
    // Gives the owner write permission back on every way out of the test, a failed ASSERT
    // included. The object is declared after the temporary root, so this runs before the root is
    // destroyed.
    ~ReadOnlyFolder() { setWritable(path, true); }
    fs::path path;
};

TEST(InstalledEditor, KeepsItsSettingsInTheUsersFolderAndLeavesTheInstalledFilesAsTheyAre) {
    testsupport::TempFolder root;
    const fs::path destdir = root.path() / "root";
    ASSERT_TRUE(install(destdir, root.path() / "install.log")) << bytesOf(root.path() / "install.log");
    const fs::path folder = destdir / "usr/lib/pavimo";
    const fs::path program = destdir / "usr/bin/Pavimo";
    ASSERT_TRUE(fs::is_symlink(program));
    const ReadOnlyFolder readOnly(folder);
    const auto installed = testsupport::folderDigests(folder);
    // Makes sure the digests really cover the settings file and a panel file; two empty results
    // would compare equal and prove nothing.
    ASSERT_TRUE(installed.count("Pavimo32.ini") && installed.count("Panels/userset.dat"));

    const fs::path projects = root.path() / "projects";
    fs::create_directories(projects);
    QRect opened, zoomed, reopened;
    {
        realinput::Display display;
        realinput::Program pavimo = display.start(program.string());
        const realinput::Window project = pavimoinput::newProject(display, projects);
        ASSERT_NE(project, 0u) << "the new project did not open";
        opened = pavimoinput::shownPage(pavimoinput::settledShot(display, project, "opened"));
        ASSERT_FALSE(opened.isEmpty()) << "no page on the screen";
        pavimoinput::clickOnScreen(display, project, pavimoinput::kZoomOutX, pavimoinput::kZoomOutY);
        display.sync();
        const auto zoomedShot = pavimoinput::settledShot(display, project, "zoomed");
        zoomed = pavimoinput::shownPage(zoomedShot);
        // Fatal, since with an unchanged page the size comparison after the second start could not
        // tell a kept zoom from the default one.
        ASSERT_LT(zoomed.width(), opened.width()) << "Zoom Out left the page as it was: " << zoomedShot;
        EXPECT_TRUE(pavimoinput::saveByKey(display, project));
        display.key("alt+F4");
        // The settings are looked at only once the process has ended, as they are kept at its end.
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
        EXPECT_EQ(pavimo.exitCode(), 0);
    }
    EXPECT_EQ(testsupport::folderDigests(folder), installed) << "an installed file was written";
    const fs::path copy = fs::path(win32::userSettingsFolder()) / "Pavimo32.ini";
    const std::string shipped = (folder / "Pavimo32.ini").string();
    // The default 0 stands for a missing file or key. That is why the kept zoom is checked against
    // 0 first: a missing copy would otherwise pass as different from the shipped value.
    const UINT shippedZoom = GetPrivateProfileInt("Pavimo", "ZoomSize", 0, shipped.c_str());
    const UINT keptZoom = GetPrivateProfileInt("Pavimo", "ZoomSize", 0, copy.c_str());
    EXPECT_NE(keptZoom, 0u) << "the user copy holds no zoom: " << bytesOf(copy);
    EXPECT_NE(keptZoom, shippedZoom);
    {
        realinput::Display display;
        realinput::Program pavimo = display.start(program.string(), {(projects / "Demo.ppr").string()});
        const realinput::Window project = display.waitForWindow("^Pavimo - Demo", 60s);
        ASSERT_NE(project, 0u) << "the saved project did not open";
        const auto reopenedShot = pavimoinput::settledShot(display, project, "reopened");
        reopened = pavimoinput::shownPage(reopenedShot);
        // Only the size is compared, so the page may lie elsewhere in the window.
        EXPECT_EQ(reopened.size(), zoomed.size()) << reopenedShot;
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
    }
    // Compared again because the second run also opens a project and closes, and could write then.
    EXPECT_EQ(testsupport::folderDigests(folder), installed) << "an installed file was written";
}

}  // namespace
