/*
 * Tells the rest of the library which program hosts it, what the time is and where removable
 * drives are mounted. Identity and clock can each be replaced through a setter, and both
 * replacements sit behind one mutex. Without them the identity is worked out afresh on each call
 * from the application object and the executable's path, and the time comes from the system.
 */
#include "senddlg/SendDlgHost.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <unistd.h>
#include <pwd.h>

#include "afxui/CWinApp.h"
#include "afxui/ResourceChain.h"
#include "win32/module.h"

namespace senddlg {

namespace {

std::mutex hostMutex;
// Callers must hold hostMutex while they use the returned reference. The static inside the
// function exists from the first call on, whatever order files are initialised in.
std::optional<HostIdentity>& setIdentity() {
    static std::optional<HostIdentity> identity;
    return identity;
}
std::function<std::time_t()>& setClockFunction() {
    static std::function<std::time_t()> clock;
    return clock;
}

// Drive and directory of the host executable's file name.
std::string hostFolder() {
    HINSTANCE host = AfxGetInstanceHandle();
    if (host == nullptr) return {};
    char name[1024] = {};
    if (GetModuleFileName(host, name, sizeof name) == 0) return {};
    std::string path = name;
    std::size_t cut = path.find_last_of("/\\");
    // The separator is kept so that a file name can be appended directly: "C:\Panel\host.exe"
    // gives "C:\Panel\".
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string userName() {
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name) return entry->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

void addFoldersUnder(const std::filesystem::path& parent, std::vector<std::string>& roots) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(parent, error))
        if (entry.is_directory(error)) roots.push_back(entry.path().string() + "/");
}

}  // namespace

HostIdentity hostIdentity() {
    {
        std::lock_guard lock(hostMutex);
        if (setIdentity()) return *setIdentity();
    }
    HostIdentity identity;
    if (CWinApp* app = AfxGetApp()) {
        identity.registryKey = app->m_pszRegistryKey ? app->m_pszRegistryKey : "";
        identity.appName = app->m_pszAppName ? app->m_pszAppName : "";
    }
    identity.folder = hostFolder();
    return identity;
}

void setHostIdentity(std::optional<HostIdentity> identity) {
    std::lock_guard lock(hostMutex);
    setIdentity() = std::move(identity);
}

std::time_t now() {
    std::function<std::time_t()> clock;
    {
        std::lock_guard lock(hostMutex);
        // Copied under the lock but called after it is released, so a clock function may itself
        // use setClock or hostIdentity without a deadlock.
        clock = setClockFunction();
    }
    return clock ? clock() : std::time(nullptr);
}

void setClock(std::function<std::time_t()> clock) {
    std::lock_guard lock(hostMutex);
    setClockFunction() = std::move(clock);
}

// When the variable is set, even to nothing, the mount folders are not searched. Empty entries are
// dropped and a final slash is added: "/mnt/a::/mnt/b/" gives "/mnt/a/" and "/mnt/b/".
std::vector<std::string> removableVolumes() {
    std::vector<std::string> roots;
    if (const char* named = std::getenv("PAVIMO_REMOVABLE_VOLUMES")) {
        std::string list = named;
        std::size_t start = 0;
        while (start <= list.size()) {
            std::size_t end = list.find(':', start);
            if (end == std::string::npos) end = list.size();
            std::string root = list.substr(start, end - start);
            if (!root.empty()) roots.push_back(root.back() == '/' ? root : root + "/");
            start = end + 1;
        }
        return roots;
    }
    const std::string user = userName();
    // With an empty name the paths below would be /media and /run/media themselves, and users'
    // folders would be listed as volumes.
    if (user.empty()) return roots;
    addFoldersUnder(std::filesystem::path("/media") / user, roots);
    addFoldersUnder(std::filesystem::path("/run/media") / user, roots);
    return roots;
}

}  // namespace senddlg
