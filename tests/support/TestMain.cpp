// Entry point of every test program. Before any test runs, the registry and
// the user's home are pointed into a private temporary folder, so no test
// reads or writes the real user's settings.
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>

#include "testsupport/TempFolder.h"

// The sanitizers' settings for every test program (read before main runs).
// A program that loads and unloads the whole folder of controller plug-ins
// leaves the thread's table of dynamic thread-local blocks with entries of
// unloaded modules; the leak check that follows __tls_get_addr reads those
// and crashes at exit, so it is not followed (no plug-in keeps
// thread-local data of its own).
extern "C" const char* __asan_default_options() { return "detect_leaks=1:intercept_tls_get_addr=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#include "SanitizerDefaults.inc"

namespace {

namespace fs = std::filesystem;

// The user's side of the machine is the test's own: a home and XDG folders
// that start empty, one locale and one time zone, so that neither the
// tests nor the programs they start read what a user or a desktop left
// behind (fonts in ~/.fonts, Qt's settings, a decimal comma, summer time).
void useOwnUserEnvironment(const fs::path& root) {
    const fs::path home = root / "home";
    for (const char* folder : {".config", ".local/share", ".cache", "runtime"})
        fs::create_directories(home / folder);
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", "/etc/xdg", 1);
    setenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share", 1);
    unsetenv("XDG_CURRENT_DESKTOP");
    unsetenv("XDG_SESSION_TYPE");
    unsetenv("DESKTOP_SESSION");
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("LANGUAGE");
    setenv("TZ", "UTC", 1);
    tzset();
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path& root = testsupport::processTempRoot();
    useOwnUserEnvironment(root);
    fs::create_directories(root / "registry-user");
    fs::create_directories(root / "registry-machine");
    setenv("PAVIMO_REGISTRY_USER", (root / "registry-user").c_str(), 1);
    setenv("PAVIMO_REGISTRY_MACHINE", (root / "registry-machine").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Windows are found across processes only among this test and the programs it starts.
    fs::create_directories(root / "windows");
    fs::permissions(root / "windows", fs::perms::owner_all, fs::perm_options::replace);
    setenv("PAVIMO_WINDOWS_FOLDER", (root / "windows").c_str(), 1);
    // So are the local servers' sockets.
    fs::create_directories(root / "com");
    fs::permissions(root / "com", fs::perms::owner_all, fs::perm_options::replace);
    setenv("PAVIMO_COM_FOLDER", (root / "com").c_str(), 1);
    // The Windows folder (its Fonts folder the tests fill) is private too.
    fs::create_directories(root / "windir" / "Fonts");
    setenv("PAVIMO_WINDIR", (root / "windir").c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
