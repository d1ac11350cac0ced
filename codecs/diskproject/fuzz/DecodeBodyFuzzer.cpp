// Fuzz entry for the disk project reader: any bytes go through the decoder,
// plainly and with the repair options; a project that comes out is written
// again and then freed whole.
#include <cstddef>
#include <cstdint>

#include "Bytes.h"
#include "ProjectBody.h"
#include "UtilityFrame.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

bool prepare() {
    SetAppFmalloc(&AppFmallocExport);
    // The repair of a touch tag list shows a box; the fuzz run stays quiet.
    win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return 1; });
    return true;
}

void decode(const uint8_t* data, size_t size, const mprj::DecodeOptions& options) {
    std::vector<mprj::Allocations::Block> owned;
    HGLOBAL project = 0;
    try {
        project = mprj::DecodeProjectFile({data, size}, options, &owned);
    } catch (const mprj::BodyFault&) {
        return;
    }
    if (!project) return;
    auto* record = static_cast<sPROJECT*>(GlobalLock(project));
    try {
        mprj::EncodeProjectFile(record);
    } catch (const mprj::BodyFault&) {
    }
    mprj::ReleaseStringTable(record);
    GlobalUnlock(project);
    mprj::Allocations::release(owned);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = prepare();
    (void)ready;
    decode(data, size, {});
    decode(data, size, {false, true});
    return 0;
}
