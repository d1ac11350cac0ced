// Feeds hostile setup blocks to the reader and the release of the object
// link tables that exported images carry: block 0 is the setup block, whose
// slots at 44, 48 and 52 may name the other blocks. Neither may crash, read
// outside its blocks or free a block twice.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ModelTestSupport.h"
#include "ProjectBlockInputs.h"
#include "model/chunks/ObjectLinks.h"
#include "model/pages/ShapeData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::vector<std::vector<BYTE>> raw = SplitInputBlocks(data + 1, size - 1);
    const std::vector<VADDR> blocks = LayOutInputBlocks(raw, win32::heapCalloc);
    if (!blocks.empty()) {
        ModelEnvironment env;
        sPROJECT project{};
        project.setupBlock = blocks[0];
        std::vector<COvalData> ovals(3);
        std::vector<CObDataChunk*> objects;
        for (std::size_t i = 0; i < ovals.size(); ++i) {
            ovals[i].SetNumber(static_cast<DWORD>(i + 1));
            objects.push_back(&ovals[i]);
        }
        model::LoadObjectLinks(project, objects);
        model::FreeObjectLinks(project);
    }
    // Blocks the release freed are no longer live: heapFree refuses them.
    for (VADDR block : blocks) win32::heapFree(block);
    return 0;
}
