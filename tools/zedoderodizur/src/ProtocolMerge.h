// Two panel-side protocol drivers joined into one double-protocol driver:
// the second driver's bytes follow the first's, and the first 17 bytes of
// every 16 KB block of each driver carry that driver's header, its block
// count and the count of both together.
#pragma once

#include <optional>
#include <string>

#include "FileBytes.h"

constexpr std::size_t kDriverBlockSize = 16384;

// The joined driver, or nothing with the reason in `error` (the texts the
// dialog shows).
std::optional<ByteVector> MergeProtocolDrivers(const ByteVector& first, const ByteVector& second, std::string& error);
// The joined driver in a new temporary file; its path, or empty with the reason.
std::string MergeProtocolDriverFiles(const std::string& firstPath, const std::string& secondPath, std::string& error);
