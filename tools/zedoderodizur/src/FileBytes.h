// Whole files as bytes, temporary files and the little-endian fields of
// the files the transfers send: the small file chores the transfer code
// shares. Paths are the program's own ("folder\file", either separator).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "win32/types.h"

using ByteVector = std::vector<BYTE>;

// The whole file; nothing when it cannot be opened or read.
std::optional<ByteVector> ReadFileBytes(const std::string& path);
// Creates (or truncates) the file and writes the bytes; false on any failure.
bool WriteFileBytes(const std::string& path, const BYTE* data, std::size_t size);
inline bool WriteFileBytes(const std::string& path, const ByteVector& data) {
    return WriteFileBytes(path, data.data(), data.size());
}
// Whether the file can be opened for reading.
bool FileCanBeRead(const std::string& path);

// A new, empty file of a unique name in the system's temporary folder whose
// name starts with the prefix; empty when none could be made.
std::string MakeTemporaryFile(const char* prefix);
void RemoveFile(const std::string& path);

// The name part of a path (after the last separator) and the folder part
// up to and including its last separator.
std::string NameOfPath(const std::string& path);
std::string FolderOfPath(const std::string& path);
// The name part without its extension.
std::string TitleOfPath(const std::string& path);

inline std::uint32_t ReadLittle32(const BYTE* at) {
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}
inline std::uint16_t ReadLittle16(const BYTE* at) { return std::uint16_t(at[0] | at[1] << 8); }
inline void WriteLittle32(BYTE* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = BYTE(value >> (8 * i));
}
inline void WriteLittle16(BYTE* at, std::uint16_t value) {
    at[0] = BYTE(value);
    at[1] = BYTE(value >> 8);
}
