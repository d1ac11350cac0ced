// Opens mutated keypad files: a file either reads whole or raises the
// archive's exception; what was read stores and reads back again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "keypad/MirKeyModel.h"

namespace {

bool load(keypad::CMirKeyModel& model, std::vector<BYTE>& bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        model.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<BYTE> bytes(data, data + size);
    keypad::CMirKeyModel model;
    if (!load(model, bytes)) return 0;

    CMemFile stored;
    try {
        CArchive ar(&stored, CArchive::store);
        model.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        std::abort();
    }
    const DWORD length = stored.GetLength();
    BYTE* raw = stored.Detach();
    std::vector<BYTE> again(raw, raw + length);
    std::free(raw);
    keypad::CMirKeyModel back;
    if (!load(back, again) || back.ChildCount() != model.ChildCount() || back.Properties() != model.Properties())
        std::abort();
    return 0;
}
