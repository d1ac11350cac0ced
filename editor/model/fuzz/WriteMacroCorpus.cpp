// Writes the corpus of the macro fuzz target: macros and key-macro lists
// built through the command table, stored as a block and in archive form.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CorpusFiles.h"
#include "MacroInputs.h"
#include "afx/CMemFile.h"
#include "model/macros/MacroKeyDataVector.h"
#include "model/macros/PrimitiveFactory.h"

namespace {

// Fills macros with successive slices of the command table and writes each slice twice, as a
// stored block and as an archive, so both decoders start from the same commands. One list of key
// macros follows in archive form. The kind passed along becomes the tag that selects the decoder.
void Write(const std::filesystem::path& folder, const std::string& name, MacroInputKind kind,
           const std::vector<BYTE>& bytes) {
    modelfuzz::WriteCorpusFile(folder, name, kind, bytes);
}

// A macro of every command of the editor, with its default parameters.
void FillMacro(CPrimitiveDataVector& macro, std::size_t first, std::size_t count) {
    const auto table = GetCommandTable();
    // A slice that runs past the table is cut short, and one that starts past its end leaves the
    // macro empty.
    for (std::size_t i = first; i < table.size() && i < first + count; ++i)
        macro.Append(CPrimitiveFactory::CreateByCommandId(table[i].commandId));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    // The slices start at 0, 12, 24 and so on up to 84, which gives eight macros.
    for (std::size_t first = 0; first < 94; first += 12) {
        CPrimitiveDataVector macro;
        macro.SetEventType(2);
        FillMacro(macro, first, 12);
        std::vector<BYTE> block(macro.GetBlockSize());
        macro.StoreToBlock(block, static_cast<WORD>(first + 1));
        block.resize(block.size() - 4);
        const std::string suffix = std::to_string(first);
        Write(folder, "block" + suffix, kMacroBlockInput, block);
        Write(folder, "macro" + suffix, kMacroArchiveInput, modelfuzz::SerializeToBytes(macro));
    }
    CMacroKeyDataVector list;
    list.SetContext(1);
    list.SetTableId(0x8001);
    for (WORD code : {5, 33, 253, 0x201}) {
        auto* key = new CMacroKeyData(code);
        FillMacro(*key->GetPrimitiveList(2), code % 90, 3);
        // The key code picks the commands: 253 takes three from 253 % 90 = 73 for list 2 and two
        // from 253 % 80 = 13 for list 6.
        FillMacro(*key->GetPrimitiveList(6), code % 80, 2);
        list.Append(key);
    }
    Write(folder, "keys", kKeyListArchiveInput, modelfuzz::SerializeToBytes(list));
    return 0;
}
