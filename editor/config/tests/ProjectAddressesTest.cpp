// The controller addresses a project keeps beside its fields, found in an
// image built here byte by byte.
#include <gtest/gtest.h>

#include <cstring>

#include "ProjectRecordOffsets.h"
#include "controllers/ProjectAddresses.h"
#include "win32/memory.h"

namespace {

namespace pr = projectrecord;

template <typename T>
void put(void* bytes, std::size_t at, T value) {
    std::memcpy(static_cast<BYTE*>(bytes) + at, &value, sizeof value);
}

// A block of `size` bytes whose 32-byte records at `offsets` carry the
// protocol codes `codes`.
HGLOBAL blockWithAddresses(std::size_t size, std::initializer_list<std::pair<std::size_t, WORD>> records) {
    const HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, size);
    const std::span<BYTE> bytes = win32::resolve(block);
    for (auto [offset, code] : records) put<WORD>(bytes.data(), offset + 22, code);
    return block;
}

std::vector<WORD> codesOf(const std::vector<uPLCADR*>& records) {
    std::vector<WORD> codes;
    for (const uPLCADR* record : records) {
        uPLCADR copy{};
        std::memcpy(&copy, record, sizeof copy);
        codes.push_back(copy.record.protocolCode);
    }
    return codes;
}

class ProjectAddresses : public ::testing::Test {
protected:
    void TearDown() override {
        for (HGLOBAL block : blocks) GlobalFree(block);
    }
    HGLOBAL keep(HGLOBAL block) {
        blocks.push_back(block);
        return block;
    }
    sPROJECT project{};
    std::vector<HGLOBAL> blocks;
};

TEST_F(ProjectAddresses, MailboxJobsAndAlarmBlocksInThatOrder) {
    put<WORD>(&project, pr::kReservedAreaFlag, 1);
    put<HGLOBAL>(&project, pr::kReservedArea, keep(blockWithAddresses(40, {{pr::kMailboxReference, 1}})));
    // Two jobs: the first with two destinations, the second with one.
    const HGLOBAL destinations = keep(blockWithAddresses(2 * 298, {{262, 3}, {298 + 262, 4}}));
    const HGLOBAL single = keep(blockWithAddresses(298, {{262, 6}}));
    const HGLOBAL jobs = keep(blockWithAddresses(2 * 310, {{264, 2}, {310 + 264, 5}}));
    BYTE* job = win32::resolve(jobs).data();
    put<WORD>(job, 300, 2);
    put<HGLOBAL>(job, 302, destinations);
    put<WORD>(job + 310, 300, 1);
    put<HGLOBAL>(job + 310, 302, single);
    put<WORD>(&project, pr::kJobCount, 2);
    put<HGLOBAL>(&project, pr::kJobs, jobs);
    project.alarmBlockCount = 2;
    project.alarmBlocks = keep(blockWithAddresses(2 * 118, {{12, 7}, {118 + 12, 8}}));

    EXPECT_EQ(codesOf(controllers::ProjectAddressRecords(project)), (std::vector<WORD>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(ProjectAddresses, CountsPastTheirBlocksGiveTheRecordsThatFit) {
    // No mailbox flag: its block is not read.
    put<HGLOBAL>(&project, pr::kReservedArea, keep(blockWithAddresses(40, {{pr::kMailboxReference, 1}})));
    const HGLOBAL jobs = keep(blockWithAddresses(310, {{264, 2}}));
    put<WORD>(win32::resolve(jobs).data(), 300, 9);  // nine destinations in a block of one
    put<HGLOBAL>(win32::resolve(jobs).data(), 302, keep(blockWithAddresses(298, {{262, 3}})));
    put<WORD>(&project, pr::kJobCount, 40);
    put<HGLOBAL>(&project, pr::kJobs, jobs);
    project.alarmBlockCount = 200;
    project.alarmBlocks = keep(blockWithAddresses(118, {{12, 7}}));

    EXPECT_EQ(codesOf(controllers::ProjectAddressRecords(project)), (std::vector<WORD>{2, 3, 7}));

    // A mailbox block too short for its address, and blocks that are gone.
    put<WORD>(&project, pr::kReservedAreaFlag, 1);
    put<HGLOBAL>(&project, pr::kReservedArea, keep(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 20)));
    put<HGLOBAL>(&project, pr::kJobs, HGLOBAL{0x7FFF0000});
    project.alarmBlocks = 0;
    EXPECT_TRUE(controllers::ProjectAddressRecords(project).empty());
}

}  // namespace
