// Loads mutated configuration files (and clipboard tag lists); a file that
// loads must store and load back to the same bytes.
#include "StoredDocument.h"

#include <afx/CMemFile.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

bool load(CDoc& doc, const std::uint8_t* data, std::size_t size)
{
    std::vector<BYTE> bytes(data, data + size);
    try {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        doc.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return true;
}

}  // namespace

// The same bytes as a clipboard tag list.
void loadTagList(const std::uint8_t* data, std::size_t size)
{
    std::vector<BYTE> bytes(data, data + size);
    try {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        (void)LoadObjectList<OMirNETDemoTag>(ar, RUNTIME_CLASS(OMirNETDemoTag));
    } catch (CException* e) {
        e->Delete();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    loadTagList(data, size);
    CDoc doc;
    if (!load(doc, data, size))
        return 0;
    const std::vector<BYTE> first = storeDocument(doc);
    CDoc again;
    if (!load(again, first.data(), first.size()) || storeDocument(again) != first)
        std::abort();
    return 0;
}
