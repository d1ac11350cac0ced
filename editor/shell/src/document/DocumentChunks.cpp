#include "shell/document/DocumentChunks.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "afxui/CWaitCursor.h"
#include "mec/MECPlcDriver.h"
#include "model/pages/BitmapData.h"
#include "model/chunks/ChunkNumbering.h"
#include "model/chunks/ProjectImage.h"
#include "model/fields/FieldRec.h"
#include "model/fields/TrueTypeMessageBlock.h"
#include "model/touch/TouchPageList.h"
#include "shell/controllers/AddressValidation.h"
#include "shell/document/DocumentLoad.h"
#include "shell/project/ProjectData.h"
#include "sPROJECTEXT.h"
#include "win32/memory.h"

namespace {

// Touch objects keep their kind in the type code of their record; the time
// box shares its code with the page object table. Generic command buttons,
// trend windows and meters are touch objects too: no image maker knows their
// codes, so without them here a graphic page dropped them when the project
// was opened again.
bool IsTouchObjectType(BYTE type) {
    return type <= model::kTouchIndicatorLight || type == model::kTouchGenericButton ||
           type == model::kTouchTrendWindow || type == model::kTouchMeter || type == model::kTouchBitmap;
}

// The touch folder of the image in the layout of touch lists per page;
// older layouts (grid cells) stay with the image.
bool HasTouchListFolder(const sPROJECT& project) {
    if ((project.extensionFlags & PROJECTEXT_PRESENT_MASK) == 0) return false;
    const auto* block = win32::resolveAs<sPROJECTEXT>(project.extension);
    return block && block->layout == PROJECTEXT_LAYOUT_TOUCH_LISTS;
}

bool HasOlderTouchFolder(const sPROJECT& project) {
    if ((project.extensionFlags & PROJECTEXT_PRESENT_MASK) == 0) return false;
    const auto* block = win32::resolveAs<sPROJECTEXT>(project.extension);
    return block && block->layout < PROJECTEXT_LAYOUT_TOUCH_LISTS;
}

// The image's folder of an older layout, taken out of the image while the
// chunks are stored (their store would free it) and put back afterwards.
struct DetachedFolder {
    BYTE flags = 0;
    VADDR block = 0;
};

DetachedFolder DetachOlderFolder(sPROJECT& project) {
    if (!HasOlderTouchFolder(project)) return {};
    DetachedFolder folder{static_cast<BYTE>(project.extensionFlags & PROJECTEXT_PRESENT_MASK), project.extension};
    project.extensionFlags &= static_cast<BYTE>(~PROJECTEXT_PRESENT_MASK);
    project.extension = 0;
    return folder;
}

void ReattachFolder(sPROJECT& project, const DetachedFolder& folder) {
    if (!folder.block) return;
    if (project.extensionFlags & PROJECTEXT_PRESENT_MASK) {
        // The commit built a folder of its own: the older one has been
        // replaced by it.
        sPROJECT old{};
        old.extensionFlags = folder.flags;
        old.extension = folder.block;
        CTouchFolderData::FreeImageFolder(old);
        return;
    }
    project.extensionFlags |= folder.flags;
    project.extension = folder.block;
}

// The folder of a graphic panel carries the panel's touch grid, as a folder
// of touch lists does: the data file keeps no folder without one. A panel
// without a touch grid gives its text grid, so that its objects are kept.
void StoreTouchGrid(sPROJECT& project) {
    sPROJECTEXT* block = model::GetExtension(project);
    if (!block) return;
    const sDISPLAYREC& display = model::CurrentDisplayRecord();
    const WORD grid[3] = {display.touchType, display.touchColumns ? display.touchColumns : display.columns,
                          display.touchRows ? display.touchRows : display.rows};
    std::memcpy(block->reserved0, grid, sizeof grid);
}

// The table of TrueType message texts lies in the setup block itself.
constexpr std::size_t kSetupMessageTable = 56;
constexpr BYTE kTrueTypeMessageKinds[] = {OBTYPE_TTF_MSG_FIELD, OBTYPE_TTF_MSG_FIELD_2};

VADDR MessageTableAddress(const sPROJECT& project) {
    const VADDR table = project.setupBlock + static_cast<VADDR>(kSetupMessageTable);
    return win32::resolve(table, sizeof(sTTFMSGBLOCK)).empty() ? 0 : table;
}

// Frees the entries of the table (each with its lists and their bytes) and
// empties it; every count is held to the bytes there are.
void FreeMessageFieldTable(sTTFMSGBLOCK& table) {
    auto fields = win32::resolve(table.fields);
    const std::size_t count = std::min<std::size_t>(table.fieldCount, fields.size() / sizeof(sTTFMSGFIELD));
    for (std::size_t i = 0; i < count; ++i) {
        const auto& field = reinterpret_cast<const sTTFMSGFIELD*>(fields.data())[i];
        auto lists = win32::resolve(field.lists);
        const std::size_t listCount = std::min<std::size_t>(field.listCount, lists.size() / sizeof(sTTFMSGLIST));
        for (std::size_t k = 0; k < listCount; ++k) win32::heapFree(reinterpret_cast<const sTTFMSGLIST*>(lists.data())[k].bytes);
        win32::heapFree(field.lists);
    }
    win32::heapFree(table.fields);
    table = {};
}

}  // namespace

