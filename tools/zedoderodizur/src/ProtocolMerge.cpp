/*
 * Checks two protocol drivers, appends the second to the first and rewrites the start of each
 * block so that both describe the pair. The file routine reads both inputs, hands them to the
 * in-memory merge and writes the result to a temporary file. A single error text carries the
 * outcome through both routines: once it is set, the later steps are skipped.
 */
#include "ProtocolMerge.h"

#include <algorithm>

namespace {

constexpr std::size_t kHeaderBytes = 16;
constexpr std::size_t kCombinedCountAt = 13;
constexpr std::size_t kFlagsAt = 15;
constexpr std::size_t kBlockCountAt = 16;
constexpr BYTE kDoubleProtocolFlag = 0x80;

// A single driver: its combined count is 0, and its block count is that of
// its length, so the patching stays within the driver's own bytes.
bool isSingleDriver(const ByteVector& driver) {
    // The size test comes first because the bytes at 13 and 16 are read after it.
    if (driver.size() <= kBlockCountAt || driver[kCombinedCountAt] != 0) return false;
    const std::size_t blocks = driver[kBlockCountAt];
    return blocks != 0 && driver.size() == blocks * kDriverBlockSize;
}

// The header goes in before the counts: it covers byte 13, so copying it later would put the old
// combined count of 0 back.
void patchBlocks(BYTE* driver, const BYTE* header, std::size_t blocks, BYTE combined) {
    for (std::size_t block = 0; block < blocks; ++block) {
        BYTE* at = driver + block * kDriverBlockSize;
        std::copy_n(header, kHeaderBytes, at);
        at[kBlockCountAt] = BYTE(blocks);
        at[kCombinedCountAt] = combined;
    }
}

}  // namespace

std::optional<ByteVector> MergeProtocolDrivers(const ByteVector& first, const ByteVector& second, std::string& error) {
    // `error` must be empty on entry, since any text in it counts as a failure below.
    if (!isSingleDriver(first)) error = "First file isn't a valid protocol file";
    else if (!isSingleDriver(second)) error = "Second file isn't a valid protocol file";
    else if ((first[kFlagsAt] & kDoubleProtocolFlag) == 0) error = "First file isn't enabled for double protocol";
    else if ((second[kFlagsAt] & kDoubleProtocolFlag) == 0) error = "Second file isn't enabled for double protocol";
    if (!error.empty()) return std::nullopt;
    const std::size_t firstBlocks = first[kBlockCountAt], secondBlocks = second[kBlockCountAt];
    // Drivers of 2 and 3 blocks give 5: each block keeps its own driver's 2 or 3 at byte 16 and
    // gets 5 at byte 13.
    const BYTE combined = BYTE(firstBlocks + secondBlocks);
    BYTE firstHeader[kHeaderBytes], secondHeader[kHeaderBytes];
    std::copy_n(first.begin(), kHeaderBytes, firstHeader);
    std::copy_n(second.begin(), kHeaderBytes, secondHeader);
    ByteVector joined = first;
    joined.insert(joined.end(), second.begin(), second.end());
    patchBlocks(joined.data(), firstHeader, firstBlocks, combined);
    patchBlocks(joined.data() + first.size(), secondHeader, secondBlocks, combined);
    return joined;
}

std::string MergeProtocolDriverFiles(const std::string& firstPath, const std::string& secondPath, std::string& error) {
    const std::string output = MakeTemporaryFile("dproto");
    const std::optional<ByteVector> first = ReadFileBytes(firstPath);
    std::optional<ByteVector> second;
    if (!first) error = "Can't open first file";
    else if (!(second = ReadFileBytes(secondPath))) error = "Can't open second file";
    std::optional<ByteVector> joined;
    if (error.empty()) joined = MergeProtocolDrivers(*first, *second, error);
    if (joined && (output.empty() || !WriteFileBytes(output, *joined))) error = "Can't open output file";
    if (error.empty()) return output;
    // A failed merge leaves no temporary file behind; after success the file is left to the
    // caller.
    RemoveFile(output);
    return {};
}
