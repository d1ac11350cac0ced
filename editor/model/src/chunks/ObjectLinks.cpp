#include "model/chunks/ObjectLinks.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "model/chunks/ObDataChunk.h"
#include "model/pages/PageData.h"
#include "win32/memory.h"

namespace {

constexpr int kGraphicTarget = 4;

// The slot of a table in the setup block, read and written bytewise: an
// image's setup block need not be aligned.
class Slot {
public:
    Slot(const sPROJECT& project, std::size_t offset) {
        auto bytes = win32::resolve(project.setupBlock, offset + sizeof(VADDR));
        at_ = bytes.empty() ? nullptr : bytes.data() + offset;
    }
    explicit operator bool() const { return at_ != nullptr; }
    VADDR Get() const {
        VADDR value = 0;
        if (at_) std::memcpy(&value, at_, sizeof value);
        return value;
    }
    void Set(VADDR value) {
        if (at_) std::memcpy(at_, &value, sizeof value);
    }

private:
    BYTE* at_ = nullptr;
};

// The table's entries, held to the bytes there are.
template <typename Entry>
std::span<Entry> EntriesOf(const sOBJLINKTABLE& table) {
    auto bytes = win32::resolve(table.entries);
    const std::size_t count = std::min<std::size_t>(table.count, bytes.size() / sizeof(Entry));
    return {reinterpret_cast<Entry*>(bytes.data()), count};
}

// Every block is read before any is freed, and each freed once: a damaged
// table may name one block twice, or name its own entry array.
void FreeTable(Slot slot, bool withPageEntries) {
    const VADDR address = slot.Get();
    if (!address) return;
    std::vector<VADDR> owned;
    if (const auto* table = win32::resolveAs<sOBJLINKTABLE>(address)) {
        if (withPageEntries)
            for (const sOBJLINKPAGE& page : EntriesOf<const sOBJLINKPAGE>(*table)) owned.push_back(VADDR{page.entries});
        owned.push_back(VADDR{table->entries});
    }
    owned.push_back(address);
    slot.Set(0);
    std::vector<VADDR> freed;
    for (const VADDR block : owned) {
        if (block == 0 || std::find(freed.begin(), freed.end(), block) != freed.end()) continue;
        win32::heapFree(block);
        freed.push_back(block);
    }
}

// A {count, entries} table of the entries; 0 without entries or memory.
template <typename Entry>
VADDR NewTable(const std::vector<Entry>& entries) {
    if (entries.empty()) return 0;
    const VADDR table = win32::heapCalloc(sizeof(sOBJLINKTABLE));
    const VADDR array = win32::heapCalloc(entries.size() * sizeof(Entry));
    auto* head = win32::resolveAs<sOBJLINKTABLE>(table);
    if (!head || !array) {
        win32::heapFree(table);
        win32::heapFree(array);
        return 0;
    }
    std::memcpy(win32::resolve(array).data(), entries.data(), entries.size() * sizeof(Entry));
    *head = {static_cast<DWORD>(entries.size()), array};
    return table;
}

std::vector<CObDataChunk*> ObjectsOf(const CPageData& page) {
    CObDataChunkVector list;
    page.CollectObjects(list);
    std::vector<CObDataChunk*> objects(list.begin(), list.end());
    list.clear();
    return objects;
}

bool StoreGraphicLinks(sPROJECT& project, const std::vector<const CPageData*>& pages) {
    std::vector<sOBJLINKENTRY> entries;
    for (const CPageData* page : pages)
        for (CObDataChunk* object : ObjectsOf(*page)) {
            if (!model::HasDynamicProperties(*object)) continue;
            const sOBHDR* record = object->GetRecord();
            sOBJLINKENTRY entry{};
            entry.objectNumber = object->GetNumber();
            entry.colourValue = static_cast<DWORD>(record->colour5Value);
            entry.trueTypeIndex = record->trueTypeIndex;
            entries.push_back(entry);
        }
    Slot slot(project, model::kSetupObjectLinks);
    if (!slot) return entries.empty();
    slot.Set(NewTable(entries));
    return entries.empty() || slot.Get() != 0;
}

// The drawn objects of every page, each page with an entry of its own, and
// the touch objects of all pages in one table.
bool StoreCharacterLinks(sPROJECT& project, const std::vector<const CPageData*>& pages) {
    std::vector<sOBJLINKPAGE> pageEntries;
    std::vector<sOBJLINKTOUCH> touch;
    bool stored = true;
    for (const CPageData* page : pages) {
        std::vector<sOBJLINKCELL> cells;
        for (const CObDataChunk* object : page->GetList(model::PageList::SvgObjects))
            cells.push_back({object->GetNumber(), static_cast<WORD>(object->GetRecord()->link), 0, 0});
        for (const CObDataChunk* object : page->GetList(model::PageList::TouchCells))
            touch.push_back({object->GetNumber(), 0, 0});
        if (cells.empty()) continue;
        sOBJLINKPAGE entry{static_cast<DWORD>(page->GetPageNumber()), static_cast<DWORD>(cells.size()), 0};
        entry.entries = win32::heapCalloc(cells.size() * sizeof(sOBJLINKCELL));
        if (!entry.entries) {
            stored = false;
            continue;
        }
        std::memcpy(win32::resolve(entry.entries).data(), cells.data(), cells.size() * sizeof(sOBJLINKCELL));
        pageEntries.push_back(entry);
    }
    Slot cellSlot(project, model::kSetupCellLinks);
    Slot touchSlot(project, model::kSetupTouchLinks);
    const VADDR cellTable = cellSlot ? NewTable(pageEntries) : 0;
    if (cellTable) cellSlot.Set(cellTable);
    else
        for (const sOBJLINKPAGE& entry : pageEntries) win32::heapFree(entry.entries);
    if (touchSlot) touchSlot.Set(NewTable(touch));
    stored &= pageEntries.empty() || cellTable != 0;
    return stored && (touch.empty() || touchSlot.Get() != 0);
}

}  // namespace

namespace model {

bool HasDynamicProperties(const CObDataChunk& object) {
    const sOBHDR* record = object.GetRecord();
    return record && (record->refFlags & OBHDR_REF_PRESENT) != 0;
}

void LoadObjectLink(CObDataChunk& object, const sOBJLINKENTRY& entry) {
    if (sOBHDR* record = object.GetRecord()) record->colour5Value = static_cast<LONG>(entry.colourValue);
}

void FreeObjectLinks(sPROJECT& project) {
    FreeTable(Slot(project, kSetupObjectLinks), false);
    FreeTable(Slot(project, kSetupCellLinks), true);
    FreeTable(Slot(project, kSetupTouchLinks), false);
}

bool StoreObjectLinks(sPROJECT& project, int target, const std::vector<const CPageData*>& pages) {
    FreeObjectLinks(project);
    return target == kGraphicTarget ? StoreGraphicLinks(project, pages) : StoreCharacterLinks(project, pages);
}

int LoadObjectLinks(const sPROJECT& project, const std::vector<CObDataChunk*>& objects) {
    const auto* table = win32::resolveAs<sOBJLINKTABLE>(Slot(project, kSetupObjectLinks).Get());
    if (!table) return 0;
    int taken = 0;
    for (const sOBJLINKENTRY& entry : EntriesOf<const sOBJLINKENTRY>(*table)) {
        const auto match = std::find_if(objects.begin(), objects.end(),
                                        [&](const CObDataChunk* o) { return o->GetNumber() == entry.objectNumber; });
        if (match == objects.end()) continue;
        LoadObjectLink(**match, entry);
        ++taken;
    }
    return taken;
}

}  // namespace model
