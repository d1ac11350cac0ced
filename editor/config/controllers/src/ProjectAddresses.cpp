#include "controllers/ProjectAddresses.h"

#include <algorithm>
#include <cstring>

#include "ProjectRecordOffsets.h"
#include "win32/memory.h"

namespace controllers {

namespace {

namespace pr = projectrecord;

static_assert(sizeof(uPLCADR) == 32);

// A transfer job's destination record and where its address lies.
constexpr std::size_t kDestinationRecordSize = 298;
constexpr std::size_t kJobDestinationCount = 300;
// An alarm block and where its address lies.
constexpr std::size_t kAlarmBlockSize = 118;
constexpr std::size_t kAlarmBlockAddress = 12;

template <typename T>
T readAt(const BYTE* bytes, std::size_t at) {
    T value{};
    std::memcpy(&value, bytes + at, sizeof value);
    return value;
}

uPLCADR* addressAt(BYTE* bytes) { return reinterpret_cast<uPLCADR*>(bytes); }

// The records of `count` entries of `size` bytes in the block at `block`,
// each with its address at `offset`; as many as the block holds.
void appendEntries(std::vector<uPLCADR*>& out, VADDR block, std::size_t count, std::size_t size, std::size_t offset) {
    if (block == 0 || count == 0) return;
    const std::span<BYTE> bytes = win32::resolve(block);
    count = std::min(count, bytes.size() / size);
    for (std::size_t i = 0; i < count; ++i) out.push_back(addressAt(bytes.data() + i * size + offset));
}

void appendMailbox(std::vector<uPLCADR*>& out, const BYTE* root) {
    if (readAt<WORD>(root, pr::kReservedAreaFlag) == 0) return;
    const std::span<BYTE> mailbox =
        win32::resolve(readAt<VADDR>(root, pr::kReservedArea), pr::kMailboxReference + sizeof(uPLCADR));
    if (!mailbox.empty()) out.push_back(addressAt(mailbox.data() + pr::kMailboxReference));
}

void appendTransferJobs(std::vector<uPLCADR*>& out, const BYTE* root) {
    const std::size_t count = readAt<WORD>(root, pr::kJobCount);
    if (count == 0) return;
    const std::span<BYTE> jobs = win32::resolve(readAt<VADDR>(root, pr::kJobs));
    const std::size_t fitting = std::min(count, jobs.size() / pr::kJobRecordSize);
    for (std::size_t i = 0; i < fitting; ++i) {
        BYTE* job = jobs.data() + i * pr::kJobRecordSize;
        out.push_back(addressAt(job + pr::kJobSourceReference));
        appendEntries(out, readAt<VADDR>(job, pr::kJobDestination), readAt<WORD>(job, kJobDestinationCount),
                      kDestinationRecordSize, pr::kJobDestinationReference);
    }
}

}  // namespace

std::vector<uPLCADR*> ProjectAddressRecords(sPROJECT& project) {
    static_assert(sizeof(sPROJECT) == 1002);
    const BYTE* root = reinterpret_cast<const BYTE*>(&project);
    std::vector<uPLCADR*> out;
    appendMailbox(out, root);
    appendTransferJobs(out, root);
    appendEntries(out, readAt<VADDR>(root, pr::kAlarmBlocks), root[pr::kAlarmBlockCount], kAlarmBlockSize,
                  kAlarmBlockAddress);
    return out;
}

}  // namespace controllers
