// Writes the corpus of the touch clipboard fuzz target: common blocks as
// the touch objects write them, each followed by a text.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "model/touch/TimeBoxData.h"
#include "sTOUCHARCHIVE.h"

namespace {

std::vector<BYTE> CommonBlock(CTimeBoxData& box) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        model::WriteTouchArchiveBlock(ar, box.GetTouchRecord());
        ar.Close();
    }
    const DWORD length = file.GetLength();
    BYTE* buffer = file.Detach();
    std::vector<BYTE> bytes(buffer, buffer + std::min<DWORD>(length, sizeof(sTOUCHARCHIVE)));
    std::free(buffer);
    return bytes;
}

void Write(const std::filesystem::path& path, BYTE languages, const std::vector<BYTE>& block, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out.put(static_cast<char>(languages));
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
    out.write(text.c_str(), static_cast<std::streamsize>(text.size() + 1));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    CTimeBoxData box;
    box.SetRectExact({6, 8, 48, 24});
    box.UpdateRecord();
    const std::vector<BYTE> block = CommonBlock(box);
    Write(folder / "one-language", 1, block, "Start");
    Write(folder / "two-languages", 2, block, "Start");
    Write(folder / "empty-text", 3, block, "");
    return 0;
}