CDocumentChunks::CDocumentChunks() : netNodes(std::make_unique<CNetNodeImp>(&chunks.forthTransfer)) {}

CDocumentChunks::~CDocumentChunks() {
    if (model::GetCurrentDoc() == this) model::SetCurrentDoc(nullptr);
    EmptyChunkLists();
}

void CDocumentChunks::EmptyChunkLists() {
    keyMacros_.DeleteAll();
    trendBuffers.DeleteAll();
    chunks.Clear();
    variables.Clear();
    recipes.Clear();
    transferJobs.DeleteAll();
    model::ResetChunkNumbering();
}

void CDocumentChunks::BuildChunks(sPROJECT& project, bool importing) {
    EmptyChunkLists();
    project_ = &project;
    chunks.Build(project);
    loadTouchLists(project);
    report.LoadFromImage(project);
    secondProtocol.LoadFromImage(project);
    netNodes->LoadFromProject(project);
    alarms.LoadFromProject(project);
    passwords.LoadFromProject(*reinterpret_cast<const sPASSWORDHEADER*>(&project.passwordCount));
    loadKeyMacros(project);
    recipes.LoadFromProject(project.recipeList);
    transferJobs.LoadFromImage(project);
    numberObjects(importing);
}

// Touch objects of character panels live in the image's touch folder, one
// list per page and special page; they join their pages, and the folder is
// rebuilt from the pages on every commit.
void CDocumentChunks::loadTouchLists(sPROJECT& project) {
    // The buffers lie in the touch folder: read before the folder goes.
    trendBuffers.LoadFromImage(project);
    trendBuffers.LoadFromProject(project);
    if (!HasTouchListFolder(project)) {
        if (!model::HasObjectListLayout(project)) touchFolder.LoadFromImage(project, variables);
        // The object lists' folder keeps the panel variables with their use
        // counts; the objects join their pages without counting them again.
        else variables.LoadFromImage(model::GetExtension(project)->variables);
        return;
    }
    touchFolder.LoadFromImage(project, variables);
    std::vector<model::TouchPage> lists = model::LoadTouchPages(project);
    for (model::TouchPage& entry : lists) {
        CPageData* page = entry.kind == OBLIST_KIND_PAGE ? chunks.pages.FindPage(entry.pageIndex + 1)
                                                         : chunks.specialPages.FindScreen(entry.kind);
        for (CObDataChunk*& object : *entry.list) {
            if (page && page->AddObject(nullptr, object, false, false)) object = nullptr;
        }
        if (page) page->RebuildDrawList();
        delete entry.list;  // deletes only the objects no page took
    }
    CTouchFolderData::FreeImageFolder(project);
}

void CDocumentChunks::loadKeyMacros(sPROJECT& project) {
    keyMacros_.SetPageCount(static_cast<int>(chunks.pages.size()));
    keyMacros_.LoadKeyMacroTable(project, [this](int number) -> const CPageData* { return chunks.pages.FindPage(number); });
    keyMacros_.FollowPageList({chunks.pages.begin(), chunks.pages.end()});
}

std::vector<CObDataChunk*> CDocumentChunks::collectObjects() const {
    CObDataChunkVector all;
    chunks.pages.CollectObjects(all);
    chunks.specialPages.CollectObjects(all);
    std::vector<CObDataChunk*> objects(all.begin(), all.end());
    all.clear();
    return objects;
}

