// File searches: FindFirstFile / FindNextFile / FindClose over a folder listing.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

#include "file_support.h"
#include "win32/file.h"
#include "win32/path.h"

namespace win32 {

namespace {

// The matches are taken when the search starts, sorted by name ignoring case, so a search
// lists a folder in the same order every time (as NTFS does).
class FindSearch final : public HandleObject {
public:
    // Takes over the finished list, so the search keeps no folder open and later changes on disk
    // do not alter its results.
    explicit FindSearch(std::vector<WIN32_FIND_DATA> entries) : entries_(std::move(entries)) {}

    bool isFindSearch() const override { return true; }

    bool next(WIN32_FIND_DATA& data)
    {
        // At the end `data` is left as it was and the position stays put, so further calls keep
        // returning false.
        if (position_ >= entries_.size())
            return false;
        data = entries_[position_++];
        return true;
    }

private:
    std::vector<WIN32_FIND_DATA> entries_;
    std::size_t position_ = 0;
};

// std::tolower is only defined for unsigned char values and EOF, so a byte above 0x7F must not
// reach it as a negative char.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool lessIgnoringCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lower(x) < lower(y); });
}

// Works without recursion: on a mismatch it goes back to the latest '*' and lets that take one
// more character. For "*ab" on "aab" the star first takes nothing, 'a' matches and 'b' fails
// against the second 'a'; the retry starts at n = 1 and matches to the end. Only the latest star
// is kept for retries.
bool globMatches(std::string_view pattern, std::string_view name)
{
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starAt = std::string_view::npos;
    std::size_t resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // The name is used up, so the rest of the pattern may only be stars, which can stand for
    // nothing.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool entryFor(const std::string& folder, const std::string& name, WIN32_FIND_DATA& data)
{
    // The name needs room for its NUL; a longer one is left out of the listing, since a cut name
    // would not lead back to the file.
    if (name.size() >= sizeof(data.cFileName))
        return false;
    struct stat st {};
    const std::string path = joinPath(folder, name);
    // stat follows links; a link whose target is missing still gets an entry, with the link's own
    // data from lstat. Both calls fail when the entry went away after it was listed.
    if (::stat(path.c_str(), &st) != 0 && ::lstat(path.c_str(), &st) != 0)
        return false;
    std::memset(&data, 0, sizeof(data));
    data.dwFileAttributes = detail::attributesOf(st);
    data.ftCreationTime = detail::fileTimeOf(st.st_ctim);
    data.ftLastAccessTime = detail::fileTimeOf(st.st_atim);
    data.ftLastWriteTime = detail::fileTimeOf(st.st_mtim);
    // Windows wants the size in two halves: 5 GiB (5368709120) gives high 1 and low 1073741824.
    // Folders report 0.
    const auto size = S_ISDIR(st.st_mode) ? 0u : static_cast<std::uint64_t>(st.st_size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size);
    std::memcpy(data.cFileName, name.c_str(), name.size() + 1);
    return true;
}

// The names of `folder` that match, sorted; false when the folder cannot be listed.
bool matchingNames(const std::string& folder, std::string_view pattern, std::vector<std::string>& names)
{
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir)
        return false;
    while (const dirent* entry = ::readdir(dir.get())) {
        // The "." and ".." entries from readdir go through the same match, so "*" returns them
        // too.
        if (matchesWildcard(pattern, entry->d_name))
            names.emplace_back(entry->d_name);
    }
    std::sort(names.begin(), names.end(), lessIgnoringCase);
    return true;
}

} // namespace

bool matchesWildcard(std::string_view pattern, std::string_view name)
{
    if (pattern == "*.*" || pattern == "*")
        return true;
    if (globMatches(pattern, name))
        return true;
    // A name without a dot matches as if it ended in one, so "*.*" and "*a*.*" take
    // "delta" and "*." asks for names without an extension.
    return name.find('.') == std::string_view::npos && globMatches(pattern, std::string(name) + ".");
}

} // namespace win32

extern "C" {

HANDLE FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA findData)
{
    if (!pattern || !findData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string namePattern = win32::fileNameOf(pattern);
    std::string folder = win32::folderOf(pattern);
    folder = folder.empty() ? std::string(".") : win32::resolvePath(folder + "/");
    std::vector<std::string> names;
    if (!win32::matchingNames(folder, namePattern, names)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::vector<WIN32_FIND_DATA> entries;
    for (const std::string& name : names) {
        WIN32_FIND_DATA data;
        if (win32::entryFor(folder, name, data))
            entries.push_back(data);
    }
    auto search = std::make_shared<win32::FindSearch>(std::move(entries));
    // The first match goes out here, so the first FindNextFile gives the second one. The handle is
    // registered only after this, so a failed search leaves nothing to close.
    if (namePattern.empty() || !search->next(*findData)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(ERROR_SUCCESS);
    return win32::registerHandle(std::move(search));
}

BOOL FindNextFile(HANDLE search, LPWIN32_FIND_DATA findData)
{
    const auto object = win32::findHandleOf<win32::FindSearch>(search);
    if (!object)
        return FALSE;
    if (!findData)
        return win32::detail::fail(ERROR_INVALID_PARAMETER);
    return object->next(*findData) ? TRUE : win32::detail::fail(ERROR_NO_MORE_FILES);
}

BOOL FindClose(HANDLE search)
{
    // The kind is checked first, so a handle of another kind is not released through this call.
    if (!win32::findHandleOf<win32::FindSearch>(search))
        return FALSE;
    win32::unregisterHandle(search);
    return TRUE;
}

} // extern "C"
