// Every file below a folder with a digest of its bytes, to tell whether a
// program wrote into an installed folder. Files are read in large blocks:
// an installed folder holds the whole suite (gigabytes with the sanitizers),
// which a read character by character takes minutes over.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

namespace testsupport {

std::size_t fileDigest(const std::filesystem::path& path);
std::map<std::string, std::size_t> folderDigests(const std::filesystem::path& folder);

}  // namespace testsupport
