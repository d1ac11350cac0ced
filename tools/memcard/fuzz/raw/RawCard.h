// The raw 1 MB card the fuzz target damages, shared with the corpus writer.
//
// An input is one byte of switches and then patches of four bytes: a 24-bit
// offset into the card's data bytes (spare areas left out, so the patches
// fall on the file system's structures) and the byte to put there.
// Switches: bit 0 renews the main header's checksum bytes after patching, so
// the damage reaches past the checksum; bit 1 downloads a ROM file onto the
// damaged card; bit 2 deletes its project.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "memcard/MirSSFDCDevice.h"

namespace rawfuzz {

using Bytes = std::vector<std::uint8_t>;

constexpr unsigned kPageData = 256;
constexpr unsigned kPageBytes = 264;
constexpr unsigned kDataBytes = 1024 * 1024;

enum Switch : std::uint8_t { RENEW_CHECKSUM = 1, DOWNLOAD = 2, DELETE_PROJECT = 4 };

// A private folder with the card image, named to the simulated programmer.
std::string prepareFolder();
Bytes readImage(const std::string& image);
void writeImage(const std::string& image, const Bytes& bytes);
// The base card: raw format, a ROM file with version 3 graphics and a WinCE
// directory of two entries.
void writeBaseCard(CMirSSFDCDevice& device, const std::string& folder);
std::string romFile(const std::string& folder);

// The image offset of a data byte.
inline std::size_t imageOffset(std::uint32_t dataOffset) {
    dataOffset %= kDataBytes;
    return std::size_t(dataOffset / kPageData) * kPageBytes + dataOffset % kPageData;
}

}  // namespace rawfuzz
