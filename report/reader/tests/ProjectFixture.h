// A bare project record in a heap block for the reader's tests, and a panel
// model file of one known model.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProjectRecordOffsets.h"
#include "rpproject/CProject.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"

namespace rptest {

class BareProject {
public:
    BareProject() : base_(win32::heapCalloc(sizeof(sPROJECT))) {}
    ~BareProject() {
        for (VADDR block : blocks_) win32::heapFree(block);
        win32::heapFree(base_);
    }
    BareProject(const BareProject&) = delete;
    BareProject& operator=(const BareProject&) = delete;

    sPROJECT* get() const { return win32::resolveAs<sPROJECT>(base_); }
    void setByte(std::size_t offset, BYTE value) { projectrecord::writeField<BYTE>(get(), offset, value); }
    void setWord(std::size_t offset, WORD value) { projectrecord::writeField<WORD>(get(), offset, value); }
    void setDword(std::size_t offset, DWORD value) { projectrecord::writeField<DWORD>(get(), offset, value); }

    // A zeroed block of `size` bytes that lives as long as the project.
    VADDR block(std::size_t size) {
        blocks_.push_back(win32::heapCalloc(size));
        return blocks_.back();
    }
    BYTE* bytes(VADDR address) { return win32::resolve(address).data(); }

private:
    VADDR base_;
    std::vector<VADDR> blocks_;
};

// Model 7 ("Mono 40", 40 x 16) and model 8 ("Color 40", touch screen) in a
// panel model file that the project object's model list is reloaded from.
class KnownModels {
public:
    explicit KnownModels(CProject& project) : saved_(CDisplaysInfo::GetDisplaysIniPath()) {
        const std::string path = (folder_.path() / "Displays32.ini").string();
        std::ofstream(path) << "[Panel Model]\nMono 40=DTYPE7\nColor 40=DTYPE8\n"
                               "[DTYPE7]\nColumns=40\nRows=16\nCharHeight=8\nCharWidth=6\n"
                               "[DTYPE8]\nColumns=80\nRows=30\nTSType=1\n";
        CDisplaysInfo::SetDisplaysIniPath(path.c_str());
        project.GetDisplayInfo()->LoadModels();
    }
    ~KnownModels() { CDisplaysInfo::SetDisplaysIniPath(saved_); }

private:
    testsupport::TempFolder folder_;
    CString saved_;
};

}  // namespace rptest
