// The image list of a graphics field built from its record's value-text
// folder and the project's bitmap table.
#include <cstring>
#include <memory>

#include "StringFolder.h"
#include "model/pages/BitmapData.h"
#include "model/fields/DynGraphicField.h"
#include "model/fields/FieldRec.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/ValueTextFolder.h"
#include "win32/memory.h"

namespace {

constexpr int kImageNameBuffer = BITMAP_NAME_SIZE;

// The bitmap table entry of that name; null when there is none.
const sBITMAPENTRY* FindBitmapEntry(const sBITMAPTABLE& table, const char* name, std::size_t& index) {
    const auto bytes = win32::resolve(table.bitmaps);
    const std::size_t count = std::min<std::size_t>(table.bitmapCount, bytes.size() / sizeof(sBITMAPENTRY));
    for (index = 0; index < count; ++index) {
        const auto* entry = reinterpret_cast<const sBITMAPENTRY*>(bytes.data() + index * sizeof(sBITMAPENTRY));
        if (std::strncmp(entry->name, name, BITMAP_NAME_SIZE - 1) == 0) return entry;
    }
    return nullptr;
}

const sBMPPLACEMENT* PlacementOf(const sBITMAPTABLE& table, std::size_t index) {
    const auto bytes = win32::resolve(table.placements);
    if (index >= table.placementCount || (index + 1) * sizeof(sBMPPLACEMENT) > bytes.size()) return nullptr;
    return reinterpret_cast<const sBMPPLACEMENT*>(bytes.data() + index * sizeof(sBMPPLACEMENT));
}

}  // namespace

int CFieldRec::LoadImageTable(tagFIELDREC& record, const sBITMAPTABLE* bitmaps, CBitmapDataVector& images) {
    const sFOLDER& folder = *model::ValueFolder(record);
    const int values = model::ValueCount(record);
    if (!values || !folder.count || win32::resolve(folder.block).empty()) return 0;
    sPROJECT* project = model::CurrentProjectImage();
    for (int i = 0; i < values; ++i) {
        char name[kImageNameBuffer] = {};
        if (const WORD id = model::FindValueText(folder, model::FieldMinimum(record) + i))
            RemoveString(id, project, name, sizeof name, FALSE);
        std::size_t index = 0;
        const sBITMAPENTRY* entry = bitmaps && name[0] ? FindBitmapEntry(*bitmaps, name, index) : nullptr;
        if (!entry) {
            images.push_back(nullptr);
            continue;
        }
        auto image = std::make_unique<CBitmapData>();
        sBMPPLACEMENT placement{};
        if (const sBMPPLACEMENT* stored = PlacementOf(*bitmaps, index)) placement = *stored;
        image->LoadFromEntry(*entry, placement, sBMPUSE{});
        image->SetAttributeFlag(0xFFFF, false);
        image->SetAttributeFlag(FIELD_IMAGE_ATTRIBUTE, true);
        image->SetSize(GetSize());
        images.push_back(image.release());
    }
    return values;
}
