#include "testsupport/ProgramFolderFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "win32/file.h"
#include "win32/path.h"
#include "win32/user_settings.h"

namespace testsupport {

namespace {

std::optional<std::string> contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

ProgramFolderFile::ProgramFolderFile(const std::string& name, AsItIs)
    : path_(win32::programFolder() + "/" + name), shipped_(contentsOf(path_)) {}

ProgramFolderFile::ProgramFolderFile(const std::string& name) : ProgramFolderFile(name, AsItIs{}) {
    std::remove(path_.c_str());
    std::remove(userCopy().c_str());
}

ProgramFolderFile::ProgramFolderFile(const std::string& name, const std::string& text) : ProgramFolderFile(name) {
    write(text);
}

// Tests that do not hold the file's lock read it meanwhile (every started
// editor reads the main INI file): a file left as it was is not touched, and
// one put back is replaced whole.
ProgramFolderFile::~ProgramFolderFile() {
    if (contentsOf(path_) == shipped_) return;
    if (shipped_) {
        write(*shipped_);
    } else {
        std::remove(path_.c_str());
    }
}

std::string ProgramFolderFile::userCopy() const { return win32::userCopyOf(path_); }

void ProgramFolderFile::write(const std::string& text) const { win32::replaceFileContents(path_, text); }

UserCopy::UserCopy(const std::string& name, const std::string& text)
    : path_(win32::userFileToWrite(win32::programFolder() + "/" + name)) {
    win32::replaceFileContents(path_, text);
}

UserCopy::~UserCopy() { std::remove(path_.c_str()); }

}  // namespace testsupport
