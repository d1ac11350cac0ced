// The user's side of the machine made the process's own, before anything
// reads it: a home and XDG folders that start empty, one locale and one time
// zone, a private registry, window folder, local-server folder and Windows
// folder, the tests' own fonts, no print server but the tests' own and none
// of the desktop's Qt settings, so that neither a test or benchmark nor the
// programs it starts read what a user or a desktop left behind (fonts in
// ~/.fonts or the machine's fontconfig files, Qt's settings, a scale factor,
// a style, a decimal comma, summer time, the machine's printers, the real
// user's registry).
#pragma once

#include <cstdlib>
#include <ctime>
#include <filesystem>

#ifndef PAV_TEST_FONTS_CONF
#error "PAV_TEST_FONTS_CONF names the tests' font configuration (pav_test_support)"
#endif

namespace testsupport {

// What a desktop sets for Qt programs that would change how a test's windows
// are laid out, drawn or fed with keys: scaling and font resolution, the
// platform theme and style, input methods, other plug-in folders.
inline constexpr const char* kDesktopQtVariables[] = {
    "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING",
    "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI", "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME",
    "QT_STYLE_OVERRIDE", "QT_IM_MODULE", "QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "QT_QPA_FONTDIR",
    "QT_QPA_GENERIC_PLUGINS", "QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_XCB_GL_INTEGRATION",
};

// The print server a test sees while it starts none of its own: a socket
// that nothing listens on, so that no test and no program it starts finds the
// machine's printers, its default printer or its paper.
inline std::filesystem::path noPrintServer(const std::filesystem::path& root) { return root / "no-print-server.sock"; }

inline void UseOwnUserEnvironment(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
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
    for (const char* name : kDesktopQtVariables) unsetenv(name);
    // Only the faces scripts/install-deps installs; FONTCONFIG_PATH would
    // otherwise let the machine's configuration folders in again.
    setenv("FONTCONFIG_FILE", PAV_TEST_FONTS_CONF, 1);
    unsetenv("FONTCONFIG_PATH");
    unsetenv("FONTCONFIG_SYSROOT");
    setenv("CUPS_SERVER", noPrintServer(root).c_str(), 1);
    unsetenv("PRINTER");
    unsetenv("LPDEST");

    fs::create_directories(root / "registry-user");
    fs::create_directories(root / "registry-machine");
    setenv("PAVIMO_REGISTRY_USER", (root / "registry-user").c_str(), 1);
    setenv("PAVIMO_REGISTRY_MACHINE", (root / "registry-machine").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Windows are found across processes only among this process and the programs it starts.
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
}

}  // namespace testsupport
