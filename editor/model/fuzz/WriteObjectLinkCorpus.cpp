// Writes the corpus of the object link fuzz target: setup blocks whose slots
// name tables laid out as the commit stores them.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CorpusFiles.h"
#include "ProjectBlockInputs.h"
#include "model/chunks/ObjectLinks.h"

namespace {

// Every setup block starts as this many zero bytes, so a slot that PutReference does not fill
// stays zero.
constexpr std::size_t kSetupBlockSize = 72;

template <typename Record>
std::vector<BYTE> Bytes(const std::vector<Record>& records) {
    std::vector<BYTE> bytes(records.size() * sizeof(Record));
    // data() of an empty vector may be null, which memcpy must not get even for zero bytes.
    if (!bytes.empty()) std::memcpy(bytes.data(), records.data(), bytes.size());
    return bytes;
}

// A {count, entries} table whose entries are block `entries`.
std::vector<BYTE> Table(DWORD count, DWORD entries) {
    // The count takes bytes 0-3 and the reference starts at byte 4.
    std::vector<BYTE> table(sizeof(sOBJLINKTABLE), 0);
    std::memcpy(table.data(), &count, sizeof count);
    PutReference(table, 4, entries);
    return table;
}

void Write(const std::filesystem::path& folder, const std::string& name, const std::vector<std::vector<BYTE>>& blocks) {
    std::vector<BYTE> input;
    for (const auto& block : blocks) AppendInputBlock(input, block);
    modelfuzz::WriteCorpusFile(folder, name, 0, input);
}

// References give a block's position in the list passed to Write, with the setup block as 0. Here
// the setup slot leads to block 1, the table, whose count 2 and reference 2 lead to the two
// entries.
void WriteGraphicTable(const std::filesystem::path& folder) {
    std::vector<BYTE> setup(kSetupBlockSize, 0);
    PutReference(setup, model::kSetupObjectLinks, 1);
    std::vector<sOBJLINKENTRY> entries(2);
    entries[0].objectNumber = 2;
    entries[0].colourValue = 0x123456;
    entries[1].objectNumber = 9;
    Write(folder, "graphic", {setup, Table(2, 2), Bytes(entries)});
}

void WriteCharacterTables(const std::filesystem::path& folder) {
    std::vector<BYTE> setup(kSetupBlockSize, 0);
    PutReference(setup, model::kSetupCellLinks, 1);
    PutReference(setup, model::kSetupTouchLinks, 3);
    std::vector<BYTE> page(sizeof(sOBJLINKPAGE), 0);
    page[0] = 1;
    page[4] = 1;
    PutReference(page, 8, 4);
    const std::vector<sOBJLINKCELL> cells{{1, 0, 0, 0}};
    const std::vector<sOBJLINKTOUCH> touch{{3, 0, 0}};
    // The order must match the numbers used above: cell links go 1 (table), 2 (page), 4 (cells),
    // and touch links go 3 (table), 5 (touch records). Inserting a block shifts every later
    // number.
    Write(folder, "character", {setup, Table(1, 2), page, Table(1, 5), Bytes(cells), Bytes(touch)});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    WriteGraphicTable(folder);
    WriteCharacterTables(folder);
    return 0;
}
