/*
 * Gives tests a folder of their own under the system's temporary directory, made on construction
 * and deleted with its contents on destruction.
 */
#include "testsupport/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

namespace fs = std::filesystem;

static fs::path makeUniqueFolder(const char* prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp replaces the six X's in the string's own buffer, so pattern then holds the real
    // folder name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

TempFolder::TempFolder() : path_(makeUniqueFolder("pavtest-")) {}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

fs::path TempFolder::write(const std::string& name, const std::string& bytes) const {
    fs::path p = path_ / name;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

const fs::path& processTempRoot() {
    static TempFolder root;
    return root.path();
}

}  // namespace testsupport
