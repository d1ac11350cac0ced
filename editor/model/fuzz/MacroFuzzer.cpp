// Feeds hostile bytes to the macro decoders: a macro block, and the archive
// forms of a macro and of a key-macro list. None may crash or read outside
// its input; archive errors are the expected way out.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "MacroInputs.h"
#include "afx/CMemFile.h"
#include "afx/Exceptions.h"
#include "model/macros/MacroKeyDataVector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::vector<BYTE> bytes(data + 1, data + size);
    switch (data[0] % kMacroInputKinds) {
    case kMacroBlockInput: {
        CPrimitiveDataVector macro;
        macro.LoadFromBlock(bytes);
        std::vector<BYTE> block(macro.GetBlockSize());
        macro.StoreToBlock(block, 1);
        break;
    }
    default: {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        try {
            CArchive ar(&file, CArchive::load);
            if (data[0] % kMacroInputKinds == kMacroArchiveInput) {
                CPrimitiveDataVector macro;
                macro.Serialize(ar);
            } else {
                CMacroKeyDataVector list;
                list.Serialize(ar);
            }
        } catch (CException* e) {
            e->Delete();
        }
        break;
    }
    }
    return 0;
}