// Objects of an old project, or of an image whose objects all carry the
// number 1, are numbered anew; bitmaps still in the provisional range take
// proper numbers.
void CDocumentChunks::numberObjects(bool importing) {
    const std::vector<CObDataChunk*> objects = collectObjects();
    DWORD highest = 0;
    for (const CObDataChunk* object : objects)
        if (object->GetNumber() < model::kFirstProvisionalNumber) highest = std::max(highest, object->GetNumber());
    model::SetNextChunkNumber(std::max<DWORD>(model::NextChunkNumber(), highest + 1));
    RepairObjectNumbers(this, objects, importing);
    // Commands find objects by number: an object whose number the image did
    // not keep (0) or that an earlier object already has takes a free one.
    std::set<DWORD> seen;
    for (CObDataChunk* object : objects) {
        const DWORD number = object->GetNumber();
        if (number >= model::kFirstProvisionalNumber) continue;
        if (number != 0 && seen.insert(number).second) continue;
        const DWORD free = CObDataChunk::GetFreeObjectNumber(this, model::NextChunkNumber());
        model::SetNextChunkNumber(free + 1);
        object->SetNumber(free);
        seen.insert(free);
    }
    std::vector<CObDataChunk*> bitmaps;
    for (CPageVector* list : {&chunks.pages, static_cast<CPageVector*>(&chunks.specialPages)})
        for (CPageData* page : *list)
            for (CObDataChunk* object : page->GetList(model::PageList::Bitmaps)) bitmaps.push_back(object);
    AssignMissingObjectNumbers(this, bitmaps);
}

bool CDocumentChunks::HasTouchData() const {
    if (variables.GetCount() > 0) return true;
    for (const CPageVector* list : {&chunks.pages, static_cast<const CPageVector*>(&chunks.specialPages)})
        for (const CPageData* page : *list)
            if (!page->GetList(model::PageList::TouchCells).empty()) return true;
    return false;
}

BOOL CDocumentChunks::HasTouchObjectOfKind(BYTE kind) const {
    for (const CPageVector* list : {&chunks.pages, static_cast<const CPageVector*>(&chunks.specialPages)})
        for (const CPageData* page : *list)
            for (const CObDataChunk* object : page->GetList(model::PageList::TouchCells))
                if (object->GetKindCode() == kind) return TRUE;
    return FALSE;
}

// The touch folder of a character panel: the pages' touch lists, each as a
// list that borrows the page's objects for the store.
bool CDocumentChunks::storeTouchLists(sPROJECT& project) {
    if (!HasTouchData() && trendBuffers.Buffers().empty()) return true;
    if (!touchFolder.StoreToImage(project, PROJECTEXT_LAYOUT_TOUCH_LISTS, &model::CurrentDisplayRecord(), variables))
        return false;
    if (!trendBuffers.StoreToImage(project)) return false;
    std::vector<std::unique_ptr<CTouchCellVector>> borrowed;
    std::vector<model::TouchPage> lists;
    auto gather = [&](const CPageData& page, WORD index, WORD kind) {
        const CObDataChunkVector& objects = page.GetList(model::PageList::TouchCells);
        if (objects.empty()) return;
        auto& list = borrowed.emplace_back(std::make_unique<CTouchCellVector>());
        list->assign(objects.begin(), objects.end());
        lists.push_back({index, list.get(), kind});
    };
    for (const CPageData* page : chunks.pages) gather(*page, static_cast<WORD>(page->GetPageNumber() - 1), OBLIST_KIND_PAGE);
    for (const CPageData* page : chunks.specialPages)
        gather(*page, 0, static_cast<WORD>(static_cast<const CSpecialPageData*>(page)->GetTypeCode()));
    bool stored = model::StoreTouchPages(project, lists);
    for (auto& list : borrowed) list->clear();  // the pages keep their objects
    // Only a project with buffers gets their entries (a page without one gets an empty one).
    if (!trendBuffers.Buffers().empty()) stored = trendBuffers.StorePageBuffers(project) && stored;
    return stored;
}

// The message fields of the page list (the special pages keep none).
static std::vector<CFieldRec*> TrueTypeMessageFields(const CPageVector& pages) {
    std::vector<CFieldRec*> fields;
    for (const CPageData* page : pages)
        for (CObDataChunk* object : page->GetList(model::PageList::Fields))
            if (std::find(std::begin(kTrueTypeMessageKinds), std::end(kTrueTypeMessageKinds), object->GetKindCode()) !=
                std::end(kTrueTypeMessageKinds))
                if (auto* field = dynamic_cast<CFieldRec*>(object)) fields.push_back(field);
    return fields;
}

bool CDocumentChunks::StoreMessageFieldTable(sPROJECT& project) {
    auto* table = win32::resolveAs<sTTFMSGBLOCK>(MessageTableAddress(project));
    if (!table) return true;
    FreeMessageFieldTable(*table);
    const std::vector<CFieldRec*> fields = TrueTypeMessageFields(chunks.pages);
    if (fields.empty()) return true;
    const VADDR built = model::BuildTrueTypeMessageBlock(fields);
    const auto* block = win32::resolveAs<sTTFMSGBLOCK>(built);
    if (!block) return false;
    *table = *block;
    win32::heapFree(built);  // the table took its entries
    return true;
}

