/*
 * Keeps the per-language text tables of a project image in step with its pages, and reads and
 * writes the layers those tables hold. A language record points to two blocks of fixed-size
 * entries, one for pages and one for special pages, and an entry owns a character layer and an
 * attribute layer. The blocks carry no length of their own: languagePageEntries and
 * languageSpecialEntries in the project state it for all languages together, so inserting or
 * removing a page changes the block of every language before the shared count. The accessors
 * further down work on the current document's project and do nothing, or return 0, when there is
 * none.
 */
#include "model/text/LanguagePageTables.h"

#include <cstring>

#include "CLightMLStringBasic.h"
#include "StringFolder.h"
#include "model/pages/CellLayerCodec.h"
#include "model/pages/PageLayers.h"
#include "modelservices/LanguageHost.h"
#include "modelservices/PavimoDocServices.h"
#include "win32/memory.h"

namespace model {
namespace {

constexpr std::size_t kEntrySize = sizeof(sLANGTEXTENTRY);

// Held in a function-local static, so it is constructed on first use and does not depend on the
// initialisation order of other statics.
TableAllocator& Allocator() {
    static TableAllocator allocator;
    return allocator;
}

// Blocks from a custom allocator are later resolved by win32::resolve and released by
// win32::heapFree, so it must hand out addresses that both accept. Callers that need zeroes clear
// the block themselves, because only the default path goes through heapCalloc.
VADDR Allocate(std::size_t bytes) {
    if (Allocator()) return Allocator()(bytes);
    return win32::heapCalloc(bytes);
}

// The language entries of the image, or none when there is no table.
sLANGREC* Language(sPROJECT* project, int language) { return project ? GetLanguageRecord(*project, language) : nullptr; }

bool HasTables(const sPROJECT* project) { return project && HasLanguageTable(*project); }

// The first `count` entries of an entry block; empty when the block does not
// hold them.
std::span<BYTE> Entries(VADDR block, int count) {
    // A missing block and a count of zero both give an empty span, so callers need one check
    // before they touch entries.
    if (block == 0 || count <= 0) return {};
    return win32::resolve(block, static_cast<std::size_t>(count) * kEntrySize);
}

// The count must be the one the block was made with, since the whole block is resolved, not the
// single entry. An index equal to the count is already outside and gives nullptr.
sLANGTEXTENTRY* EntryOf(VADDR block, int index, int count) {
    if (index < 0 || index >= count) return nullptr;
    auto bytes = Entries(block, count);
    return bytes.empty() ? nullptr : reinterpret_cast<sLANGTEXTENTRY*>(bytes.data() + index * kEntrySize);
}

// Clearing both addresses after the release lets the entry stay in its table as an empty one, and
// a second call finds no old address to free again.
void FreeEntryLayers(sLANGTEXTENTRY& entry) {
    FreeLayer(entry.charLayer);
    FreeLayer(entry.attributeLayer);
    entry.charLayer = entry.attributeLayer = 0;
}

// A copy of a layer block: its count word and the N coded bytes the block
// really holds; 0 for none or when memory runs out.
VADDR CopyLayer(VADDR layer, bool& failed) {
    if (layer == 0) return 0;
    const auto values = LayerValues(layer);
    const VADDR copy = Allocate(sizeof(DWORD) + values.size());
    // Both a failed allocation and a failed resolve end in an empty span here. The failed flag is
    // needed because a return of 0 also stands for a source entry that has no layer.
    auto bytes = win32::resolve(copy, sizeof(DWORD) + values.size());
    if (bytes.empty()) {
        failed = true;
        return 0;
    }
    const DWORD length = static_cast<DWORD>(values.size());
    std::memcpy(bytes.data(), &length, sizeof length);
    if (!values.empty()) std::memcpy(bytes.data() + sizeof length, values.data(), values.size());
    return copy;
}

// Gives the target entries their own layers, so freeing one table leaves the other intact. Layer
// addresses already in the target are overwritten without being freed, so it must hold fresh
// entries. After a failure the copies made so far stay attached to the target, where
// FreeLanguageEntry can release them.
bool CopyEntries(VADDR to, VADDR from, int count) {
    for (int i = 0; i < count; ++i) {
        const sLANGTEXTENTRY* in = EntryOf(from, i, count);
        sLANGTEXTENTRY* out = EntryOf(to, i, count);
        if (!in || !out) continue;
        // Takes the plain fields that lie ahead of charLayer; the layer addresses are left out
        // because they would make two entries own one block.
        std::memcpy(out, in, offsetof(sLANGTEXTENTRY, charLayer));
        bool failed = false;
        out->charLayer = CopyLayer(in->charLayer, failed);
        out->attributeLayer = CopyLayer(in->attributeLayer, failed);
        if (failed) return false;
    }
    return true;
}

void FreeEntryBlock(VADDR& block, int count) {
    auto bytes = Entries(block, count);
    // The layers go first, as their addresses are stored only in the entries of the block that is
    // freed next.
    for (int i = 0; i < count && !bytes.empty(); ++i)
        FreeEntryLayers(*reinterpret_cast<sLANGTEXTENTRY*>(bytes.data() + i * kEntrySize));
    win32::heapFree(block);
    block = 0;
}

// Takes entry `index` out of a block of `count` entries in place.
void RemoveEntry(VADDR block, int index, int count) {
    auto bytes = Entries(block, count);
    if (bytes.empty() || index < 0 || index >= count) return;
    // With 5 entries and index 1, entries 2 to 4 move down to 1 to 3 and slot 4 is cleared. The
    // ranges overlap, hence memmove. The block keeps its size, and layers of the removed entry
    // must be freed beforehand because their addresses are overwritten.
    std::memmove(bytes.data() + index * kEntrySize, bytes.data() + (index + 1) * kEntrySize,
                 (count - index - 1) * kEntrySize);
    std::memset(bytes.data() + (count - 1) * kEntrySize, 0, kEntrySize);
}

// A new block of count + 1 entries with a zero entry at `index`; 0 when
// memory runs out (the old block is then kept).
VADDR WithEntryInserted(VADDR block, int index, int count) {
    const VADDR grown = Allocate((count + 1) * kEntrySize);
    auto to = win32::resolve(grown, (count + 1) * kEntrySize);
    if (to.empty()) return 0;
    auto from = Entries(block, count);
    if (!from.empty()) {
        // With 3 entries and index 1, entry 0 is copied to 0 and entries 1 and 2 to 2 and 3, which
        // leaves slot 1 to be zeroed. An index equal to the count appends. The layer addresses
        // move over as they are, so the old block may be freed but not its layers.
        std::memcpy(to.data(), from.data(), index * kEntrySize);
        std::memcpy(to.data() + (index + 1) * kEntrySize, from.data() + index * kEntrySize,
                    (count - index) * kEntrySize);
    }
    std::memset(to.data() + index * kEntrySize, 0, kEntrySize);
    return grown;
}

sPROJECT* CurrentImage() {
    PavimoDocServices* document = GetCurrentDoc();
    return document ? document->GetProject() : nullptr;
}

}  // namespace

void SetLanguageTableAllocator(TableAllocator allocator) { Allocator() = std::move(allocator); }

// ---- language entries -------------------------------------------------------

int AllocSpecialEntries(sLANGREC* entry, int count) {
    if (!entry || count <= 0) return 0;
    const VADDR block = Allocate(count * kEntrySize);
    auto bytes = win32::resolve(block, count * kEntrySize);
    if (bytes.empty()) return 0;
    std::memset(bytes.data(), 0, bytes.size());
    entry->specialEntries = block;
    return 1;
}

int InitLanguageEntry(sLANGREC* entry, int pageCount, int specialCount) {
    if (!entry) return 0;
    // The record is cleared without freeing what it pointed to, so it must be a new one or one
    // already emptied by FreeLanguageEntry.
    std::memset(entry, 0, sizeof *entry);
    if (pageCount > 0) {
        const VADDR block = Allocate(pageCount * kEntrySize);
        auto bytes = win32::resolve(block, pageCount * kEntrySize);
        if (bytes.empty()) return 0;
        std::memset(bytes.data(), 0, bytes.size());
        entry->pageEntries = block;
    }
    if (specialCount > 0 && !AllocSpecialEntries(entry, specialCount)) return 0;
    return 1;
}

// The destination needs blocks of at least these counts, as made by InitLanguageEntry; entries
// missing on either side are skipped. The name text is not copied.
int CopyLanguageEntry(sLANGREC* destination, const sLANGREC* source, int pageCount, int specialCount) {
    if (!destination || !source) return 0;
    if (!CopyEntries(destination->pageEntries, source->pageEntries, pageCount)) return 0;
    return CopyEntries(destination->specialEntries, source->specialEntries, specialCount) ? 1 : 0;
}

int FreeLanguageEntry(sPROJECT* project, sLANGREC* entry, int pageCount, int specialCount) {
    if (!entry) return 1;
    VADDR pages = entry->pageEntries, specials = entry->specialEntries;
    FreeEntryBlock(pages, pageCount);
    FreeEntryBlock(specials, specialCount);
    // The name is an entry of the project's string table, not a heap block of the record, so it is
    // given back through RemoveString.
    if (entry->nameText != 0 && project) RemoveString(entry->nameText, project, nullptr, 0, TRUE);
    std::memset(entry, 0, sizeof *entry);
    return 1;
}

// ---- tables -----------------------------------------------------------------

int FreeLanguagePageTables(sPROJECT* project) {
    if (!project || project->languageCount <= 1) return 1;
    if (project->languages) {
        for (int language = 0; language < project->languageCount; ++language)
            FreeLanguageEntry(project, Language(project, language), project->languagePageEntries,
                              project->languageSpecialEntries);
        win32::heapFree(project->languages);
    }
    // These values describe a single-language project. The count drops only after the loop, which
    // needs it to reach each record.
    project->languageCount = 1;
    project->startLanguage = 0;
    project->languagePageEntries = 0;
    project->languages = 0;
    return 1;
}

bool AllocSpecialTables(sPROJECT* project) {
    if (!project || LanguageCount(*project) < 2) return true;
    const int count = LanguageCount(*project);
    for (int language = 0; language < count; ++language) {
        sLANGREC* entry = Language(project, language);
        if (!entry) continue;
        if (!AllocSpecialEntries(entry, LANGUAGE_SPECIAL_ENTRIES)) {
            // Undoes the languages already served, so a failure leaves no blocks behind that
            // languageSpecialEntries does not account for.
            for (int made = 0; made < language; ++made) {
                if (sLANGREC* earlier = Language(project, made)) {
                    win32::heapFree(earlier->specialEntries);
                    earlier->specialEntries = 0;
                }
            }
            return false;
        }
    }
    project->languageSpecialEntries = LANGUAGE_SPECIAL_ENTRIES;
    return true;
}

// Frees the layers of one special page in every language but keeps its entry, so the tables retain
// their size.
int FreeSpecialBuffers(sPROJECT* project, int special) {
    if (!HasTables(project)) return 1;
    for (int language = 0; language < project->languageCount; ++language) {
        sLANGREC* entry = Language(project, language);
        if (!entry) continue;
        if (sLANGTEXTENTRY* at = EntryOf(entry->specialEntries, special, project->languageSpecialEntries))
            FreeEntryLayers(*at);
    }
    return 1;
}

int FreeSpecialTables(sPROJECT* project) {
    if (!project || LanguageCount(*project) < 2) return 1;
    // Layers first, then the blocks that hold their addresses, then the count, which bounds this
    // loop and the lookup in FreeSpecialBuffers.
    for (int special = 0; special < project->languageSpecialEntries; ++special) FreeSpecialBuffers(project, special);
    for (int language = 0; language < project->languageCount; ++language) {
        if (sLANGREC* entry = Language(project, language)) {
            win32::heapFree(entry->specialEntries);
            entry->specialEntries = 0;
        }
    }
    project->languageSpecialEntries = 0;
    return 1;
}

int InsertPageIntoLanguages(sPROJECT* project, int pageIndex) {
    if (!HasTables(project)) return 1;
    const int count = project->languagePageEntries;
    // An index equal to the count is allowed and appends the page, unlike in
    // RemovePageFromLanguages, where it names no entry.
    if (pageIndex < 0 || pageIndex > count) return 0;
    for (int language = 0; language < project->languageCount; ++language) {
        sLANGREC* entry = Language(project, language);
        if (!entry) continue;
        const VADDR grown = WithEntryInserted(entry->pageEntries, pageIndex, count);
        if (grown == 0) {
            // Earlier languages already have the longer block. Taking the zero entry out again
            // restores their order under the unchanged count; the spare slot at the end stays
            // unused.
            for (int done = 0; done < language; ++done)
                if (sLANGREC* earlier = Language(project, done)) RemoveEntry(earlier->pageEntries, pageIndex, count + 1);
            return 0;
        }
        win32::heapFree(entry->pageEntries);
        entry->pageEntries = grown;
    }
    project->languagePageEntries = static_cast<WORD>(count + 1);
    return 1;
}

int RemovePageFromLanguages(sPROJECT* project, int pageIndex) {
    if (!HasTables(project)) return 1;
    const int count = project->languagePageEntries;
    if (pageIndex < 0 || pageIndex >= count) return 0;
    for (int language = 0; language < project->languageCount; ++language) {
        sLANGREC* entry = Language(project, language);
        if (!entry) continue;
        // Must come before RemoveEntry, which overwrites the entry and with it the only addresses
        // of its layers.
        if (sLANGTEXTENTRY* at = EntryOf(entry->pageEntries, pageIndex, count)) FreeEntryLayers(*at);
        RemoveEntry(entry->pageEntries, pageIndex, count);
    }
    project->languagePageEntries = static_cast<WORD>(count - 1);
    return 1;
}

// The normalised multi-language form is entered as it is: no fixed-size
// buffer, so a long name cannot overflow one.
WORD AddLanguageText(sPROJECT* project, const std::string& text) {
    if (!project) return 0;
    const int count = LanguageCount(*project);
    if (count <= 1) return CheckStringIn(text.c_str(), project);
    CLightMLStringBasic multi(count);
    // The same text goes into each language, so a new entry reads alike whichever language is
    // selected.
    for (int language = 0; language < count; ++language) multi.PutLanguage(language, CString(text.c_str()));
    const CString normalized = multi.GetNormalized();
    return CheckStringIn(normalized.GetString(), project);
}

// ---- accessors --------------------------------------------------------------

VADDR GetPageBuffer(int kind, int page, int language) {
    sPROJECT* project = CurrentImage();
    // The range is checked before the cast, so PageLayerSlot gets only the three kinds 0, 1 and 2.
    if (!project || kind < 0 || kind > 2) return 0;
    return PageLayerSlot(*project, static_cast<LayerKind>(kind), page, language).Get();
}

void SetPageBuffer(int kind, int page, int language, VADDR layer) {
    sPROJECT* project = CurrentImage();
    if (!project || kind < 0 || kind > 2) return;
    PageLayerSlot(*project, static_cast<LayerKind>(kind), page, language).Set(layer);
}

BYTE GetPageCellByte(int page, int language) {
    sPROJECT* project = CurrentImage();
    return project ? static_cast<BYTE>(GetPageCellByte(*project, page, language)) : 0;
}

void SetPageCellByte(int page, int language, BYTE value) {
    if (sPROJECT* project = CurrentImage()) SetPageCellByte(*project, page, language, value);
}

namespace {

// The special page's layer place: the special record for colours and in a
// single-language project, the language's special entry otherwise.
LayerSlot SpecialSlot(int kind, int special, int language) {
    sPROJECT* project = CurrentImage();
    if (!project || kind < 0 || kind > 2 || !GetOverlayTable(*project)) return {};
    if (kind != 2 && HasLanguageTable(*project)) {
        sLANGTEXTENTRY* entry = GetSpecialTextEntry(*project, special, language);
        if (!entry) return {};
        return LayerSlot(entry, kind == 0 ? offsetof(sLANGTEXTENTRY, charLayer) : offsetof(sLANGTEXTENTRY, attributeLayer));
    }
    sOVLREC* record = GetOverlayRecord(*project, special);
    if (!record) return {};
    const std::size_t offsets[] = {offsetof(sOVLREC, charLayer), offsetof(sOVLREC, attributeLayer),
                                   offsetof(sOVLREC, colourLayer)};
    return LayerSlot(record, offsets[kind]);
}

// With the tables: the special entry, made (nine of them) when the language
// has none yet.
sLANGTEXTENTRY* SpecialEntryForWrite(sPROJECT& project, int special, int language) {
    sLANGREC* entry = GetLanguageRecord(project, language);
    if (!entry) return nullptr;
    if (entry->specialEntries == 0) {
        // The count is shared by all languages and bounds the lookup below, so it is raised
        // together with the first block and put back if the allocation fails.
        const WORD before = project.languageSpecialEntries;
        project.languageSpecialEntries = LANGUAGE_SPECIAL_ENTRIES;
        if (!AllocSpecialEntries(entry, LANGUAGE_SPECIAL_ENTRIES)) {
            project.languageSpecialEntries = before;
            return nullptr;
        }
    }
    return GetSpecialTextEntry(project, special, language);
}

void SetSpecialParam(int special, int language, DWORD value, bool first) {
    sPROJECT* project = CurrentImage();
    if (!project) return;
    if (HasLanguageTable(*project)) {
        // A language entry stores the row as a WORD, while the overlay record takes the value
        // unconverted.
        if (sLANGTEXTENTRY* entry = SpecialEntryForWrite(*project, special, language))
            (first ? entry->firstRow : entry->lastRow) = static_cast<WORD>(value);
        return;
    }
    if (sOVLREC* record = GetOverlayRecord(*project, special)) (first ? record->firstRow : record->lastRow) = value;
}

}  // namespace

VADDR GetSpecialPageBuffer(int kind, int special, int language) { return SpecialSlot(kind, special, language).Get(); }

void SetSpecialPageBuffer(int kind, int special, int language, VADDR layer) {
    SpecialSlot(kind, special, language).Set(layer);
}

DWORD GetSpecialPageParam1(int special, int language) {
    sPROJECT* project = CurrentImage();
    return project ? static_cast<DWORD>(GetSpecialPageFirstRow(*project, special, language)) : 0;
}

DWORD GetSpecialPageParam2(int special, int language) {
    sPROJECT* project = CurrentImage();
    return project ? static_cast<DWORD>(GetSpecialPageLastRow(*project, special, language)) : 0;
}

void SetSpecialPageParam1(int special, int language, DWORD value) { SetSpecialParam(special, language, value, true); }
void SetSpecialPageParam2(int special, int language, DWORD value) { SetSpecialParam(special, language, value, false); }

void AdjustCurrentLanguageOnDelete(int deleted) { ShiftLanguageGlobalsDown(deleted); }
void AdjustCurrentLanguageOnInsert(int inserted) { ShiftLanguageGlobalsUp(inserted); }

// ---- cells ------------------------------------------------------------------

int FillCharCells(int column, int row, int width, int height, int sizeCode, int stride, EditCell* cells,
                  std::size_t cellCount, const EditCell& fill, DWORD flags) {
    if (!cells || stride <= 0) return 1;
    const bool quarters = fill.kind == CELL_FIELD && sizeCode == 3;
    for (int i = 0; i < height; ++i) {
        for (int j = 0; j < width; ++j) {
            const long long index = static_cast<long long>(row + i) * stride + column + j;
            // The column is tested on its own because the index alone would wrap: with stride 40,
            // column 39 and width 2, the second cell would land in column 0 of the next row. The
            // index is computed in 64 bits so that large rows do not overflow.
            if (column + j < 0 || column + j >= stride || index < 0 || index >= static_cast<long long>(cellCount))
                continue;
            EditCell& cell = cells[index];
            const BYTE colour = cell.colour;
            cell = fill;
            // Flag bit 0 keeps the colour the cell had, which is why it is saved before the fill
            // overwrites the cell.
            if (flags & 1) cell.colour = colour;
            if (quarters) {
                // Which quarter of a double-size character the cell shows.
                const int quarter = 1 + (j % 2) + 2 * (i % 2);
                cell.attribute =
                    static_cast<BYTE>((cell.attribute & ~CELL_QUARTER_MASK) | (quarter << CELL_QUARTER_SHIFT));
            }
        }
    }
    return 1;
}

}  // namespace model
