/*
 * Moves a project between its stored image and the editable chunk objects. Build reads pages,
 * bitmaps, fonts, languages and options out of the image, and Commit writes them back. Page
 * objects have two stored layouts, one object list or separate per-page tables: Build follows the
 * layout it finds, Commit the requested mode. In both directions the pages come before their
 * bitmaps, fields and objects, which are attached to them by page.
 */
#include "model/ProjectChunks.h"

#include <cstring>

#include "model/ProjectImage.h"
#include "win32/memory.h"

namespace model {

// The setup block holds the table's address. With create set, a missing table is allocated and its
// address written back into the image, so the next call finds the same table instead of allocating
// another.
sTTFTABLE* GetTrueTypeTable(const sPROJECT& project, bool create) {
    const auto slot = win32::resolve(project.setupBlock + static_cast<VADDR>(kSetupTrueTypeOffset), sizeof(VADDR));
    if (slot.empty()) return nullptr;
    VADDR table = 0;
    std::memcpy(&table, slot.data(), sizeof table);
    if (!table && create) {
        table = win32::heapCalloc(sizeof(sTTFTABLE));
        std::memcpy(slot.data(), &table, sizeof table);
    }
    return win32::resolveAs<sTTFTABLE>(table);
}

ProjectChunks::~ProjectChunks() { Clear(); }

void ProjectChunks::Clear() {
    bitmaps.clear();
    pages.DeleteAllPages();
    specialPages.DeleteAllPages();
    trueTypeFonts.RemoveAll();
    languages.Reset();
}

void ProjectChunks::Build(sPROJECT& project) {
    Clear();
    if (const sTTFTABLE* table = GetTrueTypeTable(project, false)) trueTypeFonts.LoadFromImage(*table);
    font.LoadFromImage(project);
    languages.LoadFromImage(&project);

    pages.LoadPages(project);
    specialPages.LoadSpecialPages(project);
    if (HasObjectListLayout(project)) {
        pages.LoadObjectLists(project, &specialPages);
    } else {
        auto loadBitmaps = [&](CPageData& page) {
            CBitmapDataVector loaded;
            loaded.LoadPageBitmaps(project.bitmapTable, page.GetPageNumber());
            // A bitmap the page refuses is deleted here; an accepted one stays with the page.
            for (CBitmapData* bitmap : loaded)
                if (!page.AddObject(nullptr, bitmap, false, false)) delete bitmap;
            page.RebuildDrawList();
        };
        for (CPageData* page : pages) {
            page->LoadFields(project);
            loadBitmaps(*page);
        }
        // Special pages get their bitmaps in this layout, but no fields, character objects or
        // extras.
        for (CPageData* page : specialPages) loadBitmaps(*page);
        pages.BuildCharObjects(project);
        pages.LoadObjectExtras(project);
    }
    // The per-page tables exist only between load and build.
    project.charObjectTable = FreePageItemTable(project.charObjectTable);
    project.objectExtrasTable = FreePageItemTable(project.objectExtrasTable);
    forthTransfer.LoadFromImage(project);
    alarmOptions.LoadOptions(project);

    pages.RefreshAll();
    specialPages.RefreshAll();
    auto countBitmaps = [&](CPageVector& list) {
        for (CPageData* page : list)
            for (CObDataChunk* object : page->GetList(PageList::Bitmaps)) bitmaps.Merge(static_cast<CBitmapData*>(object));
    };
    countBitmaps(pages);
    countBitmaps(specialPages);
    pages.ClearDanglingGroupRefs();
    specialPages.ClearDanglingGroupRefs();
}

bool ProjectChunks::Commit(sPROJECT& project, int mode) {
    pages.PrepareAllForStore();
    specialPages.PrepareAllForStore();
    languages.StoreIntoImage();

    pages.StorePages(project);
    if (!specialPages.StoreSpecialPages(project)) return false;
    // The old table goes first, because StoreAll then adds one page's bitmaps after another to the
    // same table.
    FreeBitmapTable(project.bitmapTable);
    auto storeBitmaps = [&](CPageVector& list) {
        for (CPageData* page : list) {
            CBitmapDataVector own;
            for (CObDataChunk* object : page->GetList(PageList::Bitmaps)) own.push_back(static_cast<CBitmapData*>(object));
            // Build looks bitmaps up by page number, so they must carry the page's current one.
            own.SetPageNumbers(page->GetPageNumber());
            const bool stored = own.StoreAll(project.bitmapTable);
            own.clear();
            if (!stored) return false;
        }
        return true;
    };
    if (!storeBitmaps(pages) || !storeBitmaps(specialPages)) return false;
    for (CPageData* page : pages)
        if (!page->StoreFields(project)) return false;
    if (mode == kCommitObjectLists) {
        if (!pages.StoreObjectLists(project, &specialPages)) return false;
    } else {
        if (!pages.StoreCharObjects(project) || !pages.StoreObjectExtras(project)) return false;
        // The old lists are freed after the per-page tables are stored, so a failed store returns
        // with the lists still in place.
        FreeObjectLists(project);
        project.extensionFlags &= static_cast<BYTE>(~PROJECTEXT_PRESENT_MASK);
        project.extension = 0;
    }
    specialPages.CompactOverlayTable(project);

    if (!forthTransfer.StoreIntoImage(project)) return false;
    alarmOptions.StoreOptions(project);
    // Storing may create the table; loading passes false and leaves the image as it is.
    if (sTTFTABLE* table = GetTrueTypeTable(project, true))
        if (!trueTypeFonts.StoreIntoImage(*table)) return false;
    return true;
}

}  // namespace model
