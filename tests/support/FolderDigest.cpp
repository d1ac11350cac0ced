/*
 * Maps each regular file below a folder, by its relative path, to a digest of its content, so that
 * two states can be compared within one run.
 */
#include "testsupport/FolderDigest.h"

#include <fstream>
#include <string_view>

namespace testsupport {

std::size_t fileDigest(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string block(std::size_t{1} << 20, '\0');
    std::size_t digest = 0;
    // A last block that is only partly filled makes read fail, but gcount still gives its length,
    // so those bytes are counted too.
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        const std::size_t part = std::hash<std::string_view>{}(std::string_view(block.data(), in.gcount()));
        digest = digest * 1000003u ^ part;
    }
    return digest;
}

std::map<std::string, std::size_t> folderDigests(const std::filesystem::path& folder) {
    std::map<std::string, std::size_t> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] = fileDigest(entry.path());
    return files;
}

}  // namespace testsupport
