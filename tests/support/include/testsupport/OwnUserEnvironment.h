// The user's side of the machine made the process's own, before anything
// reads it: a home and XDG folders that start empty, one locale and one time
// zone, a private registry, window folder, local-server folder and Windows
// folder, so that neither a test or benchmark nor the programs it starts read
// what a user or a desktop left behind (fonts in ~/.fonts, Qt's settings, a
// decimal comma, summer time, the real user's registry).
#pragma once

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace testsupport {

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
