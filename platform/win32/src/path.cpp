/*
 * Turns Windows-style path names into names that the Linux file system can open, and works out the
 * program's and the user's folders. resolvePath tries the name as written first and then matches
 * it component by component without regard to case, using cached folder listings shared by all
 * threads. The splitting and joining helpers work on text alone and accept both separators. The
 * user-copy functions map a path inside the program folder to the same relative path under a user
 * folder, so that reading prefers the user's copy and writing goes to it.
 */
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

#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace win32 {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool hasDrivePrefix(std::string_view path)
{
    // The cast matters: isalpha is undefined for a negative char, which bytes above 127 can be.
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

bool isUncOrDevice(std::string_view path)
{
    return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
}

bool exists(const std::string& path)
{
    // lstat does not follow a final symbolic link, so a link whose target is gone still counts as
    // existing.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Runs of separators and those at either end add no empty parts: "/a//b/" gives "a" and "b". The
// caller has to remember whether the path was absolute.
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

// A folder's names as one listing saw them. Programs look their files up by
// Windows names over and over (models, settings, fonts in the program
// folder), and each miss of the exact name would read the whole folder.
// The listing holds while the folder's change time stays the one it had;
// a listing taken within a moment of the folder's last change is not kept,
// as a change in the same clock tick would leave that time as it was.
class FolderListings {
public:
    // The entry of `folder` whose name equals `name` ignoring case; nullopt
    // when the folder cannot be read.
    std::optional<std::string> find(const std::string& folder, const std::string& name)
    {
        // Taken before the folder is read. A change during the reading then leaves the listing
        // with the older time, and the next lookup reads the folder again.
        struct stat before {};
        if (::stat(folder.c_str(), &before) != 0)
            return std::nullopt;
        // Held to the end, since kept points into kept_ and another thread's keep could move or
        // erase that listing.
        std::lock_guard lock(mutex_);
        Listing* kept = keptListing(folder, before);
        if (!kept) {
            auto listing = read(folder, before);
            if (!listing)
                return std::nullopt;
            if (!settled(before))
                return listing->find(name);
            kept = &keep(folder, std::move(*listing));
        }
        // A readable folder without such a name gives an empty string, not nullopt.
        return kept->find(name);
    }

private:
    static constexpr std::size_t kFolders = 8;
    // In nanoseconds, so 50 milliseconds.
    static constexpr long long kSettleNs = 50'000'000;

    struct Listing {
        struct timespec changed {};
        ino_t inode = 0;
        std::unordered_map<std::string, std::string> byLowerName; // the first entry of each

        std::string find(const std::string& name) const
        {
            const auto found = byLowerName.find(lower(name));
            return found == byLowerName.end() ? std::string() : found->second;
        }
    };

    static std::string lower(std::string_view name)
    {
        std::string out(name);
        for (char& c : out)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    }

    static bool sameTime(const struct timespec& a, const struct timespec& b)
    {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    }

    // True when the folder's last change lies well before now.
    static bool settled(const struct stat& info)
    {
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        // The nanosecond difference may be negative and is made good by the seconds: from 10.98 s
        // to 11.01 s it is 1,000,000,000 - 970,000,000 = 30,000,000 ns, not yet settled. A change
        // time in the future gives a negative age, which also counts as unsettled.
        const long long age = (static_cast<long long>(now.tv_sec) - info.st_mtim.tv_sec) * 1'000'000'000LL +
                              (now.tv_nsec - info.st_mtim.tv_nsec);
        return age > kSettleNs;
    }

    static std::optional<Listing> read(const std::string& folder, const struct stat& info)
    {
        std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
        if (!dir)
            return std::nullopt;
        Listing listing;
        listing.changed = info.st_mtim;
        listing.inode = info.st_ino;
        // emplace does not overwrite, so of "A.txt" and "a.txt" the one that readdir returns first
        // is found.
        while (const dirent* entry = ::readdir(dir.get()))
            listing.byLowerName.emplace(lower(entry->d_name), entry->d_name);
        return listing;
    }

    // Null means either no listing or an outdated one; in both cases find reads the folder anew.
    // The inode is compared as well, to notice another folder put in place under the same name.
    Listing* keptListing(const std::string& folder, const struct stat& info)
    {
        for (auto& [name, listing] : kept_)
            if (name == folder)
                return sameTime(listing.changed, info.st_mtim) && listing.inode == info.st_ino ? &listing : nullptr;
        return nullptr;
    }

    Listing& keep(const std::string& folder, Listing listing)
    {
        // The outdated listing of the same folder goes first, so a folder is never held twice and
        // does not push out another one needlessly.
        std::erase_if(kept_, [&](const auto& entry) { return entry.first == folder; });
        // The front is the listing stored longest ago, however recently it was used.
        if (kept_.size() == kFolders)
            kept_.erase(kept_.begin());
        kept_.emplace_back(folder, std::move(listing));
        return kept_.back().second;
    }

    std::mutex mutex_;
    std::vector<std::pair<std::string, Listing>> kept_;
};

// The entry of `folder` whose name equals `name` ignoring case; "" when there is none.
std::string findEntryIgnoringCase(const std::string& folder, const std::string& name)
{
    static auto* listings = new FolderListings; // asked while the process exits
    return listings->find(folder.empty() ? "." : folder, name).value_or(std::string());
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

// The drive is dropped and its path starts at the root: both "C:\data" and "C:data" become
// "/data". A leading double separator without a drive stays double.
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

// Gives back a path even when nothing is there, so it also serves for files about to be created.
// Names starting with two separators are converted but not matched.
std::string resolvePath(std::string_view windowsPath)
{
    std::string native = toNativeSeparators(windowsPath);
    if (native.empty() || isUncOrDevice(windowsPath))
        return native;
    // An exact match wins over entries that differ only in case, and spares the folder listing.
    if (exists(native))
        return native;

    const bool absolute = native[0] == '/';
    const bool trailingSlash = native.size() > 1 && native.back() == '/';
    std::string resolved = absolute ? "/" : "";
    // Turns false at the first part that is not found, and the remaining parts are then added as
    // given. With a folder "data" on disk but no "New" in it, "Data\New\a.txt" becomes
    // "data/New/a.txt".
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
    // The loop ends each part with a slash; the last one is taken off unless the input had one.
    if (!resolved.empty() && resolved != "/" && !trailingSlash)
        resolved.pop_back();
    return resolved;
}

bool isFolder(std::string_view windowsPath)
{
    if (windowsPath.empty())
        return false;
    struct stat info {};
    // stat follows links, so a link to a folder counts as a folder.
    return ::stat(resolvePath(windowsPath).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string programFolder()
{
    std::string buffer(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink cuts a long target off without an error, so a completely filled buffer is treated
    // as a failure too. The current folder is the fallback.
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size())
        return ".";
    buffer.resize(static_cast<std::size_t>(length));
    const std::string folder = folderOf(buffer);
    return folder.empty() ? "/" : folder;
}

namespace {

std::string homeFolder()
{
    // An empty HOME counts as unset; the user database is asked next, and "." is the last resort.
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

std::string userDataFolder()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::string(data) + "/pavimo";
    return homeFolder() + "/.local/share/pavimo";
}

std::string userFontsFolder()
{
    return joinPath(userDataFolder(), "fonts");
}

namespace {

// The same relative name under the user's folder for a path of the program
// folder; "" for a path elsewhere (or the program folder itself).
std::string underUserFolder(const std::string& shippedPath, const std::string& userFolder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // A relative path is taken from the current folder, and the normal form removes "." and ".."
    // so that the comparison below goes by real parts.
    const fs::path file = fs::absolute(shippedPath, error).lexically_normal();
    const fs::path relative = file.lexically_relative(fs::path(programFolder()).lexically_normal());
    // With the program in /opt/app, "/opt/app/data/x.ini" gives "data/x.ini", while "/etc/x" gives
    // "../../etc/x" and is turned away.
    if (error || relative.empty() || *relative.begin() == ".." || relative == ".")
        return {};
    return (fs::path(userFolder) / relative).string();
}

} // namespace

std::string userCopyOf(const std::string& shippedPath)
{
    return underUserFolder(shippedPath, userSettingsFolder());
}

std::string userDataCopyOf(const std::string& shippedPath)
{
    // A folder is often named with its separator at the end, in either form.
    std::string path = toNativeSeparators(shippedPath);
    // Stops at one character so that the root stays "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return underUserFolder(path, userDataFolder());
}

// The shipped file is used until a copy exists in the user's settings folder.
std::string userFileToRead(const std::string& shippedPath)
{
    const std::string copy = userCopyOf(shippedPath);
    std::error_code ignored;
    return !copy.empty() && std::filesystem::exists(copy, ignored) ? copy : shippedPath;
}

std::string userFileToWrite(const std::string& shippedPath)
{
    const std::string copy = userCopyOf(shippedPath);
    if (copy.empty())
        return shippedPath;
    std::error_code ignored;
    // Makes the folders only, not the file, and copies nothing from the shipped one. An error is
    // dropped and the path is returned all the same.
    std::filesystem::create_directories(std::filesystem::path(copy).parent_path(), ignored);
    return copy;
}

// Gives the part of the path below the folder, "" for the folder itself, and the path unchanged
// when it lies elsewhere. The comparison respects case and looks at text only.
std::string pathInFolder(std::string_view folder, std::string_view path)
{
    std::string base = toNativeSeparators(folder);
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    const std::string native = toNativeSeparators(path);
    if (base.empty() || native.compare(0, base.size(), base) != 0)
        return std::string(path);
    if (native.size() == base.size())
        return {};
    // A common beginning is not enough: "/application/x" begins with "/app", but the next
    // character is "l", so it is outside. The root already ends in its separator and needs no such
    // test.
    if (base != "/" && native[base.size()] != '/')
        return std::string(path);
    std::size_t start = base.size();
    while (start < native.size() && native[start] == '/')
        ++start;
    return native.substr(start);
}

std::string joinPath(std::string_view folder, std::string_view name)
{
    // A name that starts with a separator or a drive stands on its own and replaces the folder:
    // "data" with "/x" gives "/x".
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

// "a/b" gives "a", "/a" gives "/", "C:x" gives "C:", and a bare "x" gives "".
std::string folderOf(std::string_view path)
{
    const std::size_t cut = path.find_last_of("\\/");
    if (cut == std::string_view::npos)
        return hasDrivePrefix(path) ? std::string(path.substr(0, 2)) : std::string();
    if (cut == 0)
        return std::string(path.substr(0, 1));
    return std::string(path.substr(0, cut));
}

// A path that ends in a separator has an empty file name.
std::string fileNameOf(std::string_view path)
{
    const std::size_t cut = path.find_last_of("\\/");
    if (cut != std::string_view::npos)
        return std::string(path.substr(cut + 1));
    if (hasDrivePrefix(path))
        return std::string(path.substr(2));
    return std::string(path);
}

// The dot is part of the result: "a.tar.gz" gives ".gz" and "name." gives ".". A leading dot
// starts no extension, so ".profile" gives "".
std::string extensionOf(std::string_view path)
{
    const std::string name = fileNameOf(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return {};
    return name.substr(dot);
}

// "C:x.dll" is not bare, although it holds no separator, because it names a drive.
bool isBareFileName(std::string_view path)
{
    return path.find_first_of("\\/") == std::string_view::npos && !hasDrivePrefix(path);
}

} // namespace win32
