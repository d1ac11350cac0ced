// A write of a user's file cut short by a full disk: the file that was there
// stays byte for byte, the folder holds what it held before (no temporary
// left), the writer says it failed, and the next write once there is room
// makes the whole file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "testsupport/FileSizeLimit.h"

namespace testsupport {

// Writes the file at the path; round 1 makes other bytes than round 0. True
// when the writer says the file was written.
using FileWriter = std::function<bool(const std::string& path, int round)>;

inline std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Everything under the folder, as paths relative to it, sorted.
inline std::vector<std::string> namesUnder(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

// The file must lie in a folder of its own; every write must make more than
// `room` bytes so the limit cuts it.
inline void expectACutWriteKeepsTheFile(const std::filesystem::path& file, const FileWriter& write,
                                        std::size_t room = 1024) {
    const std::filesystem::path folder = file.parent_path();
    ASSERT_TRUE(write(file.string(), 0));
    const std::string before = contentsOf(file);
    const std::vector<std::string> names = namesUnder(folder);
    ASSERT_GT(before.size(), room);
    bool written = true;
    {
        FileSizeLimit full(room);
        ASSERT_TRUE(full.active());
        written = write(file.string(), 1);
    }
    EXPECT_FALSE(written) << "the cut write was reported as done";
    EXPECT_EQ(contentsOf(file), before) << "the file that was there was changed";
    EXPECT_EQ(namesUnder(folder), names) << "a temporary file was left";
    EXPECT_TRUE(write(file.string(), 1));
    EXPECT_NE(contentsOf(file), before);
    EXPECT_GT(contentsOf(file).size(), room);
}

}  // namespace testsupport
