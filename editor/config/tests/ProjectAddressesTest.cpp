// The interlock mailbox's controller address, found in an image built here
// byte by byte.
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

TEST(MailboxAddress, OnlyAPresentMailboxWithRoomForItsAddressHasOne) {
    sPROJECT project{};
    const HGLOBAL mailbox = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 108);
    const HGLOBAL shortBlock = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 20);
    put<HGLOBAL>(&project, pr::kReservedArea, mailbox);
    EXPECT_EQ(controllers::MailboxAddressRecord(project), nullptr) << "the present word is 0";

    put<WORD>(&project, pr::kReservedAreaFlag, 1);
    EXPECT_EQ(reinterpret_cast<BYTE*>(controllers::MailboxAddressRecord(project)),
              win32::resolve(mailbox).data() + pr::kMailboxReference);

    put<HGLOBAL>(&project, pr::kReservedArea, shortBlock);
    EXPECT_EQ(controllers::MailboxAddressRecord(project), nullptr);
    put<HGLOBAL>(&project, pr::kReservedArea, HGLOBAL{0x7FFF0000});
    EXPECT_EQ(controllers::MailboxAddressRecord(project), nullptr) << "a handle that names no block";
    GlobalFree(shortBlock);
    GlobalFree(mailbox);
}

}  // namespace
