#include "model/chunks/ProjectChunks.h"

#include <cstring>

#include "model/chunks/ProjectImage.h"
#include "modelservices/PanelDescription.h"
#include "win32/memory.h"

namespace model {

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

namespace {

constexpr std::size_t kSetupExtensionOffset = 64;
constexpr std::size_t kModelBlockRowsOffset = 102;
constexpr std::size_t kModelBlockMfgOffset = 4;

// Keeps the setup record and the display record in line when a project is
// built: the display type of the setup, then the project's model block
// (read when it is filled, else written from the display record).
void LoadPanelSettings(sPROJECT& project, CTargetSetupData& setup, CPanelDisplayData& panel) {
    setup.SetRecordPointer(&project.targetSetup);
    setup.LoadFromImage(project.targetSetup, GetSetupExtension(project));
    panel.ReadDisplayType(project.targetSetup.displayType);
    panel.SyncWithTargetSetup(setup);
    BYTE* block = GetPanelModelBlock(project);
    if (!block) return;
    WORD rows = 0;
    std::memcpy(&rows, block + kModelBlockRowsOffset, sizeof rows);
    if (rows > 0) {
        panel.LoadFromProject(block);
    } else {
        panel.StoreIntoProject(block);
        std::memset(block + kModelBlockMfgOffset, 0, sizeof(WORD));
    }
}

}  // namespace

BYTE* GetSetupExtension(const sPROJECT& project) {
    const auto slot = win32::resolve(project.setupBlock + static_cast<VADDR>(kSetupExtensionOffset), sizeof(VADDR));
    if (slot.empty()) return nullptr;
    VADDR extension = 0;
    std::memcpy(&extension, slot.data(), sizeof extension);
    const auto bytes = win32::resolve(extension, TARGET_SETUP_EXTENSION_SIZE);
    return bytes.empty() ? nullptr : bytes.data();
}

BYTE* GetPanelModelBlock(const sPROJECT& project) {
    const auto bytes = win32::resolve(project.panelModel, PANEL_MODEL_BLOCK_SIZE);
    return bytes.empty() ? nullptr : bytes.data();
}

ProjectChunks::~ProjectChunks() { Clear(); }

// The font whose block glyphs hold the large texts in the cells: a text-panel
// font with glyphs and the name under which the open loads it again. Without
// one (and on panels with a font descriptor, whose font the open does not
// take from the same place) a large text stays one cell of its kind.
const CFontData* ProjectChunks::LargeTextFont() const {
    const bool usable = font.HasGlyphs() && !font.GetFontName().empty() &&
                        !CurrentPanelDescription().HasFontDescriptor();
    return usable ? &font : nullptr;
}

void ProjectChunks::Clear() {
    bitmaps.clear();
    pages.DeleteAllPages();
    specialPages.DeleteAllPages();
    trueTypeFonts.RemoveAll();
    languages.Reset();
}

void ProjectChunks::Build(sPROJECT& project) {
    Clear();
    LoadPanelSettings(project, targetSetup, panelModel);
    if (const sTTFTABLE* table = GetTrueTypeTable(project, false)) trueTypeFonts.LoadFromImage(*table);
    font.LoadFromImage(project);
    languages.LoadFromImage(&project);

    pages.LoadPages(project);
    specialPages.LoadSpecialPages(project);
    if (HasObjectListLayout(project)) {
        pages.LoadObjectLists(project, &specialPages);
        // A page whose lists hold no field keeps those of its page record:
        // the store writes the record from the lists, so they would be lost.
        for (CPageData* page : pages)
            if (page->GetList(PageList::Fields).empty()) page->LoadFields(project);
        // The same for a page's texts, which a text panel's commit writes
        // into the cells of every language from the page's text objects.
        pages.BuildStaticTexts(project, LargeTextFont(), true);
        specialPages.BuildStaticTexts(project, LargeTextFont(), true);
    } else {
        auto loadBitmaps = [&](CPageData& page) {
            CBitmapDataVector loaded;
            loaded.LoadPageBitmaps(project.bitmapTable, page.GetPageNumber());
            for (CBitmapData* bitmap : loaded)
                if (!page.AddObject(nullptr, bitmap, false, false)) delete bitmap;
            page.RebuildDrawList();
        };
        for (CPageData* page : pages) {
            page->LoadFields(project);
            loadBitmaps(*page);
        }
        for (CPageData* page : specialPages) loadBitmaps(*page);
        pages.BuildCharObjects(project);
        specialPages.BuildCharObjects(project);
        pages.BuildStaticTexts(project, LargeTextFont());
        specialPages.BuildStaticTexts(project, LargeTextFont());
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

void ProjectChunks::AssignSvgPaths(const std::string& folderAndBase) {
    for (CPageVector* list : {&pages, static_cast<CPageVector*>(&specialPages)})
        for (CPageData* page : *list)
            page->SetSvgFilePath(folderAndBase.empty() ? std::string()
                                                       : SvgPageFileName(folderAndBase, page->GetPageNumber()));
}

bool ProjectChunks::Commit(sPROJECT& project, int mode) {
    pages.PrepareAllForStore();
    specialPages.PrepareAllForStore();
    languages.StoreIntoImage();

    pages.StorePages(project);
    if (!specialPages.StoreSpecialPages(project)) return false;
    FreeBitmapTable(project.bitmapTable);
    auto storeBitmaps = [&](CPageVector& list) {
        for (CPageData* page : list) {
            // The pictures a page's fields show live only in the table: a
            // frame that is on no page would otherwise be lost. They keep
            // their own uses, which no page reads back as its bitmaps.
            CBitmapDataVector shown;
            for (CObDataChunk* field : page->GetList(PageList::Fields))
                if (field) field->CollectBitmaps(shown);
            // A button's state pictures are kept by name in its record and
            // found again in the table, as the fields' frames are.
            for (CObDataChunk* touch : page->GetList(PageList::TouchCells))
                if (touch) touch->CollectBitmaps(shown);
            for (CBitmapData* picture : shown) picture->PrepareForStore();
            const bool shownStored = shown.StoreAll(project.bitmapTable);
            shown.clear();
            if (!shownStored) return false;
            CBitmapDataVector own;
            for (CObDataChunk* object : page->GetList(PageList::Bitmaps)) own.push_back(static_cast<CBitmapData*>(object));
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
    // The SVG files first: the shapes keep the name of their file, which
    // their records then carry. A file that cannot be written does not stop
    // the commit.
    for (CPageData* page : pages) page->ExportSvg();
    for (CPageData* page : specialPages) page->ExportSvg();
    if (mode == kCommitObjectLists) {
        if (!pages.StoreObjectLists(project, &specialPages)) return false;
    } else {
        // The panel font may have changed since the load: the texts take
        // the glyphs of the one the image holds now.
        font.LoadFromImage(project);
        pages.StoreStaticTexts(project, LargeTextFont());
        // A special page's cells live in its overlay record, which the
        // special pages' store above made.
        specialPages.StoreStaticTexts(project, LargeTextFont());
        if (!pages.StoreCharObjects(project, &specialPages) || !pages.StoreObjectExtras(project)) return false;
        FreeObjectLists(project);
        project.extensionFlags &= static_cast<BYTE>(~PROJECTEXT_PRESENT_MASK);
        project.extension = 0;
    }
    specialPages.CompactOverlayTable(project);

    if (targetSetup.GetRecord() == &project.targetSetup) targetSetup.StoreIntoImage(project.targetSetup, GetSetupExtension(project));
    if (BYTE* block = GetPanelModelBlock(project)) panelModel.StoreIntoProject(block);
    if (!forthTransfer.StoreIntoImage(project)) return false;
    alarmOptions.StoreOptions(project);
    if (sTTFTABLE* table = GetTrueTypeTable(project, true))
        if (!trueTypeFonts.StoreIntoImage(*table)) return false;
    return true;
}

}  // namespace model
