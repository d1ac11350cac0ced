#include "testsupport/ProgramFolderFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "win32/path.h"
#include "win32/user_settings.h"

namespace testsupport {

ProgramFolderFile::ProgramFolderFile(const std::string& name, AsItIs) : path_(win32::programFolder() + "/" + name) {
    std::ifstream in(path_, std::ios::binary);
    if (in) shipped_ = std::string(std::istreambuf_iterator<char>(in), {});
}

ProgramFolderFile::ProgramFolderFile(const std::string& name) : ProgramFolderFile(name, AsItIs{}) {
    std::remove(path_.c_str());
    std::remove(userCopy().c_str());
}

ProgramFolderFile::ProgramFolderFile(const std::string& name, const std::string& text) : ProgramFolderFile(name) {
    write(text);
}

ProgramFolderFile::~ProgramFolderFile() {
    if (shipped_) {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << *shipped_;
    } else {
        std::remove(path_.c_str());
    }
}

std::string ProgramFolderFile::userCopy() const { return win32::userCopyOf(path_); }

void ProgramFolderFile::write(const std::string& text) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace testsupport