int CDocumentChunks::LoadMessageFieldTable(const sPROJECT& project) {
    const VADDR table = MessageTableAddress(project);
    const auto* block = win32::resolveAs<sTTFMSGBLOCK>(table);
    if (!block || !block->fields) return 0;
    CWaitCursor wait;
    const std::vector<CFieldRec*> fields = TrueTypeMessageFields(chunks.pages);
    return model::ApplyTrueTypeMessageBlock(table, fields);
}

bool CDocumentChunks::CommitToImage(sPROJECT& project, int target, bool forExport) {
    project_ = &project;
    netNodes->StoreIntoImage(project);
    const bool graphic = target == kCommitGraphicPanel;
    const DetachedFolder older = graphic ? DetachedFolder{} : DetachOlderFolder(project);
    if (!graphic && HasTouchListFolder(project)) CTouchFolderData::FreeImageFolder(project);
    bool stored = chunks.Commit(project, graphic ? model::kCommitObjectLists : model::kCommitPerKind);
    if (graphic) {
        StoreTouchGrid(project);
        // The objects' panel variables go with their lists: the image numbers
        // a trend window's, a meter's or a time box's variables by their
        // place in that list, and the upload names them from it.
        stored = model::StoreObjectListVariables(project, variables) && stored;
        // The object lists' folder holds the buffers of all pages and, after
        // each page's objects, that page's buffers.
        if (!trendBuffers.Buffers().empty()) {
            stored = trendBuffers.StoreToImageV4(project) && stored;
            stored = trendBuffers.StorePageBuffers(project) && stored;
        }
    }
    secondProtocol.StoreIntoImage(project);
    report.StoreIntoImage(project);
    stored = alarms.StoreToProject(project) && stored;
    stored = passwords.StoreToProject(*reinterpret_cast<sPASSWORDHEADER*>(&project.passwordCount)) && stored;
    keyMacros_.SetPageCount(static_cast<int>(chunks.pages.size()));
    stored = keyMacros_.StoreKeyMacroTable(project) && stored;
    stored = recipes.StoreToProject(project) && stored;
    if (!graphic) stored = storeTouchLists(project) && stored;
    stored = transferJobs.StoreIntoProject(project) && stored;
    if (forExport) stored = StoreMessageFieldTable(project) && stored;
    ReattachFolder(project, older);
    return stored;
}

int CDocumentChunks::CountObjectUses(CObDataChunkVector& list) {
    const int before = static_cast<int>(list.size());
    chunks.pages.CollectObjects(list);
    chunks.specialPages.CollectObjects(list);
    return static_cast<int>(list.size()) - before;
}

bool CDocumentChunks::GetTrueTypeFont(DWORD index, CTTFData& font) const {
    const CTTFData* entry = chunks.trueTypeFonts.GetByIndex(index);
    if (!entry) return false;
    font = *entry;
    return true;
}

DWORD CDocumentChunks::FindOrAddTrueTypeFont(const CTTFData& font) { return chunks.trueTypeFonts.FindOrAdd(font); }

void CDocumentChunks::RegisterObjectBitmaps(CObDataChunk& object) {
    if (auto* bitmap = dynamic_cast<CBitmapData*>(&object)) chunks.bitmaps.Merge(bitmap);
}

void CDocumentChunks::ReleaseObjectBitmaps(CObDataChunk& object) {
    if (dynamic_cast<CBitmapData*>(&object)) chunks.bitmaps.RemoveByNumber(object.GetNumber());
}

CObDataChunk* CDocumentChunks::CreateObjectChunk(BYTE type, BYTE subKind, std::span<const BYTE> record) {
    CObDataChunk* object = IsTouchObjectType(type) ? model::CreateTouchObjectOfKind(type)
                                                   : CreateImageObject(type, subKind, nullptr);
    if (!object || record.empty()) return object;
    // A record cut short would be read past its end: refused, as a type
    // without a class is.
    const std::size_t size = object->GetRecordSize();
    if (record.size() < size) {
        delete object;
        return nullptr;
    }
    object->LoadObjectRecord(record.first(size), project_, 0);
    return object;
}

// The first protocol's plug-in checks the address against the project's
// controller setup.
// The objects' addresses are normalised on the default word `mode` like every
// other address of the project before their plug-in judges them.
int CDocumentChunks::ValidatePlcAddress(sPROJECT* project, BYTE* address, int mode, int value, BYTE networkFlag) {
    if (project == nullptr || address == nullptr) return 0;
    return ::ValidatePlcAddress(project, reinterpret_cast<uPLCADR*>(address), static_cast<WORD>(mode),
                                static_cast<BYTE>(value), networkFlag, CurrentAddressContext(*project));
}
