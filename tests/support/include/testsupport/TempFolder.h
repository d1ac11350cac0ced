// A folder under the system's temporary folder that is removed with its
// contents when the object goes.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes bytes to a file below the folder and returns its full path.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

// The folder that this test process uses for its private registry stores;
// every test program points the registry here before any test runs.
const std::filesystem::path& processTempRoot();

}  // namespace testsupport
