// Reading the project's tag table: every record is checked to lie inside the
// table's block before it is read.
#include "plcframework/TagTable.h"

#include <cstring>

#include "win32/memory.h"

namespace plc {
namespace {

constexpr std::size_t kTagRecordSize = 45;
constexpr std::size_t kTagAddressOffset = 4;

}  // namespace

std::optional<uPLCADR> FindTagAddress(const sPROJECT* project, WORD tagId) {
    if (project == nullptr || tagId == 0) return std::nullopt;
    const sTAGFOLDER& folder = project->tagFolder;
    const std::size_t count = folder.tagCount;
    const auto records = win32::resolve(folder.records, count * kTagRecordSize);
    if (count == 0 || records.empty()) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
        const BYTE* record = records.data() + i * kTagRecordSize;
        WORD id = 0;
        std::memcpy(&id, record, sizeof id);
        if (id != tagId) continue;
        uPLCADR address{};
        std::memcpy(&address, record + kTagAddressOffset, sizeof address);
        return address;
    }
    return std::nullopt;
}

}  // namespace plc
