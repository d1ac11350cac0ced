// Feeds hostile bytes to the archive readers of the field kinds (clipboard
// and catalogue forms). None may crash, read outside its input or leak;
// archive errors are the expected way out.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FieldInputs.h"
#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "afx/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::vector<BYTE> bytes(data + 1, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        NewFieldOfInput(data[0] % kFieldInputKinds)->Serialize(ar);
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
