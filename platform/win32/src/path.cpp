#include "win32/path.h"
#include "win32/user_settings.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace win32 {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool hasDrivePrefix(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

bool isUncOrDevice(std::string_view path)
{
    return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> splitComponents(std::string_view path)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (isSeparator(c)) {
            if (!current.empty())
                parts.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        parts.push_back(std::move(current));
    return parts;
}

// The entry of `folder` whose name equals `name` ignoring case; "" when there is none.
std::string findEntryIgnoringCase(const std::string& folder, const std::string& name)
{
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), &::closedir);
    if (!dir)
        return {};
    std::string found;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (equalsIgnoringCase(entry->d_name, name)) {
            found = entry->d_name;
            break;
        }
    }
    return found;
}

} // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string toNativeSeparators(std::string_view windowsPath)
{
    std::string_view rest = windowsPath;
    std::string out;
    if (hasDrivePrefix(rest)) {
        rest.remove_prefix(2);
        out = "/";
    }
    for (char c : rest)
        out += c == '\\' ? '/' : c;
    // "C:" + "/x" would give "//x".
    if (out.size() >= 2 && out[0] == '/' && out[1] == '/' && hasDrivePrefix(windowsPath))
        out.erase(0, 1);
    return out;
}

std::string resolvePath(std::string_view windowsPath)
{
    std::string native = toNativeSeparators(windowsPath);
    if (native.empty() || isUncOrDevice(windowsPath))
        return native;
    if (exists(native))
        return native;

    const bool absolute = native[0] == '/';
    const bool trailingSlash = native.size() > 1 && native.back() == '/';
    std::string resolved = absolute ? "/" : "";
    bool matching = true;
    for (const std::string& part : splitComponents(native)) {
        std::string next = part;
        if (matching && part != "." && part != "..") {
            const std::string folder = resolved.empty() ? "." : resolved;
            if (!exists(resolved + part)) {
                const std::string entry = findEntryIgnoringCase(folder, part);
                if (entry.empty())
                    matching = false;
                else
                    next = entry;
            }
        }
        resolved += next;
        resolved += '/';
    }
    if (!resolved.empty() && resolved != "/" && !trailingSlash)
        resolved.pop_back();
    return resolved;
}

bool isFolder(std::string_view windowsPath)
{
    if (windowsPath.empty())
        return false;
    struct stat info {};
    return ::stat(resolvePath(windowsPath).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string programFolder()
{
    std::string buffer(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size())
        return ".";
    buffer.resize(static_cast<std::size_t>(length));
    const std::string folder = folderOf(buffer);
    return folder.empty() ? "/" : folder;
}

namespace {

std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->pw_dir;
    return ".";
}

} // namespace

std::string userSettingsFolder()
{
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/pavimo";
    return homeFolder() + "/.config/pavimo";
}

std::string userCopyOf(const std::string& shippedPath)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path file = fs::absolute(shippedPath, error).lexically_normal();
    const fs::path relative = file.lexically_relative(fs::path(programFolder()).lexically_normal());
    if (error || relative.empty() || *relative.begin() == ".." || relative == ".")
        return {};
    return (fs::path(userSettingsFolder()) / relative).string();
}

std::string joinPath(std::string_view folder, std::string_view name)
{
    if (folder.empty() || (!name.empty() && (isSeparator(name[0]) || hasDrivePrefix(name))))
        return std::string(name);
    std::string out(folder);
    if (!isSeparator(out.back()))
        out += '/';
    std::size_t skip = 0;
    while (skip < name.size() && isSeparator(name[skip]))
        ++skip;
    out.append(name.substr(skip));
    return out;
}

std::string folderOf(std::string_view path)
{
    const std::size_t cut = path.find_last_of("\\/");
    if (cut == std::string_view::npos)
        return hasDrivePrefix(path) ? std::string(path.substr(0, 2)) : std::string();
    if (cut == 0)
        return std::string(path.substr(0, 1));
    return std::string(path.substr(0, cut));
}

std::string fileNameOf(std::string_view path)
{
    const std::size_t cut = path.find_last_of("\\/");
    if (cut != std::string_view::npos)
        return std::string(path.substr(cut + 1));
    if (hasDrivePrefix(path))
        return std::string(path.substr(2));
    return std::string(path);
}

std::string extensionOf(std::string_view path)
{
    const std::string name = fileNameOf(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return {};
    return name.substr(dot);
}

bool isBareFileName(std::string_view path)
{
    return path.find_first_of("\\/") == std::string_view::npos && !hasDrivePrefix(path);
}

} // namespace win32
