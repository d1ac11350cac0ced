// String references of a body: u16 indexes into the body's string folder,
// turned into indexes of the live string table of the project being built.
#pragma once

#include <string_view>
#include <vector>

#include "win32/types.h"

struct sPROJECT;

namespace mprj {

class StringFixups {
public:
    // The folder's texts, index by index; `texts` may be empty until the
    // folder has been read.
    void setFolder(std::vector<std::string_view> texts) { folder_ = std::move(texts); }

    // The live index of folder text `reference`: 0 for reference 0, for one
    // beyond the folder and for an empty text.
    WORD live(WORD reference, sPROJECT* project) const;

    // Converts the u16 at a virtual address in place; with `noneMarker`
    // 0xFFFF means "no text" and stays.
    void convertAt(VADDR address, bool noneMarker, sPROJECT* project) const;

    // References met before the folder: converted once it is known.
    void defer(VADDR address, bool noneMarker) { deferred_.push_back({address, noneMarker}); }
    void dropDeferredSince(std::size_t mark) { deferred_.resize(mark); }
    std::size_t deferredCount() const { return deferred_.size(); }
    void convertDeferred(sPROJECT* project);

    // Enters the folder's texts in folder order before any reference is
    // converted, so that the live table numbers them as the file did and the
    // project saves again to the same folder; releaseFolderOrder then drops
    // these extra references (a text no record names leaves the table).
    void holdFolderOrder(sPROJECT* project);
    void releaseFolderOrder(sPROJECT* project);

private:
    struct Deferred {
        VADDR address;
        bool noneMarker;
    };
    std::vector<std::string_view> folder_;
    std::vector<Deferred> deferred_;
    std::vector<WORD> held_;
};

}  // namespace mprj
