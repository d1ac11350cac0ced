#include "StringFixups.h"

#include <string>

#include "Bytes.h"
#include "StringFolder.h"

namespace mprj {

WORD StringFixups::live(WORD reference, sPROJECT* project) const {
    if (reference == 0 || reference >= folder_.size() || folder_[reference].empty()) return 0;
    const std::string text(folder_[reference]);
    return CheckStringIn(text.c_str(), project);
}

void StringFixups::convertAt(VADDR address, bool noneMarker, sPROJECT* project) const {
    auto slot = block(address, sizeof(WORD));
    if (slot.empty()) return;
    const WORD reference = u16(slot, 0);
    if (noneMarker && reference == 0xFFFF) return;
    put<WORD>(slot, 0, live(reference, project));
}

void StringFixups::convertDeferred(sPROJECT* project) {
    for (const Deferred& item : deferred_) convertAt(item.address, item.noneMarker, project);
    deferred_.clear();
}

}  // namespace mprj
