// A project root record that hosts a string folder, for tests of the value
// folders and the language list; its texts are freed with it.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "StringFolderEntry.h"
#include "StringFolderHost.h"
#include "sPROJECT.h"
#include "win32/memory.h"

namespace pavutil1test {

class HostProject {
public:
    // The record lies in a global block, as a host's does, so records that
    // name it by its virtual address find it.
    HostProject()
        : block_(GlobalAlloc(GHND, sizeof(sPROJECT))), project_(static_cast<sPROJECT*>(GlobalLock(block_))) {}
    ~HostProject() {
        const HGLOBAL table = pavutil2mfc::folderTableHandle(get());
        for (const sSTRINGFOLDERENTRY& entry : entries())
            if (entry.text != 0) win32::heapFree(entry.text);
        if (table != 0) GlobalFree(table);
        GlobalUnlock(block_);
        GlobalFree(block_);
    }
    HostProject(const HostProject&) = delete;
    HostProject& operator=(const HostProject&) = delete;
    sPROJECT* get() { return project_; }
    // The plain reference count of a text, 0 for a free entry.
    int references(WORD index) {
        const auto all = entries();
        return index < all.size() && all[index].text != 0 ? all[index].refCount & pavutil2mfc::kSaturatedCount : 0;
    }

private:
    std::span<sSTRINGFOLDERENTRY> entries() {
        const WORD count = pavutil2mfc::folderEntryCount(get());
        auto bytes = win32::resolve(pavutil2mfc::folderTableHandle(get()), count * sizeof(sSTRINGFOLDERENTRY));
        if (bytes.empty()) return {};
        return {reinterpret_cast<sSTRINGFOLDERENTRY*>(bytes.data()), count};
    }

    HGLOBAL block_;
    sPROJECT* project_;
};

}  // namespace pavutil1test
