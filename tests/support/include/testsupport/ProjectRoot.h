// The root of a project image for the codecs' tests: a zero-filled project
// record in movable memory, and blocks made for it that are freed with it.
// What a codec's fixture adds frees itself before this runs.
#pragma once

#include <cstddef>
#include <vector>

#include "sPROJECT.h"
#include "win32/memory.h"
#include "win32/types.h"

namespace testsupport {

class ProjectRoot {
public:
    ProjectRoot() : root_(GlobalAlloc(GHND, sizeof(sPROJECT))) {}
    ~ProjectRoot() {
        for (HGLOBAL block : blocks_) GlobalFree(block);
        GlobalFree(root_);
    }
    ProjectRoot(const ProjectRoot&) = delete;
    ProjectRoot& operator=(const ProjectRoot&) = delete;

    HGLOBAL handle() const { return root_; }
    sPROJECT& project() { return *win32::resolveAs<sPROJECT>(root_); }

    // A zero-filled block freed with the root; its address.
    VADDR keep(std::size_t bytes) {
        const HGLOBAL block = GlobalAlloc(GHND, bytes);
        blocks_.push_back(block);
        return block;
    }
    // Hands a block made elsewhere (0: none) to the root to free.
    HGLOBAL keepBlock(HGLOBAL block) {
        if (block) blocks_.push_back(block);
        return block;
    }

private:
    HGLOBAL root_;
    std::vector<HGLOBAL> blocks_;
};

}  // namespace testsupport
