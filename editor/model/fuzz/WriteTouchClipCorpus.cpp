// Writes the corpus of the touch clipboard fuzz target: for every kind the
// paste makes, the common block as an object of that kind writes it,
// followed by a text and, for the keys, their own fields.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "model/touch/TouchPageList.h"
#include "sTOUCHARCHIVE.h"

namespace {

std::vector<BYTE> CommonBlock(CTouchCellData& object) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        model::WriteTouchArchiveBlock(ar, object.GetTouchRecord());
        ar.Close();
    }
    const DWORD length = file.GetLength();
    BYTE* buffer = file.Detach();
    std::vector<BYTE> bytes(buffer, buffer + std::min<DWORD>(length, sizeof(sTOUCHARCHIVE)));
    std::free(buffer);
    return bytes;
}

void Write(const std::filesystem::path& path, BYTE languages, const std::vector<BYTE>& block, const std::string& text,
           const std::string& kindFields = {}) {
    std::ofstream out(path, std::ios::binary);
    out.put(static_cast<char>(languages));
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
    out.write(text.c_str(), static_cast<std::streamsize>(text.size() + 1));
    out.write(kindFields.data(), static_cast<std::streamsize>(kindFields.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    // A key's reserved word and code ('A'), two state texts and two picture names.
    const std::string keyFields("\0\0A\0On\0Off\0\0\0", 13);
    for (WORD kind = 0; kind <= model::kLastTouchKind; ++kind) {
        std::unique_ptr<CTouchCellData> object(model::CreateTouchObjectOfKind(kind));
        if (!object) continue;
        object->SetRectExact({6, 8, 48, 24});
        object->UpdateRecord();
        const std::vector<BYTE> block = CommonBlock(*object);
        const bool key = kind == model::kTouchPanelKey || kind == model::kTouchAsciiKey;
        const std::string name = "kind-" + std::to_string(kind);
        Write(folder / name, 1, block, "Start", key ? keyFields : std::string{});
        Write(folder / (name + "-two-languages"), 2, block, "Start", key ? keyFields : std::string{});
        Write(folder / (name + "-empty-text"), 3, block, "", key ? keyFields : std::string{});
    }
    return 0;
}
