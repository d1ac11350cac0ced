// The temporary and current folders, temporary file names and full path names.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "file_support.h"
#include "win32/file.h"
#include "win32/path.h"
#include "win32/user_settings.h"

namespace win32 {

namespace {

std::string currentFolder()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string() : folder.string();
}

std::string temporaryFolder()
{
    const char* configured = std::getenv("TMPDIR");
    // An unset or empty TMPDIR gives /tmp, so the string is never empty and back() below is valid.
    std::string folder = configured && *configured ? configured : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

// The Windows folder is a setting of this platform: the suite's programs
// read only the fonts from it, so it lives with the user's own data.
std::string windowsFolder()
{
    if (const char* chosen = std::getenv("PAVIMO_WINDIR"); chosen && *chosen) {
        std::string folder = chosen;
        // Stops at one character so that "/" stays the root instead of becoming empty.
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder;
    }
    return joinPath(userDataFolder(), "windows");
}

// Joins at most three characters of the prefix with the low 16 bits in hex: "report" with 0x1A2B
// gives "rep1A2B.tmp". The longest tail, "FFFF.tmp", takes 9 bytes with its NUL.
std::string temporaryName(const std::string& folder, std::string_view prefix, UINT number)
{
    char tail[16];
    std::snprintf(tail, sizeof tail, "%X.tmp", number & 0xFFFFu);
    return joinPath(folder, std::string(prefix.substr(0, 3)) + tail);
}

// Creates a new file with a free number; returns the number, 0 when none could be made.
UINT createUniqueTemporary(const std::string& folder, std::string_view prefix, std::string& name)
{
    std::random_device seed;
    const UINT start = seed() & 0xFFFFu;
    for (UINT step = 0; step < 0x10000u; ++step) {
        // Zero means failure to the caller, so 1 takes its place. A start of 0xFFFF goes on with 1
        // and then 1 again; the repeat does no harm.
        const UINT number = ((start + step) & 0xFFFFu) == 0 ? 1 : (start + step) & 0xFFFFu;
        name = temporaryName(folder, prefix, number);
        // O_EXCL makes the check for a free name and the creation one step, so two programs cannot
        // both get the same file.
        const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return number;
        }
        // Only a taken name is worth another number; an error such as a folder without write
        // permission would come back for each one.
        if (errno != EEXIST) {
            detail::failFromErrno();
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

} // namespace

} // namespace win32

extern "C" {

DWORD GetTempPath(DWORD bufferLength, LPSTR buffer)
{
    // copyPathOut returns the length without the NUL when the text fits, else the size needed with
    // it: "/tmp/" gives 5 for a buffer of 6 bytes, but 6 for a smaller or null one.
    return win32::detail::copyPathOut(win32::temporaryFolder(), buffer, bufferLength);
}

UINT GetTempFileName(LPCSTR pathName, LPCSTR prefix, UINT unique, LPSTR tempFileName)
{
    if (!pathName || !tempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string folder = win32::resolvePath(pathName);
    struct stat st {};
    if (!win32::detail::statOf(folder, st) || !S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return 0;
    }
    const std::string_view prefixText = prefix ? prefix : "";
    std::string name = win32::temporaryName(folder, prefixText, unique);
    if (name.size() >= MAX_PATH) {
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return 0;
    }
    // A given number only builds the name: no file is created and an existing one is not noticed.
    // Zero in the low 16 bits asks for a new file, so 0x10000 does too.
    UINT number = unique & 0xFFFFu;
    if (number == 0)
        number = win32::createUniqueTemporary(folder, prefixText, name);
    if (number == 0)
        return 0;
    std::memcpy(tempFileName, name.c_str(), name.size() + 1);
    return number;
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size)
{
    const std::string folder = win32::windowsFolder();
    if (folder.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    return win32::detail::copyPathOut(folder, buffer, size);
}

DWORD GetCurrentDirectory(DWORD bufferLength, LPSTR buffer)
{
    const std::string folder = win32::currentFolder();
    if (folder.empty()) {
        win32::detail::failFromErrno();
        return 0;
    }
    return win32::detail::copyPathOut(folder, buffer, bufferLength);
}

BOOL SetCurrentDirectory(LPCSTR pathName)
{
    if (!pathName || !*pathName)
        return win32::detail::fail(ERROR_INVALID_PARAMETER);
    const std::string folder = win32::resolvePath(pathName);
    if (::chdir(folder.c_str()) == 0)
        return TRUE;
    // A missing folder is told apart by whether its parent exists. ENOTDIR gets its own code here
    // because windowsErrorOf would turn it into "path not found".
    if (errno == ENOENT)
        return win32::detail::fail(win32::detail::missingEntryError(folder));
    return win32::detail::fail(errno == ENOTDIR ? ERROR_DIRECTORY : win32::detail::windowsErrorOf(errno));
}

DWORD GetFullPathName(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart)
{
    if (filePart)
        *filePart = nullptr;
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    std::filesystem::path path(win32::toNativeSeparators(fileName));
    if (path.is_relative())
        path = std::filesystem::path(win32::currentFolder()) / path;
    // Normalised as text only: the file need not exist and links are not followed, so
    // "/a/b/../c.txt" becomes "/a/c.txt".
    const std::string full = path.lexically_normal().string();
    const DWORD result = win32::detail::copyPathOut(full, buffer, bufferLength);
    // Only a finished copy returns exactly the length; a buffer that is too small gives one more,
    // and `filePart` stays null. For "/tmp/a.txt" the last slash is at 4, so it points to buffer +
    // 5. A path ending in a slash has no file part.
    if (result == full.size() && filePart) {
        const std::size_t slash = full.rfind('/');
        if (slash != std::string::npos && slash + 1 < full.size())
            *filePart = buffer + slash + 1;
    }
    return result;
}

} // extern "C"
