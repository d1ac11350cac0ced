/*
 * Maps text references of a body to indexes of the live string table. References met before the
 * folder wait in a queue until it is set. The order is hold, convert, release: releasing first
 * could renumber texts the records still refer to.
 */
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

// Starts at 1 because reference 0 means no text. A text found twice is held twice, and
// releaseFolderOrder removes it as often.
void StringFixups::holdFolderOrder(sPROJECT* project) {
    for (std::size_t reference = 1; reference < folder_.size(); ++reference)
        if (const WORD index = live(static_cast<WORD>(reference), project); index != 0) held_.push_back(index);
}

void StringFixups::releaseFolderOrder(sPROJECT* project) {
    for (WORD index : held_) RemoveString(index, project, nullptr, 0, TRUE);
    held_.clear();
}

}  // namespace mprj
