// The boot code files a panel takes, found in the firmware folder by the
// panel's identification, and the image of one file as the panel gets it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The identification's byte 3: 0 marks an older panel.
bool IsOlderPanel(const std::uint8_t* identification);

// "Boot??-??????-??.bin", with the model number in place of the first two
// "?" when byte 3 is 58 or more ("Boot60-??????-??.bin").
std::string BootFilePattern(std::uint8_t modelByte);

// The list entries for the folder (ending in a separator): the matching file
// names of exactly 20 characters, upper-cased, sorted without regard to case.
std::vector<std::string> ListBootFiles(const std::string& folder, std::uint8_t modelByte);

// The bytes the panel gets from the file: for an older panel the file less
// its header of 23 + L1 + L2 bytes (L1 at offset 12, L2 at 22 + L1), for a
// newer one the whole file. Nothing when the file cannot be read, is shorter
// than its header or leaves no data.
std::optional<std::vector<std::uint8_t>> LoadBootImage(const std::string& path, bool olderPanel);
// The same for the bytes of a file.
std::optional<std::vector<std::uint8_t>> BootImageOf(const std::vector<std::uint8_t>& file, bool olderPanel);
