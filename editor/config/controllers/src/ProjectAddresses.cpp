#include "controllers/ProjectAddresses.h"

#include <cstring>

#include "ProjectRecordOffsets.h"
#include "win32/memory.h"

namespace controllers {

namespace pr = projectrecord;

uPLCADR* MailboxAddressRecord(sPROJECT& project) {
    static_assert(sizeof(sPROJECT) == 1002);
    static_assert(sizeof(uPLCADR) == 32);
    const BYTE* root = reinterpret_cast<const BYTE*>(&project);
    WORD present = 0;
    std::memcpy(&present, root + pr::kReservedAreaFlag, sizeof present);
    if (present == 0) return nullptr;
    VADDR block = 0;
    std::memcpy(&block, root + pr::kReservedArea, sizeof block);
    const std::span<BYTE> mailbox = win32::resolve(block, pr::kMailboxReference + sizeof(uPLCADR));
    return mailbox.empty() ? nullptr : reinterpret_cast<uPLCADR*>(mailbox.data() + pr::kMailboxReference);
}

}  // namespace controllers
